// A module folder whose 29 files are valid and hold no records.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "files/module_files.h"
#include "tests/support/temp_dir.h"

namespace zce::test {

// Builds the text of each file in the ModuleFiles() table once, on first use, and writes that
// cached list into a test's folder.
inline const std::vector<std::pair<std::string, std::string>>& EmptyModuleFiles() {
  static const std::vector<std::pair<std::string, std::string>> files = [] {
    std::vector<std::pair<std::string, std::string>> v;
    for (const ModuleFile& file : ModuleFiles()) {
      // The header must not be null, as its first character is read; an empty one adds no line.
      std::string content = *file.header ? std::string(file.header) + "\r\n" : std::string();
      // With count_lines 2 the file gets two "0" lines and no records after them.
      for (int i = 0; i < file.layout->count_lines; ++i) content += "0\r\n";
      v.emplace_back(file.text_file, std::move(content));
    }
    return v;
  }();
  return files;
}

// A non-empty sub is a folder under dir, which TempDir::Write creates.
inline void WriteEmptyModule(const TempDir& dir, const std::string& sub = "") {
  for (const auto& [name, content] : EmptyModuleFiles()) dir.Write(sub.empty() ? name : sub + "/" + name, content);
}

}  // namespace zce::test
