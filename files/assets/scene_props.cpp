#include "files/assets/scene_props.h"

#include <algorithm>

#include "files/block_sites.h"
#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/output.h"
#include "model/record_parse.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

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
// whose count is too large) gives no record. cursor:
// TokenCursor::OpenRecord(record_text), alive as long as located blocks.
std::unique_ptr<CModuleSceneProp> ParseFull(TokenCursor& cursor, std::string_view record_text, int32_t index,
                                            BlockKeep keep) {
  if (!HasToken(record_text)) return nullptr;
  auto prop = std::make_unique<CModuleSceneProp>();
  prop->index = index;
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
    prop->triggers->Append(ReadEmbeddedSimpleTrigger(cursor, static_cast<int32_t>(i), keep));
  }
  return prop;
}

// The text before the first blank of the record as it stands; none when there
// is no blank or the record starts with one. A line break ends the identifier
// too, so that it matches the one a full load reads.
std::unique_ptr<CModuleSceneProp> ParseNamesOnly(std::string_view record_text, int32_t index) {
  if (!HasToken(record_text)) return nullptr;
  return NamesOnlyRecord<CModuleSceneProp>(index, LeadingId(record_text, " \r\n"));
}

void AppendTerm(std::string& text, std::string_view term) {
  if (!text.empty()) text += '|';
  text += term;
}

}  // namespace

Loaded<CModuleSceneProp> LoadSceneProps(const ConversionContext& context, const std::filesystem::path& path,
                                        LoadMode mode) {
  if (mode == LoadMode::kNamesOnly)
    return LoadRecords<CModuleSceneProp>(path, kScenePropsLayout, context.code_page, ParseNamesOnly);
  const BlockKeep keep = mode == LoadMode::kFull ? BlockKeep::kOperations : BlockKeep::kCheck;
  return LoadRecords<CModuleSceneProp>(path, kScenePropsLayout, context.code_page,
                                       [&context, keep](std::string_view record_text, int32_t index) {
                                         TokenCursor cursor = TokenCursor::OpenRecord(record_text, context.code_page);
                                         return ParseFull(cursor, record_text, index, keep);
                                       });
}

bool LocateScenePropBlocks(const std::filesystem::path& path, BlockFinder& finder) {
  return finder.WalkTriggerLists(path, kScenePropsLayout,
                                 [](TokenCursor& cursor, std::string_view text, int32_t index) {
                                   return ParseFull(cursor, text, index, BlockKeep::kLocation);
                                 });
}

std::string ScenePropFlagText(uint64_t flags, const ModuleSystemNames* names) {
  uint64_t rest = flags;
  std::string text;
  const uint64_t lacking = AppendFlagNames(text, rest, kScenePropFlags, [](const FlagName&) { return true; }, names);
  // Bits neither a name nor a field covers stay as a number, so the word
  // keeps its stored value.
  constexpr uint64_t kFieldBits = (0xffull << 20) | (0xffull << 28);
  AppendFlagNumber(text, lacking | (rest & ~kFieldBits));
  // Both fields are read from the stored flags, so a table bit inside the
  // hit-point field shows in both places.
  auto append_call = [&](const char* name, unsigned value) {
    std::string term = name;
    term += '(';
    AppendUnsigned(term, value);
    term += ')';
    AppendTerm(text, term);
  };
  if (unsigned hit_points = (flags >> 20) & 0xff) append_call("spr_hit_points", hit_points);
  if (unsigned use_time = (flags >> 28) & 0xff) append_call("spr_use_time", use_time);
  if (text.empty()) AppendUnsigned(text, flags);
  return text;
}

// Each prop is written as it is read, its blocks read again from the record
// as they are printed.
WriteResult WriteSceneProps(const CModuleDatabase& database, ConversionContext& context,
                            const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  std::string head;
  return WriteRecordByRecord(input_path, kScenePropsLayout, output_path, context, kScenePropsPreamble,
                             [&](OutputFile& out, std::string_view record_text, int32_t index) {
                               TokenCursor cursor = TokenCursor::OpenRecord(record_text, context.code_page);
                               std::unique_ptr<CModuleSceneProp> prop =
                                   ParseFull(cursor, record_text, index, BlockKeep::kLocation);
                               if (!prop) return false;
                               head = "(\"";
                               head += prop->id;
                               head += "\", ";
                               head += ScenePropFlagText(prop->flags, context.module_system);
                               head += ", \"";
                               head += prop->mesh;
                               head += "\", \"";
                               head += prop->physics_object;
                               head += "\", [";
                               ReplaceAll(head, "(\"spr_", "(\"");
                               out.put(head);
                               if (prop->triggers) {
                                 out.put("\r\n");
                                 PutTriggerTuples(out, *prop->triggers, database, context, ",\r\n    [\r\n", ",");
                                 out.put("\r\n");
                               }
                               out.put("]),\r\n");
                               return true;
                             });
}

}  // namespace zce
