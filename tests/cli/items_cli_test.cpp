/*
 * Runs the items command with small templates over the sample module and compares the listing it
 * prints. The templates mix plain lines with lines that open with a condition such as {is_bow},
 * which show up only for matching items. The remaining tests check that the help covers the
 * template variables and that a folder that cannot be loaded yields no listing.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "files/entities/item_listing.h"
#include "tests/support/module_fixture.h"
#include "tests/support/run.h"

namespace zce {
namespace {

TEST(ItemsCli, ListingOverTheSampleModule) {
  std::string sample = (std::filesystem::path(ZCE_SOURCE_DIR) / "examples" / "sample_module").string();
  test::TempDir dir;
  auto templ = dir.Write("template.txt", "{is_bow}Bow: {itemName}\r\n{is_horse}Horse: {itemID} {horseSpeed}\r\nPrice: {price}");
  test::RunResult r = test::RunZce("items " + test::ShellQuote(sample) + " " + test::ShellQuote(templ.string()));
  ASSERT_EQ(r.status, 0) << r.err;
  // The first item is neither bow nor horse and gives its price line alone; the second also gets
  // the horse line. The template has no final line break, yet the copies stay on separate lines.
  EXPECT_EQ(r.out.rfind("Price: 1\r\nHorse: itm_saddle_horse 42\r\nPrice: 240\r\n", 0), 0u) << r.out.substr(0, 80);
  EXPECT_NE(r.out.find("\r\nBow: Hunting_Bow\r\nPrice: 60\r\n"), std::string::npos);
  size_t copies = 0;
  // The price line carries no condition and so appears once per item, which makes this the number
  // of items listed.
  for (size_t p = r.out.find("Price: "); p != std::string::npos; p = r.out.find("Price: ", p + 1)) ++copies;
  EXPECT_EQ(copies, 24u);
}

// The worked example of the README, saved with a final line break as an
// editor saves it: exactly the two lines shown there.
TEST(ItemsCli, WorkedExampleGivesItsLines) {
  test::TempDir dir;
  auto templ = dir.Write("t.txt",
                         "{is_bow}Bow: {itemName}, {prickDamage} damage, price {price}\n"
                         "{is_horse}Horse: {itemID}, speed {horseSpeed}, price {price}\n");
  test::RunResult r = test::RunZce("items " + test::ShellQuote(test::SampleModule().string()) + " " +
                                   test::ShellQuote(templ.string()));
  ASSERT_EQ(r.status, 0) << r.err;
  // Both template lines are conditional here, so items that are neither horse nor bow leave no
  // trace, not even a blank line.
  EXPECT_EQ(r.out, "Horse: itm_saddle_horse, speed 42, price 240\nBow: Hunting_Bow, 22 damage, price 60\n");
}

// The help explains the template language: every variable is in it.
TEST(ItemsCli, HelpNamesEveryVariable) {
  test::RunResult r = test::RunZce("items --help");
  ASSERT_EQ(r.status, 0);
  // The names come from the program's own list, so a variable added there without help text fails
  // here.
  for (const char* name : ItemListingVariableNames()) EXPECT_NE(r.out.find(name), std::string::npos) << name;
  EXPECT_NE(r.out.find("{can_crush_through}"), std::string::npos);
  EXPECT_NE(r.out.find("Example:"), std::string::npos);
}

TEST(ItemsCli, FailedLoadIsReported) {
  test::TempDir dir;
  auto templ = dir.Write("template.txt", "{itemName}");
  test::RunResult r = test::RunZce("items " + test::ShellQuote((dir.path() / "nowhere").string()) + " " +
                                   test::ShellQuote(templ.string()));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(std::string_view(r.err).ends_with("\n读取失败!\n")) << r.err;
}

}  // namespace
}  // namespace zce
