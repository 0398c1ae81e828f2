#include "model/display_text.h"
#include "model/python_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "model/codepage.h"
#include "model/output.h"
#include "model/context.h"
#include "model/text_out.h"
#include "tests/support/run.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

TEST(PythonCodecName, OwnNameOrEquivalent) {
  // A name comes back as spelled where it can, so CP936 keeps its capitals, while WINDOWS-936 is
  // replaced by cp936. An empty result means that the page has no codec, and an empty name gives
  // the same.
  const std::pair<const char*, const char*> cases[] = {
      {"GBK", "GBK"},           {"CP936", "CP936"},         {"WINDOWS-936", "cp936"}, {"WINDOWS-31J", "cp932"},
      {"SHIFT_JIS", "SHIFT_JIS"}, {"CP1252", "CP1252"},     {"WINDOWS-1252", "WINDOWS-1252"},
      {"ISO-8859-1", "ISO-8859-1"}, {"BIG5-HKSCS", "BIG5-HKSCS"}, {"WINDOWS-874", "cp874"},
      {"ARMSCII-8", ""},        {"TCVN", ""},               {"", ""},
  };
  for (const auto& [code_page, name] : cases) EXPECT_EQ(PythonCodecName(code_page), name) << code_page;
}

TEST(SourceBytesScan, Utf8AcrossSplitsAndInvalidForms) {
  struct Case {
    std::vector<std::string> pieces;
    bool non_ascii;
    bool valid;
  };
  // Validity is settled only after the last Feed: E2 80 followed by a piece with 94 is one whole
  // dash, but E2 80 with nothing after it is invalid. The non_ascii flag is set by the invalid
  // forms too.
  const Case cases[] = {
      {{"plain ascii"}, false, true},
      {{"a \xE2\x80", "\x94 dash"}, true, true},  // split inside a character
      {{"\xF0\x9F\x98\x80"}, true, true},
      {{"\xE2\x80"}, true, false},                // cut off at the end
      {{"\xC0\xAF"}, true, false},                // overlong
      {{"\xED\xA0\x80"}, true, false},            // surrogate
      {{"\xF4\x90\x80\x80"}, true, false},        // beyond U+10FFFF
      {{"\xD6\xD0\xCE\xC4"}, true, false},        // GBK
      {{"caf\xE9"}, true, false},                 // cp1252
  };
  for (const Case& c : cases) {
    SourceBytesScan scan;
    for (const std::string& piece : c.pieces) scan.Feed(piece);
    EXPECT_EQ(scan.non_ascii(), c.non_ascii) << c.pieces[0];
    EXPECT_EQ(scan.valid_utf8(), c.valid) << c.pieces[0];
  }
}

// Writes text through OutputFile under a code page; returns the file.
std::string WrittenAs(const test::TempDir& dir, const std::string& name, const std::string& text, const char* code_page,
                      ConversionContext& context, std::vector<std::string>& uncoded) {
  context.code_page = CodePage::Named(code_page);
  OutputFile out(dir.path() / name, context);
  out.put("x = [\r\n").put(text).put("\r\n]");
  EXPECT_TRUE(out.Commit());
  if (out.WithoutCodingLine()) uncoded.push_back(name);
  return test::ReadFile(dir.path() / name);
}

