// The module database: one record list per loaded text file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "model/record.h"
#include "model/text_reader.h"

namespace zce {

class CModuleItem;
class CModuleGlobalVar;
class CModuleTroop;
class CModuleFaction;
class CModuleScript;
class CModulePresentation;
class CModuleString;
class CModuleQuickString;
class CModuleParty;
class CModulePartyTemplate;
class CModuleTrigger;
class CModuleMenu;
class CModuleQuest;
class CModuleParticleSystem;
class CModuleTableauMaterial;
class CModuleSound;
class CModuleAnimation;
class CModuleScene;
class CModuleSceneProp;
class CModuleMesh;
class CModuleMapIcon;
class CModuleMissionTemplate;
class CModuleMusic;

struct CollectionInfo {
  const char* file_name;
  const RecordListBase* list;  // null when absent
};

template <class T>
using ListPtr = std::unique_ptr<RecordList<T>>;

class CModuleDatabase {
 public:
  CModuleDatabase();
  CModuleDatabase(const CModuleDatabase&) = delete;
  CModuleDatabase& operator=(const CModuleDatabase&) = delete;
  ~CModuleDatabase();

  // Frees every collection and empties the local variable name table.
  void Clear();
  // The load sequence; true when all 23 collections are present.
  bool Load(const std::filesystem::path& folder);

  // Path of a file in the module folder.
  std::filesystem::path FilePath(std::string_view file_name) const { return folder / std::filesystem::path(file_name); }

  // The 23 collections in load order.
  std::vector<CollectionInfo> Collections() const;
  const LoadFailure* FailureFor(std::string_view file_name) const;

  // The collection an operand tag refers to (none for tags without one).
  const RecordListBase* CollectionForTag(int tag) const;

  std::filesystem::path folder;
  int32_t operation_count = 0;
  // Files the last load could not read, in load order.
  std::vector<LoadFailure> failures;

  ListPtr<CModuleItem> items;
  ListPtr<CModuleGlobalVar> variables;
  ListPtr<CModuleTroop> troops;
  ListPtr<CModuleFaction> factions;
  ListPtr<CModuleScript> scripts;
  ListPtr<CModulePresentation> presentations;
  ListPtr<CModuleString> strings;
  ListPtr<CModuleQuickString> quick_strings;
  ListPtr<CModuleParty> parties;
  ListPtr<CModulePartyTemplate> party_templates;
  ListPtr<CModuleTrigger> triggers;
  ListPtr<CModuleMenu> menus;
  ListPtr<CModuleQuest> quests;
  ListPtr<CModuleParticleSystem> particle_systems;
  ListPtr<CModuleTableauMaterial> tableau_materials;
  ListPtr<CModuleSound> sounds;
  ListPtr<CModuleAnimation> animations;
  ListPtr<CModuleScene> scenes;
  ListPtr<CModuleSceneProp> scene_props;
  ListPtr<CModuleMesh> meshes;
  ListPtr<CModuleMapIcon> map_icons;
  ListPtr<CModuleMissionTemplate> mission_templates;
  ListPtr<CModuleMusic> music;
};

}  // namespace zce
