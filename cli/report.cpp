#include "cli/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/code/driver.h"
#include "model/database.h"

namespace zce::cli {

namespace {
int output_errno = 0;  // the first failed write to standard output
}  // namespace

void WriteOut(std::string_view bytes) {
  if (output_errno != 0 || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) output_errno = errno ? errno : EIO;
}

int FinishOutput(int status) {
  errno = 0;
  if (std::fflush(stdout) != 0 && output_errno == 0) output_errno = errno ? errno : EIO;
  if (std::ferror(stdout) && output_errno == 0) output_errno = EIO;
  if (output_errno == 0) return status;
  std::fprintf(stderr, "zce: cannot write standard output: %s\n", std::strerror(output_errno));
  return 1;
}

void PrintProblems(const LoadFailure& failure) {
  for (const std::string& line : failure.Lines()) std::fprintf(stderr, "%s\n", line.c_str());
}

void PrintLoadProblems(const CModuleDatabase& database) {
  for (const LoadFailure& f : database.failures) PrintProblems(f);
}

void PrintDecompileProblems(const DecompileResult& result) {
  for (const std::string& line : result.problems) std::fprintf(stderr, "%s\n", line.c_str());
}

bool PrintWriterOnlyFiles(const CModuleDatabase& database) {
  bool all_read = true;
  for (const char* name : WriterOnlyFiles()) {
    FileCheck check = CheckWriterFile(database, name);
    char line[64];
    if (check.read) {
      std::snprintf(line, sizeof line, "%-24s%-8s %zu", name, "present", check.records);
    } else {
      std::snprintf(line, sizeof line, "%-24s", name);
    }
    std::string text = line;
    if (!check.read) {
      text += "absent: " + check.report.Reason();
    } else if (check.report) {
      text += " (" + check.report.Reason() + ")";
    }
    text += "\n";
    WriteOut(text);
    if (check.report) {
      all_read = false;
      PrintProblems(check.report);
    }
  }
  return all_read;
}

}  // namespace zce::cli
