/*
 * Runs the main window: builds and places the controls, turns what the user does into calls on
 * model_, and shows the outcome. Most commands go through Run, which hands changed page text to
 * the model, calls it, carries out the effects it queued and refreshes the label and tab. Typing
 * only marks a page stale and recolours it; its text follows with the next command. applying_ is
 * set while the program fills controls, so their reports are not taken for input. lines_ holds
 * each page's lines as last coloured, and labels, line jumps and try marks read from it.
 */
#include "win32/main_window.h"

#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <string_view>

#include "model/platform.h"
#include "win32/fonts.h"
#include "win32/text_codec.h"
#include "window/texts.h"

namespace zce::win32 {

namespace {

constexpr const wchar_t* kWindowClass = L"ZorCodeEditorWindow";
constexpr const wchar_t* kListingClass = L"ZorCodeEditorListing";
constexpr UINT kAboutCommand = 0x0010;  // below 0xF000, a multiple of 16

// The controls' ids as they arrive in WM_COMMAND. Starting at 100 keeps them clear of IDOK and
// IDCANCEL, which the OK and Cancel buttons use.
enum Id {
  kFolderBox = 100,
  kBrowse,
  kLoad,
  kModuleSystemLabel,
  kModuleSystem,
  kModuleSystemBrowse,
  kTabs,
  kModuleCodePage,
  kTextCodePage,
  kCopyFileForm,
  kDisabledReason,
  kFileList,
  kOutput,
  kDecompile,
  kRecordsLabel,
  kBlockFileList,
  kBlockList,
  kTemplate,
  kVariablesLabel,
  kVariableList,
  kListingButton,
  kFindLabel,
  kFindEdit,
  kLabel,
  kOpenBlockLabel,
  kWriteBack,
};

std::wstring WindowText(HWND window) {
  // One unit more than the text for the null that GetWindowTextW writes; the resize to the copied
  // count takes it off again.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string WindowUtf8(HWND window) { return Utf8FromWide(WindowText(window)); }

// Serves combo boxes and list boxes alike, whose messages for length and text work the same way;
// the caller passes the matching pair. An index the control does not have gives a negative length
// and so an empty string.
std::wstring ListText(HWND list, UINT length_message, UINT text_message, WPARAM index) {
  const LRESULT length = SendMessageW(list, length_message, index, 0);
  if (length < 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(list, text_message, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// A view and not a copy, so the string must outlive it. The cast works because wchar_t has 16 bits
// on Windows.
std::u16string_view Utf16(const std::wstring& text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

// A COLORREF keeps red in the lowest byte: 0x102030 becomes 0x302010, and Rgb turns it back.
COLORREF Colour(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
unsigned Rgb(COLORREF colour) { return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour); }

// Goes by the window class, so it also recognises the edit field inside the folder combo box and
// the RichEdit fields of the code views.
bool IsTextField(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return _wcsicmp(name, L"Edit") == 0 || _wcsicmp(name, MSFTEDIT_CLASS) == 0;
}

bool IsButton(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return _wcsicmp(name, L"Button") == 0;
}

// Lines of "\n" text.
std::vector<std::u16string> SplitLines(std::u16string_view text) {
  // Yields at least one line: empty text gives one empty line, and "a\n" gives "a" and an empty
  // one, just as the field counts them.
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(u'\n', start);
    lines.emplace_back(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
    if (end == std::u16string_view::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

// The item listing's own window: one text field.
class ListingWindow {
 public:
  ListingWindow(HINSTANCE instance, HWND owner) {
    static const bool registered = [instance] {
      WNDCLASSEXW window_class{};
      window_class.cbSize = sizeof window_class;
      window_class.lpfnWndProc = Procedure;
      window_class.hInstance = instance;
      window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      window_class.lpszClassName = kListingClass;
      return RegisterClassExW(&window_class) != 0;
    }();
    (void)registered;
    const UINT dpi = GetDpiForWindow(owner);
    // The object goes along as the creation parameter, from which Procedure takes it.
    window_ = CreateWindowExW(0, kListingClass, WideFromUtf8(texts::kAppName).c_str(), WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, MulDiv(720, dpi, 96), MulDiv(520, dpi, 96), owner,
                              nullptr, instance, this);
    // The view needs the window as its parent, so it comes second. Messages sent while the window
    // is being created find view_ empty and get the default handling.
    view_ = std::make_unique<CodeView>(window_, 1);
    // A CodeView starts hidden. It is switched on once here, and after that it appears and
    // disappears with the listing window.
    view_->Show(true);
  }
  // The view's windows are destroyed along with it; the view itself goes afterwards and has only
  // its interface left to release.
  ~ListingWindow() { DestroyWindow(window_); }
  CodeView& View() { return *view_; }
  HWND Handle() const { return window_; }
  void Show(const std::wstring& text, HFONT font, UINT dpi) {
    view_->SetFonts(font, dpi);
    view_->SetText(text);
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<ListingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->view_) {
      if (message == WM_SIZE) {
        RECT client;
        GetClientRect(window, &client);
        self->view_->Move(client);
        return 0;
      }
      if (message == WM_CLOSE) {
        // Closing only hides the window, so the next listing can use it again. The default
        // handling would destroy it and leave window_ without a window.
        ShowWindow(window, SW_HIDE);
        return 0;
      }
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  HWND window_ = nullptr;
  std::unique_ptr<CodeView> view_;
};

namespace {

WindowSettings ReadSettings(const IniSettings& settings) {
  WindowSettings values;
  values.recent_folders = settings.GetList("recent_folders");
  values.module_system_folder = settings.Get("module_system", "folder");
  return values;
}

}  // namespace

// model_ is built from settings_, as the argument has been moved from by then. Members are
// initialised in the order the class declares them, not in the order of this list, so settings_
// has to be declared before model_, and own_dialogs_ before dialogs_. Dialogs passed in stay the
// caller's and must outlive the window.
MainWindow::MainWindow(HINSTANCE instance, Dialogs* dialogs, IniSettings settings, const CodePage& code_page)
    : instance_(instance),
      own_dialogs_(dialogs ? nullptr : std::make_unique<SystemDialogs>()),
      dialogs_(dialogs ? dialogs : own_dialogs_.get()),
      settings_(std::move(settings)),
      model_(ReadSettings(settings_), code_page) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  CodeView::Register(instance_);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = instance_;
  window_class.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  // The result is not checked: for a second window the call fails because the class is already
  // there, which is all that is needed.
  RegisterClassExW(&window_class);

  // Before the window exists its monitor is not known, so the first size uses the system's DPI.
  // dpi_ is then read from the window itself.
  const UINT system_dpi = GetDpiForSystem();
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES, kWindowClass,
                            WideFromUtf8(texts::kAppName).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, CW_USEDEFAULT, MulDiv(900, system_dpi, 96), MulDiv(640, system_dpi, 96),
                            nullptr, nullptr, instance_, this);
  // Handle() is null in this case and no control exists, so the caller has to check it before
  // calling Run.
  if (!window_) return;  // no display
  dpi_ = GetDpiForWindow(window_);
  ui_face_ = ChooseFace(kTextFaces);
  code_face_ = ChooseFace(kCodeFaces);
  CreateControls();
  HMENU system_menu = GetSystemMenu(window_, FALSE);
  AppendMenuW(system_menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(system_menu, MF_STRING, kAboutCommand, Wide(texts::kAboutEntry).c_str());
  // Has to follow CreateControls: it makes the fonts, hands them to the controls and gives them
  // their places through Layout.
  ApplyDpi(dpi_);

  // Decompile all runs on this thread: the label counts its files meanwhile.
  model_.SetDecompileProgress(
      [this](std::string_view name, size_t done, size_t total) { ShowProgress(name, done, total); });

  // Text the field and lists start with.
  ApplyEffects();
  ShowFolder();
  SetWindowTextW(module_system_, Wide(model_.module_system_folder()).c_str());
  ShowDecode();
  ShowOpenBlock();
  ShowTab(model_.tab());
  Refresh();
}

// The listing window is owned by the main one and would be destroyed with it, so its object goes
// first, while its handle is still good. The main window may already be gone after a kClose
// effect, hence the IsWindow test. The fonts are deleted last, when no control uses them any more.
MainWindow::~MainWindow() {
  listing_.reset();
  if (IsWindow(window_)) DestroyWindow(window_);
  if (ui_font_) DeleteObject(ui_font_);
  if (code_font_) DeleteObject(code_font_);
}

std::wstring MainWindow::Wide(const std::string& utf8) const { return WideFromUtf8(utf8); }

// A control is hidden unless its style holds WS_VISIBLE, and stays 10 by 10 pixels until Layout
// places it. For a child window the menu parameter carries its id.
HWND MainWindow::Control(const wchar_t* window_class, const std::string& text, DWORD style, int id, DWORD ex_style) {
  return CreateWindowExW(ex_style, window_class, Wide(text).c_str(), WS_CHILD | style, 0, 0, 10, 10, window_,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
}

void MainWindow::CreateControls() {
  // For controls seen on every tab. Those that belong to one tab are created without WS_VISIBLE,
  // and ShowTab switches them.
  const DWORD shown = WS_VISIBLE | WS_TABSTOP;
  folder_box_ = Control(WC_COMBOBOXW, "", shown | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, kFolderBox);
  browse_ = Control(WC_BUTTONW, texts::kBrowse, shown | BS_PUSHBUTTON, kBrowse);
  load_ = Control(WC_BUTTONW, texts::kLoadModule, shown | BS_PUSHBUTTON, kLoad);
  module_system_label_ = Control(WC_STATICW, texts::kModuleSystemLabel, WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE,
                                 kModuleSystemLabel);
  module_system_ = Control(WC_EDITW, "", shown | ES_AUTOHSCROLL, kModuleSystem, WS_EX_CLIENTEDGE);
  module_system_browse_ = Control(WC_BUTTONW, texts::kBrowse, shown | BS_PUSHBUTTON, kModuleSystemBrowse);

  tabs_ = Control(WC_TABCONTROLW, "", WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, kTabs);
  // The order has to match the values of Tab, since ShowTab and OnNotify cast between a tab's
  // position and that type.
  for (const char* name : {texts::kModuleCodeTab, texts::kTextCodeTab, texts::kDecodeTab}) {
    // TCITEMW wants a pointer to writable text, so the title is a local string and not a constant.
    std::wstring title = Wide(name);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = title.data();
    TabCtrl_InsertItem(tabs_, TabCtrl_GetItemCount(tabs_), &item);
  }
  module_code_ = std::make_unique<CodeView>(window_, kModuleCodePage);
  text_code_ = std::make_unique<CodeView>(window_, kTextCodePage);
  copy_file_form_ = Control(WC_BUTTONW, texts::kCopyFileForm, WS_TABSTOP | BS_PUSHBUTTON, kCopyFileForm);

  disabled_reason_ = Control(WC_EDITW, "", ES_MULTILINE | ES_READONLY | WS_VSCROLL | ES_AUTOVSCROLL,
                             kDisabledReason);
  file_list_ = Control(WC_COMBOBOXW, "", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, kFileList);
  output_ = Control(WC_BUTTONW, texts::kOutputAsSource, WS_TABSTOP | BS_PUSHBUTTON, kOutput);
  decompile_ = Control(WC_BUTTONW, texts::kDecompileAll, WS_TABSTOP | BS_PUSHBUTTON, kDecompile);
  records_label_ = Control(WC_STATICW, texts::kRecordsLabel, SS_LEFT | SS_CENTERIMAGE, kRecordsLabel);
  block_file_list_ = Control(WC_COMBOBOXW, "", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, kBlockFileList);
  // Drawn by the window: a block that cannot be read is greyed.
  block_list_ = Control(WC_LISTBOXW, "",
                        WS_TABSTOP | LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                        kBlockList, WS_EX_CLIENTEDGE);
  template_ = std::make_unique<CodeView>(window_, kTemplate);
  variables_label_ = Control(WC_STATICW, texts::kVariablesLabel, SS_LEFT, kVariablesLabel);
  variable_list_ = Control(WC_LISTBOXW, "", WS_TABSTOP | LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                           kVariableList, WS_EX_CLIENTEDGE);
  listing_button_ = Control(WC_BUTTONW, texts::kOutputListing, WS_TABSTOP | BS_PUSHBUTTON, kListingButton);

  find_label_ = Control(WC_STATICW, texts::kFindLabel, SS_LEFT | SS_CENTERIMAGE, kFindLabel);
  find_edit_ = Control(WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, kFindEdit, WS_EX_CLIENTEDGE);
  // SS_NOTIFY makes the label report clicks, which OnCommand turns into a jump to the error.
  // SS_NOPREFIX shows an "&" as it is.
  label_ = Control(WC_STATICW, texts::kLineCountStart, WS_VISIBLE | SS_LEFT | SS_NOTIFY | SS_NOPREFIX, kLabel);
  open_block_label_ = Control(WC_STATICW, "", WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE | SS_NOPREFIX, kOpenBlockLabel);
  write_back_ = Control(WC_BUTTONW, texts::kWriteBack, shown | BS_PUSHBUTTON, kWriteBack);
  ok_ = Control(WC_BUTTONW, texts::kWindowOk, shown | BS_PUSHBUTTON, IDOK);
  cancel_ = Control(WC_BUTTONW, texts::kWindowCancel, shown | BS_PUSHBUTTON, IDCANCEL);

  tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
  SetTip(block_list_, Wide(texts::kRecordsHint), true);
  // Registered now with an empty text, so that Refresh only ever has to update it.
  SetTip(label_, L"", true);

  // Filled once, here. ShowDecode changes which entry is selected but does not fill the list
  // again.
  for (const std::string& file : model_.block_files()) {
    SendMessageW(block_file_list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(file).c_str()));
  }
  // The list is not sorted, so a row's position is also its index in variable_names(), which the
  // double-click handler passes to InsertVariable.
  for (const std::string& name : model_.variable_names()) {
    SendMessageW(variable_list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(name).c_str()));
  }

  for (Page page : {Page::kModuleCode, Page::kTextCode}) {
    const size_t index = static_cast<size_t>(page);
    numbering_[index] = std::make_unique<LineNumbering>(page == Page::kModuleCode);
    // An empty field has one line; starting with one here keeps the labels and the first
    // comparison in Recolour in step with it.
    lines_[index] = {u""};
    CodeView& view = PageView(page);
    // The function reads lines_ at the moment of the call. The field can already have a line that
    // lines_ does not hold, as its gutter may be painted before Recolour has run, so a line past
    // the end gets no label.
    view.SetLineLabels([this, index](int line) {
      PageLines lines{lines_[index].size(), [this, index](size_t i) { return std::u16string_view(lines_[index][i]); }};
      if (line < 0 || static_cast<size_t>(line) >= lines.count) return std::wstring();
      const int number = numbering_[index]->NumberOf(lines, static_cast<size_t>(line));
      // A number of 0 or less stands for a line without one, which leaves the gutter blank beside
      // it.
      return number > 0 ? std::to_wstring(number) : std::wstring();
    });
    view.on_user_edit = [this, page] {
      if (applying_) return;
      // Only a flag is set: reading and converting the whole page waits for SyncPages and is not
      // done at every keystroke.
      stale_[static_cast<size_t>(page)] = true;
      model_.PageEdited(page);
      Recolour(page);
      ApplyEffects();
      Refresh();
    };
    view.on_caret_moved = [this, page] { MarkTryChain(page); };
  }
  template_->on_user_edit = [this] {
    // The template has no stale flag; its text goes to the model at every edit, so SyncPages does
    // not have to deal with it.
    if (!applying_) model_.SetTemplate(PageTextToModule(template_->Text(), model_.code_page()));
  };
}

void MainWindow::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  if (ui_font_) DeleteObject(ui_font_);
  if (code_font_) DeleteObject(code_font_);
  ui_font_ = MakeFont(ui_face_, 9, dpi_);
  code_font_ = MakeFont(code_face_, 10, dpi_);
  // Reaches children of children too, so the RichEdit fields inside the code views also get the
  // interface font. The loop after it gives them the code font and therefore has to come second.
  EnumChildWindows(
      window_,
      [](HWND child, LPARAM font) {
        SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(ui_font_));
  for (CodeView* view : {module_code_.get(), text_code_.get(), template_.get()}) view->SetFonts(code_font_, dpi_);
  SendMessageW(folder_box_, CB_SETMINVISIBLE, 12, 0);
  // A list with rows of fixed height asks for that height only when it is created. The handler is
  // called directly here to measure the new font, and the result is set by message.
  MEASUREITEMSTRUCT item{};
  item.CtlType = ODT_LISTBOX;
  item.CtlID = kBlockList;
  Handle(WM_MEASUREITEM, kBlockList, reinterpret_cast<LPARAM>(&item));
  SendMessageW(block_list_, LB_SETITEMHEIGHT, 0, item.itemHeight);
  Layout();
}

// Works in pixels scaled from units at 96 DPI. The rows at the top are placed downwards and those
// at the bottom upwards, and the tab control takes the height between them.
void MainWindow::Layout() {
  RECT client;
  GetClientRect(window_, &client);
  const int margin = Scale(8), gap = Scale(6), row = Scale(26), button = Scale(88);
  const int width = client.right, height = client.bottom;
  // Sizes are clamped at 0, as the differences below can turn negative in a very small window.
  auto place = [](HWND control, int x, int y, int w, int h) { MoveWindow(control, x, y, std::max(w, 0), std::max(h, 0), TRUE); };

  int y = margin;
  // The width left beside two buttons: for a client area of 900 at 96 DPI, 900 - 16 - 2 * (88 + 6)
  // = 696.
  const int field_width = width - 2 * margin - 2 * (button + gap);
  // For a combo box the height includes the list that drops down; the closed field stays about one
  // row high.
  place(folder_box_, margin, y, field_width, Scale(300));
  place(browse_, margin + field_width + gap, y, button, row);
  place(load_, margin + field_width + 2 * gap + button, y, button, row);
  y += row + gap;
  const int label_width = Scale(72);
  place(module_system_label_, margin, y, label_width, row);
  place(module_system_, margin + label_width, y, width - 2 * margin - label_width - button - gap, row);
  place(module_system_browse_, width - margin - button, y, button, row);
  y += row + gap;

  const int bottom_height = Scale(34);
  // The upper edge of what is placed at the bottom. The find bar, when shown, moves it up by one
  // row and a gap, which shortens the tab control.
  int bottom = height - margin - bottom_height;
  if (FindBarShown()) {
    place(find_label_, margin, bottom, Scale(72), row);
    place(find_edit_, margin + Scale(72), bottom, Scale(320), row);
    bottom -= row + gap;
  }
  place(tabs_, margin, y, width - 2 * margin, bottom - gap - y);

  // The pages: the tab control's display area, inset by 3 units.
  RECT area{0, 0, width - 2 * margin, bottom - gap - y};
  // FALSE asks for the display area inside a tab control of this size. The answer is relative to
  // the control, so the offset after it moves it into the window's coordinates.
  TabCtrl_AdjustRect(tabs_, FALSE, &area);
  OffsetRect(&area, margin, y);
  InflateRect(&area, -Scale(3), -Scale(3));
  module_code_->Move(area);
  RECT text_area = area;
  // Leaves one row under the text code page for its copy button.
  text_area.bottom -= row + gap;
  text_code_->Move(text_area);
  const int copy_width = Scale(170);
  place(copy_file_form_, area.right - copy_width, area.bottom - row, copy_width, row);
  // The pages are siblings of the tab control and lie over its area, so they are raised above it;
  // otherwise it could cover them.
  for (HWND page : {module_code_->Handle(), text_code_->Handle(), copy_file_form_}) {
    SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  // Decode: the reason, the commands, the records, the item listing.
  const int page_width = area.right - area.left;
  int top = area.top;
  if (IsWindowVisible(disabled_reason_) || !model_.decode_enabled()) {
    // At most 120 units and at most a quarter of the page: an area 400 pixels high at 96 DPI gives
    // 100. When the reason is not needed, the rows below begin at the top.
    const int reason_height = std::min<int>(Scale(120), (area.bottom - area.top) / 4);
    place(disabled_reason_, area.left, top, page_width, reason_height);
    top += reason_height + gap;
  }
  const int command_width = Scale(110);
  place(file_list_, area.left, top, page_width - 2 * (command_width + gap), Scale(400));
  place(output_, area.right - 2 * command_width - gap, top, command_width, row);
  place(decompile_, area.right - command_width, top, command_width, row);
  top += row + gap;
  place(records_label_, area.left, top, Scale(48), row);
  place(block_file_list_, area.left + Scale(48), top, Scale(240), Scale(400));
  top += row + gap;
  const int rest = area.bottom - top;
  // The block list gets half of what remains; the template and the variables share the other half
  // side by side.
  const int blocks_height = (rest - gap) / 2;
  place(block_list_, area.left, top, page_width, blocks_height);
  top += blocks_height + gap;
  const int side = Scale(240);
  const int listing_height = area.bottom - top;
  template_->Move(RECT{area.left, top, area.right - side - gap, area.bottom});
  const int side_left = area.right - side;
  place(variables_label_, side_left, top, side, Scale(20));
  // Begins below the label and stops above the listing button, which keeps the last row of the
  // column.
  place(variable_list_, side_left, top + Scale(22), side, listing_height - Scale(22) - row - gap);
  place(listing_button_, side_left, area.bottom - row, side, row);
  // Raised over the tab control like the two pages above, whether shown at the moment or not.
  for (HWND control : {disabled_reason_, file_list_, output_, decompile_, records_label_, block_file_list_, block_list_,
                       template_->Handle(), variables_label_, variable_list_, listing_button_}) {
    SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  // The bottom row: the label, the open block, its button, OK and Cancel.
  const int bottom_y = height - margin - bottom_height + (bottom_height - row) / 2;
  const int small = Scale(80);
  // x moves from the right edge to the left, and the label takes what remains. With a width of 900
  // at 96 DPI, Cancel starts at 812, OK at 726, the write-back button at 632 and the open block at
  // 426, which leaves the label 412.
  int x = width - margin - small;
  place(cancel_, x, bottom_y, small, row);
  x -= small + gap;
  place(ok_, x, bottom_y, small, row);
  x -= button + gap;
  place(write_back_, x, bottom_y, button, row);
  const int open_width = Scale(200);
  x -= open_width + gap;
  place(open_block_label_, x, bottom_y, open_width, row);
  place(label_, margin, height - margin - bottom_height, x - gap - margin, bottom_height);
  InvalidateRect(window_, nullptr, TRUE);
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = reinterpret_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    // Stored here because the constructor's own assignment happens only after CreateWindowExW has
    // returned, when the first messages have already been handled.
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // The handlers work on the controls, so until the tab control exists messages get the default
  // handling. This also covers those sent while the window is being created.
  if (self && self->tabs_) return self->Handle(message, wparam, lparam);
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      // Scaled, so the smallest size is 640 by 480 at 96 DPI and 960 by 720 at 144.
      info->ptMinTrackSize = {Scale(640), Scale(480)};
      return 0;
    }
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      // Fonts and measures change first; moving to the rectangle Windows suggests then brings a
      // WM_SIZE if the size differs, which lays the controls out again.
      ApplyDpi(HIWORD(wparam));
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
      return 0;
    case WM_NOTIFY:
      OnNotify(*reinterpret_cast<NMHDR*>(lparam));
      return 0;
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
      if (item->CtlID != kBlockList) break;
      HDC dc = GetDC(block_list_);
      // A fresh device context does not have the list's font selected, so it is selected for
      // measuring. Before the first ApplyDpi there is no font of its own yet, and the stock one
      // serves.
      HGDIOBJ old = SelectObject(dc, ui_font_ ? ui_font_ : GetStockObject(DEFAULT_GUI_FONT));
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      SelectObject(dc, old);
      ReleaseDC(block_list_, dc);
      item->itemHeight = static_cast<UINT>(metrics.tmHeight + Scale(2));
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      // An item of -1 means the list is empty and only its focus is to be drawn; the default
      // handling deals with that.
      if (item->CtlID != kBlockList || item->itemID == static_cast<UINT>(-1)) break;
      const auto& rows = model_.block_rows();
      // The item's index is used as the index into block_rows(), because ShowDecode adds the rows
      // in that order. An index beyond the rows counts as disabled.
      const bool enabled = item->itemID < rows.size() && rows[item->itemID].enabled && IsWindowEnabled(block_list_);
      const bool selected = (item->itemState & ODS_SELECTED) != 0;
      FillRect(item->hDC, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      SetBkMode(item->hDC, TRANSPARENT);
      // Disabled comes first, so such a row keeps its grey text even when it is selected.
      SetTextColor(item->hDC, GetSysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      const std::wstring text = ListText(block_list_, LB_GETTEXTLEN, LB_GETTEXT, item->itemID);
      RECT cell = item->rcItem;
      cell.left += Scale(2);
      DrawTextW(item->hDC, text.c_str(), static_cast<int>(text.size()), &cell,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      if (item->itemState & ODS_FOCUS) DrawFocusRect(item->hDC, &item->rcItem);
      return TRUE;
    }
    case WM_DROPFILES:
      OnDrop(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_CONTEXTMENU:
      // On the window's background: its own menu, with the about entry.
      if (reinterpret_cast<HWND>(wparam) == window_) {
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, kAboutCommand, Wide(texts::kAboutEntry).c_str());
        POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        // Both coordinates are -1 when the menu was asked for from the keyboard; it then opens at
        // the mouse pointer.
        if (at.x == -1 && at.y == -1) GetCursorPos(&at);
        // TPM_RETURNCMD gives the choice back as the result instead of sending it as WM_COMMAND,
        // so OnCommand needs no case for it.
        const UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
        DestroyMenu(menu);
        if (chosen == kAboutCommand) Run([this] { model_.ShowAbout(); });
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of this parameter itself, so they are masked off before
      // comparing. This is why the command's id has to be a multiple of 16.
      if ((wparam & 0xFFF0) == kAboutCommand) {
        Run([this] { model_.ShowAbout(); });
        return 0;
      }
      break;
    case WM_CLOSE:
      // Does not destroy the window. The model is asked, and the window goes only when
      // ApplyEffects meets a kClose effect.
      Run([this] { model_.RequestClose(); });
      return 0;
    case WM_DESTROY:
      // Ends the message loop in Run, as GetMessageW then returns 0.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

// The frame around commands to the model, whose steps depend on their order. The model must have
// the current text before it works, and its effects are carried out only after the command has
// returned, so no dialog opens in the middle of one. EndProgress covers work that stopped before
// its last progress call; otherwise the main window would stay disabled.
template <typename Command>
void MainWindow::Run(Command command) {
  SyncPages();
  command();
  ApplyEffects();
  EndProgress();
  Refresh();
}

void MainWindow::SyncPages() {
  for (Page page : {Page::kModuleCode, Page::kTextCode}) {
    bool& stale = stale_[static_cast<size_t>(page)];
    // Unchanged pages are skipped, which saves converting their whole text at every command.
    if (!stale) continue;
    model_.SetPageText(page, PageTextToModule(PageView(page).Text(), model_.code_page()));
    stale = false;
  }
  // Text a program put there (WM_SETTEXT) reports no edit.
  const std::string folder = WindowUtf8(folder_box_);
  if (folder != model_.folder()) model_.SetFolder(folder);
  const std::string module_system = WindowUtf8(module_system_);
  if (module_system != model_.module_system_folder()) model_.SetModuleSystemFolder(module_system);
}

void MainWindow::ApplyEffects() {
  // Asks again until nothing is left, because carrying out an effect can lead to new ones, for
  // instance when Answer passes the user's choice to the model.
  for (std::vector<Effect> effects = model_.TakeEffects(); !effects.empty(); effects = model_.TakeEffects()) {
    for (const Effect& effect : effects) {
      const size_t page = static_cast<size_t>(effect.page);
      switch (effect.kind) {
        case Effect::Kind::kPageReplaced: {
          // While this is set, on_user_edit returns at once and Recolour colours every line, not
          // just the changed ones.
          applying_ = true;
          CodeView& view = PageView(effect.page);
          view.SetText(ModuleToPageText(model_.page_text(effect.page), model_.code_page()));
          // The text has just come from the model, so there is nothing to send back.
          stale_[page] = false;
          Recolour(effect.page);
          // With the field's own undo empty, Ctrl+Z goes to the model, which can take the
          // replacement back.
          view.ForgetUndo();
          applying_ = false;
          break;
        }
        case Effect::Kind::kShowTab:
          ShowTab(effect.tab);
          break;
        case Effect::Kind::kSelectLine: {
          // The page is brought up first, so that it is visible when the line is scrolled to and
          // the field takes the focus.
          ShowTab(TabOf(effect.page));
          PageLines lines{lines_[page].size(), [this, page](size_t i) { return std::u16string_view(lines_[page][i]); }};
          const long line = numbering_[page]->LineOf(lines, effect.line);
          CodeView& view = PageView(effect.page);
          // effect.line is looked up among the numbers in the gutter. When no line bears it, it is
          // taken as a plain count from 1, so 12 selects the line with index 11.
          view.SelectLine(line >= 0 ? static_cast<int>(line) : effect.line - 1);
          SetFocus(view.Edit());
          break;
        }
        case Effect::Kind::kFocusPage:
          SetFocus(PageView(effect.page).Edit());
          break;
        case Effect::Kind::kPrompt: {
          const Prompt& prompt = effect.prompt;
          if (prompt.IsQuestion()) {
            const bool action = dialogs_->Ask(window_, Wide(prompt.title), Wide(prompt.text), Wide(prompt.action),
                                              Wide(prompt.decline));
            // The model may queue further effects in reply; the outer loop picks them up after the
            // rest of this batch.
            model_.Answer(action);
          } else {
            dialogs_->ShowMessage(window_, Wide(prompt.title), Wide(prompt.text), Wide(prompt.details));
          }
          break;
        }
        case Effect::Kind::kInsertIntoTemplate: {
          const std::wstring text = ModuleToPageText(effect.text, model_.code_page());
          // Replaces the template's selection, or inserts at the caret. TRUE lets the user undo
          // it. applying_ is not set here, so on_user_edit runs and the model learns the new
          // template.
          SendMessageW(template_->Edit(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
          SetFocus(template_->Edit());
          break;
        }
        case Effect::Kind::kShowListing:
          // Created at the first listing and kept afterwards, since closing it only hides it.
          if (!listing_) listing_ = std::make_unique<ListingWindow>(instance_, window_);
          listing_->Show(ModuleToPageText(effect.text, model_.code_page()), code_font_, dpi_);
          break;
        case Effect::Kind::kCopyToClipboard:
          CopyToClipboard(ModuleToWide(effect.text, model_.code_page()));
          break;
        case Effect::Kind::kOpenFolder:
          dialogs_->OpenFolder(Wide(effect.text));
          break;
        case Effect::Kind::kSettingsChanged:
          StoreSettings();
          break;
        case Effect::Kind::kFolderChanged:
          ShowFolder();
          break;
        case Effect::Kind::kModuleSystemChanged:
          // Setting the text makes the field report a change, which OnCommand would otherwise pass
          // back to the model as typing.
          applying_ = true;
          SetWindowTextW(module_system_, Wide(model_.module_system_folder()).c_str());
          applying_ = false;
          break;
        case Effect::Kind::kDecodeChanged:
          ShowDecode();
          break;
        case Effect::Kind::kOpenBlockChanged:
          ShowOpenBlock();
          break;
        case Effect::Kind::kClose:
          if (listing_) ShowWindow(listing_->Handle(), SW_HIDE);
          DestroyWindow(window_);
          // Returns at once: the window and its controls no longer exist, so the effects that are
          // left have nothing to act on.
          return;
      }
    }
  }
}

void MainWindow::Refresh() {
  // A command may have closed the window; Run still calls this afterwards.
  if (!IsWindow(window_)) return;
  const std::wstring label = Wide(model_.label());
  // Compared with what the label really shows, because ShowProgress writes into it without the
  // model. Leaving an equal text alone avoids redrawing it after every keystroke.
  if (WindowText(label_) != label) {
    SetWindowTextW(label_, label.c_str());
    SetTip(label_, model_.CanJumpToError() ? Wide(texts::kJumpHint) : std::wstring());
  }
  // Catches a tab the model changed without an effect having shown it.
  if (TabCtrl_GetCurSel(tabs_) != static_cast<int>(model_.tab())) ShowTab(model_.tab());
}

// Called by the model between files while the command is still running on this thread. The text
// reads like "name  3/12".
void MainWindow::ShowProgress(std::string_view name, size_t done, size_t total) {
  const std::wstring text = WideFromUtf8(std::string(name)) + L"  " + std::to_wstring(done) + L"/" + std::to_wstring(total);
  SetWindowTextW(label_, text.c_str());
  // Draws the label at once, since the normal message loop is not running during the work.
  UpdateWindow(label_);
  // A window of its own while the main window is shown: the main window
  // takes no input meanwhile, as the work relies on nothing else happening.
  if (!IsWindowVisible(window_)) return;
  if (!progress_) {
    RECT owner;
    GetWindowRect(window_, &owner);
    const int width = Scale(360), height = Scale(90);
    progress_ = CreateWindowExW(WS_EX_DLGMODALFRAME, WC_STATICW, Wide(texts::kAppName).c_str(),
                                WS_POPUP | WS_CAPTION | WS_VISIBLE, (owner.left + owner.right - width) / 2,
                                (owner.top + owner.bottom - height) / 2, width, height, window_, nullptr, instance_,
                                nullptr);
    progress_bar_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, Scale(10), Scale(34),
                                    width - Scale(30), Scale(16), progress_, nullptr, instance_, nullptr);
    // Stays disabled until EndProgress, so each way out of the work has to reach that function.
    EnableWindow(window_, FALSE);
  }
  SendMessageW(progress_, WM_SETFONT, reinterpret_cast<WPARAM>(ui_font_), FALSE);
  SetWindowTextW(progress_, text.c_str());
  // The range is sent with every call, as the total is known only from the arguments. The 32-bit
  // message is not limited to 65535 as PBM_SETRANGE is.
  SendMessageW(progress_bar_, PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
  SendMessageW(progress_bar_, PBM_SETPOS, done, 0);
  // Drawn as the work goes on; input to the main window is refused.
  MSG message;
  // PreTranslate is left out here, so a shortcut such as F8 cannot start another command inside
  // the running one.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The last file closes the progress window. Run calls EndProgress as well, which then finds
  // nothing to do.
  if (done >= total) EndProgress();
}

void MainWindow::EndProgress() {
  if (!progress_) return;
  // Has to come before the progress window is destroyed: a disabled owner cannot be activated, and
  // Windows would bring some other program to the front.
  EnableWindow(window_, TRUE);
  DestroyWindow(progress_);
  progress_ = progress_bar_ = nullptr;
  SetForegroundWindow(window_);
}

void MainWindow::SetTip(HWND control, const std::wstring& text, bool add) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND says that uId holds a window handle. TTF_SUBCLASS lets the tooltip watch that
  // control's mouse messages itself, so the message loop need not pass them on.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  // The field's type is not const, but the tooltip only reads the text when adding or updating a
  // tool.
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(tooltip_, add ? TTM_ADDTOOLW : TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void MainWindow::ShowTab(Tab tab) {
  // Selecting by message sends no TCN_SELCHANGE, so this does not come back through OnNotify.
  TabCtrl_SetCurSel(tabs_, static_cast<int>(tab));
  module_code_->Show(tab == Tab::kModuleCode);
  text_code_->Show(tab == Tab::kTextCode);
  ShowWindow(copy_file_form_, tab == Tab::kTextCode ? SW_SHOW : SW_HIDE);
  const bool decode = tab == Tab::kDecode;
  for (HWND control : {file_list_, output_, decompile_, records_label_, block_file_list_, block_list_,
                       template_->Handle(), variables_label_, variable_list_, listing_button_}) {
    ShowWindow(control, decode ? SW_SHOW : SW_HIDE);
  }
  // The reason has a rule of its own: it shows only on the decode tab and only while decoding is
  // disabled.
  ShowWindow(disabled_reason_, decode && !model_.decode_enabled() ? SW_SHOW : SW_HIDE);
  // A find bar opened on a code page does not carry over to this tab; Ctrl+F can open it again
  // here to search the template.
  if (tab == Tab::kDecode) CloseFind();
}

// Compares the field's lines with those of the last call and colours only the stretch between the
// unchanged lines at the start and those at the end. Changing the middle one of A, B, C leaves
// first at 1 and new_end at 2, so one line is coloured.
void MainWindow::Recolour(Page page) {
  const size_t index = static_cast<size_t>(page);
  CodeView& view = PageView(page);
  const std::wstring text = view.Text();
  std::vector<std::u16string> lines = SplitLines(Utf16(text));
  // Only the lines that changed are coloured again.
  std::vector<std::u16string>& old = lines_[index];
  size_t first = 0;
  while (first < old.size() && first < lines.size() && old[first] == lines[first]) ++first;
  size_t old_end = old.size(), new_end = lines.size();
  // Stopping at first keeps the two unchanged stretches from overlapping. When a third "a" is
  // added to two, both old lines match from the start, and only the line with index 2 counts as
  // new.
  while (old_end > first && new_end > first && old[old_end - 1] == lines[new_end - 1]) {
    --old_end;
    --new_end;
  }
  // Text the program put there is coloured whole; an edit keeps the
  // colours of the lines it did not touch.
  const bool all = applying_;
  // Numbers before the first changed line still hold. The test fails only when both texts are the
  // same.
  if (first < old.size() || first < lines.size()) numbering_[index]->Invalidate(first);
  // old refers to lines_, so from here on it holds the new text, and new_end and the offsets below
  // apply to it.
  old = std::move(lines);
  const bool dark = IsDarkColour(Rgb(GetSysColor(COLOR_WINDOW)));
  std::vector<ColourSpan> spans;
  // The line's position in Text(), counting one unit for each break: for "ab" and "cd" the lines
  // start at 0 and 3. It moves on for skipped lines too, as later spans depend on it.
  size_t offset = 0;
  for (size_t line = 0; line < old.size(); ++line) {
    if (all || (line >= first && line < new_end)) {
      for (const Span& span : page == Page::kModuleCode ? ModuleCodeSpans(old[line]) : TextCodeSpans(old[line])) {
        const TokenStyle& style = StyleOf(span.token);
        spans.push_back({static_cast<int>(offset + span.start), static_cast<int>(span.length),
                         Colour(dark ? style.dark : style.light), style.bold});
      }
    }
    offset += old[line].size() + 1;
  }
  const COLORREF plain = GetSysColor(COLOR_WINDOWTEXT), background = GetSysColor(COLOR_WINDOW);
  if (all) {
    view.SetColours(spans, plain, background);
  } else {
    // Adds up the lines before the change, then the changed ones with their breaks. After a pure
    // deletion first equals new_end, and the length is 0.
    size_t start = 0;
    for (size_t line = 0; line < first; ++line) start += old[line].size() + 1;
    size_t end = start;
    for (size_t line = first; line < new_end; ++line) end += old[line].size() + 1;
    view.SetColours(spans, plain, background, static_cast<int>(start), static_cast<int>(end - start));
  }
  // Only now, as the labels are worked out from lines_, which has just been replaced.
  view.LinesChanged();
  MarkTryChain(page);
}

void MainWindow::MarkTryChain(Page page) {
  // Try blocks are matched on the module code page only; caret moves on the text page end here.
  if (page != Page::kModuleCode) return;
  const size_t index = static_cast<size_t>(page);
  CodeView& view = PageView(page);
  PageLines lines{lines_[index].size(), [this, index](size_t i) { return std::u16string_view(lines_[index][i]); }};
  const int caret = view.CaretLine();
  std::vector<ColourSpan> marks;
  // The field can report a caret move before Recolour has taken over the new lines, so the caret
  // may stand on a line that lines_ does not have yet. No marks are shown then.
  if (caret >= 0 && static_cast<size_t>(caret) < lines.count) {
    const bool dark = IsDarkColour(Rgb(GetSysColor(COLOR_WINDOW)));
    const COLORREF colour = Colour(dark ? kMatchBackgroundDark : kMatchBackgroundLight);
    for (size_t line : TryChain(lines, static_cast<size_t>(caret))) {
      // The start comes from the field and the length from lines_. A line the field does not have
      // gives -1 and is left out.
      const LRESULT start = SendMessageW(view.Edit(), EM_LINEINDEX, line, 0);
      if (start >= 0) marks.push_back({static_cast<int>(start), static_cast<int>(lines_[index][line].size()), colour});
    }
  }
  // An empty list is passed on as well: that is how the marks disappear once the caret leaves a
  // try block.
  view.SetMarks(marks);
}

void MainWindow::ShowFolder() {
  // Rebuilding the list and setting the text can make the combo box send reports, which OnCommand
  // must not read as a choice of folder.
  applying_ = true;
  SendMessageW(folder_box_, CB_RESETCONTENT, 0, 0);
  for (const std::string& folder : model_.recent_folders()) {
    SendMessageW(folder_box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(folder).c_str()));
  }
  SetWindowTextW(folder_box_, Wide(model_.folder()).c_str());
  applying_ = false;
}

void MainWindow::ShowDecode() {
  // These controls are also disabled while the model is busy, although decoding as such is
  // enabled.
  const bool enabled = model_.decode_enabled() && !model_.busy();
  SetWindowTextW(disabled_reason_, Wide(model_.disabled_reason()).c_str());
  SendMessageW(file_list_, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : model_.file_list()) {
    SendMessageW(file_list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(name).c_str()));
  }
  SendMessageW(file_list_, CB_SELECTSTRING, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(Wide(model_.selected_file()).c_str()));
  if (model_.selected_file().empty()) SendMessageW(file_list_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  for (HWND control : {file_list_, output_, decompile_, block_file_list_, block_list_, listing_button_}) {
    EnableWindow(control, enabled);
  }
  const auto& files = model_.block_files();
  const auto at = std::find(files.begin(), files.end(), model_.block_file());
  // The list holds the files in the model's order, so the position found is the index to select;
  // -1 clears the selection when the file is not among them.
  SendMessageW(block_file_list_, CB_SETCURSEL, at == files.end() ? static_cast<WPARAM>(-1) : at - files.begin(), 0);
  // Drawing is held back while the rows are replaced, so a long list does not flicker. Afterwards
  // it has to be invalidated to appear.
  SendMessageW(block_list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(block_list_, LB_RESETCONTENT, 0, 0);
  for (const BlockRow& row : model_.block_rows()) {
    SendMessageW(block_list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(row.text).c_str()));
  }
  SendMessageW(block_list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(block_list_, nullptr, TRUE);
  const bool decode = model_.tab() == Tab::kDecode;
  ShowWindow(disabled_reason_, decode && !model_.decode_enabled() ? SW_SHOW : SW_HIDE);
  // The reason field may have come or gone, which moves the rows beneath it.
  Layout();
}

void MainWindow::ShowOpenBlock() {
  SetWindowTextW(open_block_label_, Wide(model_.open_block_label()).c_str());
  EnableWindow(write_back_, model_.write_back_enabled());
}

void MainWindow::StoreSettings() {
  const WindowSettings& values = model_.settings();
  settings_.SetList("recent_folders", values.recent_folders);
  settings_.Set("module_system", "folder", values.module_system_folder);
}

void MainWindow::CopyToClipboard(const std::wstring& text) {
  // Fails while another program has the clipboard open; nothing is copied then.
  if (!OpenClipboard(window_)) return;
  EmptyClipboard();
  // The terminating null is counted in, as CF_UNICODETEXT has no other mark for its end.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* data = GlobalLock(memory)) {
      std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(data));
      GlobalUnlock(memory);
      // Once SetClipboardData succeeds the memory belongs to the system and must not be freed;
      // only after a failure is it still ours.
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

void MainWindow::OnDrop(HDROP drop) {
  std::vector<std::string> paths;
  // An index of 0xFFFFFFFF asks for the number of files.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The first call gives the length without the null, so one unit is added for it and removed
    // again by the resize to the copied count.
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    paths.push_back(Utf8FromWide(path));
  }
  // Frees the memory behind the handle, so the paths are copied out before this.
  DragFinish(drop);
  bool accepted = false;
  Run([&] { accepted = model_.Drop(paths); });
  if (!accepted) MessageBeep(MB_ICONWARNING);
}

// Goes by the model's tab. On the decode tab it is the template, so finding works there as well.
CodeView* MainWindow::CurrentView() {
  switch (model_.tab()) {
    case Tab::kModuleCode:
      return module_code_.get();
    case Tab::kTextCode:
      return text_code_.get();
    case Tab::kDecode:
      return template_.get();
  }
  return nullptr;
}

// Creates the listing window when needed, but does not show it.
CodeView& MainWindow::ListingView() {
  if (!listing_) listing_ = std::make_unique<ListingWindow>(instance_, window_);
  return listing_->View();
}

void MainWindow::OpenFind(FindMode mode) {
  find_mode_ = mode;
  SetWindowTextW(find_label_, Wide(mode == FindMode::kFind ? texts::kFindLabel : texts::kGoToLineLabel).c_str());
  // A search starts with the last text looked for; going to a line starts empty.
  SetWindowTextW(find_edit_, mode == FindMode::kFind ? last_find_.c_str() : L"");
  ShowWindow(find_label_, SW_SHOW);
  ShowWindow(find_edit_, SW_SHOW);
  // Makes room for the bar by shortening the tab control.
  Layout();
  SetFocus(find_edit_);
  // Selects the whole text, so typing replaces it.
  SendMessageW(find_edit_, EM_SETSEL, 0, -1);
}

void MainWindow::CloseFind() {
  // ShowTab calls this whenever the decode tab comes up; without a bar the focus and the layout
  // must stay as they are.
  if (find_mode_ == FindMode::kClosed) return;
  find_mode_ = FindMode::kClosed;
  ShowWindow(find_label_, SW_HIDE);
  ShowWindow(find_edit_, SW_HIDE);
  Layout();
  // The field that had the focus is now hidden, so the focus goes back to the text that was
  // searched.
  if (CodeView* view = CurrentView()) SetFocus(view->Edit());
}

void MainWindow::SubmitFind(bool backward) {
  CodeView* view = CurrentView();
  if (!view) return;
  const std::wstring label = Wide(find_mode_ == FindMode::kGoToLine ? texts::kGoToLineLabel : texts::kFindLabel);
  std::wstring status;
  if (find_mode_ == FindMode::kGoToLine) {
    const std::wstring text = WindowText(find_edit_);
    // Text that does not start with a number gives 0, which fails the test below and ends as a
    // line that does not exist.
    const int number = _wtoi(text.c_str());
    bool found = false;
    if (model_.tab() != Tab::kDecode && number > 0) {
      // Relies on the two code tabs having the same values as their pages; the decode tab is ruled
      // out by the condition above.
      const size_t index = static_cast<size_t>(model_.tab());
      PageLines lines{lines_[index].size(), [this, index](size_t i) { return std::u16string_view(lines_[index][i]); }};
      // The number is one shown in the gutter, which need not equal the line's position in the
      // field. A negative result means no line bears it.
      const long line = numbering_[index]->LineOf(lines, number);
      found = line >= 0 && view->SelectLine(static_cast<int>(line));
    }
    if (found) {
      // Closes only on success; otherwise the bar stays open with a message, so the number can be
      // corrected.
      CloseFind();
      return;
    }
    status = Wide(texts::kNoSuchLine);
  } else {
    // Kept after the bar closes, so F3 can go on with the same text.
    if (find_mode_ == FindMode::kFind) last_find_ = WindowText(find_edit_);
    if (!view->Find(last_find_, backward)) status = Wide(texts::kNotFound);
  }
  if (find_mode_ != FindMode::kClosed) {
    // The label in front of the field also serves as the status line. The next successful search
    // puts its usual text back.
    SetWindowTextW(find_label_, status.empty() ? label.c_str() : status.c_str());
  }
}

// Sees key presses before dialog handling and translation; returning true means the key is used
// up.
bool MainWindow::PreTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  // Keys pressed in the listing window pass by, as that is an owned window and not a child.
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  HWND focus = GetFocus();
  switch (message.wParam) {
    case VK_F3:
      // With nothing searched for yet, F3 opens the bar. Later it searches straight away, backward
      // with Shift, whether the bar is open or not.
      if (last_find_.empty()) {
        OpenFind(FindMode::kFind);
      } else {
        if (CodeView* view = CurrentView()) {
          const bool found = view->Find(last_find_, shift);
          if (FindBarShown()) {
            SetWindowTextW(find_label_, Wide(found ? texts::kFindLabel : texts::kNotFound).c_str());
          }
        }
      }
      return true;
    case VK_F8:
      Run([this] { model_.JumpToError(); });
      return true;
    case 'F':
      // Without Ctrl the key is ordinary typing and has to reach the field.
      if (!control) return false;
      OpenFind(FindMode::kFind);
      return true;
    case 'G':
      if (!control) return false;
      // The template has no line labels to go to, so on the decode tab the key is used up without
      // effect.
      if (model_.tab() != Tab::kDecode) OpenFind(FindMode::kGoToLine);
      return true;
    case 'Z':
      if (!control || shift) return false;
      for (Page page : {Page::kModuleCode, Page::kTextCode}) {
        if (focus != PageView(page).Edit()) continue;
        // The page's own undo for typing; the model's for a conversion.
        if (SendMessageW(focus, EM_CANUNDO, 0, 0)) {
          SendMessageW(focus, EM_UNDO, 0, 0);
        } else {
          Run([this, page] { model_.UndoReplacement(page); });
        }
        return true;
      }
      // In other fields, the template included, the control's own handling of Ctrl+Z applies.
      return false;
    case VK_ESCAPE:
      // Closes the find bar if it is open. Otherwise Esc asks to close the window, except from a
      // text field, where a stray key would be too costly. The key is used up in each case, so the
      // dialog handling does not turn it into Cancel.
      if (FindBarShown()) {
        CloseFind();
      } else if (!IsTextField(focus)) {
        Run([this] { model_.RequestClose(); });
      }
      return true;
    case VK_RETURN:
      if (focus == find_edit_) {
        SubmitFind(shift);
      } else if (focus == module_system_) {
        Run([this] { model_.ModuleSystemEditingFinished(); });
      } else if (focus == variable_list_) {
        // Enter on a list row does the same as a double-click.
        OnCommand(kVariableList, LBN_DBLCLK, variable_list_);
      } else if (focus == block_list_) {
        OnCommand(kBlockList, LBN_DBLCLK, block_list_);
      } else if (IsButton(focus)) {
        SendMessageW(focus, BM_CLICK, 0, 0);
      } else if (IsTextField(focus) && GetParent(focus) != folder_box_ && focus != module_system_) {
        return false;  // a line break in a code page or the template
      }
      // Enter elsewhere, as in the folder box, is used up; passed on, the dialog handling could
      // press OK and so ask to close the window.
      return true;
  }
  return false;
}

int MainWindow::Run(int show) {
  ShowWindow(window_, show);
  UpdateWindow(window_);
  MSG message;
  // Stops at 0 for WM_QUIT and also at -1 for an error.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Must come before IsDialogMessageW, which would otherwise take Enter, Esc and the keys that
    // move the focus for itself.
    if (PreTranslate(message)) continue;
    if (IsWindow(window_) && IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

void MainWindow::OnCommand(int id, int code, HWND control) {
  // Drops reports from controls the program is filling at the moment.
  if (applying_) return;
  switch (id) {
    case IDOK:
    case IDCANCEL:
      // Buttons send their handle along; a menu or an accelerator key sends null, which is
      // ignored.
      if (control) Run([this] { model_.RequestClose(); });
      return;
    case kBrowse:
      if (code == BN_CLICKED) {
        // Brings the model up to date before the picker opens. If the user cancels, no command
        // follows.
        SyncPages();
        if (auto folder = dialogs_->PickFolder(window_, Wide(texts::kSelectFolder), WindowText(folder_box_))) {
          Run([&] { model_.FolderChosen(Utf8FromWide(*folder)); });
        }
      }
      return;
    case kLoad:
      if (code == BN_CLICKED) Run([this] { model_.LoadModule(); });
      return;
    case kFolderBox:
      if (code == CBN_EDITCHANGE) {
        // Called without Run, as typing needs none of its steps. Anything the model queues here is
        // carried out with the next command.
        model_.SetFolder(WindowUtf8(folder_box_));
      } else if (code == CBN_SELCHANGE) {
        // At this report the edit part of the combo box still shows the old text, so the new
        // folder is read from the list.
        const LRESULT index = SendMessageW(folder_box_, CB_GETCURSEL, 0, 0);
        if (index >= 0) model_.SetFolder(Utf8FromWide(ListText(folder_box_, CB_GETLBTEXTLEN, CB_GETLBTEXT, index)));
      }
      return;
    case kModuleSystem:
      if (code == EN_CHANGE) {
        model_.SetModuleSystemFolder(WindowUtf8(module_system_));
      } else if (code == EN_KILLFOCUS) {
        // Leaving the field counts as finishing the entry, like Enter in PreTranslate; single
        // keystrokes only pass the text on.
        Run([this] { model_.ModuleSystemEditingFinished(); });
      }
      return;
    case kModuleSystemBrowse:
      if (code == BN_CLICKED) {
        SyncPages();
        if (auto folder = dialogs_->PickFolder(window_, Wide(texts::kSelectFolder), WindowText(module_system_))) {
          Run([&] { model_.ModuleSystemChosen(Utf8FromWide(*folder)); });
        }
      }
      return;
    case kCopyFileForm:
      if (code == BN_CLICKED) Run([this] { model_.CopyFileForm(); });
      return;
    case kFileList:
      if (code == CBN_SELCHANGE) {
        const LRESULT index = SendMessageW(file_list_, CB_GETCURSEL, 0, 0);
        model_.SelectFile(index < 0 ? std::string()
                                    : Utf8FromWide(ListText(file_list_, CB_GETLBTEXTLEN, CB_GETLBTEXT, index)));
      }
      return;
    case kOutput:
      if (code == BN_CLICKED) Run([this] { model_.OutputAsSource(); });
      return;
    case kDecompile:
      if (code == BN_CLICKED) Run([this] { model_.DecompileAll(); });
      return;
    case kBlockFileList:
      if (code == CBN_SELCHANGE) {
        const LRESULT index = SendMessageW(block_file_list_, CB_GETCURSEL, 0, 0);
        // Read before the command starts, because its effects may rebuild the controls of this
        // tab.
        const std::string name =
            index < 0 ? std::string() : Utf8FromWide(ListText(block_file_list_, CB_GETLBTEXTLEN, CB_GETLBTEXT, index));
        Run([&] { model_.SelectBlockFile(name); });
      }
      return;
    case kBlockList:
      if (code == LBN_DBLCLK) {
        const LRESULT index = SendMessageW(block_list_, LB_GETCURSEL, 0, 0);
        const auto& rows = model_.block_rows();
        // The list itself lets the user double-click a greyed row, so the row's state is checked
        // here.
        if (index >= 0 && static_cast<size_t>(index) < rows.size() && rows[index].enabled) {
          // Copied, since rows refers to the model's own list, which may be rebuilt while the
          // block is being opened.
          const std::string address = rows[index].address;
          Run([&] { model_.OpenBlock(address); });
        }
      }
      return;
    case kVariableList:
      if (code == LBN_DBLCLK) {
        const LRESULT index = SendMessageW(variable_list_, LB_GETCURSEL, 0, 0);
        if (index >= 0) Run([&] { model_.InsertVariable(static_cast<size_t>(index)); });
      }
      return;
    case kListingButton:
      if (code == BN_CLICKED) Run([this] { model_.OutputListing(); });
      return;
    case kWriteBack:
      if (code == BN_CLICKED) Run([this] { model_.WriteBack(); });
      return;
    case kLabel:
      if (code == STN_CLICKED) Run([this] { model_.JumpToError(); });
      return;
  }
}

void MainWindow::OnNotify(const NMHDR& header) {
  if (header.hwndFrom == tabs_ && header.code == TCN_SELCHANGE) {
    // The tab control has already switched when it reports this, so its selection is the tab the
    // user wants.
    const Tab tab = static_cast<Tab>(TabCtrl_GetCurSel(tabs_));
    Run([this, tab] { model_.SelectTab(tab); });
    // Shows the tab the model settled on. Refresh does nothing when the tab control already agrees
    // with the model, so without this call the old page would stay on view. Had the model kept
    // another tab, this would also switch the tab control back.
    ShowTab(model_.tab());
  }
}

}  // namespace zce::win32
