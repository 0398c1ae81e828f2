#include "cli/module_system_option.h"

#include <iostream>
#include <filesystem>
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
  context.module_system = names.get();
  return true;
}

namespace cli {

std::optional<std::string> UseOutputAsModuleSystem(const std::string& folder,
                                                   std::unique_ptr<ModuleSystemNames>& names,
                                                   ConversionContext& context) {
  const std::filesystem::path path = PathFromUtf8(folder);
  std::error_code ec;
  if (!std::filesystem::exists(path / "header_operations.py", ec)) return std::nullopt;
  auto loaded = LoadModuleSystemNames(path);
  if (auto* failure = std::get_if<ModuleSystemFailure>(&loaded))
    return "the output folder looks like a module system, but " + failure->Describe() + "; its names are not used";
  names = std::move(std::get<std::unique_ptr<ModuleSystemNames>>(loaded));
  context.module_system = names.get();
  return "writing into the module system in " + folder + ": its names are used, as with --module-system";
}

}  // namespace cli
}  // namespace zce
