// variables.txt: global variable names, one per line; the line number is the
// variable's number.
#pragma once

#include <filesystem>
#include <memory>

#include "model/load_failure.h"
#include "model/record.h"

namespace zce {

struct ConversionContext;

// index = the variable's number, id = its name without "$".
class CModuleGlobalVar : public CModuleObject {};

std::unique_ptr<RecordList<CModuleGlobalVar>> LoadVariables(const ConversionContext& context,
                                                            const std::filesystem::path& path, LoadMode mode,
                                                            LoadFailure* failure = nullptr);

}  // namespace zce
