// Damaged records and failed writes: every record a file declares is written
// or reported (file, record, line, reason) with exit status 1, and a file
// that cannot be read whole never replaces the output already there.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "files/module_files.h"
#include "model/written_files.h"
#include "tests/support/run.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using test::RunZce;
using test::ShellQuote;

fs::path SampleModule() { return fs::path(ZCE_SOURCE_DIR) / "examples" / "sample_module"; }

void CopySample(const fs::path& dir) {
  fs::create_directories(dir);
  for (const fs::path& file : test::SampleModuleFiles()) fs::copy_file(file, dir / file.filename());
}

// Changes the first occurrence only. When the sample no longer holds the wanted text the test is
// marked failed and the text comes back unchanged; EXPECT is used because ASSERT cannot return
// from a function with a result.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text
// does not loop. The searched text must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The generated files; the written-files record changes with them.
std::map<std::string, std::string> ReadOutputs(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    if (e.path().filename() == kWrittenFilesRecord) continue;
    files[e.path().filename().string()] = test::ReadFile(e.path());
  }
  return files;
}

struct DamageCase {
  const char* name;
  const char* file;
  std::function<std::string(const std::string&)> change;  // null: the file is removed
  const char* message;      // on standard error
  int info_status;          // 1 when info can see it
  const char* output;       // the module_*.py of the file
  bool output_replaced;     // false: the old one stays (or the new one is the same)
  const char* output_text;  // what the new output holds (when replaced)
  // Seen by info's load, which reads every record whole, but not by
  // decompile's, which leaves them to the writer.
  bool writer_reports = false;
};

