// zce: the command-line front end.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "codec/format.h"
#include "codec/parser.h"
#include "cli/module_system_option.h"
#include "files/code/driver.h"
#include "files/entities/item_listing.h"
#include "model/codepage.h"
#include "model/database.h"
#include "model/platform.h"
#include "model/state.h"

namespace fs = std::filesystem;
using namespace zce;

namespace {

constexpr const char* kUsage =
    "usage: zce <command> [options]\n"
    "\n"
    "Commands:\n"
    "  to-module [--module DIR] [--codepage NAME] [--module-system DIR] [FILE]\n"
    "                                                      Text_Code -> Module_System_Code\n"
    "  to-text   [--module DIR] [--codepage NAME] [--module-system DIR] [FILE]\n"
    "                                                      Module_System_Code -> Text_Code\n"
    "  info DIR [--codepage NAME]                          load a module folder and list its collections\n"
    "  decompile DIR [NAME.txt...] [-o OUTDIR] [--codepage NAME] [--module-system DIR]\n"
    "                                                      write module_*.py sources (all 27 into\n"
    "                                                      DIR/source_res when no NAME is given)\n"
    "  items DIR TEMPLATE_FILE [--codepage NAME]           expand an item listing template\n"
    "\n"
    "FILE defaults to standard input.\n"
#ifdef _WIN32
    "--codepage takes a Windows code page (GBK, BIG5, SHIFT_JIS, CP949, CP1252, 936, ...);\n"
    "the default is the system's ANSI code page.\n"
#else
    "--codepage takes an iconv name (GBK, CP1252, ...); the default follows the locale.\n"
#endif
    "  --help      show this text\n"
    "  --version   show the version\n";

struct UsageError {
  std::string message;
};

struct Args {
  std::string command;
  std::vector<std::string> positional;
  std::optional<std::string> module_dir;
  std::optional<std::string> output_dir;
  std::optional<std::string> codepage;
  std::optional<std::string> module_system;
};

Args ParseArgs(int argc, char** argv) {
  Args args;
  if (argc < 2) throw UsageError{"no command given (try zce --help)"};
  args.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* option) -> std::string {
      if (i + 1 >= argc) throw UsageError{std::string(option) + " needs a value"};
      return argv[++i];
    };
    if (a == "--module") {
      args.module_dir = value("--module");
    } else if (a == "--module-system") {
      args.module_system = value("--module-system");
    } else if (a == "-o" || a == "--output") {
      args.output_dir = value("-o");
    } else if (a == "--codepage") {
      args.codepage = value("--codepage");
    } else if (a.rfind("--codepage=", 0) == 0) {
      args.codepage = a.substr(11);
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError{"unknown option " + a};
    } else {
      args.positional.push_back(a);
    }
  }
  return args;
}

void ApplyCodePage(const std::optional<std::string>& name) {
  std::string chosen = name ? *name : DefaultCodePage();
  if (!SetCodePage(chosen)) throw UsageError{"unknown code page " + chosen};
}

// The whole file (standard input for "" or "-"); nothing when it cannot be
// read or is larger than a module file may be, with why set.
std::optional<std::string> ReadAll(const std::string& file, std::string& why) {
  const bool standard_input = file.empty() || file == "-";
  std::ifstream stream;
  std::istream* in = &std::cin;
  if (!standard_input) {
    const fs::path path = PathFromUtf8(file);
    stream.open(path, std::ios::binary);
    if (!stream) {
      why = "cannot read " + file;
      return std::nullopt;
    }
    in = &stream;
    std::error_code ec;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) > kMaxModuleFileSize && !ec) {
      why = file + " is too large to read (over 1 GiB)";
      return std::nullopt;
    }
  }
  std::string text;
  static char chunk[1 << 16];
  while (in->read(chunk, sizeof chunk) || in->gcount() > 0) {
    const size_t got = static_cast<size_t>(in->gcount());
    if (text.size() + got > kMaxModuleFileSize) {
      why = (standard_input ? std::string("standard input") : file) + " is too large to read (over 1 GiB)";
      return std::nullopt;
    }
    text.append(chunk, got);
  }
  if (in->bad()) {
    why = "cannot read " + (standard_input ? std::string("standard input") : file);
    return std::nullopt;
  }
  return text;
}

