// One block of a module edited in place: found by its address, shown as
// Module_System_Code, converted back and written over the old one with what
// it needs appended to variables.txt and quick_strings.txt. The command line
// (show, replace) and the window both go through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "codec/additions.h"
#include "codec/conversion.h"
#include "files/blocks.h"
#include "model/context.h"

namespace zce {

class CModuleDatabase;

// A block's line as blocks lists it: the address and its operation count, or
// why it cannot be read.
std::string BlockListingLine(const AddressedBlock& block);

// The file of an address read from the module folder, and the block in it.
struct LocatedBlock {
  BlockFile file;
  size_t index = 0;
  const AddressedBlock& block() const { return file.blocks[index]; }
};
// Nothing, with why, when the file cannot be read, has no such block or
// cannot read it.
std::optional<LocatedBlock> LocateBlock(const ConversionContext& context, const std::filesystem::path& folder,
                                        const BlockAddress& address, std::string& why);

// The block as Module_System_Code, as the block converter prints it with
// the module loaded.
ConversionResult ShowBlock(const LocatedBlock& target, const CModuleDatabase& database, ConversionContext& context);

// Module_System_Code converted for the block, not yet written.
struct BlockEdit {
  ConversionResult conversion;  // failed: nothing to write
  std::string bytes;            // the block's file with the block replaced
  ModuleAdditions additions;
  bool Unchanged(const LocatedBlock& target) const { return bytes == target.file.bytes && additions.empty(); }
};
BlockEdit ConvertBlockEdit(const LocatedBlock& target, std::string_view code, const CModuleDatabase& database,
                           ConversionContext& context);

// One line per addition ("variables.txt: added "$g_x" (global variable 12)").
std::vector<std::string> AdditionLines(const CModuleDatabase& database, const ModuleAdditions& additions);

struct WrittenBlockEdit {
  bool ok = false;
  std::string why;                 // when not ok
  std::vector<std::string> added;  // the additions written, as AdditionLines says them
  std::string summary;             // when ok: "scripts.txt: script:x replaced (4 operations); ..."
};
// The additions' files first, then the block's file, each replaced through
// the output writer and its old version kept as NAME.txt.bak.
WrittenBlockEdit WriteBlockEdit(const LocatedBlock& target, const BlockEdit& edit, const CModuleDatabase& database,
                                ConversionContext& context);

}  // namespace zce
