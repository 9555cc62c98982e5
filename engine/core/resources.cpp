/*
 * Maps resource paths to files under the root, reads them whole up to a size limit, and yields
 * parsed JSON or raw text. ReadWholeFile returns its failure as a phrase instead of logging it, so
 * that ReadJson and LoadText can each build one error line around it. LoadText caches its own
 * results; ReadJson caches nothing and leaves that to Load.
 */
#include "engine/core/resources.h"

#include <fstream>

#include "engine/core/log.h"

namespace sw {

namespace {

std::filesystem::path& RootPath() {
  static std::filesystem::path root = std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets";
  return root;
}

// Text assets by "path.ext"; an empty value remembers a failed read.
std::map<std::string, std::optional<std::string>>& TextCache() {
  // Map nodes do not move when others are added, so pointers returned by LoadText survive later
  // loads.
  static std::map<std::string, std::optional<std::string>> cache;
  return cache;
}

// Reads a whole file; false when it is missing, unreadable or too large.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out, std::string& problem) {
  std::error_code ec;
  // The error_code overload does not throw; a folder or a failed query also ends up as "not
  // found".
  if (!std::filesystem::is_regular_file(file, ec)) {
    problem = "not found";
    return false;
  }
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    problem = "could not be read";
    return false;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > Resources::kMaxAssetBytes) {
    problem = "is larger than " + std::to_string(Resources::kMaxAssetBytes) + " bytes";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    problem = "could not be opened";
    return false;
  }
  // One byte more than the size asks for, to notice a file that grew since.
  std::string text(static_cast<size_t>(size) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reading past the end sets failbit on a normal read, so only bad() counts as an error. A
  // 100-byte file is asked for 101 bytes and gcount is 100; a count of 101 means it grew.
  if (in.bad()) {
    problem = "could not be read";
    return false;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > size) {
    problem = "changed while it was read";
    return false;
  }
  // The output is written only on success.
  out = std::move(text);
  return true;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  RootPath() = std::move(root);
  // Cache keys hold the resource path without the root, so old entries would otherwise answer for
  // the new folder.
  ClearCache();
}

const std::filesystem::path& Resources::Root() { return RootPath(); }

std::filesystem::path Resources::FileFor(std::string_view path, std::string_view extension) {
  std::filesystem::path file = RootPath() / std::filesystem::path(path);
  // Appends to the file name rather than replacing an extension: "Settings/a.b" becomes
  // "Settings/a.b.json".
  file += std::string(extension);
  return file;
}

std::map<Resources::Key, std::unique_ptr<Resources::Entry>>& Resources::Cache() {
  // The type is part of the key, so one path loaded as two types has two entries.
  static std::map<Key, std::unique_ptr<Entry>> cache;
  return cache;
}

void Resources::ClearCache() {
  Cache().clear();
  TextCache().clear();
}

bool Resources::ReadJson(std::string_view path, nlohmann::json& out) {
  std::filesystem::path file = FileFor(path);
  std::string text, problem;
  if (!ReadWholeFile(file, text, problem)) {
    Log::Error("Settings asset '" + std::string(path) + "' " + problem + ": " + file.string());
    return false;
  }
  try {
    out = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    Log::Error("Settings asset '" + std::string(path) + "' is not valid JSON (" + file.string() +
               "): " + fields::PlainMessage(e));
    return false;
  }
  return true;
}

void Resources::LogBadField(std::string_view path, const std::string& field, const std::string& problem) {
  // An empty field means the problem concerns the whole file, and the field part is left out.
  std::string where = field.empty() ? "" : " field '" + field + "'";
  Log::Error("Settings asset '" + std::string(path) + "' (" + FileFor(path).string() + ")" + where + ": " + problem);
}

const std::string* Resources::LoadText(std::string_view path, std::string_view extension) {
  std::string key = std::string(path) + std::string(extension);
  auto& cache = TextCache();
  auto it = cache.find(key);
  if (it == cache.end()) {
    std::filesystem::path file = FileFor(path, extension);
    std::string text, problem;
    std::optional<std::string> entry;
    if (ReadWholeFile(file, text, problem))
      entry = std::move(text);
    else
      Log::Error("Text asset '" + key + "' " + problem + ": " + file.string());
    it = cache.emplace(std::move(key), std::move(entry)).first;
  }
  // An empty file yields a pointer to an empty string; null is kept for a failed read.
  return it->second ? &*it->second : nullptr;
}

}  // namespace sw
