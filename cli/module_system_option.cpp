/*
 * Loads the user's module-system names and points the conversion context at them, leaving both
 * untouched when no folder is given or the load fails.
 */
#include "cli/module_system_option.h"

#include <iostream>
#include <memory>

#include "codec/module_system.h"
#include "model/context.h"
#include "model/platform.h"

namespace zce {

bool UseModuleSystem(const std::optional<std::string>& folder, std::unique_ptr<ModuleSystemNames>& names,
                     ConversionContext& context) {
  if (!folder) return true;
  auto loaded = LoadModuleSystemNames(PathFromUtf8(*folder));
  if (auto* failure = std::get_if<ModuleSystemFailure>(&loaded)) {
    std::cerr << "zce: " << failure->Describe() << "\n";
    return false;
  }
  names = std::move(std::get<std::unique_ptr<ModuleSystemNames>>(loaded));
  // A plain pointer: replacing or destroying names leaves it dangling.
  context.module_system = names.get();
  return true;
}

}  // namespace zce
