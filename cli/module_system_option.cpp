#include "cli/module_system_option.h"

#include <iostream>
#include <memory>

#include "codec/module_system.h"
#include "model/platform.h"

namespace zce {

bool UseModuleSystem(const std::optional<std::string>& folder) {
  if (!folder) return true;
  // Installed for the whole run, so it lives as long as the process.
  static std::unique_ptr<ModuleSystemNames> names;
  auto loaded = LoadModuleSystemNames(PathFromUtf8(*folder));
  if (auto* failure = std::get_if<ModuleSystemFailure>(&loaded)) {
    std::cerr << "zce: " << failure->Describe() << "\n";
    return false;
  }
  names = std::move(std::get<std::unique_ptr<ModuleSystemNames>>(loaded));
  SetActiveModuleSystemNames(names.get());
  return true;
}

}  // namespace zce
