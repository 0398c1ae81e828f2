// A code page: a RichEdit field with a line-number gutter on its left.
#pragma once

#include <windows.h>
#include <richedit.h>

struct ITextDocument;

#include <functional>
#include <string>
#include <vector>

namespace zce::win32 {

// A coloured piece of the text, in UTF-16 units of Text().
struct ColourSpan {
  int start = 0;
  int length = 0;
  COLORREF colour = 0;
  bool bold = false;
};

class CodeView {
 public:
  // Registers the container's window class and loads RichEdit; once.
  static bool Register(HINSTANCE instance);

  CodeView(HWND parent, int id);
  ~CodeView();
  CodeView(const CodeView&) = delete;
  CodeView& operator=(const CodeView&) = delete;

  HWND Handle() const { return container_; }
  HWND Edit() const { return edit_; }

  // The text with "\n" line ends.
  std::wstring Text() const;
  // Replaces the text, which the field's own undo does not go back past
  // (the window model undoes conversions). Not a user edit.
  void SetText(const std::wstring& text);
  // The field's own undo starts afresh.
  void ForgetUndo();
  // Colours the text afresh: spans over the plain colour, over the whole
  // text or the range given (length -1: to the end).
  void SetColours(const std::vector<ColourSpan>& spans, COLORREF plain, COLORREF background, int start = 0,
                  int length = -1);
  // Marks ranges with a background (try block partners); empty clears them.
  void SetMarks(const std::vector<ColourSpan>& marks);
  // The gutter's label of each line (0-based); an empty one for none.
  void SetLineLabels(std::function<std::wstring(int line)> labels);
  // The labels may have changed: the gutter drawn again, wider when needed.
  void LinesChanged();
  std::wstring LineLabel(int line) const { return labels_ ? labels_(line) : std::wstring(); }
  void SetFonts(HFONT font, UINT dpi);
  void Move(const RECT& area);
  void Show(bool show);

  int LineCount() const;
  // The 0-based line holding the caret.
  int CaretLine() const;
  // Selects a whole line (0-based) and scrolls to it; false when there is none.
  bool SelectLine(int line);
  // Finds text from the selection on; wraps around. False when absent.
  bool Find(const std::wstring& text, bool backward);

  // After the user changed the text (typing, pasting, WM_SETTEXT from outside).
  std::function<void()> on_user_edit;
  // After the caret moved.
  std::function<void()> on_caret_moved;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void PaintGutter(HDC dc);
  int GutterWidth() const;
  void Layout();
  void Format(int start, int length, const CHARFORMAT2W& format);

  HWND container_ = nullptr;
  HWND edit_ = nullptr;
  HFONT font_ = nullptr;
  ITextDocument* document_ = nullptr;
  UINT dpi_ = 96;
  int gutter_width_ = 0;
  bool quiet_ = false;  // changes made by the program, not the user
  std::function<std::wstring(int)> labels_;
  std::vector<ColourSpan> marks_;
  COLORREF plain_ = 0;
  COLORREF background_ = RGB(255, 255, 255);
};

}  // namespace zce::win32
