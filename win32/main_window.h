// The main window: Win32 controls that forward what the user does to the
// window model and show what it says.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win32/code_view.h"
#include "win32/dialogs.h"
#include "win32/settings.h"
#include "window/colouring.h"
#include "window/window_model.h"

namespace zce::win32 {

class ListingWindow;

class MainWindow {
 public:
  // Null dialogs: the system's. The settings are read at start and written
  // whenever the model changes them.
  // code_page: what the module is read and shown with.
  MainWindow(HINSTANCE instance, Dialogs* dialogs, IniSettings settings, const CodePage& code_page);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND Handle() const { return window_; }
  // Runs the message loop until the window closes; the exit code.
  int Run(int show);
  // The window's keys (Ctrl+F, F3, Ctrl+G, F8, Esc, Enter); true when the
  // message was one of them and is handled.
  bool PreTranslate(const MSG& message);

  WindowModel& Model() { return model_; }
  CodeView& PageView(Page page) { return page == Page::kModuleCode ? *module_code_ : *text_code_; }
  CodeView& TemplateView() { return *template_; }
  CodeView& ListingView();
  HWND FolderBox() const { return folder_box_; }
  HWND BrowseButton() const { return browse_; }
  HWND LoadButton() const { return load_; }
  HWND ModuleSystemEdit() const { return module_system_; }
  HWND ModuleSystemBrowse() const { return module_system_browse_; }
  HWND Tabs() const { return tabs_; }
  HWND Label() const { return label_; }
  HWND OkButton() const { return ok_; }
  HWND CancelButton() const { return cancel_; }
  HWND CopyFileFormButton() const { return copy_file_form_; }
  HWND DisabledReason() const { return disabled_reason_; }
  HWND FileList() const { return file_list_; }
  HWND OutputButton() const { return output_; }
  HWND DecompileButton() const { return decompile_; }
  HWND BlockFileList() const { return block_file_list_; }
  HWND BlockList() const { return block_list_; }
  HWND VariableList() const { return variable_list_; }
  HWND ListingButton() const { return listing_button_; }
  HWND WriteBackButton() const { return write_back_; }
  HWND OpenBlockLabel() const { return open_block_label_; }
  HWND FindEdit() const { return find_edit_; }
  bool FindBarShown() const { return find_mode_ != FindMode::kClosed; }
  const std::wstring& UiFace() const { return ui_face_; }
  const std::wstring& CodeFace() const { return code_face_; }

 private:
  enum class FindMode { kClosed, kFind, kGoToLine };

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void CreateControls();
  HWND Control(const wchar_t* window_class, const std::string& text, DWORD style, int id, DWORD ex_style = 0);
  void ApplyDpi(UINT dpi);
  void Layout();
  int Scale(int value) const { return MulDiv(value, static_cast<int>(dpi_), 96); }

  void OnCommand(int id, int code, HWND control);
  void OnNotify(const NMHDR& header);
  // The faces' texts into the model, then one command, then its effects.
  template <typename Command>
  void Run(Command command);
  void SyncPages();
  void ApplyEffects();
  void Refresh();
  void ShowTab(Tab tab);
  // Decompile all's file count, on the label and in a progress window.
  void ShowProgress(std::string_view name, size_t done, size_t total);
  void EndProgress();
  // A control's tooltip (added once, then changed); empty: none shown.
  void SetTip(HWND control, const std::wstring& text, bool add = false);
  void ShowPage(Page page);
  void Recolour(Page page);
  void Renumber(Page page);
  void MarkTryChain(Page page);
  void ShowFolder();
  void ShowDecode();
  void ShowOpenBlock();
  void StoreSettings();
  void CopyToClipboard(const std::wstring& text);
  void OnDrop(HDROP drop);
  void OpenFind(FindMode mode);
  void CloseFind();
  void SubmitFind(bool backward);
  CodeView* CurrentView();
  std::wstring Wide(const std::string& utf8) const;

  HINSTANCE instance_;
  std::unique_ptr<Dialogs> own_dialogs_;
  Dialogs* dialogs_;
  IniSettings settings_;
  WindowModel model_;
  HWND window_ = nullptr;
  UINT dpi_ = 96;
  HFONT ui_font_ = nullptr;
  HFONT code_font_ = nullptr;
  std::wstring ui_face_;
  std::wstring code_face_;

  HWND folder_box_ = nullptr;
  HWND browse_ = nullptr;
  HWND load_ = nullptr;
  HWND module_system_label_ = nullptr;
  HWND module_system_ = nullptr;
  HWND module_system_browse_ = nullptr;
  HWND tabs_ = nullptr;
  std::unique_ptr<CodeView> module_code_;
  std::unique_ptr<CodeView> text_code_;
  HWND copy_file_form_ = nullptr;
  HWND disabled_reason_ = nullptr;
  HWND file_list_ = nullptr;
  HWND output_ = nullptr;
  HWND decompile_ = nullptr;
  HWND records_label_ = nullptr;
  HWND block_file_list_ = nullptr;
  HWND block_list_ = nullptr;
  std::unique_ptr<CodeView> template_;
  HWND variables_label_ = nullptr;
  HWND variable_list_ = nullptr;
  HWND listing_button_ = nullptr;
  HWND find_label_ = nullptr;
  HWND find_edit_ = nullptr;
  HWND label_ = nullptr;
  HWND open_block_label_ = nullptr;
  HWND write_back_ = nullptr;
  HWND ok_ = nullptr;
  HWND cancel_ = nullptr;
  std::unique_ptr<ListingWindow> listing_;
  HWND tooltip_ = nullptr;
  HWND progress_ = nullptr;
  HWND progress_bar_ = nullptr;

  FindMode find_mode_ = FindMode::kClosed;
  std::wstring last_find_;
  // A page changed by the user whose text the model has not been given.
  bool stale_[2] = {false, false};
  bool applying_ = false;
  // Per page: its lines as the gutter numbers them.
  std::vector<std::u16string> lines_[2];
  std::unique_ptr<LineNumbering> numbering_[2];
};

}  // namespace zce::win32
