// zce: the command-line front end.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/decompile_jobs.h"
#include "cli/release_memory.h"
#include "cli/report.h"
#include "codec/conversion.h"
#include "codec/format.h"
#include "codec/parser.h"
#include "cli/module_system_option.h"
#include "files/driver.h"
#include "files/entities/item_listing.h"
#include "model/codepage.h"
#include "files/load_sequence.h"
#include "model/database.h"
#include "model/context.h"
#include "codec/module_system.h"
#include "model/platform.h"

namespace fs = std::filesystem;
using namespace zce;

namespace {

struct UsageError {
  std::string message;
};

// What the command line asked for; filled by CLI11.
struct Args {
  std::string folder;  // module folder
  std::vector<std::string> names;  // decompile: text files to write
  std::string file;  // input file: block or template
  std::string module_dir;  // empty: no module
  std::string output_dir;  // empty: the default folder
  std::optional<std::string> codepage;
  std::optional<std::string> module_system;
  unsigned jobs = 0;  // decompile all: writers side by side; 0: one per core
  bool count = false;  // to-text: the block in file form
};

// The module's code page, for everything the command reads.
void ApplyCodePageOption(const std::optional<std::string>& name) {
  std::string chosen = name ? *name : DefaultCodePage();
  if (std::string why = CodePageProblem(chosen); !why.empty()) throw UsageError{why};
  SetCodePage(chosen);
}

// What one command's conversions share: the context, and the user's
// module-system names it points at.
struct Command {
  ConversionContext context;
  std::unique_ptr<ModuleSystemNames> names;

  bool UseModuleSystem(const std::optional<std::string>& folder) {
    return zce::UseModuleSystem(folder, names, context);
  }
  // The code page for what the command reads and for what it writes.
  void ApplyCodePage(const std::optional<std::string>& name) {
    ApplyCodePageOption(name);
    context.code_page = ModuleFileCodePage();
  }
};

std::string SystemWords(int error) { return std::strerror(error ? error : EIO); }

// The whole file (standard input for "" or "-"); nothing when it cannot be
// read or is larger than a module file may be, with why set.
std::optional<std::string> ReadAll(const std::string& file, std::string& why) {
  const bool standard_input = file.empty() || file == "-";
  const std::string name = standard_input ? std::string("standard input") : file;
  std::ifstream stream;
  std::istream* in = &std::cin;
  if (!standard_input) {
    const fs::path path = PathFromUtf8(file);
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      why = file + ": cannot be read: " + SystemWords(EISDIR);
      return std::nullopt;
    }
    errno = 0;
    stream.open(path, std::ios::binary);
    if (!stream) {
      why = file + ": cannot be read: " + SystemWords(errno);
      return std::nullopt;
    }
    in = &stream;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) > kMaxModuleFileSize && !ec) {
      why = file + " is too large to read (over 1 GiB)";
      return std::nullopt;
    }
  }
  std::string text;
  static char chunk[1 << 16];
  errno = 0;
  while (in->read(chunk, sizeof chunk) || in->gcount() > 0) {
    const size_t got = static_cast<size_t>(in->gcount());
    if (text.size() + got > kMaxModuleFileSize) {
      why = name + " is too large to read (over 1 GiB)";
      return std::nullopt;
    }
    text.append(chunk, got);
  }
  if (in->bad()) {
    why = name + ": cannot be read: " + SystemWords(errno);
    return std::nullopt;
  }
  return text;
}

// Writes to standard output; false, with the reason on standard error, when
// the bytes did not get there (a full disk, a closed pipe).
bool WriteOut(std::string_view bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) return true;
  std::fprintf(stderr, "zce: standard output: cannot be written: %s\n", SystemWords(errno).c_str());
  return false;
}

// The load failure on standard error: the folder itself when it cannot be a
// module folder, else one line per file.
void ReportLoadFailure(const CModuleDatabase& database, const std::string& folder, bool headline) {
  if (headline) std::cerr << "读取失败!\n";
  if (std::string problem = ModuleFolderProblem(PathFromUtf8(folder)); !problem.empty()) {
    std::cerr << problem << "\n";
    return;
  }
  cli::PrintLoadProblems(database);
}

