#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "codec/block.h"
#include "codec/operations.h"
#include "codec_fixture.h"

namespace zce {
namespace {

using codec_test::CodecTest;

// "opcode:p1,p2;" per command, or "none" for no list.
std::string Describe(const OperationList* list) {
  // A null list means that no block was read, while an empty list is a valid block without
  // commands and gives "". The two must stay apart for the cases below to tell them apart.
  if (!list) return "none";
  std::string out;
  for (const CModuleCommand& command : *list) {
    out += std::to_string(command.opcode) + ":";
    for (size_t i = 0; i < command.parameters.size(); ++i) {
      if (i) out += ',';
      out += std::to_string(command.parameters[i]);
    }
    out += ';';
  }
  return out;
}

bool Fails(const char* message) { return std::string_view(message) != "No Error"; }

struct ReadCase {
  const char* text;
  const char* expected;
  int32_t line;
  const char* message;
};

using BlockReaderTest = CodecTest;

TEST_F(BlockReaderTest, PageForm) {
  const ReadCase cases[] = {
      {"", "", 0, "No Error"},
      {"   \r\n  \n ", "", 0, "No Error"},
      {"2133 2 72057594037927937 5", "2133:72057594037927937,5;", 0, "No Error"},
      {"2133", "", 0, "No Error"},  // a lone opcode is dropped
      {"3 0", "3:;", 0, "No Error"},
      // A line break or a tab separates numbers, as a space does.
      {"31 2 1\r\n0", "31:1,0;", 0, "No Error"},
      {"2133 2 72057594037927937 5\r\n2133 2 72057594037927938 6", "2133:72057594037927937,5;2133:72057594037927938,6;",
       0, "No Error"},
      {"2133 2 1 5\n2133\t2\t1\t6\r\n", "2133:1,5;2133:1,6;", 0, "No Error"},
      // Words without any number are no block.
      {"abc", "none", 1, "No Operation Found"},
      {"hello world", "none", 1, "No Operation Found"},
      {"4 0 31 21 1", "none", 2, "Invalid Operation - Wrong Number of Parameters"},
      {"30 -3 5", "30:;", 0, "No Error"},
      {"4 0 3", "4:;", 0, "No Error"},
      {"  4   0\r\n 3 0  ", "4:;3:;", 0, "No Error"},
      {"\t4 0 3 0\t", "4:;3:;", 0, "No Error"},  // tabs trimmed at the ends
      {"1 20 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
       "1:1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20;", 0, "No Error"},
      {"2147483679 2 1 2", "2147483679:1,2;", 0, "No Error"},  // flags stay in the opcode
      // An opcode is a 32-bit field: a wider one is not wrapped into another.
      {"4294967297 0", "none", 1, "Invalid Operation - Number Out of Range"},
      {"4294969429 2 72057594037927937 5", "none", 1, "Invalid Operation - Number Out of Range"},
      {"4294967295 0", "4294967295:;", 0, "No Error"},
      {"31 2 -1 1224979098644774912", "31:-1,1224979098644774912;", 0, "No Error"},
      // Numbers that do not fit 64 bits are an error; leading zeros spell nothing.
      {"31 2 12345678901234567890 9999999999999999999", "none", 1, "Invalid Operation - Number Out of Range"},
      {"31 2 1 99999999999999999999", "none", 1, "Invalid Operation - Number Out of Range"},
      {"31 2 00000000000000000000005 -0007", "31:5,-7;", 0, "No Error"},
      {"31 1 -9223372036854775808", "31:-9223372036854775808;", 0, "No Error"},
  };
  for (const ReadCase& c : cases) {
    ErrorState error{99, "stale", true};
    OperationListPtr list = ReadOperationsFromText(c.text, error);
    EXPECT_EQ(Describe(list.get()), c.expected) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_STREQ(error.message, c.message) << c.text;
    EXPECT_EQ(error.failed, Fails(c.message)) << c.text;

    for (BlockKeep keep : {BlockKeep::kOperations, BlockKeep::kLocation, BlockKeep::kCheck}) {
      StoredBlock block = ReadBlockFromText(c.text, keep);
      EXPECT_EQ(static_cast<bool>(block), list != nullptr) << c.text;
      EXPECT_EQ(block.count, list ? list->size() : 0) << c.text;
      if (keep == BlockKeep::kCheck) continue;
      OperationList visited;
      VisitBlock(block, [&](const CModuleCommand& command) { visited.push_back(command); });
      EXPECT_EQ(Describe(block ? &visited : nullptr), c.expected) << c.text;
    }
  }
}

TEST_F(BlockReaderTest, FileForm) {
  struct FileCase {
    const char* text;
    const char* expected;
    int32_t line;
    const char* message;
    const char* next_token;  // current token after the read
  };
  const FileCase cases[] = {
      {"", "none", 0, "No Error", ""},
      {"0 7", "none", 0, "No Error", "7"},
      {"-1 7", "none", 0, "Invalid Operation Count", "7"},
      {"3 2133 2 1 5", "2133:1,5;", 0, "No Error", ""},  // the record ends early
      {"2 4 0 3 0 99", "4:;3:;", 0, "No Error", "99"},
      {"1 4 0 3 0", "4:;", 0, "No Error", "3"},
      {"2 4 0 3", "4:;", 0, "No Error", ""},
      {"2 4 0 5 21", "none", 2, "Invalid Operation - Wrong Number of Parameters", ""},
      {"1 2133 2 1", "none", 1, "Invalid Operation - Lack of Parameters", ""},
      {"1 30 -3 5", "30:;", 0, "No Error", "5"},
      // 19 digits: below 9 * 10^18 on the fast path, the rest checked digit by digit.
      {"1 2133 2 8999999999999999999 -8999999999999999999", "2133:8999999999999999999,-8999999999999999999;", 0,
       "No Error", ""},
      {"1 2133 2 9223372036854775807 -9223372036854775808", "2133:9223372036854775807,-9223372036854775808;", 0,
       "No Error", ""},
      {"1 2133 1 899999999999999999/", "none", 1, "Invalid Operation - Not a Decimal Number", ""},
      {"1 2133 1 9223372036854775808", "none", 1, "Invalid Operation - Number Out of Range", ""},
  };
  for (const FileCase& c : cases) {
    ErrorState error{99, "stale", true};
    TokenCursor cursor = TokenCursor::Open(c.text);
    OperationListPtr list = ReadOperations(cursor, error);
    EXPECT_EQ(Describe(list.get()), c.expected) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_STREQ(error.message, c.message) << c.text;
    EXPECT_EQ(error.failed, Fails(c.message)) << c.text;
    EXPECT_EQ(std::string(cursor.Current()), c.next_token) << c.text;

    // Kept, located or only checked, a block reads alike (its operations
    // counted) and leaves the cursor where the next field starts; a located
    // one reads back the same.
    for (BlockKeep keep : {BlockKeep::kOperations, BlockKeep::kLocation, BlockKeep::kCheck}) {
      TokenCursor again = TokenCursor::Open(c.text);
      StoredBlock block = ReadBlock(again, keep);
      EXPECT_EQ(static_cast<bool>(block), list != nullptr) << c.text;
      EXPECT_EQ(block.error.line, list ? 0 : c.line) << c.text;
      // A negative count fails at line 0; an empty block is no failure.
      EXPECT_EQ(block.Failed(), Fails(c.message)) << c.text;
      EXPECT_EQ(std::string(again.Current()), c.next_token) << c.text;
      EXPECT_EQ(block.count, list ? list->size() : 0) << c.text;
      if (keep == BlockKeep::kCheck) continue;
      OperationList visited;
      VisitBlock(block, [&](const CModuleCommand& command) { visited.push_back(command); });
      EXPECT_EQ(Describe(block ? &visited : nullptr), c.expected) << c.text;
    }
  }
}

}  // namespace
}  // namespace zce
