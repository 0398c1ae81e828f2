// The window model driven through its commands, on copies of the sample
// module: no toolkit, no display.
#include "window/window_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/temp_dir.h"

namespace zce {
namespace {

using test::ReadFile;
using test::TempDir;

// The model takes and gives folders as UTF-8 strings, not as paths.
std::string Folder(const TempDir& dir) { return Utf8OfPath(dir.path()); }

// Each test gets a copy of its own, because some of them delete, rewrite or add files in the
// module folder.
void CopySample(const TempDir& dir) {
  for (const std::filesystem::path& file : test::SampleModuleFiles()) {
    std::filesystem::copy_file(file, dir.path() / file.filename());
  }
}

// Looks for the kind only; tests that care about the order or the number of effects index the list
// themselves.
bool Has(const std::vector<Effect>& effects, Effect::Kind kind) {
  return std::any_of(effects.begin(), effects.end(), [&](const Effect& e) { return e.kind == kind; });
}

// The prompts among the effects, in order.
std::vector<Prompt> Prompts(const std::vector<Effect>& effects) {
  std::vector<Prompt> prompts;
  for (const Effect& effect : effects) {
    if (effect.kind == Effect::Kind::kPrompt) prompts.push_back(effect.prompt);
  }
  return prompts;
}

// A model with the sample module loaded from a copy.
class LoadedModelTest : public ::testing::Test {
 protected:
  // TakeEffects also empties the queue, so a test starts with no effect of the load left over. A
  // failed ASSERT here keeps the test body from running.
  void SetUp() override {
    CopySample(module_);
    model_.SetFolder(Folder(module_));
    model_.LoadModule();
    std::vector<Prompt> prompts = Prompts(model_.TakeEffects());
    ASSERT_EQ(prompts.size(), 1u);
    ASSERT_EQ(prompts[0].text, "读取完成!") << prompts[0].details;
  }

  // Declared before the model, so it is destroyed after it and the folder object outlives its
  // user.
  TempDir module_;
  WindowModel model_{{}, CodePage()};
};

// Selecting a code tab converts the page that was left into the page that is shown; the texts,
// label, effects and undo steps are followed over three such changes.
TEST(WindowModelTest, ConvertsBothWaysByTabAndUndoesTheReplacement) {
  WindowModel model{{}, CodePage()};
  EXPECT_EQ(model.tab(), Tab::kModuleCode);
  EXPECT_EQ(model.label(), "代码行数: ");
  model.EditPage(Page::kModuleCode, "(try_begin),\r\n");
  EXPECT_TRUE(model.HoldsUnconvertedText());
  model.SelectTab(Tab::kTextCode);
  EXPECT_EQ(model.page_text(Page::kTextCode), "4 0 ");
  EXPECT_EQ(model.label(), "Number of lines: 1 ");
  EXPECT_FALSE(model.HoldsUnconvertedText());
  std::vector<Effect> effects = model.TakeEffects();
  // Only the replaced page is reported. The tab was chosen from outside, so no kShowTab comes
  // back, unlike after JumpToError.
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].kind, Effect::Kind::kPageReplaced);
  EXPECT_EQ(effects[0].page, Page::kTextCode);
  EXPECT_TRUE(effects[0].undoable);

  // Two operations on one line are accepted. They come back from the round trip one to a line, as
  // "4 0 \r\n3 0 ".
  model.EditPage(Page::kTextCode, "4 0 3 0 ");
  EXPECT_TRUE(model.text_code_edited());
  model.SelectTab(Tab::kModuleCode);
  EXPECT_EQ(model.page_text(Page::kModuleCode), "(try_begin),\r\n(try_end),\r\n");
  EXPECT_EQ(model.label(), "Number of lines: 2 ");
  // Converts again although the module page was not touched, which rewrites the numbers in the
  // standard layout and clears the edited mark.
  model.SelectTab(Tab::kTextCode);
  EXPECT_EQ(model.page_text(Page::kTextCode), "4 0 \r\n3 0 ");
  EXPECT_FALSE(model.text_code_edited());

