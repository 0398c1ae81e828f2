#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/module_fixture.h"
#include "tests/support/run.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using test::RunZce;
using test::ShellQuote;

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
  for (const char* jobs : {"1", "2", "16"}) {
    const fs::path out = dir.path() / (std::string("out") + jobs);
    test::RunResult r =
        RunZce("decompile " + ShellQuote(module.string()) + " -o " + ShellQuote(out.string()) + " --jobs " + jobs);
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> files = FilesOf(out);
    EXPECT_EQ(files.size(), 52u);  // 27 sources, 23 ID files, variables.txt, the written-files record
    if (first.empty()) {
      first = std::move(files);
      first_err = r.err;
      continue;
    }
    EXPECT_EQ(r.err, first_err) << "jobs " << jobs;
    for (const auto& [name, text] : first) {
      auto it = files.find(name);
      ASSERT_NE(it, files.end()) << name;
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

}  // namespace
}  // namespace zce
