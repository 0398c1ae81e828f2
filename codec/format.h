// Operation list to Module_System_Code statements.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codec/operations.h"
#include "model/context.h"

namespace zce {

class CModuleDatabase;

class ModuleSystemNames;

// The operation's name, the user's names first (null: the built-in ones).
std::string OperationName(uint32_t opcode, const ModuleSystemNames* names);
// Null list: the read error line, or empty. Sets context.operation_count.
std::string FormatOperations(const OperationList* list, const CModuleDatabase& database, int32_t initial_level,
                             ConversionContext& context);

// The statements of a block one operation at a time, as FormatOperations
// prints them, for blocks that are printed as they are read.
struct OperationInfoCache;

class StatementPrinter {
 public:
  StatementPrinter(const CModuleDatabase& database, int32_t initial_level, ConversionContext& context);
  void Print(const CModuleCommand& command, std::string& out);
  // Sets the context's operation_count.
  void Finish();

 private:
  const CModuleDatabase& database_;
  ConversionContext& context_;
  int32_t level_;
  int32_t count_ = 0;
  OperationInfoCache& infos_;  // this thread's
};
std::string ConvertTextToModuleCode(std::string_view page_text, const CModuleDatabase& database,
                                    ConversionContext& context);

}  // namespace zce