  // The replacements undo one by one, as the user's change.
  model.TakeEffects();
  // Takes back the last replacement only, so the text is what was typed before it, and the page
  // counts as typed again.
  EXPECT_TRUE(model.UndoReplacement(Page::kTextCode));
  EXPECT_EQ(model.page_text(Page::kTextCode), "4 0 3 0 ");
  EXPECT_TRUE(Has(model.TakeEffects(), Effect::Kind::kPageReplaced));
  EXPECT_TRUE(model.typed(Page::kTextCode));
  EXPECT_TRUE(model.UndoReplacement(Page::kModuleCode));
  EXPECT_EQ(model.page_text(Page::kModuleCode), "(try_begin),\r\n");
  // The module page was replaced once, so a second undo finds nothing.
  EXPECT_FALSE(model.UndoReplacement(Page::kModuleCode));
  model.TakeEffects();

  // The Decode tab converts nothing; a face's own undo keeps none.
  model.SetUndoDepth(0);
  model.SelectTab(Tab::kDecode);
  EXPECT_TRUE(model.TakeEffects().empty());
  EXPECT_FALSE(model.UndoReplacement(Page::kTextCode));
}

// The numbers do not hold the name of a local variable; the model brings it back as long as the
// numbers are the ones it made itself.
TEST(WindowModelTest, LocalNamesSurviveTheRoundTripUntilTextCodeIsEdited) {
  WindowModel model{{}, CodePage()};
  model.EditPage(Page::kModuleCode, "(assign, \":target\", 5),\r\n");
  model.SelectTab(Tab::kTextCode);
  const std::string numbers = model.page_text(Page::kTextCode);
  model.SelectTab(Tab::kModuleCode);
  EXPECT_EQ(model.page_text(Page::kModuleCode), "(assign, \":target\", 5),\r\n");
  model.SelectTab(Tab::kTextCode);
  // One added blank is already an edit. After it the remembered names no longer apply, and the
  // variable is named by its index, :var_0.
  model.EditPage(Page::kTextCode, numbers + " ");
  model.SelectTab(Tab::kModuleCode);
  EXPECT_EQ(model.page_text(Page::kModuleCode), "(assign, \":var_0\", 5),\r\n");
}

// Follows one error on each page: where the label and the jump point, and which page may be
// converted over which while the error stands.
TEST(WindowModelTest, FailedConversionKeepsTheTextAndJumpsToItsLine) {
  WindowModel model{{}, CodePage()};
  model.EditPage(Page::kModuleCode, "(try_begin),\r\n(try_end),\r\n");
  model.SelectTab(Tab::kTextCode);
  const std::string numbers = model.page_text(Page::kTextCode);
  model.SelectTab(Tab::kModuleCode);
  model.TakeEffects();

  const std::string typed = "(try_begin),\r\n(assign, reg1, \"no_such_thing\"),\r\n(try_end),\r\n";
  model.EditPage(Page::kModuleCode, typed);
  // The tab changes even though the conversion fails; only the replacement of the page is left
  // out.
  model.SelectTab(Tab::kTextCode);
  // The tab asked for, with what it had; the error on the label.
  EXPECT_EQ(model.tab(), Tab::kTextCode);
  EXPECT_EQ(model.page_text(Page::kTextCode), numbers);
  EXPECT_EQ(model.label(), "Error found on line 2: Unknown Paramter \"no_such_thing\"");
  EXPECT_TRUE(model.CanJumpToError());
  EXPECT_TRUE(model.HoldsUnconvertedText());
  // No page was replaced and no prompt is shown, so the label alone reports the error.
  EXPECT_TRUE(model.TakeEffects().empty());

  // Back on the page that failed, and after a visit to Decode: not converted over.
  model.SelectTab(Tab::kModuleCode);
  model.SelectTab(Tab::kDecode);
  model.SelectTab(Tab::kModuleCode);
  EXPECT_EQ(model.page_text(Page::kModuleCode), typed);
  EXPECT_TRUE(model.TakeEffects().empty());

  // The jump: the page of the error to the front, its line selected.
  model.SelectTab(Tab::kTextCode);
  model.JumpToError();
  std::vector<Effect> effects = model.TakeEffects();
  // The order matters here: the page comes to the front first, then the line on it is selected.
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0].kind, Effect::Kind::kShowTab);
  EXPECT_EQ(effects[0].tab, Tab::kModuleCode);
  EXPECT_EQ(effects[1].kind, Effect::Kind::kSelectLine);
  EXPECT_EQ(effects[1].page, Page::kModuleCode);
  EXPECT_EQ(effects[1].line, 2);
  EXPECT_EQ(model.tab(), Tab::kModuleCode);

  // Once the other page is edited, it converts as always.
  model.SelectTab(Tab::kTextCode);
  // The edit makes Text_Code the newer source, so its three operations now replace the module text
  // that failed.
  model.EditPage(Page::kTextCode, numbers + "\r\n4 0 ");
  model.SelectTab(Tab::kModuleCode);
  EXPECT_EQ(model.page_text(Page::kModuleCode), "(try_begin),\r\n(try_end),\r\n(try_begin),\r\n");
  EXPECT_EQ(model.label(), "Number of lines: 3 ");

  // Bad numbers: the error is on Text_Code; editing that page clears it.
  model.SelectTab(Tab::kTextCode);
  model.EditPage(Page::kTextCode, "4 0\r\n31 7 1");
  model.SelectTab(Tab::kModuleCode);
  EXPECT_EQ(model.error_page(), Page::kTextCode);
  EXPECT_EQ(model.error_line(), 2);
  EXPECT_EQ(model.operation_count(), 3);  // the last conversion's, not the failed one's
  model.SelectTab(Tab::kTextCode);
  EXPECT_EQ(model.page_text(Page::kTextCode), "4 0\r\n31 7 1");
  // The edit alone clears the error. The line still announces seven parameters and holds two, but
  // it is not read before the next conversion.
  model.EditPage(Page::kTextCode, "4 0\r\n31 7 1 0");
  EXPECT_EQ(model.label(), "代码行数: ");
  EXPECT_FALSE(model.CanJumpToError());
  model.TakeEffects();
  // Without an error the jump neither changes the tab nor selects a line.
  model.JumpToError();
  EXPECT_TRUE(model.TakeEffects().empty());
}