// Loads the folder; on failure reports it on standard error.
bool LoadModule(CModuleDatabase& database, const std::string& folder) {
  if (zce::LoadModule(database, PathFromUtf8(folder))) return true;
  ReportLoadFailure(database, folder, true);
  return false;
}

int RunConvert(const Args& args, bool to_module, Command& command) {
  command.ApplyCodePage(args.codepage);
  if (!command.UseModuleSystem(args.module_system)) return 1;
  CModuleDatabase database;
  if (!args.module_dir.empty() && !LoadModule(database, args.module_dir)) return 1;
  std::string why;
  std::optional<std::string> input = ReadAll(args.file, why);
  if (!input) {
    std::cerr << "zce: " << why << "\n";
    return 1;
  }
  // One conversion, as one tab switch in the window.
  ConversionContext& context = command.context;
  context.ClearLocalNames();
  context.quick_string_text_mode = false;
  ConversionResult result =
      to_module ? ConvertToModuleCode(*input, database, context) : ConvertToText(*input, database, context);
  if (!to_module && args.count && !result.failed) result = ConvertToFileForm(result.text);
  if (result.failed) {
    std::cerr << result.text << "\n";
    return 1;
  }
  return WriteOut(result.text) ? 0 : 1;
}

int RunInfo(const Args& args) {
  ApplyCodePageOption(args.codepage);
  CModuleDatabase database;
  // Blocks checked as decompile's writers check them.
  bool ok = zce::LoadModule(database, PathFromUtf8(args.folder), true);
  if (std::string problem = ok ? std::string() : ModuleFolderProblem(PathFromUtf8(args.folder)); !problem.empty()) {
    std::cerr << problem << "\n";
    WriteOut("读取失败!\n");
    return 1;
  }
  std::string listing;
  char line[256];
  for (const CollectionInfo& c : Collections(database)) {
    std::snprintf(line, sizeof line, "%-24s", c.file_name);
    listing += line;
    const LoadFailure* why = database.FailureFor(c.file_name);
    if (c.list) {
      std::snprintf(line, sizeof line, "%-8s %zu", "present", c.list->size());
      listing += line;
      // A truncated file keeps the records it has; say so.
      if (why) listing += " (" + why->Reason() + ")";
      listing += "\n";
    } else {
      listing += "absent: " + (why ? why->Reason() : std::string("not read")) + "\n";
    }
  }
  cli::PrintLoadProblems(database);
  ok = cli::AppendWriterOnlyFiles(database, listing) && ok;
  listing += ok ? "读取完成!\n" : "读取失败!\n";
  if (!WriteOut(listing)) return 1;
  return ok ? 0 : 1;
}

// Files whose text needed a coding line that the code page cannot give.
void ReportUndeclaredCoding(ConversionContext& context) {
  for (const std::string& file : context.undeclared_coding) {
    std::fprintf(stderr, "zce: %s: no coding line written: code page %s has no Python codec\n", file.c_str(),
                 context.code_page.name().c_str());
  }
  context.undeclared_coding.clear();
}

// Every name must be one of the files a source is written for.
void CheckFileNames(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (IsGeneratedFile(name)) continue;
    std::string accepted;
    for (const std::string& known : SortedFileList()) accepted += (accepted.empty() ? "" : ", ") + known;
    throw UsageError{name + " is not a module file; accepted names: " + accepted};
  }
}

int RunDecompileAll(CModuleDatabase& database, const Args& args, ConversionContext& context) {
  DecompileResult result = DecompileAll(
      database, context, PathFromUtf8(args.output_dir),
      [](std::string_view name, bool ok, size_t done, size_t total) {
        cli::ReleaseFreedMemory();
        std::fprintf(stderr, "[%2zu/%zu] %.*s: %s\n", done, total, static_cast<int>(name.size()), name.data(),
                     ok ? "done" : "failed");
      },
      cli::JobsFor(database, args.jobs ? args.jobs : cli::DefaultJobs()));
  ReportUndeclaredCoding(context);
  cli::PrintDecompileProblems(result);
  if (result.ok) return WriteOut(result.message + "\n") ? 0 : 1;
  if (!result.folder_failure.empty()) std::cerr << result.folder_failure << "\n";
  if (result.written > 0) std::cerr << result.message << "\n";
  std::cerr << DecompileSummary(result) << "\n";
  return 1;
}

