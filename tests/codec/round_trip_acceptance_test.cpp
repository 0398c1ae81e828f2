// Real module: every script block converted to statements and back, with the
// module loaded, gives its numbers back except where a rule makes that impossible.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "codec/format.h"
#include "codec/parser.h"
#include "codec/render.h"
#include "model/database.h"
#include "model/state.h"
#include "model/text_reader.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  TokenCursor cursor = TokenCursor::Borrow(text);
  while (cursor.HasToken()) out.push_back(cursor.Next());
  return out;
}

TEST(RoundTripAcceptance, RealScriptBlocks) {
  std::filesystem::path module = test::RealModule();
  if (!std::filesystem::exists(module)) GTEST_SKIP() << "real module not found at " << module;
  CModuleDatabase db;
  ASSERT_TRUE(db.Load(module));

  std::ifstream in(module / "scripts.txt", std::ios::binary);
  std::string line, name;
  std::getline(in, line);
  std::getline(in, line);
  int blocks = 0;
  // Operands that cannot come back, by the rule that prevents it.
  int duplicate_ids = 0;       // a reference to a later record that shares its id with an earlier one
  std::map<std::string, int> unexplained;
  while (std::getline(in, name) && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    TokenCursor cursor = TokenCursor::Open(line);
    cursor.Next();  // the block's count
    std::string page(cursor.RestText());

    ClearLocalNames();
    Process().quick_string_text_mode = false;
    std::string statements = ConvertTextToModuleCode(page, db);
    std::string back = ConvertModuleCodeToText(statements, db);
    ASSERT_EQ(back.find("Error found"), std::string::npos) << name << ": " << back;

    std::vector<std::string_view> a = Tokens(page), b = Tokens(back);
    ASSERT_EQ(a.size(), b.size()) << name;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] == b[i]) continue;
      DecodedOperand was = DecodeOperand(ParseInt64(a[i]));
      DecodedOperand now = DecodeOperand(ParseInt64(b[i]));
      const RecordListBase* list = db.CollectionForTag(was.tag);
      const CModuleObject* original = list ? list->FindObjectByIndex(static_cast<int32_t>(was.index)) : nullptr;
      const CModuleObject* found = list ? list->FindObjectByIndex(static_cast<int32_t>(now.index)) : nullptr;
      if (was.tag != 0 && was.tag == now.tag && original && found && original->id == found->id &&
          found->index < original->index) {
        ++duplicate_ids;
      } else {
        ++unexplained[std::string(a[i]) + " -> " + std::string(b[i])];
      }
    }
    ++blocks;
  }
  EXPECT_EQ(blocks, 779);
  std::string report;
  for (const auto& [change, n] : unexplained) report += change + " x" + std::to_string(n) + "\n";
  EXPECT_TRUE(unexplained.empty()) << report;
  EXPECT_EQ(duplicate_ids, 590);
}

}  // namespace
}  // namespace zce
