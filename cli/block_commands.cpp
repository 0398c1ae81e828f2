/*
 * Connects the block commands of the command line to the code that reads, converts and writes
 * blocks. AddBlockCommands binds the options to the fields of a BlockCommands, parsing fills them,
 * and RunBlockCommand then picks the function to run. Listing works from the text files alone,
 * while showing and replacing first go through FindTarget, which loads the module and locates the
 * block. Input, output and module loading come in as CommandIo functions that main supplies.
 * Failures are printed where they are found, and what travels back up is the exit status.
 */
#include "cli/block_commands.h"

#include <cstdio>
#include <iostream>

#include "cli/report.h"
#include "codec/additions.h"
#include "codec/conversion.h"
#include "files/block_edit.h"
#include "files/blocks.h"
#include "model/context.h"
#include "model/database.h"
#include "model/platform.h"

namespace zce::cli {

const char* const kAddressHelp = R"(
A block address is KIND:RECORD, then the fields its kind has:
  script:ID                              script:game_start
  simple_trigger:N                       simple_trigger:12
  trigger:N:conditions|consequences      trigger:3:consequences
  dialog:ID:conditions|consequences      dialog:dlga_start:close_window:conditions
  menu:ID                                menu:mnu_start_game_0
  menu_option:ID:OPTION:conditions|consequences
                                         menu_option:mnu_town:mno_leave:consequences
  presentation:ID:TRIGGER                presentation:prsnt_game_credits:0
  mission_template:ID:TRIGGER:conditions|consequences
                                         mission_template:town_default:2:conditions
  item:ID:TRIGGER                        item:itm_torch:0
  scene_prop:ID:TRIGGER                  scene_prop:spr_chest_a:1
  map_icon:ID:TRIGGER                    map_icon:icon_player:0
  tableau_material:ID                    tableau_material:tab_game_character_sheet
ID is the record's id as zce blocks lists it: as references name it (itm_torch,
mnu_town), scripts and mission templates without script_ and mt_, dialog lines
by the id conversation.txt gives them. ID#N is the N-th record of an id that
repeats (dialog:dlga_x:close_window#2:...); an option id repeated in one menu
takes #N too. N and TRIGGER count from 0.
)";

namespace {

// Returns the status so that a caller can report and leave in one statement. 2 means the command
// line itself was wrong; Fail gives 1 for work that could not be done.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "zce: %s\n", message.c_str());
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "zce: %s\n", message.c_str());
  return 1;
}

// Prints the reason itself, so a caller that gets nothing back only has to settle its status. The
// general message covers the case where the failure record holds no file failure to describe.
std::optional<BlockFile> ReadFile(const ConversionContext& context, const std::string& folder, std::string_view file) {
  LoadFailure failure;
  std::optional<BlockFile> blocks = ReadBlockFile(context, PathFromUtf8(folder), file, failure);
  if (!blocks) {
    if (failure.FileFailed()) {
      std::fprintf(stderr, "zce: %s\n", failure.Describe().c_str());
    } else {
      // A string_view need not end in a null character, so its length is passed along with the
      // pointer.
      std::fprintf(stderr, "zce: %.*s: cannot be read\n", static_cast<int>(file.size()), file.data());
    }
  }
  return blocks;
}

int RunBlocks(const BlockCommands& commands, const ConversionContext& context, const CommandIo& io) {
  std::vector<std::string_view> files = BlockFiles();
  if (!commands.file.empty()) {
    // The name must match a listed one exactly. This is checked before any file is read, so a
    // wrong name gives status 2 and no partial listing.
    if (std::find(files.begin(), files.end(), commands.file) == files.end()) {
      std::string accepted;
      for (std::string_view file : files) accepted += (accepted.empty() ? "" : ", ") + std::string(file);
      return UsageError(commands.file + " holds no operation blocks; accepted names: " + accepted);
    }
    // The view points into commands.file, which the caller keeps alive for the whole run.
    files = {commands.file};
  }
  bool ok = true;
  for (std::string_view file : files) {
    std::optional<BlockFile> blocks = ReadFile(context, commands.folder, file);
    if (!blocks) {
      // One unreadable file does not stop the listing: the others are still printed, and the final
      // status is 1.
      ok = false;
      continue;
    }
    std::string listing;
    for (const AddressedBlock& block : blocks->blocks) listing += BlockListingLine(block) + '\n';
    // Written file by file, so earlier listings are already out if a later file fails. When output
    // itself fails there is no point in going on, and write_out has reported it.
    if (!io.write_out(listing)) return 1;
  }
  return ok ? 0 : 1;
}

// The module, the address's file and the block, each failure reported.
struct Target {
  CModuleDatabase database;
  std::optional<LocatedBlock> block;
};

