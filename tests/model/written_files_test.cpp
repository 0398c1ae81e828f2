// The written-files record: what stood in the output folder is replaced only
// when zce wrote it there and nobody changed it since; anything else is kept
// as NAME.bak first, and a file that already holds the new bytes is left alone.
#include "model/written_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "model/content_hash.h"
#include "model/context.h"
#include "model/output.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

namespace fs = std::filesystem;

// One run of a writer into folder: every file through the output writer,
// then the record saved, as a decompile does. Returns the notes.
std::vector<std::string> WriteRun(const fs::path& folder, const std::vector<std::pair<std::string, std::string>>& files) {
  WrittenFiles record(folder);
  ConversionContext context;
  context.written_files = &record;
  for (const auto& [name, text] : files) {
    OutputFile out(folder / name, context);
    out.put(text);
    EXPECT_TRUE(out.Commit()) << name << ": " << out.failure();
  }
  EXPECT_EQ(record.Save(context), "");
  return record.Notes();
}

TEST(WrittenFiles, KeepsWhatZceDidNotWriteAndLeavesItsOwn) {
  struct Step {
    const char* what;
    const char* before;     // what the user leaves in module_x.py before the run; null: untouched
    const char* output;     // what the run writes
    const char* note;       // expected note; null: none
    const char* backup;     // expected module_x.py.bak afterwards; null: none
  };
  const Step steps[] = {
      {"a file of the user's own", "# mine\r\n", "v1", "module_x.py: not written by zce; the old file is kept as module_x.py.bak",
       "# mine\r\n"},
      {"own file, unchanged", nullptr, "v2", nullptr, "# mine\r\n"},
      {"the user's edit", "v2 plus an edit", "v3", "module_x.py: changed since it was written; the old file is kept as "
       "module_x.py.bak", "v2 plus an edit"},
      {"no edit: no new backup", nullptr, "v4", nullptr, "v2 plus an edit"},
      {"an edit that equals the new output", "v5", "v5", nullptr, "v2 plus an edit"},
  };
  test::TempDir dir;
  for (const Step& step : steps) {
    if (step.before) dir.Write("module_x.py", step.before);
    const std::vector<std::string> notes = WriteRun(dir.path(), {{"module_x.py", step.output}});
    EXPECT_EQ(test::ReadFile(dir.path() / "module_x.py"), step.output) << step.what;
    if (step.note) {
      EXPECT_EQ(notes, std::vector<std::string>{step.note}) << step.what;
    } else {
      EXPECT_TRUE(notes.empty()) << step.what << ": " << notes.front();
    }
    EXPECT_EQ(test::ReadFile(dir.path() / "module_x.py.bak"), step.backup ? step.backup : "") << step.what;
  }
}

TEST(WrittenFiles, EqualBytesAreLeftInPlace) {
  test::TempDir dir;
  dir.Write("module_x.py", "same");
  const fs::file_time_type old_time = fs::last_write_time(dir.path() / "module_x.py");
  fs::last_write_time(dir.path() / "module_x.py", old_time - std::chrono::hours(1));
  EXPECT_TRUE(WriteRun(dir.path(), {{"module_x.py", "same"}}).empty());
  EXPECT_EQ(fs::last_write_time(dir.path() / "module_x.py"), old_time - std::chrono::hours(1));
  EXPECT_FALSE(fs::exists(dir.path() / "module_x.py.bak"));
  // Recorded: a later run with other bytes replaces it without a backup.
  EXPECT_TRUE(WriteRun(dir.path(), {{"module_x.py", "other"}}).empty());
  EXPECT_FALSE(fs::exists(dir.path() / "module_x.py.bak"));
}

// The new bytes are compared with the old file's as they are put and only
// written from the first that differs: whatever the place of the first
// difference and however the bytes are cut, the file ends up as put.
TEST(WrittenFiles, ComparedWhilePutWrittenWhole) {
  std::string old_text;
  for (int i = 0; old_text.size() < 300000; ++i) old_text += "line " + std::to_string(i) + "\r\n";
  auto changed_at = [&](size_t at) {
    std::string text = old_text;
    text[at] = 'X';
    return text;
  };
  struct Case {
    const char* what;
    std::string output;
  };
  const Case cases[] = {
      {"the same bytes", old_text},
      {"differs at the first byte", changed_at(0)},
      {"differs past several pieces", changed_at(200001)},
      {"longer", old_text + "more\r\n"},
      {"shorter", old_text.substr(0, old_text.size() - 1)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    for (size_t piece : {size_t{7}, size_t{70000}, c.output.size() + 1}) {
      test::TempDir dir;
      WriteRun(dir.path(), {{"module_x.py", old_text}});
      const fs::path target = dir.path() / "module_x.py";
      const fs::file_time_type old_time = fs::last_write_time(target) - std::chrono::hours(1);
      fs::last_write_time(target, old_time);
      WrittenFiles record(dir.path());
      ConversionContext context;
      context.written_files = &record;
      OutputFile out(target, context);
      for (size_t at = 0; at < c.output.size(); at += piece) out.put(std::string_view(c.output).substr(at, piece));
      ASSERT_TRUE(out.Commit()) << c.what << ": " << out.failure();
      EXPECT_EQ(test::ReadFile(target), c.output) << c.what << ", pieces of " << piece;
      EXPECT_EQ(fs::last_write_time(target) == old_time, c.output == old_text) << c.what;
      EXPECT_TRUE(record.Notes().empty()) << c.what;
      EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2) << c.what;
    }
  }
}

