// Every row of the module-file table: through the load sequence and the
// driver, and each writer on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/assets/sounds.h"
#include "files/code/dialogs.h"
#include "files/code/menus.h"
#include "files/code/presentations.h"
#include "files/driver.h"
#include "files/entities/factions.h"
#include "files/entities/items.h"
#include "files/entities/parties.h"
#include "files/entities/party_templates.h"
#include "files/entities/skills.h"
#include "files/entities/troops.h"
#include "files/load_sequence.h"
#include "files/module_files.h"
#include "model/context.h"
#include "model/database.h"
#include "tests/support/loaded.h"
#include "tests/support/module_fixture.h"

namespace zce {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> WrittenFiles() {
  std::vector<std::string> names;
  for (const ModuleFile& file : ModuleFiles())
    if (file.writer) names.emplace_back(file.text_file);
  return names;
}

class WrittenFile : public ::testing::TestWithParam<std::string> {
 protected:
  const ModuleFile& Row() const { return *FindModuleFile(GetParam()); }
};

// The preamble, byte for byte as the reviewed output of the sample module
// begins, then "\r\n]" and nothing else.
TEST_P(WrittenFile, EmptyFileGivesTheEnvelopeOnly) {
  ConversionContext context;
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  CModuleDatabase database;
  ASSERT_TRUE(LoadModule(database, ConversionContext{}, dir.path()));
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  const WriteResult written = Generate(database, context, out, GetParam());
  ASSERT_TRUE(written) << written.failure;
  std::string text = test::ReadFile(out / Row().python_file);
  ASSERT_TRUE(text.ends_with(" = [\r\n\r\n\r\n]")) << text.substr(text.size() > 40 ? text.size() - 40 : 0);
  const std::string preamble = text.substr(0, text.size() - 3);
  const std::string golden = test::ReadFile(fs::path(ZCE_SOURCE_DIR) / "tests" / "golden" / Row().python_file);
  EXPECT_TRUE(golden.starts_with(preamble)) << Row().python_file;
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
}

TEST_P(WrittenFile, MissingFileIsNamedAndNothingWritten) {
  ConversionContext context;
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  CModuleDatabase database;
  ASSERT_TRUE(LoadModule(database, ConversionContext{}, dir.path()));
  fs::remove(dir.path() / GetParam());
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  const WriteResult written = Generate(database, context, out, GetParam());
  EXPECT_FALSE(written);
  EXPECT_NE(written.failure.find(GetParam()), std::string::npos) << written.failure;
  EXPECT_TRUE(fs::is_empty(out));
  // An earlier output stays as it was.
  test::TempDir old;
  old.Write(Row().python_file, "old");
  EXPECT_FALSE(Generate(database, context, old.path(), GetParam()));
  EXPECT_EQ(test::ReadFile(old.path() / Row().python_file), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(old.path()), fs::directory_iterator()), 1);
}

