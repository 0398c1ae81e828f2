/*
 * Carries one block through an edit: LocateBlock finds it, ShowBlock prints it as code,
 * ConvertBlockEdit turns changed code back into file text, and WriteBlockEdit puts the result on
 * disk. Nothing is written before that last step. New global variables and quick strings gathered
 * during the conversion travel in the BlockEdit and are written with it. Both conversions reset
 * the same two parts of the shared context first, so that they start from the same state.
 */
#include "files/block_edit.h"

#include <cstdio>

#include "model/database.h"

namespace zce {

namespace {

std::string Unreadable(const FoundBlock& block) {
  return "Error found on line " + std::to_string(block.error.line) + ": " + block.error.message;
}

}  // namespace

std::string BlockListingLine(const AddressedBlock& block) {
  std::string line = block.address;
  if (block.block.readable) {
    line += ' ';
    line += std::to_string(block.block.count);
  } else {
    line += " (cannot be read: ";
    line += Unreadable(block.block);
    line += ')';
  }
  return line;
}

// Fails in three stages, each with its own text in why: the file cannot be read, it has no block
// at that address, or the block is there but unreadable. A block returned from here is therefore
// readable.
std::optional<LocatedBlock> LocateBlock(const ConversionContext& context, const std::filesystem::path& folder,
                                        const BlockAddress& address, std::string& why) {
  LoadFailure failure;
  std::optional<BlockFile> file = ReadBlockFile(context, folder, address.kind->file, failure);
  if (!file) {
    why = failure.FileFailed() ? failure.Describe() : std::string(address.kind->file) + ": cannot be read";
    return std::nullopt;
  }
  const AddressedBlock* block = file->Find(address.text);
  if (!block) {
    why = file->name + " has no block " + address.text + " (zce blocks MODULE " + file->name + " lists them)";
    return std::nullopt;
  }
  if (!block->block.readable) {
    why = address.text + " cannot be read: " + Unreadable(block->block);
    return std::nullopt;
  }
  // block points into file->blocks, so its distance from the start is its index: the third element
  // gives 2. This has to be worked out before the move below empties file.
  const size_t index = static_cast<size_t>(block - file->blocks.data());
  return LocatedBlock{std::move(*file), index};
}

ConversionResult ShowBlock(const LocatedBlock& target, const CModuleDatabase& database, ConversionContext& context) {
  context.ClearLocalNames();
  context.quick_string_text_mode = false;
  return ConvertToModuleCode(target.file.Page(target.block()), database, context);
}

BlockEdit ConvertBlockEdit(const LocatedBlock& target, std::string_view code, const CModuleDatabase& database,
                           ConversionContext& context) {
  BlockEdit edit;
  context.ClearLocalNames();
  context.quick_string_text_mode = false;
  context.additions = &edit.additions;
  edit.conversion = ConvertToText(code, database, context);
  // Reset before either return, because the pointer leads to a member of this function's local
  // result and must not outlast it.
  context.additions = nullptr;
  if (edit.conversion.failed) {
    // Additions gathered before the failure are dropped, and bytes stays empty.
    edit.additions = {};
    return edit;
  }
  edit.bytes = target.file.WithBlock(target.block(), edit.conversion.text, edit.conversion.operation_count);
  return edit;
}

// Numbers go on from the tables in the database: with 12 variables loaded, the first new global is
// 12 and the next 13. A table that is not loaded counts as empty. Globals come before quick
// strings, and WriteBlockEdit relies on that order.
std::vector<std::string> AdditionLines(const CModuleDatabase& database, const ModuleAdditions& additions) {
  std::vector<std::string> lines;
  int32_t index = static_cast<int32_t>(database.variables ? database.variables->size() : 0);
  for (const std::string& name : additions.globals) {
    lines.push_back("variables.txt: added \"$" + name + "\" (global variable " + std::to_string(index++) + ")");
  }
  index = static_cast<int32_t>(database.quick_strings ? database.quick_strings->size() : 0);
  for (const ModuleAdditions::NewQuickString& quick : additions.quick_strings) {
    lines.push_back("quick_strings.txt: added " + quick.id + " " + quick.text + " (quick string " +
                    std::to_string(index++) + ")");
  }
  return lines;
}

// Expects an edit whose conversion succeeded, since a failed one has empty bytes.
WrittenBlockEdit WriteBlockEdit(const LocatedBlock& target, const BlockEdit& edit, const CModuleDatabase& database,
                                ConversionContext& context) {
  // The additions before the block's own file: an entry nothing uses yet is
  // harmless, a block naming one that is missing is not.
  WrittenBlockEdit written;
  const std::vector<std::string> lines = AdditionLines(database, edit.additions);
  // Reads the file anew, applies change to its text and writes the result. It gives false as soon
  // as one of these steps fails, without trying the next.
  auto replace = [&](std::string_view name, auto change) {
    const std::filesystem::path path = database.FilePath(name);
    std::optional<std::string> old_bytes = ReadFileBytes(path, written.why);
    std::optional<std::string> new_bytes = old_bytes ? change(*old_bytes) : std::nullopt;
    return new_bytes && ReplaceKeepingBackup(path, *new_bytes, context, written.why);
  };
  const ModuleAdditions& additions = edit.additions;
  if (!additions.globals.empty()) {
    if (!replace("variables.txt", [&](const std::string& old) { return std::optional(WithGlobals(old, additions.globals)); })) {
      return written;
    }
    written.added.insert(written.added.end(), lines.begin(), lines.begin() + additions.globals.size());
  }
  if (!additions.quick_strings.empty()) {
    if (!replace("quick_strings.txt", [&](const std::string& old) {
          return WithQuickStrings(old, additions.quick_strings, written.why);
        })) {
      // ok is still false here, but added keeps the globals already written, so the caller can
      // tell what has changed on disk.
      return written;
    }
    written.added.insert(written.added.end(), lines.begin() + additions.globals.size(), lines.end());
  }
  const BlockFile& file = target.file;
  // These bytes were built from the file as LocateBlock read it, not from a new reading.
  if (!ReplaceKeepingBackup(database.FilePath(file.name), edit.bytes, context, written.why)) return written;
  written.ok = true;
  written.summary = file.name + ": " + target.block().address + " replaced (" +
                    std::to_string(edit.conversion.operation_count) + " operations); the old file is kept as " +
                    file.name + ".bak";
  return written;
}

}  // namespace zce
