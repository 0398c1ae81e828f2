#include "model/display_text.h"
#include "model/frames.h"
#include "model/load_failure.h"
#include "model/record_walk.h"
#include "model/text_pieces.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "model/token_cursor.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

using namespace std::literals;

const CodePage kCodePage{};

// What a walk over a file gives: the records it kept, the report, the result
// (false when the file could not be opened as a frame).
struct Walked {
  bool ok = false;
  std::vector<std::string> records;
  std::vector<std::string> report;

  bool operator==(const Walked&) const = default;
};

// Reads an id and two numbers, so that records note what they run into.
bool Keep(Walked& walked, std::string_view text, int32_t index) {
  TokenCursor cursor = TokenCursor::OpenRecord(text, kCodePage);
  cursor.Next();
  cursor.NextInteger();
  cursor.NextInteger();
  walked.records.push_back(std::to_string(index) + ":" + std::string(text));
  return !text.starts_with('-');
}

Walked Whole(const std::filesystem::path& path, const FrameLayout& layout) {
  Walked walked;
  LoadFailure failure;
  std::optional<Frame> frame = OpenFrame(path, layout, kCodePage, &failure);
  if (frame) {
    walked.ok = ForEachRecordText(
        *frame, layout, [&](std::string_view text, int32_t index) { return Keep(walked, text, index); }, &failure);
  }
  walked.report = failure.Lines();
  return walked;
}

Walked InPieces(const std::filesystem::path& path, const FrameLayout& layout, size_t piece_size) {
  Walked walked;
  LoadFailure failure;
  std::optional<PieceFrame> frame = OpenPieceFrame(path, layout, &failure, piece_size);
  if (frame) {
    walked.ok = ForEachRecordPiece(
        *frame, layout, [&](std::string_view text, int32_t index) { return Keep(walked, text, index); }, &failure);
  }
  walked.report = failure.Lines();
  // A file that fails as it is read keeps none of what was walked.
  if (!walked.ok && frame && frame->reader.Failed()) walked.records.clear();
  return walked;
}

const FrameLayout kLayouts[] = {
    {"scriptsfile", Framing::kLines, 1},
    {"scriptsfile", Framing::kLines, 2},
    {"scriptsfile", Framing::kBlankLine},
    {"", Framing::kLines, 1},
    {"", Framing::kBlankLine, 1, true},
};

// Every piece size reads a file as the whole text does: records split
// across pieces, line ends split between them, reports and their lines.
TEST(PieceReader, ReadsAsTheWholeText) {
  test::TempDir dir;
  const std::string big(5000, 'x');
  const std::string_view cases[] = {
      "scriptsfile\r\n3\r\na 1 2\r\nb 3 4\r\n\r\nc 5 6\r\n",
      "scriptsfile\n3\na 1 2\nb 3 4\n\nc 5 6\n",
      "scriptsfile\r3\ra 1 2\rb 3 4\r\rc 5 6\r",
      "scriptsfile\r\n2\r\na 1\r\n\r\nb 99999999999 2\r\n\r\n   \r\n",
      "scriptsfile\r\n2\r\na 1 2\r\n\r\nb 3",          // last record cut
      "scriptsfile\r\n5\r\na 1 2\r\n\r\nb 3 4\r\n",      // fewer than declared
      "scriptsfile\r\n1\r\na 1 2\r\n\r\nb 3 4\r\n",      // more than declared
      "scriptsfile\r\n2\r\na 1 2\r\n\r\nb 3 4\r\n\r\n\0"sv,  // a zero byte after the records
      "scriptsfile\r\n2\r\na 1 2\r\n\r\nb \0 4\r\n"sv,
      "scriptsfile\r\nx\r\na 1 2\r\n\0"sv,               // a bad count and a zero byte
      "scriptsfile\r\nx\r\na 1 2\r\n",
      "scriptsfile\r\n",
      "scriptsfile",
      "3\r\na 1 2\r\nb 3 4\r\n\r\nc 5 6\r\n",
      "",
      "  \r\n \r\n",
      "scriptsfile\r\n2\r\n-a 1 2\r\nb x 4\r\n\r\n-c 5 6\r\nd 7 8",
  };
  std::vector<std::string> texts(std::begin(cases), std::end(cases));
  texts.push_back("scriptsfile\r\n2\r\na " + big + "\r\n\r\nb 1 2 " + big + "\r\n");
  // Random texts of records, numbers and every kind of line end.
  std::mt19937 random(29);
  const std::string_view parts[] = {"a", "1", "-b", " ", "\r", "\n", "\r\n", "\r\n\r\n", "12345678901", "x y"};
  for (int i = 0; i < 150; ++i) {
    std::string text = i % 2 ? "scriptsfile\r\n" : "";
    text += std::to_string(random() % 8) + (i % 3 ? "\r\n" : "\n");
    for (int n = static_cast<int>(random() % 40); n > 0; --n) text += parts[random() % std::size(parts)];
    texts.push_back(std::move(text));
  }
  for (size_t t = 0; t < texts.size(); ++t) {
    std::string name = "f";
    name += std::to_string(t);
    const std::filesystem::path path = dir.Write(name, texts[t]);
    for (const FrameLayout& layout : kLayouts) {
      const Walked whole = Whole(path, layout);
      for (size_t piece : {1, 2, 3, 7, 64, 1 << 20}) {
        EXPECT_EQ(InPieces(path, layout, piece), whole)
            << "text " << t << " \"" << ShownToken(texts[t], 200) << "\", piece " << piece << ", "
            << (layout.framing == Framing::kBlankLine ? "blank lines" : "lines ") << layout.lines;
      }
    }
  }
}

TEST(PieceReader, WindowHoldsARecordAndAPiece) {
  test::TempDir dir;
  std::string text = "scriptsfile\r\n300\r\n";
  for (int i = 0; i < 300; ++i) text += "record_" + std::to_string(i) + " " + std::string(100, 'x') + "\r\n";
  const std::filesystem::path path = dir.Write("f.txt", text);
  const FrameLayout layout{"scriptsfile", Framing::kLines, 1};
  std::optional<PieceFrame> frame = OpenPieceFrame(path, layout, nullptr, 256);
  ASSERT_TRUE(frame);
  size_t widest = 0;
  int records = 0;
  ForEachRecordPiece(
      *frame, layout,
      [&](std::string_view, int32_t) {
        widest = std::max(widest, frame->reader.Text().size());
        ++records;
        return true;
      },
      nullptr);
  EXPECT_EQ(records, 300);
  EXPECT_LE(widest, 256u + 2 * 120u);
}

}  // namespace
}  // namespace zce
