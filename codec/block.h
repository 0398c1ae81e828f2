// A stored operation block: its operations and why they are missing, read
// and printed the same way by every record that holds one; and the simple
// trigger that items, map icons, scene props and presentations embed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "codec/operations.h"
#include "model/context.h"
#include "model/record.h"
#include "model/token_cursor.h"

namespace zce {

class CModuleDatabase;
class OutputFile;

// What a reader keeps of a block it has read.
enum class BlockKeep {
  kOperations,  // the operation list
  kLocation,    // where it is, to be read again as it is printed: the text
                // it was read from must outlive the block
  kCheck,       // only whether it could be read: such a block prints as nothing
};

struct StoredBlock {
  OperationListPtr operations;  // kOperations; null otherwise
  std::string_view source;      // kLocation: the text from the block's count on (file form), or the page text;
                                // set for an absent block too
  bool page_form = false;       // source holds no count
  ErrorState error;             // why it is absent, when it could not be read
  bool present = false;         // read whole (kept, located or checked)
  size_t count = 0;             // its operations, whatever is kept

  explicit operator bool() const { return present; }
  const OperationList* get() const { return operations.get(); }
  const OperationList* operator->() const { return operations.get(); }
  // Absent because it could not be read.
  bool Failed() const;
};

// File form: a count, then the operations. Whatever is kept, the cursor ends
// where a full read ends.
StoredBlock ReadBlock(TokenCursor& cursor, BlockKeep keep = BlockKeep::kOperations);
// Hands each operation of a kept or located block to visit, in order.
void VisitBlock(const StoredBlock& block, const std::function<void(const CModuleCommand&)>& visit);
// Page form: no count. A located block's text must outlive it.
StoredBlock ReadBlockFromText(std::string_view text, BlockKeep keep = BlockKeep::kOperations);

// For a block that failed to read, one comment line naming the error, so the
// output stays valid Python; nothing when error names none.
std::string BlockErrorLine(const ErrorState& error, int32_t level);
// A stored block as the writers print it, written to out as it is
// formatted, so that a huge block is never held as text: the statement
// lines, or the error line. Nothing for an empty or missing block.
void PutBlock(OutputFile& out, const StoredBlock& block, const CModuleDatabase& database, int32_t level,
              ConversionContext& context);
// Reads a file-form block from cursor and prints it to out in the same pass,
// as ReadBlock with kLocation and then PutBlock would: a block that fails
// partway has its printed lines taken back and its error line put instead.
// A block printing to more than a few MiB is read through once to check it
// and printed in a second pass, so that its text is never held. opening,
// when given, names what goes before the block's lines once it is read.
using BlockOpening = std::string_view (*)(const StoredBlock& block);
StoredBlock ReadAndPutBlock(TokenCursor& cursor, OutputFile& out, const CModuleDatabase& database, int32_t level,
                            ConversionContext& context, BlockOpening opening = nullptr);
// The same for a page-form block: as ReadBlockFromText with kLocation and
// then PutBlock would. text must outlive the block.
StoredBlock ReadAndPutBlockFromText(std::string_view text, OutputFile& out, const CModuleDatabase& database,
                                    int32_t level, ConversionContext& context);
// Prints each operation that read hands to its visitor, handing put pieces
// of whole lines (about 64 KiB each); returns how many it printed.
using OperationVisitor = std::function<void(const CModuleCommand&)>;
int32_t PrintStatements(const CModuleDatabase& database, int32_t level, ConversionContext& context,
                        const std::function<void(const OperationVisitor&)>& read,
                        const std::function<void(std::string_view)>& put);
// The same, into out.
void PutStatements(OutputFile& out, const CModuleDatabase& database, int32_t level, ConversionContext& context,
                   const std::function<void(const OperationVisitor&)>& read);

// Event codes and ti_once by their ti_ names, other intervals with "%f".
std::string IntervalText(double interval);

class CModuleSimpleTrigger : public CModuleObject {
 public:
  double interval = 0.0;  // check interval, a negative event code, or ti_once
  StoredBlock block;
};

// Embedded triggers, each as "    (" interval, opening ("[" and its line
// breaks as the file lays them out), the block, "    ])", then after; written
// to out as each block is formatted.
void PutTriggerTuples(OutputFile& out, const RecordList<CModuleSimpleTrigger>& triggers,
                      const CModuleDatabase& database, ConversionContext& context, std::string_view opening,
                      std::string_view after);

// count embedded triggers read from cursor as ReadEmbeddedSimpleTrigger
// reads them and printed as PutTriggerTuples prints them, each block as it
// is read.
void ReadAndPutTriggerTuples(TokenCursor& cursor, int64_t count, OutputFile& out, const CModuleDatabase& database,
                             ConversionContext& context, std::string_view opening, std::string_view after);

// Interval token, then a counted block. Never null.
std::unique_ptr<CModuleSimpleTrigger> ReadEmbeddedSimpleTrigger(TokenCursor& cursor, int32_t index,
                                                                BlockKeep keep = BlockKeep::kOperations);

}  // namespace zce
