// actions.txt: the animations, each with its list of sequences.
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

// One sequence of an animation; index 0 and no id.
class CModuleAction : public CModuleObject {
 public:
  double duration = 0.0;
  std::string resource;
  int32_t begin_frame = 0;
  int32_t end_frame = 0;
  uint64_t flags = 0;  // arf_
  int64_t parameter = 0;  // whole, some exceed 32 bits
  double vector_x = 0.0;
  double vector_y = 0.0;
  double vector_z = 0.0;
  double last_value = 0.0;
  // The compiler writes "0.0 0.0 0.0" for a vector left out and "0.0" for a
  // last value left out; those are left out again.
  bool vector_left_out = false;
  bool last_value_left_out = false;
};

// id is "anim_" followed by the name token.
class CModuleAnimation : public CModuleObject {
 public:
  uint64_t flags = 0;         // acf_
  uint64_t master_flags = 0;  // amf_
  int32_t sequence_count = 0;  // as stored
  std::unique_ptr<RecordList<CModuleAction>> sequences;  // only when sequence_count > 0
};

// Names only: index and id, nothing else.
Loaded<CModuleAnimation> LoadAnimations(const ConversionContext& context, const std::filesystem::path& path,
                                        LoadMode mode);

// The names of the flag table rows whose names begin with prefix ("acf_",
// "amf_" or "arf_") joined with "|", or the unsigned number when nothing
// matched or bits are left over.
std::string AnimationFlagsText(uint64_t value, std::string_view prefix, const ModuleSystemNames* names = nullptr);

WriteResult WriteAnimations(const CModuleDatabase& database, ConversionContext& context,
                            const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