int RunDecompile(const Args& args, Command& command) {
  CheckFileNames(args.names);
  command.ApplyCodePage(args.codepage);
  if (!command.UseModuleSystem(args.module_system)) return 1;
  CModuleDatabase database;
  if (!LoadModule(database, args.folder)) return 1;
  ConversionContext& context = command.context;
  if (args.names.empty()) return RunDecompileAll(database, args, context);
  fs::path output = PathFromUtf8(args.output_dir.empty() ? args.folder : args.output_dir);
  std::string why;
  if (!EnsureFolder(output, &why)) {
    std::cerr << "zce: " << why << "\n";
    return 1;
  }
  bool all_ok = true;
  for (const std::string& name : args.names) {
    context.quick_string_text_mode = true;
    LoadFailure report;
    bool ok = Generate(database, context, output, name, &why, &report);
    cli::PrintRecordProblems(report);
    all_ok = all_ok && ok && !report;
    if (ok) {
      if (!WriteOut(name + ": Done.\n")) return 1;
    } else {
      std::cerr << name << ": Failed to create file. (" << why << ")\n";
    }
  }
  ReportUndeclaredCoding(context);
  return all_ok ? 0 : 1;
}

int RunItems(const Args& args) {
  ApplyCodePageOption(args.codepage);
  CModuleDatabase database;
  if (!LoadModule(database, args.folder)) return 1;
  std::string why;
  std::optional<std::string> text = ReadAll(args.file, why);
  if (!text) {
    std::cerr << "zce: " << why << "\n";
    return 1;
  }
  // Item by item: a listing can be far larger than its template.
  bool written = true;
  WriteItemListing(database.items.get(), *text, [&](std::string_view part) { written = written && WriteOut(part); });
  return written ? 0 : 1;
}

constexpr const char* kTemplateHelp = R"(
The template is copied once per item of the module, in file order; each copy
that is not empty is written followed by a line break ("\n" when the
template's own line breaks are all "\n", else "\r\n").

Markers are replaced by the item's values:
  {itemName} {itemID} (with itm_) {itemNo} (index) {itemType} {price}
  {weight} {adequacy} (abundance) {difficulty} {HP} {ammoNo} {weaponLength}
  {weaponSpeed} {headArmor} {bodyArmor} {footArmor} {itemFlags}
  {capabilities} {modifierBits}
  {swingDamage} {prickDamage}: damage weighted by type (blunt x1.2333,
    pierce x1.178); {originalSwingDamage} {originalPrickDamage}: as stored
  other names for the same fields: {shieldDefence} (body armor),
    {foodQuality} (head armor), {shootAccuracy} (leg armor),
    {horseManipulation} (speed rating), {weaponArrowSpeed} {horseSpeed}
    {shieldHeight} (missile speed), {horseScale} {shieldWidth} (length)
  1 or 0: {merchandise} {couchable} {cant_use_on_horseback}
    {can_slash_on_horseback} {can_crush_through}

Conditions keep the rest of their line only for items of one type:
  {is_horse} {is_one_handed_wpn} {is_two_handed_wpn} {is_polearm}
  {is_arrows} {is_bolts} {is_shield} {is_bow} {is_crossbow} {is_thrown}
  {is_goods} {is_head_armor} {is_body_armor} {is_foot_armor}
  {is_hand_armor} {is_pistol} {is_musket} {is_bullets} {is_animal} {is_book}
For an item of another type the text from the condition through the end of
its line is dropped (text before it joins the next line); for an item of that
type only the condition itself is removed.

Example: the template
  {is_bow}Bow: {itemName}, {prickDamage} damage
  Price: {price}
gives "Bow: Hunting_Bow, 22 damage" and "Price: 60" for a bow, and only
"Price: 48" for an item that is not a bow.
)";

constexpr const char* kCodePageHelp =
#ifdef _WIN32
    "code page of the module files: a Windows code page (GBK, BIG5, SHIFT_JIS, CP949, CP1252, 936, ...); "
    "the default is the system's ANSI code page";
#else
    "code page of the module files: an iconv name (GBK, BIG5, SHIFT_JIS, CP949, CP1252, ...); "
    "the default follows the locale";
#endif

void AddModuleSystem(CLI::App& command, Args& args) {
  command.add_option("--module-system", args.module_system,
                     "module-system source folder whose names the output uses (see below)")
      ->type_name("DIR");
  command.footer(kModuleSystemHelp);
}

