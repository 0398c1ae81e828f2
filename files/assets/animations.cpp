/*
 * Turns the stored animation list into records in memory or straight into module source. Loading
 * and writing share ReadAnimation, which takes tokens strictly in file order and calls
 * ReadSequence for each sequence, so a change to the field order there reaches both. The writer
 * holds one animation at a time and prints it before the next is read. What a sequence left out is
 * remembered as flags beside its values, because the values alone cannot tell a written zero from
 * an absent one.
 */
#include "files/assets/animations.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/numbers.h"
#include "model/output.h"
#include "model/record_parse.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

namespace {

// Written ahead of the first entry, and ends inside the open list, so each printed animation has
// to be a complete element with its own trailing comma. The order of the assignments matters
// because Python runs them from the top: amf_priority_defend (14) must precede
// amf_priority_defend_parry, which becomes 15, and that one must precede amf_priority_blocked,
// which copies it. The arf_ names come from the header_animations import.
constexpr std::string_view kPreamble =
    "from header_common import *\r\n"
    "from header_animations import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each animation record contains the following fields:\r\n"
    "#  1) Animation id (string): the name of the animation. References to it use the automatic \"anim_\" prefix.\r\n"
    "#  2) Animation flags (int): a combination of acf_ flags from header_animations.py, or 0 for none.\r\n"
    "#  3) Master animation flags (int): a priority value (amf_priority_...) combined with any further amf_ flags.\r\n"
    "#  4) Animation sequences (list): the sequences the animation plays, each a list of the following fields:\r\n"
    "#     4.1) Duration of the sequence in seconds (float).\r\n"
    "#     4.2) Name of the animation resource that holds the frames of the sequence (string).\r\n"
    "#     4.3) Beginning frame of the sequence within the resource (int).\r\n"
    "#     4.4) Ending frame of the sequence within the resource (int).\r\n"
    "#     4.5) Sequence flags (int): arf_ flags such as the blend-in time, arf_cyclic and the sound flags.\r\n"
    "#####################################################################################################################\r\n"
    "\r\n"
    "amf_priority_jump           = 2\r\n"
    "amf_priority_ride           = 2\r\n"
    "amf_priority_continue       = 1\r\n"
    "amf_priority_attack         = 10\r\n"
    "amf_priority_cancel         = 12\r\n"
    "amf_priority_defend         = 14\r\n"
    "amf_priority_defend_parry   = amf_priority_defend + 1\r\n"
    "amf_priority_throw          = amf_priority_defend + 1\r\n"
    "amf_priority_blocked        = amf_priority_defend_parry\r\n"
    "amf_priority_parried        = amf_priority_defend_parry\r\n"
    "amf_priority_kick           = 33\r\n"
    "amf_priority_jump_end       = 33\r\n"
    "amf_priority_reload         = 60\r\n"
    "amf_priority_mount          = 64\r\n"
    "amf_priority_equip          = 70\r\n"
    "amf_priority_rear           = 74\r\n"
    "amf_priority_striked        = 80\r\n"
    "amf_priority_fall_from_horse= 81\r\n"
    "amf_priority_die            = 95\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "horse_move = 10000\r\n"
    "combat     = 20000\r\n"
    "defend     = 35000\r\n"
    "blow       = 40000\r\n"
    "\r\n"
    "attack_parried_duration = 0.6\r\n"
    "attack_blocked_duration = 0.3\r\n"
    "attack_blocked_duration_thrust = attack_blocked_duration + 0.3\r\n"
    "attack_parried_duration_thrust = attack_parried_duration + 0.1\r\n"
    "defend_parry_duration_1 = 0.6\r\n"
    "defend_parry_duration_2 = 0.6\r\n"
    "defend_parry_duration_3 = 0.8\r\n"
    "ready_durn     = 0.35\r\n"
    "defend_duration = 0.75\r\n"
    "defend_keep_duration = 2.0\r\n"
    "cancel_duration = 0.25\r\n"
    "\r\n"
    "blend_in_defense = arf_blend_in_3\r\n"
    "blend_in_ready = arf_blend_in_6\r\n"
    "blend_in_release = arf_blend_in_5\r\n"
    "blend_in_parry = arf_blend_in_5\r\n"
    "blend_in_parried = arf_blend_in_3\r\n"
    "\r\n"
    "\r\n"
    "blend_in_walk = arf_blend_in_3\r\n"
    "blend_in_continue = arf_blend_in_1\r\n"
    "\r\n"
    "#### Animations begin here\r\n"
    "\r\n"
    "# The animations below are hard-coded in the game engine, which finds each of them by its position and id:\r\n"
    "# do not move, insert or remove entries and do not rename them. The spare slots are the only exception;\r\n"
    "# the ids of those unused entries may be changed to give them a new purpose, as long as each one keeps its\r\n"
    "# original position in the animation list.\r\n"
    "\r\n"
    "animations = [\r\n"
    "\r\n";

// The animation, master and sequence flag words share one table; the start of a row's name alone
// decides which of the three it serves.
struct FlagName {
  std::string_view name;
  // May cover several bits. Such a row has to stand before the rows for its single bits: a word of
  // 3 tried against 1 and 2 first has nothing left for a row of 3.
  uint64_t value;
};

// Tried in this order; each match removes its bits.
constexpr FlagName kAnimationFlags[] = {
#define FLAG(name, value) {name, value},
#include "tables/animation_flags.def"
#undef FLAG
};
// Stops the build when a row is added to or lost from the table, so the number has to be changed
// along with it.
static_assert(std::size(kAnimationFlags) == 104);

// The compiler's text for an optional float that the source left out.
constexpr std::string_view kLeftOut = "0.0";

// Takes ten tokens: six fields, three vector components and the last value. The end of the tokens
// is not tested between them; the caller tests it before each sequence. A field added or dropped
// here shifts everything read after it.
std::unique_ptr<CModuleAction> ReadSequence(TokenCursor& cursor) {
  auto sequence = std::make_unique<CModuleAction>();
  sequence->duration = cursor.NextFloat();
  sequence->resource = std::string(cursor.Next());
  sequence->begin_frame = cursor.NextInteger();
  sequence->end_frame = cursor.NextInteger();
  // Read signed, then cast, which keeps the bit pattern: a stored -1 becomes a word with all 64
  // bits set.
  sequence->flags = static_cast<uint64_t>(cursor.NextInt64());
  sequence->parameter = cursor.NextInt64();
  // Holds until one component differs from the exact text "0.0". The test is on the text, not the
  // number, so "0.000000" counts as given. For "0.0 0.0 0.5" the flag is cleared by the third
  // token and the writer prints all three components.
  sequence->vector_left_out = true;
  for (double* value : {&sequence->vector_x, &sequence->vector_y, &sequence->vector_z}) {
    const std::string_view token = cursor.Next();
    if (token != kLeftOut) sequence->vector_left_out = false;
    CheckFloat(token);
    *value = DoubleRule(token);
  }
  const std::string_view last = cursor.Next();
  // Kept apart from the vector's flag, since a sequence can have either one without the other.
  sequence->last_value_left_out = last == kLeftOut;
  CheckFloat(last);
  sequence->last_value = DoubleRule(last);
  return sequence;
}

// Returns null only when no token is left for the id. A record that ends right after its id is
// still returned, with zero flags and no sequences. On return the cursor stands behind the last
// sequence read, where the next record begins.
std::unique_ptr<CModuleAnimation> ReadAnimation(TokenCursor& cursor, int32_t index) {
  if (!cursor.HasToken()) return nullptr;
  auto animation = std::make_unique<CModuleAnimation>();
  animation->index = index;
  animation->id = "anim_";
  animation->id += cursor.Next();
  if (!cursor.HasToken()) return animation;
  animation->flags = static_cast<uint64_t>(cursor.NextInt64());
  animation->master_flags = static_cast<uint64_t>(cursor.NextInt64());
  // Stays as stored even when fewer sequences follow: a count of 5 with tokens for two leaves 5
  // here and two entries in the list. Walk the list rather than trusting the count.
  animation->sequence_count = cursor.NextInteger();
  if (animation->sequence_count > 0) {
    // Made only for a positive count, so users of the record must test the pointer before walking
    // it.
    animation->sequences = std::make_unique<RecordList<CModuleAction>>();
    // A count beyond the end of the file stops with the tokens rather than
    // making empty sequences for the rest of it.
    for (int32_t i = 0; i < animation->sequence_count && cursor.HasToken(); ++i) {
      animation->sequences->Append(ReadSequence(cursor));
    }
  }
  return animation;
}

}  // namespace

