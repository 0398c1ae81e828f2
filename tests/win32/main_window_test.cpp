// The Win32 window driven by messages, as a user would drive it: page texts
// set, buttons pressed, tabs switched; questions answered by the test.
#include "win32/main_window.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <shlobj.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "model/codepage.h"
#include "model/platform.h"
#include "win32/fonts.h"
#include "win32/text_codec.h"

namespace zce::win32 {
namespace {

namespace fs = std::filesystem;

// The sample in the source tree is only read; tests work on copies of it in their scratch folder.
const fs::path kSample = fs::path(ZCE_SOURCE_DIR) / "examples" / "sample_module";

// Takes the place of the real message boxes and folder pickers, which would wait for a user and
// stop the test. What would have been shown is kept in order, messages and questions in one list.
class RecordingDialogs : public Dialogs {
 public:
  struct Shown {
    std::wstring text;
    std::wstring details;
    bool question = false;
  };

  void ShowMessage(HWND, const std::wstring&, const std::wstring& text, const std::wstring& details) override {
    shown.push_back({text, details, false});
  }
  bool Ask(HWND, const std::wstring&, const std::wstring& text, const std::wstring&, const std::wstring&) override {
    shown.push_back({text, {}, true});
    // With no answer prepared a question is declined, so a test that expects a write or a close
    // has to queue its consent first.
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::optional<std::wstring> PickFolder(HWND, const std::wstring&, const std::wstring&) override { return folder; }
  void OpenFolder(const std::wstring& path) override { opened.push_back(path); }

  std::vector<Shown> shown;
  // Used from the front, one per question: {true, false} accepts the first and declines the
  // second.
  std::deque<bool> answers;
  // Unset, it stands for a picker that was cancelled.
  std::optional<std::wstring> folder;
  std::vector<std::wstring> opened;
};

std::wstring WindowText(HWND window) {
  // One more than the length, for the closing null that GetWindowTextW writes. For "Decode" the
  // buffer has 7 characters, the call returns 6, and the resize cuts the null off again.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring W(const char* utf8) { return WideFromUtf8(utf8); }

// Shown when its window is (the test leaves the main window hidden).
bool Shown(HWND control) { return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

// Presses a key as the message loop sees it, with Ctrl and Shift as given.
bool Press(MainWindow& window, HWND target, WPARAM key, bool control = false, bool shift = false) {
  // Starts from the present state of all keys, so only Ctrl and Shift are changed by the test.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // The high bit, 0x80, marks a key as held down.
  keys[VK_CONTROL] = control ? 0x80 : 0;
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  MSG message{};
  message.hwnd = target;
  message.message = WM_KEYDOWN;
  message.wParam = key;
  // The message is handed straight to the window's key handling, with no queue in between. The
  // result tells whether the window took the key; it is not dispatched to the control otherwise.
  const bool handled = window.PreTranslate(message);
  // Both keys are released again, or the next press would still count as a shortcut.
  keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  return handled;
}

// Gives each test a scratch folder with its own settings file and a hidden window whose dialogs
// are recorded. The helpers send the messages a control would send, since nobody clicks here.
class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    // The process id keeps test programs running side by side apart, the counter the tests within
    // one of them.
    scratch_ = fs::temp_directory_path() /
               ("zce_win32_test_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++run));
    fs::create_directories(scratch_);
    Open();
  }
  void TearDown() override {
    // The window is destroyed before the folder with its settings and module is removed. A failed
    // removal is ignored, so leftovers do not fail a test.
    window_.reset();
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }

  void Open() {
    // Tests also call this a second time to imitate a restart. The old window has to be gone
    // before the new one reads the same settings.ini.
    window_.reset();
    window_ = std::make_unique<MainWindow>(GetModuleHandleW(nullptr), &dialogs_, IniSettings(scratch_ / "settings.ini"),
                                           CodePage());
    // Left hidden: under Wine without a window manager a shown window
    // takes seconds to close.
    if (!IsWindow(window_->Handle())) GTEST_SKIP() << "no window: Wine draws windows on an X server (start Xvfb and set DISPLAY)";
  }

  // A copy of the sample module (without its decompiled sources).
  fs::path CopySample(const std::vector<std::string>& leave_out = {}) {
    // Calling this twice in one test would fail on the files already there, as copy_file does not
    // overwrite by default.
    const fs::path folder = scratch_ / "module";
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(kSample)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = PathToUtf8(entry.path().filename());
      // Files named in leave_out are missing from the copy, which makes a load fail in a known
      // way.
      if (std::find(leave_out.begin(), leave_out.end(), name) != leave_out.end()) continue;
      fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    return folder;
  }

  void SetPage(Page page, const std::wstring& text) {
    // SendMessageW returns after the control has handled the text, so a test can switch tabs or
    // read the page at once.
    SendMessageW(window_->PageView(page).Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  std::wstring PageText(Page page) { return window_->PageView(page).Text(); }
  // Setting the selection by message does not make the tab control notify its parent. The
  // notification is therefore sent by hand; without it no page would be switched or converted.
  void SelectTab(Tab tab) {
    TabCtrl_SetCurSel(window_->Tabs(), static_cast<int>(tab));
    NMHDR header{window_->Tabs(), static_cast<UINT_PTR>(GetDlgCtrlID(window_->Tabs())), TCN_SELCHANGE};
    SendMessageW(window_->Handle(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  }
  // Returns once the button's command has run, so its dialogs are already recorded on the next
  // line.
  void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
  void Load(const fs::path& folder) {
    SetWindowTextW(window_->FolderBox(), folder.c_str());
    Click(window_->LoadButton());
  }
  std::wstring Label() { return WindowText(window_->Label()); }

  fs::path scratch_;
  RecordingDialogs dialogs_;
  // Declared after dialogs_, whose address it holds, so it is destroyed first.
  std::unique_ptr<MainWindow> window_;
};

TEST_F(Win32WindowTest, StartsWithTheTabsButtonsAndLabel) {
  EXPECT_EQ(WindowText(window_->Handle()), L"ZorCodeEditor");
  ASSERT_EQ(TabCtrl_GetItemCount(window_->Tabs()), 3);
  const wchar_t* names[] = {L"Module_System_Code", L"Text_Code", L"Decode"};
  for (int i = 0; i < 3; ++i) {
    wchar_t name[64] = {};
    TCITEMW item{};
    // The mask asks for the text alone; the buffer and its size have to be given along with it.
    item.mask = TCIF_TEXT;
    item.pszText = name;
    item.cchTextMax = 64;
    TabCtrl_GetItem(window_->Tabs(), i, &item);
    EXPECT_STREQ(name, names[i]);
  }
  EXPECT_EQ(WindowText(window_->BrowseButton()), W("浏览..."));
  EXPECT_EQ(WindowText(window_->LoadButton()), W("载入模组"));
  EXPECT_EQ(WindowText(window_->ModuleSystemBrowse()), W("浏览..."));
  EXPECT_EQ(WindowText(window_->OutputButton()), W("输出为源代码"));
  EXPECT_EQ(WindowText(window_->DecompileButton()), W("反编译全部"));
  EXPECT_EQ(WindowText(window_->WriteBackButton()), W("写回模组"));
  EXPECT_EQ(Label(), W("代码行数: "));
  // Nothing loaded: the Decode commands wait for a load, and say so.
  EXPECT_FALSE(IsWindowEnabled(window_->DecompileButton()));
  EXPECT_FALSE(IsWindowEnabled(window_->WriteBackButton()));
  // The reason has to name the command that lifts it, which is the load button's own text.
  EXPECT_NE(WindowText(window_->DisabledReason()).find(W("载入模组")), std::wstring::npos);
}

TEST_F(Win32WindowTest, TheChineseTextsHaveAFontWithTheirGlyphs) {
  // A face the system lacks would draw boxes in place of the characters.
  EXPECT_TRUE(HasFontFamily(window_->UiFace().c_str())) << Utf8FromWide(window_->UiFace());
  HDC dc = GetDC(window_->LoadButton());
  // The button's own font is only borrowed here: the old object is selected back before the device
  // context is released, and the font is not deleted.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window_->LoadButton(), WM_GETFONT, 0, 0)));
  const std::wstring text = W("载入模组浏览反编译全部");
  std::vector<WORD> glyphs(text.size());
  // With this flag a character the font lacks comes back as 0xFFFF, not as the index of its
  // default box.
  GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, old);
  ReleaseDC(window_->LoadButton(), dc);
  for (size_t i = 0; i < glyphs.size(); ++i) EXPECT_NE(glyphs[i], 0xFFFF) << "no glyph for character " << i;
}

// Sends the message Windows sends when a window reaches a screen of another DPI, here with twice
// the present value, and compares sizes before and after.
TEST_F(Win32WindowTest, AMoveToAScreenOfAnotherDpiScalesTheControlsAndFonts) {
  auto height = [](HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    return rect.bottom - rect.top;
  };
  auto font_height = [](HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
  };
  const UINT dpi = GetDpiForWindow(window_->Handle());
  const int button = height(window_->LoadButton());
  const LONG text = font_height(window_->LoadButton());
  const LONG code = font_height(window_->PageView(Page::kModuleCode).Edit());
  // A window of 900 by 640 at 96 DPI, scaled to the new value: from 96 to 192 DPI this gives 1800
  // by 1280.
  RECT suggested{0, 0, MulDiv(900, 2 * dpi, 96), MulDiv(640, 2 * dpi, 96)};
  SendMessageW(window_->Handle(), WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi), reinterpret_cast<LPARAM>(&suggested));
  // Scaling rounds to whole pixels, so one pixel of difference is allowed.
  EXPECT_NEAR(height(window_->LoadButton()), 2 * button, 1);
  EXPECT_NEAR(font_height(window_->LoadButton()), 2 * text, 1);
  EXPECT_NEAR(font_height(window_->PageView(Page::kModuleCode).Edit()), 2 * code, 1);
}

TEST_F(Win32WindowTest, ConvertsBothWaysWithTheModulesNames) {
  Load(CopySample());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, W("读取完成!"));
  EXPECT_TRUE(IsWindowEnabled(window_->DecompileButton()));

  SelectTab(Tab::kTextCode);
  // Two operations on one line; the operand count 2 tells where the second begins.
  // 144115188075855879 is 2^57 + 7, shown by name because the module is loaded, and
  // 72057594037927937 is 2^56 + 1, which is reg1.
  SetPage(Page::kTextCode, L"2133 2 144115188075855879 0 2133 2 72057594037927937 5");
  SelectTab(Tab::kModuleCode);
  EXPECT_EQ(PageText(Page::kModuleCode), L"(assign, \"$g_sample_counter\", 0),\n(assign, reg1, 5),\n");
  EXPECT_EQ(Label(), L"Number of lines: 2 ");

  // The way back uses the same numbers: $cheat_mode becomes 2^57 + 6 and reg2 becomes 2^56 + 2.
  // The last line has no line end, which must not lose its operation.
  SetPage(Page::kModuleCode, L"(assign, \"$cheat_mode\", 1),\n(assign, reg2, 7),");
  SelectTab(Tab::kTextCode);
  // One operation per line on the Text_Code page.
  EXPECT_EQ(PageText(Page::kTextCode), L"2133 2 144115188075855878 1 \n2133 2 72057594037927938 7 ");
  EXPECT_EQ(Label(), L"Number of lines: 2 ");
  // The gutter numbers operations on Text_Code.
  EXPECT_EQ(TabCtrl_GetCurSel(window_->Tabs()), 1);
}

TEST_F(Win32WindowTest, AFailedConversionKeepsTheTextAndF8GoesToItsLine) {
  const std::wstring typed = L"(assign, reg1, 5),\n(no_such_op, reg1, 5),";
  // The order matters: the Module_System_Code page is set last, so it is the one that is converted
  // when the tab changes.
  SetPage(Page::kTextCode, L"2133 2 72057594037927937 9");
  SetPage(Page::kModuleCode, typed);
  SelectTab(Tab::kTextCode);
  // The tab does change although the conversion failed; only the text of the target page is left
  // as it was.
  EXPECT_EQ(TabCtrl_GetCurSel(window_->Tabs()), 1);
  EXPECT_EQ(PageText(Page::kTextCode), L"2133 2 72057594037927937 9");
  EXPECT_EQ(PageText(Page::kModuleCode), typed);
  EXPECT_EQ(Label(), L"Error found on line 2: Unknown Operation");

  // Back on the page that failed: its text is not converted over.
  SelectTab(Tab::kModuleCode);
  // Going back must not convert the older Text_Code content over the text that still holds the
  // mistake.
  EXPECT_EQ(PageText(Page::kModuleCode), typed);
  SelectTab(Tab::kTextCode);
  // Pressed on the other page, so F8 has to change the tab before it can select the line.
  Press(*window_, window_->PageView(Page::kTextCode).Edit(), VK_F8);
  EXPECT_EQ(TabCtrl_GetCurSel(window_->Tabs()), 0);
  EXPECT_TRUE(Shown(window_->PageView(Page::kModuleCode).Handle()));
  CHARRANGE selection{};
  SendMessageW(window_->PageView(Page::kModuleCode).Edit(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  EXPECT_EQ(selection.cpMin, 19);
  EXPECT_EQ(selection.cpMax, static_cast<LONG>(typed.size()));
}

TEST_F(Win32WindowTest, ALoadThatFailsNamesEachFileAndDisablesDecode) {
  // Two files are missing, so the details show whether loading goes on to name the second after
  // the first has failed.
  Load(CopySample({"scripts.txt", "troops.txt"}));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, W("读取失败!"));
  EXPECT_NE(dialogs_.shown[0].details.find(L"scripts.txt"), std::wstring::npos);
  EXPECT_NE(dialogs_.shown[0].details.find(L"troops.txt"), std::wstring::npos);
  SelectTab(Tab::kDecode);
  EXPECT_FALSE(IsWindowEnabled(window_->DecompileButton()));
  EXPECT_TRUE(Shown(window_->DisabledReason()));
  const std::wstring reason = WindowText(window_->DisabledReason());
  // The reason beside the disabled commands now tells of the failure, no longer of a load still to
  // be done.
  EXPECT_NE(reason.find(W("读取失败!")), std::wstring::npos);
  EXPECT_NE(reason.find(L"troops.txt"), std::wstring::npos);
  // The pages convert as before any load.
  SelectTab(Tab::kTextCode);
  SetPage(Page::kTextCode, L"2133 2 144115188075855879 0");
  SelectTab(Tab::kModuleCode);
  // The same operand reads $g_sample_counter with a module loaded. After the failed load no names
  // are kept, and only its index 7 is left to show.
  EXPECT_EQ(PageText(Page::kModuleCode), L"(assign, \"$var_7\", 0),\n");
}

TEST_F(Win32WindowTest, DecompileAllWritesEveryFileAndOffersTheFolder) {
  const fs::path module = CopySample();
  Load(module);
  SelectTab(Tab::kDecode);
  dialogs_.shown.clear();
  dialogs_.answers = {true};  // open the folder
  Click(window_->DecompileButton());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_TRUE(dialogs_.shown[0].question);
  // A search that may only match at position 0: the text has to start with "Done.".
  EXPECT_EQ(dialogs_.shown[0].text.rfind(L"Done.", 0), 0u) << Utf8FromWide(dialogs_.shown[0].text);
  int written = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(module / "source_res")) {
    const std::string name = PathToUtf8(entry.path().filename());
    // The condition counts as 1 or 0, so other files in the folder do not add to the sum.
    written += name.rfind("module_", 0) == 0 && entry.path().extension() == ".py";
  }
  EXPECT_EQ(written, 27);
  ASSERT_EQ(dialogs_.opened.size(), 1u);
  // Compares the folders themselves, since the two paths may be spelled differently.
  EXPECT_TRUE(fs::equivalent(fs::path(dialogs_.opened[0]), module / "source_res"));
}

// Builds a history of two conversions and one typed insertion on the code page, then takes it back
// step by step.
TEST_F(Win32WindowTest, CtrlZUndoesTypingThenTheConversion) {
  SelectTab(Tab::kTextCode);
  // First conversion: reg1 gets 5. The second, a few lines below, replaces it with reg2 and 6, and
  // this first text is what the last undo has to bring back.
  SetPage(Page::kTextCode, L"2133 2 72057594037927937 5");
  SelectTab(Tab::kModuleCode);
  SelectTab(Tab::kTextCode);
  SetPage(Page::kTextCode, L"2133 2 72057594037927938 6");
  SelectTab(Tab::kModuleCode);
  HWND edit = window_->PageView(Page::kModuleCode).Edit();
  ASSERT_EQ(PageText(Page::kModuleCode), L"(assign, reg2, 6),\n");
  SetFocus(edit);
  // Puts the caret behind the last character, so the insertion below adds to the text and replaces
  // nothing.
  CHARRANGE end{-1, -1};
  SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
  // TRUE makes the insertion undoable, as typing is.
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"(assign, reg3, 7),"));
  EXPECT_TRUE(Press(*window_, edit, 'Z', true));
  EXPECT_EQ(PageText(Page::kModuleCode), L"(assign, reg2, 6),\n");
  // The second undo has nothing typed left to remove and takes back the whole conversion, in one
  // step.
  EXPECT_TRUE(Press(*window_, edit, 'Z', true));
  EXPECT_EQ(PageText(Page::kModuleCode), L"(assign, reg1, 5),\n");
}

TEST_F(Win32WindowTest, FindsForwardAndBackAndGoesToAStatement) {
  // "reg" stands at 2, 15 and 34: the lines start at 0, 6 and 25, and "(assign, " is nine
  // characters long. The positions expected below follow from this.
  SetPage(Page::kModuleCode, L"# reg\n(assign, reg1, 5),\n(assign, reg2, 6),");
  HWND edit = window_->PageView(Page::kModuleCode).Edit();
  auto selection = [&] {
    CHARRANGE range{};
    SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return std::pair<LONG, LONG>(range.cpMin, range.cpMax);
  };
  // The search starts from the caret, so it is put at the start first.
  CHARRANGE start{0, 0};
  SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
  EXPECT_TRUE(Press(*window_, edit, 'F', true));
  ASSERT_TRUE(window_->FindBarShown());
  SetWindowTextW(window_->FindEdit(), L"reg");
  Press(*window_, window_->FindEdit(), VK_RETURN);
  EXPECT_EQ(selection(), std::make_pair(2L, 5L));
  Press(*window_, edit, VK_F3);
  EXPECT_EQ(selection(), std::make_pair(15L, 18L));
  Press(*window_, edit, VK_F3);
  // The press before it reached the last match at 34; this one finds none behind it and goes on
  // from the top.
  Press(*window_, edit, VK_F3);  // round to the start
  EXPECT_EQ(selection(), std::make_pair(2L, 5L));
  Press(*window_, edit, VK_F3, false, true);  // back, round to the end
  EXPECT_EQ(selection(), std::make_pair(34L, 37L));
  SetWindowTextW(window_->FindEdit(), L"nowhere");
  Press(*window_, window_->FindEdit(), VK_RETURN);
  // A text that is not found leaves the last match selected.
  EXPECT_EQ(selection(), std::make_pair(34L, 37L));

  // Ctrl+G counts statements as the gutter does: 2 is the third line.
  Press(*window_, edit, 'G', true);
  SetWindowTextW(window_->FindEdit(), L"2");
  Press(*window_, window_->FindEdit(), VK_RETURN);
  // The comment line has no number, so statement 2 is the third line. It is selected whole, from
  // 25 to 43, and the bar closes.
  EXPECT_EQ(selection(), std::make_pair(25L, 43L));
  EXPECT_FALSE(window_->FindBarShown());
  Press(*window_, edit, 'G', true);
  SetWindowTextW(window_->FindEdit(), L"3");
  Press(*window_, window_->FindEdit(), VK_RETURN);
  // There is no statement 3. The bar stays open, so the number can be corrected.
  EXPECT_TRUE(window_->FindBarShown());
  Press(*window_, window_->FindEdit(), VK_ESCAPE);
  EXPECT_FALSE(window_->FindBarShown());
  // Escape was used up by the bar; the window itself must not close on it.
  EXPECT_TRUE(IsWindow(window_->Handle()));
}

TEST_F(Win32WindowTest, ABlockOpenedFromTheRecordsIsWrittenBackAfterTheQuestion) {
  const fs::path module = CopySample();
  Load(module);
  SelectTab(Tab::kDecode);
  HWND files = window_->BlockFileList();
  // -1 searches the list from its top.
  SendMessageW(files, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"scripts.txt"));
  // A selection made by message sends no notification, so the window is told by hand. The list of
  // blocks is filled on this command.
  SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(files), CBN_SELCHANGE), reinterpret_cast<LPARAM>(files));
  ASSERT_EQ(SendMessageW(window_->BlockList(), LB_GETCOUNT, 0, 0), 4);
  // Rows count from 0, so this is the third script. A block without operations is the harder case,
  // as there are no old operations to replace.
  SendMessageW(window_->BlockList(), LB_SETCURSEL, 2, 0);  // empty_hook, no operations
  HWND blocks = window_->BlockList();
  // Stands for the double click that opens the block on the code page.
  SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(blocks), LBN_DBLCLK), reinterpret_cast<LPARAM>(blocks));
  EXPECT_EQ(TabCtrl_GetCurSel(window_->Tabs()), 0);
  EXPECT_TRUE(IsWindowEnabled(window_->WriteBackButton()));
  EXPECT_NE(WindowText(window_->OpenBlockLabel()).find(L"scripts.txt"), std::wstring::npos);

  SetPage(Page::kModuleCode, L"(assign, reg1, 5),");
  dialogs_.shown.clear();
  // No answer is queued, so the recorded dialog says no.
  Click(window_->WriteBackButton());  // declined: nothing written
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_TRUE(dialogs_.shown[0].question);
  EXPECT_FALSE(fs::exists(module / "scripts.txt.bak"));
  dialogs_.answers = {true};
  Click(window_->WriteBackButton());
  EXPECT_TRUE(fs::exists(module / "scripts.txt.bak"));
  std::ifstream scripts(module / "scripts.txt", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(scripts)), std::istreambuf_iterator<char>());
  // The line with the name is kept. The block below it now starts with the count 1, followed by
  // the operation that assigns 5 to reg1. The file was read in binary mode, so the CR LF ends can
  // be checked too.
  EXPECT_NE(written.find("empty_hook 0\r\n 1 2133 2 72057594037927937 5 \r\n"), std::string::npos) << written;
}

