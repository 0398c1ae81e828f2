/*
 * Reads triggers as three intervals followed by a conditions block and a consequences block, all
 * from a cursor that the caller owns and moves along. ReadTrigger serves loading, locating and
 * other code that embeds triggers; the writer shares only ReadIntervals and then prints each block
 * while reading it. Because nothing marks the end of a trigger, each reader has to consume its
 * tokens in exactly this order, or whatever follows on the same cursor is misread.
 */
#include "files/code/triggers.h"

#include "codec/block.h"
#include "files/block_sites.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/output.h"

namespace zce {

namespace {

// Ends with the list open, ready for the first trigger tuple.
constexpr std::string_view kPreamble =
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from header_parties import *\r\n"
    "from header_items import *\r\n"
    "from header_skills import *\r\n"
    "from header_triggers import *\r\n"
    "from header_troops import *\r\n"
    "\r\n"
    "from module_constants import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "# triggers is a list of trigger records. Each trigger record holds five fields:\r\n"
    "#  1) Check interval: how often, in hours of game time, the trigger is checked;\r\n"
    "#     a negative value names an event (see header_triggers) instead.\r\n"
    "#  2) Delay interval: the hours of game time that pass after the conditions succeed\r\n"
    "#     and before the consequences are run.\r\n"
    "#  3) Re-arm interval: the hours of game time that must pass after the consequences\r\n"
    "#     ran before the trigger may be checked again. Set it to ti_once to make a\r\n"
    "#     trigger that fires only once and is never re-armed.\r\n"
    "#  4) Conditions block (list): the operations that are checked first. When one of them\r\n"
    "#     fails, the trigger stops right there and is checked again after the check interval.\r\n"
    "#     An empty conditions block always succeeds, so the consequences follow.\r\n"
    "#  5) Consequences block (list): the operations that are run when the conditions have\r\n"
    "#     succeeded, once the delay interval has passed.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "# Some constants for use below\r\n"
    "merchant_inventory_space = 30\r\n"
    "num_merchandise_goods = 36\r\n"
    "\r\n"
    "triggers = [\r\n"
    "\r\n";

}  // namespace

// Intervals that are missing keep the value the trigger already has, which is 0.0 for a new one:
// with only "1 0" left, check is 1, delay 0 and rearm stays 0.0.
void ReadIntervals(TokenCursor& cursor, CModuleTrigger& trigger) {
  if (cursor.HasToken()) trigger.check_interval = cursor.NextFloat();
  if (cursor.HasToken()) trigger.delay_interval = cursor.NextFloat();
  if (cursor.HasToken()) trigger.rearm_interval = cursor.NextFloat();
}

std::unique_ptr<CModuleTrigger> ReadTrigger(TokenCursor& cursor, int32_t index, BlockKeep keep) {
  // Null tells the caller that there was nothing to read. Once a single token is present a trigger
  // is returned, however incomplete it is.
  if (!cursor.HasToken()) return nullptr;
  auto trigger = std::make_unique<CModuleTrigger>();
  trigger->index = index;
  ReadIntervals(cursor, *trigger);
  // The blocks have no labels, so the first one found is the conditions. A trigger that has only
  // one block therefore gets empty consequences, never the other way round.
  if (cursor.HasToken()) {
    trigger->conditions = ReadBlock(cursor, keep);
    if (cursor.HasToken()) trigger->consequences = ReadBlock(cursor, keep);
  }
  return trigger;
}

Loaded<CModuleTrigger> LoadTriggers(const ConversionContext& context, const std::filesystem::path& path,
                                    LoadMode mode) {
  // Triggers have no names to load alone, so every mode but kFull comes down to checking the
  // blocks.
  const BlockKeep keep = mode == LoadMode::kFull ? BlockKeep::kOperations : BlockKeep::kCheck;
  return LoadRecords<CModuleTrigger>(
      path, kTriggersLayout, context.code_page,
      [keep](TokenCursor& cursor, int32_t index) { return ReadTrigger(cursor, index, keep); });
}

bool LocateTriggerBlocks(const std::filesystem::path& path, BlockFinder& finder) {
  return finder.Walk(path, kTriggersLayout, [&](TokenCursor& cursor, int32_t index) {
    std::unique_ptr<CModuleTrigger> trigger = ReadTrigger(cursor, index, BlockKeep::kLocation);
    // False passes on that no trigger was read; a trigger cut short still returns true with the
    // blocks it has.
    if (!trigger) return false;
    // Both blocks share one record index, so the part is what tells them apart. They are added in
    // file order, conditions first.
    finder.Add({.record = index, .part = BlockPart::kConditions}, trigger->conditions);
    finder.Add({.record = index, .part = BlockPart::kConsequences}, trigger->consequences);
    return true;
  });
}

// Puts no bracket before and no comma after the three values, so the caller supplies the
// punctuation around them.
void PutTriggerIntervals(OutputFile& out, const CModuleTrigger& trigger) {
  out.put(IntervalText(trigger.check_interval)).put(", ").put(IntervalText(trigger.delay_interval));
  out.put(", ").put(IntervalText(trigger.rearm_interval));
}

// Each trigger is written as it is read, its blocks printed as they are
// read: a huge block costs no more than its text.
WriteResult WriteTriggers(const CModuleDatabase& database, ConversionContext& context,
                          const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteRecordByRecord(
      input_path, kTriggersLayout, output_path, context, kPreamble,
      [&](OutputFile& out, TokenCursor& cursor, int32_t) {
        // Tested before anything is printed, so that the end of the input leaves no half-open
        // tuple in the output.
        if (!cursor.HasToken()) return false;
        CModuleTrigger trigger;
        ReadIntervals(cursor, trigger);
        out.put("(");
        PutTriggerIntervals(out, trigger);
        out.put(",\r\n[\r\n");
        // Both lists are printed whether or not their blocks exist, so the tuple keeps its five
        // fields; a trigger with intervals alone ends in two empty lists.
        const bool has_blocks = cursor.HasToken();
        if (has_blocks) ReadAndPutBlock(cursor, out, database, 1, context);
        out.put("],\r\n[\r\n");
        // Asked again here because reading the conditions may have used up the last token.
        if (has_blocks && cursor.HasToken()) ReadAndPutBlock(cursor, out, database, 1, context);
        out.put("]),\r\n\r\n");
        return true;
      });
}

}  // namespace zce