TEST(OutputFileCoding, DeclaredOnlyWhereNeeded) {
  ConversionContext context;
  std::vector<std::string> uncoded;
  test::TempDir dir;
  const std::string body = "x = [\r\n";
  EXPECT_EQ(WrittenAs(dir, "a.py", "\"plain\"", "GBK", context, uncoded), body + "\"plain\"\r\n]");
  EXPECT_EQ(WrittenAs(dir, "b.py", "\"\xE2\x80\x94\"", "GBK", context, uncoded),
            "# -*- coding: utf-8 -*-\r\n" + body + "\"\xE2\x80\x94\"\r\n]");
  EXPECT_EQ(WrittenAs(dir, "c.py", "\"\xD6\xD0\"", "WINDOWS-936", context, uncoded),
            "# -*- coding: cp936 -*-\r\n" + body + "\"\xD6\xD0\"\r\n]");
  EXPECT_EQ(WrittenAs(dir, "d.py", "\"caf\xE9\"", "CP1252", context, uncoded),
            "# -*- coding: CP1252 -*-\r\n" + body + "\"caf\xE9\"\r\n]");
  // Not a Python source: bytes as given.
  EXPECT_EQ(WrittenAs(dir, "variables.txt", "\xD6\xD0", "GBK", context, uncoded), body + "\xD6\xD0\r\n]");
  EXPECT_TRUE(uncoded.empty());
  // A code page without a Python codec: no line, and the file is named.
#ifdef _WIN32
  const char* no_codec = "CP20866";
#else
  const char* no_codec = "ARMSCII-8";
#endif
  EXPECT_EQ(WrittenAs(dir, "e.py", "\"\xA1\"", no_codec, context, uncoded), body + "\"\xA1\"\r\n]");
  EXPECT_EQ(uncoded, std::vector<std::string>{"e.py"});
  // Nothing else is left in the folder.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 6);
}

// A byte that the declared codec has no character for is written \xNN in a
// string or comment, so that Python reads the file; the file is refused only
// when such a byte is left outside them.
TEST(OutputFileCoding, BytesTheCodecCannotReadAreEscaped) {
  struct Case {
    const char* code_page;
    std::string text;
    std::string expected;  // after "x = [\r\n"; empty: refused
  };
  const Case cases[] = {
      {"CP1252", "\"a\x81" "b\x8D" "c\x8F\x90\x9D\"", "\"a\\x81b\\x8dc\\x8f\\x90\\x9d\""},
      {"CP1252", "\"caf\xE9 \x81\", # \x90", "\"caf\xE9 \\x81\", # \\x90"},
      {"CP1252", "'\x81', \"\\\x81\"", "'\\x81', \"\\\\\\x81\""},  // after a backslash, the backslash stays
      {"CP1252", "\"\xC3\x81\"", "\"\xC3\x81\""},                        // valid UTF-8: declared so, left alone
      {"GBK", "\"N\x96\"", "\"N\\x96\""},                                    // a lead byte cut off by the quote
      {"GBK", "\"\xD6\xD0\x96\"", "\"\xD6\xD0\\x96\""},
      {"GBK", "\"\x81\x7F\"", "\"\\x81\x7F\""},  // no trail byte
#ifndef _WIN32  // Windows gives GBK's user-defined pairs characters of the private use area
      {"GBK", "\"\xAA\xA1\"", "\"\\xaa\\xa1\""},  // a pair GBK has no character for
#endif
      {"GBK", "\"\xD6\xD0\", \x96", ""},
      {"CP1252", "\"x\", \x81", ""},
  };
  ConversionContext context;
  test::TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "f";
    name += std::to_string(n++);
    name += ".py";
    context.code_page = CodePage::Named(c.code_page);
    OutputFile out(dir.path() / name, context);
    out.put("x = [\r\n").put(c.text).put("\r\n]");
    const bool committed = out.Commit();
    EXPECT_EQ(committed, !c.expected.empty()) << c.text;
    if (!committed) {
      EXPECT_NE(out.failure().find(": cannot be read by Python: byte 0x"), std::string::npos) << out.failure();
      EXPECT_NE(out.failure().find(" on line 3 is no character of "), std::string::npos) << out.failure();
      EXPECT_FALSE(std::filesystem::exists(dir.path() / name));
      continue;
    }
    const std::string written = test::ReadFile(dir.path() / name);
    const std::string body = written.substr(written.find('\n') + 1);
    EXPECT_EQ(body, "x = [\r\n" + c.expected + "\r\n]") << c.text;
    if (!test::PythonRuns()) continue;
    const std::string command = "python3 -c \"import sys; compile(open(sys.argv[1],'rb').read(), 'f', 'exec')\" " +
                                test::ShellQuote((dir.path() / name).string());
    EXPECT_EQ(std::system(command.c_str()), 0) << c.text;
  }
  // Split anywhere, the same bytes come out.
  const std::string whole = "# \x81\r\n(\"a\\\x81\xD6\xD0\x96\", 'b\x96')\r\n";
  for (const char* code_page : {"CP1252", "GBK"}) {
    const CodePage page = CodePage::Named(code_page);
    std::string once;
    SourceEscaper(page).Feed(whole, true, once);
    for (size_t split = 0; split <= whole.size(); ++split) {
      SourceEscaper escaper(page);
      std::string pieces;
      escaper.Feed(std::string_view(whole).substr(0, split), false, pieces);
      escaper.Feed(std::string_view(whole).substr(split), true, pieces);
      EXPECT_EQ(pieces, once) << code_page << " split at " << split;
    }
  }
}

