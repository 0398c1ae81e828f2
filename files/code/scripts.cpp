#include "files/code/scripts.h"

#include "codec/format.h"
#include "codec/block.h"
#include "model/database.h"
#include "files/module_file.h"
#include "model/output.h"

namespace zce {

namespace {

constexpr std::string_view kPreamble =
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from module_constants import *\r\n"
    "from module_constants import *\r\n"
    "from header_parties import *\r\n"
    "from header_skills import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_items import *\r\n"
    "from header_triggers import *\r\n"
    "from header_terrain_types import *\r\n"
    "from header_music import *\r\n"
    "from header_map_icons import *\r\n"
    "from ID_animations import *\r\n"
    "\r\n"
    "from module_my_mod_set import *\r\n"
    "from header_presentations import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "# scripts is a list of script records. Each script record holds two fields:\r\n"
    "#  1) Script id (text): other blocks call the script by this id, with the prefix script_ added.\r\n"
    "#  2) Operation block (list): the operations that are run, in order, every time the script is called.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "scripts = [\r\n"
    "\r\n";

// Two lines: "id value", then the counted block.
std::unique_ptr<CModuleScript> ParseFull(std::string_view record_text, int32_t index,
                                         BlockKeep keep = BlockKeep::kOperations) {
  auto script = std::make_unique<CModuleScript>();
  script->index = index;
  TokenCursor cursor = TokenCursor::OpenRecord(record_text);
  script->id = std::string(cursor.Next());
  if (cursor.HasToken()) script->value = cursor.NextInteger();
  if (cursor.HasToken()) script->block = ReadBlock(cursor, keep);
  return script;
}

std::unique_ptr<CModuleScript> ParseNamesOnly(std::string_view record_text, int32_t index) {
  auto script = std::make_unique<CModuleScript>();
  script->index = index;
  script->id = NamesOnlyId(record_text);
  return script;
}

}  // namespace

const FrameLayout kScriptsLayout{.header = "scriptsfile", .framing = Framing::kLines, .lines = 2};

std::unique_ptr<RecordList<CModuleScript>> LoadScripts(const std::filesystem::path& path, LoadMode mode,
                                                       LoadFailure* failure) {
  switch (mode) {
    case LoadMode::kFull:
      return LoadLineRecords<CModuleScript>(path, kScriptsLayout, failure,
                                            [](std::string_view text, int32_t index) { return ParseFull(text, index); });
    case LoadMode::kChecked:
      return LoadLineRecords<CModuleScript>(path, kScriptsLayout, failure, [](std::string_view text, int32_t index) {
        return ParseFull(text, index, BlockKeep::kCheck);
      });
    case LoadMode::kNamesOnly:
      break;
  }
  return LoadLineRecords<CModuleScript>(path, kScriptsLayout, failure, ParseNamesOnly);
}

// The largest file of a module: each script is written as soon as it is read,
// so only one script's records are held at a time.
bool WriteScripts(const CModuleDatabase& database, ConversionContext& context,
                  const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  OutputFile out(output_path, context);
  if (!out.ok()) return false;
  LoadFailure* report = ReportFor(nullptr);
  std::optional<Frame> frame = OpenFrame(input_path, kScriptsLayout, report);
  if (!frame) return false;
  out.put(kPreamble);
  bool whole = ForEachRecordText(*frame, kScriptsLayout, [&](std::string_view record_text, int32_t) {
    // Read twice and held never: once to know that the block can be read,
    // once to print it, so that a huge block costs no more than its text.
    TokenCursor cursor = TokenCursor::OpenRecord(record_text);
    out.put("(\"").put(cursor.Next()).put("\",\r\n[\r\n");
    if (cursor.HasToken()) cursor.Next();  // the value, never printed
    TokenCursor check = TokenCursor::Borrow(cursor.RestText());
    ErrorState error;
    if (cursor.HasToken() && VisitOperations(check, error, [](const CModuleCommand&) {})) {
      PutStatements(out, database, 1, context,
                    [&](const OperationVisitor& visit) { VisitOperations(cursor, error, visit); });
    } else if (cursor.HasToken()) {
      out.put(BlockErrorLine(error, 1));
    }
    out.put("\r\n]),\r\n\r\n");
    return true;
  }, report);
  if (!whole) return false;  // the old file stays rather than a part of the new one
  return CloseModuleFile(out);
}

}  // namespace zce
