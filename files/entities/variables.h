// variables.txt: global variable names, one per line; the line number is the
// variable's number.
#pragma once

#include <filesystem>
#include <memory>

#include "model/loaded.h"
#include "model/record.h"

namespace zce {

struct ConversionContext;

// index = the variable's number, id = its name without "$".
class CModuleGlobalVar : public CModuleObject {};

Loaded<CModuleGlobalVar> LoadVariables(const ConversionContext& context, const std::filesystem::path& path,
                                       LoadMode mode);

}  // namespace zce
