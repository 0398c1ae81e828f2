#include "model/context.h"

namespace zce {

void ConversionContext::ClearLocalNames() {
  for (std::string& name : local_names) name.clear();
}

void ConversionContext::Reset() {
  const ModuleSystemNames* names = module_system;
  *this = ConversionContext{};
  module_system = names;
}

ConversionContext ConversionContext::Fresh() const {
  ConversionContext fresh;
  fresh.quick_string_text_mode = quick_string_text_mode;
  fresh.module_system = module_system;
  return fresh;
}

}  // namespace zce