const DamageCase kCases[] = {
    {"dialogs cut short", "conversation.txt", [](const std::string& t) { return t.substr(0, t.size() / 2); },
     "conversation.txt: ends after ", 1, "module_dialogs.py", false, nullptr},
    {"simple triggers missing", "simple_triggers.txt", nullptr, "simple_triggers.txt: could not be opened", 1,
     "module_simple_triggers.py", false, nullptr},
    {"info pages header", "info_pages.txt", [](const std::string& t) { return "x" + t; },
     "info_pages.txt: does not begin with its header word", 1, "module_info_pages.py", false, nullptr},
    {"post effects empty", "postfx.txt", [](const std::string&) { return std::string(); },
     "postfx.txt: does not begin with its header word", 1, "module_postfx.py", false, nullptr},
    {"skills only a byte-order mark", "skills.txt", [](const std::string&) { return std::string("\xEF\xBB\xBF"); },
     "skills.txt: has an unreadable record count \"\\xEF\\xBB\\xBF\"", 1, "module_skills.py", false, nullptr},
    {"skins cut in the last record", "skins.txt", [](const std::string& t) { return t.substr(0, t.size() - 12); },
     "skins.txt: record 2 (line ", 1, "module_skins.py", true, nullptr},
    // Cut inside its block: the load keeps names only, so the writer sees it.
    {"last script cut", "scripts.txt", [](const std::string& t) { return t.substr(0, t.size() - 30); },
     "scripts.txt: record 4 (line 9): the file ends inside this record", 1, "module_scripts.py", true,
     "# Error found on line 2: Invalid Operation - Lack of Parameters", true},
    {"count negative", "scripts.txt",
     [](const std::string& t) { return Replace(t, "version 1\r\n4\r\n", "version 1\r\n-5\r\n"); },
     "scripts.txt: declares a negative record count (-5)", 1, "module_scripts.py", false, nullptr},
    {"count unreadable", "scripts.txt",
     [](const std::string& t) { return Replace(t, "version 1\r\n4\r\n", "version 1\r\nfour\r\n"); },
     "scripts.txt: has an unreadable record count \"four\"", 1, "module_scripts.py", false, nullptr},
    {"count too small", "scripts.txt",
     [](const std::string& t) { return Replace(t, "version 1\r\n4\r\n", "version 1\r\n3\r\n"); },
     "scripts.txt: holds more records than the 3 it declares", 1, "module_scripts.py", false, nullptr},
    {"count too large to fit", "skills.txt", [](const std::string& t) { return Replace(t, "6\r\n", "99999999999\r\n"); },
     "skills.txt: has a record count that does not fit (99999999999)", 1, "module_skills.py", false, nullptr},
    // Written, with the comment in place of the block, and reported.
    {"block unreadable", "scripts.txt",
     [](const std::string& t) { return Replace(t, " 4 2133 2 144115188075855879", " 4 2133 25 144115188075855879"); },
     "scripts.txt: record 1 (line 3): an operation block cannot be read: Error found on line 1: Invalid Operation - "
     "Wrong Number of Parameters",
     1, "module_scripts.py", true, "    # Error found on line 1: Invalid Operation - Wrong Number of Parameters\r\n",
     true},
    {"operand too large", "scripts.txt",
     [](const std::string& t) { return Replace(t, "2133 2 144115188075855879", "2133 2 99999999999999999999"); },
     "scripts.txt: record 1 (line 3): an operation block cannot be read: Error found on line 1: Invalid Operation - "
     "Number Out of Range",
     1, "module_scripts.py", true, "# Error found on line 1: Invalid Operation - Number Out of Range", true},
    {"block shorter than its count", "scripts.txt",
     [](const std::string& t) { return Replace(t, "show_greeting -1\r\n 2 1106", "show_greeting -1\r\n 3 1106"); },
     "scripts.txt: record 4 (line 9): ends before all its fields", 1, "module_scripts.py", false, nullptr, true},
    {"menu option block unreadable", "menus.txt",
     [](const std::string& t) { return Replace(t, "mno_camp_rest  3 4 0 32 2 ", "mno_camp_rest  3 4 0 32 25 "); },
     "menus.txt: record 3 (line 7): an operation block cannot be read: Error found on line 2: Invalid Operation - "
     "Wrong Number of Parameters",
     1, "module_game_menus.py", true, "        # Error found on line 2: Invalid Operation - Wrong Number of Parameters\r\n",
     true},
    // Files the load keeps names of: the writer reports the field, and info, reading each record whole.
    {"troop number too large", "troops.txt",
     [](const std::string& t) { return Replace(t, "Player Player 0 268435472", "Player Player 0 99999999999"); },
     "troops.txt: record 1 (line 3): the number 99999999999 does not fit its field", 1, "module_troops.py", true,
     nullptr, true},
    {"quest flags too large", "quests.txt",
     [](const std::string& t) { return Replace(t, "Clear_the_Bandit_Camp 1 ", "Clear_the_Bandit_Camp 4294967296 "); },
     "quests.txt: record 2 (line 4): the number 4294967296 does not fit its field", 1, "module_quests.py", true, nullptr,
     true},
    {"scene flags too large", "scenes.txt",
     [](const std::string& t) { return Replace(t, "town_1_center 1280 none", "town_1_center 99999999999 none"); },
     "scenes.txt: record 1 (line 3): the number 99999999999 does not fit its field", 1, "module_scenes.py", true,
     nullptr, true},
    {"faction flags too large", "factions.txt",
     [](const std::string& t) { return Replace(t, "No_Faction 0 11184810", "No_Faction 99999999999 11184810"); },
     "factions.txt: record 1 (line 3): the number 99999999999 does not fit its field", 1, "module_factions.py", true,
     nullptr, true},
    // Items are read whole by info's load and by names by decompile's, as the
    // other files: their writer reports a damaged one.
    {"item number too large", "item_kinds1.txt",
     [](const std::string& t) { return Replace(t, "4096 0 1 0 2.000000 100", "4096 0 1 0 2.000000 99999999999"); },
     "item_kinds1.txt: record 1 (line 3): the number 99999999999 does not fit its field", 1, "module_items.py", true,
     nullptr, true},
    // A number field holds an optional '-' and decimal digits (a float field
    // one '.' with digits): nothing else is read as some other number.
    {"faction colour with a letter O", "factions.txt",
     [](const std::string& t) { return Replace(t, "No_Faction 0 11184810", "No_Faction 0 1118481O"); },
     "factions.txt: record 1 (line 3): the number field \"1118481O\" is not a decimal number", 1, "module_factions.py",
     true, nullptr, true},
    {"troop flags with an x", "troops.txt",
     [](const std::string& t) { return Replace(t, "Player Player 0 268435472", "Player Player 0 2684354x2"); },
     "troops.txt: record 1 (line 3): the number field \"2684354x2\" is not a decimal number", 1, "module_troops.py",
     true, nullptr, true},
    {"quest flags an l", "quests.txt",
     [](const std::string& t) { return Replace(t, "Clear_the_Bandit_Camp 1 ", "Clear_the_Bandit_Camp l "); },
     "quests.txt: record 2 (line 4): the number field \"l\" is not a decimal number", 1, "module_quests.py", true,
     nullptr, true},
    {"scene flags with a plus sign", "scenes.txt",
     [](const std::string& t) { return Replace(t, "town_1_center 1280 none", "town_1_center +1280 none"); },
     "scenes.txt: record 1 (line 3): the number field \"+1280\" is not a decimal number", 1, "module_scenes.py", false,
     nullptr, true},  // reported, though it reads as the same number
    {"item weight with an exponent", "item_kinds1.txt",
     [](const std::string& t) { return Replace(t, "4096 0 1 0 2.000000 100", "4096 0 1 0 2e0 100"); },
     "item_kinds1.txt: record 1 (line 3): the number field \"2e0\" is not a decimal number", 1, "module_items.py",
     false, nullptr, true},  // reported, though it reads as the same number
    {"item price with a dot", "item_kinds1.txt",
     [](const std::string& t) { return Replace(t, "4096 0 1 0 2.000000 100", "4096 0 1 0 2.000000 10.0"); },
     "item_kinds1.txt: record 1 (line 3): the number field \"10.0\" is not a decimal number", 1, "module_items.py",
     true, nullptr, true},
    {"opcode beyond 32 bits", "scripts.txt",
     [](const std::string& t) { return Replace(t, " 4 2133 2 144115188075855879", " 4 4294969429 2 144115188075855879"); },
     "scripts.txt: record 1 (line 3): an operation block cannot be read: Error found on line 1: Invalid Operation - "
     "Number Out of Range",
     1, "module_scripts.py", true, "# Error found on line 1: Invalid Operation - Number Out of Range", true},
    {"operand with a letter", "scripts.txt",
     [](const std::string& t) { return Replace(t, " 4 2133 2 144115188075855879", " 4 2133 2 14411518807585587x"); },
     "scripts.txt: record 1 (line 3): an operation block cannot be read: Error found on line 1: Invalid Operation - "
     "Not a Decimal Number",
     1, "module_scripts.py", true, "# Error found on line 1: Invalid Operation - Not a Decimal Number", true},
    // The game reads no further than a zero byte.
    {"zero byte in a number", "menus.txt",
     [](const std::string& t) { return Replace(t, "mno_camp_rest  3 4 0 32 2 ", std::string("mno_camp_rest  3 4 0 3\0 2 ", 26)); },
     "menus.txt: holds a zero byte on line 8", 1, "module_game_menus.py", false, nullptr},
    {"zero bytes after the menus", "menus.txt", [](const std::string& t) { return t + std::string(3, '\0'); },
     "menus.txt: holds a zero byte on line ", 1, "module_game_menus.py", false, nullptr},
    {"text after the factions", "factions.txt", [](const std::string& t) { return t + "0 fac_extra\r\n"; },
     "factions.txt: holds more records than the 6 it declares", 1, "module_factions.py", false, nullptr},
    {"text after the sounds", "sounds.txt", [](const std::string& t) { return t + "123 456\r\n"; },
     "sounds.txt: holds more records than the ", 1, "module_sounds.py", false, nullptr},
    // Only a count line that says 0 declares no records.
    {"menus header line only", "menus.txt", [](const std::string&) { return std::string("menusfile version 1\r\n"); },
     "menus.txt: ends after its header line, before its record count", 1, "module_game_menus.py", false, nullptr},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own; it only ties the cases to the test below.
class DamagedRecords : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedRecords, ReportedWithExitOneAndNothingLost) {
  const DamageCase& c = GetParam();
  test::TempDir dir;
  const fs::path module = dir.path() / "module";
  const fs::path out = dir.path() / "out";
  CopySample(module);
  // A complete earlier run in the output folder.
  ASSERT_EQ(RunZce("decompile " + ShellQuote(module.string()) + " -o " + ShellQuote(out.string())).status, 0);
  const std::map<std::string, std::string> before = ReadOutputs(out);

