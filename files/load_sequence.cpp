#include "files/load_sequence.h"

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

bool LoadModule(CModuleDatabase& database, const ConversionContext& context, const std::filesystem::path& folder,
                bool check_records) {
  database.Clear();
  database.folder = folder;
  // Each step runs whatever happened before; a failed file is remembered. A
  // truncated file keeps the records it has but fails the load.
  auto step = [&database](auto& collection, const char* file, auto load) {
    LoadFailure failure;
    collection = load(database.FilePath(file), failure);
    if (!collection && !failure) failure = LoadFailure::Of(LoadFailure::Kind::kCannotOpen, file);
    if (failure) {
      failure.file = file;
      database.failures.push_back(failure);
    }
  };
#define NAMES(member, loader)                                                                               \
  [&](const char* file) {                                                                                   \
    step(database.member, file, [&context, check_records](const std::filesystem::path& p, LoadFailure& f) { \
      auto loaded = loader(context, p, check_records ? LoadMode::kChecked : LoadMode::kNamesOnly);         \
      f = std::move(loaded.report);                                                                         \
      return NamesOf(std::move(loaded.records));                                                            \
    });                                                                                                     \
  }
#define FULL(member, loader)                                                                 \
  [&](const char* file) {                                                                    \
    step(database.member, file, [&context](const std::filesystem::path& p, LoadFailure& f) { \
      auto loaded = loader(context, p, LoadMode::kFull);                                     \
      f = std::move(loaded.report);                                                          \
      return std::move(loaded.records);                                                      \
    });                                                                                      \
  }
#define WRITER_ONLY(loader) [](const char*) {}
#define MODULE_FILE(layout, text, first_line, framing, counts, python, writer, memory, load) load(text);
#include "files/tables/module_files.def"
#undef MODULE_FILE
#undef WRITER_ONLY
#undef FULL
#undef NAMES
  return database.failures.empty();
}

std::vector<CollectionInfo> Collections(const CModuleDatabase& database) {
  std::vector<CollectionInfo> collections;
#define NAMES(member, loader) [&](const char* file) { collections.push_back({file, database.member.get()}); }
#define FULL(member, loader) NAMES(member, loader)
#define WRITER_ONLY(loader) [](const char*) {}
#define MODULE_FILE(layout, text, first_line, framing, counts, python, writer, memory, load) load(text);
#include "files/tables/module_files.def"
#undef MODULE_FILE
#undef WRITER_ONLY
#undef FULL
#undef NAMES
  return collections;
}

}  // namespace zce
