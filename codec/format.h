// Operation list to Module_System_Code statements.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codec/operations.h"

namespace zce {

class CModuleDatabase;

std::string OperationName(uint32_t opcode);
// "Error found on line <line>: <message>"
std::string ErrorLineText(int32_t line, std::string_view message);
// Null list: the read error line, or empty. Sets Context().operation_count.
std::string FormatOperations(const OperationList* list, const CModuleDatabase& database, int32_t initial_level);

// The statements of a block one operation at a time, as FormatOperations
// prints them, for blocks that are printed as they are read.
class StatementPrinter {
 public:
  StatementPrinter(const CModuleDatabase& database, int32_t initial_level) : database_(database), level_(initial_level) {}
  void Print(const CModuleCommand& command, std::string& out);
  // Sets Context().operation_count.
  void Finish();

 private:
  const CModuleDatabase& database_;
  int32_t level_;
  int32_t count_ = 0;
};
std::string ConvertTextToModuleCode(std::string_view page_text, const CModuleDatabase& database);

}  // namespace zce
