/*
 * Checks loading of post effect records and their output as a Python module, including inputs that
 * must be refused. Files are written into a temporary folder, and the writer finds them through
 * the folder set in the database. A record that ends early is accepted and filled up with zeros,
 * while a bad header line, a missing file or a missing count line makes the call fail.
 */
#include "files/assets/postfx.h"

#include <gtest/gtest.h>

#include "model/database.h"
#include "tests/support/loaded.h"
#include "tests/support/temp_dir.h"
#include "model/context.h"

namespace zce {
namespace {

// Offset of the first record in the output; it has to follow any change to the preamble text.
constexpr size_t kPreambleLength = 1153;
// Last part of the preamble. Its end must fall exactly on kPreambleLength, which ties that number
// to the real output.
constexpr std::string_view kListHeader = "\r\npostfx_params = [\r\n\r\n";

// Three declared, two present; the second is cut short and has no prefix.
constexpr std::string_view kPostfx =
    "postfx_paramsfile version 1\r\n"
    "3\r\n"
    "pfx_default 0 0  125.992200 1.058800 1.451000 9.176500  0.960800 1.137300 1.137300 0.196100  1 1 1 1\r\n"
    "plain -5 3  0.5\r\n";

// The declared count is an upper limit: the result holds the two records present.
TEST(PostEffects, Load) {
  test::TempDir dir;
  auto effects = LoadPostEffects(ConversionContext{}, dir.Write("postfx.txt", kPostfx), LoadMode::kFull);
  ASSERT_TRUE(effects);
  ASSERT_EQ(effects->size(), 2u);
  EXPECT_EQ((*effects)[0].id, "pfx_default");
  EXPECT_FLOAT_EQ((*effects)[0].parameters_2[3], 0.1961f);
  // The line gives flags -5, operator 3 and one parameter. The other eleven parameters stay 0,
  // down to the last one checked here.
  const CModulePostfix& plain = (*effects)[1];
  EXPECT_EQ(plain.index, 1);
  EXPECT_EQ(plain.flags, -5);
  EXPECT_EQ(plain.tonemap_operator, 3);
  EXPECT_FLOAT_EQ(plain.parameters_1[0], 0.5f);
  EXPECT_FLOAT_EQ(plain.parameters_3[3], 0.0f);
}

// The first header lacks the "file" ending of postfx_paramsfile and is refused even though a count
// follows. Take hands the reason over in failure, which tells this case from a file that cannot be
// opened.
TEST(PostEffects, HeaderFailures) {
  test::TempDir dir;
  LoadFailure failure;
  EXPECT_FALSE(test::Take(LoadPostEffects(ConversionContext{}, dir.Write("postfx.txt", "postfx_params version 1\r\n0\r\n"),
                               LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kWrongHeader);
  EXPECT_FALSE(test::Take(LoadPostEffects(ConversionContext{}, dir.path() / "missing.txt", LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kCannotOpen);
}

TEST(WritePostEffects, Entries) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("postfx.txt", kPostfx);
  CModuleDatabase database;
  database.folder = dir.path();
  std::filesystem::path output = dir.path() / "module_postfx.py";
  ASSERT_TRUE(WritePostEffects(database, context, database.FilePath("postfx.txt"), output));
  std::string out = test::ReadFile(output);
  ASSERT_GE(out.size(), kPreambleLength);
  // If the list header were absent, find would return npos and the sum would not match.
  EXPECT_EQ(out.find(kListHeader) + kListHeader.size(), kPreambleLength);
  EXPECT_TRUE(out.starts_with("from header_postfx import *\r\n\r\n#"));
  EXPECT_EQ(out.substr(kPreambleLength),
            "(\"default\", 0, 0, [125.992200, 1.058800, 1.451000, 9.176500], "
            "[0.960800, 1.137300, 1.137300, 0.196100], [1.000000, 1.000000, 1.000000, 1.000000]),\r\n"
            "(\"plain\", -5, 3, [0.500000, 0.000000, 0.000000, 0.000000], "
            "[0.000000, 0.000000, 0.000000, 0.000000], [0.000000, 0.000000, 0.000000, 0.000000]),\r\n"
            "\r\n]");
}

// Contrasts a file without a count line, which fails, with one whose count is 0, which gives a
// module with an empty list.
TEST(WritePostEffects, HeaderLineOnly) {
  ConversionContext context;
  test::TempDir dir;
  dir.Write("postfx.txt", "postfx_paramsfile version 1");
  CModuleDatabase cut;
  cut.folder = dir.path();
  // Without its count line the file is cut, not empty.
  EXPECT_FALSE(WritePostEffects(cut, context, cut.FilePath("postfx.txt"), dir.path() / "module_postfx.py"));
  dir.Write("postfx.txt", "postfx_paramsfile version 1\r\n0\r\n");
  CModuleDatabase database;
  database.folder = dir.path();
  std::filesystem::path output = dir.path() / "module_postfx.py";
  ASSERT_TRUE(WritePostEffects(database, context, database.FilePath("postfx.txt"), output));
  std::string out = test::ReadFile(output);
  // The three extra bytes are the line break and the bracket that close the list.
  EXPECT_EQ(out.size(), kPreambleLength + 3);
  EXPECT_TRUE(out.ends_with("postfx_params = [\r\n\r\n\r\n]"));
}

}  // namespace
}  // namespace zce
