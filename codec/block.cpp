/*
 * Reads operation blocks and prints them as statements, in two steps or in a single pass. The
 * two-step path fills a StoredBlock with a list, a text location or a bare count, and VisitBlock
 * later feeds what was kept to a StatementPrinter. The single-pass path prints while it reads and
 * withdraws the text when the block turns out broken. A block ends up either present with its
 * count or absent with its error. A located block only borrows its text, which must stay alive
 * until the block is printed.
 */
#include "codec/block.h"

#include <cmath>

#include "codec/format.h"
#include "codec/vocabulary.h"
#include "model/context.h"
#include "model/output.h"
#include "model/text_out.h"
#include "model/thread_scratch.h"

namespace zce {

// Being absent is not enough: a default StoredBlock, or one read without an error being set, is
// not present either.
bool StoredBlock::Failed() const {
  return !present && error.failed;
}

namespace {

// Both forms: kept as a list, or read through with nothing kept, so that a
// huge block costs no more than its text.
template <class ReadList, class Visit>
StoredBlock ReadStored(BlockKeep keep, std::string_view location, ReadList read_list, Visit visit) {
  StoredBlock block;
  ErrorState error;
  if (keep == BlockKeep::kOperations) {
    block.operations = read_list(error);
    block.present = block.operations != nullptr;
    if (block.present) block.count = block.operations->size();
  } else {
    // Operations pass through one at a time and only the tally stays; the reader's return value,
    // not the tally, decides whether the block is present.
    block.present = visit(error, [&block](const CModuleCommand&) { ++block.count; });
    // Empty and broken blocks keep their place too, for an edit in place.
    if (keep == BlockKeep::kLocation) block.source = location;
  }
  // Operations before the broken one have already been tallied here, so the count is reset: an
  // absent block reports 0.
  if (!block.present) {
    block.error = error;
    block.count = 0;
  }
  return block;
}

}  // namespace

StoredBlock ReadBlock(TokenCursor& cursor, BlockKeep keep) {
  return ReadStored(
      keep, cursor.RestText(), [&](ErrorState& error) { return ReadOperations(cursor, error); },
      [&](ErrorState& error, const OperationVisitor& visit) { return VisitOperations(cursor, error, visit); });
}

StoredBlock ReadBlockFromText(std::string_view text, BlockKeep keep) {
  StoredBlock block = ReadStored(
      keep, text, [&](ErrorState& error) { return ReadOperationsFromText(text, error); },
      [&](ErrorState& error, const OperationVisitor& visit) { return VisitOperationsFromText(text, error, visit); });
  // VisitBlock picks its parser by this flag; without it the page's first opcode would be taken
  // for an operation count.
  block.page_form = true;
  return block;
}

// A list is walked directly, a located block is parsed again from its text. A block read with
// kCheck has neither, so nothing is visited.
void VisitBlock(const StoredBlock& block, const std::function<void(const CModuleCommand&)>& visit) {
  if (block.operations) {
    for (const CModuleCommand& command : *block.operations) visit(command);
  } else if (block.present && !block.source.empty()) {
    // The block is marked present only after a whole read of this same text, so the error of the
    // second read is not looked at.
    ErrorState error;
    if (block.page_form) {
      VisitOperationsFromText(block.source, error, visit);
    } else {
      TokenCursor cursor = TokenCursor::Borrow(block.source);
      VisitOperations(cursor, error, visit);
    }
  }
}

std::string BlockErrorLine(const ErrorState& error, int32_t level) {
  if (error.line == 0) return {};
  std::string result(level > 0 ? static_cast<size_t>(level) * 4 : 0, ' ');
  result += "# ";
  result += ErrorLineText(error.line, error.message);
  result += "\r\n";
  return result;
}

int32_t PrintStatements(const CModuleDatabase& database, int32_t level, ConversionContext& context,
                        const std::function<void(const OperationVisitor&)>& read,
                        const std::function<void(std::string_view)>& put) {
  std::string chunk;
  StatementPrinter printer(database, level, context);
  read([&](const CModuleCommand& command) {
    printer.Print(command, chunk);
    // The size is tested only between statements, so a piece ends at a line end and may pass 65536
    // bytes by part of one statement.
    if (chunk.size() >= (1 << 16)) {
      put(chunk);
      chunk.clear();
    }
  });
  if (!chunk.empty()) put(chunk);
  return printer.count();
}

void PutStatements(OutputFile& out, const CModuleDatabase& database, int32_t level, ConversionContext& context,
                   const std::function<void(const OperationVisitor&)>& read) {
  PrintStatements(database, level, context, read, [&](std::string_view piece) { out.put(piece); });
}

void PutBlock(OutputFile& out, const StoredBlock& block, const CModuleDatabase& database, int32_t level,
              ConversionContext& context) {
  // An absent block without an error line puts an empty string, so nothing appears for it.
  if (!block) {
    out.put(BlockErrorLine(block.error, level));
    return;
  }
  PutStatements(out, database, level, context, [&](const OperationVisitor& visit) { VisitBlock(block, visit); });
}

namespace {
struct PrintChunk {
  std::string text;
};

// What ReadAndPutBlock and ReadAndPutBlockFromText share: visit_all reads
// the block, handing each operation to its visitor.
template <class VisitAll>
StoredBlock ReadAndPut(StoredBlock block, OutputFile& out, const CModuleDatabase& database, int32_t level,
                       ConversionContext& context, BlockOpening opening, VisitAll visit_all) {
  constexpr size_t kMostHeld = size_t{4} << 20;
  ErrorState error;
  // Kept from block to block: most blocks are a few lines.
  std::string& chunk = ThreadScratch::Get<PrintChunk>().text;
  // The buffer is shared by all blocks of this thread and may still hold the last piece of the
  // previous one.
  chunk.clear();
  StatementPrinter printer(database, level, context);
  out.Hold(kMostHeld);
  // One reference captured: the visitor then fits in the std::function, which
  // allocates for more.
  struct Sink {
    StoredBlock& block;
    OutputFile& out;
    StatementPrinter& printer;
    std::string& chunk;
  } sink{block, out, printer, chunk};
  block.present = visit_all(error, [&sink](const CModuleCommand& command) {
    ++sink.block.count;
    // Counting comes before this test and the reader runs on, so a block too large to hold is
    // still counted and checked to its end; only printing stops.
    if (sink.out.Lost()) return;
    sink.printer.Print(command, sink.chunk);
    if (sink.chunk.size() >= (1 << 16)) {
      sink.out.put(sink.chunk);
      sink.chunk.clear();
    }
  });
  // The lines already put belong to a broken block and must go before the error line is written.
  // The opening then sees the block with count 0 and its error.
  if (!block.present) {
    out.TakeBack();
    block.error = error;
    block.count = 0;
    if (opening) out.put(opening(block));
    out.put(BlockErrorLine(block.error, level));
    return block;
  }
  if (!chunk.empty()) out.put(chunk);
  // Asked after the last put, since that one too can exceed the limit.
  if (!out.Lost()) {
    // The opening can depend on the finished block, its count for instance, yet has to stand
    // before lines that are already put.
    if (opening) out.PutBeforeHeld(opening(block));
    out.Keep();
    return block;
  }
  // Too large to hold: it has been checked, so it is printed from its text.
  out.TakeBack();
  if (opening) out.put(opening(block));
  // This second pass makes its own StatementPrinter, so indentation starts from level again.
  PutBlock(out, block, database, level, context);
  return block;
}

}  // namespace

StoredBlock ReadAndPutBlock(TokenCursor& cursor, OutputFile& out, const CModuleDatabase& database, int32_t level,
                            ConversionContext& context, BlockOpening opening) {
  StoredBlock block;
  block.source = cursor.RestText();
  return ReadAndPut(std::move(block), out, database, level, context, opening,
                    [&](ErrorState& error, const OperationVisitor& visit) {
                      return VisitOperations(cursor, error, visit);
                    });
}

StoredBlock ReadAndPutBlockFromText(std::string_view text, OutputFile& out, const CModuleDatabase& database,
                                    int32_t level, ConversionContext& context) {
  StoredBlock block;
  block.source = text;
  block.page_form = true;
  return ReadAndPut(std::move(block), out, database, level, context, nullptr,
                    [&](ErrorState& error, const OperationVisitor& visit) {
                      return VisitOperationsFromText(text, error, visit);
                    });
}

std::string IntervalText(double interval) {
  if (interval < 0.0 || interval > 100000.0) {
    // Only a value the name stands for exactly takes the name.
    const float narrow = static_cast<float>(interval);
    // The round trip through float must give the same number: -25.0 survives it and is looked up,
    // -0.1 does not and is printed as a number.
    if (static_cast<double>(narrow) == interval) {
      if (const char* name = FindIntervalName(narrow)) return name;
    }
  }
  // No name: the number itself, as every other interval.
  std::string text;
  AppendFloat(text, interval);
  return text;
}

std::unique_ptr<CModuleSimpleTrigger> ReadEmbeddedSimpleTrigger(TokenCursor& cursor, int32_t index, BlockKeep keep) {
  auto trigger = std::make_unique<CModuleSimpleTrigger>();
  trigger->index = index;
  trigger->interval = cursor.NextFloat();
  // When the text ends after the interval, the block stays absent without an error and prints as
  // nothing.
  if (cursor.HasToken()) trigger->block = ReadBlock(cursor, keep);
  return trigger;
}

void PutTriggerTuples(OutputFile& out, const RecordList<CModuleSimpleTrigger>& triggers,
                      const CModuleDatabase& database, ConversionContext& context, std::string_view opening,
                      std::string_view after) {
  for (const CModuleSimpleTrigger& trigger : triggers) {
    // The closing bracket has four blanks, the statements eight, from level 2.
    out.put("    (").put(IntervalText(trigger.interval)).put(opening);
    PutBlock(out, trigger.block, database, 2, context);
    out.put("    ])").put(after);
  }
}

void ReadAndPutTriggerTuples(TokenCursor& cursor, int64_t count, OutputFile& out, const CModuleDatabase& database,
                             ConversionContext& context, std::string_view opening, std::string_view after) {
  // The count comes from the caller and may exceed what the text holds: with a count of 5 and
  // tokens for two triggers, two tuples are printed.
  for (int64_t i = 0; i < count && cursor.HasToken(); ++i) {
    out.put("    (").put(IntervalText(cursor.NextFloat())).put(opening);
    if (cursor.HasToken()) ReadAndPutBlock(cursor, out, database, 2, context);
    out.put("    ])").put(after);
  }
}

}  // namespace zce
