// The generation driver: text file name -> writer -> module_*.py.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/module_files.h"

namespace zce {

class CModuleDatabase;
struct ConversionContext;

// The names of the writer table (files/module_files.h) in the order the Decode page lists them (ascending, case-blind).
std::span<const std::string> SortedFileList();

// Empties the caller's local names and runs the writer for text_file_name;
// not written for an unknown name (nothing is touched). The result says why
// not, and what the writer's file could not give: a file that fails as a
// whole (truncated, unreadable count, ...) is not written; damaged records
// are written as far as they go and only reported.
//
// The writer runs in a context of its own made from the command's settings
// (quick-string mode, module-system names), so writers on different threads
// share nothing, and nothing of it comes back but the result. The writer
// reads the text file from the module folder.
WriteResult Generate(const CModuleDatabase& database, ConversionContext& settings,
                     const std::filesystem::path& output_folder, std::string_view text_file_name);

// Whether name is one of the 27 text files Generate knows.
bool IsGeneratedFile(std::string_view name);

// Creates folder (and its parents) when missing; empty when it is there, else
// the folder with the system's reason.
std::string EnsureFolder(const std::filesystem::path& folder);

// Why folder cannot be a module folder, in one line: it does not exist, is
// not a folder, or holds none of the module files; empty when it may be one.
std::string ModuleFolderProblem(const std::filesystem::path& folder);

inline constexpr std::string_view kDecompileDone = "Done. Find the decoded source in the following folder:\r\n";
inline constexpr std::string_view kDecompileFailed = "Failed. Find the decoded source in the following folder:\r\n";

struct DecompileResult {
  bool ok = false;  // every file written, nothing reported
  std::vector<std::string> problems;  // one line each: "<file>: ..."
  std::filesystem::path output_folder;
  std::string message;  // one of the two texts above, then the folder
  std::string folder_failure;  // the output folder could not be created: why (and no writer ran)
  size_t written = 0;
  size_t total = 0;
  std::vector<std::pair<std::string, std::string>> failures;  // text file, why
  size_t ids_written = 0;  // ID files
  size_t ids_total = 0;
  std::vector<std::pair<std::string, std::string>> id_failures;  // ID file, why
  // Python sources written without a coding line (see WriteResult).
  std::vector<std::string> without_coding_line;
  // What the user's module-system folder cannot build of them, a line each.
  std::vector<std::string> build_notes;
  // Files the user had changed (or zce never wrote), kept as NAME.bak:
  // "module_scripts.py: changed since it was written; the old file is kept as module_scripts.py.bak"
  std::vector<std::string> kept;
};

// How many of the files decompile all writes (sources, ID files,
// variables.txt) stand in folder already.
size_t OutputsPresentIn(const std::filesystem::path& folder);

// "N of 27 files written; failed: x.txt (reason), ...", with
// "; N of 23 ID files written" before the failures when an ID file failed.
std::string DecompileSummary(const DecompileResult& result);

// Called after each file: name, whether it was written (and then also
// reported nothing), count so far and total.
using DecompileProgress = std::function<void(std::string_view text_file, bool ok, size_t done, size_t total)>;

// How many writers run side by side. Their output does not depend on it.
struct DecompileJobs {
  unsigned threads = 1;
  // What the writers running at once hold, each by WriterMemory, stays
  // within this (a writer larger on its own runs alone); 0: no limit.
  uint64_t writer_bytes = 0;
  // Called on the calling thread after writers end (once for several that
  // end together), also when they run one after another.
  std::function<void()> writer_ended;
};

// The most memory the writer for text_file is expected to hold while it
// writes from a file of size bytes: its row's writer memory, and what every
// writer holds besides.
uint64_t WriterMemory(std::string_view text_file, uint64_t size);

// Decompile all: quick-string text mode on (left on in settings), every listed file into
// output_folder (default: the module folder's source_res, created when
// missing), the ID files a build writes, then variables.txt copied beside
// them when all succeeded. A file in the folder that zce did not write there
// last, or that changed since, is kept as NAME.bak first (see
// model/written_files.h), unless settings already carry a record.
// Progress is reported on the calling thread in the order of the list,
// whatever order the writers finish in; the writers start largest first.
DecompileResult DecompileAll(const CModuleDatabase& database, ConversionContext& settings,
                             const std::filesystem::path& output_folder = {}, const DecompileProgress& progress = {},
                             const DecompileJobs& jobs = {});

}  // namespace zce
