// Where the operation blocks of a module file lie: each file's reader walks
// its records with located blocks (BlockKeep::kLocation) and hands each block
// here with its place in the record; the finder turns it into a byte range of
// the file text, so that one block can be shown or replaced in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "codec/block.h"
#include "model/context.h"
#include "model/frames.h"
#include "model/load_failure.h"
#include "model/record_walk.h"
#include "model/token_cursor.h"

namespace zce {

enum class BlockPart { kWhole, kConditions, kConsequences };

// What holds a block: a record, and within it a menu option or a trigger.
struct BlockPlace {
  int32_t record = 0;  // the record's index
  std::string record_id = {};
  int32_t option = -1;  // menu options: position in the menu
  std::string option_id = {};
  int32_t trigger = -1;  // position in the record's trigger list
  BlockPart part = BlockPart::kWhole;
};

struct FoundBlock {
  BlockPlace place;
  // In the file text as read (ReadModuleText): from the count token to just
  // after the block's last token.
  size_t begin = 0;
  size_t end = 0;
  size_t count = 0;  // operations
  bool readable = true;
  ErrorState error;  // why not readable
};

class BlockFinder {
 public:
  explicit BlockFinder(const CodePage& code_page) : code_page_(code_page) {}
  // What the file is read with.
  const CodePage& code_page() const { return code_page_; }

  // Reads the file's records with read(record_text, index) or read(cursor,
  // index) for a token stream, as LoadRecords does; false when the file
  // cannot be read as a whole (failure() says why).
  template <class Read>
  bool Walk(const std::filesystem::path& path, const FrameLayout& layout, Read read) {
    std::optional<Frame> frame = OpenFrame(path, layout, code_page_, &failure_);
    if (!frame) return false;
    frame_text_ = frame->text;
    if constexpr (std::is_invocable_v<Read&, TokenCursor&, int32_t>) {
      const std::string_view rest = std::string_view(frame->text).substr(frame->position);
      buffer_ = origin_ = rest;
      return ForEachTokenRecord(*frame, read, &failure_) && !failure_.FileFailed();
    } else {
      return ForEachRecordText(*frame, layout, read, &failure_) && !failure_.FileFailed();
    }
  }

  // The record being read: cursor_text is its cursor's whole buffer (taken
  // with RestText() before anything is read), a copy of record_text or the
  // text itself.
  void Record(std::string_view cursor_text, std::string_view record_text) {
    buffer_ = cursor_text;
    origin_ = record_text;
  }
  // A block the record's reader located.
  void Add(const BlockPlace& place, const StoredBlock& block);
  // A block that runs from its count token to the end of the record (simple
  // triggers: the count only decides whether it is read).
  void AddToEnd(const BlockPlace& place, std::string_view count_token, const StoredBlock& block);

  // The embedded trigger lists of a line-framed file: each record read by
  // parse(cursor, record_text, index) with its blocks located.
  template <class Parse>
  bool WalkTriggerLists(const std::filesystem::path& path, const FrameLayout& layout, Parse parse) {
    return Walk(path, layout, [&](std::string_view record_text, int32_t index) {
      TokenCursor cursor = TokenCursor::OpenRecord(record_text, code_page_);
      Record(cursor.RestText(), record_text);
      const auto record = parse(cursor, record_text, index);
      if (!record) return false;
      AddTriggers({.record = index, .record_id = record->id}, record->triggers.get());
      return true;
    });
  }

  // The blocks of an embedded trigger list, each at its position.
  void AddTriggers(BlockPlace place, const RecordList<CModuleSimpleTrigger>* triggers) {
    if (!triggers) return;
    for (const CModuleSimpleTrigger& trigger : *triggers) {
      place.trigger = trigger.index;
      Add(place, trigger.block);
    }
  }

  const std::vector<FoundBlock>& blocks() const { return blocks_; }
  const LoadFailure& failure() const { return failure_; }

 private:
  size_t FrameOffset(const char* in_buffer) const;

  const CodePage& code_page_;
  std::string_view frame_text_;
  std::string_view buffer_;
  std::string_view origin_;
  std::vector<FoundBlock> blocks_;
  LoadFailure failure_;
};

}  // namespace zce
