// What a writer returns.
#pragma once

#include <string>
#include <vector>

#include "model/load_failure.h"

namespace zce {

// What a writer did, as a value: whether its file was written, why not, what
// its text file could not give, and what the one who builds it should know.
struct WriteResult {
  bool written = false;
  // Why not written, in one line: "module_x.py: could not be written: ..."
  // or the text file's own ("x.txt: ends after 3 of its 9 declared
  // records"). A writer leaves it empty when report says why; Generate
  // always fills it.
  std::string failure;
  LoadFailure report;                // the text file's problems, damaged records included
  bool without_coding_line = false;  // see OutputFile::WithoutCodingLine
  // What the user's module-system folder cannot build of it, a line each
  // ("module_troops.py: ...").
  std::vector<std::string> build_notes;

  explicit operator bool() const { return written; }
};

}  // namespace zce
