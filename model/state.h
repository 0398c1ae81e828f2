// Process-wide state shared by the codec, the loaders and the writers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zce {

struct ErrorState {
  int32_t line = 0;
  const char* message = "No Error";
};

inline constexpr int kLocalNameSlots = 1024;

struct ProcessState {
  ErrorState read_error;       // set by the block readers
  ErrorState statement_error;  // set by the statement splitter
  std::array<std::string, kLocalNameSlots> local_names;  // empty slot = no name
  bool quick_string_text_mode = false;
  // Why the last file that could not be read or written failed, as
  // "file: reason"; writers report only false, so Generate reads it here.
  std::string file_failure;
  // Python sources written with text that is not UTF-8 in a code page Python
  // has no codec for: they got no coding line.
  std::vector<std::string> undeclared_coding;
};

// The calling thread's state: the process-wide one, unless a
// ProcessStateScope gave the thread a state of its own.
ProcessState& Process();

// While it lives, Process() on this thread returns state (writers running
// side by side each keep their own).
class ProcessStateScope {
 public:
  explicit ProcessStateScope(ProcessState& state);
  ~ProcessStateScope();
  ProcessStateScope(const ProcessStateScope&) = delete;
  ProcessStateScope& operator=(const ProcessStateScope&) = delete;

 private:
  ProcessState* previous_;
};

void ClearLocalNames();
// Everything back to its start values (tests, new sessions).
void ResetProcessState();

}  // namespace zce