// A zero byte far into the file, past what is read at first: the file is
// refused as a whole, as when it is read whole, and nothing is written.
TEST_P(WrittenFile, LateZeroByteWritesNothing) {
  ConversionContext context;
  test::TempDir dir;
  test::WriteEmptyModule(dir);
  CModuleDatabase database;
  ASSERT_TRUE(LoadModule(database, context, dir.path()));
  std::string text = test::ReadFile(dir.path() / GetParam());
  for (int i = 0; i < 200'000; ++i) text += "        \r\n";
  const size_t line = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  text += std::string(1, '\0') + "\r\n";
  dir.Write(GetParam(), text);
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  const WriteResult written = Generate(database, context, out, GetParam());
  EXPECT_FALSE(written);
  const std::string why = GetParam() + ": holds a zero byte on line " + std::to_string(line);
  EXPECT_EQ(written.failure, why);
  EXPECT_EQ(written.report.Lines(), std::vector<std::string>{why});
  EXPECT_TRUE(fs::is_empty(out));
}

// A module folder that holds one text file, or none, and the table's writer
// for it, run on its own (no report to mark the file failed).
struct OneFile {
  OneFile(const char* text_file, const char* content) : row(FindModuleFile(text_file)) {
    if (content) dir.Write(text_file, content);
    database.folder = dir.path();
  }
  fs::path Output() const { return dir.path() / row->python_file; }
  bool Write() const {
    ConversionContext context;
    return row->writer(database, context, database.FilePath(row->text_file), Output()).written;
  }
  // False, and nothing written, over an earlier output either.
  void ExpectNothingWritten() const {
    EXPECT_FALSE(Write());
    EXPECT_FALSE(fs::exists(Output()));
    dir.Write(row->python_file, "old");
    EXPECT_FALSE(Write());
    EXPECT_EQ(test::ReadFile(Output()), "old");
  }

  test::TempDir dir;
  CModuleDatabase database;
  const ModuleFile* row;
};

TEST_P(WrittenFile, WriterWithoutItsFileWritesNothing) { OneFile(GetParam().c_str(), nullptr).ExpectNothingWritten(); }

INSTANTIATE_TEST_SUITE_P(Table, WrittenFile, ::testing::ValuesIn(WrittenFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(0, info.param.size() - 4);
                         });

// What each row's file gives as its loader reads it: through the load
// sequence for the files the database holds, through info's check for the
// others.
LoadFailure::Kind LoadedAs(const ModuleFile& row, const fs::path& folder) {
  CModuleDatabase database;
  LoadModule(database, ConversionContext{}, folder);
  if (row.load == LoadKind::kWriterOnly)
    return CheckWriterFile(database, ConversionContext{}, row.text_file).report.kind;
  const LoadFailure* failure = database.FailureFor(row.text_file);
  return failure ? failure->kind : LoadFailure::Kind::kNone;
}

// Every column of a row has a user, named here:
//   text file, Python file, writer  Generate (the WrittenFile tests above)
//   first line, count lines         the file's loader, through its layout,
//                                   and the empty-module fixture
//   framing                         the loader and the writer, through the
//                                   layout (each file's own tests)
//   writer memory                   WriterMemory, for the decompile pool
//   how it is loaded                the load sequence, Collections and info
TEST(ModuleFiles, EveryColumnReachesItsUser) {
  for (const ModuleFile& row : ModuleFiles()) {
    SCOPED_TRACE(row.text_file);
    const std::string first_line = row.header;
    const std::string word = first_line.substr(0, first_line.find(' '));
    EXPECT_EQ(row.layout->header, row.layout->skip_first_line ? "" : word);
    test::TempDir dir;
    test::WriteEmptyModule(dir);
    EXPECT_EQ(LoadedAs(row, dir.path()), LoadFailure::Kind::kNone);
    // The loader checks the header word, unless its first line goes unexamined.
    if (!word.empty()) {
      std::string other = test::ReadFile(dir.path() / row.text_file);
      other[0] = other[0] == 'x' ? 'y' : 'x';
      dir.Write(row.text_file, other);
      EXPECT_EQ(LoadedAs(row, dir.path()),
                row.layout->skip_first_line ? LoadFailure::Kind::kNone : LoadFailure::Kind::kWrongHeader);
    }
    // The loader reads as many counts as the row has: one fewer is too few.
    if (row.layout->count_lines > 0) {
      std::string fewer = first_line.empty() ? std::string() : first_line + "\r\n";
      for (int i = 1; i < row.layout->count_lines; ++i) fewer += "0\r\n";
      dir.Write(row.text_file, fewer);
      EXPECT_EQ(LoadedAs(row, dir.path()), LoadFailure::Kind::kBadCount);
    }
    if (row.writer) {
      const uint64_t per_byte = WriterMemory(row.text_file, 8'000'000) - WriterMemory(row.text_file, 0);
      EXPECT_TRUE(per_byte == 24'000'000 || per_byte == 9'000'000 || per_byte == row.writer_most) << per_byte;
      // A writer reading in pieces holds its window, however large the file.
      if (row.writer_most != 0) {
        EXPECT_EQ(WriterMemory(row.text_file, 800'000'000), WriterMemory(row.text_file, 8'000'000));
      }
    }
    bool collected = false;
    CModuleDatabase database;
    for (const CollectionInfo& collection : Collections(database))
      collected = collected || row.text_file == std::string(collection.file_name);
    EXPECT_EQ(collected, row.load != LoadKind::kWriterOnly);
  }
}

// A file its writer cannot read as a whole: false, and nothing written over
// an earlier output; where given, its loader refuses it too.
struct UnreadableFile {
  const char* name;
  const char* text_file;
  const char* content;
  bool (*loader_refuses)(const fs::path& file) = nullptr;
};

void PrintTo(const UnreadableFile& c, std::ostream* os) { *os << c.name; }

class UnreadableFileTest : public ::testing::TestWithParam<UnreadableFile> {};

TEST_P(UnreadableFileTest, WriterWritesNothing) {
  const UnreadableFile& c = GetParam();
  OneFile file(c.text_file, c.content);
  ASSERT_TRUE(file.row && file.row->writer);
  file.ExpectNothingWritten();
  if (c.loader_refuses) {
    EXPECT_TRUE(c.loader_refuses(file.dir.path() / c.text_file));
  }
}

const UnreadableFile kUnreadableFiles[] = {
    {"particle_systems_header_misspelt", "particle_systems.txt", "particle_systems_file version 1\r\n0\r\n"},
    {"skins_count_not_a_number", "skins.txt", "skins_file version 1\r\nnone\r\nman 0 b c h hd\r\n"},
    {"sounds_header_misspelt", "sounds.txt", "soundfile version 3\r\n0\r\n0\r\n",
     [](const fs::path& file) {
       LoadFailure failure;
       return !test::Take(LoadSounds(ConversionContext{}, file, LoadMode::kFull), failure) && failure.kind == LoadFailure::Kind::kWrongHeader;
     }},
    {"map_icons_header_misspelt", "map_icons.txt", "map_icon_file version 1\r\n0\r\n"},
    {"menus_header_misspelt", "menus.txt", "menufile\r\n0\r\n",
     [](const fs::path& file) { return !LoadMenus(ConversionContext{}, file, LoadMode::kNamesOnly).records; }},
    {"dialogs_header_misspelt", "conversation.txt", "dialogs\r\n1\r\n",
     [](const fs::path& file) { return !LoadDialogs(ConversionContext{}, file, LoadMode::kFull).records; }},
    {"presentations_header_after_a_byte_order_mark", "presentations.txt",
     "\xEF\xBB\xBFpresentationsfile version 1\r\n0\r\n",
     [](const fs::path& file) { return !LoadPresentations(ConversionContext{}, file, LoadMode::kFull).records; }},
    {"scripts_header_misspelt", "scripts.txt", "scriptfile version 1\r\n0\r\n"},
    {"triggers_with_the_scripts_header", "triggers.txt", "scriptsfile version 1\r\n0\r\n"},
    {"strings_with_the_items_header", "strings.txt", "itemsfile\r\n0\r\n"},
    {"items_with_the_troops_header", "item_kinds1.txt", "troopsfile version 2\r\n0\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, UnreadableFileTest, ::testing::ValuesIn(kUnreadableFiles),
                         [](const ::testing::TestParamInfo<UnreadableFile>& info) { return info.param.name; });

// The count bounds the records: a count of zero writes the envelope only,
// whatever follows it.
struct ZeroCount {
  const char* name;
  const char* text_file;
  const char* content;
  std::string_view preamble;
};

void PrintTo(const ZeroCount& c, std::ostream* os) { *os << c.name; }

class ZeroCountTest : public ::testing::TestWithParam<ZeroCount> {};

TEST_P(ZeroCountTest, WritesTheEnvelopeOnly) {
  const ZeroCount& c = GetParam();
  OneFile file(c.text_file, c.content);
  ASSERT_TRUE(file.row && file.row->writer);
  ASSERT_TRUE(file.Write());
  EXPECT_EQ(test::ReadFile(file.Output()), std::string(c.preamble) + "\r\n]");
}

const ZeroCount kZeroCounts[] = {
    {"items", "item_kinds1.txt", "itemsfile version 3\r\n0\r\n", kItemsPreamble},
    {"troops_before_a_record", "troops.txt", "troopsfile version 2\r\n0\r\ntrp_a A As 0 0 0 0 0 0 0\r\n",
     kTroopsPreamble},
    {"factions_before_a_record", "factions.txt", "factionsfile version 1\r\n0\r\nfac_a A 0 0\r\n 1.0\r\n",
     kFactionsPreamble},
    {"parties_before_a_record", "parties.txt", "partiesfile version 1\r\n0 0\r\n 1 0 0 p_a A 0\r\n0.0\r\n",
     kPartiesPreamble},
    {"party_templates_before_a_record", "party_templates.txt",
     "partytemplatesfile version 1\r\n0\r\npt_a A 0 0 0 0 -1\r\n", kPartyTemplatesPreamble},
    {"skills_before_a_record", "skills.txt", "0\r\nskl_a A 0 1 a\r\n", kSkillsPreamble},
};

INSTANTIATE_TEST_SUITE_P(Table, ZeroCountTest, ::testing::ValuesIn(kZeroCounts),
                         [](const ::testing::TestParamInfo<ZeroCount>& info) { return info.param.name; });

TEST(ModuleFiles, TableRowsAreConsistent) {
  size_t written = 0, loaded = 0;
  for (const ModuleFile& file : ModuleFiles()) {
    EXPECT_EQ(file.writer != nullptr, *file.python_file != '\0') << file.text_file;
    written += file.writer != nullptr;
    loaded += file.load != LoadKind::kWriterOnly;
  }
  EXPECT_EQ(written, WriterTable().size());
  EXPECT_EQ(written, 27u);
  EXPECT_EQ(loaded, 23u);
  EXPECT_EQ(ModuleFiles().size() - loaded, WriterOnlyFiles().size());
}

// Each writer runs in a context of its own, so writers on threads of their
// own give exactly what they give one after the other.
TEST(ModuleFiles, WritersOnThreadsMatchWritersInTurn) {
#ifdef _WIN32
  // The Windows build writes one file after another (threads ending under
  // Wine crash the MinGW runtime), so there is nothing to compare there.
  GTEST_SKIP() << "writers run one after another on Windows";
#endif
  test::TempDir dir;
  CModuleDatabase database;
  ASSERT_TRUE(LoadModule(database, ConversionContext{}, fs::path(ZCE_SOURCE_DIR) / "examples" / "sample_module"));
  ConversionContext command;
  command.quick_string_text_mode = true;
  const fs::path in_turn = dir.path() / "in_turn";
  const fs::path threads = dir.path() / "threads";
  fs::create_directories(in_turn);
  fs::create_directories(threads);
  for (const std::string& name : WrittenFiles()) {
    ASSERT_TRUE(Generate(database, command, in_turn, name));
  }

  std::vector<std::thread> workers;
  std::vector<char> ok(WrittenFiles().size(), 0);
  std::vector<std::string> names = WrittenFiles();
  for (size_t i = 0; i < names.size(); ++i) {
    workers.emplace_back([&, i] {
      ConversionContext own = command.Fresh();
      ok[i] = Generate(database, own, threads, names[i]).written;
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_TRUE(ok[i]) << names[i];
    const char* python = FindModuleFile(names[i])->python_file;
    EXPECT_EQ(test::ReadFile(threads / python), test::ReadFile(in_turn / python)) << names[i];
  }
}

// The pool starts the largest writers first and, with a budget that fits
// only one writer, runs each alone; either way the files and the progress
// are those of one thread, in the order of the list, and the hook for ended
// writers runs on the calling thread.
TEST(ModuleFiles, DecompileAllSameUnderAnyBudget) {
#ifdef _WIN32
  GTEST_SKIP() << "writers run one after another on Windows";
#endif
  test::TempDir dir;
  CModuleDatabase database;
  ASSERT_TRUE(LoadModule(database, ConversionContext{}, fs::path(ZCE_SOURCE_DIR) / "examples" / "sample_module"));
  struct Run {
    const char* folder;
    DecompileJobs jobs;
  } runs[] = {{"one", {1, 0, {}}}, {"tight", {4, 1, {}}}, {"free", {4, 0, {}}}};
  const std::thread::id caller = std::this_thread::get_id();
  std::string first_progress;
  for (Run& run : runs) {
    bool hook_elsewhere = false;
    run.jobs.writer_ended = [&] { hook_elsewhere = hook_elsewhere || std::this_thread::get_id() != caller; };
    std::string progress;
    ConversionContext command;
    DecompileResult result = DecompileAll(
        database, command, dir.path() / run.folder,
        [&](std::string_view name, bool ok, size_t, size_t) { progress += std::string(name) + (ok ? "+" : "-"); },
        run.jobs);
    EXPECT_TRUE(result.ok) << run.folder;
    EXPECT_FALSE(hook_elsewhere) << run.folder;
    if (first_progress.empty()) first_progress = progress;
    EXPECT_EQ(progress, first_progress) << run.folder;
    for (const std::string& name : WrittenFiles()) {
      const char* python = FindModuleFile(name)->python_file;
      EXPECT_EQ(test::ReadFile(dir.path() / run.folder / python), test::ReadFile(dir.path() / "one" / python))
          << run.folder << " " << name;
    }
  }
  std::string listed;
  for (const std::string& name : SortedFileList()) listed += name + "+";
  EXPECT_EQ(first_progress, listed);
}

}  // namespace
}  // namespace zce
