// The load sequence: 23 files into the database, in a fixed order.
#include "files/assets/animations.h"
#include "files/assets/map_icons.h"
#include "files/assets/meshes.h"
#include "files/assets/music.h"
#include "files/assets/particle_systems.h"
#include "files/assets/scene_props.h"
#include "files/assets/scenes.h"
#include "files/assets/sounds.h"
#include "files/assets/tableau_materials.h"
#include "files/code/menus.h"
#include "files/code/mission_templates.h"
#include "files/code/presentations.h"
#include "files/code/scripts.h"
#include "files/code/triggers.h"
#include "files/entities/factions.h"
#include "files/entities/items.h"
#include "files/entities/parties.h"
#include "files/entities/party_templates.h"
#include "files/entities/quests.h"
#include "files/entities/quick_strings.h"
#include "files/entities/strings.h"
#include "files/entities/troops.h"
#include "files/entities/variables.h"
#include "model/database.h"

namespace zce {

// Reads all 23 files and reports whether every one was read whole. A false result doesn't mean an
// empty database: files that did load keep their collections, and failures names the others.
bool CModuleDatabase::Load(const std::filesystem::path& new_folder) {
  Clear();
  // Set before the first step, because FilePath joins this folder with the name each step passes.
  folder = new_folder;
  // Goes to the loaders whose result passes through NamesOf, which keeps index and identifier
  // alone. The seven loaders called without it have their list stored as returned.
  constexpr LoadMode kNames = LoadMode::kNamesOnly;
  // Each step runs whatever happened before; a failed file is remembered. A
  // truncated file keeps the records it has but fails the load.
  auto step = [this](auto& collection, const char* file, auto load) {
    // Fresh for each step, so one file's failure can't be charged to the next.
    LoadFailure failure;
    collection = load(FilePath(file), &failure);
    // A loader may return null without giving a reason. Without this line such a file would go
    // unrecorded and Load could return true; a reason the loader did give is kept.
    if (!collection && !failure) failure = LoadFailure::Of(LoadFailure::Kind::kCannotOpen, file);
    if (failure) {
      // The bare name given to the step, such as "troops.txt", replaces whatever the loader put
      // here, so entries carry no folder.
      failure.file = file;
      failures.push_back(failure);
    }
  };
  step(items, "item_kinds1.txt", [](const auto& p, LoadFailure* f) { return LoadItems(p, f); });
  step(variables, "variables.txt", [](const auto& p, LoadFailure* f) { return LoadVariables(p, f); });
  // NamesOf hands a null list on as null, so a script file that couldn't be opened still reaches
  // the check in step. Otherwise it moves the identifiers out of the typed list, which is then
  // freed with everything else it held.
  step(scripts, "scripts.txt", [](const auto& p, LoadFailure* f) { return NamesOf(LoadScripts(p, kNames, f)); });
  step(troops, "troops.txt", [](const auto& p, LoadFailure* f) { return NamesOf(LoadTroops(p, kNames, f)); });
  step(parties, "parties.txt", [](const auto& p, LoadFailure* f) { return NamesOf(LoadParties(p, kNames, f)); });
  step(factions, "factions.txt", [](const auto& p, LoadFailure* f) { return NamesOf(LoadFactions(p, kNames, f)); });
  step(party_templates, "party_templates.txt",
       [](const auto& p, LoadFailure* f) { return NamesOf(LoadPartyTemplates(p, kNames, f)); });
  step(presentations, "presentations.txt",
       [](const auto& p, LoadFailure* f) { return NamesOf(LoadPresentations(p, kNames, f)); });
  step(menus, "menus.txt", [](const auto& p, LoadFailure* f) { return NamesOf(LoadMenus(p, kNames, f)); });
  step(quests, "quests.txt", [](const auto& p, LoadFailure* f) { return NamesOf(LoadQuests(p, kNames, f)); });
  step(particle_systems, "particle_systems.txt",
       [](const auto& p, LoadFailure* f) { return NamesOf(LoadParticleSystems(p, kNames, f)); });
  step(strings, "strings.txt", [](const auto& p, LoadFailure* f) { return LoadStrings(p, f); });
  step(quick_strings, "quick_strings.txt", [](const auto& p, LoadFailure* f) { return LoadQuickStrings(p, f); });
  step(tableau_materials, "tableau_materials.txt",
       [](const auto& p, LoadFailure* f) { return NamesOf(LoadTableauMaterials(p, kNames, f)); });
  step(sounds, "sounds.txt", [](const auto& p, LoadFailure* f) { return NamesOf(LoadSounds(p, kNames, f)); });
  // The one step besides items whose file name differs from its member: animations come from
  // actions.txt.
  step(animations, "actions.txt", [](const auto& p, LoadFailure* f) { return LoadAnimations(p, f); });
  step(meshes, "meshes.txt", [](const auto& p, LoadFailure* f) { return NamesOf(LoadMeshes(p, kNames, f)); });
  // Stored without NamesOf, unlike menus and presentations, so code using this collection gets the
  // loader's own record type.
  step(mission_templates, "mission_templates.txt",
       [](const auto& p, LoadFailure* f) { return LoadMissionTemplates(p, f); });
  step(triggers, "triggers.txt", [](const auto& p, LoadFailure* f) { return LoadTriggers(p, f); });
  step(scenes, "scenes.txt", [](const auto& p, LoadFailure* f) { return NamesOf(LoadScenes(p, kNames, f)); });
  step(map_icons, "map_icons.txt", [](const auto& p, LoadFailure* f) { return NamesOf(LoadMapIcons(p, kNames, f)); });
  step(scene_props, "scene_props.txt", [](const auto& p, LoadFailure* f) { return NamesOf(LoadSceneProps(p, kNames, f)); });
  step(music, "music.txt", [](const auto& p, LoadFailure* f) { return NamesOf(LoadMusic(p, kNames, f)); });
  return failures.empty();
}

}  // namespace zce
