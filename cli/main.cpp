// zce: the command-line front end.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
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

#include "cli/block_commands.h"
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
#include "model/load_failure.h"
#include "model/module_text.h"
#include "model/near_words.h"
#include "model/platform.h"
#include "model/thread_scratch.h"
#include "model/written_files.h"

namespace fs = std::filesystem;
using namespace zce;

namespace {

// Thrown for a bad code page or file name and caught in main, which exits with 2; failures while
// running a command exit with 1.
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

// The module's code page, for everything the command reads and writes.
CodePage ChosenCodePage(const std::optional<std::string>& name) {
  std::string chosen = name ? *name : DefaultCodePage();
  if (std::string why = CodePageProblem(chosen); !why.empty()) throw UsageError{why};
  return CodePage::Named(chosen);
}

// What one command's conversions share: the context, and the user's
// module-system names it points at.
struct Command {
  ConversionContext context;
  std::unique_ptr<ModuleSystemNames> names;
  // The module the command loads. main ends with std::exit, so the system
  // takes it back whole: freeing a large module record by record takes
  // longer than the rest of the exit.
  CModuleDatabase database;

  bool UseModuleSystem(const std::optional<std::string>& folder) {
    return zce::UseModuleSystem(folder, names, context);
  }
  // The code page for what the command reads and for what it writes.
  void ApplyCodePage(const std::optional<std::string>& name) { context.code_page = ChosenCodePage(name); }
};

// A stream can fail without setting errno; EIO then stands in, since strerror(0) would report
// success.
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
  std::vector<char> chunk(1 << 16);
  errno = 0;
  while (in->read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in->gcount() > 0) {
    const size_t got = static_cast<size_t>(in->gcount());
    if (text.size() + got > kMaxModuleFileSize) {
      why = name + " is too large to read (over 1 GiB)";
      return std::nullopt;
    }
    text.append(chunk.data(), got);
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
  // fwrite may only fill the stdio buffer, so the flush is what brings a full disk or closed pipe
  // to light. Empty input counts as written.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) return true;
  std::fprintf(stderr, "zce: standard output: cannot be written: %s\n", SystemWords(errno).c_str());
  return false;
}

// The load failure on standard error: the folder itself when it cannot be a
// module folder, else one line per file; then the verdict, as info ends.
void ReportLoadFailure(const CModuleDatabase& database, const std::string& folder) {
  if (std::string problem = ModuleFolderProblem(PathFromUtf8(folder)); !problem.empty()) {
    std::cerr << problem << "\n";
  } else {
    cli::PrintLoadProblems(database);
  }
  std::cerr << "读取失败!\n";
}

// Loads the folder; on failure reports it on standard error.
bool LoadModule(CModuleDatabase& database, const ConversionContext& context, const std::string& folder,
                LoadDepth depth, const LoadJobs& jobs) {
  if (zce::LoadModule(database, context, PathFromUtf8(folder), depth, jobs)) return true;
  ReportLoadFailure(database, folder);
  return false;
}
bool LoadModule(CModuleDatabase& database, const ConversionContext& context, const std::string& folder) {
  return LoadModule(database, context, folder, LoadDepth::kWhole, LoadJobs{});
}

// Said before waiting for a block typed at the terminal.
constexpr const char* kReadingTerminal =
#ifdef _WIN32
    "zce: reading the block from standard input (end it with Ctrl+Z, Enter)\n";
#else
    "zce: reading the block from standard input (end it with Ctrl+D)\n";
#endif

int RunConvert(const Args& args, bool to_module, Command& command) {
  command.ApplyCodePage(args.codepage);
  if (!command.UseModuleSystem(args.module_system)) return 1;
  CModuleDatabase& database = command.database;
  if (!args.module_dir.empty() && !LoadModule(database, command.context, args.module_dir)) return 1;
  std::string why;
  if ((args.file.empty() || args.file == "-") && StandardInputIsTerminal()) std::cerr << kReadingTerminal;
  std::optional<std::string> input = ReadAll(args.file, why);
  if (!input) {
    std::cerr << "zce: " << why << "\n";
    return 1;
  }
  // One conversion, as one tab switch in the window.
  ConversionContext& context = command.context;
  context.ClearLocalNames();
  context.quick_string_text_mode = false;
  if (to_module) {
    // Statements can be many times the size of their block: written as they
    // are printed, never held whole.
    bool written = true;
    ConversionResult result = ConvertToModuleCodeInPieces(*input, database, context, [&](std::string_view piece) {
      written = written && WriteOut(piece);
    });
    if (result.failed) {
      std::cerr << result.text << "\n";
      return 1;
    }
    return written ? 0 : 1;
  }
  ConversionResult result = ConvertToText(*input, database, context);
  if (args.count && !result.failed) result = ConvertToFileForm(result.text);
  if (result.failed) {
    std::cerr << result.text << "\n";
    return 1;
  }
  return WriteOut(result.text) ? 0 : 1;
}

int RunInfo(const Args& args, Command& command) {
  command.ApplyCodePage(args.codepage);
  CModuleDatabase& database = command.database;
  // Blocks checked as decompile's writers check them.
  bool ok = zce::LoadModule(database, command.context, PathFromUtf8(args.folder), LoadDepth::kChecked);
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
  // The listing gives each file's reason; its damaged records go beside it.
  for (const LoadFailure& failure : database.failures) cli::PrintRecordProblems(failure);
  ok = cli::AppendWriterOnlyFiles(database, command.context, listing) && ok;
  listing += ok ? "读取完成!\n" : "读取失败!\n";
  if (!WriteOut(listing)) return 1;
  return ok ? 0 : 1;
}

// Files whose text needed a coding line that the code page cannot give.
void ReportUndeclaredCoding(const std::vector<std::string>& files, const CodePage& code_page) {
  for (const std::string& file : files) {
    std::fprintf(stderr, "zce: %s: no coding line written: code page %s has no Python codec\n", file.c_str(),
                 code_page.name().c_str());
  }
}

// What the user's module-system folder cannot build of the written sources.
void ReportBuildNotes(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) std::fprintf(stderr, "zce: %s\n", note.c_str());
}

