// info_pages.txt: the texts of the info page screen, and module_info_pages.py.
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

class CModuleInfoPage : public CModuleObject {
 public:
  std::string name;  // display form
  std::string text;  // display form
};

extern const std::string_view kInfoPagesPreamble;

Loaded<CModuleInfoPage> LoadInfoPages(const ConversionContext& context, const std::filesystem::path& path,
                                      LoadMode mode);

WriteResult WriteInfoPages(const CModuleDatabase& database, ConversionContext& context,
                           const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
