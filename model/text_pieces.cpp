#include "model/text_pieces.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/line_ends.h"
#include "model/module_text.h"
#include "model/platform.h"

namespace zce {

bool PieceReader::Open(const std::filesystem::path& path, std::string_view header, LoadFailure& failure,
                       size_t piece_size) {
  file_ = PathToUtf8(path.filename());
  piece_size_ = std::max<size_t>(piece_size, 1);
  if (!OpenModuleStream(path, header, failure, in_, left_)) return false;
  if (!AtEnd() && !More(0)) {
    failure = failure_;
    return false;
  }
  return true;
}

void PieceReader::Fail(LoadFailure::Kind kind, std::string system_reason) {
  failure_ = LoadFailure::Of(kind, file_);
  failure_.system_reason = std::move(system_reason);
}

bool PieceReader::Read(char* into, size_t bytes) {
  errno = 0;
  in_.read(into, static_cast<std::streamsize>(bytes));
  if (in_.gcount() != static_cast<std::streamsize>(bytes)) {
    Fail(LoadFailure::Kind::kShortRead, errno ? std::strerror(errno) : "");
    return false;
  }
  left_ -= bytes;
  return true;
}

void PieceReader::Keep(size_t keep, size_t room) {
  keep = std::min(keep, size_);
  const size_t kept = size_ - keep;
  if (keep > 0 && kept > 0) std::memmove(data_.data(), data_.data() + keep, kept);
  // Grown to what is needed only: the string's capacity grows by itself
  // seldom enough, and what lies beyond its size is never touched.
  if (data_.size() < kept + room) data_.resize(kept + room);
  size_ = kept;
}

bool PieceReader::More(size_t keep) {
  if (AtEnd() || Failed()) return false;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(left_, piece_size_));
  // Room for the '\r' held back and for the '\n' a lone one at the end gets.
  Keep(keep, want + 2);
  // A '\r' that ends a piece is held back: it may begin a "\r\n".
  if (open_cr_) data_[size_++] = '\r';
  const size_t from = size_ - (open_cr_ ? 1 : 0);
  open_cr_ = false;
  char* const piece = data_.data() + size_;
  if (!Read(piece, want)) return false;
  // The game reads no further than a zero byte: whatever follows one would
  // be lost without a word. A short read later on is said first, as when
  // the file is read whole.
  if (const void* zero = std::memchr(piece, '\0', want)) {
    const char* const at = static_cast<const char*>(zero);
    const int64_t line = line_feeds_ + std::count(static_cast<const char*>(piece), at, '\n') + 1;
    while (!AtEnd()) {
      if (!Read(piece, static_cast<size_t>(std::min<uint64_t>(left_, want)))) return false;
    }
    Fail(LoadFailure::Kind::kZeroByte);
    failure_.line = static_cast<int32_t>(line);
    return false;
  }
  size_ += want;
  if (!AtEnd() && size_ > from && data_[size_ - 1] == '\r') {
    open_cr_ = true;
    --size_;
  }
  Normalize(from);
  return true;
}

namespace {

struct LineEndCounts {
  int64_t line_feeds = 0;
  int64_t carriage_returns = 0;
  int64_t pairs = 0;  // "\r\n"
};

// The counts of one block of at most 255 bytes, summed a byte wide; pairs
// looks one byte past the block, so only where there is one.
[[gnu::always_inline]] inline void CountBlock(const unsigned char* u, size_t block, size_t pair_block,
                                              LineEndCounts& counts) {
  unsigned char lf = 0, cr = 0, pairs = 0;
  for (size_t i = 0; i < block; ++i) {
    lf += u[i] == '\n';
    cr += u[i] == '\r';
  }
  for (size_t i = 0; i < pair_block; ++i) pairs += (u[i] == '\r') & (u[i + 1] == '\n');
  counts.line_feeds += lf;
  counts.carriage_returns += cr;
  counts.pairs += pairs;
}

// In blocks of 240, a multiple of 16 that a byte can count to: the compiler
// turns a whole block into vector compares with no byte-at-a-time tail.
LineEndCounts CountLineEnds(const char* text, size_t n) {
  const auto* u = reinterpret_cast<const unsigned char*>(text);
  LineEndCounts counts;
  constexpr size_t kBlock = 240;
  size_t at = 0;
  for (; at + kBlock < n; at += kBlock) CountBlock(u + at, kBlock, kBlock, counts);
  if (at < n) CountBlock(u + at, n - at, n - at - 1, counts);
  return counts;
}

}  // namespace

