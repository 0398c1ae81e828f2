// Module_System_Code statements to Text_Code (page form).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/error_state.h"

namespace zce {

class CModuleDatabase;
class ModuleSystemNames;
struct ConversionContext;

// As many as a stored operation holds: what the converter prints reads back.
inline constexpr int kMaxStatementParameters = 20;

// One parsed tuple; texts as written, white space removed.
struct Statement {
  std::string name;
  std::vector<std::string> parameters;
  int32_t parameter_count() const { return static_cast<int32_t>(parameters.size()); }
};

using StatementList = std::vector<Statement>;

// No list on failure, with error naming the statement and why.
std::optional<StatementList> SplitStatements(std::string_view text, ErrorState& error);
// The statements handed to take one at a time, in order, until it returns
// false; false on a failure of the split (error set), after the statements
// before it were taken.
bool ForEachStatement(std::string_view text, ErrorState& error, const std::function<bool(Statement&&)>& take);
// Decimal code text, or empty when the name is not an operation; the user's
// codes first (null: the built-in ones).
std::string OperationCode(std::string_view name, const ModuleSystemNames* user);
// Decimal value text, or empty when the text cannot be resolved. Local names
// go into context's slots, the user's constants come from its names.
std::string ResolveParameter(const CModuleDatabase& database, std::string_view text, ConversionContext& context);
// Slot of the local variable name (colon included), adding it when new.
int32_t InternLocalName(std::string_view name, ConversionContext& context);
// Text_Code page text (every token followed by one space) or one error line.
std::string ConvertModuleCodeToText(std::string_view text, const CModuleDatabase& database,
                                    ConversionContext& context);

}  // namespace zce
