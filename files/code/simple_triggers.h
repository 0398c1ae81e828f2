// simple_triggers.txt: interval plus operation block, also embedded in the
// records of items, map icons, scene props and presentations.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "codec/operations.h"
#include "model/record.h"
#include "model/context.h"
#include "model/text_reader.h"

namespace zce {

class CModuleDatabase;
class OutputFile;

class CModuleSimpleTrigger : public CModuleObject {
 public:
  double interval = 0.0;  // check interval, a negative event code, or ti_once
  OperationListPtr block;
  ErrorState block_error;  // why the block is absent, when it could not be read
};

std::unique_ptr<RecordList<CModuleSimpleTrigger>> LoadSimpleTriggers(const std::filesystem::path& path,
                                                                     LoadFailure* failure = nullptr);
// Interval token, then a counted block. Never null.
std::unique_ptr<CModuleSimpleTrigger> ReadEmbeddedSimpleTrigger(TokenCursor& cursor, int32_t index);

// Event codes and ti_once by their ti_ names, other intervals with "%f".
std::string IntervalText(double interval);

// ReadOperations, keeping the read error state of this block in error (the
// default state when a list came back).
OperationListPtr ReadBlock(TokenCursor& cursor, ErrorState& error);

// A stored block as the writers print it: the statement lines, or for an
// absent block that failed to read, one comment line naming the error, so the
// output stays valid Python. Nothing for an empty or missing block.
std::string FormatBlock(const OperationList* block, const ErrorState& error, const CModuleDatabase& database,
                        int32_t level);
// The same, written to out as it is formatted, so that a huge block is never
// held as text.
void PutBlock(OutputFile& out, const OperationList* block, const ErrorState& error, const CModuleDatabase& database,
              int32_t level);
// Prints each operation that read hands to its visitor, in chunks, into out.
using OperationVisitor = std::function<void(const CModuleCommand&)>;
void PutStatements(OutputFile& out, const CModuleDatabase& database, int32_t level,
                   const std::function<void(const OperationVisitor&)>& read);

bool WriteSimpleTriggers(const CModuleDatabase& database, std::string_view text_file_name,
                         const std::filesystem::path& output_path);

}  // namespace zce
