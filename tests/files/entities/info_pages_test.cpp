/*
 * Exercises the info pages code in both directions: text files written to a temporary folder are
 * loaded into records, and the same format is turned into a Python module compared byte for byte.
 * The loading tests vary line breaks, counts and header. The writing test reuses one folder across
 * its steps, so their order matters.
 */
#include "files/entities/info_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "model/database.h"
#include "tests/support/loaded.h"
#include "tests/support/temp_dir.h"
#include "model/context.h"

namespace zce {
namespace {

using test::ReadFile;
using test::TempDir;

TEST(LoadInfoPages, PagesAreTokenTriplesWhateverTheLines) {
  TempDir dir;
  auto one_line = LoadInfoPages(
      ConversionContext{},
      dir.Write("a.txt", "infopagesfile version 1\r\n2\r\nip_a Page_A Text_\"a\" \r\nip_b Page_B Text_b\r\n"),
      LoadMode::kFull).records;
  // Same six tokens as above with the breaks moved and the last line end gone; both must give the
  // same two pages.
  auto spread = LoadInfoPages(
      ConversionContext{},
      dir.Write("b.txt", "infopagesfile version 1\r\n2\r\nip_a\r\nPage_A\r\nText_\"a\"\r\nip_b Page_B\r\nText_b"),
      LoadMode::kFull).records;
  ASSERT_TRUE(one_line);
  ASSERT_TRUE(spread);
  for (const auto* list : {one_line.get(), spread.get()}) {
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].id, "ip_a");
    EXPECT_EQ((*list)[0].name, "Page A");
    // Underscores in the text become spaces and each quote gains a backslash, while the id keeps
    // its underscore.
    EXPECT_EQ((*list)[0].text, "Text \\\"a\\\"");
    EXPECT_EQ((*list)[1].index, 1);
    EXPECT_EQ((*list)[1].text, "Text b");
  }
  // A count above the triples present: as many pages as ids.
  auto short_list =
      LoadInfoPages(ConversionContext{},
                    dir.Write("c.txt", "infopagesfile version 1\r\n9\r\nip_a A a ip_b B a ip_c\r\n"), LoadMode::kFull);
  ASSERT_TRUE(short_list);
  // The count says 9, but seven tokens give three pages, the last with only its id.
  ASSERT_EQ(short_list->size(), 3u);
  EXPECT_TRUE((*short_list)[2].name.empty());
  LoadFailure failure;
  EXPECT_FALSE(test::Take(LoadInfoPages(ConversionContext{}, dir.Write("d.txt", "infopages\r\n0\r\n"), LoadMode::kFull), failure));
  EXPECT_EQ(failure.kind, LoadFailure::Kind::kWrongHeader);
}

TEST(WriteInfoPages, ByteExact) {
  ConversionContext context;
  TempDir dir;
  dir.Write("info_pages.txt",
            "infopagesfile version 1\r\n3\r\n"
            "ip_relationship_guide Relations Be_kind.\r\n"
            "ip_ip_x X x\r\n"
            "lore Lore\r\n");
  // Only the folder is set: the pages come from the file on disk, not from the database.
  CModuleDatabase database;
  database.folder = dir.path();
  ASSERT_TRUE(WriteInfoPages(database, context, database.FilePath("info_pages.txt"), dir.path() / "module_info_pages.py"));
  // Only the leading prefix goes; the compiler adds exactly one back.
  EXPECT_EQ(ReadFile(dir.path() / "module_info_pages.py"),
            std::string(kInfoPagesPreamble) +
                "(\"relationship_guide\", \"Relations\", \"Be kind.\"),\r\n"
                "(\"ip_x\", \"X\", \"x\"),\r\n"
                "(\"lore\", \"Lore\", \"\"),\r\n"
                "\r\n]");
  // A count of 0 wins over the record after it, so the list is empty.
  dir.Write("info_pages.txt", "infopagesfile version 1\r\n0\r\nip_a A a\r\n");
  ASSERT_TRUE(WriteInfoPages(database, context, database.FilePath("info_pages.txt"), dir.path() / "module_info_pages.py"));
  EXPECT_EQ(ReadFile(dir.path() / "module_info_pages.py"), std::string(kInfoPagesPreamble) + "\r\n]");
  std::filesystem::remove(dir.path() / "info_pages.txt");
  // A new output name is needed, because module_info_pages.py already exists from the steps above.
  EXPECT_FALSE(WriteInfoPages(database, context, database.FilePath("info_pages.txt"), dir.path() / "other.py"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "other.py"));
}

}  // namespace
}  // namespace zce
