// The --module-system option of the converting and writing commands.
#pragma once

#include <optional>
#include <string>

namespace zce {

inline constexpr const char* kModuleSystemHelp =
    "--module-system DIR names operations and constants as the module-system source\n"
    "folder DIR does: it reads the plain `name = number` lines of its header_operations.py\n"
    "and module_constants.py (the files are never run).\n";

// Loads the folder's names and installs them for the rest of the run (no
// folder: nothing to do). False, with the file and reason on standard error,
// when they cannot be read.
bool UseModuleSystem(const std::optional<std::string>& folder);

}  // namespace zce
