// A module folder whose 29 files are valid and hold no records.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace zce::test {

inline const std::vector<std::pair<std::string, std::string>>& EmptyModuleFiles() {
  static const std::vector<std::pair<std::string, std::string>> files = {
      {"actions.txt", "0\r\n"},
      {"conversation.txt", "dialogsfile version 2\r\n0\r\n"},
      {"factions.txt", "factionsfile version 1\r\n0\r\n"},
      {"info_pages.txt", "infopagesfile version 1\r\n0\r\n"},
      {"item_kinds1.txt", "itemsfile version 3\r\n0\r\n"},
      {"map_icons.txt", "map_icons_file version 1\r\n0\r\n"},
      {"menus.txt", "menusfile version 1\r\n0\r\n"},
      {"meshes.txt", "0\r\n"},
      {"mission_templates.txt", "missionsfile version 1\r\n0\r\n"},
      {"music.txt", "0\r\n"},
      {"particle_systems.txt", "particle_systemsfile version 1\r\n0\r\n"},
      {"parties.txt", "partiesfile version 1\r\n0\r\n"},
      {"party_templates.txt", "partytemplatesfile version 1\r\n0\r\n"},
      {"postfx.txt", "postfx_paramsfile version 1\r\n0\r\n"},
      {"presentations.txt", "presentationsfile version 1\r\n0\r\n"},
      {"quests.txt", "questsfile version 1\r\n0\r\n"},
      {"quick_strings.txt", "0\r\n"},
      {"scene_props.txt", "scene_propsfile version 1\r\n0\r\n"},
      {"scenes.txt", "scenesfile version 1\r\n0\r\n"},
      {"scripts.txt", "scriptsfile version 1\r\n0\r\n"},
      {"simple_triggers.txt", "simple_triggers_file version 1\r\n0\r\n"},
      {"skills.txt", "0\r\n"},
      {"skins.txt", "skins_file version 1\r\n0\r\n"},
      {"sounds.txt", "soundsfile version 3\r\n0\r\n0\r\n"},
      {"strings.txt", "stringsfile version 1\r\n0\r\n"},
      {"tableau_materials.txt", "0\r\n"},
      {"triggers.txt", "triggersfile version 1\r\n0\r\n"},
      {"troops.txt", "troopsfile version 2\r\n0\r\n"},
      {"variables.txt", ""},
  };
  return files;
}

inline void WriteEmptyModule(const TempDir& dir, const std::string& sub = "") {
  for (const auto& [name, content] : EmptyModuleFiles()) dir.Write(sub.empty() ? name : sub + "/" + name, content);
}

}  // namespace zce::test