  const fs::path damaged = module / c.file;
  if (c.change) {
    std::string text = c.change(test::ReadFile(damaged));
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << text;
  } else {
    fs::remove(damaged);
  }

  test::RunResult info = RunZce("info " + ShellQuote(module.string()));
  EXPECT_EQ(info.status, c.info_status) << info.out << info.err;
  if (c.info_status != 0) {
    // Said once: a file's reason in the listing, a record's on standard error.
    const std::string said = info.out + info.err;
    const std::string message = c.message;
    const std::string reason = message.substr(message.find(": ") + 2);
    const size_t first = said.find(reason);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(reason, first + 1), std::string::npos) << said;
  }

  test::RunResult run = RunZce("decompile " + ShellQuote(module.string()) + " -o " + ShellQuote(out.string()));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  // A file of the load fails the load, and nothing is written; the others fail their own output.
  const bool loaded = FindModuleFile(c.file)->load != LoadKind::kWriterOnly;
  const bool load_fails = loaded && c.info_status == 1 && !c.writer_reports;
  EXPECT_NE(run.err.find(load_fails ? "" : "Failed."), std::string::npos) << run.err;
  if (load_fails) {
    EXPECT_NE(run.err.find("读取失败!"), std::string::npos) << run.err;
  }

  const std::map<std::string, std::string> after = ReadOutputs(out);
  EXPECT_EQ(after.size(), before.size());  // nothing lost, no temporary file left
  for (const auto& [name, text] : before) {
    ASSERT_TRUE(after.count(name)) << name;
    if (name == c.output) continue;
    // A folder that failed to load is not written at all; the others are rewritten alike.
    EXPECT_EQ(after.at(name), text) << name;
  }
  if (c.output_replaced) {
    EXPECT_NE(after.at(c.output), before.at(c.output));
    if (c.output_text) {
      EXPECT_NE(after.at(c.output).find(c.output_text), std::string::npos) << after.at(c.output);
    }
  } else {
    EXPECT_EQ(after.at(c.output), before.at(c.output));
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "last script cut"
// becomes "last_script_cut". The results must stay unique, so two cases may not differ in
// punctuation alone. isalnum needs values that fit an unsigned char, so case names are kept to
// ASCII.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedRecords, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

// LF and CR line ends read as CRLF ones: the same records, the same output.
TEST(LineEnds, AllThreeGiveTheSameSource) {
  test::TempDir dir;
  std::map<std::string, std::string> outputs[3];
  const char* ends[] = {"\r\n", "\n", "\r"};
  for (int i = 0; i < 3; ++i) {
    const fs::path module = dir.path() / ("module" + std::to_string(i));
    CopySample(module);
    for (const fs::directory_entry& e : fs::directory_iterator(module)) {
      std::string text = ReplaceAll(test::ReadFile(e.path()), "\r\n", "\x01");
      text = ReplaceAll(text, "\x01", ends[i]);
      std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << text;
    }
    test::RunResult info = RunZce("info " + ShellQuote(module.string()));
    EXPECT_EQ(info.status, 0) << ends[i] << info.out << info.err;
    test::RunResult run = RunZce("decompile " + ShellQuote(module.string()) + " -o " +
                                 ShellQuote((dir.path() / ("out" + std::to_string(i))).string()));
    EXPECT_EQ(run.status, 0) << run.err;
    outputs[i] = ReadOutputs(dir.path() / ("out" + std::to_string(i)));
  }
  outputs[0].erase("variables.txt");  // copied as it is
  outputs[1].erase("variables.txt");
  outputs[2].erase("variables.txt");
  EXPECT_EQ(outputs[1], outputs[0]);
  EXPECT_EQ(outputs[2], outputs[0]);
  EXPECT_EQ(outputs[0].size(), 50u);  // 27 sources and 23 ID files
}

// Every file with a header word: cut right after its first line, it is
// damaged, not empty.
TEST(FileEnds, AfterTheHeaderLineIsCut) {
  test::TempDir dir;
  for (const ModuleFile& file : ModuleFiles()) {
    if (std::string_view(file.header).empty()) continue;
    const fs::path module = dir.path() / file.text_file;
    CopySample(module);
    std::ofstream(module / file.text_file, std::ios::binary | std::ios::trunc) << file.header << "\r\n";
    test::RunResult info = RunZce("info " + ShellQuote(module.string()));
    EXPECT_EQ(info.status, 1) << file.text_file;
    // The listing gives the file's reason on its line.
    const size_t line = info.out.find(std::string(file.text_file) + " ");
    EXPECT_NE(line, std::string::npos) << info.out;
    if (line != std::string::npos) {
      EXPECT_NE(info.out.substr(line, info.out.find('\n', line) - line).find(": ends after its "), std::string::npos)
          << file.text_file << "\n" << info.out;
    }
    test::RunResult run = RunZce("decompile " + ShellQuote(module.string()) + " " + file.text_file);
    EXPECT_EQ(run.status, 1) << file.text_file;
    if (*file.python_file) {
      EXPECT_FALSE(fs::exists(module / file.python_file)) << file.text_file;
    }
  }
}

// Without a final line break (nor the blank lines some files end with) a
// file whose last record has all its fields is complete.
TEST(FileEnds, RightAfterTheLastTokenIsComplete) {
  test::TempDir dir;
  const fs::path reference = dir.path() / "reference";
  ASSERT_EQ(RunZce("decompile " + ShellQuote(SampleModule().string()) + " -o " + ShellQuote(reference.string())).status, 0);
  std::map<std::string, std::string> expected = ReadOutputs(reference);
  expected.erase("variables.txt");
  auto strip = [](std::string text) { return text.substr(0, text.find_last_not_of(" \r\n") + 1); };
  for (const fs::path& file : test::SampleModuleFiles()) {
    const std::string name = file.filename().string();
    // The sample's last troop is a stub with 3 of its fields: without the
    // blank line that ends it, it reads as cut, as below.
    if (name == "troops.txt") continue;
    const fs::path module = dir.path() / ("m_" + name);
    const fs::path out = dir.path() / ("o_" + name);
    CopySample(module);
    std::ofstream(module / name, std::ios::binary | std::ios::trunc) << strip(test::ReadFile(file));
    test::RunResult info = RunZce("info " + ShellQuote(module.string()));
    EXPECT_EQ(info.status, 0) << name << "\n" << info.err;
    test::RunResult run = RunZce("decompile " + ShellQuote(module.string()) + " -o " + ShellQuote(out.string()));
    EXPECT_EQ(run.status, 0) << name << "\n" << run.err;
    std::map<std::string, std::string> outputs = ReadOutputs(out);
    outputs.erase("variables.txt");
    EXPECT_TRUE(outputs == expected) << name;
  }
}

// A last record that stops a field short is cut, line break or none.
TEST(FileEnds, ALastRecordAFieldShortIsReported) {
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"scripts.txt", "scripts.txt: record 4 (line 9): the file ends inside this record"},
      {"simple_triggers.txt", "simple_triggers.txt: record 5 (line 7): the file ends inside this record"},
      {"factions.txt", "factions.txt: record "},
      {"triggers.txt", "triggers.txt: record 3 "},
      {"skins.txt", "skins.txt: record 2 "},
      {"troops.txt", "troops.txt: record 9 (line 59): the file ends inside this record"},
      {"item_kinds1.txt", "item_kinds1.txt: record "},
      {"sounds.txt", "sounds.txt: record 6 (line 13): the file ends inside this record"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    const fs::path module = dir.path() / c.file;
    CopySample(module);
    std::string text = test::ReadFile(module / c.file);
    text = text.substr(0, text.find_last_not_of(" \r\n") + 1);
    if (std::string(c.file) != "troops.txt") text = text.substr(0, text.find_last_of(' '));  // one field less
    std::ofstream(module / c.file, std::ios::binary | std::ios::trunc) << text;
    test::RunResult info = RunZce("info " + ShellQuote(module.string()));
    EXPECT_EQ(info.status, 1) << c.file;
    EXPECT_NE(info.err.find(c.message), std::string::npos) << c.file << "\n" << info.err;
    test::RunResult run = RunZce("decompile " + ShellQuote(module.string()) + " -o " +
                                 ShellQuote((dir.path() / ("o_" + std::string(c.file))).string()));
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.file << "\n" << run.err;
  }
}

