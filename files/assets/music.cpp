/*
 * Loads the music tracks and writes them as Python tuples of id, file name and two flag words. The
 * file holds no ids, so ParseTrack makes one from each file name, and LoadMusic then numbers the
 * repeated ones once all tracks are read. Both load modes go through these two steps, so a
 * names-only load and a full load agree on the ids. WriteMusic loads in full mode and prints both
 * flag words through MusicFlagsText.
 */
#include "files/assets/music.h"

#include <iterator>
#include <string>
#include <unordered_set>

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

namespace {

constexpr std::string_view kPreamble =
    "from header_music import *\r\n"
    "####################################################################################################################\r\n"
    "#  Each track record contains the following fields:\r\n"
    "#  1) Track id (string): referenced with the \"track_\" prefix.\r\n"
    "#  2) Track file (string): the music file name, with its extension.\r\n"
    "#  3) Track flags (int): mtf_ flags for the cultures and situations of the track.\r\n"
    "#  4) Continue-track flags (int): situations in which a track already playing carries on.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "# WARNING: You MUST add mtf_module_track flag to the flags of the tracks located under module directory\r\n"
    "\r\n"
    "tracks = [\r\n"
    "\r\n";

// The member order has to match the {name, value} pairs that the FLAG macro produces for the table
// below.
struct FlagName {
  std::string_view name;
  uint32_t value;
};

// The single cultures come first, so mtf_culture_all never prints.
constexpr FlagName kMusicFlags[] = {
#define FLAG(name, value) {name, value},
#include "tables/music_flags.def"
#undef FLAG
};
// Stops the build when the number of entries in the included table changes.
static_assert(std::size(kMusicFlags) == 27);

// Tracks whose files give the same identifier: the later get _2, _3, ...
void MakeIdsUnique(RecordList<CModuleMusic>& tracks) {
  // Holds the ids already given out, the numbered ones included, so a made-up id cannot collide
  // with a later real one. With track_a, track_a, track_a_2 the second becomes track_a_2, and the
  // third, now a duplicate, becomes track_a_2_2. The result depends on the order of the tracks.
  std::unordered_set<std::string> taken;
  for (size_t i = 0; i < tracks.size(); ++i) {
    std::string& id = tracks[i].id;
    if (taken.insert(id).second) continue;
    for (int suffix = 2;; ++suffix) {
      std::string candidate = id + "_" + DecimalText(suffix);
      if (taken.insert(candidate).second) {
        id = std::move(candidate);
        break;
      }
    }
  }
}

std::unique_ptr<CModuleMusic> ParseTrack(std::string_view line, int32_t index, LoadMode mode,
                                         const CodePage& code_page) {
  TokenCursor cursor = TokenCursor::OpenRecord(line, code_page);
  // A line without tokens has no file name to build an id from, so it gives no track at all.
  if (!cursor.HasToken()) return nullptr;
  auto track = std::make_unique<CModuleMusic>();
  track->index = index;
  std::string_view file = cursor.Next();
  track->id = "track_";
  track->id += file;
  // Only the last dot counts: "a.b.ogg" gives "track_a.b" before the spelling step below. A name
  // without a dot is kept whole.
  size_t dot = track->id.rfind('.');
  if (dot != std::string::npos) track->id.resize(dot);
  // A file name is not an identifier: it is made one as the ID file spells it.
  track->id = IdFileName(track->id);
  if (mode == LoadMode::kNamesOnly) return track;
  track->file = std::string(file);
  track->flags = cursor.NextInteger();
  // The track's own flags must be read first, since their bits are removed here. With flags 5 and
  // a stored value of 7 the result is 7 & ~5 = 2.
  track->continue_flags = cursor.NextInteger() & ~track->flags;
  return track;
}

}  // namespace

Loaded<CModuleMusic> LoadMusic(const ConversionContext& context, const std::filesystem::path& path,
                               LoadMode mode) {
  auto tracks = LoadRecords<CModuleMusic>(path, kMusicLayout, context.code_page,
                                          ParseInMode(mode, context.code_page, ParseTrack));
  // Needs the complete list, so it cannot be done while single lines are parsed. A load that gave
  // no list is passed on as it is.
  if (tracks) MakeIdsUnique(*tracks);
  return tracks;
}

std::string MusicFlagsText(int32_t flags, const ModuleSystemNames* names) {
  // The cast makes the word unsigned, so a value with the top bit set is not treated as negative:
  // -1 becomes 4294967295.
  return FlagWordText(static_cast<uint32_t>(flags), kMusicFlags, {}, names);
}

WriteResult WriteMusic(const CModuleDatabase& /*database*/, ConversionContext& context,
                       const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kPreamble,
      [&] { return LoadMusic(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& tracks) {
        std::string entry;
        for (const CModuleMusic& track : *tracks) {
          entry = "(\"";
          entry += track.id;
          entry += "\", \"";
          entry += track.file;
          entry += "\", ";
          entry += MusicFlagsText(track.flags, context.module_system);
          entry += ", ";
          entry += MusicFlagsText(track.continue_flags, context.module_system);
          entry += "),\r\n";
          // Undoes the "track_" that ParseTrack added, but only right after the opening
          // parenthesis. The file name follows a blank and stays as read. A number added to a
          // repeated id is kept, so track_a_2 is written as "a_2".
          ReplaceAll(entry, "(\"track_", "(\"");
          out.put(entry);
        }
      });
}

}  // namespace zce
