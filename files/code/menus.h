// menus.txt: game menus and their options, written back as module_game_menus.py.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "codec/block.h"
#include "codec/operations.h"
#include "files/write_result.h"
#include "model/context.h"
#include "model/loaded.h"
#include "model/record.h"
#include "model/wide_integer.h"

namespace zce {

class BlockFinder;

class CModuleDatabase;
class ModuleSystemNames;

class CModuleMenuOption : public CModuleObject {
 public:
  // index stays 0; id is the option's first token (mno_...), as stored.
  StoredBlock conditions;
  std::string text;  // display form
  StoredBlock consequences;
  std::string door;  // display form; empty when the file gives none
  // Why a block is absent, when it could not be read.
};

class CModuleMenu : public CModuleObject {
 public:
  // id: the first token with a leading "menu_" turned into "mnu_".
  WideInteger flags = WideInteger::FromUnsigned64(0);
  std::string text;  // display form
  std::string mesh;  // display form
  StoredBlock block;
  int32_t option_count = 0;  // as declared by the file, at most the record's length
  std::unique_ptr<RecordList<CModuleMenuOption>> options;
};

inline constexpr size_t kMenusPreambleLength = 2058;
extern const std::string_view kMenusPreamble;

Loaded<CModuleMenu> LoadMenus(const ConversionContext& context, const std::filesystem::path& path,
                              LoadMode mode);

// Flag names joined with "|", the decimal word when it is 2^32 or more, "0" when none is set.
std::string MenuFlagsText(const CModuleMenu& menu, const ModuleSystemNames* names = nullptr);

// Every block of the file with its place, for an edit in place.
bool LocateMenuBlocks(const std::filesystem::path& path, BlockFinder& finder);

WriteResult WriteMenus(const CModuleDatabase& database, ConversionContext& context,
                       const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
