#include "model/state.h"

#include <new>

namespace zce {

namespace {
thread_local ProcessState* thread_state = nullptr;
}  // namespace

ProcessStateScope::ProcessStateScope(ProcessState& state) : previous_(thread_state) { thread_state = &state; }
ProcessStateScope::~ProcessStateScope() { thread_state = previous_; }

ProcessState& Process() {
  if (thread_state) return *thread_state;
  // Built in place and never destroyed, so that a database destroyed during
  // exit, after this state would have been, can still empty the local names.
  alignas(ProcessState) static unsigned char storage[sizeof(ProcessState)];
  static ProcessState* state = new (storage) ProcessState();
  return *state;
}

void ClearLocalNames() {
  for (std::string& name : Process().local_names) name.clear();
}

void ResetProcessState() {
  ProcessState& state = Process();
  state.read_error = ErrorState{};
  state.statement_error = ErrorState{};
  ClearLocalNames();
  state.quick_string_text_mode = false;
  state.file_failure.clear();
  state.undeclared_coding.clear();
}

}  // namespace zce
