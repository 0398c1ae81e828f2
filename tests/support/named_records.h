// A record list of given indices and ids, for tests that need names only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/record.h"

namespace zce::test {

template <class T>
std::unique_ptr<RecordList<T>> Named(std::vector<std::pair<int32_t, std::string>> rows) {
  auto list = std::make_unique<RecordList<T>>();
  for (auto& [index, id] : rows) {
    auto record = std::make_unique<T>();
    record->index = index;
    record->id = id;
    list->Append(std::move(record));
  }
  return list;
}

}  // namespace zce::test
