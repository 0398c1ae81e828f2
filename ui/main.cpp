// zorcodeeditor: the desktop window.
#include <cstdio>
#include <cstring>
#include <vector>

#include "ui/main_window.h"

namespace {

constexpr const char* kUsage =
    "usage: zorcodeeditor [--codepage NAME] [Qt options]\n"
    "\n"
    "  --codepage NAME  code page of the module's text, an iconv name (GBK, BIG5,\n"
    "                   SHIFT_JIS, CP949, CP1252, ...); the default follows the locale\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

}  // namespace

int main(int argc, char** argv) {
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
      std::puts("zorcodeeditor 1.0");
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
  int rest_count = static_cast<int>(rest.size());
  rest.push_back(nullptr);
  zce::CZorGenerateScriptApp app(rest_count, rest.data());
  return app.Run();
}
