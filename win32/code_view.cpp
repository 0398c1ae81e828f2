/*
 * Wraps a RichEdit field in a container window that draws a gutter of line labels beside it. The
 * container's window procedure passes messages to the object, which turns the field's change and
 * selection reports into the on_user_edit and on_caret_moved callbacks. Text, colours, marks and
 * fonts are set under a Quiet, so the program's own changes are not reported as the user's.
 * Colouring works by selecting ranges in the live field, so the selection has to be saved and put
 * back around it. The owner's label function supplies the gutter's text, and the width of those
 * labels decides where the field begins.
 */
#include "win32/code_view.h"

#include <commdlg.h>
#include <richedit.h>
#include <richole.h>
#include <tom.h>

#include <algorithm>

namespace zce::win32 {
namespace {

constexpr const wchar_t* kClassName = L"ZorCodeEditorCodeView";
constexpr int kEditId = 1;

// Drops each CR and puts one before each LF, so "a\nb" and "a\r\nb" both give "a\r\nb". A CR
// without an LF disappears.
std::wstring WithCrLf(const std::wstring& text) {
  std::wstring out;
  // Leaves room for one added CR per 16 characters: 1600 characters reserve 1700. Text with
  // shorter lines still works, the string just grows.
  out.reserve(text.size() + text.size() / 16);
  for (wchar_t c : text) {
    if (c == L'\n') out += L'\r';
    if (c != L'\r') out += c;
  }
  return out;
}

// Keeps the field from drawing and reporting while the program changes it.
class Quiet {
 public:
  // was_ keeps the flag's earlier value, so a Quiet inside another one does not switch reporting
  // back on when the inner one ends.
  Quiet(HWND edit, bool& quiet) : edit_(edit), quiet_(quiet), was_(quiet) {
    quiet_ = true;
    // The message returns the mask it replaces, so one call silences the field and also yields the
    // value to restore.
    mask_ = static_cast<DWORD>(SendMessageW(edit_, EM_SETEVENTMASK, 0, 0));
    SendMessageW(edit_, WM_SETREDRAW, FALSE, 0);
    // Format moves the selection to each range it colours; without this copy the user's caret
    // would end up at the last coloured piece.
    SendMessageW(edit_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
    scroll_.x = scroll_.y = 0;
    SendMessageW(edit_, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
  }
  // Selection and scroll position go back while drawing is off and the event mask is still empty,
  // so the restoring itself is neither seen nor reported. Switching redraw on does not repaint by
  // itself, hence the InvalidateRect.
  ~Quiet() {
    SendMessageW(edit_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
    SendMessageW(edit_, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
    SendMessageW(edit_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(edit_, nullptr, TRUE);
    SendMessageW(edit_, EM_SETEVENTMASK, 0, mask_);
    quiet_ = was_;
  }
  // Keeps the selection the program set.
  void KeepSelection() { SendMessageW(edit_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection_)); }

 private:
  HWND edit_;
  bool& quiet_;
  bool was_;
  DWORD mask_ = 0;
  CHARRANGE selection_{};
  POINT scroll_{};
};

// Colours are no step of the field's undo: Ctrl+Z undoes typing.
class UndoPaused {
 public:
  // The pointer is borrowed: CodeView holds the reference. It is null when the field gave no
  // ITextDocument, and the pause is then skipped.
  explicit UndoPaused(ITextDocument* document) : document_(document) {
    if (document_) document_->Undo(tomSuspend, nullptr);
  }
  ~UndoPaused() {
    if (document_) document_->Undo(tomResume, nullptr);
  }

 private:
  ITextDocument* document_;
};

// Handed to QueryInterface to get the ITextDocument that UndoPaused works on.
const IID kTextDocument = {0x8cc497c0, 0xa1df, 0x11ce, {0x80, 0x98, 0x00, 0xaa, 0x00, 0x47, 0xbe, 0x5d}};

}  // namespace

// The work is done in the initialiser of a static, so it runs once per process. Later calls return
// the first result, a failure included, and their instance is not used.
bool CodeView::Register(HINSTANCE instance) {
  static const bool registered = [instance] {
    // Loading the library is what registers the MSFTEDIT_CLASS window class, so this must happen
    // before the constructor creates the field. It is not freed, as the class has to stay
    // available.
    if (!LoadLibraryW(L"Msftedit.dll")) return false;
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kClassName;
    return RegisterClassExW(&window_class) != 0;
  }();
  return registered;
}

CodeView::CodeView(HWND parent, int id) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  Register(instance);
  // Created without WS_VISIBLE, so a view stays hidden until Show(true). WS_CLIPCHILDREN keeps the
  // container's painting off the field.
  container_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 10, 10, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
  // ES_NOHIDESEL keeps the selection visible while the focus is elsewhere, as when a match is
  // found from the find bar. The size is provisional until Layout runs.
  edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, L"",
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE |
                              ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
                          0, 0, 10, 10, container_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)),
                          instance, nullptr);
  // Plain text of any length, one line per paragraph (no wrapping).
  SendMessageW(edit_, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
  // A null device with a line width of 1 turns wrapping off. Field lines then equal text lines,
  // which the labels, SelectLine and CaretLine depend on.
  SendMessageW(edit_, EM_SETTARGETDEVICE, 0, 1);
  // RichEdit sends these reports only when their bits are set; without them Handle would see
  // neither edits nor caret moves.
  SendMessageW(edit_, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_UPDATE | ENM_SCROLL | ENM_SELCHANGE);
  IRichEditOle* ole = nullptr;
  if (SendMessageW(edit_, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) && ole) {
    ole->QueryInterface(kTextDocument, reinterpret_cast<void**>(&document_));
    // document_ has its own reference from QueryInterface, so this one can go at once; the
    // destructor releases the other.
    ole->Release();
  }
}

// Only the interface is released. The container and the field are child windows and are destroyed
// with their parent.
CodeView::~CodeView() {
  if (document_) document_->Release();
}

LRESULT CALLBACK CodeView::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // container_ is assigned only when CreateWindowExW returns, so messages sent during creation
  // fail the test below and get the default handling.
  auto* view = reinterpret_cast<CodeView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (view && view->container_ == window) return view->Handle(message, wparam, lparam);
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CodeView::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(container_, &paint);
      PaintGutter(dc);
      EndPaint(container_, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the background is erased, which avoids flicker: PaintGutter fills the gutter and
      // the field covers the rest.
      return 1;
    case WM_SETFOCUS:
      // The container has nothing to type into, so focus given to it moves on to the field.
      SetFocus(edit_);
      return 0;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lparam) == edit_) {
        const int code = HIWORD(wparam);
        // After either report the lines may stand at other heights, so the labels are drawn again.
        // Only the gutter strip is invalidated, not the field.
        if (code == EN_UPDATE || code == EN_VSCROLL) {
          RECT gutter{0, 0, gutter_width_, 0};
          RECT client;
          GetClientRect(container_, &client);
          gutter.bottom = client.bottom;
          InvalidateRect(container_, &gutter, FALSE);
        }
        // An owner may leave the callback unset, as the listing window does; calling an empty
        // std::function would throw.
        if (code == EN_CHANGE && !quiet_ && on_user_edit) on_user_edit();
      }
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header->hwndFrom == edit_ && header->code == EN_SELCHANGE && !quiet_ && on_caret_moved) on_caret_moved();
      return 0;
    }
  }
  return DefWindowProcW(container_, message, wparam, lparam);
}

