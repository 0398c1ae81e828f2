// presentations.txt: presentations with their simple triggers, written back
// as module_presentations.py.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "codec/block.h"
#include "files/write_result.h"
#include "model/loaded.h"
#include "model/record.h"

namespace zce {

class BlockFinder;

class CModuleDatabase;
struct ConversionContext;
class ModuleSystemNames;

class CModulePresentation : public CModuleObject {
 public:
  int32_t flags = 0;
  int32_t mesh = 0;  // background mesh number
  // Present only when the file gives a trigger count above 0.
  std::unique_ptr<RecordList<CModuleSimpleTrigger>> triggers;
};

inline constexpr size_t kPresentationsPreambleLength = 1212;
extern const std::string_view kPresentationsPreamble;

Loaded<CModulePresentation> LoadPresentations(const ConversionContext& context, const std::filesystem::path& path,
                                              LoadMode mode);

std::string PresentationFlagsText(const CModulePresentation& presentation, const ModuleSystemNames* names = nullptr);
// The mesh id as stored, or "0" for no mesh or one the meshes do not hold.
std::string PresentationMeshText(int32_t mesh, const RecordListBase* meshes);

// Every block of the file with its place, for an edit in place.
bool LocatePresentationBlocks(const std::filesystem::path& path, BlockFinder& finder);

WriteResult WritePresentations(const CModuleDatabase& database, ConversionContext& context,
                               const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
