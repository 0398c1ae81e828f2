// Decompiling the sample module gives exactly the reviewed files under tests/golden.
#include <gtest/gtest.h>

#include <set>

#include "model/written_files.h"
#include "tests/support/run.h"

namespace zce {
namespace {

namespace fs = std::filesystem;

// The generated files; the written-files record holds hashes, not text to review.
std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  // The record is skipped on both sides, which is why 51 names are expected here.
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename() != kWrittenFilesRecord) names.insert(entry.path().filename().string());
  return names;
}

TEST(Golden, SampleModuleDecompilesToTheReviewedFiles) {
  fs::path sample = fs::path(ZCE_SOURCE_DIR) / "examples" / "sample_module";
  fs::path golden = fs::path(ZCE_SOURCE_DIR) / "tests" / "golden";
  test::TempDir out;
  test::RunResult r = test::RunZce("decompile " + test::ShellQuote(sample.string()) + " -o " +
                                   test::ShellQuote(out.path().string()));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::set<std::string> expected = FileNames(golden);
  EXPECT_EQ(expected.size(), 51u);  // 27 sources, 23 ID files, variables.txt
  // Comparing the whole sets catches a surplus file as well as a missing one, which the loop below
  // over the expected names could not do.
  EXPECT_EQ(FileNames(out.path()), expected);
  for (const std::string& name : expected) {
    std::string want = test::ReadFile(golden / name);
    std::string got = test::ReadFile(out.path() / name);
    if (want == got) continue;
    // Ends at the first differing byte, or at the shorter length when one text is the beginning of
    // the other.
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    // Shows up to 80 bytes around the difference: at byte 100 the excerpt starts at 60, and below
    // 41 it starts at 0. The start never passes the end of either text, so substr cannot throw.
    ADD_FAILURE() << name << " differs at byte " << at << ": expected \""
                  << want.substr(at > 40 ? at - 40 : 0, 80) << "\", got \"" << got.substr(at > 40 ? at - 40 : 0, 80)
                  << "\"";
  }
}

}  // namespace
}  // namespace zce
