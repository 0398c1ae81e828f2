// skins.txt: body types with their meshes, face keys, hair, face textures,
// voices and face key constraints.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "files/assets/meshes.h"
#include "files/assets/sounds.h"
#include "files/write_result.h"
#include "model/loaded.h"
#include "model/record.h"

namespace zce {

class CModuleDatabase;
struct ConversionContext;

// Every list of a skin holds at most this many elements.
inline constexpr int32_t kMaxSkinListSize = 200;

// Elements are meshes of which only the id is set.
using SkinNameList = RecordList<CModuleMesh>;

// A face key slider; as a constraint term only value_1 (the coefficient) and
// integer_1 (the face key number) are set.
class CModuleFaceKey : public CModuleObject {
 public:
  int32_t integer_1 = 0;
  int32_t integer_2 = 0;
  double value_1 = 0.0;
  double value_2 = 0.0;
  std::string label;  // display text
};

class CModuleFaceKeyConstraint : public CModuleObject {
 public:
  double value = 0.0;
  int32_t comparison = 0;  // > 0: greater than, otherwise less than
  std::unique_ptr<RecordList<CModuleFaceKey>> terms;  // only when the term count is > 0
};

class CModuleColorCode : public CModuleObject {
 public:
  uint64_t value = 0;
};

// id is the texture name.
class CModuleFaceTexture : public CModuleObject {
 public:
  CModuleColorCode color;
  SkinNameList hair_materials;
  RecordList<CModuleColorCode> hair_colors;
};

// A list field exists only when its count in the file is > 0. Index is 0.
class CModuleSkin : public CModuleObject {
 public:
  int32_t flags = 0;  // morph-key selector 1 to 7, or 0
  std::string body_mesh;
  std::string calf_mesh;
  std::string hand_mesh;
  std::string head_mesh;
  std::unique_ptr<RecordList<CModuleFaceKey>> face_keys;
  std::unique_ptr<SkinNameList> hair_meshes;
  std::unique_ptr<SkinNameList> beard_meshes;
  std::unique_ptr<SkinNameList> hair_textures;
  std::unique_ptr<SkinNameList> beard_textures;
  std::unique_ptr<RecordList<CModuleFaceTexture>> face_textures;
  std::unique_ptr<RecordList<CModuleSound>> voices;  // voice type in index, sound name in id
  std::string skeleton;
  double scale = 0.0;
  int32_t blood_particles_1 = 0;  // particle system index, 0 for none
  int32_t blood_particles_2 = 0;
  std::unique_ptr<RecordList<CModuleFaceKeyConstraint>> face_key_constraints;
};

Loaded<CModuleSkin> LoadSkins(const ConversionContext& context, const std::filesystem::path& path,
                              LoadMode mode);

// The face key name of a number (chin_size = 0 ... face_width = 26), else the number.
std::string FaceKeyName(int32_t number);

WriteResult WriteSkins(const CModuleDatabase& database, ConversionContext& context,
                       const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
