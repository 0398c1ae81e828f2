#include "model/record.h"

#include <cassert>
#include <mutex>

namespace zce {

const CModuleObject* RecordListBase::FindObjectByIndex(int32_t index) const {
  if (dense_) {
    if (index < 0 || static_cast<size_t>(index) >= records_.size()) return nullptr;
    return records_[static_cast<size_t>(index)];
  }
  auto it = by_index_.find(index);
  return it == by_index_.end() ? nullptr : it->second;
}

const CModuleObject* RecordListBase::FindObjectById(std::string_view id) const {
  if (id.empty()) return nullptr;
  if (ids_mapped_.load(std::memory_order_acquire) < records_.size()) {
    // Built on first use, under the list's lock: writers running side by
    // side may ask at the same time.
    std::lock_guard lock(mapping_);
    size_t mapped = ids_mapped_.load(std::memory_order_relaxed);
    // The key views the record's own id, which lives as long as the record.
    for (; mapped < records_.size(); ++mapped) {
      const CModuleObject* record = records_[mapped];
      if (!record->id.empty()) by_id_.try_emplace(std::string_view(record->id), record);
    }
    ids_mapped_.store(mapped, std::memory_order_release);
  }
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second;
}

RecordListBase::~RecordListBase() = default;

void RecordListBase::AppendObject(std::unique_ptr<CModuleObject> record) {
  assert(plain_.empty());
  records_.push_back(record.get());
  owned_.push_back(std::move(record));
  Track();
}

void RecordListBase::AppendPlain(int32_t index, std::string id) {
  assert(records_.empty() || !plain_.empty());
  const size_t slot = records_.size() % kPlainBlock;
  if (slot == 0) plain_.push_back(std::make_unique<CModuleObject[]>(kPlainBlock));
  CModuleObject& record = plain_.back()[slot];
  record.index = index;
  record.id = std::move(id);
  records_.push_back(&record);
  Track();
}

void RecordListBase::Track() {
  const size_t position = records_.size() - 1;
  const CModuleObject* added = records_[position];
  if (dense_ && added->index != static_cast<int32_t>(position)) {
    dense_ = false;
    for (size_t i = 0; i < position; ++i) by_index_.try_emplace(records_[i]->index, records_[i]);
  }
  if (!dense_) by_index_.try_emplace(added->index, added);
}

}  // namespace zce