// The writers' quoting: a lead byte without its character before a quote or
// backslash is written \xNN, or it would swallow the quote or pair with the
// escaping backslash; an id printed bare is an identifier.
TEST(PythonText, StrayLeadBytesAndBareIds) {
  const CodePage gbk = CodePage::Named("GBK");
  const std::pair<std::string, std::string> display[] = {
      {"N\x96\"", "N\\x96\\\""},
#ifndef _WIN32  // a pair of the user-defined area, which Windows decodes
      {"\xA1\\", "\\xa1\\\\"},
#endif
      {"\xD6\xD0\"", "\xD6\xD0\\\""},
      {"\x96_x", "\x96_x"},  // a pair kept as it was: the underscore is its trail byte
  };
  for (const auto& [token, expected] : display) {
    EXPECT_EQ(DisplayText(token, gbk), expected) << token;
    std::string escaped;
    AppendEscaped(escaped, token, gbk);
    EXPECT_EQ(escaped, token == "\x96_x" ? token : expected) << token;
  }
  const std::pair<const char*, const char*> ids[] = {
      {"itm_awlp\x13ke_long", "itm_awlp_ke_long"},
      {"trp_Swadian-Knight.2", "trp_swadian_knight_2"},
      {"itm_\xD6\xD0", "itm___"},
  };
  for (const auto& [id, expected] : ids) {
    EXPECT_EQ(IdFileName(id), expected) << id;
    std::string appended = "A.";  // what is there already stays as it is
    AppendIdFileName(appended, id);
    EXPECT_EQ(appended, std::string("A.") + expected) << id;
  }
}

// Every name in the table is a codec that Python looks up.
TEST(PythonCodecName, TableNamesArePythonCodecs) {
  if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
  test::TempDir dir;
  std::ifstream def(std::string(ZCE_SOURCE_DIR) + "/model/tables/python_codecs.def");
  ASSERT_TRUE(def);
  std::string line, names;
  while (std::getline(def, line)) {
    // The prefix up to the opening quote is 14 characters and the closing quote and bracket are 2.
    // PYTHON_CODEC("cp936") has 21, which leaves 5 for cp936, so an entry must end its line right
    // after the bracket.
    if (line.starts_with("PYTHON_CODEC(\"")) names += line.substr(14, line.size() - 16) + "\n";
  }
  // With no names the Python loop would succeed without looking up anything.
  ASSERT_FALSE(names.empty());
  const auto list = dir.Write("names.txt", names);
  // codecs.lookup raises LookupError for an unknown name, so python3 exits with a nonzero status
  // and the test fails.
  const std::string command =
      "python3 -c \"import codecs,sys; [codecs.lookup(n.strip()) for n in open(sys.argv[1])]\" " +
      test::ShellQuote(list.string());
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace zce
