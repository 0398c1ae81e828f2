#include "files/code/simple_triggers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "codec/block.h"
#include "codec/format.h"
#include "model/database.h"
#include "files/module_file.h"
#include "model/output.h"

namespace zce {

namespace {

constexpr std::string_view kPreamble =
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from header_parties import *\r\n"
    "from header_items import *\r\n"
    "from header_skills import *\r\n"
    "from header_triggers import *\r\n"
    "from header_troops import *\r\n"
    "from header_music import *\r\n"
    "\r\n"
    "from module_constants import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "# simple_triggers is a list of simple trigger records. A simple trigger keeps no state:\r\n"
    "# unlike a trigger it has no conditions, delay or re-arm time; it runs its block at every check.\r\n"
    "# Each record holds two fields:\r\n"
    "#  1) Check interval: hours of game time between two checks.\r\n"
    "#  2) Operation block (list): the operations to run each time.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "simple_triggers = [\r\n"
    "\r\n";

// One line: interval, operation count, operations. The count only decides
// whether a block is read; the block runs to the end of the line.
std::unique_ptr<CModuleSimpleTrigger> ParseLine(std::string_view record_text, int32_t index, BlockKeep keep) {
  auto trigger = std::make_unique<CModuleSimpleTrigger>();
  trigger->index = index;
  TokenCursor cursor = TokenCursor::OpenRecord(record_text);
  trigger->interval = cursor.NextFloat();
  if (cursor.HasToken() && cursor.NextInteger() > 0 && cursor.HasToken()) {
    trigger->block = ReadBlockFromText(cursor.RestText(), keep);
  }
  return trigger;
}

}  // namespace

const FrameLayout kSimpleTriggersLayout{.header = "simple_triggers_file", .framing = Framing::kLines, .lines = 1};

std::unique_ptr<RecordList<CModuleSimpleTrigger>> LoadSimpleTriggers(const std::filesystem::path& path,
                                                                     LoadFailure* failure, BlockKeep keep) {
  return LoadLineRecords<CModuleSimpleTrigger>(
      path, kSimpleTriggersLayout, failure,
      [keep](std::string_view record_text, int32_t index) { return ParseLine(record_text, index, keep); });
}

bool WriteSimpleTriggers(const CModuleDatabase& database, ConversionContext& context,
                         const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  OutputFile out(output_path, context);
  if (!out.ok()) return false;
  LoadFailure* report = context.report;
  std::optional<Frame> frame = OpenFrame(input_path, kSimpleTriggersLayout, report);
  if (!frame) return false;
  out.put(kPreamble);
  // Each line is written as it is read, its block read twice and never held
  // (as scripts are), so that a huge block costs no more than its text.
  bool whole = ForEachRecordText(*frame, kSimpleTriggersLayout, [&](std::string_view record_text, int32_t) {
    TokenCursor cursor = TokenCursor::OpenRecord(record_text);
    out.put("(").put(IntervalText(static_cast<float>(cursor.NextFloat()))).put(",\r\n[\r\n");
    if (cursor.HasToken() && cursor.NextInteger() > 0 && cursor.HasToken()) {
      ErrorState error;
      if (VisitOperationsFromText(cursor.RestText(), error, [](const CModuleCommand&) {})) {
        PutStatements(out, database, 1, context,
                      [&](const OperationVisitor& visit) { VisitOperationsFromText(cursor.RestText(), error, visit); });
      } else {
        out.put(BlockErrorLine(error, 1));
      }
    }
    out.put("\r\n]),\r\n\r\n");
    return true;
  }, report);
  if (!whole) return false;
  return CloseModuleFile(out);
}

}  // namespace zce
