// zorcodeeditor: the desktop window.
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/thread_scratch.h"
#include "ui/main_window.h"

namespace {

constexpr const char* kUsage =
    "usage: zorcodeeditor [--codepage NAME] [Qt options]\n"
    "\n"
    "  --codepage NAME  code page of the module's text, an iconv name (GBK, BIG5,\n"
    "                   SHIFT_JIS, CP949, CP1252, ...); the default follows the locale\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

constexpr const char* kNoDisplay =
    "zorcodeeditor: cannot open a window: no display; set QT_QPA_PLATFORM=offscreen or start a display server "
    "(for example Xvfb) and set DISPLAY\n";

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The platform plugin Qt will load: -platform NAME, else QT_QPA_PLATFORM.
std::string RequestedPlatform(const std::vector<char*>& args) {
  for (size_t i = 1; i + 1 < args.size(); ++i) {
    if (std::strcmp(args[i], "-platform") == 0 || std::strcmp(args[i], "--platform") == 0) return args[i + 1];
  }
  return HasEnv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
}

// False when the platform needs a display server and none is named.
bool DisplayAvailable(const std::string& platform) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
  (void)platform;
  return true;
#else
  if (platform.empty()) return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
  // A list such as "wayland;xcb" is tried in order.
  size_t begin = 0;
  while (begin <= platform.size()) {
    size_t end = platform.find(';', begin);
    if (end == std::string::npos) end = platform.size();
    std::string name = platform.substr(begin, end - begin);
    if (name.rfind("xcb", 0) == 0) {
      if (HasEnv("DISPLAY")) return true;
    } else if (name.rfind("wayland", 0) == 0) {
      if (HasEnv("WAYLAND_DISPLAY")) return true;
    } else if (!name.empty()) {
      return true;
    }
    begin = end + 1;
  }
  return false;
#endif
}

// While Qt starts: a platform that cannot start ends the program with one
// line instead of an abort; other messages are kept until it has started.
QString g_startup_messages;
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fputs(kNoDisplay, stderr);
    std::_Exit(1);
  }
  g_startup_messages += message + QLatin1Char('\n');
}

}  // namespace

int main(int argc, char** argv) {
  zce::ThreadScratch scratch;
  // Our options are read before Qt starts, so that they need no display.
  QString code_page;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::puts("zorcodeeditor " ZCE_VERSION);
      return 0;
    }
    if (std::strcmp(arg, "--codepage") == 0) {
      if (i + 1 >= argc) {
        std::fputs("zorcodeeditor: --codepage needs a value\n", stderr);
        return 2;
      }
      code_page = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strncmp(arg, "--codepage=", 11) == 0) {
      code_page = QString::fromLocal8Bit(arg + 11);
    } else {
      rest.push_back(argv[i]);
    }
  }
  QString error;
  if (!zce::SelectCodePage(code_page, &error)) {
    std::fprintf(stderr, "zorcodeeditor: %s\n", qPrintable(error));
    return 2;
  }
  if (!DisplayAvailable(RequestedPlatform(rest))) {
    // Without a display only our own options can be told apart.
    for (size_t i = 1; i < rest.size(); ++i) {
      if (std::strncmp(rest[i], "--", 2) == 0) {
        std::fprintf(stderr, "zorcodeeditor: unknown argument %s (try --help)\n", rest[i]);
        return 2;
      }
    }
    std::fputs(kNoDisplay, stderr);
    return 1;
  }
  int rest_count = static_cast<int>(rest.size());
  rest.push_back(nullptr);
  QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
  zce::CZorGenerateScriptApp app(rest_count, rest.data());
  qInstallMessageHandler(previous);
  if (!g_startup_messages.isEmpty()) std::fputs(qPrintable(g_startup_messages), stderr);
  return app.Run();
}
