// A fresh folder under /tmp for one test, deleted with everything in it afterwards.
#pragma once

#include <stdlib.h>  // Required for: mkdtemp()

#include <filesystem>
#include <fstream>
#include <string>

namespace sw::test {

// Gives a test scratch files and a temporary environment through scope-bound objects: the
// constructor makes the change and the destructor undoes it. Copying is deleted on both classes,
// since a second owner would repeat the cleanup. The text helpers use binary mode, so bytes pass
// through unchanged.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "swarmway-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, hence the writable string; if it fails, path_ stays
    // empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets or clears an environment variable for one scope, restoring the old value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change below, which may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (hadOld_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  // Tells a variable set to an empty string from an unset one; old_ is empty for both.
  bool hadOld_ = false;
};

}  // namespace sw::test