// An edit made to the old file while the new bytes were compared with it is
// neither copied into the new file nor lost.
TEST(WrittenFiles, OldFileChangedWhileComparedFailsTheWrite) {
  test::TempDir dir;
  const std::string old_text(200000, 'a');
  WriteRun(dir.path(), {{"module_x.py", old_text}});
  const fs::path target = dir.path() / "module_x.py";
  WrittenFiles record(dir.path());
  ConversionContext context;
  context.written_files = &record;
  OutputFile out(target, context);
  out.put(old_text.substr(0, 150000));
  std::FILE* edit = std::fopen(target.string().c_str(), "r+b");
  ASSERT_NE(edit, nullptr);
  std::fputs("edited", edit);
  std::fclose(edit);
  out.put(std::string(50000, 'b'));
  EXPECT_FALSE(out.Commit());
  EXPECT_EQ(out.failure(), "module_x.py: could not be written: the file it replaces changed while it was compared");
  EXPECT_EQ(test::ReadFile(target), "edited" + old_text.substr(6));
}

// An edit made once the new bytes differ from the old ones is an edit like
// any other: kept as NAME.bak.
TEST(WrittenFiles, OldFileChangedAfterTheComparisonIsKept) {
  test::TempDir dir;
  const std::string old_text(200000, 'a');
  WriteRun(dir.path(), {{"module_x.py", old_text}});
  const fs::path target = dir.path() / "module_x.py";
  fs::last_write_time(target, fs::last_write_time(target) - std::chrono::hours(1));  // the edit's time differs
  WrittenFiles record(dir.path());
  ConversionContext context;
  context.written_files = &record;
  OutputFile out(target, context);
  out.put(std::string(150000, 'b'));
  std::FILE* edit = std::fopen(target.string().c_str(), "r+b");
  ASSERT_NE(edit, nullptr);
  std::fputs("edited", edit);
  std::fclose(edit);
  out.put(std::string(50000, 'b'));
  ASSERT_TRUE(out.Commit()) << out.failure();
  EXPECT_EQ(test::ReadFile(target), std::string(200000, 'b'));
  EXPECT_EQ(test::ReadFile(dir.path() / "module_x.py.bak"), "edited" + old_text.substr(6));
  EXPECT_EQ(record.Notes(), std::vector<std::string>{"module_x.py: changed since it was written; the old file is kept "
                                                     "as module_x.py.bak"});
}

TEST(WrittenFiles, RecordKeepsFilesOfEarlierRuns) {
  test::TempDir dir;
  WriteRun(dir.path(), {{"a.py", "a"}, {"b.py", "b"}});
  WriteRun(dir.path(), {{"a.py", "a2"}});  // b.py not written this time
  EXPECT_TRUE(WriteRun(dir.path(), {{"b.py", "b2"}}).empty());
  EXPECT_FALSE(fs::exists(dir.path() / "b.py.bak"));
  // A damaged record line is ignored: the file counts as not written by zce.
  dir.Write(kWrittenFilesRecord, "garbage\r\n");
  EXPECT_EQ(WriteRun(dir.path(), {{"a.py", "a3"}}).size(), 1u);
  EXPECT_EQ(test::ReadFile(dir.path() / "a.py.bak"), "a2");
}

TEST(ContentHash, SameHoweverTheBytesArrive) {
  const std::string text = "The quick brown fox jumps over the lazy dog, twice: 0123456789abcdef";
  ContentHash whole;
  whole.Feed(text);
  for (size_t cut1 = 0; cut1 <= text.size(); cut1 += 3) {
    for (size_t cut2 = cut1; cut2 <= text.size(); cut2 += 5) {
      ContentHash parts;
      parts.Feed(std::string_view(text).substr(0, cut1));
      parts.Feed(std::string_view(text).substr(cut1, cut2 - cut1));
      parts.Feed(std::string_view(text).substr(cut2));
      ASSERT_EQ(parts.Value(), whole.Value()) << cut1 << " " << cut2;
    }
  }
  ContentHash shorter;
  shorter.Feed(std::string_view(text).substr(0, text.size() - 1));
  EXPECT_NE(shorter.Value(), whole.Value());
  ContentHash zero_padded;  // the tail's padding is no byte of its own
  zero_padded.Feed(text + std::string(1, '\0'));
  EXPECT_NE(zero_padded.Value(), whole.Value());
}

}  // namespace
}  // namespace zce
