// Saves pictures of the Win32 window as Wine draws it on the screen into the
// folder given (BMP files): every tab with a script of the sample module, a
// conversion error and a failed load with its reasons and its message box. Prints how long the
// window took from the start of the process until it was drawn.
// --startup: only that time, then exit.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "model/platform.h"
#include "win32/main_window.h"

using namespace zce;
using namespace zce::win32;
namespace fs = std::filesystem;

namespace {

// The path is fixed when the program is compiled, so that source tree must still be there when it
// runs.
const fs::path kSample = fs::path(ZCE_SOURCE_DIR) / "examples" / "sample_module";

// Declared ahead because the thread in ShowMessage saves its picture with it.
bool Save(HWND window, const fs::path& file);

// Messages are not shown, except that the next one, when a file is named
// for it, is shown as a real message box and photographed before it closes.
class QuietDialogs : public Dialogs {
 public:
  void ShowMessage(HWND owner, const std::wstring& title, const std::wstring& text,
                   const std::wstring& details) override {
    // Without a file name the call returns at once, so no message box holds up the run.
    if (photo.empty()) return;
    struct Shot {
      fs::path file;
      HWND owner;
    };
    // The exchange empties photo before the box opens, so one name serves for one message. The
    // Shot lives on the heap because a captureless thread function gets its data through a
    // pointer; the thread's unique_ptr frees it.
    auto* shot = new Shot{std::exchange(photo, {}), owner};
    // The real box blocks this thread until it is closed, so a second thread has to find,
    // photograph and close it.
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* data) -> DWORD {
          std::unique_ptr<Shot> shot(static_cast<Shot*>(data));
          // 100 tries of 50 ms wait about five seconds for the box to appear.
          for (int tries = 0; tries < 100; ++tries) {
            Sleep(50);
            // #32770 is the window class of the system's dialogs and the search covers every
            // process, so the owner tells this program's box from others.
            HWND box = FindWindowW(L"#32770", nullptr);
            if (!box || GetWindow(box, GW_OWNER) != shot->owner) continue;
            Sleep(500);  // drawn
            Save(box, shot->file);
            // Acts as a press of OK. Posting it leaves the box's own thread to handle it, after
            // the picture has been saved.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return 0;
          }
          return 1;
        },
        shot, 0, nullptr);
    SystemDialogs().ShowMessage(owner, title, text, details);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
  }
  // Answers no at once, so a question cannot stop the run.
  bool Ask(HWND, const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&) override {
    return false;
  }
  std::optional<std::wstring> PickFolder(HWND, const std::wstring&, const std::wstring&) override { return {}; }
  void OpenFolder(const std::wstring&) override {}

  fs::path photo;
};

