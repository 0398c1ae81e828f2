// Real module: the module_scripts.py that zce decompile writes reads back,
// script by script with the module loaded, to the numbers of scripts.txt,
// except where a rule makes that impossible.
#include <gtest/gtest.h>

#include <sstream>

#include "codec/parser.h"
#include "files/load_sequence.h"
#include "model/database.h"
#include "tests/codec/script_blocks.h"
#include "tests/support/run.h"
#include "model/context.h"

namespace zce {
namespace {

struct Script {
  std::string name;
  std::string statements;
};

// Each script entry of a generated module_scripts.py: ("name",\r\n[ ... ]),
std::vector<Script> ScriptsOf(const std::string& python) {
  std::vector<Script> scripts;
  std::istringstream in(python);
  std::string line;
  Script* open = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!open && line.starts_with("(\"") && line.ends_with("\",")) {
      open = &scripts.emplace_back();
      open->name = line.substr(2, line.size() - 4);
    } else if (open && line == "]),") {
      open = nullptr;
    } else if (open && line != "[") {
      open->statements += line + "\r\n";
    }
  }
  return scripts;
}

// Decompiles the module's scripts.txt with zce and reads every script back.
codec_test::Differences ReadBack(const std::filesystem::path& module, size_t expected_scripts) {
  codec_test::Differences differences;
  differences.quick_strings_by_text = true;
  test::TempDir out;
  test::RunResult r = test::RunZce("decompile " + test::ShellQuote(module.string()) + " scripts.txt -o " +
                                   test::ShellQuote(out.path().string()));
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<Script> scripts = ScriptsOf(test::ReadFile(out.path() / "module_scripts.py"));
  const std::vector<codec_test::ScriptBlock> blocks = codec_test::ReadScriptBlocks(module / "scripts.txt");
  EXPECT_EQ(blocks.size(), expected_scripts);
  EXPECT_EQ(scripts.size(), blocks.size());

  CModuleDatabase db;
  EXPECT_TRUE(LoadModule(db, ConversionContext{}, module));
  ConversionContext context;
  for (size_t i = 0; i < blocks.size() && i < scripts.size(); ++i) {
    EXPECT_EQ(scripts[i].name, blocks[i].name);
    std::string back = ConvertModuleCodeToText(scripts[i].statements, db, context);
    EXPECT_EQ(back.find("Error found"), std::string::npos) << scripts[i].name << ": " << back;
    EXPECT_EQ(codec_test::Tokens(blocks[i].page).size(), codec_test::Tokens(back).size()) << scripts[i].name;
    differences.Count(db, blocks[i].page, back);
  }
  EXPECT_TRUE(differences.unexplained.empty()) << differences.Report();
  return differences;
}

TEST(DecompiledScriptsAcceptance, SampleModuleReadsBack) {
  codec_test::Differences differences = ReadBack(test::SampleModule(), 4);
  EXPECT_EQ(differences.duplicate_texts, 0);
  EXPECT_EQ(differences.duplicate_ids, 0);
  EXPECT_EQ(differences.duplicate_constant, 0);
}

TEST(DecompiledScriptsAcceptance, RealModuleReadsBack) {
  const std::filesystem::path module = test::RealModule();
  if (!std::filesystem::exists(module)) GTEST_SKIP() << "real module not found at " << module;
  codec_test::Differences differences = ReadBack(module, 779);
  // Quick strings are written by text, and 590 references point at a later
  // quick string whose text an earlier one holds too; no other id repeats in
  // what scripts refer to, and a constant defined twice prints as its number.
  EXPECT_EQ(differences.duplicate_texts, 590);
  EXPECT_EQ(differences.duplicate_ids, 0);
  EXPECT_EQ(differences.duplicate_constant, 0);
}

}  // namespace
}  // namespace zce
