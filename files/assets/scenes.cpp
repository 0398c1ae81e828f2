/*
 * Reads scene records from a text file and prints each as one Python tuple. LoadScenes picks a
 * full or a names-only parser by load mode, and both produce CModuleScene records. WriteScenes
 * loads in full mode, builds each tuple in a string and puts it to the output after the preamble.
 * Passages and chest troops are stored as plain numbers, so they become ids only while writing,
 * when ReferenceList looks them up in the database. The database therefore needs its scenes and
 * troops in place before WriteScenes runs.
 */
#include "files/assets/scenes.h"

#include <algorithm>
#include <cstdio>

#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/display_text.h"
#include "model/output.h"
#include "model/record_parse.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

// The closing lines open the Python list that the tuples from WriteScenes go into, so they have to
// stay last. Line ends are \r\n, as in the entries.
const std::string_view kScenesPreamble =
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from header_triggers import *\r\n"
    "from header_scenes import *\r\n"
    "from module_constants import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each scene record is a tuple of ten fields, in this order:\r\n"
    "#  1) Scene id (a string). Other files refer to the scene as \"scn_\" followed by this id.\r\n"
    "#  2) Scene flags: sf_ constants joined with |, or 0 when the scene has none.\r\n"
    "#  3) Mesh name (string): the mesh the scene is built on; \"none\" for an outdoor terrain.\r\n"
    "#  4) Body name (string): the collision body of the scene; \"none\" when it has none.\r\n"
    "#  5) Min-pos (float, float): the lower x and y corner of the area the player can walk in.\r\n"
    "#  6) Max-pos (float, float): the upper x and y corner of the same area.\r\n"
    "#  7) Water level (float): the height of the water surface in the scene.\r\n"
    "#  8) Terrain code (string): the code the game grows an outdoor terrain from; \"0\" indoors.\r\n"
    "#  9) Passages: list of the other scenes that can be reached from this one, by id;\r\n"
    "#     \"exit\" stands for leaving the scene to the world map.\r\n"
    "# 10) Chest troops: a list of troops whose inventories act as the chests of the scene.\r\n"
    "#  An eleventh element may follow these ten: the name of the outer terrain mesh that is drawn around the scene.\r\n"
    "#\r\n"
    "#  The town scenes of the module, with the name of each town and the kind of land it stands on:\r\n"
    "#  town_1      Sargoth       plain\r\n"
    "#  town_2      Tihr          plain\r\n"
    "#  town_3      Veluca        plain\r\n"
    "#  town_4      Suno          plain\r\n"
    "#  town_5      Jelkala       plain\r\n"
    "#  town_6      Praven        plain\r\n"
    "#  town_7      Uxkhal        plain\r\n"
    "#  town_8      Reyvadin      snow\r\n"
    "#  town_9      Khudan        snow\r\n"
    "#  town_10     Tulga         steppe\r\n"
    "#  town_11     Curaw         snow\r\n"
    "#  town_12     Wercheg       plain\r\n"
    "#  town_13     Rivacheg      snow\r\n"
    "#  town_14     Halmar        steppe\r\n"
    "#  town_15     Yalen         plain\r\n"
    "#  town_16     Dhirim        plain\r\n"
    "#  town_17     Ichamur       steppe\r\n"
    "#  town_18     Narra         steppe\r\n"
    "#  town_19     Shariz        desert\r\n"
    "#  town_20     Durquba       desert\r\n"
    "#  town_21     Ahmerrad      desert\r\n"
    "#  town_22     Bariyye       desert\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "scenes = [\r\n"
    "\r\n";

namespace {

struct FlagName {
  uint32_t value;
  const char* name;
};

// The macro turns each line of the table into a value and name pair, and is undefined again so
// that another table can define its own FLAG.
constexpr FlagName kSceneFlags[] = {
#define FLAG(name, value) {value, name},
#include "tables/scene_flags.def"
#undef FLAG
};
// Stops the build when a line is added to or lost from the table.
static_assert(std::size(kSceneFlags) == 7);

// Passage number that stands for leaving the scene instead of for a scene record.
constexpr int32_t kExitPassage = 100000;

// n numbers after a count token; missing numbers read as 0. A count beyond
// the record's length cannot be real and is cut to it.
void ReadNumbers(TokenCursor& cursor, size_t record_length, std::vector<int32_t>& numbers) {
  // A count of 5000 in a record of 300 characters runs the loop 300 times, because each number
  // takes at least one character. A negative count leaves the list empty.
  int64_t count = cursor.NextInteger();
  count = std::min<int64_t>(count, static_cast<int64_t>(record_length));
  for (int64_t i = 0; i < count; ++i) numbers.push_back(cursor.NextInteger());
}

// Reads the fields in file order and returns as soon as the tokens run out, so a short record
// gives a scene whose remaining fields keep their defaults. The result is not null even for an
// empty record.
std::unique_ptr<CModuleScene> ParseFull(std::string_view record_text, int32_t index, const CodePage& code_page) {
  auto scene = std::make_unique<CModuleScene>();
  scene->index = index;
  TokenCursor cursor = TokenCursor::OpenRecord(record_text, code_page);
  // Returns false without touching the field when no token is left, which is how the callers below
  // know to stop.
  auto text = [&](std::string& field) {
    if (!cursor.HasToken()) return false;
    field = std::string(cursor.Next());
    return true;
  };
  auto number = [&](double& field) {
    if (!cursor.HasToken()) return false;
    field = cursor.NextFloat();
    return true;
  };
  // Each call uses up a token, so the left-to-right order of || is what puts the first token in id
  // and the second in name.
  if (!text(scene->id) || !text(scene->name)) return scene;
  if (!cursor.HasToken()) return scene;
  // The cast keeps the low 32 bits of a negative number, so -1 becomes 0xffffffff.
  scene->flags = static_cast<uint32_t>(cursor.NextInteger());
  if (!text(scene->mesh) || !text(scene->body)) return scene;
  // The order of the pointers is the order of the numbers in the record, not just a list of fields
  // to fill.
  for (double* value : {&scene->min_x, &scene->min_y, &scene->max_x, &scene->max_y, &scene->water_level}) {
    if (!number(*value)) return scene;
  }
  if (!text(scene->terrain_code)) return scene;
  // Both lists have the same form, a count and then that many numbers, with the passages first.
  for (std::vector<int32_t>* list : {&scene->passages, &scene->chest_troops}) {
    if (!cursor.HasToken()) return scene;
    ReadNumbers(cursor, record_text.size(), *list);
  }
  // This last field is optional, so the result is ignored; without a token the string stays empty
  // and WriteScenes leaves the element out.
  text(scene->outer_terrain);
  return scene;
}

// The text before the first blank of the record as it stands; none when there
// is no blank or the record starts with one. A line break ends the identifier
// too, so that it matches the one a full load reads.
std::unique_ptr<CModuleScene> ParseNamesOnly(std::string_view record_text, int32_t index) {
  return NamesOnlyRecord<CModuleScene>(index, LeadingId(record_text, " \r\n"));
}

// Quoted identifiers without their prefix, ", " between entries; numbers that
// name no record are left out (their separator stays).
std::string ReferenceList(const std::vector<int32_t>& numbers, const RecordListBase* records, bool exit_rule) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) {
    // The separator depends on the position in numbers and is added only together with an entry.
    // With 3 known and 999 unknown, {3, 999} gives the id of 3 followed by ", ", and Python
    // accepts such a trailing comma in a list.
    const char* separator = i + 1 < numbers.size() ? ", " : "";
    if (const CModuleObject* record = FindByIndex(records, numbers[i])) {
      text += '"';
      text += StripPrefix(record->id);
      text += '"';
      text += separator;
    } else if (exit_rule && numbers[i] == kExitPassage) {
      text += "\"exit\"";
      text += separator;
    }
  }
  return text;
}

}  // namespace

