// The module files: one row each in tables/module_files.def.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace zce {

class CModuleDatabase;
struct ConversionContext;

// Writes the Python source for the text file at input_path.
using WriterFn = bool (*)(const CModuleDatabase& database, ConversionContext& context,
                          const std::filesystem::path& input_path, const std::filesystem::path& output_path);

enum class LoadKind {
  kNamesOnly,   // into the database, names only
  kFull,        // into the database, whole
  kWriterOnly,  // only by its writer
};

struct ModuleFile {
  const char* text_file;
  const char* header;  // first line; empty for files without one
  int count_lines;     // count lines of a file with no records
  const char* python_file;  // empty for files read but not written
  WriterFn writer;          // null for files read but not written
  LoadKind load;
};

// Every module file, in load order, the writer-only files last.
std::span<const ModuleFile> ModuleFiles();
// The row for text_file_name; null for an unknown name.
const ModuleFile* FindModuleFile(std::string_view text_file_name);

}  // namespace zce