TEST_F(Win32WindowTest, AVariableGoesIntoTheTemplateAndTheListingIntoItsWindow) {
  Load(CopySample());
  SelectTab(Tab::kDecode);
  HWND variables = window_->VariableList();
  ASSERT_GT(SendMessageW(variables, LB_GETCOUNT, 0, 0), 0);
  SendMessageW(variables, LB_SETCURSEL, 0, 0);
  SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(variables), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(variables));
  const std::wstring inserted = window_->TemplateView().Text();
  // Has to stop the test here, because front() on an empty string is undefined.
  ASSERT_FALSE(inserted.empty());
  EXPECT_EQ(inserted.front(), L'{');
  Click(window_->ListingButton());
  // One line per item of the sample module, each the variable's value.
  const std::wstring listing = window_->ListingView().Text();
  EXPECT_FALSE(listing.empty());
  // The listing shows values, so the placeholder from the template must not be left in it.
  EXPECT_EQ(listing.find(inserted), std::wstring::npos) << Utf8FromWide(listing);
}

TEST_F(Win32WindowTest, DecompileAllAsksWhetherToWriteIntoTheModuleSystemFolder) {
  const fs::path tree = scratch_ / "tree";
  fs::copy(fs::path(ZCE_SOURCE_DIR) / "tests" / "module_systems" / "process_build", tree, fs::copy_options::recursive);
  SetWindowTextW(window_->ModuleSystemEdit(), tree.c_str());
  // The window reads the field when it loses focus. Setting the text alone does not cause that, so
  // the notification is sent by hand.
  SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_->ModuleSystemEdit()), EN_KILLFOCUS),
               reinterpret_cast<LPARAM>(window_->ModuleSystemEdit()));
  Load(CopySample());
  dialogs_.shown.clear();
  // One answer for each question, in the order they come: where to write, then whether to open the
  // folder.
  dialogs_.answers = {true, false};  // into the tree; do not open it
  Click(window_->DecompileButton());
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_TRUE(dialogs_.shown[0].question);
  EXPECT_NE(dialogs_.shown[0].text.find(tree.wstring()), std::wstring::npos) << Utf8FromWide(dialogs_.shown[0].text);
  EXPECT_TRUE(dialogs_.shown[1].question);
  EXPECT_TRUE(fs::exists(tree / "module_scripts.py"));
  // Accepting the module-system folder replaces the usual target, so source_res is not made as
  // well.
  EXPECT_FALSE(fs::exists(scratch_ / "module" / "source_res"));
  EXPECT_TRUE(dialogs_.opened.empty());
}

