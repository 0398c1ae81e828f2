// postfx.txt: the post-effect parameter sets.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "files/write_result.h"
#include "model/loaded.h"
#include "model/record.h"

namespace zce {

class CModuleDatabase;
struct ConversionContext;

// id keeps its pfx_ prefix.
class CModulePostfix : public CModuleObject {
 public:
  int32_t flags = 0;
  int32_t tonemap_operator = 0;  // 0 to 3 in the game's data
  // HDRRange, HDRExposureScaler, LuminanceAverageScaler, LuminanceMaxScaler
  std::array<double, 4> parameters_1{};
  // BrightpassTreshold, BrightpassPostPower, BlurStrenght, BlurAmount
  std::array<double, 4> parameters_2{};
  // AmbientColorCoef, SunColorCoef, SpecularCoef, reserved
  std::array<double, 4> parameters_3{};
};

Loaded<CModulePostfix> LoadPostEffects(const ConversionContext& context, const std::filesystem::path& path,
                                       LoadMode mode);

WriteResult WritePostEffects(const CModuleDatabase& database, ConversionContext& context,
                             const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