void AddCodePage(CLI::App& command, Args& args) {
  command.add_option("--codepage", args.codepage, kCodePageHelp)->type_name("NAME")->check(
      CLI::Validator([](std::string& name) { return CodePageProblem(name); }, ""));
}

}  // namespace

int main(int argc, char** argv) {
  StartProcess(argc, argv);
  CLI::App app{"ZorCodeEditor: converts game operation blocks between Text_Code and Module_System_Code and "
               "writes module-system source from a module folder.",
               "zce"};
  app.set_version_flag("--version", "zce (ZorCodeEditor) 1.0", "show the version");
  app.require_subcommand(1);
  app.allow_windows_style_options(false);  // "/dir/file" is a path on Windows too
  Args args;

  CLI::App* to_module = app.add_subcommand("to-module", "Text_Code -> Module_System_Code");
  CLI::App* to_text = app.add_subcommand("to-text", "Module_System_Code -> Text_Code");
  for (CLI::App* convert : {to_module, to_text}) {
    convert->add_option("--module", args.module_dir, "load this module folder first, so references print as identifiers")
        ->type_name("DIR");
    AddCodePage(*convert, args);
    AddModuleSystem(*convert, args);
    convert->add_option("FILE", args.file, "the block to convert (default, or -: standard input)")->type_name("");
  }
  to_text->add_flag("--count", args.count,
                    "print the block in file form, as a module file holds it: its operation count first, on one line");

  CLI::App* info = app.add_subcommand("info", "load a module folder and list its collections");
  info->add_option("DIR", args.folder, "module folder")->type_name("")->required();
  AddCodePage(*info, args);

  CLI::App* decompile = app.add_subcommand(
      "decompile", "write module-system sources: all 27 into DIR/source_res when no NAME is given, else the named "
                   "files into DIR");
  decompile->add_option("DIR", args.folder, "module folder")->type_name("")->required();
  decompile->add_option("NAME.txt", args.names, "text files to write (scripts.txt ...); none: all")->type_name("");
  decompile->add_option("-o,--output", args.output_dir, "write into this folder instead")->type_name("OUTDIR");
  decompile
      ->add_option("-j,--jobs", args.jobs,
                   "decompile all: files written side by side (default: the number of cores); the output is the same")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  AddCodePage(*decompile, args);
  AddModuleSystem(*decompile, args);

  CLI::App* items = app.add_subcommand("items", "expand an item listing template over every item of a module");
  items->add_option("DIR", args.folder, "module folder")->type_name("")->required();
  items->add_option("TEMPLATE_FILE", args.file, "the template")->type_name("")->required();
  AddCodePage(*items, args);
  items->footer(kTemplateHelp);

  // A first word that is neither an option nor a command names itself.
  const std::vector<CLI::App*> commands = app.get_subcommands([](const CLI::App*) { return true; });
  auto known = [&](const char* word) {
    return std::any_of(commands.begin(), commands.end(), [&](const CLI::App* c) { return c->check_name(word); });
  };
  if (argc < 2) {
    std::fputs("zce: no command given (commands: to-module, to-text, info, decompile, items; try zce --help)\n", stderr);
    return 2;
  }
  if (argv[1][0] != '-' && !known(argv[1])) {
    std::fprintf(stderr, "zce: unknown command %s (commands: to-module, to-text, info, decompile, items)\n", argv[1]);
    return 2;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    errno = 0;
    const int status = app.exit(e);  // --help, --version
    // Help that did not reach standard output (a full disk) is no success.
    std::cout.flush();
    if (!std::cout.good() || std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "zce: standard output: cannot be written: %s\n", SystemWords(errno).c_str());
      return 1;
    }
    return status;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "zce: %s\n", e.what());
    return 2;
  }
  // The command's conversion state, handed to everything it runs.
  Command command;
  try {
    if (to_module->parsed()) return RunConvert(args, true, command);
    if (to_text->parsed()) return RunConvert(args, false, command);
    if (info->parsed()) return RunInfo(args);
    if (decompile->parsed()) return RunDecompile(args, command);
    return RunItems(args);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "zce: %s\n", e.message.c_str());
    return 2;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "zce: out of memory\n");
    return 1;
  }
}
