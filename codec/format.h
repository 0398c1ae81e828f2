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
// Null list: the read error line, or empty. Sets database.operation_count.
std::string FormatOperations(const OperationList* list, CModuleDatabase& database, int32_t initial_level);
std::string ConvertTextToModuleCode(std::string_view page_text, CModuleDatabase& database);

}  // namespace zce
