#include "model/context.h"

namespace zce {
namespace {

// The one piece of state that must stay per thread: which context the code
// running on this thread uses. It only points at a context its command owns.
thread_local ConversionContext* installed = nullptr;

ConversionContext& ThreadOwn() {
  thread_local ConversionContext own;
  return own;
}

}  // namespace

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

ConversionContext& Context() { return installed ? *installed : ThreadOwn(); }

ContextScope::ContextScope(ConversionContext& context) : previous_(installed) { installed = &context; }

ContextScope::~ContextScope() { installed = previous_; }

}  // namespace zce
