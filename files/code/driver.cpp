#include "files/code/driver.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "model/database.h"
#include "model/state.h"

namespace zce {
namespace {

constexpr WriterEntry kWriters[] = {
    {"scripts.txt", "module_scripts.py", nullptr},
    {"simple_triggers.txt", "module_simple_triggers.py", nullptr},
    {"mission_templates.txt", "module_mission_templates.py", nullptr},
    {"menus.txt", "module_game_menus.py", nullptr},
    {"triggers.txt", "module_triggers.py", nullptr},
    {"conversation.txt", "module_dialogs.py", nullptr},
    {"presentations.txt", "module_presentations.py", nullptr},
    {"item_kinds1.txt", "module_items.py", nullptr},
    {"troops.txt", "module_troops.py", nullptr},
    {"parties.txt", "module_parties.py", nullptr},
    {"party_templates.txt", "module_party_templates.py", nullptr},
    {"factions.txt", "module_factions.py", nullptr},
    {"particle_systems.txt", "module_particle_systems.py", nullptr},
    {"scenes.txt", "module_scenes.py", nullptr},
    {"scene_props.txt", "module_scene_props.py", nullptr},
    {"map_icons.txt", "module_map_icons.py", nullptr},
    {"meshes.txt", "module_meshes.py", nullptr},
    {"quests.txt", "module_quests.py", nullptr},
    {"tableau_materials.txt", "module_tableau_materials.py", nullptr},
    {"music.txt", "module_music.py", nullptr},
    {"sounds.txt", "module_sounds.py", nullptr},
    {"strings.txt", "module_strings.py", nullptr},
    {"actions.txt", "module_animations.py", nullptr},
    {"skills.txt", "module_skills.py", nullptr},
    {"skins.txt", "module_skins.py", nullptr},
    {"info_pages.txt", "module_info_pages.py", nullptr},
    {"postfx.txt", "module_postfx.py", nullptr},
};
static_assert(std::size(kWriters) == 27);

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::span<const WriterEntry> WriterTable() { return kWriters; }

std::span<const std::string> SortedFileList() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const WriterEntry& e : kWriters) v.emplace_back(e.text_file);
    std::stable_sort(v.begin(), v.end(), LessIgnoringCase);
    return v;
  }();
  return names;
}

bool Generate(CModuleDatabase& database, const std::filesystem::path& output_folder, std::string_view text_file_name) {
  ClearLocalNames();
  Process().read_error = ErrorState{0, "No error."};
  for (const WriterEntry& entry : kWriters) {
    if (text_file_name != entry.text_file) continue;
    if (!entry.writer) return false;
    return entry.writer(database, text_file_name, output_folder / entry.python_file);
  }
  return false;
}

DecompileResult DecompileAll(CModuleDatabase& database, const std::filesystem::path& output_folder,
                             const DecompileProgress& progress) {
  DecompileResult result;
  Process().quick_string_text_mode = true;
  result.output_folder = output_folder.empty() ? database.folder / "source_res" : output_folder;
  std::error_code ec;
  if (!std::filesystem::exists(result.output_folder, ec)) std::filesystem::create_directories(result.output_folder, ec);

  bool all_ok = true;
  std::span<const std::string> names = SortedFileList();
  size_t done = 0;
  for (const std::string& name : names) {
    bool ok = Generate(database, result.output_folder, name);
    all_ok = all_ok && ok;
    if (progress) progress(name, ok, ++done, names.size());
  }
  if (all_ok) {
    std::filesystem::copy_file(database.FilePath("variables.txt"), result.output_folder / "variables.txt",
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
  result.ok = all_ok;
  result.message = std::string(all_ok ? kDecompileDone : kDecompileFailed) + result.output_folder.string();
  return result;
}

}  // namespace zce
