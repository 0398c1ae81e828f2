// The module database: one record list per loaded text file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "model/load_failure.h"
#include "model/record.h"

namespace zce {

#define COLLECTION(member, type) class type;
#include "model/tables/collections.def"
#undef COLLECTION

template <class T>
using ListPtr = std::unique_ptr<RecordList<T>>;

// What a names-only collection keeps of each record: index and identifier.
template <class T>
ListPtr<CModuleObject> NamesOf(std::unique_ptr<RecordList<T>> typed) {
  if (!typed) return nullptr;
  auto names = std::make_unique<RecordList<CModuleObject>>();
  names->Reserve(typed->size());
  for (T& record : *typed) names->AppendName(record.index, std::move(record.id));
  return names;
}

class CModuleDatabase {
 public:
  CModuleDatabase();
  CModuleDatabase(const CModuleDatabase&) = delete;
  CModuleDatabase& operator=(const CModuleDatabase&) = delete;
  ~CModuleDatabase();

  // Frees every collection.
  void Clear();

  // Path of a file in the module folder.
  std::filesystem::path FilePath(std::string_view file_name) const { return folder / std::filesystem::path(file_name); }

  const LoadFailure* FailureFor(std::string_view file_name) const;

  // The collection an operand tag refers to (none for tags without one).
  const RecordListBase* CollectionForTag(int tag) const;

  std::filesystem::path folder;
  // Files the last load could not read, or read only in part, in load order.
  std::vector<LoadFailure> failures;

#define COLLECTION(member, type) ListPtr<type> member;
#include "model/tables/collections.def"
#undef COLLECTION
};

}  // namespace zce
