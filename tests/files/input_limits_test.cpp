// Hostile sizes: counts far beyond the data, deep nesting, huge files and
// lines. Each must give a clear reason or a bounded result, in linear time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "codec/conversion.h"
#include "codec/format.h"
#include "codec/operations.h"
#include "codec/parser.h"
#include "files/code/dialogs.h"
#include "files/driver.h"
#include "files/code/menus.h"
#include "files/code/scripts.h"
#include "files/code/simple_triggers.h"
#include "files/assets/postfx.h"
#include "files/assets/skins.h"
#include "files/entities/info_pages.h"
#include "files/entities/item_listing.h"
#include "files/entities/items.h"
#include "files/entities/skills.h"
#include "files/load_sequence.h"
#include "model/database.h"
#include "model/context.h"
#include "model/load_failure.h"
#include "model/module_text.h"
#include "model/token_cursor.h"
#include "tests/support/loaded.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

namespace fs = std::filesystem;

using test::SampleModule;

std::string Repeat(std::string_view piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

size_t CountOf(std::string_view text, std::string_view piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

// The count line of every module file set to 2147483647: each file keeps the
// records it has and is reported, nothing is allocated for the records that
// are not there, and every writer still finishes.
TEST(InputLimits, DeclaredCountBeyondTheFile) {
  ConversionContext context;
  test::TempDir dir;
  std::vector<std::string> counted;
  for (const fs::path& file : test::SampleModuleFiles()) {
    std::string text = test::ReadFile(file);
    const std::string name = file.filename().string();
    if (name != "variables.txt") {
      // The count is the number that starts the first line starting with one.
      for (size_t line = 0; line < text.size();) {
        size_t digits = text.find_first_not_of(' ', line);
        size_t end = text.find_first_not_of("0123456789", digits);
        if (digits != std::string::npos && end != digits) {
          text.replace(digits, end - digits, "2147483647");
          counted.push_back(name);
          break;
        }
        size_t next = text.find('\n', line);
        line = next == std::string::npos ? text.size() : next + 1;
      }
    }
    dir.Write(name, text);
  }
  ASSERT_EQ(counted.size(), 28u);

  CModuleDatabase database;
  EXPECT_FALSE(LoadModule(database, ConversionContext{}, dir.path()));
  EXPECT_EQ(database.failures.size(), 22u);  // every collection but variables.txt
  for (const LoadFailure& failure : database.failures) {
    EXPECT_EQ(failure.kind, LoadFailure::Kind::kTruncated) << failure.file;
    EXPECT_EQ(failure.declared, 2147483647) << failure.file;
    EXPECT_NE(database.FailureFor(failure.file), nullptr);
  }
  const LoadFailure* scripts = database.FailureFor("scripts.txt");
  ASSERT_NE(scripts, nullptr);
  EXPECT_EQ(scripts->Describe(), "scripts.txt: ends after 4 of its 2147483647 declared records");
  ASSERT_TRUE(database.scripts);
  EXPECT_EQ(database.scripts->size(), 4u);  // what is there stays usable

  // The files only their writers read.
  auto truncated = [](const LoadFailure& f) { return f.kind == LoadFailure::Kind::kTruncated && f.declared == 2147483647; };
  LoadFailure f;
  EXPECT_TRUE(test::Take(LoadDialogs(ConversionContext{}, dir.path() / "conversation.txt", LoadMode::kFull), f) && truncated(f));
  f = {};
  EXPECT_TRUE(test::Take(LoadSimpleTriggers(ConversionContext{}, dir.path() / "simple_triggers.txt", LoadMode::kFull), f) &&
              truncated(f));
  f = {};
  EXPECT_TRUE(test::Take(LoadSkills(ConversionContext{}, dir.path() / "skills.txt", LoadMode::kFull), f) && truncated(f));
  f = {};
  EXPECT_TRUE(test::Take(LoadSkins(ConversionContext{}, dir.path() / "skins.txt", LoadMode::kFull), f) && truncated(f));
  f = {};
  EXPECT_TRUE(test::Take(LoadInfoPages(ConversionContext{}, dir.path() / "info_pages.txt", LoadMode::kFull), f) && truncated(f));
  f = {};
  EXPECT_TRUE(test::Take(LoadPostEffects(ConversionContext{}, dir.path() / "postfx.txt", LoadMode::kFull), f) && truncated(f));

  test::TempDir out;
  DecompileResult result = DecompileAll(database, context, out.path());
  EXPECT_FALSE(result.ok);  // a writer does not replace its file with a part of it
  EXPECT_FALSE(result.failures.empty());
}

TEST(InputLimits, OperationCountsBeyondTheTokens) {
  ConversionContext context;
  // A block count far beyond the record reads what is there.
  TokenCursor cursor = TokenCursor::Borrow("2147483647 2133 2 1 5 4 0");
  ErrorState error;
  OperationListPtr list = ReadOperations(cursor, error);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 2u);

  struct Case {
    const char* page;
    int32_t line;
    const char* message;
  } cases[] = {
      {"2133 2147483647 1 2", 1, "Invalid Operation - Wrong Number of Parameters"},
      {"3 0 2133 21 1 2", 2, "Invalid Operation - Wrong Number of Parameters"},
      {"2133 20 1 2 3", 1, "Invalid Operation - Lack of Parameters"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ReadOperationsFromText(c.page, error)) << c.page;
    EXPECT_EQ(error.line, c.line) << c.page;
    EXPECT_STREQ(error.message, c.message) << c.page;
  }

  // A statement with far more parameters than the parser takes.
  CModuleDatabase database;
  std::string statement = "(assign" + Repeat(", 1", 1000000) + ")";
  EXPECT_EQ(ConvertModuleCodeToText(statement, database, context),
            "Error found on line 1: Invalid Operation - Wrong Number of Parameters");
}

// A menu that declares 2147483647 options writes one placeholder line per
// missing option only up to what its record could hold.
TEST(InputLimits, MenuOptionCountBeyondTheRecord) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("menus.txt", "menusfile version 1\r\n 1\r\nmenu_a 0 Text none 0 2147483647\r\n mno_x 0 X 0 .\r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteMenus(database, context, database.FilePath("menus.txt"), dir.path() / "module_game_menus.py"));
  std::string out = test::ReadFile(dir.path() / "module_game_menus.py");
  EXPECT_LT(out.size(), kMenusPreambleLength + 4096);
  EXPECT_NE(out.find("    (\"x\", [],\r\n"), std::string::npos);
  EXPECT_NE(out.find("    # Option not found\r\n"), std::string::npos);
}

// Indentation stops growing at 63 levels, so output stays linear in the block.
TEST(InputLimits, NestingThousandsOfLevelsDeep) {
  ConversionContext context;
  constexpr size_t kDepth = 20000;
  std::string page = Repeat("4 0 ", kDepth) + "2133 2 72057594037927937 5 " + Repeat("3 0 ", kDepth);
  CModuleDatabase database;
  const ConversionResult converted = ConvertToModuleCode(page, database, context);
  const std::string& text = converted.text;
  EXPECT_EQ(converted.operation_count, static_cast<int32_t>(2 * kDepth + 1));
  size_t widest = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    widest = std::max(widest, text.find_first_not_of(' ', at) - at);
    at = end + 2;
  }
  EXPECT_EQ(widest, 63u * 4);
  EXPECT_LT(text.size(), (2 * kDepth + 1) * (63 * 4 + 40));
  // And the statements read back to the same block.
  EXPECT_EQ(ConvertModuleCodeToText(text, database, context), page);
}