// The widest label plus one character of space, plus a margin of 4 units. With three-digit labels,
// 8-pixel digits and 96 DPI that is (3 + 1) * 8 + 4 = 36 pixels. Without a label function there is
// no gutter.
int CodeView::GutterWidth() const {
  if (!labels_) return 0;
  size_t widest = 1;
  const int lines = LineCount();
  // The last lines carry the widest numbers.
  for (int line = std::max(0, lines - 64); line < lines; ++line) widest = std::max(widest, labels_(line).size());
  // Stands in until SetFonts has given a font to measure: 8 pixels at 96 DPI, 12 at 144.
  int digit = MulDiv(8, static_cast<int>(dpi_), 96);
  if (font_) {
    HDC dc = GetDC(container_);
    HGDIOBJ old = SelectObject(dc, font_);
    SIZE size{};
    if (GetTextExtentPoint32W(dc, L"0", 1, &size)) digit = size.cx;
    SelectObject(dc, old);
    ReleaseDC(container_, dc);
  }
  return static_cast<int>(widest + 1) * digit + MulDiv(4, static_cast<int>(dpi_), 96);
}

void CodeView::LinesChanged() {
  // Going from "99" to "100" widens the gutter by a digit, and then the field has to move.
  // Otherwise repainting the strip is enough.
  if (GutterWidth() != gutter_width_) {
    Layout();
  } else {
    RECT gutter{0, 0, gutter_width_, 0};
    RECT client;
    GetClientRect(container_, &client);
    gutter.bottom = client.bottom;
    InvalidateRect(container_, &gutter, FALSE);
  }
}

void CodeView::Layout() {
  RECT client;
  GetClientRect(container_, &client);
  // The width is remembered here so that LinesChanged can tell whether the field has to move.
  const int gutter = gutter_width_ = GutterWidth();
  // Clamped because a container narrower than the gutter would give the field a negative width.
  MoveWindow(edit_, gutter, 0, std::max(0L, client.right - gutter), client.bottom, TRUE);
  InvalidateRect(container_, nullptr, FALSE);
}

