/*
 * Empties the local name slots, and derives contexts that start without them.
 */
#include "model/context.h"

namespace zce {

void ConversionContext::ClearLocalNames() {
  for (std::string& name : local_names) name.clear();
}

ConversionContext ConversionContext::Fresh() const {
  ConversionContext fresh;
  fresh.quick_string_text_mode = quick_string_text_mode;
  fresh.code_page = code_page;
  fresh.module_system = module_system;
  // The pointer is copied, so both contexts use one record.
  fresh.written_files = written_files;
  return fresh;
}

}  // namespace zce
