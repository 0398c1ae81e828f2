/*
 * Turns the rows of module_files.def into data and code by including that table repeatedly under
 * different macro definitions: first as the constant array kModuleFiles, then as compile-time
 * checks of the loaders' signatures, and last as the run-time dispatch in CheckWriterFile. The
 * writer and writer-only lists are picked out of the array at compile time. The accessors hand out
 * views of this static data, so callers own nothing and nothing needs setting up first.
 */
#include "files/module_files.h"

#include <array>
#include <iterator>
#include <string>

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
#include "files/entities/quick_strings.h"
#include "files/entities/skills.h"
#include "files/entities/strings.h"
#include "files/entities/troops.h"
#include "files/entities/variables.h"
#include "model/database.h"
#include "model/text_pieces.h"

namespace zce {
namespace {

// An 8000-byte text at 24 eighths counts as 24000 bytes held, at 9 eighths as 9000; most caps the
// result unless it is 0.
struct WriterMemoryColumn {
  uint64_t eighths;
  uint64_t most;
};
constexpr WriterMemoryColumn kHoldsRecords{24, 0};  // 3 bytes a byte
constexpr WriterMemoryColumn kRecordAtATime{9, 0};  // the text and an eighth more
// A window of a few pieces, however large the file.
constexpr WriterMemoryColumn kReadInPieces{9, 4 * PieceReader::kPieceSize};
constexpr WriterMemoryColumn kNotWritten{0, 0};

// framing and counts are dropped here, as the header has already folded them into the layout whose
// address each row keeps. The loader names are dropped too, leaving just the LoadKind.
constexpr ModuleFile kModuleFiles[] = {
#define NO_WRITER nullptr
#define HOLDS_RECORDS kHoldsRecords
#define RECORD_AT_A_TIME kRecordAtATime
#define READ_IN_PIECES kReadInPieces
#define NOT_WRITTEN kNotWritten
#define NAMES(member, loader) LoadKind::kNamesOnly
#define FULL(member, loader) LoadKind::kFull
#define FULL_OR_NAMES(member, loader) LoadKind::kFullOrNames
#define WRITER_ONLY(loader) LoadKind::kWriterOnly
#define MODULE_FILE(layout, text, first_line, framing, counts, python, writer, memory, load) \
  {text, first_line, &layout, python, writer, memory.eighths, memory.most, load},
#include "files/tables/module_files.def"
#undef MODULE_FILE
#undef WRITER_ONLY
#undef FULL_OR_NAMES
#undef FULL
#undef NAMES
#undef NOT_WRITTEN
#undef READ_IN_PIECES
#undef RECORD_AT_A_TIME
#undef HOLDS_RECORDS
#undef NO_WRITER
};
static_assert(std::size(kModuleFiles) == 29);

// Every loader has the one signature: (context, path, mode) -> records and report.
template <class T>
constexpr bool IsLoader(Loaded<T> (*)(const ConversionContext&, const std::filesystem::path&, LoadMode)) {
  // The test is in the parameter type, not the result: a loader with another signature does not
  // match, so the build stops.
  return true;
}
// The load column brings its own semicolon, so the bare expansion of MODULE_FILE yields whole
// declarations.
#define NAMES(member, loader) static_assert(IsLoader(&loader));
#define FULL(member, loader) NAMES(member, loader)
#define FULL_OR_NAMES(member, loader) NAMES(member, loader)
#define WRITER_ONLY(loader) NAMES(member, loader)
#define MODULE_FILE(layout, text, first_line, framing, counts, python, writer, memory, load) load
#include "files/tables/module_files.def"
#undef MODULE_FILE
#undef WRITER_ONLY
#undef FULL_OR_NAMES
#undef FULL
#undef NAMES

template <class Keep>
constexpr auto RowsWhere(Keep keep) {
  // A function parameter is no constant expression, so the count uses a fresh Keep{} and not keep.
  // The predicate must therefore hold no state: were the two to disagree, the array would be too
  // short or end in null pointers.
  constexpr size_t kCount = [] {
    size_t n = 0;
    for (const ModuleFile& file : kModuleFiles) n += Keep{}(file);
    return n;
  }();
  std::array<const ModuleFile*, kCount> rows{};
  size_t at = 0;
  for (const ModuleFile& file : kModuleFiles)
    if (keep(file)) rows[at++] = &file;
  return rows;
}

// By its Python file: a function's address is no constant under the sanitizers.
struct HasWriter {
  // python_file must not be null, as its first character is read.
  constexpr bool operator()(const ModuleFile& file) const { return *file.python_file != '\0'; }
};
struct WriterOnly {
  constexpr bool operator()(const ModuleFile& file) const { return file.load == LoadKind::kWriterOnly; }
};

constexpr auto kWriters = RowsWhere(HasWriter{});
// Two of the 29 rows have an empty python_file.
static_assert(kWriters.size() == 27);
constexpr auto kWriterOnlyRows = RowsWhere(WriterOnly{});
constexpr auto kWriterOnlyNames = [] {
  std::array<const char*, kWriterOnlyRows.size()> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kWriterOnlyRows[i]->text_file;
  return names;
}();

}  // namespace

std::span<const ModuleFile> ModuleFiles() { return kModuleFiles; }

std::span<const ModuleFile* const> WriterTable() { return kWriters; }

std::span<const char* const> WriterOnlyFiles() { return kWriterOnlyNames; }

const ModuleFile* FindModuleFile(std::string_view text_file_name) {
  for (const ModuleFile& file : kModuleFiles)
    if (text_file_name == file.text_file) return &file;
  return nullptr;
}

FileCheck CheckWriterFile(const CModuleDatabase& database, const ConversionContext& context,
                          std::string_view text_file_name) {
  FileCheck check;
  const std::filesystem::path path = database.FilePath(text_file_name);
  // Every record read whole and checked; only its index and id kept.
  auto take = [&](const auto& list) {
    // A null list means not read; an empty one counts as read, with 0 records.
    check.read = list != nullptr;
    if (list) check.records = list->size();
  };
// Rows of the other kinds become a lambda that does nothing, so that load(text) compiles for every
// row.
#define NAMES(member, loader) [](const char*) {}
#define FULL(member, loader) NAMES(member, loader)
#define FULL_OR_NAMES(member, loader) NAMES(member, loader)
// The return leaves just this row's lambda; the rows after it are still compared.
#define WRITER_ONLY(loader)                                           \
  [&](const char* text) {                                             \
    if (text_file_name != text) return;                               \
    auto loaded = loader(context, path, LoadMode::kChecked);          \
    check.report = std::move(loaded.report);                          \
    take(loaded.records);                                             \
  }
#define MODULE_FILE(layout, text, first_line, framing, counts, python, writer, memory, load) load(text);
#include "files/tables/module_files.def"
#undef MODULE_FILE
#undef WRITER_ONLY
#undef FULL_OR_NAMES
#undef FULL
#undef NAMES
  if (check.report) check.report.file = std::string(text_file_name);
  // A name that is not writer-only runs no loader, so it ends here as kCannotOpen, just like a
  // loader that gave neither records nor a report.
  if (!check.read && !check.report) check.report = LoadFailure::Of(LoadFailure::Kind::kCannotOpen, std::string(text_file_name));
  return check;
}

}  // namespace zce
