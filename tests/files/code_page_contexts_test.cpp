// Each conversion context reads and writes a module with its own code page,
// whatever other contexts of the process use at the same time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "files/entities/strings.h"
#include "model/context.h"
#include "model/database.h"
#include "tests/support/run.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

TEST(CodePageContexts, TwoContextsOnTwoThreadsEachWriteTheirOwn) {
  test::TempDir dir;
  // 0xC4 0x5F is one GBK character whose trail byte is an underscore; in
  // CP1252 the same bytes are a letter and an underscore, which is a blank.
  const auto input = dir.Write("strings.txt", "stringsfile version 1\r\n1\r\nstr_a \xC4\x5F_x\r\n");
  struct Case {
    const char* code_page;
    std::string entry;
  } cases[] = {
      {"GBK", "(\"a\", \"\xC4\x5F x\"),"},
      {"CP1252", "(\"a\", \"\xC4  x\"),"},
  };
  const CModuleDatabase database;
  std::vector<std::string> written(std::size(cases));
  // One flag a thread: not vector<bool>, whose elements share bytes.
  std::vector<char> ok(std::size(cases), 1);
  auto write = [&](size_t i) {
    ConversionContext context;
    context.code_page = CodePage::Named(cases[i].code_page);
    const auto output = dir.path() / (std::string("module_strings_") + cases[i].code_page + ".py");
    // Many times over, so that the two threads read and write side by side.
    for (int round = 0; round < 50 && ok[i]; ++round) {
      ok[i] = WriteStrings(database, context, input, output).written;
      const std::string text = test::ReadFile(output);
      if (round > 0 && text != written[i]) ok[i] = false;
      written[i] = text;
    }
  };
#ifdef _WIN32
  // Threads ending under Wine crash the MinGW runtime: one context after
  // the other there, in the same process.
  for (size_t i = 0; i < std::size(cases); ++i) write(i);
#else
  {
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < std::size(cases); ++i) threads.emplace_back(write, i);
  }
#endif
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(ok[i]) << c.code_page;
    EXPECT_NE(written[i].find(c.entry), std::string::npos) << c.code_page << ":\n" << written[i];
    EXPECT_TRUE(written[i].starts_with(std::string("# -*- coding: ") + c.code_page + " -*-\r\n"))
        << c.code_page << ":\n"
        << written[i].substr(0, 60);
    if (!test::PythonRuns()) continue;
    const auto path = dir.path() / (std::string("module_strings_") + c.code_page + ".py");
    const std::string command = "python3 -c \"import sys; compile(open(sys.argv[1],'rb').read(), 'f', 'exec')\" " +
                                test::ShellQuote(path.string());
    EXPECT_EQ(std::system(command.c_str()), 0) << c.code_page;
  }
}

}  // namespace
}  // namespace zce
