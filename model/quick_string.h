// A quick string: a text written directly in operations. Its loader is in
// files/entities/quick_strings.h; the codec prints the text.
#pragma once

#include <string>

#include "model/record.h"

namespace zce {

class CModuleQuickString : public CModuleObject {
 public:
  std::string text;  // display form
};

}  // namespace zce