TEST(VariablesCopy, AFolderInItsPlaceFailsTheRun) {
  test::TempDir dir;
  const fs::path out = dir.path() / "out";
  fs::create_directories(out / "variables.txt");
  test::RunResult run = RunZce("decompile " + ShellQuote(SampleModule().string()) + " -o " + ShellQuote(out.string()));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("variables.txt: could not be written"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Failed."), std::string::npos);
  EXPECT_TRUE(fs::is_directory(out / "variables.txt"));
}

#ifndef _WIN32  // these two run zce from a POSIX shell: /dev/full, ulimit
TEST(StandardOutput, AFullDeviceExitsOne) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::TempDir dir;
  const std::string sample = ShellQuote(SampleModule().string());
  const std::string tmpl = ShellQuote(dir.Write("t.txt", std::string(300000, 'x') + "{itemname}\r\n").string());
  const std::string block = ShellQuote(dir.Write("b.txt", "2133 2 1 5").string());
  const std::string statements = ShellQuote(dir.Write("s.txt", "(assign, reg1, 5),").string());
  for (const std::string& args : {std::string("--help"), std::string("--version"), std::string("decompile --help"),
                                  "to-module " + block, "to-text " + statements, "info " + sample,
                                  "items " + sample + " " + tmpl, "decompile " + sample + " -o " +
                                  ShellQuote((dir.path() / "o").string())}) {
    std::string command = ShellQuote(ZCE_CLI_PATH) + " " + args + " > /dev/full 2> " +
                          ShellQuote((dir.path() / "err.txt").string());
    int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << args;
    EXPECT_NE(test::ReadFile(dir.path() / "err.txt").find("standard output: cannot be written: No space left on device"),
              std::string::npos)
        << args;
  }
}

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizers reserve more address space than the limit
TEST(Memory, AnAllocationFailureIsAMessageAndExitOne) {
  test::TempDir dir;
  const fs::path input = dir.Write("big.txt", std::string(40 * 1000 * 1000, '7'));
  std::string command = "ulimit -v 60000; " + ShellQuote(ZCE_CLI_PATH) + " to-module " + ShellQuote(input.string()) +
                        " > /dev/null 2> " + ShellQuote((dir.path() / "err.txt").string());
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(test::ReadFile(dir.path() / "err.txt"), "zce: out of memory\n");
}

// A huge file of another kind is refused by its first bytes, not read whole.
TEST(Memory, AWrongHeaderIsFoundBeforeTheFileIsRead) {
  test::TempDir dir;
  const fs::path module = dir.path() / "module";
  CopySample(module);
  {
    std::ofstream big(module / "scripts.txt", std::ios::binary | std::ios::trunc);
    big << "not a scripts file\r\n";
  }
  fs::resize_file(module / "scripts.txt", 600ull * 1000 * 1000);  // sparse: no disk taken
  std::string command = "ulimit -v 200000; " + ShellQuote(ZCE_CLI_PATH) + " info " + ShellQuote(module.string()) +
                        " > " + ShellQuote((dir.path() / "out.txt").string()) + " 2> " +
                        ShellQuote((dir.path() / "err.txt").string());
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  // info gives each file's reason in its listing.
  const std::string printed = test::ReadFile(dir.path() / "out.txt") + test::ReadFile(dir.path() / "err.txt");
  EXPECT_NE(printed.find("does not begin with its header word"), std::string::npos) << printed;
}
#endif
#endif

}  // namespace
}  // namespace zce