TEST(WindowModelTest, TypedTextSurvivesAVisitToDecode) {
  WindowModel model{{}, CodePage()};
  // Gives Text_Code a text that differs from the module page, so a wrong conversion after the
  // visit to Decode would show up as (try_end).
  model.SetPageText(Page::kTextCode, "3 0 ");
  model.EditPage(Page::kModuleCode, "(try_begin),");
  model.SelectTab(Tab::kDecode);
  model.SelectTab(Tab::kModuleCode);
  EXPECT_EQ(model.page_text(Page::kModuleCode), "(try_begin),");
  model.SelectTab(Tab::kTextCode);
  EXPECT_EQ(model.page_text(Page::kTextCode), "4 0 ");
  // This time Text_Code was the last code page shown, so passing through Decode still converts it.
  // The line break added after (try_begin), shows that it did.
  model.SelectTab(Tab::kDecode);
  model.SelectTab(Tab::kModuleCode);
  EXPECT_EQ(model.page_text(Page::kModuleCode), "(try_begin),\r\n");
}

// The file form puts the number of operations in front: two operations make a text that begins
// with "2 ".
TEST(WindowModelTest, CopiesTheFileFormOrSaysWhyNot) {
  WindowModel model{{}, CodePage()};
  model.SetPageText(Page::kTextCode, "4 0\r\n3 0");
  model.CopyFileForm();
  std::vector<Effect> effects = model.TakeEffects();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].kind, Effect::Kind::kCopyToClipboard);
  EXPECT_EQ(effects[0].text.substr(0, 2), "2 ");
  EXPECT_NE(model.label().find(": 2 个操作"), std::string::npos) << model.label();
  model.SetPageText(Page::kTextCode, "4 0\r\n31 7 1");
  model.CopyFileForm();
  // On a failure nothing reaches the clipboard, and the error is kept as for a conversion.
  EXPECT_TRUE(model.TakeEffects().empty());
  EXPECT_EQ(model.error_page(), Page::kTextCode);
  EXPECT_EQ(model.error_line(), 2);
}

