// Replay driver for the fuzz targets in builds without libFuzzer: runs every
// file of a corpus folder, then a fixed number of deterministic mutations of
// them (bit flips, truncations, splices, random bytes). A crash or a
// sanitizer report fails the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
uint64_t gState = 0x9e3779b97f4a7c15ull;
uint64_t Next() {
  gState ^= gState << 13;
  gState ^= gState >> 7;
  gState ^= gState << 17;
  return gState;
}

std::vector<uint8_t> Mutate(const std::vector<std::vector<uint8_t>>& corpus) {
  std::vector<uint8_t> v = corpus.empty() ? std::vector<uint8_t>{} : corpus[Next() % corpus.size()];
  switch (Next() % 5) {
    case 0:  // flip bits
      for (int i = 0, n = 1 + static_cast<int>(Next() % 8); i < n && !v.empty(); ++i)
        v[Next() % v.size()] ^= 1u << (Next() % 8);
      break;
    case 1:  // truncate
      if (!v.empty()) v.resize(Next() % v.size());
      break;
    case 2:  // splice with another input
      if (!corpus.empty()) {
        const auto& other = corpus[Next() % corpus.size()];
        size_t cut = v.empty() ? 0 : Next() % v.size();
        v.resize(cut);
        if (!other.empty()) v.insert(v.end(), other.begin() + static_cast<long>(Next() % other.size()), other.end());
      }
      break;
    case 3:  // overwrite with interesting bytes
      for (int i = 0, n = 1 + static_cast<int>(Next() % 4); i < n && !v.empty(); ++i) {
        static const uint8_t kInteresting[] = {0x00, 0xff, 0x7f, 0x80, 0x1b, 0x9f, 0xbf, 0xfb, '"', '{', '[', '-'};
        v[Next() % v.size()] = kInteresting[Next() % sizeof kInteresting];
      }
      break;
    default:  // random bytes
      v.resize(Next() % 256);
      for (auto& b : v) b = static_cast<uint8_t>(Next());
  }
  return v;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [MUTATIONS]\n", argv[0]);
    return 2;
  }
  int mutations = argc > 2 ? std::atoi(argv[2]) : 1000;
  std::vector<std::vector<uint8_t>> corpus;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1], ec)) {
    std::ifstream in(entry.path(), std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const auto& input : corpus) LLVMFuzzerTestOneInput(input.data(), input.size());
  for (int i = 0; i < mutations; ++i) {
    std::vector<uint8_t> input = Mutate(corpus);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("%zu corpus inputs and %d mutations ran clean\n", corpus.size(), mutations);
  return 0;
}