// Bare line feeds and bare carriage returns become "\r\n", as
// NormalizeLineEnds makes them, with no copy when there are none.
void PieceReader::Normalize(size_t from) {
  const char* const begin = data_.data() + from;
  const char* const end = data_.data() + size_;
  // Every line feed and every carriage return is half of a "\r\n" pair in
  // the piece, or there is a lone one.
  const LineEndCounts counts = CountLineEnds(begin, static_cast<size_t>(end - begin));
  const int64_t lf = counts.line_feeds;
  line_feeds_ += lf;
  const bool lone = lf != counts.pairs || counts.carriage_returns != counts.pairs;
  if (!lone) text_line_feeds_ += lf;
  if (lone) {
    std::string made;
    made.reserve(static_cast<size_t>(end - begin) + static_cast<size_t>(end - begin) / 8);
    AppendWithLineEnds(made, std::string_view(begin, static_cast<size_t>(end - begin)));
    size_ = from;
    Keep(0, made.size());
    std::memcpy(data_.data() + size_, made.data(), made.size());
    size_ += made.size();
    text_line_feeds_ += std::count(made.begin(), made.end(), '\n');
  }
  for (size_t i = size_; i > from; --i) {
    if (data_[i - 1] != ' ') {
      last_nonblank_ = data_[i - 1];
      break;
    }
  }
}

int32_t PieceReader::FirstLine() const {
  const std::string_view text = Text();
  return static_cast<int32_t>(text_line_feeds_ - std::count(text.begin(), text.end(), '\n') + 1);
}

namespace {

// The window holds the first lines whole: the header line, the count line
// and whether any text follows the header line.
bool HoldHead(PieceReader& reader, const FrameLayout& layout) {
  const bool after_first = !layout.header.empty() || layout.skip_first_line;
  for (;;) {
    const std::string_view text = reader.Text();
    size_t from = 0;
    if (after_first) {
      const size_t lf = text.find('\n');
      from = lf == std::string_view::npos ? text.size() : lf + 1;
    }
    const size_t first_text = text.find_first_not_of(" \r\n\t", from);
    if (first_text != std::string_view::npos && text.find('\n', first_text) != std::string_view::npos) return true;
    if (reader.AtEnd()) return true;
    if (!reader.More(0)) return !reader.Failed();
  }
}

}  // namespace

std::optional<PieceFrame> OpenPieceFrame(const std::filesystem::path& path, const FrameLayout& layout,
                                         LoadFailure* failure, size_t piece_size) {
  PieceFrame frame;
  LoadFailure why_not;
  auto failed = [&](const LoadFailure& why) -> std::optional<PieceFrame> {
    if (failure) *failure = why;
    return std::nullopt;
  };
  if (!frame.reader.Open(path, layout.header, why_not, piece_size)) return failed(why_not);
  frame.file = PathToUtf8(path.filename());
  // After line ends are made "\r\n" there is no lone '\r' left for
  // lone_cr_to_lf to turn.
  if (!HoldHead(frame.reader, layout)) return failed(frame.reader.Failure());
  std::string why = ReadFrameHead(frame.reader.Text(), layout, frame.position, frame.count);
  if (!why.empty()) {
    // A zero byte anywhere in the file is said first.
    while (frame.reader.More(frame.reader.Text().size())) {
    }
    if (frame.reader.Failed()) return failed(frame.reader.Failure());
    ReportBadCount(failure, frame.file, std::move(why));
    return std::nullopt;
  }
  if (failure) *failure = LoadFailure{};
  return frame;
}

bool HoldRecord(PieceFrame& frame, const FrameLayout& layout, size_t& position, RecordWalk& walk) {
  PieceReader& reader = frame.reader;
  size_t from = position;  // where the search goes on
  int lines_seen = 0;
  size_t blank_line = std::string_view::npos;
  for (;;) {
    const std::string_view text = reader.Text();
    if (layout.framing == Framing::kBlankLine) {
      if (blank_line == std::string_view::npos) {
        blank_line = text.find("\n\r\n", from);
        if (blank_line == std::string_view::npos) from = std::max(position, text.size() >= 2 ? text.size() - 2 : 0);
      }
      // The blanks and line ends after the record are stepped over too.
      if (blank_line != std::string_view::npos && text.find_first_not_of(" \r\n", blank_line + 3) != std::string_view::npos) {
        return true;
      }
    } else {
      while (lines_seen < layout.lines) {
        const size_t lf = text.find('\n', from);
        if (lf == std::string_view::npos) break;
        ++lines_seen;
        from = lf + 1;
      }
      if (lines_seen == layout.lines) return true;
      from = text.size();
    }
    if (reader.AtEnd()) return true;
    const size_t keep = position;
    if (!reader.More(keep)) return !reader.Failed();
    walk.Rebase(reader.Text());
    from -= keep;
    if (blank_line != std::string_view::npos) blank_line -= keep;
    position = 0;
  }
}

bool RestHasText(PieceFrame& frame, size_t position, RecordWalk& walk) {
  PieceReader& reader = frame.reader;
  bool text_left = HasTextLeft(reader.Text(), position);
  if (reader.AtEnd()) return text_left;
  walk.KeepRecordLine();
  // A zero byte anywhere in the file fails it: read to the end.
  while (reader.More(reader.Text().size())) text_left = text_left || HasTextLeft(reader.Text(), 0);
  return text_left;
}

}  // namespace zce
