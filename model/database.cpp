#include "model/database.h"

#include "model/state.h"

namespace zce {

CModuleDatabase::CModuleDatabase() = default;

CModuleDatabase::~CModuleDatabase() { Clear(); }

void CModuleDatabase::Clear() {
  items.reset();
  variables.reset();
  troops.reset();
  factions.reset();
  scripts.reset();
  presentations.reset();
  strings.reset();
  quick_strings.reset();
  parties.reset();
  party_templates.reset();
  triggers.reset();
  menus.reset();
  quests.reset();
  particle_systems.reset();
  tableau_materials.reset();
  sounds.reset();
  animations.reset();
  scenes.reset();
  scene_props.reset();
  meshes.reset();
  map_icons.reset();
  mission_templates.reset();
  music.reset();
  failures.clear();
  ClearLocalNames();
}

std::vector<CollectionInfo> CModuleDatabase::Collections() const {
  return {
      {"item_kinds1.txt", items.get()},
      {"variables.txt", variables.get()},
      {"scripts.txt", scripts.get()},
      {"troops.txt", troops.get()},
      {"parties.txt", parties.get()},
      {"factions.txt", factions.get()},
      {"party_templates.txt", party_templates.get()},
      {"presentations.txt", presentations.get()},
      {"menus.txt", menus.get()},
      {"quests.txt", quests.get()},
      {"particle_systems.txt", particle_systems.get()},
      {"strings.txt", strings.get()},
      {"quick_strings.txt", quick_strings.get()},
      {"tableau_materials.txt", tableau_materials.get()},
      {"sounds.txt", sounds.get()},
      {"actions.txt", animations.get()},
      {"meshes.txt", meshes.get()},
      {"mission_templates.txt", mission_templates.get()},
      {"triggers.txt", triggers.get()},
      {"scenes.txt", scenes.get()},
      {"map_icons.txt", map_icons.get()},
      {"scene_props.txt", scene_props.get()},
      {"music.txt", music.get()},
  };
}

const LoadFailure* CModuleDatabase::FailureFor(std::string_view file_name) const {
  for (const LoadFailure& f : failures)
    if (f.file == file_name) return &f;
  return nullptr;
}

const RecordListBase* CModuleDatabase::CollectionForTag(int tag) const {
  switch (tag) {
    case 2: return variables.get();
    case 3: return strings.get();
    case 4: return items.get();
    case 5: return troops.get();
    case 6: return factions.get();
    case 7: return quests.get();
    case 8: return party_templates.get();
    case 9: return parties.get();
    case 10: return scenes.get();
    case 11: return mission_templates.get();
    case 12: return menus.get();
    case 13: return scripts.get();
    case 14: return particle_systems.get();
    case 15: return scene_props.get();
    case 16: return sounds.get();
    case 18: return map_icons.get();
    case 20: return meshes.get();
    case 21: return presentations.get();
    case 22: return quick_strings.get();
    case 23: return music.get();
    case 24: return tableau_materials.get();
    case 25: return animations.get();
    default: return nullptr;
  }
}

}  // namespace zce
