// The module files: one row each in tables/module_files.def, the one place
// that says how a file is laid out, loaded and written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "files/write_result.h"
#include "model/frames.h"
#include "model/load_failure.h"

namespace zce {

class CModuleDatabase;
struct ConversionContext;

// Writes the Python source for the text file at input_path.
using WriterFn = WriteResult (*)(const CModuleDatabase& database, ConversionContext& context,
                                 const std::filesystem::path& input_path, const std::filesystem::path& output_path);

enum class LoadKind {
  kNamesOnly,   // into the database, names only
  kFull,        // into the database, whole
  kFullOrNames, // into the database, whole, or names only for the writers
  kWriterOnly,  // only by its writer
};

// The framing column of a row.
struct FramingColumn {
  Framing framing;
  int lines;
  bool skip_first_line;
  bool lone_cr_to_lf;
};

// The layout a row gives: the header word is the first line's first word.
constexpr FrameLayout RowLayout(std::string_view first_line, FramingColumn column, int count_lines) {
  FrameLayout layout;
  layout.header = column.skip_first_line ? std::string_view() : first_line.substr(0, first_line.find(' '));
  layout.framing = column.framing;
  layout.lines = column.lines;
  layout.skip_first_line = column.skip_first_line;
  layout.lone_cr_to_lf = column.lone_cr_to_lf;
  layout.count_lines = count_lines;
  return layout;
}

// Each file's layout, by the name in its row (kScriptsLayout, ...): what its
// loader and its writer read it with.
#define LINES(n) \
  FramingColumn { Framing::kLines, n, false, false }
#define LINES_AFTER_LONE_CR(n) \
  FramingColumn { Framing::kLines, n, false, true }
#define BLANK_LINE \
  FramingColumn { Framing::kBlankLine, 1, false, false }
#define TOKENS \
  FramingColumn { Framing::kTokenStream, 1, false, false }
#define TOKENS_AFTER_FIRST_LINE \
  FramingColumn { Framing::kTokenStream, 1, true, false }
#define MODULE_FILE(layout, text, first_line, framing, counts, python, writer, memory, load) \
  inline constexpr FrameLayout layout = RowLayout(first_line, framing, counts);
#include "files/tables/module_files.def"
#undef MODULE_FILE
#undef TOKENS_AFTER_FIRST_LINE
#undef TOKENS
#undef BLANK_LINE
#undef LINES_AFTER_LONE_CR
#undef LINES

struct ModuleFile {
  const char* text_file;
  const char* header;  // first line as a compiler writes it; empty for files without one
  const FrameLayout* layout;
  const char* python_file;  // empty for files read but not written
  WriterFn writer;          // null for files read but not written
  // Bytes its writer holds for each 8 bytes of the text file, and at most
  // (0: no bound).
  uint64_t writer_eighths;
  uint64_t writer_most;
  LoadKind load;
};

// Every module file, in load order, the writer-only files last.
std::span<const ModuleFile> ModuleFiles();
// The row for text_file_name; null for an unknown name.
const ModuleFile* FindModuleFile(std::string_view text_file_name);
// The writer table: the rows with a writer, in table order (the order of
// the comparisons).
std::span<const ModuleFile* const> WriterTable();
// The files that only their writer reads (the load sequence does not).
std::span<const char* const> WriterOnlyFiles();

// The checks the writer's load of a writer-only file makes, without writing
// anything: records read (when the file was read) and what went wrong.
struct FileCheck {
  bool read = false;
  size_t records = 0;
  LoadFailure report;
};
FileCheck CheckWriterFile(const CModuleDatabase& database, const ConversionContext& context,
                          std::string_view text_file_name);

}  // namespace zce
