/*
 * Loads map icons, finds their trigger blocks and writes the icons as module source, all through
 * Parse. The load mode decides how far Parse goes into a record, and the keep value decides what
 * remains of each trigger's block. Loading keeps operations or only checks them, while locating
 * and writing keep just the place of a block. Writing therefore has to print an icon's triggers
 * while the text of its record is still at hand.
 */
#include "files/assets/map_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "files/block_sites.h"
#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/numbers.h"
#include "model/output.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

// The two scale names defined here are the ones MapIconScaleText prints, so their values must
// change together with the numbers tested there. The text ends inside the open list, which the
// icon tuples then fill.
const std::string_view kMapIconsPreamble =
    "from header_map_icons import *\r\n"
    "from module_constants import *\r\n"
    "from header_operations import *\r\n"
    "from header_triggers import *\r\n"
    "from ID_sounds import *\r\n"
    "\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each map icon record is a tuple of eight fields:\r\n"
    "#  1) Map icon id (string); \"icon_\" is put in front.\r\n"
    "#  2) Flags: mcn_no_shadow, or 0.\r\n"
    "#  3) Mesh name (string): shown.\r\n"
    "#  4) Scale (float); see the two scales below.\r\n"
    "#  5) Sound: a sound id, or 0 when it is silent.\r\n"
    "#  6) Offset x (float) of the flag icon.\r\n"
    "#  7) Offset y (float) of the flag icon.\r\n"
    "#  8) Offset z (float) of the flag icon.\r\n"
    "#  Simple triggers may follow as a ninth element.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "banner_scale = 0.3\r\n"
    "avatar_scale = 0.15\r\n"
    "\r\n"
    "map_icons = [\r\n"
    "\r\n";

namespace {

// Every mode splits the record; a record without any token (left at the end
// of a file whose count is too large) gives no record. cursor:
// TokenCursor::OpenRecord(record_text), alive as long as located blocks.
std::unique_ptr<CModuleMapIcon> Parse(TokenCursor& cursor, std::string_view record_text, int32_t index, LoadMode mode,
                                      BlockKeep keep) {
  if (!cursor.HasToken()) return nullptr;
  auto icon = std::make_unique<CModuleMapIcon>();
  icon->index = index;
  std::string_view name = cursor.Next();
  icon->id = "icon_";
  icon->id += name;
  // Leaves before the name field is set, so a names-only icon carries its name only within the id.
  if (mode == LoadMode::kNamesOnly) return icon;
  // Kept without the prefix, because the writer prints this and not the id.
  icon->name = std::string(name);
  // Here and below, a record that ends early is returned with the fields read so far, and the rest
  // keep their defaults. One that stops after the mesh has no scale, sound or triggers of its own.
  if (!cursor.HasToken()) return icon;
  icon->flags = cursor.NextInteger();
  if (!cursor.HasToken()) return icon;
  icon->mesh = std::string(cursor.Next());
  if (!cursor.HasToken()) return icon;
  icon->scale = cursor.NextFloat();
  if (!cursor.HasToken()) return icon;
  icon->sound = cursor.NextInteger();
  icon->offsets_left_out = true;
  for (double* value : {&icon->offset_x, &icon->offset_y, &icon->offset_z}) {
    if (!cursor.HasToken()) return icon;
    const std::string_view token = cursor.Next();
    // Compared as text: only a bare "0" counts as left out, so "0.0" is a given value. One such
    // token among the three is enough to make the writer print them all.
    if (token != "0") icon->offsets_left_out = false;
    CheckFloat(token);
    *value = DoubleRule(token);
  }
  if (!cursor.HasToken()) return icon;
  // A count beyond the record's length cannot be real and is cut to it.
  int64_t count = std::min<int64_t>(cursor.NextInteger(), static_cast<int64_t>(record_text.size()));
  // Zero and negative counts leave the list null, which the writer takes as having no triggers to
  // print.
  if (count <= 0) return icon;
  icon->triggers = std::make_unique<RecordList<CModuleSimpleTrigger>>();
  // The bound is the cut count, so a record of 200 bytes that claims a million triggers goes round
  // at most 200 times.
  for (int64_t i = 0; i < count; ++i) {
    icon->triggers->Append(ReadEmbeddedSimpleTrigger(cursor, static_cast<int32_t>(i), keep));
  }
  return icon;
}

// The sound's identifier as stored (with its snd_ prefix), unquoted; 0 when
// the number is 0 or names no sound. A sound kept without identifier prints
// as its number.
std::string SoundText(const CModuleMapIcon& icon, const CModuleDatabase& database) {
  if (icon.sound == 0) return "0";
  const CModuleObject* sound = FindByIndex(database.sounds.get(), icon.sound);
  // Falls back to the value for silence, so the output never carries a number the database has no
  // sound for.
  if (!sound) return "0";
  if (sound->id.empty()) {
    std::string number;
    AppendInt(number, icon.sound);
    return number;
  }
  return IdFileName(sound->id);
}

}  // namespace

