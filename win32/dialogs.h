// Where the window's messages, questions and folder choices go: system
// dialogs, or a test's answers.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace zce::win32 {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // One message with an OK button; details, when given, are lines below it.
  virtual void ShowMessage(HWND owner, const std::wstring& title, const std::wstring& text,
                           const std::wstring& details) = 0;
  // A question with a button for the action and one to go without it; true
  // when the user chose the action.
  virtual bool Ask(HWND owner, const std::wstring& title, const std::wstring& text, const std::wstring& action,
                   const std::wstring& decline) = 0;
  // A folder chosen in the folder picker; nothing on cancel.
  virtual std::optional<std::wstring> PickFolder(HWND owner, const std::wstring& title,
                                                 const std::wstring& start) = 0;
  // Shows a folder in the file manager.
  virtual void OpenFolder(const std::wstring& folder) = 0;
};

// Message boxes, task dialogs and the shell's folder picker.
class SystemDialogs : public Dialogs {
 public:
  void ShowMessage(HWND owner, const std::wstring& title, const std::wstring& text,
                   const std::wstring& details) override;
  bool Ask(HWND owner, const std::wstring& title, const std::wstring& text, const std::wstring& action,
           const std::wstring& decline) override;
  std::optional<std::wstring> PickFolder(HWND owner, const std::wstring& title, const std::wstring& start) override;
  void OpenFolder(const std::wstring& folder) override;
};

}  // namespace zce::win32