void CodeView::PaintGutter(HDC dc) {
  RECT client;
  GetClientRect(container_, &client);
  RECT gutter{0, 0, GutterWidth(), client.bottom};
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &gutter, brush);
  DeleteObject(brush);
  if (!labels_) return;
  HGDIOBJ old_font = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT edit_rect;
  GetWindowRect(edit_, &edit_rect);
  // GetWindowRect answers in screen coordinates; both corners are converted to the container's, in
  // which the labels are drawn.
  MapWindowPoints(nullptr, container_, reinterpret_cast<POINT*>(&edit_rect), 2);
  const int lines = LineCount();
  const int margin = MulDiv(4, static_cast<int>(dpi_), 96);
  // Starts at the first visible line and stops below the container's edge, so the cost follows the
  // window's height and not the length of the text.
  for (int line = static_cast<int>(SendMessageW(edit_, EM_GETFIRSTVISIBLELINE, 0, 0)); line < lines; ++line) {
    const LRESULT index = SendMessageW(edit_, EM_LINEINDEX, line, 0);
    if (index < 0) break;
    POINTL at{};
    // RichEdit takes the point to fill in wParam and the character index in lParam, and answers
    // relative to the field's client area. The field's top and its sunken edge are added to get
    // the height in the container.
    SendMessageW(edit_, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), index);
    const int y = edit_rect.top + GetSystemMetricsForDpi(SM_CYEDGE, dpi_) + at.y;
    if (y > client.bottom) break;
    const std::wstring label = labels_(line);
    if (label.empty()) continue;
    // The text is aligned to the top, so the cell only has to be tall enough not to cut the digits
    // off.
    RECT cell{0, y, gutter.right - margin, y + 200};
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &cell, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(dc, old_font);
}

// Asks for the exact length first, then reads into a buffer with one unit more for the terminating
// null, which the resize removes again.
std::wstring CodeView::Text() const {
  GETTEXTLENGTHEX length_query{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const LRESULT length = SendMessageW(edit_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length_query), 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GETTEXTEX query{};
  query.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  // In this mode a paragraph break comes back as one CR, not as CR LF. Offsets in the result thus
  // equal the field's character positions, which ColourSpan and Find need.
  query.flags = GT_DEFAULT;
  query.codepage = 1200;
  const LRESULT got = SendMessageW(edit_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&query),
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(std::max<LRESULT>(got, 0)));
  // One unit replaced by one unit, so the offsets stay right: in "a\nb" the b is at 2 here and in
  // the field.
  std::replace(text.begin(), text.end(), L'\r', L'\n');
  return text;
}

void CodeView::SetText(const std::wstring& text) {
  {
    // The inner block ends this Quiet before Layout runs, so the field draws again by the time it
    // is moved.
    Quiet quiet(edit_, quiet_);
    // An end of -1 selects up to the end of the text.
    CHARRANGE all{0, -1};
    SendMessageW(edit_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
    const std::wstring crlf = WithCrLf(text);
    // FALSE keeps the replacement itself out of the undo list; the next message drops the steps
    // left from the old text.
    SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(crlf.c_str()));
    SendMessageW(edit_, EM_EMPTYUNDOBUFFER, 0, 0);
    CHARRANGE start{0, 0};
    SendMessageW(edit_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
    SendMessageW(edit_, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&start));
    // Otherwise the Quiet would restore the selection held in the old text.
    quiet.KeepSelection();
  }
  Layout();
}