TEST(WindowModelTest, ClosingAsksWhileTypedTextWouldBeLost) {
  {
    WindowModel model{{}, CodePage()};
    // Nothing has been typed, so the window closes at once without a question.
    model.RequestClose();
    EXPECT_TRUE(model.closed());
    EXPECT_TRUE(Has(model.TakeEffects(), Effect::Kind::kClose));
  }
  WindowModel model{{}, CodePage()};
  model.EditPage(Page::kModuleCode, "(try_begin),");
  // The model only records the question here; nothing is closed until Answer is called.
  model.RequestClose();
  std::vector<Prompt> prompts = Prompts(model.TakeEffects());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].kind, Prompt::Kind::kCloseWindow);
  EXPECT_EQ(prompts[0].action, "关闭");
  EXPECT_EQ(prompts[0].decline, "取消");
  ASSERT_TRUE(model.pending_question());
  model.Answer(false);
  EXPECT_FALSE(model.closed());
  // An answer uses up the question, so the next close has to ask again.
  EXPECT_FALSE(model.pending_question());
  EXPECT_TRUE(model.TakeEffects().empty());
  // An answer with no question asked does nothing.
  model.Answer(true);
  EXPECT_FALSE(model.closed());
  model.RequestClose();
  model.Answer(true);
  EXPECT_TRUE(model.closed());
  EXPECT_TRUE(Has(model.TakeEffects(), Effect::Kind::kClose));
}

TEST(WindowModelTest, FailedLoadGivesItsReasonsAndDisablesDecoding) {
  WindowModel model{{}, CodePage()};
  EXPECT_FALSE(model.decode_enabled());
  EXPECT_NE(model.disabled_reason().find("载入模组"), std::string::npos);
  // The folder exists but holds none of the module's files, so every file the load needs is
  // missing.
  TempDir empty;
  model.SetFolder(Folder(empty));
  model.LoadModule();
  std::vector<Effect> effects = model.TakeEffects();
  EXPECT_TRUE(Has(effects, Effect::Kind::kDecodeChanged));
  // The folder of a failed load does not enter the recent folders, so there is nothing to save.
  EXPECT_FALSE(Has(effects, Effect::Kind::kSettingsChanged));  // not remembered
  std::vector<Prompt> prompts = Prompts(effects);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].text, "读取失败!");
  // rfind with position 0 tests how the text begins. The check for scripts.txt below shows that
  // the load goes on after the first missing file and collects the reasons.
  EXPECT_EQ(prompts[0].details.rfind("item_kinds1.txt: could not be opened: No such file or directory\n", 0), 0u)
      << prompts[0].details;
  EXPECT_NE(prompts[0].details.find("\nscripts.txt: could not be opened"), std::string::npos);
  EXPECT_EQ(model.disabled_reason(), "读取失败!\n" + prompts[0].details);
  EXPECT_TRUE(model.recent_folders().empty());

  // The commands do nothing while disabled.
  model.SelectFile("scripts.txt");
  model.OutputAsSource();
  model.DecompileAll();
  model.OutputListing();
  model.OpenBlock("script:game_start");
  EXPECT_TRUE(model.TakeEffects().empty());
  EXPECT_FALSE(std::filesystem::exists(empty.path() / "source_res"));

  // A good load, then a failed one: nothing of the half-loaded module stays.
  TempDir module;
  CopySample(module);
  model.SetFolder(Folder(module));
  model.LoadModule();
  EXPECT_TRUE(model.decode_enabled());
  EXPECT_EQ(model.file_list().size(), 27u);
  EXPECT_EQ(model.file_list().front(), "actions.txt");
  EXPECT_EQ(model.recent_folders(), std::vector<std::string>{Folder(module)});
  // One missing file is enough to fail the whole load, and the reasons then name just this file.
  std::filesystem::remove(module.path() / "troops.txt");
  model.TakeEffects();
  model.LoadModule();
  prompts = Prompts(model.TakeEffects());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].text, "读取失败!");
  EXPECT_EQ(model.disabled_reason(), "读取失败!\ntroops.txt: could not be opened: No such file or directory");
  EXPECT_FALSE(model.decode_enabled());
  // The failed load also drops the data of the earlier good one, so "trp_player" is unknown again
  // in the conversion below.
  EXPECT_EQ(model.database().scripts, nullptr);
  model.EditPage(Page::kModuleCode, "(assign, reg1, \"trp_player\"),\r\n");
  model.SelectTab(Tab::kTextCode);
  EXPECT_EQ(model.label(), "Error found on line 1: Unknown Paramter \"trp_player\"");
}