// Every name must be one of the files a source is written for.
void CheckFileNames(const std::vector<std::string>& names) {
  // Runs before the module is loaded, so a mistyped name costs no load; the first bad one ends the
  // command with the full list of accepted names.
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
        std::fprintf(stderr, "[%2zu/%zu] %.*s: %s\n", done, total, static_cast<int>(name.size()), name.data(),
                     ok ? "done" : "failed");
      },
      cli::JobsFor(database, args.jobs ? args.jobs : cli::DefaultJobs()));
  if (!result.folder_failure.empty()) {
    std::cerr << "zce: " << result.folder_failure << "\n";
    return 1;
  }
  ReportUndeclaredCoding(result.without_coding_line, context.code_page);
  ReportBuildNotes(result.build_notes);
  cli::PrintDecompileProblems(result);
  for (const std::string& line : result.kept) std::cerr << line << "\n";
  if (result.ok) return WriteOut(result.message + "\n") ? 0 : 1;
  if (result.written > 0) std::cerr << result.message << "\n";
  std::cerr << DecompileSummary(result) << "\n";
  return 1;
}

int RunDecompile(const Args& args, Command& command) {
  CheckFileNames(args.names);
  command.ApplyCodePage(args.codepage);
  if (!command.UseModuleSystem(args.module_system)) return 1;
  // Written into a module-system folder, the output compiles there: its
  // names are the ones to use, unless another folder was named.
  const std::string output_text = !args.output_dir.empty() ? args.output_dir
                                  : args.names.empty()     ? std::string()
                                                           : args.folder;
  if (!args.module_system && !output_text.empty()) {
    if (std::optional<std::string> note = cli::UseOutputAsModuleSystem(output_text, command.names, command.context))
      std::cerr << "zce: " << *note << "\n";
  }
  CModuleDatabase& database = command.database;
  const unsigned jobs = args.jobs ? args.jobs : cli::DefaultJobs();
  // The writers read every file themselves: the load keeps names only.
  if (!LoadModule(database, command.context, args.folder, LoadDepth::kNamesOnly,
                  cli::LoadJobsFor(PathFromUtf8(args.folder), jobs)))
    return 1;
  ConversionContext& context = command.context;
  if (args.names.empty()) return RunDecompileAll(database, args, context);
  fs::path output = PathFromUtf8(output_text);
  if (std::string why = EnsureFolder(output); !why.empty()) {
    std::cerr << "zce: " << why << "\n";
    return 1;
  }
  WrittenFiles record(output);
  context.written_files = &record;
  bool all_ok = true;
  std::vector<std::string> without_coding_line, build_notes;
  for (const std::string& name : args.names) {
    context.quick_string_text_mode = true;
    const WriteResult written = Generate(database, context, output, name);
    cli::PrintRecordProblems(written.report);
    all_ok = all_ok && written && !written.report;
    if (written.without_coding_line) without_coding_line.push_back(FindModuleFile(name)->python_file);
    build_notes.insert(build_notes.end(), written.build_notes.begin(), written.build_notes.end());
    if (written) {
      if (!WriteOut(name + ": Done.\n")) return 1;
    } else {
      std::cerr << name << ": Failed to create file. (" << written.failure << ")\n";
    }
  }
  context.written_files = nullptr;
  for (const std::string& line : record.Notes()) std::cerr << line << "\n";
  if (std::string failure = record.Save(context); !failure.empty()) {
    std::cerr << "zce: " << failure << "\n";
    all_ok = false;
  }
  ReportUndeclaredCoding(without_coding_line, context.code_page);
  ReportBuildNotes(build_notes);
  return all_ok ? 0 : 1;
}

