// Addresses of the operation blocks of a module ("script:game_start",
// "dialog:dlga_start:close_window#2:consequences"), one table of block kinds
// (files/tables/block_kinds.def), and a block cut out of its text file or put
// back into it with every other byte as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codec/additions.h"
#include "files/block_sites.h"
#include "model/context.h"
#include "model/load_failure.h"

namespace zce {

enum BlockField : unsigned { kOptionField = 1, kTriggerField = 2, kPartField = 4 };
enum class RecordKey { kById, kByIndex };

struct BlockKind {
  std::string_view name;
  std::string_view file;
  RecordKey key;
  unsigned fields;  // BlockField bits
  bool (*locate)(const std::filesystem::path& path, BlockFinder& finder);

  // "trigger:N:conditions|consequences"
  std::string Syntax() const;
};

std::span<const BlockKind> BlockKinds();
// The text files that hold blocks, in the table's order, each once.
std::vector<std::string_view> BlockFiles();

// An address as blocks lists it: the kind, and the text with "#1" left out.
struct BlockAddress {
  const BlockKind* kind = nullptr;
  std::string text;
};
// Nothing, with why, when the text is not an address.
std::optional<BlockAddress> ParseBlockAddress(std::string_view text, std::string& why);

struct AddressedBlock {
  std::string address;
  FoundBlock block;  // begin and end in the file's bytes as they are on disk
};

// A text file with its blocks located.
struct BlockFile {
  std::string name;
  std::string bytes;  // the file as it is on disk
  std::vector<AddressedBlock> blocks;

  const AddressedBlock* Find(std::string_view address) const;
  // The block without its count: a Text_Code page.
  std::string_view Page(const AddressedBlock& block) const;
  // The file with the block's count and operations made those of page (a
  // Text_Code page of count operations).
  std::string WithBlock(const AddressedBlock& block, std::string_view page, int32_t count) const;
};

// Nothing, with failure set, when the file cannot be read as a whole.
std::optional<BlockFile> ReadBlockFile(const ConversionContext& context, const std::filesystem::path& folder,
                                       std::string_view file, LoadFailure& failure);

// The bytes of a file, as they are on disk; nothing, with why, when it cannot
// be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::string& why);
// variables.txt with the names appended, one a line in the file's line ends.
std::string WithGlobals(std::string_view variables, const std::vector<std::string>& names);
// quick_strings.txt with the quick strings appended and its count line
// updated; nothing, with why, when its count line holds no count.
std::optional<std::string> WithQuickStrings(std::string_view quick_strings,
                                            const std::vector<ModuleAdditions::NewQuickString>& added, std::string& why);
// Replaces path by new_bytes through the output writer, keeping the file it
// replaces as path + ".bak"; false, with why, when it cannot be written.
bool ReplaceKeepingBackup(const std::filesystem::path& path, std::string_view new_bytes, ConversionContext& context,
                          std::string& why);

}  // namespace zce