TEST_F(Win32WindowTest, ClosingWithUnconvertedTextAsksFirst) {
  SetPage(Page::kModuleCode, L"(assign, reg1, 5),");
  // With no answer queued the question is declined, and the window has to survive.
  Click(window_->CancelButton());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_TRUE(dialogs_.shown[0].question);
  EXPECT_TRUE(IsWindow(window_->Handle()));
  dialogs_.answers = {true};
  // The other closing button, now with consent: this time the window is really destroyed.
  Click(window_->OkButton());
  EXPECT_FALSE(IsWindow(window_->Handle()));
}

TEST_F(Win32WindowTest, RecentFoldersAndTheModuleSystemFolderAreKeptInTheIniFile) {
  const fs::path module = CopySample();
  Load(module);
  // A new window on the same settings file, as after a restart. The folder must come from the
  // file, since nothing was typed into this window.
  Open();
  EXPECT_EQ(WindowText(window_->FolderBox()), module.wstring());
  EXPECT_EQ(SendMessageW(window_->FolderBox(), CB_GETCOUNT, 0, 0), 1);

  // The module-system field is read when it is left; a folder it cannot use
  // is named in a message.
  const fs::path module_system = fs::path(ZCE_SOURCE_DIR) / "tests" / "module_systems" / "process_build";
  // Sets the field and then reports the loss of focus, the moment at which the window reads it.
  auto leave_field = [&](const fs::path& folder) {
    SetWindowTextW(window_->ModuleSystemEdit(), folder.c_str());
    SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_->ModuleSystemEdit()), EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(window_->ModuleSystemEdit()));
  };
  dialogs_.shown.clear();
  leave_field(scratch_ / "no_such_folder");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_NE(dialogs_.shown[0].text.find(L"no_such_folder"), std::wstring::npos);
  leave_field(module_system);
  // Still the one message from the bad folder: a usable one is taken without a word.
  EXPECT_EQ(dialogs_.shown.size(), 1u);
  Open();
  EXPECT_EQ(WindowText(window_->ModuleSystemEdit()), module_system.wstring());
}

