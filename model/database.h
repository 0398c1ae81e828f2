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

// What a names-only collection keeps of each record: index and identifier.
template <class T>
ListPtr<CModuleObject> NamesOf(std::unique_ptr<RecordList<T>> typed) {
  if (!typed) return nullptr;
  auto names = std::make_unique<RecordList<CModuleObject>>();
  for (T& record : *typed) {
    auto plain = std::make_unique<CModuleObject>();
    plain->index = record.index;
    plain->id = std::move(record.id);
    names->Append(std::move(plain));
  }
  return names;
}

class CModuleDatabase {
 public:
  CModuleDatabase();
  CModuleDatabase(const CModuleDatabase&) = delete;
  CModuleDatabase& operator=(const CModuleDatabase&) = delete;
  ~CModuleDatabase();

  // Frees every collection and empties the local variable name table.
  void Clear();
  // The load sequence; true when all 23 collections are present and complete.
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
  // Files the last load could not read, or read only in part, in load order.
  std::vector<LoadFailure> failures;

  // Collections loaded names-only hold plain records: index and identifier.
  ListPtr<CModuleItem> items;
  ListPtr<CModuleGlobalVar> variables;
  ListPtr<CModuleObject> troops;
  ListPtr<CModuleObject> factions;
  ListPtr<CModuleObject> scripts;
  ListPtr<CModuleObject> presentations;
  ListPtr<CModuleString> strings;
  ListPtr<CModuleQuickString> quick_strings;
  ListPtr<CModuleObject> parties;
  ListPtr<CModuleObject> party_templates;
  ListPtr<CModuleTrigger> triggers;
  ListPtr<CModuleObject> menus;
  ListPtr<CModuleObject> quests;
  ListPtr<CModuleObject> particle_systems;
  ListPtr<CModuleObject> tableau_materials;
  ListPtr<CModuleObject> sounds;
  ListPtr<CModuleAnimation> animations;
  ListPtr<CModuleObject> scenes;
  ListPtr<CModuleObject> scene_props;
  ListPtr<CModuleObject> meshes;
  ListPtr<CModuleObject> map_icons;
  ListPtr<CModuleMissionTemplate> mission_templates;
  ListPtr<CModuleObject> music;
};

}  // namespace zce
