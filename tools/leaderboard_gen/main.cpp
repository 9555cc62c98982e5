// leaderboard_gen: the leaderboard's fake players. Draws `count` distinct
// nicknames from the nickname list and gives each a score from a normal
// distribution truncated to [min, max] (GaussianRandom, the game's own
// sampling), rounded to `step` (a won level scores whole hundreds), and
// writes them sorted by descending score as the LeaderboardDatabase asset.
// The same options and seed always give the same file.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/rewards/gaussian_random.h"

namespace {

struct Options {
  std::string nicknames = "assets/Leaderboard/Nicknames.csv";
  std::string out = "assets/Leaderboard/LeaderboardDatabase.json";
  std::string nicknamesResource = "Leaderboard/Nicknames";
  int count = 300;
  uint32_t seed = 20261225u;
  float min = 100;      // lowest score
  float max = 250000;   // highest score
  float mu = 0.08f;     // mean on the 0..1 scale of [min, max]
  float sigma = 0.16f;  // deviation on the same scale
  int step = 100;       // scores are multiples of this
};

const char* kUsage =
    "usage: leaderboard_gen [--nicknames FILE] [--out FILE] [--count N] [--seed N]\n"
    "                       [--min SCORE] [--max SCORE] [--mu X] [--sigma X] [--step N]\n";

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "leaderboard_gen: " << message << "\n";
  std::exit(1);
}

double Number(const std::string& name, const std::string& text) {
  try {
    size_t used = 0;
    double value = std::stod(text, &used);
    if (used == text.size() && std::isfinite(value)) return value;
  } catch (const std::exception&) {}
  Fail(name + " expects a number, got \"" + text + "\"");
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      std::exit(0);
    }
    if (i + 1 >= argc) Fail(arg + " needs a value\n" + kUsage);
    std::string value = argv[++i];
    if (arg == "--nicknames")
      o.nicknames = value;
    else if (arg == "--out")
      o.out = value;
    else if (arg == "--count")
      o.count = static_cast<int>(Number(arg, value));
    else if (arg == "--seed")
      o.seed = static_cast<uint32_t>(Number(arg, value));
    else if (arg == "--min")
      o.min = static_cast<float>(Number(arg, value));
    else if (arg == "--max")
      o.max = static_cast<float>(Number(arg, value));
    else if (arg == "--mu")
      o.mu = static_cast<float>(Number(arg, value));
    else if (arg == "--sigma")
      o.sigma = static_cast<float>(Number(arg, value));
    else if (arg == "--step")
      o.step = static_cast<int>(Number(arg, value));
    else
      Fail("unknown option " + arg + "\n" + kUsage);
  }
  if (o.count < 1) Fail("--count must be at least 1");
  if (!(o.min < o.max)) Fail("--min must be below --max");
  if (o.sigma <= 0) Fail("--sigma must be greater than zero");
  if (o.step < 1) Fail("--step must be at least 1");
  return o;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// One nickname a line after a header line; blank lines are skipped and a
// name may appear once only (letter case ignored: "Ab" and "ab" read alike).
std::vector<std::string> ReadNicknames(const std::string& file) {
  std::ifstream in(file);
  if (!in) Fail("cannot read the nickname list " + file);
  std::vector<std::string> names;
  std::set<std::string> seen;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (lineNo == 1) continue;  // header
    std::string name = Trim(line);
    if (name.empty()) continue;
    if (name.find_first_of(",;\"") != std::string::npos)
      Fail(file + ":" + std::to_string(lineNo) + ": a nickname holds no commas, semicolons or quotes");
    std::string folded = name;
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!seen.insert(folded).second) Fail(file + ":" + std::to_string(lineNo) + ": \"" + name + "\" is listed twice");
    names.push_back(name);
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  std::vector<std::string> names = ReadNicknames(o.nicknames);
  if (static_cast<int>(names.size()) < o.count)
    Fail(o.nicknames + " has " + std::to_string(names.size()) + " nicknames, fewer than --count " +
         std::to_string(o.count));

  auto source = std::make_shared<MersenneUniformSource>(o.seed);
  // Fisher-Yates with the same stream, so the names are a seeded choice too.
  for (size_t i = names.size() - 1; i > 0; --i) {
    size_t j = static_cast<size_t>(source->NextDouble() * static_cast<double>(i + 1));
    std::swap(names[i], names[std::min(j, i)]);
  }
  GaussianRandom gaussian(source);
  struct Record {
    int score;
    std::string name;
  };
  std::vector<Record> records;
  for (int k = 0; k < o.count; ++k) {
    float value = gaussian.NextGaussian(o.min, o.max, o.mu, o.sigma);
    int score = static_cast<int>(std::lround(value / o.step)) * o.step;
    records.push_back({std::max(score, o.step), names[k]});
  }
  std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.score > b.score; });

  std::ostringstream text;
  text << "{\n  \"nicknamesCSV\": " << nlohmann::json(o.nicknamesResource).dump() << ",\n  \"records\": [\n";
  for (size_t i = 0; i < records.size(); ++i)
    text << "    {\"score\": " << records[i].score << ", \"userName\": " << nlohmann::json(records[i].name).dump()
         << "}" << (i + 1 < records.size() ? ",\n" : "\n");
  text << "  ]\n}\n";
  std::ofstream out(o.out, std::ios::binary);
  if (!out || !(out << text.str()) || !out.flush()) Fail("cannot write " + o.out);
  std::cout << "leaderboard_gen: " << records.size() << " records, scores " << records.back().score << " to "
            << records.front().score << ", written to " << o.out << "\n";
  return 0;
}