// A drop of paths as the shell makes it.
void DropPaths(HWND window, const std::vector<fs::path>& paths) {
  // The layout the shell uses: each path ends with a null, and one more null ends the list.
  std::wstring list;
  for (const fs::path& path : paths) list += path.wstring() + L'\0';
  list += L'\0';
  // The names follow the DROPFILES header in the same block. GHND gives movable memory filled with
  // zeros, so the header fields not set below are 0.
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  // The offset of the names from the start of the block, right behind the header; fWide marks them
  // as UTF-16.
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::copy(list.begin(), list.end(), reinterpret_cast<wchar_t*>(drop + 1));
  GlobalUnlock(memory);
  // The handle is passed on as a drop handle and is not freed here, because releasing it is up to
  // the window that receives the drop.
  SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

TEST_F(Win32WindowTest, AFolderDroppedFillsTheFolderFieldAndFilesAreRefused) {
  const fs::path module = CopySample();
  // The three cases: a file is refused, two paths are refused although both are folders, and a
  // single folder is taken.
  DropPaths(window_->Handle(), {module / "scripts.txt"});
  EXPECT_EQ(WindowText(window_->FolderBox()), L"");
  DropPaths(window_->Handle(), {module, scratch_});
  EXPECT_EQ(WindowText(window_->FolderBox()), L"");
  DropPaths(window_->Handle(), {module});
  EXPECT_EQ(WindowText(window_->FolderBox()), module.wstring());
}

TEST_F(Win32WindowTest, TheCodePagesAreColouredAndNumberedAsTheModelSays) {
  CodeView& page = window_->PageView(Page::kModuleCode);
  SetPage(Page::kModuleCode, L"# a comment\n(assign, reg1, 5),\n(try_begin),\n(try_end),");
  // Rich edit reports the colour of a selection, so one character is selected at a time. This
  // moves the caret, which does no harm to the checks that follow.
  auto colour_at = [&](int position) {
    CHARRANGE range{position, position + 1};
    SendMessageW(page.Edit(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    SendMessageW(page.Edit(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format.crTextColor;
  };
  // The comment line is 11 characters long and its line end is at 11. The bracket at 12 is plain
  // text, "assign" starts at 13 and "reg1" at 21.
  const COLORREF comment = colour_at(2), operation = colour_at(13), reg = colour_at(21), plain = colour_at(12);
  EXPECT_NE(operation, plain);
  EXPECT_NE(comment, operation);
  EXPECT_NE(reg, operation);
  EXPECT_NE(reg, plain);
  // The gutter numbers statements: none beside the comment.
  EXPECT_EQ(page.LineLabel(0), L"");
  EXPECT_EQ(page.LineLabel(1), L"1");
  EXPECT_EQ(page.LineLabel(3), L"3");
  SetPage(Page::kTextCode, L"2133 2 72057594037927937 5\n4 0");
  // On this page the second line holds the second operation, one with no operands.
  EXPECT_EQ(window_->PageView(Page::kTextCode).LineLabel(1), L"2");
}

// The program itself: its window opens and closes when asked, exit status 0.
TEST(Win32ProgramTest, OpensItsWindowAndEndsWhenItCloses) {
  // The path is quoted because it may contain spaces. The string is not const, as CreateProcessW
  // may write into the command line it is given.
  std::wstring command = L"\"" + fs::path(ZCE_WIN32_PATH).wstring() + L"\" --codepage CP936";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  // Carries the process id into the callback and the window out of it, since EnumWindows passes on
  // one LPARAM and its callback cannot capture.
  struct Found {
    DWORD process;
    HWND window = nullptr;
  } found{process.dwProcessId};
  // Up to 300 waits of 50 ms, about 15 seconds. The wait doubles as the pause between two searches
  // and ends the loop early if the program has already exited.
  for (int tries = 0; tries < 300 && !found.window; ++tries) {
    if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) break;
    EnumWindows(
        [](HWND window, LPARAM data) {
          auto* found = reinterpret_cast<Found*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          wchar_t name[64] = {};
          GetClassNameW(window, name, 64);
          // Both must match: the process may own other top-level windows, and another running copy
          // has the same class. TRUE goes on to the next window, FALSE stops.
          if (owner != found->process || std::wstring(name) != L"ZorCodeEditorWindow") return TRUE;
          found->window = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
  }
  if (!found.window) {
    // Without this the program would go on running after the test was skipped.
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    GTEST_SKIP() << "the window did not open (is there a display?)";
  }
  EXPECT_EQ(WindowText(found.window), L"ZorCodeEditor");
  // Posted, not sent, so the test does not wait inside the other process; the wait with its limit
  // of 30 seconds follows.
  PostMessageW(found.window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
  // Starts as a failure, so a status that could not be read does not pass for success.
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  EXPECT_EQ(status, 0u);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

TEST(Win32TextCodecTest, EveryByteSurvivesThePage) {
  const CodePage gbk = CodePage::Named("GBK");
  // GBK text, a lone lead byte and a byte of no character.
  const std::string bytes = "(\xC4\xE3\xBA\xC3)\r\n\x81 \xFF";
  const std::wstring page = ModuleToPageText(bytes, gbk);
  EXPECT_EQ(page.substr(0, 4), L"(\x4F60\x597D)");
  // The page holds bare line feeds, and the way back has to restore the CR LF.
  EXPECT_EQ(page.find(L'\r'), std::wstring::npos);
  EXPECT_EQ(PageTextToModule(page, gbk), bytes);
  // U+0E01 has no place in GBK and becomes a question mark, while the character before it is
  // converted as usual.
  EXPECT_EQ(WideToModule(L"\x4F60\x0E01", gbk), "\xC4\xE3?");
}

}  // namespace
}  // namespace zce::win32
