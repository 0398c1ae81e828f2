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
// The statements of list, one a line; a null list gives none. Its count is
// the list's size.
std::string FormatOperations(const OperationList* list, const CModuleDatabase& database, int32_t initial_level,
                             ConversionContext& context);

// The statements of a block one operation at a time, as FormatOperations
// prints them, for blocks that are printed as they are read.
struct OperationInfoCache;

class StatementPrinter {
 public:
  StatementPrinter(const CModuleDatabase& database, int32_t initial_level, ConversionContext& context);
  void Print(const CModuleCommand& command, std::string& out);
  // Operations printed so far.
  int32_t count() const { return count_; }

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
