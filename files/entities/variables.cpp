/*
 * Reads the variable list line by line into a record list, giving each line it keeps the next
 * number from 0, and returns the list with its load report.
 */
#include "files/entities/variables.h"

#include <optional>
#include <string>

#include "files/module_files.h"
#include "model/context.h"

namespace zce {

Loaded<CModuleGlobalVar> LoadVariables(const ConversionContext& context, const std::filesystem::path& path,
                                       LoadMode /*mode: one form*/) {
  Loaded<CModuleGlobalVar> loaded;
  std::optional<Frame> frame = OpenFrame(path, kVariablesLayout, context.code_page, &loaded.report);
  // Returns without records; the report tells why.
  if (!frame) return loaded;
  auto list = std::make_unique<RecordList<CModuleGlobalVar>>();
  std::string_view view = frame->text;
  size_t position = frame->position;
  int32_t number = 0;
  while (position < view.size()) {
    std::string_view line = MultiLineRead(view, position, 1);
    if (line.empty()) continue;
    auto variable = std::make_unique<CModuleGlobalVar>();
    variable->index = number++;
    for (char c : line) {
      // Spaces go wherever they stand: "my var" becomes "myvar".
      if (c != '\r' && c != '\n' && c != ' ') variable->id += c;
    }
    list->Append(std::move(variable));
  }
  loaded.records = std::move(list);
  return loaded;
}

}  // namespace zce