// Handles what is queued for a while, so that everything is drawn.
void Settle(int milliseconds = 400) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  while (GetTickCount64() < end) {
    MSG message;
    // PeekMessageW does not wait on an empty queue, so the loop can watch the clock, which
    // GetMessageW would not allow.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// The window's client area on the screen as a 24-bit BMP (without a window
// manager nobody draws the frame).
bool Save(HWND window, const fs::path& file) {
  RECT rect;
  GetClientRect(window, &rect);
  // Treats the rectangle as two points and turns both from client into screen coordinates, since
  // the copy below reads from the screen.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // The screen's own device context gives what is really visible, so anything lying over the
  // window would be in the picture too.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A positive height stores the rows from the bottom up, as a BMP file does, so the bits can be
  // written without turning them over.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  // GDI may still hold the copy in its batch; the bits are read directly below and must be
  // complete by then.
  GdiFlush();
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16, a width
  // of 4 needs 12 and takes 12.
  const DWORD row = static_cast<DWORD>((width * 3 + 3) & ~3);
  const DWORD size = row * static_cast<DWORD>(height);
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  // 24-bit pixels need no colour table, so they follow the two headers directly, at 14 + 40 = 54
  // bytes.
  header.bfOffBits = sizeof header + sizeof info.bmiHeader;
  header.bfSize = header.bfOffBits + size;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  out.write(static_cast<const char*>(bits), size);
  // The bitmap must be out of the device context before it is deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return out.good();
}

// FILETIME counts steps of 100 ns, so 2,500,000 ticks are 0.25 seconds.
double SecondsSinceProcessStart() {
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimePreciseAsFileTime(&now);
  auto ticks = [](const FILETIME& time) { return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime; };
  return static_cast<double>(ticks(now) - ticks(created)) / 1e7;
}

// Setting the selection by message does not notify the parent, so the notification a click would
// cause is sent by hand.
void SelectTab(MainWindow& window, Tab tab) {
  TabCtrl_SetCurSel(window.Tabs(), static_cast<int>(tab));
  NMHDR header{window.Tabs(), static_cast<UINT_PTR>(GetDlgCtrlID(window.Tabs())), TCN_SELCHANGE};
  SendMessageW(window.Handle(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void SetPage(MainWindow& window, Page page, const std::wstring& text) {
  SendMessageW(window.PageView(page).Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The operations of one script of the sample module (without its count).
std::wstring ScriptBlock(const char* name) {
  // The header line starts with the name and a space, so a longer name with the same beginning
  // does not match. The operations are on the next line: "2 4 0 3 0" comes back as "4 0 3 0 ". An
  // unknown name gives an empty text.
  std::ifstream in(kSample / "scripts.txt", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(std::string(name) + " ", 0) != 0 || !std::getline(in, line)) continue;
    std::istringstream words(line);
    std::string count, rest, word;
    words >> count;
    while (words >> word) rest += word + " ";
    return WideFromUtf8(rest);
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  StartProcess(argc, argv);
  const bool startup_only = argc > 1 && std::strcmp(argv[1], "--startup") == 0;
  const fs::path out = startup_only ? fs::path() : PathFromUtf8(argc > 1 ? argv[1] : "screenshots");
  // The process id keeps runs at the same time apart, and the settings file in this folder keeps
  // the run away from the user's own settings.
  const fs::path scratch = fs::temp_directory_path() / ("zce_win32_screenshots_" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(scratch);
  QuietDialogs dialogs;
  auto window = std::make_unique<MainWindow>(GetModuleHandleW(nullptr), &dialogs, IniSettings(scratch / "settings.ini"),
                                             CodePage());
  if (!window->Handle()) {
    std::fprintf(stderr, "zce_win32_screenshots: no window (is there a display?)\n");
    return 1;
  }
  SetWindowPos(window->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
  ShowWindow(window->Handle(), SW_SHOWNORMAL);
  // Paints before it returns, so the time printed next includes the first drawing.
  UpdateWindow(window->Handle());
  std::printf("start-up until drawn: %.0f ms\n", SecondsSinceProcessStart() * 1000);
  std::printf("fonts: %s, %s\n", Utf8FromWide(window->UiFace()).c_str(), Utf8FromWide(window->CodeFace()).c_str());
  std::fflush(stdout);
  if (startup_only) {
    ExitProcess(0);  // without the wait of a window being closed
  }
  fs::create_directories(out);
  int failures = 0;
  // Settles before each picture. A failed one is counted and the run goes on, so the others are
  // still taken.
  auto shot = [&](const char* name) {
    Settle();
    const fs::path file = out / (std::string(name) + ".bmp");
    if (!Save(window->Handle(), file)) {
      std::fprintf(stderr, "could not write %s\n", PathToUtf8(file).c_str());
      ++failures;
    }
  };

  SetWindowTextW(window->FolderBox(), kSample.wstring().c_str());
  SendMessageW(window->LoadButton(), BM_CLICK, 0, 0);
  SelectTab(*window, Tab::kTextCode);
  SetPage(*window, Page::kTextCode, ScriptBlock("count_items"));
  SelectTab(*window, Tab::kModuleCode);
  shot("module_code");
  SelectTab(*window, Tab::kTextCode);
  shot("text_code");
  SelectTab(*window, Tab::kDecode);
  SendMessageW(window->BlockFileList(), CB_SETCURSEL, 0, 0);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the window is told of the choice by hand.
  SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window->BlockFileList()), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(window->BlockFileList()));
  shot("decode");

  SelectTab(*window, Tab::kModuleCode);
  SetPage(*window, Page::kModuleCode, L"(assign, reg1, 5),\n(try_begin),\n  (no_such_operation, reg1),\n(try_end),");
  SelectTab(*window, Tab::kTextCode);
  shot("conversion_error");

  // Only troops.txt is copied, so the load fails over the files that are not there.
  const fs::path broken = scratch / "broken";
  fs::create_directories(broken);
  fs::copy_file(kSample / "troops.txt", broken / "troops.txt");
  SetWindowTextW(window->FolderBox(), broken.wstring().c_str());
  // Named only now, after the first load, so that the message photographed is the one of the
  // failed load.
  dialogs.photo = out / "load_failed_message.bmp";
  SendMessageW(window->LoadButton(), BM_CLICK, 0, 0);
  SelectTab(*window, Tab::kDecode);
  shot("load_failed");

  // With an error code the clean-up cannot throw, and what it leaves behind does not change the
  // exit code.
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  ExitProcess(failures == 0 ? 0 : 1);
}
