// quick_strings.txt: texts written directly in operations.
#pragma once

#include <filesystem>
#include <string>

#include "model/loaded.h"
#include "model/quick_string.h"
#include "model/record.h"

namespace zce {

struct ConversionContext;

Loaded<CModuleQuickString> LoadQuickStrings(const ConversionContext& context, const std::filesystem::path& path,
                                            LoadMode mode);

}  // namespace zce