// Returns 0 only with target.block set, so callers may dereference it after a zero status. Any
// other value is the exit status, with the reason already printed.
int FindTarget(const BlockCommands& commands, const ConversionContext& context, const CommandIo& io, Target& target) {
  std::string why;
  std::optional<BlockAddress> address = ParseBlockAddress(commands.address, why);
  // The address is parsed before the module is loaded, so a malformed one is answered without the
  // wait for a load.
  if (!address) return UsageError(why);
  if (!io.load_module(target.database, context, commands.folder)) return 1;
  target.block = LocateBlock(context, PathFromUtf8(commands.folder), *address, why);
  return target.block ? 0 : Fail(why);
}

int RunShow(const BlockCommands& commands, ConversionContext& context, const CommandIo& io) {
  Target target;
  if (int status = FindTarget(commands, context, io, target)) return status;
  ConversionResult result = ShowBlock(*target.block, target.database, context);
  // On failure result.text holds the error message in place of statements, so it must not reach
  // standard output.
  if (result.failed) return Fail(commands.address + ": " + result.text);
  return io.write_out(result.text) ? 0 : 1;
}

int RunReplace(const BlockCommands& commands, ConversionContext& context, const CommandIo& io) {
  Target target;
  if (int status = FindTarget(commands, context, io, target)) return status;
  std::string why;
  // Read only after the block is found, so a wrong address fails before the command waits on
  // standard input.
  std::optional<std::string> input = io.read_all(commands.file, why);
  if (!input) return Fail(why);
  const LocatedBlock& block = *target.block;
  const BlockEdit edit = ConvertBlockEdit(block, *input, target.database, context);
  // Returning here, ahead of WriteBlockEdit, is what keeps a conversion error from changing the
  // module.
  if (edit.conversion.failed) {
    std::cerr << edit.conversion.text << "\n";
    return 1;
  }
  if (edit.Unchanged(block)) {
    return io.write_out(block.file.name + ": " + block.block().address + " is unchanged\n") ? 0 : 1;
  }
  const WrittenBlockEdit written = WriteBlockEdit(block, edit, target.database, context);
  // Printed before the check of written.ok, so additions recorded by a write that then failed are
  // still listed.
  for (const std::string& line : written.added) std::fprintf(stderr, "%s\n", line.c_str());
  if (!written.ok) return Fail(written.why);
  return io.write_out(written.summary + "\n") ? 0 : 1;
}

}  // namespace

// CLI11 keeps references to the bound fields and fills them during parsing, so commands must
// outlive the parse and stay at the same address.
void AddBlockCommands(CLI::App& app, BlockCommands& commands) {
  commands.blocks = app.add_subcommand("blocks", "list the operation blocks of a module by address, with their "
                                                 "operation counts");
  commands.show = app.add_subcommand("show", "print one block of a module as Module_System_Code");
  commands.replace = app.add_subcommand(
      "replace", "replace one block of a module with Module_System_Code (FILE or standard input), keeping the old "
                 "text file as NAME.txt.bak");
  // Positional arguments are filled in the order they are added. MODULE comes first here, then
  // ADDRESS, then FILE, so moving these blocks would change what users have to type.
  for (CLI::App* command : commands.all()) {
    command->add_option("MODULE", commands.folder, "module folder")->type_name("")->required();
    command->footer(kAddressHelp);
  }
  commands.blocks->add_option("FILE", commands.file, "only this text file (scripts.txt ...)")->type_name("");
  for (CLI::App* command : {commands.show, commands.replace}) {
    command->add_option("ADDRESS", commands.address, "the block (see below)")->type_name("")->required();
  }
  commands.replace->add_option("FILE", commands.file, "the statements (default, or -: standard input)")->type_name("");
  // footer replaces the text set in the loop above, so the address help is repeated in front of
  // the part about replacing.
  commands.replace->footer(std::string(kAddressHelp) + R"(
The statements are converted with the module loaded; the block's count and
operations change and every other byte of its file stays as it was. A global
variable ("$g_new") or quick string ("@Text") the module does not have is
appended to variables.txt or quick_strings.txt (its count line updated, the id
formed as the module system forms it; each file changed keeps its old version
as .bak), and standard error lists each addition. A conversion error changes
nothing.
)");
}

// Expects that one of the three commands was parsed: replace is the fallthrough and would run
// otherwise. Callers check commands.parsed() first.
int RunBlockCommand(const BlockCommands& commands, ConversionContext& context, const CommandIo& io) {
  if (commands.blocks->parsed()) return RunBlocks(commands, context, io);
  if (commands.show->parsed()) return RunShow(commands, context, io);
  return RunReplace(commands, context, io);
}

}  // namespace zce::cli