TEST(InputLimits, FileTooLargeIsRefusedNotCut) {
  test::TempDir dir;
  fs::path path = dir.Write("scripts.txt", "scriptsfile version 1\r\n0\r\n");
  fs::resize_file(path, kMaxModuleFileSize + 1);  // sparse: nothing is written or read
  LoadFailure failure;
  EXPECT_EQ(test::Take(LoadScripts(ConversionContext{}, path, LoadMode::kFull), failure), nullptr);
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kTooLarge);
  EXPECT_EQ(failure.Describe(), "scripts.txt: is too large to read (over 1 GiB)");
}

// One line of a million tokens through the readers that split lines, the
// statement parser, the item listing and a writer's prefix replacement.
TEST(InputLimits, LineOfAMillionTokens) {
  ConversionContext context;
  constexpr size_t kTokens = 1000000;
  CModuleDatabase database;

  std::string page = Repeat("2133 2 72057594037927937 5 ", kTokens / 4);
  EXPECT_EQ(CountOf(ConvertTextToModuleCode(page, database, context), "(assign, reg1, 5),\r\n"), kTokens / 4);

  std::string statements = Repeat("(try_begin),", kTokens);
  EXPECT_EQ(ConvertModuleCodeToText(statements, database, context), Repeat("4 0 ", kTokens));

  test::TempDir dir;
  dir.Write("scripts.txt", "scriptsfile version 1\r\n1\r\nscript_long -1\r\n " + std::to_string(kTokens / 2) + " " +
                               Repeat("3 0 ", kTokens / 2) + "\r\n");
  database.folder = dir.path();
  ASSERT_TRUE(WriteScripts(database, context, database.FilePath("scripts.txt"), dir.path() / "module_scripts.py"));
  EXPECT_EQ(CountOf(test::ReadFile(dir.path() / "module_scripts.py"), "(try_end),\r\n"), kTokens / 2);

  // A sound whose line names a sample 200000 times; the sample's name holds
  // the text the writer strips from each entry.
  constexpr size_t kSamples = kTokens / 5;
  dir.Write("sounds.txt", "soundsfile version 3\r\n1\r\n(\"snd_x 0\r\n1\r\nsnd_a 0 " + std::to_string(kSamples) + " " +
                              Repeat("0 0 ", kSamples) + "\r\n");
  ASSERT_TRUE(Generate(database, context, dir.path(), "sounds.txt"));
  EXPECT_EQ(CountOf(test::ReadFile(dir.path() / "module_sounds.py"), "\"x\""), kSamples);

  // A template of a million variables, and one of a million condition lines.
  auto items = LoadItems(ConversionContext{}, SampleModule() / "item_kinds1.txt", LoadMode::kFull);
  ASSERT_TRUE(items);
  const CModuleItem& item = (*items)[0];
  EXPECT_EQ(FillItemTemplate(item, Repeat("{price}", kTokens)), Repeat(std::to_string(item.price), kTokens));
  EXPECT_EQ(FillItemTemplate(item, Repeat("{is_animal}x\n", kTokens)), item.item_type == 19 ? Repeat("x\n", kTokens) : "");
}

}  // namespace
}  // namespace zce
