// Real module: every script block converted to statements and back, with the
// module loaded, gives its numbers back.
#include <gtest/gtest.h>

#include "codec/format.h"
#include "codec/parser.h"
#include "files/load_sequence.h"
#include "model/database.h"
#include "model/context.h"
#include "tests/codec/script_blocks.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

TEST(RoundTripAcceptance, RealScriptBlocks) {
  ConversionContext context;
  std::filesystem::path module = test::RealModule();
  if (!std::filesystem::exists(module)) GTEST_SKIP() << "real module not found at " << module;
  CModuleDatabase db;
  ASSERT_TRUE(LoadModule(db, ConversionContext{}, module));

  int blocks = 0;
  codec_test::Differences differences;
  for (const codec_test::ScriptBlock& block : codec_test::ReadScriptBlocks(module / "scripts.txt")) {
    context.ClearLocalNames();
    context.quick_string_text_mode = false;
    std::string statements = ConvertTextToModuleCode(block.page, db, context);
    std::string back = ConvertModuleCodeToText(statements, db, context);
    ASSERT_EQ(back.find("Error found"), std::string::npos) << block.name << ": " << back;
    ASSERT_EQ(codec_test::Tokens(block.page).size(), codec_test::Tokens(back).size()) << block.name;
    differences.Count(db, block.page, back);
    ++blocks;
  }
  EXPECT_EQ(blocks, 779);
  EXPECT_TRUE(differences.unexplained.empty()) << differences.Report();
  EXPECT_EQ(differences.duplicate_ids, 0);  // a later record of an id that repeats prints as its number
  EXPECT_EQ(differences.duplicate_constant, 0);  // a constant defined twice prints as its number
}

}  // namespace
}  // namespace zce
