#include "files/entities/variables.h"

#include <optional>
#include <string>

namespace zce {

std::unique_ptr<RecordList<CModuleGlobalVar>> LoadVariables(const ConversionContext&, const std::filesystem::path& path,
                                                            LoadFailure* failure) {
  std::optional<std::string> text = ReadModuleText(path, failure);
  if (!text) return nullptr;
  if (failure) *failure = LoadFailure{};
  auto list = std::make_unique<RecordList<CModuleGlobalVar>>();
  std::string_view view = *text;
  size_t position = 0;
  int32_t number = 0;
  while (position < view.size()) {
    std::string_view line = MultiLineRead(view, position, 1);
    if (line.empty()) continue;
    auto variable = std::make_unique<CModuleGlobalVar>();
    variable->index = number++;
    for (char c : line) {
      if (c != '\r' && c != '\n' && c != ' ') variable->id += c;
    }
    list->Append(std::move(variable));
  }
  return list;
}

}  // namespace zce
