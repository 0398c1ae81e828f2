/*
 * Reads the sounds text as two counted sections, sample lines and then sounds, and prints the
 * sounds as a Python list. LoadSounds keeps the samples in a table that lives only during the
 * call, so ParseSound puts copies of them into the sounds. The samples have to be read first,
 * because sounds refer to them by number. WriteSounds loads in full mode and then formats one
 * entry per sound, with SoundFlagsText turning the flags into text.
 */
#include "files/assets/sounds.h"

#include <iterator>
#include <optional>

#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/frames.h"
#include "model/output.h"
#include "model/record_notes.h"
#include "model/record_parse.h"
#include "model/record_walk.h"
#include "model/text_out.h"
#include "model/token_cursor.h"

namespace zce {

namespace {

constexpr std::string_view kPreamble = "from header_sounds import *\r\n\r\nsounds = [\r\n\r\n";

struct FlagName {
  std::string_view name;
  uint32_t value;
};

// Priority and volume run from the largest value down, so each field prints
// as the one name that holds its value.
constexpr FlagName kSoundFlags[] = {
#define FLAG(name, value) {name, value},
#include "tables/sound_flags.def"
#undef FLAG
};
// Stops the build when table entries are added or removed without this count being changed too.
static_assert(std::size(kSoundFlags) == 35);

// The index is the sample's place among the non-empty lines, the number by which sounds refer to
// it.
std::unique_ptr<CModuleSound> ParseSample(std::string_view line, int32_t index, const CodePage& code_page) {
  auto sample = std::make_unique<CModuleSound>();
  sample->index = index;
  TokenCursor cursor = TokenCursor::OpenRecord(line, code_page);
  sample->id = std::string(cursor.Next());
  sample->flags = cursor.NextInteger();
  return sample;
}

// Copies an inner list too, by recursion. Samples from ParseSample never have one, so for them it
// ends at the first level.
std::unique_ptr<CModuleSound> CopySample(const CModuleSound& sample) {
  auto copy = std::make_unique<CModuleSound>();
  copy->index = sample.index;
  copy->id = sample.id;
  copy->flags = sample.flags;
  if (sample.samples) {
    copy->samples = std::make_unique<RecordList<CModuleSound>>();
    for (const CModuleSound& inner : *sample.samples) copy->samples->Append(CopySample(inner));
  }
  return copy;
}

std::unique_ptr<CModuleSound> ParseSound(std::string_view line, int32_t index, LoadMode mode,
                                         const RecordList<CModuleSound>& table, const CodePage& code_page) {
  auto sound = std::make_unique<CModuleSound>();
  sound->index = index;
  TokenCursor cursor = TokenCursor::OpenRecord(line, code_page);
  sound->id = std::string(cursor.Next());
  sound->flags = cursor.NextInteger();
  // Names-only reading stops ahead of the count, so samples stays null and the table is not
  // consulted.
  if (mode == LoadMode::kNamesOnly) return sound;
  int32_t count = cursor.NextInteger();
  if (count > 0) {
    sound->samples = std::make_unique<RecordList<CModuleSound>>();
    // Entries end with the line; a number with no sample line is dropped.
    for (int32_t i = 0; i < count && cursor.HasToken(); ++i) {
      // An entry is two tokens: the sample number and one that is skipped. With count 3, a table
      // of two samples and the tokens 1 0 5 0 left, sample 1 is copied, 5 is not found and the
      // third round does not start.
      int32_t number = cursor.NextInteger();
      cursor.Next();
      if (const CModuleSound* sample = table.FindByIndex(number)) sound->samples->Append(CopySample(*sample));
    }
  }
  return sound;
}

// Reads up to count lines from position; parse(line, index) for each
// non-empty one. Empty lines use up the count but take no index. Returns how
// many lines the text ended before.
template <class Parse>
int32_t ReadSection(std::string_view text, size_t& position, int32_t count, RecordWalk& walk, Parse parse) {
  // Counts only the lines parsed. With count 4 and the lines a, empty, b before the text ends, a
  // gets 0, b gets 1 and the result is 1 missing line.
  int32_t index = 0;
  while (position < text.size() && count > 0) {
    --count;
    walk.Begin(position);
    std::string_view line = MultiLineRead(text, position, 1);
    if (line.empty()) continue;
    parse(line, index++);
    // Without a final line break, the last line is cut when its fields are.
    const bool cut = position >= text.size() && !EndsWithLineBreak(text) && FieldsRanOut();
    walk.End();
    if (cut) walk.CutShort();
  }
  // A count below zero reads nothing and gives 0, so it does not show up as missing lines.
  return count > 0 ? count : 0;
}

}  // namespace

Loaded<CModuleSound> LoadSounds(const ConversionContext& context, const std::filesystem::path& path,
                                LoadMode mode) {
  Loaded<CModuleSound> loaded;
  LoadFailure* report = &loaded.report;
  std::optional<Frame> frame = OpenFrame(path, kSoundsLayout, context.code_page, report);
  if (!frame) return loaded;
  std::string_view text = frame->text;
  size_t position = frame->position;

  RecordList<CModuleSound> table;
  RecordWalk samples_walk(*frame, report);
  // position moves on with each line read, so the second count is looked for right after the
  // samples.
  int32_t missing = ReadSection(text, position, frame->count, samples_walk, [&](std::string_view line, int32_t index) {
    table.Append(ParseSample(line, index, context.code_page));
  });
  ReportMissingRecords(report, path, frame->count, missing);

  // The second count as the first: only one that says 0 declares no sounds.
  std::string why;
  // Stays 0 when the text ended inside the samples. Those are reported as missing already, so the
  // absent count adds no second failure.
  int32_t sound_count = 0;
  if (HasTextLeft(text, position)) {
    sound_count = ReadRecordCount(text, position, why);
  } else if (missing == 0) {
    why = "ends before its second record count";
  }
  if (!why.empty()) {
    // The file fails as a whole: its records are not read as records.
    report->records.clear();
    report->records_left_off = 0;
    report->kind = LoadFailure::Kind::kBadCount;
    report->file = frame->file;
    report->detail = why;
    return loaded;
  }
  NextLine(text, position);
  auto sounds = std::make_unique<RecordList<CModuleSound>>();
  auto parse = ParseInMode(mode, [&](std::string_view line, int32_t index, LoadMode form) {
    return ParseSound(line, index, form, table, context.code_page);
  });
  RecordWalk sounds_walk(*frame, report);
  missing = ReadSection(text, position, sound_count, sounds_walk,
                        [&](std::string_view line, int32_t index) { sounds->Append(parse(line, index)); });
  // Text left over is reported only when no sound is missing, so it cannot replace the report just
  // made.
  if (!ReportMissingRecords(report, path, sound_count, missing) && HasTextLeft(text, position)) {
    report->kind = LoadFailure::Kind::kExtraRecords;
    report->file = frame->file;
    report->declared = sound_count;
  }
  // Handed over only here: the earlier returns carry a report but not this list.
  loaded.records = std::move(sounds);
  return loaded;
}

std::string SoundFlagsText(int32_t flags, const ModuleSystemNames* names) {
  return FlagWordText(static_cast<uint32_t>(flags), kSoundFlags, {}, names);
}

WriteResult WriteSounds(const CModuleDatabase& /*database*/, ConversionContext& context,
                        const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kPreamble,
      [&] { return LoadSounds(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& sounds) {
        std::string entry;
        for (const CModuleSound& sound : *sounds) {
          entry = "(\"";
          entry += sound.id;
          entry += "\", ";
          entry += SoundFlagsText(sound.flags, context.module_system);
          entry += ", [";
          // A sound without samples still gets its brackets, as an empty list.
          if (sound.samples) {
            bool first = true;
            for (const CModuleSound& sample : *sound.samples) {
              if (!first) entry += ", ";
              first = false;
              entry += '"';
              entry += sample.id;
              entry += '"';
            }
          }
          entry += "]),\r\n";
          // Turns ("snd_click" into ("click". The pattern includes the parenthesis, so a sample
          // name that starts with snd_ keeps it: it follows a square bracket or a comma.
          ReplaceAll(entry, "(\"snd_", "(\"");
          out.put(entry);
        }
      });
}

}  // namespace zce