Loaded<CModuleMapIcon> LoadMapIcons(const ConversionContext& context, const std::filesystem::path& path,
                                    LoadMode mode) {
  // With kNamesOnly, Parse returns before the triggers and this value is not consulted.
  const BlockKeep keep = mode == LoadMode::kFull ? BlockKeep::kOperations : BlockKeep::kCheck;
  return LoadRecords<CModuleMapIcon>(path, kMapIconsLayout, context.code_page,
                                     [&context, mode, keep](std::string_view record_text, int32_t index) {
                                       // Opened here rather than by LoadRecords because Parse also
                                       // needs the record's text, whose length limits the trigger
                                       // count.
                                       TokenCursor cursor = TokenCursor::OpenRecord(record_text, context.code_page);
                                       return Parse(cursor, record_text, index, mode, keep);
                                     });
}

bool LocateMapIconBlocks(const std::filesystem::path& path, BlockFinder& finder) {
  return finder.WalkTriggerLists(path, kMapIconsLayout, [](TokenCursor& cursor, std::string_view text, int32_t index) {
    // Full mode is required although only locations are wanted: names-only would return before the
    // triggers and no block would be found.
    return Parse(cursor, text, index, LoadMode::kFull, BlockKeep::kLocation);
  });
}

// The tolerance absorbs rounding: 0.3 held in single precision is about 0.300000012, which is
// 0.000000012 away and still gives banner_scale. A scale of 0.30001 is outside it and prints as a
// number.
std::string MapIconScaleText(double scale) {
  double value = scale;
  if (std::fabs(value - 0.3) < 0.000001) return "banner_scale";
  if (std::fabs(value - 0.15) < 0.000001) return "avatar_scale";
  std::string text;
  AppendFloat(text, value);
  return text;
}

// Each icon is written as it is read, its blocks read again from the record
// as they are printed.
WriteResult WriteMapIcons(const CModuleDatabase& database, ConversionContext& context,
                          const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  // Shared by all icons to reuse its memory; each icon starts it afresh by assignment.
  std::string head;
  return WriteRecordByRecord(
      input_path, kMapIconsLayout, output_path, context, kMapIconsPreamble,
      [&](OutputFile& out, std::string_view record_text, int32_t index) {
        TokenCursor cursor = TokenCursor::OpenRecord(record_text, context.code_page);
        std::unique_ptr<CModuleMapIcon> icon = Parse(cursor, record_text, index, LoadMode::kFull, BlockKeep::kLocation);
        if (!icon) return false;
        head = "(\"";
        head += icon->name;
        head += "\", ";
        head += OneFlagText(static_cast<uint32_t>(icon->flags), context.module_system, "mcn_no_shadow", 1);
        head += ", \"";
        head += icon->mesh;
        head += "\", ";
        head += MapIconScaleText(icon->scale);
        head += ", ";
        head += SoundText(*icon, database);
        // All three or none, since the fields are positional: an icon with only a z offset of 0.15
        // prints 0.000000, 0.000000, 0.150000.
        if (!icon->offsets_left_out) {
          AppendFormatted(head, ", %f", icon->offset_x);
          AppendFormatted(head, ", %f", icon->offset_y);
          AppendFormatted(head, ", %f", icon->offset_z);
        }
        // Has to go out before the triggers, which PutTriggerTuples writes directly to the file
        // and not to head.
        out.put(head);
        if (icon->triggers) {
          out.put(",\r\n[\r\n");
          PutTriggerTuples(out, *icon->triggers, database, context, ",\r\n    [\r\n", ",");
          out.put("\r\n]");
        }
        out.put("),\r\n");
        return true;
      });
}

}  // namespace zce
