// Conversion state: what the conversions of one front-end command share,
// its settings and the block's local names. What a conversion produces it
// returns.
//
// Each command (a CLI run, a window action, one writer of a decompile) makes
// a ConversionContext and passes it down to the formatter, the parser, the
// writers and the output file. Two commands therefore never share state,
// which is what lets independent writers run side by side.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/codepage.h"

namespace zce {

class ModuleSystemNames;
struct ModuleAdditions;
class WrittenFiles;

inline constexpr int kLocalNameSlots = 1024;

struct ConversionContext {
  std::array<std::string, kLocalNameSlots> local_names;  // empty slot = no name
  bool quick_string_text_mode = false;
  // How texts are read and escaped, and which coding line a Python source
  // gets: the code page the module is read with (CP1252 unless the front
  // end chose another).
  CodePage code_page;
  // Names from the user's module-system folder; null for the built-in tables.
  const ModuleSystemNames* module_system = nullptr;
  // Where global variables and quick strings the module lacks are added
  // (replace); null: such names do not resolve.
  ModuleAdditions* additions = nullptr;
  // What was written into the output folder before: files it does not
  // account for are kept as NAME.bak before they are replaced. Null: files
  // are replaced without a look.
  WrittenFiles* written_files = nullptr;
  // A writer leaves out a text file that fails as a whole (truncated, an
  // unreadable count, ...) rather than write what it could read: the
  // driver's runs. Either way its result reports the failure.
  bool whole_files_only = false;

  void ClearLocalNames();
  // A context for one more piece of work under the same settings: quick-string
  // mode, code page, module-system names and written-files record copied,
  // everything else at its start value.
  ConversionContext Fresh() const;
};

}  // namespace zce