Loaded<CModuleAnimation> LoadAnimations(const ConversionContext& context, const std::filesystem::path& path,
                                        LoadMode mode) {
  if (mode == LoadMode::kFull)
    return LoadRecords<CModuleAnimation>(path, kActionsLayout, context.code_page, ReadAnimation);
  // Each record is read whole, so that its end and its problems are found as
  // in full mode, and all but its id is dropped at once.
  return LoadRecords<CModuleAnimation>(path, kActionsLayout, context.code_page,
                                       [](TokenCursor& cursor, int32_t index) -> std::unique_ptr<CModuleAnimation> {
                                         // Skipping ahead after the id would not do: where a
                                         // record ends depends on its sequence count, which is
                                         // known only by reading up to it.
                                         std::unique_ptr<CModuleAnimation> whole = ReadAnimation(cursor, index);
                                         // Passed on before anything is taken from the record, so
                                         // running out of tokens gives the same answer in both
                                         // modes.
                                         if (!whole) return nullptr;
                                         // The id is moved into the new record because whole, with
                                         // its flags and sequences, is destroyed on return.
                                         return NamesOnlyRecord<CModuleAnimation>(whole->index, std::move(whole->id));
                                       });
}

std::string AnimationFlagsText(uint64_t value, std::string_view prefix, const ModuleSystemNames* names) {
  // Only the first four characters of the prefix count, so "amf_priority_" selects the same rows
  // as "amf_".
  return FlagWordText(value, kAnimationFlags, prefix.substr(0, 4), names);
}

