#include "cli/report.h"

#include <cstdio>
#include <string>
#include <vector>

#include "files/driver.h"
#include "model/database.h"

namespace zce::cli {

void PrintProblems(const LoadFailure& failure) {
  for (const std::string& line : failure.Lines()) std::fprintf(stderr, "%s\n", line.c_str());
}

void PrintRecordProblems(const LoadFailure& failure) {
  const std::vector<std::string> lines = failure.Lines();
  // When the file itself failed, its own reason is the first line, so printing starts at index 1.
  for (size_t i = failure.FileFailed() ? 1 : 0; i < lines.size(); ++i) std::fprintf(stderr, "%s\n", lines[i].c_str());
}

void PrintLoadProblems(const CModuleDatabase& database) {
  for (const LoadFailure& f : database.failures) PrintProblems(f);
}

void PrintDecompileProblems(const DecompileResult& result) {
  for (const std::string& line : result.problems) std::fprintf(stderr, "%s\n", line.c_str());
}

bool AppendWriterOnlyFiles(const CModuleDatabase& database, const ConversionContext& context, std::string& listing) {
  bool all_read = true;
  for (const char* name : WriterOnlyFiles()) {
    FileCheck check = CheckWriterFile(database, context, name);
    char line[64];
    if (check.read) {
      std::snprintf(line, sizeof line, "%-24s%-8s %zu", name, "present", check.records);
    } else {
      std::snprintf(line, sizeof line, "%-24s", name);
    }
    listing += line;
    if (!check.read) {
      // A file that was not read shows its reason in place of the count; one read with problems
      // keeps its count and gets the reason in parentheses, and still turns the result false.
      listing += "absent: " + check.report.Reason();
    } else if (check.report) {
      listing += " (" + check.report.Reason() + ")";
    }
    listing += "\n";
    if (check.report) {
      all_read = false;
      PrintRecordProblems(check.report);  // the file's own reason is in the listing
    }
  }
  return all_read;
}

}  // namespace zce::cli
