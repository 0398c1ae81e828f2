/*
 * Turns located blocks into byte ranges of the file text. Walk sets the frame text, Record or Walk
 * sets the current buffer and its origin, and Add and AddToEnd measure against these, so a block
 * has to be added before the next record begins.
 */
#include "files/block_sites.h"

#include "codec/operations.h"

namespace zce {

// With a record 100 bytes into the text and a pointer 7 bytes into its buffer, the result is 107.
// This needs buffer and record to match byte for byte.
size_t BlockFinder::FrameOffset(const char* in_buffer) const {
  return static_cast<size_t>(origin_.data() - frame_text_.data()) + static_cast<size_t>(in_buffer - buffer_.data());
}

void BlockFinder::Add(const BlockPlace& place, const StoredBlock& block) {
  // A block the record ends before has no place to be replaced.
  if (block.source.data() == nullptr) return;
  FoundBlock found;
  found.place = place;
  std::string_view source = block.source;
  const size_t lead = source.find_first_not_of(' ');
  if (lead == std::string_view::npos) return;
  source.remove_prefix(lead);
  found.begin = FrameOffset(source.data());
  if (block.Failed()) {
    found.readable = false;
    found.error = block.error;
    // An unreadable block has no known end, so its range is empty.
    found.end = found.begin;
  } else {
    // Read again as the loader read it: the block ends with the last token
    // the reader took.
    TokenCursor cursor = TokenCursor::Borrow(source);
    ErrorState error;
    // The visitor does nothing; only where the cursor stops matters.
    VisitOperations(cursor, error, [](const CModuleCommand&) {});
    std::string_view rest = cursor.RestText();
    size_t end = static_cast<size_t>(rest.data() - source.data());
    while (end > 0 && source[end - 1] == ' ') --end;
    found.end = found.begin + end;
    found.count = block.count;
  }
  blocks_.push_back(std::move(found));
}

void BlockFinder::AddToEnd(const BlockPlace& place, std::string_view count_token, const StoredBlock& block) {
  FoundBlock found;
  found.place = place;
  found.begin = FrameOffset(count_token.data());
  std::string_view rest = buffer_.substr(static_cast<size_t>(count_token.data() - buffer_.data()));
  const size_t last = rest.find_last_not_of(' ');
  // Trailing spaces stay outside the range.
  found.end = found.begin + (last == std::string_view::npos ? count_token.size() : last + 1);
  if (block.Failed()) {
    found.readable = false;
    found.error = block.error;
  } else {
    found.count = block.count;
  }
  blocks_.push_back(std::move(found));
}

}  // namespace zce
