// Record base class and the owning record list every loader returns.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace zce {

// kChecked: as kNamesOnly for the database, but every record is read whole
// and its operation blocks checked, none kept. A loader of a file with one
// form reads every field in every mode.
enum class LoadMode { kNamesOnly, kFull, kChecked };

class CModuleObject {
 public:
  virtual ~CModuleObject() = default;

  int32_t index = 0;
  std::string id;  // empty when the record has no identifier
};

// Ordered, owning list. Lookups return the first record (nearest the head)
// with the key, exactly as a walk from the head would. Loaders number their
// records densely, so a lookup by index is normally a direct hit; other
// numbering falls back to a map. The identifier map is built on first use.
class RecordListBase {
 public:
  RecordListBase() = default;
  RecordListBase(const RecordListBase&) = delete;
  RecordListBase& operator=(const RecordListBase&) = delete;
  virtual ~RecordListBase();

  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  const CModuleObject* ObjectAt(size_t position) const { return records_[position]; }
  const CModuleObject* FindObjectByIndex(int32_t index) const;
  // Safe from several threads once the list no longer grows.
  const CModuleObject* FindObjectById(std::string_view id) const;

  void Reserve(size_t records) { records_.reserve(records); }

 protected:
  void AppendObject(std::unique_ptr<CModuleObject> record);
  // A plain record (index and id), kept in blocks of many rather than in a
  // heap block of its own. A list holds records of one kind or the other.
  void AppendPlain(int32_t index, std::string id);

  // Every record in list order; owned by owned_ or by plain_.
  std::vector<CModuleObject*> records_;

 private:
  // Maps the record just added by its index when the numbering is not dense.
  void Track();

  // Plain records in blocks of kPlainBlock, filled in order.
  static constexpr size_t kPlainBlock = 256;
  std::vector<std::unique_ptr<CModuleObject[]>> plain_;
  // Records appended whole, one heap block each.
  std::vector<std::unique_ptr<CModuleObject>> owned_;

  bool dense_ = true;  // every record's index equals its position
  std::unordered_map<int32_t, const CModuleObject*> by_index_;  // only when not dense
  mutable std::unordered_map<std::string_view, const CModuleObject*> by_id_;
  mutable std::atomic<size_t> ids_mapped_ = 0;  // records already in by_id_
  mutable std::mutex mapping_;                   // held while by_id_ grows
};

template <class T>
class RecordList : public RecordListBase {
 public:
  void Append(std::unique_ptr<T> record) { AppendObject(std::move(record)); }
  // Only a list of plain records has names alone.
  void AppendName(int32_t index, std::string id)
    requires std::is_same_v<T, CModuleObject>
  {
    AppendPlain(index, std::move(id));
  }

  T& operator[](size_t position) { return static_cast<T&>(*records_[position]); }
  const T& operator[](size_t position) const { return static_cast<const T&>(*records_[position]); }
  const T* FindByIndex(int32_t index) const { return static_cast<const T*>(FindObjectByIndex(index)); }
  const T* FindById(std::string_view id) const { return static_cast<const T*>(FindObjectById(id)); }

  class Iterator {
   public:
    using Inner = std::vector<CModuleObject*>::const_iterator;
    explicit Iterator(Inner it) : it_(it) {}
    T& operator*() const { return static_cast<T&>(**it_); }
    T* operator->() const { return static_cast<T*>(*it_); }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return it_ == other.it_; }

   private:
    Inner it_;
  };
  Iterator begin() const { return Iterator(records_.begin()); }
  Iterator end() const { return Iterator(records_.end()); }
};

// Lookups that tolerate an absent list.
inline const CModuleObject* FindByIndex(const RecordListBase* list, int32_t index) {
  return list ? list->FindObjectByIndex(index) : nullptr;
}
inline const CModuleObject* FindById(const RecordListBase* list, std::string_view id) {
  return list ? list->FindObjectById(id) : nullptr;
}
template <class T>
const T* FindByIndex(const std::unique_ptr<RecordList<T>>& list, int32_t index) {
  return list ? list->FindByIndex(index) : nullptr;
}
template <class T>
const T* FindById(const std::unique_ptr<RecordList<T>>& list, std::string_view id) {
  return list ? list->FindById(id) : nullptr;
}

}  // namespace zce
