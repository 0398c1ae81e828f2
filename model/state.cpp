#include "model/state.h"

namespace zce {

ProcessState& Process() {
  static ProcessState state;
  return state;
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
}

}  // namespace zce
