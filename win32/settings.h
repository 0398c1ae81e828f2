// The window's settings, kept in an INI file (by default
// %APPDATA%\ZorCodeEditor\zorcodeeditor.ini).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zce::win32 {

class IniSettings {
 public:
  // The file in the user's roaming application-data folder; empty when
  // that folder cannot be found (nothing is then kept).
  static std::filesystem::path DefaultPath();

  explicit IniSettings(std::filesystem::path path) : path_(std::move(path)) {}
  const std::filesystem::path& Path() const { return path_; }

  // Texts are UTF-8; an absent key reads as empty.
  std::string Get(const std::string& section, const std::string& key) const;
  // False when the file cannot be written.
  bool Set(const std::string& section, const std::string& key, const std::string& value);
  // A list kept as key1, key2, ... in its own section, first entry first.
  std::vector<std::string> GetList(const std::string& section) const;
  bool SetList(const std::string& section, const std::vector<std::string>& values);

 private:
  std::filesystem::path path_;
};

}  // namespace zce::win32
