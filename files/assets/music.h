// music.txt: the tracks, each named by its file.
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

// id is "track_" followed by the file name cut at its last ".", in both modes.
class CModuleMusic : public CModuleObject {
 public:
  int32_t flags = 0;
  std::string file;            // full mode only
  int32_t continue_flags = 0;  // without the bits that are also in flags
};

Loaded<CModuleMusic> LoadMusic(const ConversionContext& context, const std::filesystem::path& path,
                               LoadMode mode);

// mtf_ names joined with "|", or "%u" of the whole value.
std::string MusicFlagsText(int32_t flags, const ModuleSystemNames* names = nullptr);

WriteResult WriteMusic(const CModuleDatabase& database, ConversionContext& context,
                       const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
