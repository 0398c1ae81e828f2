#include "files/code/simple_triggers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "codec/format.h"
#include "codec/vocabulary.h"
#include "files/text_out.h"
#include "model/database.h"
#include "model/output.h"

namespace zce {

namespace {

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
// whether a block is read; the block runs to the end of the line.
std::unique_ptr<CModuleSimpleTrigger> ParseLine(std::string_view record_text, int32_t index) {
  auto trigger = std::make_unique<CModuleSimpleTrigger>();
  trigger->index = index;
  TokenCursor cursor = TokenCursor::OpenRecord(record_text);
  trigger->interval = cursor.NextFloat();
  if (cursor.HasToken() && cursor.NextInteger() > 0 && cursor.HasToken()) {
    trigger->block = ReadOperationsFromText(cursor.RestText());
    if (!trigger->block) trigger->block_error = Context().read_error;
  }
  return trigger;
}

}  // namespace

const FrameLayout kSimpleTriggersLayout{.header = "simple_triggers_file", .framing = Framing::kLines, .lines = 1};

std::unique_ptr<RecordList<CModuleSimpleTrigger>> LoadSimpleTriggers(const std::filesystem::path& path,
                                                                     LoadFailure* failure) {
  return LoadLineRecords<CModuleSimpleTrigger>(path, kSimpleTriggersLayout, failure, ParseLine);
}

std::unique_ptr<CModuleSimpleTrigger> ReadEmbeddedSimpleTrigger(TokenCursor& cursor, int32_t index) {
  auto trigger = std::make_unique<CModuleSimpleTrigger>();
  trigger->index = index;
  trigger->interval = cursor.NextFloat();
  if (cursor.HasToken()) trigger->block = ReadBlock(cursor, trigger->block_error);
  return trigger;
}

std::string IntervalText(double interval) {
  if (interval < 0.0 || interval > 100000.0) {
    // Only a value the name stands for exactly takes the name.
    const float narrow = static_cast<float>(interval);
    if (static_cast<double>(narrow) == interval) {
      if (const char* name = FindIntervalName(narrow)) return name;
    }
    // No name: the number itself, as every other interval. Python has no
    // literal for infinity.
    if (std::isinf(interval)) return interval < 0.0 ? "float('-inf')" : "float('inf')";
  }
  // Nor for NaN, which "%f" would print as a bare name.
  if (std::isnan(interval)) return "float('nan')";
  std::string text;
  AppendFixed(text, interval);
  return text;
}

OperationListPtr ReadBlock(TokenCursor& cursor, ErrorState& error) {
  OperationListPtr block = ReadOperations(cursor);
  error = block ? ErrorState{} : Context().read_error;
  return block;
}

std::string FormatBlock(const OperationList* block, const ErrorState& error, const CModuleDatabase& database,
                        int32_t level) {
  if (block) return FormatOperations(block, database, level);
  if (error.line == 0) return {};
  char text[160];
  int n = std::snprintf(text, sizeof text, "Error found on line %d: %s", error.line, error.message);
  std::string result(level > 0 ? static_cast<size_t>(level) * 4 : 0, ' ');
  result += "# ";
  result.append(text, n > 0 ? std::min(static_cast<size_t>(n), sizeof text - 1) : 0);
  result += "\r\n";
  return result;
}

void PutStatements(OutputFile& out, const CModuleDatabase& database, int32_t level,
                   const std::function<void(const OperationVisitor&)>& read) {
  std::string chunk;
  StatementPrinter printer(database, level);
  read([&](const CModuleCommand& command) {
    printer.Print(command, chunk);
    if (chunk.size() >= (1 << 16)) {
      out.put(chunk);
      chunk.clear();
    }
  });
  printer.Finish();
  out.put(chunk);
}

void PutBlock(OutputFile& out, const OperationList* block, const ErrorState& error, const CModuleDatabase& database,
              int32_t level) {
  if (!block) {
    out.put(FormatBlock(block, error, database, level));
    return;
  }
  PutStatements(out, database, level, [&](const OperationVisitor& visit) {
    for (const CModuleCommand& command : *block) visit(command);
  });
}

bool WriteSimpleTriggers(const CModuleDatabase& database, std::string_view text_file_name,
                         const std::filesystem::path& output_path) {
  OutputFile out(output_path);
  if (!out.ok()) return false;
  LoadFailure* report = ReportFor(nullptr);
  std::optional<Frame> frame = OpenFrame(database.FilePath(text_file_name), kSimpleTriggersLayout, report);
  if (!frame) return false;
  out.put(kPreamble);
  // Each line is written as it is read, its block read twice and never held
  // (as scripts are), so that a huge block costs no more than its text.
  bool whole = ForEachRecordText(*frame, kSimpleTriggersLayout, [&](std::string_view record_text, int32_t) {
    TokenCursor cursor = TokenCursor::OpenRecord(record_text);
    out.put("(").put(IntervalText(static_cast<float>(cursor.NextFloat()))).put(",\r\n[\r\n");
    if (cursor.HasToken() && cursor.NextInteger() > 0 && cursor.HasToken()) {
      if (VisitOperationsFromText(cursor.RestText(), [](const CModuleCommand&) {})) {
        PutStatements(out, database, 1,
                      [&](const OperationVisitor& visit) { VisitOperationsFromText(cursor.RestText(), visit); });
      } else {
        out.put(FormatBlock(nullptr, Context().read_error, database, 1));
      }
    }
    out.put("\r\n]),\r\n\r\n");
    return true;
  }, report);
  if (!whole) return false;
  out.put("\r\n]");
  return out.Commit();
}

}  // namespace zce
