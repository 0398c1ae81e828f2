// What a conversion may add to the module it converts for: global variables
// and quick strings the module does not have yet, numbered after its own, as
// the module system numbers them. A command that may change the module
// (replace) points the context at one; without it such names do not resolve.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/codepage.h"

namespace zce {

class CModuleDatabase;

struct ModuleAdditions {
  struct NewQuickString {
    std::string id;    // qstr_...
    std::string text;  // as stored: underscores for blanks
  };
  std::vector<std::string> globals;  // names without "$"
  std::vector<NewQuickString> quick_strings;

  // Index of the global variable, added when the module has none of that
  // name; none for a name that cannot be a line of variables.txt.
  std::optional<int32_t> Global(const CModuleDatabase& database, std::string_view name);
  // Index of the quick string of that text (as written after "@"): the
  // module's first of the same stored text, else a new one.
  int32_t QuickString(const CModuleDatabase& database, std::string_view written, const CodePage& code_page);

  bool empty() const { return globals.empty() && quick_strings.empty(); }
};

}  // namespace zce