// Only the choice of parser depends on mode; path, layout and code page are the same for both.
Loaded<CModuleScene> LoadScenes(const ConversionContext& context, const std::filesystem::path& path,
                                LoadMode mode) {
  return LoadRecords<CModuleScene>(path, kScenesLayout, context.code_page,
                                   ParseInMode(mode, context.code_page, ParseFull, ParseNamesOnly));
}

std::string SceneFlagText(uint32_t flags, const ModuleSystemNames* names) { return FlagWordText(flags, kSceneFlags, {}, names); }

WriteResult WriteScenes(const CModuleDatabase& database, ConversionContext& context,
                        const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  // Loading is passed in as a function, next to the one that prints the loaded scenes, so
  // WriteModuleFile decides when each of them runs.
  return WriteModuleFile(
      output_path, context, kScenesPreamble,
      [&] { return LoadScenes(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& scenes) {
        // Declared outside the loop so that its buffer is used again for the next scene.
        std::string entry;
        for (const CModuleScene& scene : *scenes) {
          entry = "(\"";
          // The tuple starts with the second token of the record. The first one, id, is not
          // printed here; it is what ReferenceList prints when another scene leads to this one.
          entry += scene.name;
          entry += "\", ";
          entry += SceneFlagText(scene.flags, context.module_system);
          entry += ", \"";
          entry += scene.mesh;
          entry += "\", \"";
          entry += scene.body;
          entry += "\", ";
          // %f prints six decimals, so -100 becomes -100.000000. Each corner takes two calls that
          // together form one (x, y) pair.
          AppendFormatted(entry, "(%f, ", scene.min_x);
          AppendFormatted(entry, "%f), ", scene.min_y);
          AppendFormatted(entry, "(%f, ", scene.max_x);
          AppendFormatted(entry, "%f), ", scene.max_y);
          AppendFormatted(entry, "%f, \"", scene.water_level);
          entry += scene.terrain_code;
          entry += "\",\r\n    [";
          // Only passages may hold the exit number; for chest troops 100000 is a troop number like
          // any other.
          entry += ReferenceList(scene.passages, database.scenes.get(), true);
          entry += "],\r\n    [";
          entry += ReferenceList(scene.chest_troops, database.troops.get(), false);
          entry += ']';
          // An empty name or "0" means no outer terrain, and the tuple then ends after its tenth
          // element.
          if (!scene.outer_terrain.empty() && scene.outer_terrain != "0") {
            entry += ",\r\n  \"";
            entry += scene.outer_terrain;
            entry += '"';
          }
          entry += "\r\n),\r\n";
          out.put(entry);
        }
      });
}

}  // namespace zce
