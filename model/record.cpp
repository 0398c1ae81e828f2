#include "model/record.h"

namespace zce {

const CModuleObject* RecordListBase::FindObjectByIndex(int32_t index) const {
  auto it = by_index_.find(index);
  return it == by_index_.end() ? nullptr : it->second;
}

const CModuleObject* RecordListBase::FindObjectById(std::string_view id) const {
  if (id.empty()) return nullptr;
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second;
}

void RecordListBase::AppendObject(std::unique_ptr<CModuleObject> record) {
  const CModuleObject* raw = record.get();
  records_.push_back(std::move(record));
  by_index_.try_emplace(raw->index, raw);
  // The key views the record's own id, which lives as long as the record.
  if (!raw->id.empty()) by_id_.try_emplace(std::string_view(raw->id), raw);
}

}  // namespace zce
