// particle_systems.txt: particle effects, and module_particle_systems.py.
#pragma once

#include <array>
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

class CModuleParticleSystem : public CModuleObject {
 public:
  // Time 1, magnitude 1, time 2, magnitude 2.
  using Keys = std::array<double, 4>;
  using Vector = std::array<double, 3>;

  int32_t flags = 0;
  std::string mesh;
  int32_t particles_per_second = 0;
  double life = 0.0;
  double damping = 0.0;
  double gravity_strength = 0.0;
  double turbulence_size = 0.0;
  double turbulence_strength = 0.0;
  Keys alpha_keys{};
  Keys red_keys{};
  Keys green_keys{};
  Keys blue_keys{};
  Keys scale_keys{};
  Vector emit_box_size{};
  Vector emit_velocity{};
  double emit_direction_randomness = 0.0;
  double rotation_speed = 0.0;  // as read, no unit conversion
  double rotation_damping = 0.0;
  // How many of the two optional fields at the end (rotation speed, rotation
  // damping) the compiler wrote as "0.0", its form for a field left out.
  int32_t trailing_left_out = 0;
};

Loaded<CModuleParticleSystem> LoadParticleSystems(const ConversionContext& context, const std::filesystem::path& path,
                                                  LoadMode mode);
WriteResult WriteParticleSystems(const CModuleDatabase& database, ConversionContext& context,
                                 const std::filesystem::path& input_path, const std::filesystem::path& output_path);

// psf_ names joined with "|", or the unsigned number when a bit has no name.
std::string ParticleSystemFlagText(int32_t flags, const ModuleSystemNames* names = nullptr);

// Everything module_particle_systems.py holds before its first entry.
extern const std::string_view kParticleSystemsPreamble;

}  // namespace zce