int RunItems(const Args& args, Command& command) {
  command.ApplyCodePage(args.codepage);
  CModuleDatabase& database = command.database;
  if (!LoadModule(database, command.context, args.folder)) return 1;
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
template's own line breaks are all "\n", else "\r\n"). A template that ends
with a line break ends each copy with it, with no blank line after it.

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
    "code page of the module files: an iconv name (GBK, BIG5, SHIFT_JIS, CP949, CP1252, ...) or a Windows code "
    "page number (936: CP936); the default follows the locale";
#endif

// A count of writers: 1 up to what an unsigned holds, said in words otherwise.
CLI::Validator JobsCount() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size() && value >= 1) return {};
        return text + " is not a number of files to write side by side: give a whole number from 1 up";
      },
      "");
}

// The long option of command one typing slip from word ("--code-page");
// empty when there is none. One-letter options are all a slip apart.
std::string NearOption(const CLI::App& command, std::string_view word) {
  if (!word.starts_with("--")) return {};
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) {
      if (OneEditApart(word, "--" + name)) return "--" + name;
    }
  }
  return {};
}

// Whether word (up to a "=") names an option of command.
bool KnownOption(const CLI::App& command, std::string_view word) {
  word = word.substr(0, word.find('='));
  for (const CLI::Option* option : command.get_options()) {
    if (option->check_name(std::string(word))) return true;
  }
  return false;
}

// The first option on the command line that command does not have, named
// with the near one; empty when every option is known.
std::string UnknownOptionMessage(const CLI::App& command, int first, int argc, char** argv) {
  for (int i = first; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") break;
    if (word.size() < 2 || word[0] != '-' || KnownOption(command, word)) continue;
    const std::string_view name = word.substr(0, word.find('='));
    std::string message = "unknown option " + std::string(name);
    if (std::string near = NearOption(command, name); !near.empty()) message += "; did you mean " + near + "?";
    return message;
  }
  return {};
}

// Also sets the command's footer, of which there is one; items has its own help there and does not
// take this option.
void AddModuleSystem(CLI::App& command, Args& args) {
  command.add_option("--module-system", args.module_system,
                     "module-system source folder whose names the output uses (see below)")
      ->type_name("DIR");
  command.footer(kModuleSystemHelp);
}

void AddCodePage(CLI::App& command, Args& args) {
  // An empty string from the validator accepts the name; any other text becomes a parse error,
  // which main turns into exit code 2.
  command.add_option("--codepage", args.codepage, kCodePageHelp)->type_name("NAME")->check(
      CLI::Validator([](std::string& name) { return CodePageProblem(name); }, ""));
}

