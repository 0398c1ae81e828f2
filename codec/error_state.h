// Why a block or statement list could not be read: what a reader hands back.
#pragma once

#include <cstdint>

namespace zce {

struct ErrorState {
  int32_t line = 0;  // the operation or statement that failed; 0 for a block's count
  const char* message = "No Error";
  bool failed = false;  // set with the line and message of a failure
};

}  // namespace zce