void WriteBytes(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

// Loads the folder; on failure reports it on standard error.
bool LoadModule(CModuleDatabase& database, const std::string& folder) {
  if (database.Load(PathFromUtf8(folder))) return true;
  std::cerr << "读取失败!\n";
  for (const LoadFailure& f : database.failures) std::cerr << f.Describe() << "\n";
  return false;
}

int RunConvert(const Args& args, bool to_module) {
  if (args.positional.size() > 1) throw UsageError{"too many files"};
  ApplyCodePage(args.codepage);
  if (!UseModuleSystem(args.module_system)) return 1;
  CModuleDatabase database;
  if (args.module_dir && !LoadModule(database, *args.module_dir)) return 1;
  std::string file = args.positional.empty() ? "" : args.positional[0];
  std::string why;
  std::optional<std::string> input = ReadAll(file, why);
  if (!input) {
    std::cerr << "zce: " << why << "\n";
    return 1;
  }
  // One conversion, as one tab switch in the window.
  ClearLocalNames();
  Process().quick_string_text_mode = false;
  std::string result = to_module ? ConvertTextToModuleCode(*input, database) : ConvertModuleCodeToText(*input, database);
  WriteBytes(result);
  return result.rfind("Error found on line ", 0) == 0 ? 1 : 0;
}

int RunInfo(const Args& args) {
  if (args.positional.size() != 1) throw UsageError{"info takes one folder"};
  ApplyCodePage(args.codepage);
  CModuleDatabase database;
  bool ok = database.Load(PathFromUtf8(args.positional[0]));
  for (const CollectionInfo& c : database.Collections()) {
    std::printf("%-24s", c.file_name);
    if (c.list) {
      std::printf("%-8s %zu", "present", c.list->size());
      // A truncated file keeps the records it has; say so.
      if (const LoadFailure* why = database.FailureFor(c.file_name)) std::printf(" (%s)", why->Reason().c_str());
      std::printf("\n");
    } else {
      const LoadFailure* why = database.FailureFor(c.file_name);
      std::printf("absent: %s\n", why ? why->Reason().c_str() : "not read");
    }
  }
  std::printf("%s\n", ok ? "读取完成!" : "读取失败!");
  return ok ? 0 : 1;
}

// Files whose text needed a coding line that the code page cannot give.
void ReportUndeclaredCoding() {
  for (const std::string& file : Process().undeclared_coding) {
    std::fprintf(stderr, "zce: %s: no coding line written: code page %s has no Python codec\n", file.c_str(),
                 CodePage().c_str());
  }
  Process().undeclared_coding.clear();
}

int RunDecompile(const Args& args) {
  if (args.positional.empty()) throw UsageError{"decompile needs a module folder"};
  ApplyCodePage(args.codepage);
  if (!UseModuleSystem(args.module_system)) return 1;
  CModuleDatabase database;
  if (!LoadModule(database, args.positional[0])) return 1;
  if (args.positional.size() == 1) {
    DecompileResult result = DecompileAll(
        database, args.output_dir ? PathFromUtf8(*args.output_dir) : fs::path(),
        [](std::string_view name, bool ok, size_t done, size_t total) {
#ifdef __GLIBC__
          malloc_trim(0);  // hand each writer's freed memory back before the next one
#endif
          std::fprintf(stderr, "[%2zu/%zu] %.*s: %s\n", done, total, static_cast<int>(name.size()), name.data(),
                       ok ? "done" : "failed");
        });
    ReportUndeclaredCoding();
    WriteBytes(result.message);
    WriteBytes("\n");
    return result.ok ? 0 : 1;
  }
  fs::path output = PathFromUtf8(args.output_dir ? *args.output_dir : args.positional[0]);
  bool all_ok = true;
  for (size_t i = 1; i < args.positional.size(); ++i) {
    Process().quick_string_text_mode = true;
    bool ok = Generate(database, output, args.positional[i]);
    all_ok = all_ok && ok;
    std::printf("%s: %s\n", args.positional[i].c_str(), ok ? "Done." : "Failed to create file.");
  }
  ReportUndeclaredCoding();
  return all_ok ? 0 : 1;
}

int RunItems(const Args& args) {
  if (args.positional.size() != 2) throw UsageError{"items takes a module folder and a template file"};
  ApplyCodePage(args.codepage);
  CModuleDatabase database;
  if (!LoadModule(database, args.positional[0])) return 1;
  std::string why;
  std::optional<std::string> text = ReadAll(args.positional[1], why);
  if (!text) {
    std::cerr << "zce: " << why << "\n";
    return 1;
  }
  std::optional<std::string> listing = BuildItemListing(database.items.get(), *text);
  if (listing) WriteBytes(*listing);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  StartProcess(argc, argv);
  try {
    if (argc >= 2 && std::any_of(argv + 1, argv + argc, [](const char* a) {
          return std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0;
        })) {
      std::fputs(kUsage, stdout);
      std::fputs(kModuleSystemHelp, stdout);
      return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
      std::puts("zce (ZorCodeEditor) 1.0");
      return 0;
    }
    Args args = ParseArgs(argc, argv);
    if (args.command == "to-module") return RunConvert(args, true);
    if (args.command == "to-text") return RunConvert(args, false);
    if (args.command == "info") return RunInfo(args);
    if (args.command == "decompile") return RunDecompile(args);
    if (args.command == "items") return RunItems(args);
    throw UsageError{"unknown command " + args.command};
  } catch (const UsageError& e) {
    std::fprintf(stderr, "zce: %s\n", e.message.c_str());
    return 2;
  }
}
