// quick_strings.txt: texts written directly in operations.
#pragma once

#include <filesystem>
#include <string>

#include "model/load_failure.h"
#include "model/quick_string.h"
#include "model/record.h"

namespace zce {

struct ConversionContext;

std::unique_ptr<RecordList<CModuleQuickString>> LoadQuickStrings(const ConversionContext& context,
                                                                 const std::filesystem::path& path, LoadMode mode,
                                                                 LoadFailure* failure = nullptr);

}  // namespace zce