TEST_F(LoadedModelTest, ConversionsSeeTheModuleAndALoadClearsTheError) {
  model_.EditPage(Page::kModuleCode, "(assign, reg1, \"trp_player\"),\r\n");
  model_.SelectTab(Tab::kTextCode);
  // With the module loaded the name converts: reg1 becomes 2^56 + 1 and "trp_player" becomes 5
  // times 2^56.
  EXPECT_EQ(model_.page_text(Page::kTextCode), "2133 2 72057594037927937 360287970189639680 ");
  model_.SelectTab(Tab::kModuleCode);
  model_.EditPage(Page::kModuleCode, "(assign, reg1, \"no_such\"),\r\n");
  model_.SelectTab(Tab::kTextCode);
  EXPECT_TRUE(model_.CanJumpToError());
  // A load can change which names are known, so the old error no longer holds and the label falls
  // back to its first text.
  model_.LoadModule();
  EXPECT_EQ(model_.label(), "代码行数: ");
  EXPECT_FALSE(model_.CanJumpToError());
}

TEST_F(LoadedModelTest, OutputAsSourceNamesTheFileItWrote) {
  model_.OutputAsSource();  // nothing chosen
  EXPECT_TRUE(model_.TakeEffects().empty());
  model_.SelectFile("scripts.txt");
  model_.OutputAsSource();
  std::vector<Prompt> prompts = Prompts(model_.TakeEffects());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].text, "Done.\r\n" + Utf8OfPath(module_.path() / "module_scripts.py"));
  EXPECT_TRUE(std::filesystem::exists(module_.path() / "module_scripts.py"));
  // The file is removed after the load, so the output fails only because it reads the file from
  // the folder again.
  std::filesystem::remove(module_.path() / "conversation.txt");
  model_.SelectFile("conversation.txt");
  model_.OutputAsSource();
  prompts = Prompts(model_.TakeEffects());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].text, "Failed to create file.");
  EXPECT_EQ(prompts[0].details, "conversation.txt: could not be opened: No such file or directory");
}

TEST_F(LoadedModelTest, DecompileAllOffersToOpenTheFolderAndReportsFailures) {
  std::vector<std::string> progress;
  model_.SetDecompileProgress([&](std::string_view name, size_t done, size_t total) {
    progress.push_back(std::string(name) + " " + std::to_string(done) + "/" + std::to_string(total));
  });
  model_.DecompileAll();
  std::vector<Prompt> prompts = Prompts(model_.TakeEffects());
  ASSERT_EQ(prompts.size(), 1u);
  const std::string output = Utf8OfPath(module_.path() / "source_res");
  EXPECT_EQ(prompts[0].kind, Prompt::Kind::kOpenDecompiled);
  EXPECT_EQ(prompts[0].text, "Done. Find the decoded source in the following folder:\r\n" + output);
  EXPECT_EQ(prompts[0].action, "打开文件夹");
  EXPECT_EQ(progress.size(), 27u);
  // The text from the first blank on is the counter, so the last call must report 27 of 27.
  EXPECT_EQ(progress.back().substr(progress.back().find(' ')), " 27/27");
  // The model does not open the folder itself; a yes becomes an effect that carries the path.
  model_.Answer(true);
  std::vector<Effect> effects = model_.TakeEffects();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].kind, Effect::Kind::kOpenFolder);
  EXPECT_EQ(effects[0].text, output);

  // A failed run only tells, with each file's reason.
  std::filesystem::remove(module_.path() / "conversation.txt");
  // One file fails and the other 26 are still written. The message is no question, so no answer is
  // pending afterwards.
  model_.DecompileAll();
  prompts = Prompts(model_.TakeEffects());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_FALSE(prompts[0].IsQuestion());
  EXPECT_EQ(prompts[0].text, "Failed. Find the decoded source in the following folder:\r\n" + output +
                                 "\r\n26 of 27 files written; failed: conversation.txt (conversation.txt: could "
                                 "not be opened: No such file or directory)");
  EXPECT_FALSE(model_.pending_question());
}

