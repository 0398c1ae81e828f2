// zorcodeeditor.exe: the window on Windows.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "model/codepage.h"
#include "model/platform.h"
#include "win32/main_window.h"

namespace {

constexpr const char* kUsage =
    "usage: zorcodeeditor [--codepage NAME]\n"
    "\n"
    "  --codepage NAME  code page of the module's text (GBK, BIG5, SHIFT_JIS, CP949,\n"
    "                   CP1252, 936, ...); the default is the system's ANSI code page\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

// A program of the GUI subsystem has no standard streams of its own: text
// goes where they were redirected, else to the console it was started from.
void PrintTo(FILE* stream, DWORD handle, const std::string& text) {
  HANDLE target = GetStdHandle(handle);
  if ((target == nullptr || target == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    // Attaching to a console can supply the handles that were missing, so the handle is asked for
    // again.
    target = GetStdHandle(handle);
  }
  if (target == nullptr || target == INVALID_HANDLE_VALUE) return;
  // A console is given UTF-16, so the text does not depend on the console's code page. Files and
  // pipes get the UTF-8 bytes. A character device that is no console, such as NUL, fails
  // WriteConsoleW and falls through to WriteFile.
  if (GetFileType(target) == FILE_TYPE_CHAR) {
    const std::wstring wide = zce::WideFromUtf8(text);
    DWORD written = 0;
    if (WriteConsoleW(target, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) return;
  }
  DWORD written = 0;
  WriteFile(target, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  (void)stream;
}

void Print(const std::string& text) { PrintTo(stdout, STD_OUTPUT_HANDLE, text); }
void PrintError(const std::string& text) { PrintTo(stderr, STD_ERROR_HANDLE, "zorcodeeditor: " + text + "\n"); }

}  // namespace

// Returns 0 after --help or --version, 2 for a wrong command line, 1 when no window opens, and
// otherwise what the message loop returns. When a code page is given twice, the last one counts.
int main(int argc, char** argv) {
  zce::StartProcess(argc, argv);
  std::string code_page = zce::DefaultCodePage();
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      Print(kUsage);
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      Print("zorcodeeditor " ZCE_VERSION "\n");
      return 0;
    }
    if (std::strcmp(arg, "--codepage") == 0) {
      if (i + 1 >= argc) {
        PrintError("--codepage needs a value");
        return 2;
      }
      // Steps over the value so that the loop does not read it as an argument of its own.
      code_page = argv[++i];
    } else if (std::strncmp(arg, "--codepage=", 11) == 0) {
      // 11 is the length of "--codepage=", so "--codepage=936" gives "936".
      code_page = arg + 11;
    } else {
      PrintError(std::string("unknown argument ") + arg + " (try --help)");
      return 2;
    }
  }
  // Checked once the whole line is read and before CodePage::Named, which thus gets only names
  // with no problem reported.
  if (const std::string problem = zce::CodePageProblem(code_page); !problem.empty()) {
    PrintError(problem);
    return 2;
  }
  const zce::CodePage chosen = zce::CodePage::Named(code_page);

  // Where the manifest is not read: per-monitor DPI all the same.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  // The shell's folder picker needs a single-threaded apartment on the thread that shows it.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  int status = 0;
  {
    // The enclosing block destroys the window, and with it the RichEdit interfaces its views hold,
    // before CoUninitialize.
    zce::win32::MainWindow window(GetModuleHandleW(nullptr), nullptr,
                                  zce::win32::IniSettings(zce::win32::IniSettings::DefaultPath()), chosen);
    if (window.Handle()) {
      status = window.Run(SW_SHOWNORMAL);
    } else {
      PrintError("cannot open a window: " + std::to_string(GetLastError()));
      status = 1;
    }
  }
  CoUninitialize();
  return status;
}
