// Module_System_Code statements to Text_Code (page form).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zce {

class CModuleDatabase;

inline constexpr int kMaxStatementParameters = 10;

// One parsed tuple; texts as written, white space removed.
struct Statement {
  std::string name;
  std::vector<std::string> parameters;
  int32_t parameter_count() const { return static_cast<int32_t>(parameters.size()); }
};

using StatementList = std::vector<Statement>;

// No list on failure, with the statement error state set.
std::optional<StatementList> SplitStatements(std::string_view text);
// Decimal code text, or empty when the name is not an operation.
std::string OperationCode(std::string_view name);
// Decimal value text, or empty when the text cannot be resolved.
std::string ResolveParameter(const CModuleDatabase& database, std::string_view text);
// Slot of the local variable name (colon included), adding it when new.
int32_t InternLocalName(std::string_view name);
// Text_Code page text (every token followed by one space) or one error line.
std::string ConvertModuleCodeToText(std::string_view text, const CModuleDatabase& database);

}  // namespace zce