TEST_F(LoadedModelTest, DecompileAllAsksAboutTheModuleSystemFolderAndNamesWhatItKept) {
  TempDir tree;
  tree.Write("header_operations.py", "my_new_op = 2710\n");
  tree.Write("module_constants.py", "slot_troop_mine = 30\n");
  model_.SetModuleSystemFolder(Folder(tree));
  ASSERT_TRUE(model_.ApplyModuleSystem());
  EXPECT_EQ(model_.settings().module_system_folder, Folder(tree));
  model_.TakeEffects();

  // Declined: into source_res.
  model_.DecompileAll();
  std::vector<Prompt> prompts = Prompts(model_.TakeEffects());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].kind, Prompt::Kind::kDecompileInto);
  EXPECT_EQ(prompts[0].action, "写入模组系统文件夹");
  EXPECT_EQ(prompts[0].decline, "写入 source_res");
  EXPECT_NE(prompts[0].text.find(Folder(tree)), std::string::npos) << prompts[0].text;
  // The two files written above are not among those a run would replace, so the count is 0.
  EXPECT_NE(prompts[0].text.find("已有的 0 个文件"), std::string::npos) << prompts[0].text;
  // No is not a cancel here: it chooses source_res and runs. The question about opening the folder
  // follows, and the next Answer(false) is for that one.
  model_.Answer(false);
  EXPECT_TRUE(std::filesystem::exists(module_.path() / "source_res" / "module_scripts.py"));
  EXPECT_FALSE(std::filesystem::exists(tree.path() / "module_scripts.py"));
  model_.Answer(false);  // not opened

  // Accepted: into the tree; a second run names what it replaces and keeps.
  model_.DecompileAll();
  model_.Answer(true);
  ASSERT_TRUE(std::filesystem::exists(tree.path() / "module_scripts.py"));
  // Declines to open the folder, so that no question is left pending before the next run.
  model_.Answer(false);
  // Stands for an edit by hand between two runs; the second run must notice that the file is no
  // longer what the first one wrote.
  tree.Write("module_scripts.py", "# my edit\r\n");
  model_.TakeEffects();
  model_.DecompileAll();
  prompts = Prompts(model_.TakeEffects());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].text.find("已有的 51 个文件"), std::string::npos) << prompts[0].text;
  model_.Answer(true);
  prompts = Prompts(model_.TakeEffects());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].text.find("module_scripts.py: changed since it was written; the old file is kept as "
                                 "module_scripts.py.bak"),
            std::string::npos)
      << prompts[0].text;
  // The edited file was replaced, but its text survives in the .bak file.
  EXPECT_EQ(ReadFile(tree.path() / "module_scripts.py.bak"), "# my edit\r\n");
}

