// References from one entity record to another, by index.
#pragma once

#include <string>
#include <string_view>

#include "model/text_out.h"
#include "model/record.h"

namespace zce {

inline const std::string* IdByIndex(const RecordListBase* list, int32_t index) {
  const CModuleObject* record = FindByIndex(list, index);
  return record ? &record->id : nullptr;
}

// The referenced record's id as the ID files spell it; none for index 0 (no
// reference) or a record the module lacks.
inline std::string Reference(const RecordListBase* list, int32_t index, std::string_view none) {
  const std::string* id = index != 0 ? IdByIndex(list, index) : nullptr;
  return id ? IdFileName(*id) : std::string(none);
}

}  // namespace zce
