// sounds.txt: a table of sample files, then the sounds that play them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "files/write_result.h"
#include "model/loaded.h"
#include "model/record.h"

namespace zce {

class CModuleDatabase;
struct ConversionContext;
class ModuleSystemNames;

// A sound (id with its snd_ prefix, sound flags, copies of its samples), or
// a sample (file name, the number after it). Skins use it for a voice: the
// voice type in index, the sound name in id.
class CModuleSound : public CModuleObject {
 public:
  int32_t flags = 0;
  std::unique_ptr<RecordList<CModuleSound>> samples;  // full mode, only when the count is > 0
};

// Names-only mode keeps id and flags of each sound.
Loaded<CModuleSound> LoadSounds(const ConversionContext& context, const std::filesystem::path& path,
                                LoadMode mode);

// sf_ names joined with "|", or "%u" of the whole value.
std::string SoundFlagsText(int32_t flags, const ModuleSystemNames* names = nullptr);

WriteResult WriteSounds(const CModuleDatabase& database, ConversionContext& context,
                        const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