TEST_F(LoadedModelTest, RecordListOpensABlockAndWritesItBackAfterTheQuestion) {
  // A loaded module is not enough for writing back: a block has to be opened first.
  EXPECT_FALSE(model_.write_back_enabled());
  model_.SelectBlockFile("scripts.txt");
  std::vector<std::string> rows;
  for (const BlockRow& row : model_.block_rows()) rows.push_back(row.text);
  // A row holds the block's name and its number of operations; a script without operations is
  // listed too, with 0.
  EXPECT_EQ(rows, (std::vector<std::string>{"script:game_start 4", "script:count_items 12", "script:empty_hook 0",
                                            "script:show_greeting 2"}));
  const std::string game_start =
      "(assign, \"$g_sample_counter\", 0),\r\n"
      "(assign, \"$cheat_mode\", 0),\r\n"
      "(call_script, \"script_count_items\", \"trp_player\"),\r\n"
      "(display_message, \"str_welcome_to_town\"),\r\n";
  model_.SelectTab(Tab::kDecode);
  model_.TakeEffects();
  // Converts the block into the module page and brings that tab to the front, which the face
  // learns through kShowTab.
  model_.OpenBlock("script:game_start");
  EXPECT_EQ(model_.tab(), Tab::kModuleCode);
  EXPECT_EQ(model_.page_text(Page::kModuleCode), game_start);
  EXPECT_EQ(model_.open_block_label(), "script:game_start (scripts.txt)");
  EXPECT_TRUE(model_.write_back_enabled());
  EXPECT_TRUE(Has(model_.TakeEffects(), Effect::Kind::kShowTab));

  // The bytes before any write, to show that a no changes nothing and that the backup is exact.
  const std::string scripts = ReadFile(module_.path() / "scripts.txt");
  model_.EditPage(Page::kModuleCode, game_start + "(assign, \"$g_written_back\", 1),\r\n");
  // Works out the change and asks; the files are written only after a yes. The question already
  // names the global variable that variables.txt would gain.
  model_.WriteBack();
  std::vector<Prompt> prompts = Prompts(model_.TakeEffects());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].kind, Prompt::Kind::kWriteBack);
  EXPECT_NE(prompts[0].text.find("把 script:game_start 写回模组文件 scripts.txt?"), std::string::npos);
  EXPECT_NE(prompts[0].text.find(Utf8OfPath(module_.path() / "scripts.txt")), std::string::npos);
  EXPECT_NE(prompts[0].text.find("variables.txt: added \"$g_written_back\""), std::string::npos) << prompts[0].text;
  model_.Answer(false);
  EXPECT_EQ(ReadFile(module_.path() / "scripts.txt"), scripts);
  EXPECT_FALSE(std::filesystem::exists(module_.path() / "scripts.txt.bak"));

  model_.WriteBack();
  model_.TakeEffects();
  model_.Answer(true);
  prompts = Prompts(model_.TakeEffects());
  ASSERT_EQ(prompts.size(), 1u);
  // The block had 4 operations and one was added, so 5 are reported.
  EXPECT_EQ(prompts[0].text.rfind("scripts.txt: script:game_start replaced (5 operations)", 0), 0u) << prompts[0].text;
  EXPECT_EQ(model_.label().rfind("scripts.txt: script:game_start replaced", 0), 0u);
  EXPECT_EQ(ReadFile(module_.path() / "scripts.txt.bak"), scripts);
  // Read again: the list shows the new count, the new global converts.
  EXPECT_EQ(model_.block_rows().front().text, "script:game_start 5");
  model_.EditPage(Page::kModuleCode, "(assign, \"$g_written_back\", 2),\r\n");
  model_.SelectTab(Tab::kTextCode);
  EXPECT_FALSE(model_.CanJumpToError()) << model_.label();

  // A failing edit writes nothing and shows its line.
  model_.SelectTab(Tab::kModuleCode);
  model_.EditPage(Page::kModuleCode, "(assign, reg1, \"no_such\"),\r\n");
  model_.TakeEffects();
  // The text is converted before the question is asked, so a failing one ends at the error and no
  // prompt appears.
  model_.WriteBack();
  EXPECT_TRUE(Prompts(model_.TakeEffects()).empty());
  EXPECT_EQ(model_.error_page(), Page::kModuleCode);
  EXPECT_EQ(model_.error_line(), 1);
}

TEST_F(LoadedModelTest, ItemListingAndItsVariables) {
  const std::vector<std::string>& names = model_.variable_names();
  ASSERT_EQ(names.size(), 55u);
  // A name that is not found gives the index names.size(), which the next check catches before the
  // index is used.
  const size_t price = static_cast<size_t>(std::find(names.begin(), names.end(), "{price}") - names.begin());
  ASSERT_LT(price, names.size());
  model_.InsertVariable(price);
  // An index past the end is ignored, so just one effect is waiting below.
  model_.InsertVariable(names.size());  // none
  std::vector<Effect> effects = model_.TakeEffects();
  ASSERT_EQ(effects.size(), 1u);
  // The text goes out as an effect, so putting it into the template field is left to the face.
  EXPECT_EQ(effects[0].kind, Effect::Kind::kInsertIntoTemplate);
  EXPECT_EQ(effects[0].text, "{price}");

  model_.SetTemplate("{itemID} {price}\r\n");
  model_.OutputListing();
  effects = model_.TakeEffects();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].kind, Effect::Kind::kShowListing);
  EXPECT_EQ(effects[0].text.rfind("itm_", 0), 0u) << effects[0].text;
}

