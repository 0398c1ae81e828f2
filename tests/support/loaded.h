// A loader's records, with its report moved into report: for tests that
// check both apart.
#pragma once

#include <memory>
#include <utility>

#include "model/loaded.h"

namespace zce::test {

template <class T>
std::unique_ptr<RecordList<T>> Take(Loaded<T> loaded, LoadFailure& report) {
  report = std::move(loaded.report);
  return std::move(loaded.records);
}

}  // namespace zce::test
