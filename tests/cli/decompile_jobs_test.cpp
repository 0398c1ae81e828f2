#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "tests/support/module_fixture.h"
#include "tests/support/run.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using test::RunZce;
using test::ShellQuote;

// Keyed by bare file name, so folders with different paths can be compared; the map also evens out
// the unspecified order of directory_iterator.
std::map<std::string, std::string> FilesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = test::ReadFile(entry.path());
  }
  return files;
}

// Writers side by side give every file byte for byte as one after another
// does, and the progress lines keep the order of the file list.
void ExpectSameWithAnyJobs(const fs::path& module) {
  test::TempDir dir;
  std::map<std::string, std::string> first;
  std::string first_err;
  // "1" has to stay first: its files and progress lines become the reference for 2 and 16.
  for (const char* jobs : {"1", "2", "16"}) {
    const fs::path out = dir.path() / (std::string("out") + jobs);
    test::RunResult r =
        RunZce("decompile " + ShellQuote(module.string()) + " -o " + ShellQuote(out.string()) + " --jobs " + jobs);
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> files = FilesOf(out);
    EXPECT_EQ(files.size(), 52u);  // 27 sources, 23 ID files, variables.txt, the written-files record
    // An empty reference marks the first pass. The move leaves files unusable, hence the size
    // check above it.
    if (first.empty()) {
      first = std::move(files);
      first_err = r.err;
      continue;
    }
    EXPECT_EQ(r.err, first_err) << "jobs " << jobs;
    // Walking only the reference names is enough: an extra file in this run would already break
    // the count of 52.
    for (const auto& [name, text] : first) {
      auto it = files.find(name);
      ASSERT_NE(it, files.end()) << name;
      // Compared inside EXPECT_TRUE so that a mismatch prints the name and not two whole files.
      EXPECT_TRUE(it->second == text) << name << " differs with --jobs " << jobs;
    }
  }
}

TEST(DecompileJobs, SampleModuleSameWithAnyJobs) {
  ExpectSameWithAnyJobs(fs::path(ZCE_SOURCE_DIR) / "examples" / "sample_module");
}

TEST(DecompileJobs, RealModuleSameWithAnyJobs) {
  if (!fs::exists(test::RealModule())) GTEST_SKIP() << "real module not found at " << test::RealModule();
  ExpectSameWithAnyJobs(test::RealModule());
}

TEST(DecompileJobs, JobsMustBePositive) {
  test::RunResult r = RunZce("decompile . --jobs 0");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("--jobs"), std::string::npos) << r.err;
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)  // ulimit from a POSIX shell; the sanitizers reserve more
// Under any address-space limit a decompile either ends well or says why
// with exit 1: a thread that cannot start, memory that cannot be had. No
// temporary file is left behind either way.
TEST(DecompileJobs, ResourceFailuresAreAMessageAndLeaveNoTemporaryFile) {
  const fs::path module = fs::exists(test::RealModule()) ? test::RealModule()
                                                          : fs::path(ZCE_SOURCE_DIR) / "examples" / "sample_module";
  test::TempDir dir;
  const fs::path err = dir.path() / "err.txt";
  // ulimit -v counts in KiB, so the steps run from roughly 9 to 59 MiB.
  for (int limit_kb : {9000, 12000, 20000, 30000, 44000, 60000}) {
    for (const char* jobs : {"", " -j 1", " -j 4"}) {
      const std::string name = "ulimit -v " + std::to_string(limit_kb) + jobs;
      const fs::path out = dir.path() / "out";
      fs::remove_all(out);
      fs::create_directory(out);
      // The limit set in the shell carries over through exec. As exec replaces the shell, a signal
      // that ends the program shows up in WIFEXITED instead of as a shell's exit code.
      const std::string command = "ulimit -v " + std::to_string(limit_kb) + "; exec " + ShellQuote(ZCE_CLI_PATH) +
                                  " decompile " + ShellQuote(module.string()) + " -o " + ShellQuote(out.string()) +
                                  jobs + " > /dev/null 2> " + ShellQuote(err.string());
      const int raw = std::system(command.c_str());
      ASSERT_TRUE(WIFEXITED(raw)) << name << ": ended by a signal";
      const int status = WEXITSTATUS(raw);
      const std::string said = test::ReadFile(err);
      EXPECT_TRUE(status == 0 || status == 1) << name << ": exit " << status << "\n" << said;
      if (status == 1) {
        // Starting two from the end skips the closing line break: in "ab\ncd\n" the search starts
        // at 4, finds 2, and last becomes "cd\n".
        const size_t last_line = said.rfind('\n', said.size() - 2);
        const std::string last = said.substr(last_line == std::string::npos ? 0 : last_line + 1);
        EXPECT_TRUE(last == "zce: out of memory\n" ||
                    last == "zce: could not start a writer thread: Resource temporarily unavailable\n" ||
                    last.starts_with("Failed."))
            << name << ": " << said;
      }
      for (const auto& entry : fs::directory_iterator(out)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << name << ": " << entry.path();
      }
    }
  }
}
#endif

}  // namespace
}  // namespace zce
