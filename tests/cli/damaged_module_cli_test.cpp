// A module folder of truncated, garbled and missing files: the front end says
// which files failed and why, exits 1 and leaves earlier outputs alone.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/run.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using test::RunZce;
using test::ShellQuote;

using test::SampleModule;

// Bytes that are not a module file, the same on every run.
std::string Garbage(size_t size) {
  std::string bytes;
  // A fixed seed and unsigned arithmetic, which wraps at 2^32, give the same bytes on every
  // platform.
  uint32_t state = 12345;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245 + 12345;
    // Takes bits 23 to 30 of the state, since the low bits of such a generator repeat after short
    // cycles.
    bytes += static_cast<char>(state >> 23);
  }
  return bytes;
}

// Returns the first lines of text with their line ends: 1 gives the header line, 2 adds the count
// line, 3 the first record. text must hold at least that many line feeds.
std::string AfterCountLine(const std::string& text, int lines_before_records) {
  size_t at = 0;
  for (int i = 0; i < lines_before_records; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

// Each damaged file with the reason it must be reported for.
struct Damage {
  const char* file;
  const char* reason;  // '#' stands for a number
};

// The strings.txt row spells out 2147483647 because MakeDamagedModule plants that very count; the
// other counts depend on where the cut falls. music.txt, variables.txt and conversation.txt are
// damaged too but have no row, so no reason is asked for them.
const Damage kDamages[] = {
    {"scripts.txt", "ends after # of its # declared records"},
    {"troops.txt", "ends after # of its # declared records"},
    {"meshes.txt", "ends after # of its # declared records"},
    {"mission_templates.txt", "ends after # of its # declared records"},
    {"strings.txt", "ends after # of its 2147483647 declared records"},
    {"quests.txt", "holds a zero byte on line 4"},
    {"item_kinds1.txt", "does not begin with its header word"},
    {"factions.txt", "does not begin with its header word"},
    {"triggers.txt", "could not be opened: No such file or directory"},
#ifdef _WIN32
    {"sounds.txt", "could not be opened: Is a directory"},  // Windows has no named pipes in folders
#else
    {"sounds.txt", "could not be opened: not a regular file"},  // a pipe: reading it would block
#endif
};

// A failed ASSERT returns from this function alone, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop the test as well.
void MakeDamagedModule(const fs::path& dir) {
  fs::create_directories(dir);
  for (const fs::path& file : test::SampleModuleFiles()) fs::copy_file(file, dir / file.filename());
  auto rewrite = [&](const char* file, auto change) {
    std::string text = test::ReadFile(dir / file);
    text = change(text);
    fs::remove(dir / file);
    std::ofstream(dir / file, std::ios::binary) << text;
  };
  auto half = [](const std::string& t) { return t.substr(0, t.size() / 2); };
  rewrite("scripts.txt", half);
  rewrite("troops.txt", [](const std::string& t) { return t.substr(0, t.size() * 2 / 5); });
  rewrite("meshes.txt", half);
  rewrite("mission_templates.txt", half);
  rewrite("strings.txt", [](const std::string& t) {
    std::string head = AfterCountLine(t, 1);
    // Swaps the count line for the largest 32-bit signed number and keeps the records, so the
    // loader must notice that they run out instead of relying on the count.
    return head + "2147483647\r\n" + t.substr(AfterCountLine(t, 2).size());
  });
  // A zero byte after the first record: the game would read no further.
  rewrite("quests.txt", [](const std::string& t) {
    std::string head = AfterCountLine(t, 3);
    return head + std::string(1, '\0') + t.substr(head.size());
  });
  rewrite("item_kinds1.txt", [](std::string t) {
    t[0] = 'X';
    return t;
  });
  // Seven bytes end inside the header word, so the header is what gets reported, not a missing
  // count or record.
  rewrite("factions.txt", [](const std::string& t) { return t.substr(0, 7); });
  fs::remove(dir / "triggers.txt");
  // The copied file has to go first, because neither a pipe nor a folder can be made under a name
  // in use.
  fs::remove(dir / "sounds.txt");
#ifdef _WIN32
  fs::create_directory(dir / "sounds.txt");  // Windows has no named pipes in folders
#else
  ASSERT_EQ(::mkfifo((dir / "sounds.txt").c_str(), 0600), 0);
#endif
  // Damage the loaders survive without a complaint they could make.
  rewrite("music.txt", [](const std::string&) { return Garbage(300); });
  rewrite("variables.txt", [](const std::string&) { return Garbage(200); });
  rewrite("conversation.txt", half);
}

// Compares the whole text with pattern, where '#' takes one or more digits and any other character
// stands for itself. "ends after 2 of its 4 declared records" fits "ends after # of its # declared
// records"; a missing number or extra text at the end does not.
bool Matches(std::string_view text, std::string_view pattern) {
  size_t t = 0;
  for (char p : pattern) {
    if (p == '#') {
      size_t digits = 0;
      while (t < text.size() && text[t] >= '0' && text[t] <= '9') ++t, ++digits;
      if (digits == 0) return false;
    } else if (t < text.size() && text[t] == p) {
      ++t;
    } else {
      return false;
    }
  }
  return t == text.size();
}

// The rest of the line that starts with start, or nothing.
std::optional<std::string> LineAfter(const std::string& text, const std::string& start) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // rfind with position 0 tests the start of the line and nothing further. Callers add the space
    // or colon that follows the file name, so a longer name cannot match.
    if (line.rfind(start, 0) == 0) return line.substr(start.size());
  }
  return std::nullopt;
}

