// What a loader gives back: the records, or none when the file could not be
// read, with the report of what went wrong.
#pragma once

#include <memory>

#include "model/load_failure.h"
#include "model/record.h"

namespace zce {

template <class T>
struct Loaded {
  std::unique_ptr<RecordList<T>> records;
  LoadFailure report;

  explicit operator bool() const { return records != nullptr; }
  RecordList<T>* operator->() const { return records.get(); }
  RecordList<T>& operator*() const { return *records; }
};

}  // namespace zce
