// The code page rule comes from the converter: which bytes start a longer
// character and how long it is, for every name iconv knows.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/codepage.h"
#include "tests/support/module_fixture.h"
#include "tests/support/run.h"

namespace zce {
namespace {

class CodePageTest : public ::testing::Test {};

TEST_F(CodePageTest, LengthsFromTheConverter) {
  struct Case {
    const char* code_page;
    unsigned char byte;
    size_t length;
  } cases[] = {
      {"GBK", 0x81, 2},        {"GBK", 0xC4, 2},        {"GBK", 0xFE, 2},       {"GBK", 'A', 1},
      {"CP936", 0xC4, 2},      {"MS936", 0xC4, 2},      {"WINDOWS-936", 0xC4, 2}, {"GB18030", 0x81, 2},
      {"BIG5", 0xA4, 2},       {"BIG5", 'z', 1},        {"CP949", 0xB0, 2},     {"JOHAB", 0x88, 2},
      {"SHIFT_JIS", 0x81, 2},  {"SHIFT_JIS", 0xB1, 1},  {"SHIFT_JIS", 0xE0, 2}, {"WINDOWS-31J", 0x88, 2},
      {"EUC-JP", 0xA4, 2},     {"EUC-JP", 0x8E, 2},     {"EUC-JP", 0x8F, 3},    {"UTF-8", 0xC3, 2},
      {"UTF-8", 0xE4, 3},      {"UTF-8", 0xF0, 4},      {"CP1252", 0xC4, 1},    {"CP1252", 0x81, 1},
  };
  for (const Case& c : cases) {
    const CodePage page = CodePage::Named(c.code_page);
    const std::string text = std::string(1, static_cast<char>(c.byte)) + "\x5F\x5F\x5F";
    EXPECT_EQ(page.CharLength(text, 0), c.length) << c.code_page << " " << int(c.byte);
    EXPECT_EQ(page.CharLength(text.substr(0, 1), 0), 1u) << c.code_page << ": nothing follows";
  }
  EXPECT_FALSE(CodePage::Named("CP1252").HasDoubleByteChars());
  EXPECT_FALSE(CodePage().HasDoubleByteChars());
  EXPECT_TRUE(CodePage::Named("MS936").HasDoubleByteChars());
}

TEST_F(CodePageTest, Problems) {
  EXPECT_EQ(CodePageProblem("GBK"), "");
  EXPECT_EQ(CodePageProblem("UTF-8"), "");
  EXPECT_EQ(CodePageProblem("JOHAB"), "");  // 0x5C is the won sign, still one byte
  EXPECT_NE(CodePageProblem("EBCDIC-US"), "");
  EXPECT_EQ(CodePageProblem(""), "the code page name is empty");
  EXPECT_EQ(CodePageProblem("NO-SUCH-PAGE"), "unknown code page NO-SUCH-PAGE");
  for (const char* unusable : {"UTF-16", "UTF-16LE", "UTF-32", "UCS-2", "UTF-7"}) {
    EXPECT_NE(CodePageProblem(unusable).find("does not keep ASCII bytes"), std::string::npos) << unusable;
  }
  for (const char* args : {"to-module --codepage UTF-16", "to-module --codepage=", "info x --codepage UTF-32"}) {
    test::RunResult r = test::RunZce(args, "", true);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("--codepage"), std::string::npos) << args << ": " << r.err;
  }
}

// A GBK character whose second byte is '_' (C4 5F) stays whole under every
// name of the code page, and the output is the same under each but for the
// coding line, which names the code page as given (a bare number as the
// Windows code page of that number).
TEST_F(CodePageTest, GbkFixtureUnderEachName) {
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  dir.Write("strings.txt", "stringsfile version 1\r\n1\r\nstr_gbk \xC4\x5F_\xD6\xD0\r\n");
  std::string first;
  const std::pair<const char*, const char*> names[] = {{"GBK", "GBK"}, {"CP936", "CP936"}, {"MS936", "MS936"}, {"936", "CP936"}};
  for (const auto& [name, declared] : names) {
    test::TempDir out;
    test::RunResult r = test::RunZce("decompile " + test::ShellQuote(dir.path().string()) + " strings.txt -o " +
                                     test::ShellQuote(out.path().string()) + " --codepage " + name);
    ASSERT_EQ(r.status, 0) << name << r.err;
    std::string written = test::ReadFile(out.path() / "module_strings.py");
    const std::string coding = std::string("# -*- coding: ") + declared + " -*-\r\n";
    EXPECT_EQ(written.substr(0, coding.size()), coding) << name;
    written.erase(0, written.find('\n') + 1);
    EXPECT_NE(written.find("\"\xC4\x5F \xD6\xD0\""), std::string::npos) << name;
    if (first.empty()) first = written;
    EXPECT_EQ(written, first) << name;
  }
}

#ifndef _WIN32  // Windows asks the system for its ANSI code page
TEST(CodePage, LocaleDefaults) {
  struct Case {
    const char* locale;
    const char* page;
  } cases[] = {{"zh_CN.UTF-8", "GBK"}, {"zh_TW.UTF-8", "BIG5"}, {"ja_JP.UTF-8", "SHIFT_JIS"},
               {"ko_KR.UTF-8", "CP949"}, {"en_US.UTF-8", "CP1252"}, {"C", "CP1252"}};
  for (const Case& c : cases) EXPECT_EQ(DefaultCodePageForLocale(c.locale), c.page) << c.locale;
}
#endif

}  // namespace
}  // namespace zce
