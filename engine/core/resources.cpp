#include "engine/core/resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace sw {

namespace {

std::filesystem::path& RootPath() {
  static std::filesystem::path root = std::filesystem::path(SWARMWAY_SOURCE_DIR) / "assets";
  return root;
}

std::map<std::string, std::string>& TextCache() {
  static std::map<std::string, std::string> cache;
  return cache;
}

// Reads a whole file; false when it is missing or unreadable.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out, std::string& problem) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    problem = "not found";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    problem = "could not be opened";
    return false;
  }
  std::ostringstream text;
  if (in.peek() != std::ifstream::traits_type::eof()) text << in.rdbuf();
  if (in.bad()) {
    problem = "could not be read";
    return false;
  }
  out = std::move(text).str();
  return true;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  RootPath() = std::move(root);
  ClearCache();
}

const std::filesystem::path& Resources::Root() { return RootPath(); }

std::filesystem::path Resources::FileFor(std::string_view path, std::string_view extension) {
  std::filesystem::path file = RootPath() / std::filesystem::path(path);
  file += std::string(extension);
  return file;
}

std::map<Resources::Key, std::unique_ptr<Resources::Entry>>& Resources::Cache() {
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
  std::string where = field.empty() ? "" : " field '" + field + "'";
  Log::Error("Settings asset '" + std::string(path) + "' (" + FileFor(path).string() + ")" + where + ": " + problem);
}

const std::string* Resources::LoadText(std::string_view path, std::string_view extension) {
  std::string key = std::string(path) + std::string(extension);
  auto& cache = TextCache();
  if (auto it = cache.find(key); it != cache.end()) return &it->second;
  std::filesystem::path file = FileFor(path, extension);
  std::string text, problem;
  if (!ReadWholeFile(file, text, problem)) {
    Log::Error("Text asset '" + key + "' " + problem + ": " + file.string());
    return nullptr;
  }
  return &cache.emplace(std::move(key), std::move(text)).first->second;
}

}  // namespace sw