// Works through the selection and leaves it on the range, so callers hold a Quiet. With
// SetColours' defaults, 0 and -1, the range is {0, -1}, the whole text.
void CodeView::Format(int start, int length, const CHARFORMAT2W& format) {
  CHARRANGE range{start, start + length};
  SendMessageW(edit_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  SendMessageW(edit_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

// The order matters: the plain format first over the whole range, then the spans on top of it,
// then the marks, whose backgrounds the first two steps have painted over.
void CodeView::SetColours(const std::vector<ColourSpan>& spans, COLORREF plain, COLORREF background, int start,
                          int length) {
  plain_ = plain;
  // Kept for SetMarks, which paints this colour over marks that are no longer wanted.
  background_ = background;
  Quiet quiet(edit_, quiet_);
  UndoPaused paused(document_);
  SendMessageW(edit_, EM_SETBKGNDCOLOR, 0, background);
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  // Bold is in the mask while dwEffects is still 0, so the plain pass also clears bold left from
  // earlier colouring.
  format.dwMask = CFM_COLOR | CFM_BOLD | CFM_BACKCOLOR;
  format.crTextColor = plain;
  format.crBackColor = background;
  Format(start, length, format);
  for (const ColourSpan& span : spans) {
    format.crTextColor = span.colour;
    // Set afresh for each span, since the struct is reused and bold would otherwise carry over to
    // the next one.
    format.dwEffects = span.bold ? CFE_BOLD : 0;
    Format(span.start, span.length, format);
  }
  for (const ColourSpan& mark : marks_) {
    CHARFORMAT2W back{};
    back.cbSize = sizeof back;
    // Only the background is in the mask, so a marked piece keeps its text colour and weight.
    back.dwMask = CFM_BACKCOLOR;
    back.crBackColor = mark.colour;
    Format(mark.start, mark.length, back);
  }
}

void CodeView::SetMarks(const std::vector<ColourSpan>& marks) {
  // With no marks before or after there is nothing to paint, and a caret move then avoids the full
  // repaint a Quiet ends with.
  if (marks.empty() && marks_.empty()) return;
  Quiet quiet(edit_, quiet_);
  UndoPaused paused(document_);
  CHARFORMAT2W back{};
  back.cbSize = sizeof back;
  back.dwMask = CFM_BACKCOLOR;
  back.crBackColor = background_;
  // The old marks are erased before the new ones are painted, so a range in both lists ends up
  // marked.
  for (const ColourSpan& mark : marks_) Format(mark.start, mark.length, back);
  marks_ = marks;
  for (const ColourSpan& mark : marks_) {
    back.crBackColor = mark.colour;
    Format(mark.start, mark.length, back);
  }
}

void CodeView::SetLineLabels(std::function<std::wstring(int line)> labels) {
  // The function is kept and called whenever the gutter is measured or painted, so what it
  // captures has to live as long as the view.
  labels_ = std::move(labels);
  Layout();
}

void CodeView::ForgetUndo() { SendMessageW(edit_, EM_EMPTYUNDOBUFFER, 0, 0); }

void CodeView::SetFonts(HFONT font, UINT dpi) {
  // The font is not owned. It must stay valid until the next SetFonts, because the gutter selects
  // it for measuring and painting.
  font_ = font;
  dpi_ = dpi;
  Quiet quiet(edit_, quiet_);
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  const int margin = MulDiv(4, static_cast<int>(dpi), 96);
  SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
  Layout();
}

void CodeView::Move(const RECT& area) {
  MoveWindow(container_, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

void CodeView::Show(bool show) { ShowWindow(container_, show ? SW_SHOW : SW_HIDE); }

int CodeView::LineCount() const { return static_cast<int>(SendMessageW(edit_, EM_GETLINECOUNT, 0, 0)); }

int CodeView::CaretLine() const {
  CHARRANGE selection{};
  SendMessageW(edit_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  return static_cast<int>(SendMessageW(edit_, EM_EXLINEFROMCHAR, 0, selection.cpMax));
}

bool CodeView::SelectLine(int line) {
  if (line < 0 || line >= LineCount()) return false;
  const LRESULT start = SendMessageW(edit_, EM_LINEINDEX, line, 0);
  if (start < 0) return false;
  // This message takes a character index, not a line number. The length leaves out the line break,
  // so the break is not selected.
  const LRESULT length = SendMessageW(edit_, EM_LINELENGTH, start, 0);
  CHARRANGE range{static_cast<LONG>(start), static_cast<LONG>(start + length)};
  SendMessageW(edit_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
  return true;
}

// Starts at the edge of the selection, so repeated calls step from match to match, then goes on
// from the other end. With 100 units and 40 to 45 selected, forward searches 45 to 100, then 0 to
// 45; backward searches 40 down to 0, then 100 down to 40. A sole match that is already selected
// is found again.
bool CodeView::Find(const std::wstring& text, bool backward) {
  if (text.empty()) return false;
  CHARRANGE selection{};
  SendMessageW(edit_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  const LONG end = static_cast<LONG>(Text().size());
  auto search = [&](LONG from, LONG to) {
    FINDTEXTEXW find{};
    find.chrg = {from, to};
    find.lpstrText = text.c_str();
    // Without FR_DOWN the search runs from the higher position to the lower. Case is ignored, as
    // FR_MATCHCASE is not given.
    const LRESULT at = SendMessageW(edit_, EM_FINDTEXTEXW, backward ? 0 : FR_DOWN, reinterpret_cast<LPARAM>(&find));
    if (at < 0) return false;
    SendMessageW(edit_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&find.chrgText));
    SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
    return true;
  };
  if (backward) return search(selection.cpMin, 0) || search(end, selection.cpMin);
  return search(selection.cpMax, end) || search(0, selection.cpMax);
}

}  // namespace zce::win32