// The subcommands main dispatches on.
struct Subcommands {
  CLI::App* to_module;
  CLI::App* to_text;
  CLI::App* info;
  CLI::App* decompile;
};

// The parsed command run; its exit status.
int RunCommand(const Args& args, Command& command, const Subcommands& commands,
               const cli::BlockCommands& block_commands) {
  try {
    if (commands.to_module->parsed()) return RunConvert(args, true, command);
    if (commands.to_text->parsed()) return RunConvert(args, false, command);
    if (commands.info->parsed()) return RunInfo(args, command);
    if (commands.decompile->parsed()) return RunDecompile(args, command);
    if (block_commands.parsed()) {
      command.ApplyCodePage(args.codepage);
      if (!command.UseModuleSystem(args.module_system)) return 1;
      return cli::RunBlockCommand(block_commands, command.context, {ReadAll, WriteOut, LoadModule});
    }
    return RunItems(args, command);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "zce: %s\n", e.message.c_str());
    return 2;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "zce: out of memory\n");
    return 1;
  } catch (const std::exception& e) {
    // A thread that cannot start, or another resource the system refused.
    std::fprintf(stderr, "zce: %s\n", e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  StartProcess(argc, argv);
  ThreadScratch scratch;
  CLI::App app{"ZorCodeEditor: converts game operation blocks between Text_Code and Module_System_Code and "
               "writes module-system source from a module folder.",
               "zce"};
  app.set_version_flag("--version", "zce (ZorCodeEditor) " ZCE_VERSION, "show the version");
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
      ->check(JobsCount());
  AddCodePage(*decompile, args);
  AddModuleSystem(*decompile, args);

  CLI::App* items = app.add_subcommand("items", "expand an item listing template over every item of a module");
  items->add_option("DIR", args.folder, "module folder")->type_name("")->required();
  items->add_option("TEMPLATE_FILE", args.file, "the template")->type_name("")->required();
  AddCodePage(*items, args);
  items->footer(kTemplateHelp);

  cli::BlockCommands block_commands;
  cli::AddBlockCommands(app, block_commands);
  for (CLI::App* command : block_commands.all()) AddCodePage(*command, args);
  for (CLI::App* command : {block_commands.show, block_commands.replace}) {
    const std::string footer = command->get_footer();
    AddModuleSystem(*command, args);
    command->footer(footer + kModuleSystemHelp);
  }

  // A first word that is neither an option nor a command names itself.
  const std::vector<CLI::App*> commands = app.get_subcommands([](const CLI::App*) { return true; });
  auto known = [&](const char* word) {
    return std::any_of(commands.begin(), commands.end(), [&](const CLI::App* c) { return c->check_name(word); });
  };
  if (argc < 2) {
    std::fputs("zce: no command given (commands: to-module, to-text, info, decompile, items, blocks, show, replace; try zce --help)\n", stderr);
    return 2;
  }
  if (argv[1][0] != '-' && !known(argv[1])) {
    std::string near;
    for (const CLI::App* c : commands) {
      if (OneEditApart(argv[1], c->get_name())) near = "; did you mean " + c->get_name() + "?";
    }
    std::fprintf(stderr, "zce: unknown command %s%s (commands: to-module, to-text, info, decompile, items, blocks, show, replace)\n",
                 argv[1],
                 near.c_str());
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
    std::string message = e.what();
    // An option the command (or, before any command, zce itself) lacks.
    const bool before_command = argv[1][0] == '-';
    if (dynamic_cast<const CLI::ExtrasError*>(&e) || before_command) {
      const CLI::App& command = before_command ? app : *app.get_subcommand(argv[1]);
      if (std::string unknown = UnknownOptionMessage(command, before_command ? 1 : 2, argc, argv); !unknown.empty()) {
        message = unknown;
      }
    }
    std::fprintf(stderr, "zce: %s\n", message.c_str());
    return 2;
  }
  // The command's conversion state, handed to everything it runs.
  Command command;
  std::exit(RunCommand(args, command, {to_module, to_text, info, decompile}, block_commands));
}
