/*
 * Handles records that each hold an interval, an operation count and a block on one line.
 * ParseLine turns a line into an object for loading and locating, while the writer follows the
 * same steps but prints the block directly. In both, the block is read from the text left on the
 * line, not by the count, so the tests that decide whether there is a block must stay alike in the
 * two.
 */
#include "files/code/simple_triggers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "codec/block.h"
#include "codec/format.h"
#include "files/block_sites.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/output.h"

namespace zce {

namespace {

// Leaves the list open for the records, which are printed with CRLF line ends like this text.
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
// whether a block is read; the block runs to the end of the line. cursor:
// TokenCursor::OpenRecord(record_text), alive as long as a located block.
std::unique_ptr<CModuleSimpleTrigger> ParseLine(TokenCursor& cursor, int32_t index, BlockKeep keep) {
  auto trigger = std::make_unique<CModuleSimpleTrigger>();
  trigger->index = index;
  trigger->interval = cursor.NextFloat();
  // The order of the tests matters: NextInteger also moves past the count, so the last HasToken
  // asks about the block itself. "24 0 ..." and a bare "24 3" both give no block, while "24 1 ..."
  // reads everything after the 1, even if more than one operation follows.
  if (cursor.HasToken() && cursor.NextInteger() > 0 && cursor.HasToken()) {
    trigger->block = ReadBlockFromText(cursor.RestText(), keep);
  }
  return trigger;
}

}  // namespace

Loaded<CModuleSimpleTrigger> LoadSimpleTriggers(const ConversionContext& context, const std::filesystem::path& path,
                                                LoadMode mode) {
  // Names-only loading has no branch of its own, as these records have no id to pick out; it
  // checks the blocks just as kChecked does.
  const BlockKeep keep = mode == LoadMode::kFull ? BlockKeep::kOperations : BlockKeep::kCheck;
  return LoadRecords<CModuleSimpleTrigger>(path, kSimpleTriggersLayout, context.code_page,
                                           [&context, keep](std::string_view record_text, int32_t index) {
                                             TokenCursor cursor =
                                                 TokenCursor::OpenRecord(record_text, context.code_page);
                                             return ParseLine(cursor, index, keep);
                                           });
}

bool LocateSimpleTriggerBlocks(const std::filesystem::path& path, BlockFinder& finder) {
  return finder.Walk(path, kSimpleTriggersLayout, [&](std::string_view record_text, int32_t index) {
    TokenCursor cursor = TokenCursor::OpenRecord(record_text, finder.code_page());
    finder.Record(cursor.RestText(), record_text);
    // Two cursors run over the same record. This one stops at the count to get its place in the
    // text, since ParseLine reads the count without keeping it; the second starts afresh for
    // ParseLine.
    cursor.Next();  // the interval
    const std::string_view count = cursor.Current();
    TokenCursor line = TokenCursor::OpenRecord(record_text, finder.code_page());
    // A line with no count has no place to report, so no block is added for it, but the walk still
    // gets true. A count of 0 is added, with the block left as constructed.
    if (!count.empty()) {
      std::unique_ptr<CModuleSimpleTrigger> trigger = ParseLine(line, index, BlockKeep::kLocation);
      // The count is a view taken from the first cursor and the block was read from the second, so
      // both cursors have to be alive at this call.
      finder.AddToEnd({.record = index}, count, trigger->block);
    }
    return true;
  });
}

// Each line is written as it is read, its block printed as it is read (as
// scripts are), so that a huge block costs no more than its text.
WriteResult WriteSimpleTriggers(const CModuleDatabase& database, ConversionContext& context,
                                const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteRecordByRecord(input_path, kSimpleTriggersLayout, output_path, context, kPreamble,
                             [&](OutputFile& out, std::string_view record_text, int32_t /*index*/) {
                               TokenCursor cursor = TokenCursor::OpenRecord(record_text, context.code_page);
                               // Read as ParseLine reads it; the interval prints in single precision.
                               const double interval = cursor.NextFloat();
                               // The operation list is opened before it is known whether a block
                               // follows, so a line without one comes out with an empty list.
                               out.put("(").put(IntervalText(static_cast<float>(interval))).put(",\r\n[\r\n");
                               if (cursor.HasToken() && cursor.NextInteger() > 0 && cursor.HasToken()) {
                                 ReadAndPutBlockFromText(cursor.RestText(), out, database, 1, context);
                               }
                               out.put("\r\n]),\r\n\r\n");
                               return true;
                             });
}

}  // namespace zce
