#include "files/module_files.h"

#include <optional>
#include <string>

#include <iterator>

#include "files/assets/animations.h"
#include "files/assets/map_icons.h"
#include "files/assets/meshes.h"
#include "files/assets/music.h"
#include "files/assets/particle_systems.h"
#include "files/assets/postfx.h"
#include "files/assets/scene_props.h"
#include "files/assets/scenes.h"
#include "files/assets/skins.h"
#include "files/assets/sounds.h"
#include "files/assets/tableau_materials.h"
#include "files/code/dialogs.h"
#include "files/code/menus.h"
#include "files/code/mission_templates.h"
#include "files/code/presentations.h"
#include "files/code/scripts.h"
#include "files/code/simple_triggers.h"
#include "files/code/triggers.h"
#include "files/entities/factions.h"
#include "files/entities/info_pages.h"
#include "files/entities/items.h"
#include "files/entities/parties.h"
#include "files/entities/party_templates.h"
#include "files/entities/quests.h"
#include "files/entities/skills.h"
#include "files/entities/strings.h"
#include "files/entities/troops.h"
#include "files/driver.h"
#include "model/database.h"

namespace zce {
namespace {

constexpr ModuleFile kModuleFiles[] = {
#define NO_WRITER nullptr
#define NAMES(member, loader) LoadKind::kNamesOnly
#define FULL(member, loader) LoadKind::kFull
#define WRITER_ONLY(loader) LoadKind::kWriterOnly
#define MODULE_FILE(text, header, counts, python, writer, load) {text, header, counts, python, writer, load},
#include "files/tables/module_files.def"
#undef MODULE_FILE
#undef WRITER_ONLY
#undef FULL
#undef NAMES
#undef NO_WRITER
};
static_assert(std::size(kModuleFiles) == 29);

}  // namespace

std::span<const ModuleFile> ModuleFiles() { return kModuleFiles; }

const ModuleFile* FindModuleFile(std::string_view text_file_name) {
  for (const ModuleFile& file : kModuleFiles)
    if (text_file_name == file.text_file) return &file;
  return nullptr;
}

FileCheck CheckWriterFile(const CModuleDatabase& database, const ConversionContext& context,
                          std::string_view text_file_name) {
  FileCheck check;
  const std::filesystem::path path = database.FilePath(text_file_name);
  LoadFailure* f = &check.report;
  if (text_file_name == "conversation.txt") {
    // Counted without building the dialog records.
    std::optional<size_t> count = CheckDialogs(context, path, f);
    check.read = count.has_value();
    check.records = count.value_or(0);
  } else {
    auto take = [&](const auto& list) {
      check.read = list != nullptr;
      if (list) check.records = list->size();
    };
#define NAMES(member, loader) [](const char*) {}
#define FULL(member, loader) NAMES(member, loader)
#define WRITER_ONLY(loader)                                     \
  [&](const char* text) {                                       \
    if (text_file_name == text) take(loader(context, path, f)); \
  }
#define MODULE_FILE(text, header, counts, python, writer, load) load(text);
#include "files/tables/module_files.def"
#undef MODULE_FILE
#undef WRITER_ONLY
#undef FULL
#undef NAMES
  }
  if (check.report) check.report.file = std::string(text_file_name);
  if (!check.read && !check.report) check.report = LoadFailure::Of(LoadFailure::Kind::kCannotOpen, std::string(text_file_name));
  return check;
}

}  // namespace zce
