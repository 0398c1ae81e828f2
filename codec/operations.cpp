#include "codec/operations.h"

#include <algorithm>
#include <string>

#include "model/state.h"

namespace zce {
namespace {

constexpr const char* kWrongParameterCount = "Invalid Operation - Wrong Number of Parameters";
constexpr const char* kLackOfParameters = "Invalid Operation - Lack of Parameters";

void SetReadError(int32_t line, const char* message) {
  Process().read_error.line = line;
  Process().read_error.message = message;
}

// Reads operations until `limit` are read or the tokens run out. Shared by the
// file form (limit = count) and the page form (no limit).
OperationListPtr ReadCommands(TokenCursor& cursor, int64_t limit) {
  auto list = std::make_unique<OperationList>();
  int32_t operation_number = 0;
  for (int64_t read = 0; read < limit; ++read) {
    if (!cursor.HasToken()) break;
    std::string_view opcode_token = cursor.Next();
    if (!cursor.HasToken()) break;  // a trailing opcode without its count is dropped
    ++operation_number;
    CModuleCommand command;
    command.opcode = static_cast<uint32_t>(static_cast<uint64_t>(ParseInt64(opcode_token)));
    int32_t parameter_count = cursor.NextInteger();
    if (parameter_count > kMaxParameters) {
      SetReadError(operation_number, kWrongParameterCount);
      return nullptr;
    }
    if (parameter_count < 0) parameter_count = 0;
    command.parameters.reserve(static_cast<size_t>(parameter_count));
    for (int32_t i = 0; i < parameter_count; ++i) {
      if (!cursor.HasToken()) {
        SetReadError(operation_number, kLackOfParameters);
        return nullptr;
      }
      command.parameters.push_back(cursor.NextInt64());
    }
    list->push_back(std::move(command));
  }
  list->shrink_to_fit();  // blocks are kept whole until written
  return list;
}

bool IsTrimmedSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

OperationListPtr ReadOperations(TokenCursor& cursor) {
  SetReadError(0, "No Error");
  if (!cursor.HasToken()) return nullptr;
  int32_t count = cursor.NextInteger();
  if (count == 0) return nullptr;
  if (count < 0) {
    SetReadError(0, "Invalid Operation Count");
    return nullptr;
  }
  return ReadCommands(cursor, count);
}

OperationListPtr ReadOperationsFromText(std::string_view text) {
  SetReadError(0, "No Error");
  // Line breaks and tabs separate numbers, as spaces do: a block pasted one
  // operation per line must not join the last number of a line to the next.
  std::string copy(text);
  bool number_seen = false;
  for (size_t i = 0; i < copy.size(); ++i) {
    char& c = copy[i];
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    const bool starts = i == 0 || copy[i - 1] == ' ';
    const size_t digit = (c == '-' || c == '+') ? i + 1 : i;
    if (starts && digit < text.size() && text[digit] >= '0' && text[digit] <= '9') number_seen = true;
  }
  std::string_view trimmed = copy;
  while (!trimmed.empty() && IsTrimmedSpace(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && IsTrimmedSpace(trimmed.back())) trimmed.remove_suffix(1);
  // Words without a single number are no block at all.
  if (!trimmed.empty() && !number_seen) {
    SetReadError(1, "No Operation Found");
    return nullptr;
  }
  TokenCursor cursor = TokenCursor::Borrow(trimmed);
  return ReadCommands(cursor, INT64_MAX);
}

}  // namespace zce
