// Numbers that no operand can hold are errors in both directions of
// conversion; leading zeros spell the number they show.
#include <gtest/gtest.h>

#include <string>

#include "codec/format.h"
#include "codec/parser.h"
#include "model/database.h"
#include "model/context.h"

namespace zce {
namespace {

TEST(NumberRange, BothDirections) {
  ConversionContext context;
  CModuleDatabase database;
  const struct {
    const char* statements;
    const char* page;
  } to_text[] = {
      {"(assign, reg1, 99999999999999999999),", "Error found on line 1: Number Out of Range"},
      {"(eq, 1, 1), (assign, reg1, -9223372036854775809),", "Error found on line 2: Number Out of Range"},
      {"(99999999999999999999, 1),", "Error found on line 1: Number Out of Range"},
      {"(assign, reg1, 9223372036854775807),", "2133 2 72057594037927937 9223372036854775807 "},
  };
  for (const auto& c : to_text) EXPECT_EQ(ConvertModuleCodeToText(c.statements, database, context), c.page) << c.statements;

  // Range is judged by value and not by digit count: the zero-padded 5 has more digits than the
  // refused number and is still accepted, as is a zero-padded operation code.
  const struct {
    const char* page;
    const char* statements;
  } to_module[] = {
      {"2133 2 72057594037927937 99999999999999999999",
       "Error found on line 1: Invalid Operation - Number Out of Range"},
      {"2133 2 72057594037927937 00000000000000000000005", "(assign, reg1, 5),\r\n"},
      {"00000000000000000000002133 2 72057594037927937 5", "(assign, reg1, 5),\r\n"},
  };
  for (const auto& c : to_module) EXPECT_EQ(ConvertTextToModuleCode(c.page, database, context), c.statements) << c.page;
}

}  // namespace
}  // namespace zce
