// strings.txt: the module's named text strings (str_ ids).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "files/write_result.h"
#include "model/loaded.h"
#include "model/record.h"

namespace zce {

class CModuleDatabase;
struct ConversionContext;

class CModuleString : public CModuleObject {
 public:
  std::string text;  // display form
};

// Names only: index and id, the text left empty.
Loaded<CModuleString> LoadStrings(const ConversionContext& context, const std::filesystem::path& path,
                                  LoadMode mode);
WriteResult WriteStrings(const CModuleDatabase& database, ConversionContext& context,
                         const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
