// The --module-system option of the converting and writing commands.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace zce {

class ModuleSystemNames;
struct ConversionContext;

inline constexpr const char* kModuleSystemHelp =
    "\n"
    "--module-system DIR (to-module, to-text, decompile) makes the output compile against the\n"
    "module system in DIR: operation names from its header_operations.py, slot and constant\n"
    "names only where its module_constants.py or header_*.py files define them (else the\n"
    "number). Only plain `name = number` lines are read; the files are never run. Without\n"
    "it, names follow the standard module system.\n";

// Loads the folder's names into names and makes them the context's (no
// folder: nothing to do); names must outlive the context's use of them.
// False, with the file and reason on standard error, when they cannot be read.
bool UseModuleSystem(const std::optional<std::string>& folder, std::unique_ptr<ModuleSystemNames>& names,
                     ConversionContext& context);

namespace cli {
// When the output folder holds header_operations.py it is a module-system
// folder, and its names become the context's; the line to tell the user
// (that it is used, or why it cannot be), nothing when it is no such folder.
std::optional<std::string> UseOutputAsModuleSystem(const std::string& folder,
                                                   std::unique_ptr<ModuleSystemNames>& names,
                                                   ConversionContext& context);
}  // namespace cli

}  // namespace zce
