/*
 * Points a conversion context at the names read from a module-system folder, either one the user
 * gave or an output folder that looks like one. Both entry points go through Install, which parks
 * the loaded names in the caller's unique_ptr and gives the context a bare pointer to them. A
 * failed load leaves both untouched, so whatever names were in use before stay in use.
 */
#include "cli/module_system_option.h"

#include <iostream>
#include <filesystem>
#include <memory>
#include <optional>

#include "codec/module_system.h"
#include "model/context.h"
#include "model/platform.h"

namespace zce {
namespace {

// The folder's names made the context's; why not, when they cannot be read.
std::optional<ModuleSystemFailure> Install(const std::filesystem::path& folder,
                                           std::unique_ptr<ModuleSystemNames>& names, ConversionContext& context) {
  auto loaded = LoadModuleSystemNames(folder);
  if (auto* failure = std::get_if<ModuleSystemFailure>(&loaded)) return *failure;
  names = std::move(std::get<std::unique_ptr<ModuleSystemNames>>(loaded));
  // The move above destroys any names held earlier, so the context must be re-pointed here or it
  // would keep a dangling pointer.
  context.module_system = names.get();
  return std::nullopt;
}

}  // namespace

bool UseModuleSystem(const std::optional<std::string>& folder, std::unique_ptr<ModuleSystemNames>& names,
                     ConversionContext& context) {
  if (!folder) return true;
  if (std::optional<ModuleSystemFailure> failure = Install(PathFromUtf8(*folder), names, context)) {
    std::cerr << "zce: " << failure->Describe() << "\n";
    return false;
  }
  return true;
}

namespace cli {

std::optional<std::string> UseOutputAsModuleSystem(const std::string& folder,
                                                   std::unique_ptr<ModuleSystemNames>& names,
                                                   ConversionContext& context) {
  const std::filesystem::path path = PathFromUtf8(folder);
  std::error_code ec;
  // With the error_code overload a folder that cannot be examined counts as having no such file,
  // instead of throwing.
  if (!std::filesystem::exists(path / "header_operations.py", ec)) return std::nullopt;
  if (std::optional<ModuleSystemFailure> failure = Install(path, names, context))
    return "the output folder looks like a module system, but " + failure->Describe() + "; its names are not used";
  return "writing into the module system in " + folder + ": its names are used, as with --module-system";
}

}  // namespace cli
}  // namespace zce
