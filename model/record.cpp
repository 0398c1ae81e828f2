#include "model/record.h"

#include <mutex>

namespace zce {

const CModuleObject* RecordListBase::FindObjectByIndex(int32_t index) const {
  if (dense_) {
    if (index < 0 || static_cast<size_t>(index) >= records_.size()) return nullptr;
    return records_[static_cast<size_t>(index)].get();
  }
  auto it = by_index_.find(index);
  return it == by_index_.end() ? nullptr : it->second;
}

const CModuleObject* RecordListBase::FindObjectById(std::string_view id) const {
  if (id.empty()) return nullptr;
  if (ids_mapped_.load(std::memory_order_acquire) < records_.size()) {
    // Built on first use, under one lock for every list: writers running
    // side by side may ask at the same time.
    static std::mutex mapping;
    std::lock_guard lock(mapping);
    size_t mapped = ids_mapped_.load(std::memory_order_relaxed);
    // The key views the record's own id, which lives as long as the record.
    for (; mapped < records_.size(); ++mapped) {
      const CModuleObject* record = records_[mapped].get();
      if (!record->id.empty()) by_id_.try_emplace(std::string_view(record->id), record);
    }
    ids_mapped_.store(mapped, std::memory_order_release);
  }
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second;
}

void RecordListBase::AppendObject(std::unique_ptr<CModuleObject> record) {
  const CModuleObject* raw = record.get();
  if (dense_ && raw->index != static_cast<int32_t>(records_.size())) {
    dense_ = false;
    for (const auto& earlier : records_) by_index_.try_emplace(earlier->index, earlier.get());
  }
  records_.push_back(std::move(record));
  if (!dense_) by_index_.try_emplace(raw->index, raw);
}

}  // namespace zce
