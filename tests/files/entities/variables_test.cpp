/*
 * Loads small variables files and checks the records that come back: which lines become records,
 * what number and name each one gets, and how lookups by id and by index answer. Three of the
 * tests confirm that a list came back before they look into it; the remaining one expects no list
 * and reads the reason instead.
 */
#include "files/entities/variables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/context.h"
#include "tests/support/loaded.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

using test::TempDir;

// Flattens the list into (index, id) pairs in list order, so a single comparison checks order,
// numbering and names together.
std::vector<std::pair<int32_t, std::string>> Numbered(const RecordList<CModuleGlobalVar>& list) {
  std::vector<std::pair<int32_t, std::string>> out;
  for (const CModuleGlobalVar& v : list) out.emplace_back(v.index, v.id);
  return out;
}

TEST(LoadVariables, LinesBecomeNumberedNames) {
  TempDir dir;
  struct Case {
    const char* text;
    std::vector<std::pair<int32_t, std::string>> expected;
  } cases[] = {
      {"a\r\nb\r\nc\r\n", {{0, "a"}, {1, "b"}, {2, "c"}}},
      {"a\r\nb\r\n\r\nc\r\n", {{0, "a"}, {1, "b"}, {2, "c"}}},   // an empty line takes no number
      {"  my_var  \r\n", {{0, "my_var"}}},                        // blanks removed
      {"a\r\n   \r\nb", {{0, "a"}, {1, ""}, {2, "b"}}},          // blanks only: a number, no name
      {"x\ny\rz\r\n", {{0, "x"}, {1, "y"}, {2, "z"}}},              // LF, CR and CRLF all end lines
      {"", {}},
  };
  for (const Case& c : cases) {
    auto list = LoadVariables(ConversionContext{}, dir.Write("variables.txt", c.text), LoadMode::kFull);
    // An empty text must still give a list, one without records; a null list would stop the test
    // here, before the dereference below.
    ASSERT_TRUE(list) << c.text;
    EXPECT_EQ(Numbered(*list), c.expected) << c.text;
  }
}

TEST(LoadVariables, LookupsFindTheFirstMatch) {
  TempDir dir;
  auto list =
      LoadVariables(ConversionContext{}, dir.Write("variables.txt", "dup\r\nother\r\ndup\r\n"), LoadMode::kFull);
  ASSERT_TRUE(list);
  ASSERT_NE(list->FindById("dup"), nullptr);
  // "dup" stands at 0 and 2: the lookup by id must give 0, while the later record stays reachable
  // by its index.
  EXPECT_EQ(list->FindById("dup")->index, 0);
  // Ids match by exact case.
  EXPECT_EQ(list->FindById("Dup"), nullptr);
  ASSERT_NE(list->FindByIndex(2), nullptr);
  EXPECT_EQ(list->FindByIndex(2)->id, "dup");
  EXPECT_EQ(list->FindByIndex(3), nullptr);
}

TEST(LoadVariables, MissingFileGivesNoList) {
  TempDir dir;
  LoadFailure failure;
  EXPECT_FALSE(test::Take(LoadVariables(ConversionContext{}, dir.path() / "variables.txt", LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kCannotOpen);
}

TEST(VariablesSample, LoadsWhole) {
  auto list =
      LoadVariables(ConversionContext{}, std::filesystem::path(ZCE_SOURCE_DIR) / "examples/sample_module/variables.txt",
                    LoadMode::kFull);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 8u);
}

}  // namespace
}  // namespace zce
