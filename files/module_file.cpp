/*
 * Writes the preamble whole, or in two parts around the import line when the user's folder lacks
 * that module.
 */
#include "files/module_file.h"

#include "codec/module_system.h"

namespace zce {

void PutPreamble(OutputFile& out, std::string_view preamble, const ConversionContext& context) {
  constexpr std::string_view kImport = "from module_my_mod_set import *\r\n";
  const size_t at = preamble.find(kImport);
  // Without a folder the line stays.
  if (at == std::string_view::npos || !context.module_system || context.module_system->holds_my_mod_set) {
    out.put(preamble);
    return;
  }
  out.put(preamble.substr(0, at));
  out.put(preamble.substr(at + kImport.size()));
}

}  // namespace zce
