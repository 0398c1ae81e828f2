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
#include "model/text_reader.h"

namespace zce {

class CModuleDatabase;
class OutputFile;

struct StoredBlock {
  OperationListPtr operations;  // null when absent
  ErrorState error;             // why it is absent, when it could not be read

  explicit operator bool() const { return operations != nullptr; }
  const OperationList* get() const { return operations.get(); }
  const OperationList* operator->() const { return operations.get(); }
  // Absent because it could not be read.
  bool Failed() const;
};

// File form: a count, then the operations.
StoredBlock ReadBlock(TokenCursor& cursor);
// Page form: no count.
StoredBlock ReadBlockFromText(std::string_view text);

// For a block that failed to read, one comment line naming the error, so the
// output stays valid Python; nothing when error names none.
std::string BlockErrorLine(const ErrorState& error, int32_t level);
// A stored block as the writers print it: the statement lines, or the error
// line. Nothing for an empty or missing block.
std::string FormatBlock(const StoredBlock& block, const CModuleDatabase& database, int32_t level,
                        ConversionContext& context);
std::string FormatBlock(const OperationList* operations, const ErrorState& error, const CModuleDatabase& database,
                        int32_t level, ConversionContext& context);
// The same, written to out as it is formatted, so that a huge block is never
// held as text.
void PutBlock(OutputFile& out, const StoredBlock& block, const CModuleDatabase& database, int32_t level,
              ConversionContext& context);
// Prints each operation that read hands to its visitor, in chunks, into out.
using OperationVisitor = std::function<void(const CModuleCommand&)>;
void PutStatements(OutputFile& out, const CModuleDatabase& database, int32_t level, ConversionContext& context,
                   const std::function<void(const OperationVisitor&)>& read);

// Event codes and ti_once by their ti_ names, other intervals with "%f".
std::string IntervalText(double interval);

class CModuleSimpleTrigger : public CModuleObject {
 public:
  double interval = 0.0;  // check interval, a negative event code, or ti_once
  StoredBlock block;
};

// One embedded trigger: "    (" interval, opening ("[" and its line breaks as
// the file lays them out), the block, "    ])". Appended to out, or written
// to it as the block is formatted.
void AppendTriggerTuple(std::string& out, const CModuleSimpleTrigger& trigger, const CModuleDatabase& database,
                        ConversionContext& context, std::string_view opening);
void PutTriggerTuple(OutputFile& out, const CModuleSimpleTrigger& trigger, const CModuleDatabase& database,
                     ConversionContext& context, std::string_view opening);

// Interval token, then a counted block. Never null.
std::unique_ptr<CModuleSimpleTrigger> ReadEmbeddedSimpleTrigger(TokenCursor& cursor, int32_t index);

}  // namespace zce