TEST(WindowModelTest, FoldersAreRememberedAndDroppedFoldersFillTheField) {
  WindowSettings settings;
  settings.recent_folders = {"/some/模组", "/other"};
  WindowModel model(settings, CodePage());
  // At the start the first remembered folder fills the field.
  EXPECT_EQ(model.folder(), "/some/模组");
  model.FolderChosen("/other");
  EXPECT_EQ(model.folder(), "/other");
  // A folder already in the list moves to the front and is not entered twice.
  EXPECT_EQ(model.recent_folders(), (std::vector<std::string>{"/other", "/some/模组"}));
  std::vector<Effect> effects = model.TakeEffects();
  EXPECT_TRUE(Has(effects, Effect::Kind::kSettingsChanged) && Has(effects, Effect::Kind::kFolderChanged));
  // 30 new folders on top of the two known ones go over the limit; the oldest drop out and the
  // newest, /f29, stands first.
  for (int i = 0; i < 30; ++i) model.FolderChosen("/f" + std::to_string(i));
  EXPECT_EQ(model.recent_folders().size(), kRecentFolderCount);
  EXPECT_EQ(model.recent_folders().front(), "/f29");

  TempDir dir;
  const std::string file = Utf8OfPath(dir.Write("scripts.txt", ""));
  model.SetFolder("/before");
  // Refused are a file, more than one path even if both are the same folder, an empty drop, and a
  // folder that does not exist.
  const std::vector<std::vector<std::string>> refused = {{file}, {Folder(dir), Folder(dir)}, {}, {"/no/such/模组"}};
  for (const std::vector<std::string>& paths : refused) {
    EXPECT_FALSE(WindowModel::AcceptsDrop(paths));
    EXPECT_FALSE(model.Drop(paths));
  }
  EXPECT_EQ(model.folder(), "/before");
  EXPECT_TRUE(model.Drop({Folder(dir)}));
  // A dropped folder is stored in normal form with the platform's separators, so the expected path
  // is built the same way.
  EXPECT_EQ(model.folder(), Utf8OfPath(dir.path().lexically_normal().make_preferred()));
}

TEST(WindowModelTest, ModuleSystemFolderIsReadRememberedAndReportedWhenBad) {
  TempDir tree;
  tree.Write("header_operations.py", "my_new_op = 2710\n");
  tree.Write("module_constants.py", "slot_troop_mine = 30\n");
  TempDir empty;
  WindowModel model{{}, CodePage()};
  // The folder exists but has no header_operations.py, and the prompt names that path.
  model.SetModuleSystemFolder(Folder(empty));
  EXPECT_FALSE(model.ApplyModuleSystem());
  std::vector<Prompt> prompts = Prompts(model.TakeEffects());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].text, "模组系统读取失败!\r\n" + Utf8OfPath(empty.path() / "header_operations.py") + ": is missing");
  EXPECT_EQ(model.module_system_names(), nullptr);

  // Read when the editing ends, only when the text changed.
  std::string padded = Folder(tree);
  // The blanks around the path are cut off before it is used: the settings at the end of the test
  // hold the path without them.
  padded.insert(padded.begin(), ' ');
  padded.push_back(' ');
  model.SetModuleSystemFolder(padded);
  model.ModuleSystemEditingFinished();
  EXPECT_NE(model.module_system_names(), nullptr);
  model.TakeEffects();
  // The text is the same as at the last reading, so nothing is read or reported again.
  model.ModuleSystemEditingFinished();
  EXPECT_TRUE(model.TakeEffects().empty());
  // 2710 is the number that header_operations.py gives to my_new_op, so this line is that
  // operation with the one parameter 5.
  model.EditPage(Page::kTextCode, "2710 1 5");
  // Module_Code is already the current tab, so the test leaves it and comes back to cause the
  // conversion.
  model.SelectTab(Tab::kDecode);
  model.SelectTab(Tab::kModuleCode);
  EXPECT_EQ(model.page_text(Page::kModuleCode), "(my_new_op, 5),\r\n");

  // The next start reads it from the settings.
  WindowModel again(model.settings(), CodePage());
  EXPECT_EQ(again.module_system_folder(), Folder(tree));
  EXPECT_NE(again.module_system_names(), nullptr);
}

}  // namespace
}  // namespace zce
