/*
 * Shows messages and questions as task dialogs and falls back to plain message boxes when a task
 * dialog cannot be shown. Folders are chosen with the shell's picker and opened through the shell.
 * No state is kept between calls, but the picker needs COM to be initialised on the calling
 * thread.
 */
#include "win32/dialogs.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <algorithm>

namespace zce::win32 {
namespace {

// Differs from IDCANCEL, so Ask can tell the action from declining or closing the dialog.
constexpr int kActionButton = 100;
// Compared with the number of line breaks: four lines have three breaks and stay in the message,
// five lines have four and go to the details area.
constexpr long kDetailLinesShown = 4;

// Lines "\n" as the system's line breaks.
std::wstring WithBreaks(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A break that already has its CR is left alone, so "a\nb\r\nc" becomes "a\r\nb\r\nc".
    // ShowMessage relies on this, as it joins text and details with "\r\n\r\n".
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out += L'\r';
    out += text[i];
  }
  return out;
}

}  // namespace

void SystemDialogs::ShowMessage(HWND owner, const std::wstring& title, const std::wstring& text,
                                const std::wstring& details) {
  // Details of more than a few lines go into the box's details area.
  const bool long_details = std::count(details.begin(), details.end(), L'\n') >= kDetailLinesShown;
  std::wstring content = text;
  if (!details.empty() && !long_details) content += L"\r\n\r\n" + details;
  content = WithBreaks(content);
  // A named local, since config stores only pointers and the strings must last until the dialog
  // has closed.
  const std::wstring expanded = WithBreaks(details);
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pszWindowTitle = title.c_str();
  config.pszContent = content.c_str();
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  if (long_details) config.pszExpandedInformation = expanded.c_str();
  if (SUCCEEDED(TaskDialogIndirect(&config, nullptr, nullptr, nullptr))) return;
  // A message box has no details area, so here the details follow the text whatever their length.
  MessageBoxW(owner, WithBreaks(details.empty() ? text : text + L"\r\n\r\n" + details).c_str(), title.c_str(), MB_OK);
}

bool SystemDialogs::Ask(HWND owner, const std::wstring& title, const std::wstring& text, const std::wstring& action,
                        const std::wstring& decline) {
  const std::wstring content = WithBreaks(text);
  TASKDIALOG_BUTTON buttons[] = {{kActionButton, action.c_str()}, {IDCANCEL, decline.c_str()}};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  // Allows Esc and the close button, which report IDCANCEL like the decline button, so both give
  // false.
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pszWindowTitle = title.c_str();
  config.pszContent = content.c_str();
  config.cButtons = 2;
  config.pButtons = buttons;
  // Enter chooses the action unless the user has moved to the other button.
  config.nDefaultButton = kActionButton;
  int pressed = 0;
  if (SUCCEEDED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) return pressed == kActionButton;
  // Without the task dialog: OK for the action.
  return MessageBoxW(owner, content.c_str(), title.c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// Cancelling and failing look the same to the caller: both return nothing.
std::optional<std::wstring> SystemDialogs::PickFolder(HWND owner, const std::wstring& title,
                                                      const std::wstring& start) {
  IFileOpenDialog* dialog = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
    return std::nullopt;
  }
  std::optional<std::wstring> chosen;
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // Adds to the dialog's default options instead of replacing them. FOS_FORCEFILESYSTEM limits the
  // choice to items with a file system path, which is read below.
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(title.c_str());
  IShellItem* folder = nullptr;
  // A start folder that is empty or cannot be resolved is passed over, and the dialog picks its
  // own starting place.
  if (!start.empty() && SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, IID_PPV_ARGS(&folder)))) {
    dialog->SetFolder(folder);
    folder->Release();
  }
  IShellItem* result = nullptr;
  if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&result))) {
    PWSTR path = nullptr;
    // The path is copied into the string before its memory, which belongs to the caller, is freed.
    // CoTaskMemFree accepts null.
    if (SUCCEEDED(result->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) chosen = path;
    CoTaskMemFree(path);
    result->Release();
  }
  dialog->Release();
  return chosen;
}

void SystemDialogs::OpenFolder(const std::wstring& folder) {
  ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace zce::win32