// The reason an info line gives: "present N (reason)" or "absent: reason".
std::string InfoReason(std::string rest) {
  // Removes the padding between the name and the state in the listing.
  rest.erase(0, rest.find_first_not_of(' '));
  if (rest.rfind("absent: ", 0) == 0) return rest.substr(8);
  size_t open = rest.find(" (");
  if (rest.rfind("present", 0) == 0 && open != std::string::npos && rest.back() == ')') {
    // Leaves out the " (" in front and the ")" at the end: in "present 2 (bad)" open is 9 and the
    // size 15, so three characters remain, "bad".
    return rest.substr(open + 2, rest.size() - open - 3);
  }
  // Fits none of the expected patterns, so the check fails and its message shows the odd line.
  return "(no reason in \"" + rest + "\")";
}

std::map<fs::path, std::string> Snapshot(const fs::path& dir) {
  std::map<fs::path, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    // The .py filter also keeps the sounds.txt pipe from being opened, which would block.
    // Comparing two such maps shows added, removed and changed outputs alike.
    if (e.is_regular_file() && e.path().extension() == ".py") files[e.path()] = test::ReadFile(e.path());
  }
  return files;
}

TEST(DamagedModuleCli, InfoNamesEachFileAndWhy) {
  test::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(MakeDamagedModule(dir.path()));
  test::RunResult r = RunZce("info " + ShellQuote(dir.path().string()));
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  for (const Damage& d : kDamages) {
    std::optional<std::string> rest = LineAfter(r.out, std::string(d.file) + " ");
    ASSERT_TRUE(rest) << d.file << "\n" << r.out;
    EXPECT_PRED2(Matches, InfoReason(*rest), d.reason) << d.file;
  }
  EXPECT_NE(r.out.find("读取失败!"), std::string::npos);
}

TEST(DamagedModuleCli, DecompileRefusesAndLeavesOutputs) {
  test::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(MakeDamagedModule(dir.path()));
  // Outputs of an earlier run, in both places decompile writes.
  fs::create_directories(dir.path() / "source_res");
  for (const char* name : {"module_scripts.py", "module_troops.py", "module_dialogs.py", "module_music.py"}) {
    dir.Write(std::string("source_res/") + name, std::string("# earlier ") + name + "\r\n");
    dir.Write(name, std::string("# earlier ") + name + "\r\n");
  }
  // Taken after the earlier outputs are in place and before the first run, so it covers all the
  // commands below.
  const std::map<fs::path, std::string> before = Snapshot(dir.path());

  test::RunResult all = RunZce("decompile " + ShellQuote(dir.path().string()));
  EXPECT_EQ(all.status, 1) << all.out << all.err;
  // The leading line feed makes the failure message a line of its own, and ends_with makes it the
  // last.
  ASSERT_TRUE(std::string_view(all.err).ends_with("\n读取失败!\n")) << all.err;
  for (const Damage& d : kDamages) {
    std::optional<std::string> reason = LineAfter(all.err, std::string(d.file) + ": ");
    ASSERT_TRUE(reason) << d.file << "\n" << all.err;
    EXPECT_PRED2(Matches, *reason, d.reason) << d.file;
  }

  // Naming a few files does not get round the load: a damaged scripts.txt still ends the run with
  // 1.
  test::RunResult some = RunZce("decompile " + ShellQuote(dir.path().string()) + " scripts.txt conversation.txt music.txt");
  EXPECT_EQ(some.status, 1) << some.out << some.err;
  EXPECT_NE(some.err.find("\nscripts.txt: ends after "), std::string::npos) << some.err;

  // The template is written after the snapshot, but as a .txt file it does not count in the
  // comparison.
  test::RunResult items = RunZce("items " + ShellQuote(dir.path().string()) + " " +
                                 ShellQuote(dir.Write("template.txt", "{itemName}").string()));
  EXPECT_EQ(items.status, 1);

  EXPECT_EQ(Snapshot(dir.path()), before);
  // Checked apart, because the snapshot holds .py files and would miss a copied variables.txt.
  EXPECT_FALSE(fs::exists(dir.path() / "source_res" / "variables.txt"));
}

}  // namespace
}  // namespace zce