WriteResult WriteAnimations(const CModuleDatabase&, ConversionContext& context, const std::filesystem::path& input_path,
                            const std::filesystem::path& output_path) {
  // Lives outside the lambda so that its memory is reused from one animation to the next; the
  // assignment that starts each entry drops the previous text.
  std::string entry;
  auto print = [&](OutputFile& out, const CModuleAnimation& animation) {
    entry = "[\"";
    entry += animation.id;
    entry += "\", ";
    entry += AnimationFlagsText(animation.flags, "acf_", context.module_system);
    entry += ", ";
    entry += AnimationFlagsText(animation.master_flags, "amf_", context.module_system);
    entry += ", \r\n";
    // Without a list the entry is just its first line and the closing bracket.
    if (animation.sequences) {
      for (const CModuleAction& sequence : *animation.sequences) {
        entry += '[';
        AppendFloat(entry, sequence.duration);
        entry += ", \"";
        entry += sequence.resource;
        entry += "\", ";
        AppendInt(entry, sequence.begin_frame);
        entry += ", ";
        AppendInt(entry, sequence.end_frame);
        entry += ", ";
        entry += AnimationFlagsText(sequence.flags, "arf_", context.module_system);
        entry += ", ";
        AppendInt(entry, sequence.parameter);
        // Fields are told apart by position, so only trailing ones can simply be dropped. With
        // both left out the sequence ends after the parameter. With only the vector left out, None
        // holds its place, as in ", None, 0.5". With only the last value left out, the vector
        // closes the sequence.
        if (!sequence.vector_left_out || !sequence.last_value_left_out) {
          if (sequence.vector_left_out) {
            entry += ", None";
          } else {
            entry += ", (";
            AppendFloat(entry, sequence.vector_x);
            entry += ", ";
            AppendFloat(entry, sequence.vector_y);
            entry += ", ";
            AppendFloat(entry, sequence.vector_z);
            entry += ')';
          }
          if (!sequence.last_value_left_out) {
            entry += ", ";
            AppendFloat(entry, sequence.last_value);
          }
        }
        entry += "],\r\n";
      }
    }
    entry += "],\r\n\r\n";
    // Takes off the prefix that ReadAnimation put on, turning ["anim_jump" into ["jump". The
    // bracket and quote are part of the pattern, so a resource name that begins with anim_ is kept
    // whole: it follows a comma and a space.
    ReplaceAll(entry, "[\"anim_", "[\"");
    out.put(entry);
  };
  return WriteRecordByRecord(input_path, kActionsLayout, output_path, context, kPreamble,
                             [&](OutputFile& out, TokenCursor& cursor, int32_t index) {
                               std::unique_ptr<CModuleAnimation> animation = ReadAnimation(cursor, index);
                               // Must come before print, which dereferences the record.
                               if (!animation) return false;
                               print(out, *animation);
                               return true;
                             });
}

}  // namespace zce
