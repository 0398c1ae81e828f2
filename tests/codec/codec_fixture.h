// Test-only helpers: module databases filled with plain (index, id) records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "files/entities/quick_strings.h"
#include "model/database.h"
#include "model/record.h"
#include "model/context.h"

namespace zce::codec_test {

// Appends through the protected base member, so that a collection can be
// filled before its record class exists. The codec reads only index and id,
// so plain CModuleObject records stand in for every kind except quick strings.
struct ListFiller : RecordListBase {
  static void Add(RecordListBase& list, std::unique_ptr<CModuleObject> record) {
    (list.*(&ListFiller::AppendObject))(std::move(record));
  }
};

template <class T>
void AddRecord(ListPtr<T>& list, int32_t index, std::string_view id) {
  if (!list) list = std::make_unique<RecordList<T>>();
  auto record = std::make_unique<CModuleObject>();
  record->index = index;
  record->id = std::string(id);
  ListFiller::Add(*list, std::move(record));
}

inline void AddQuickString(CModuleDatabase& database, int32_t index, std::string_view id, std::string_view text) {
  if (!database.quick_strings) database.quick_strings = std::make_unique<RecordList<CModuleQuickString>>();
  auto record = std::make_unique<CModuleQuickString>();
  record->index = index;
  record->id = std::string(id);
  record->text = std::string(text);
  database.quick_strings->Append(std::move(record));
}

// Each test has its own conversion state, as each command has.
class CodecTest : public ::testing::Test {
 protected:
  ConversionContext context_;
  CModuleDatabase database_;
};

}  // namespace zce::codec_test
