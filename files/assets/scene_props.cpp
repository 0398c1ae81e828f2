#include "files/assets/scene_props.h"

#include "files/flag_words.h"

#include <algorithm>

#include "model/text_out.h"
#include "model/database.h"
#include "files/module_file.h"
#include "model/output.h"

namespace zce {

const std::string_view kScenePropsPreamble =
    "from header_common import *\r\n"
    "from header_scene_props import *\r\n"
    "from header_operations import *\r\n"
    "from header_triggers import *\r\n"
    "from header_sounds import *\r\n"
    "from module_constants import *\r\n"
    "import string\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each scene prop record is a tuple of five fields:\r\n"
    "#  1) Scene prop id (string); other files use it with the prefix \"spr_\".\r\n"
    "#  2) Flags: sokf_ constants joined with |, plus spr_hit_points() and spr_use_time().\r\n"
    "#  3) Mesh name (string): the mesh shown for this prop.\r\n"
    "#  4) Physics object name (string): the collision body, or \"0\" for none.\r\n"
    "#  5) Triggers: list of simple triggers (interval, [operations]).\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "scene_props = [\r\n"
    "\r\n";

namespace {

struct FlagName {
  uint64_t value;
  const char* name;
};

// The type entries are values of the low byte, tried from the largest down so
// that a composite type is not split into smaller ones.
constexpr FlagName kScenePropFlags[] = {
#define FLAG(name, value) {value, name},
#include "tables/scene_prop_flags.def"
#undef FLAG
};
static_assert(std::size(kScenePropFlags) == 24);

bool HasToken(std::string_view record_text) { return record_text.find_first_not_of(" \r\n") != std::string_view::npos; }

// A record made only of blanks and line breaks (left at the end of a file
// whose count is too large) gives no record.
std::unique_ptr<CModuleSceneProp> ParseFull(std::string_view record_text, int32_t index) {
  if (!HasToken(record_text)) return nullptr;
  auto prop = std::make_unique<CModuleSceneProp>();
  prop->index = index;
  TokenCursor cursor = TokenCursor::OpenRecord(record_text);
  prop->id = std::string(cursor.Next());
  if (!cursor.HasToken()) return prop;
  prop->flags = static_cast<uint64_t>(cursor.NextInt64());
  if (!cursor.HasToken()) return prop;
  cursor.Next();  // not used
  if (!cursor.HasToken()) return prop;
  prop->mesh = std::string(cursor.Next());
  if (!cursor.HasToken()) return prop;
  prop->physics_object = std::string(cursor.Next());
  if (!cursor.HasToken()) return prop;
  // A count beyond the record's length cannot be real and is cut to it.
  int64_t count = std::min<int64_t>(cursor.NextInteger(), static_cast<int64_t>(record_text.size()));
  if (count <= 0) return prop;
  prop->triggers = std::make_unique<RecordList<CModuleSimpleTrigger>>();
  for (int64_t i = 0; i < count; ++i) {
    prop->triggers->Append(ReadEmbeddedSimpleTrigger(cursor, static_cast<int32_t>(i)));
  }
  return prop;
}

// The text before the first blank of the record as it stands; none when there
// is no blank or the record starts with one. A line break ends the identifier
// too, so that it matches the one a full load reads.
std::unique_ptr<CModuleSceneProp> ParseNamesOnly(std::string_view record_text, int32_t index) {
  if (!HasToken(record_text)) return nullptr;
  auto prop = std::make_unique<CModuleSceneProp>();
  prop->index = index;
  size_t blank = record_text.find_first_of(" \r\n");
  if (blank != std::string_view::npos) prop->id = std::string(record_text.substr(0, blank));
  return prop;
}

void AppendTerm(std::string& text, std::string_view term) {
  if (!text.empty()) text += '|';
  text += term;
}

}  // namespace

std::unique_ptr<RecordList<CModuleSceneProp>> LoadSceneProps(const std::filesystem::path& path, LoadMode mode,
                                                             LoadFailure* failure) {
  FrameLayout frame;
  frame.header = "scene_propsfile";
  frame.framing = Framing::kBlankLine;
  if (mode == LoadMode::kFull) return LoadLineRecords<CModuleSceneProp>(path, frame, failure, ParseFull);
  return LoadLineRecords<CModuleSceneProp>(path, frame, failure, ParseNamesOnly);
}

std::string ScenePropFlagText(uint64_t flags) {
  uint64_t rest = flags;
  std::string text;
  AppendFlagNames(text, rest, kScenePropFlags, [](const FlagName&) { return true; });
  // Both fields are read from the stored flags, so a table bit inside the
  // hit-point field shows in both places. Bits left in rest are dropped.
  if (unsigned hit_points = (flags >> 20) & 0xff) AppendTerm(text, "spr_hit_points(" + std::to_string(hit_points) + ")");
  if (unsigned use_time = (flags >> 28) & 0xff) AppendTerm(text, "spr_use_time(" + std::to_string(use_time) + ")");
  if (text.empty()) return std::to_string(flags);
  return text;
}

bool WriteSceneProps(const CModuleDatabase& database, ConversionContext& context,
                     const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kScenePropsPreamble, [&] { return LoadSceneProps(input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& props) {
        std::string entry;
        for (const CModuleSceneProp& prop : *props) {
          entry = "(\"";
          entry += prop.id;
          entry += "\", ";
          entry += ScenePropFlagText(prop.flags);
          entry += ", \"";
          entry += prop.mesh;
          entry += "\", \"";
          entry += prop.physics_object;
          entry += "\", [";
          if (prop.triggers) {
            entry += "\r\n";
            for (const CModuleSimpleTrigger& trigger : *prop.triggers) {
              AppendTriggerTuple(entry, trigger, database, context, ",\r\n    [\r\n");
              entry += ',';
            }
            entry += "\r\n";
          }
          entry += "]),\r\n";
          ReplaceAll(entry, "(\"spr_", "(\"");
          out.put(entry);
        }
      });
}

}  // namespace zce
