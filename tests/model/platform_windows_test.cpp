// The Windows side of the platform layer: code pages from the Windows API and
// files replaced with ReplaceFileW.
#include <windows.h>

#include <gtest/gtest.h>

#include "model/codepage.h"
#include "model/context.h"
#include "model/output.h"
#include "model/platform.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

namespace fs = std::filesystem;

TEST(WindowsCodePage, NamesAndLeadBytes) {
  struct Case {
    const char* name;
    bool lead_81;  // 0x81 starts a double-byte character
    bool lead_a1;
  } cases[] = {{"GBK", true, true},        {"CP936", true, true},   {"936", true, true},
               {"windows-936", true, true}, {"BIG5", true, true},    {"SHIFT_JIS", true, false},
               {"sjis", true, false},       {"CP949", true, true},   {"CP1252", false, false},
               {"WINDOWS-1251", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageProblem(c.name), "") << c.name;
    const CodePage page = CodePage::Named(c.name);
    EXPECT_EQ(page.name(), std::string(c.name) == "936" ? "CP936" : c.name);
    EXPECT_EQ(page.IsLeadByte(0x81), c.lead_81) << c.name;
    EXPECT_EQ(page.IsLeadByte(0xA1), c.lead_a1) << c.name;
    EXPECT_FALSE(page.IsLeadByte('_')) << c.name;
    EXPECT_EQ(page.HasDoubleByteChars(), c.lead_81) << c.name;
  }
  EXPECT_EQ(DefaultCodePage(), "CP" + std::to_string(GetACP()));
  EXPECT_EQ(CodePageProblem(DefaultCodePage()), "");
}

// Pages of characters longer than two bytes are measured by decoding.
TEST(WindowsCodePage, LongerCharacters) {
  struct Case {
    const char* name;
    unsigned char byte;
    size_t length;
  } cases[] = {{"UTF-8", 0xC3, 2}, {"UTF-8", 0xE4, 3}, {"UTF-8", 0xF0, 4}, {"UTF-8", 0x80, 1},
               {"CP65001", 'A', 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CodePage::Named(c.name).CharLength(std::string(1, static_cast<char>(c.byte)) + "\x80\x80\x80", 0),
              c.length)
        << c.name << " " << int(c.byte);
  }
}

TEST(WindowsCodePage, Problems) {
  EXPECT_EQ(CodePageProblem(""), "the code page name is empty");
  for (const char* unknown : {"NO-SUCH-PAGE", "CP", "CP12x", "99999"}) {
    EXPECT_EQ(CodePageProblem(unknown), "unknown code page " + std::string(unknown));
  }
  // Every byte a character of its own.
  EXPECT_FALSE(CodePage::Named("NO-SUCH-PAGE").HasDoubleByteChars());
}

TEST(WindowsReplace, NewAndExistingTargets) {
  test::TempDir dir;
  const fs::path target = dir.path() / PathFromUtf8("目标.py");
  ConversionContext context;
  for (const char* content : {"first\r\n", "second\r\n"}) {
    OutputFile out(target, context);
    out.put(content);
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(test::ReadFile(target), content);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A target another program holds open without sharing deletion cannot be
// replaced: the commit fails and the old file stays whole.
TEST(WindowsReplace, HeldTargetKeepsItsContent) {
  test::TempDir dir;
  const fs::path target = dir.Write("module_scripts.py", "old\r\n");
  HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  {
    ConversionContext context;
    OutputFile out(target, context);
    ASSERT_TRUE(out.ok());
    out.put("new\r\n");
    EXPECT_FALSE(out.Commit());
  }
  CloseHandle(held);
  EXPECT_EQ(test::ReadFile(target), "old\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// What Ctrl+C leaves: the cleanup of the console control handler removes the
// file being written, open as it is, so it never becomes the target.
// (GenerateConsoleCtrlEvent does not reach a process under Wine without a
// console, so the cleanup is called directly.)
TEST(WindowsInterrupt, CleanupRemovesTheFilesBeingWritten) {
  test::TempDir dir;
  const fs::path written = dir.path() / "module_done.py";
  const fs::path target = dir.path() / PathFromUtf8("目标.py");
  ConversionContext context;
  OutputFile done(written, context);
  done.put("kept\r\n");
  ASSERT_TRUE(done.Commit());
  {
    OutputFile out(target, context);
    ASSERT_TRUE(out.ok());
    out.put("half written\r\n");
    RemoveTemporaryFiles();
    EXPECT_FALSE(out.Commit());
  }
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(test::ReadFile(written), "kept\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace zce
