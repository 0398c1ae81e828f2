#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "model/record.h"

namespace zce {
namespace {

struct Rec : CModuleObject {};

TEST(RecordList, FirstRecordWinsAndAbsentListFindsNothing) {
  RecordList<Rec> list;
  for (auto [index, id] : {std::pair{0, "a"}, {1, "dup"}, {2, "dup"}, {1, "b"}}) {
    auto r = std::make_unique<Rec>();
    r->index = index;
    r->id = id;
    list.Append(std::move(r));
  }
  EXPECT_EQ(list.FindById("dup")->index, 1);
  EXPECT_EQ(list.FindByIndex(1)->id, "dup");
  EXPECT_EQ(list.FindById(""), nullptr);
  const RecordListBase* absent = nullptr;
  EXPECT_EQ(FindByIndex(absent, 0), nullptr);
  EXPECT_EQ(FindById(absent, "a"), nullptr);
}

// Names alone, kept in blocks: the same lookups across block ends, and a
// numbering that stops being dense part way.
TEST(RecordList, PlainRecordsLookUpAsOthers) {
  RecordList<CModuleObject> list;
  constexpr int kRecords = 600;
  for (int i = 0; i < kRecords; ++i) list.AppendName(i == 500 ? 7 : i, std::to_string(i));
  ASSERT_EQ(list.size(), size_t{kRecords});
  EXPECT_EQ(list[255].id, "255");
  EXPECT_EQ(list[256].id, "256");
  EXPECT_EQ(list.FindByIndex(7)->id, "7");  // the first with the index
  EXPECT_EQ(list.FindByIndex(599)->id, "599");
  EXPECT_EQ(list.FindByIndex(500), nullptr);
  EXPECT_EQ(list.FindById("300")->index, 300);
  int count = 0;
  for (const CModuleObject& r : list) count += r.id.empty() ? 0 : 1;
  EXPECT_EQ(count, kRecords);
}

}  // namespace
}  // namespace zce
