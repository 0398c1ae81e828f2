/*
 * Runs the whole-module loader on small module folders and checks which collections the database
 * ends up with and which failures it lists. Each test starts from an empty but valid module, then
 * removes, replaces or pads single files, so every failure that shows up comes from a known
 * change. A file that cannot be opened or has a wrong header leaves its collection null, while a
 * truncated one is reported and still keeps a list.
 */
#include "files/load_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/code/scripts.h"
#include "files/entities/troops.h"
#include "model/context.h"
#include "model/database.h"
#include "tests/support/module_fixture.h"

namespace zce {
namespace {

// Adds one for each collection whose list pointer is set, so a list without records counts as
// present and only a null one as absent.
size_t PresentCount(const CModuleDatabase& db) {
  size_t n = 0;
  for (const CollectionInfo& c : Collections(db)) n += c.list != nullptr;
  return n;
}

TEST(LoadSequence, EmptyModuleLoadsEveryCollection) {
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  CModuleDatabase db;
  ASSERT_TRUE(LoadModule(db, ConversionContext{}, dir.path()));
  EXPECT_EQ(PresentCount(db), 23u);
  EXPECT_TRUE(db.failures.empty());
  EXPECT_TRUE(db.scripts->empty());
}

// The content field picks one of three setups: null leaves the file removed, an empty string puts
// a folder in its place, and other text becomes the new file.
TEST(LoadSequence, MissingOrBrokenFilesFailTheLoadAndAreNamed) {
  struct Case {
    const char* name;
    const char* file;
    const char* content;  // nullptr: the file is removed
    LoadFailure::Kind kind;
  } cases[] = {
      {"triggers only", "triggers.txt", nullptr, LoadFailure::Kind::kCannotOpen},
      {"wrong header", "scripts.txt", "scriptfile version 1\r\n0\r\n", LoadFailure::Kind::kWrongHeader},
      {"folder in its place", "troops.txt", "", LoadFailure::Kind::kCannotOpen},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::WriteEmptyModule(dir);
    // Removal comes first in all three setups; a folder could not be created while a file of that
    // name exists.
    std::filesystem::remove(dir.path() / c.file);
    if (c.content && *c.content) dir.Write(c.file, c.content);
    if (c.content && !*c.content) std::filesystem::create_directory(dir.path() / c.file);
    CModuleDatabase db;
    EXPECT_FALSE(LoadModule(db, ConversionContext{}, dir.path())) << c.name;
    // One of the 23 collections is lost and the other 22 still load, so a failure does not end the
    // sequence.
    EXPECT_EQ(PresentCount(db), 22u) << c.name;
    ASSERT_EQ(db.failures.size(), 1u) << c.name;
    EXPECT_EQ(db.failures[0].file, c.file) << c.name;
    EXPECT_EQ(db.failures[0].kind, c.kind) << c.name;
  }
}

// Side by side the larger files load first; what the load gives, failures
// and their order included, is the same with any number of threads.
TEST(LoadSequence, SideBySideGivesTheSameDatabaseAndFailuresInTableOrder) {
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  std::filesystem::remove(dir.path() / "triggers.txt");
  // The padding makes this the largest file and factions.txt the next. Loading by size would put
  // factions before troops, yet the failures expected below list troops first.
  dir.Write("scripts.txt", "scriptfile version 1\r\n0\r\n" + std::string(100000, ' ') + "\r\n");
  // Declares two troops and holds one, which gives a truncated file with a usable first record.
  dir.Write("troops.txt", "troopsfile version 2\r\n2\r\ntrp_first First Firsts 0 0 0 0 0 0 0\r\n\r\n");
  dir.Write("factions.txt", "factionsfile version 1\r\n3\r\n" + std::string(50000, ' ') + "\r\n");
  const LoadJobs jobs[] = {{1, 0}, {4, 0}, {4, 1}, {64, 0}};
  for (const LoadJobs& j : jobs) {
    CModuleDatabase db;
    EXPECT_FALSE(LoadModule(db, ConversionContext{}, dir.path(), LoadDepth::kWhole, j));
    std::vector<std::string> failed;
    for (const LoadFailure& f : db.failures) failed.push_back(f.file);
    EXPECT_EQ(failed, (std::vector<std::string>{"scripts.txt", "troops.txt", "factions.txt", "triggers.txt"}))
        << j.threads << " threads, " << j.bytes << " bytes";
    ASSERT_EQ(db.failures.size(), 4u);
    EXPECT_EQ(db.failures[0].kind, LoadFailure::Kind::kWrongHeader);
    EXPECT_EQ(db.failures[1].kind, LoadFailure::Kind::kTruncated);
    EXPECT_EQ(db.failures[2].kind, LoadFailure::Kind::kTruncated);
    EXPECT_EQ(db.failures[3].kind, LoadFailure::Kind::kCannotOpen);
    ASSERT_NE(db.troops, nullptr);
    EXPECT_NE(FindById(db.troops, "trp_first"), nullptr);
    // The wrong header and the missing file cost a list each, 23 - 2 = 21; the two truncated files
    // keep theirs.
    EXPECT_EQ(PresentCount(db), 21u);
  }
}

// The same database object takes both loads, so whatever the second module lacks would show up as
// a leftover of the first.
TEST(LoadSequence, SecondLoadKeepsNothingOfTheFirst) {
  test::TempDir dir;
  test::WriteEmptyModule(dir, "a");
  test::WriteEmptyModule(dir, "b");
  dir.Write("a/scripts.txt", "scriptsfile version 1\r\n1\r\nfirst_script -1\r\n 0\r\n");
  dir.Write("a/troops.txt", "troopsfile version 2\r\n1\r\ntrp_first First Firsts 0 0 0 0 0 0 0\r\n\r\n");
  std::filesystem::remove(dir.path() / "b/scripts.txt");

  CModuleDatabase db;
  ASSERT_TRUE(LoadModule(db, ConversionContext{}, dir.path() / "a"));
  ASSERT_NE(FindById(db.scripts, "first_script"), nullptr);

  EXPECT_FALSE(LoadModule(db, ConversionContext{}, dir.path() / "b"));
  EXPECT_EQ(db.folder, dir.path() / "b");
  EXPECT_EQ(db.scripts, nullptr);
  ASSERT_NE(db.troops, nullptr);
  // Module b has a troops file without records, so the list exists but must not hold the troop
  // from module a.
  EXPECT_EQ(FindById(db.troops, "trp_first"), nullptr);
  ASSERT_EQ(db.failures.size(), 1u);
  EXPECT_EQ(db.failures[0].file, "scripts.txt");
}

}  // namespace
}  // namespace zce
