#include "codec/operations.h"

#include <algorithm>
#include <string>

#include "model/numbers.h"
#include "model/record_notes.h"

namespace zce {
namespace {

constexpr const char* kWrongParameterCount = "Invalid Operation - Wrong Number of Parameters";
constexpr const char* kLackOfParameters = "Invalid Operation - Lack of Parameters";
constexpr const char* kNumberOutOfRange = "Invalid Operation - Number Out of Range";
constexpr const char* kNotANumber = "Invalid Operation - Not a Decimal Number";

// An operation that could not be read: noted for the record being read too.
void SetReadError(ErrorState& error, int32_t line, const char* message) {
  error = {line, message, true};
  NoteBlockFailure(line, message);
}

void ClearReadError(ErrorState& error) { error = ErrorState{}; }

// Reads operations until `limit` are read or the tokens run out, handing
// each to visit. Shared by the file form (limit = count) and the page form
// (no limit); false when the block cannot be read.
template <class Visit>
bool ReadCommands(TokenCursor& cursor, int64_t limit, ErrorState& error, const Visit& visit) {
  int32_t operation_number = 0;
  CModuleCommand command;
  for (int64_t read = 0; read < limit; ++read) {
    // A counted block that runs out of operations is noted for its record;
    // a page is read to its end.
    if (limit == INT64_MAX ? cursor.AtEnd() : !cursor.HasToken()) {
      if (limit != INT64_MAX) NoteRecordRanOut();
      break;
    }
    int64_t opcode = 0;
    const DecimalRead opcode_read = cursor.NextDecimal(opcode);
    if (!cursor.HasToken()) {  // a trailing opcode without its count is dropped
      if (limit != INT64_MAX) NoteRecordRanOut();
      if (opcode_read == DecimalRead::kNotDecimal) {
        SetReadError(error, operation_number + 1, kNotANumber);
        return false;
      }
      break;
    }
    ++operation_number;
    int64_t parameter_count = 0;
    const DecimalRead count_read = cursor.NextDecimal(parameter_count);
    if (opcode_read == DecimalRead::kNotDecimal || count_read == DecimalRead::kNotDecimal) {
      SetReadError(error, operation_number, kNotANumber);
      return false;
    }
    // An opcode is a 32-bit field: a wider one would be wrapped into another.
    if (opcode_read != DecimalRead::kOk || count_read != DecimalRead::kOk || !InInt32Field(opcode) ||
        !InInt32Field(parameter_count)) {
      SetReadError(error, operation_number, kNumberOutOfRange);
      return false;
    }
    command.opcode = static_cast<uint32_t>(static_cast<uint64_t>(opcode));
    command.parameters.clear();
    if (parameter_count > kMaxParameters) {
      SetReadError(error, operation_number, kWrongParameterCount);
      return false;
    }
    if (parameter_count < 0) parameter_count = 0;
    command.parameters.reserve(static_cast<size_t>(parameter_count));
    for (int32_t i = 0; i < parameter_count; ++i) {
      if (!cursor.HasToken()) {
        SetReadError(error, operation_number, kLackOfParameters);
        return false;
      }
      int64_t parameter = 0;
      const DecimalRead read = cursor.NextDecimal(parameter);
      if (read != DecimalRead::kOk) {
        SetReadError(error, operation_number, read == DecimalRead::kNotDecimal ? kNotANumber : kNumberOutOfRange);
        return false;
      }
      command.parameters.push_back(parameter);
    }
    visit(command);
  }
  return true;
}

OperationListPtr ReadCommands(TokenCursor& cursor, int64_t limit, ErrorState& error) {
  auto list = std::make_unique<OperationList>();
  // The declared count, so the list is not grown and copied as it fills;
  // a damaged count reserves no more than a few thousand.
  constexpr int64_t kMostReserved = 4096;
  if (limit != INT64_MAX) list->reserve(static_cast<size_t>(std::min(limit, kMostReserved)));
  if (!ReadCommands(cursor, limit, error, [&](const CModuleCommand& command) { list->push_back(command); })) return nullptr;
  list->shrink_to_fit();  // blocks are kept whole until written
  return list;
}

// The count of a file-form block; false when there is no block to read.
bool ReadCount(TokenCursor& cursor, int64_t& count, ErrorState& error) {
  ClearReadError(error);
  if (!cursor.HasToken()) return false;
  count = cursor.NextInteger();
  if (count == 0) return false;
  if (count < 0) {
    SetReadError(error, 0, "Invalid Operation Count");
    return false;
  }
  return true;
}

bool IsTrimmedSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

OperationListPtr ReadOperations(TokenCursor& cursor, ErrorState& error) {
  int64_t count = 0;
  if (!ReadCount(cursor, count, error)) return nullptr;
  return ReadCommands(cursor, count, error);
}


bool VisitOperations(TokenCursor& cursor, ErrorState& error, const std::function<void(const CModuleCommand&)>& visit) {
  int64_t count = 0;
  return ReadCount(cursor, count, error) && ReadCommands(cursor, count, error, visit);
}

namespace {
// The page form's text as the reader splits it (line breaks and tabs made
// blanks, trimmed); false, with the read error set, when it holds no number.
bool PreparePage(std::string_view text, std::string& copy, std::string_view& trimmed, ErrorState& error) {
  // Line breaks and tabs separate numbers, as spaces do: a block pasted one
  // operation per line must not join the last number of a line to the next.
  copy.assign(text);
  bool number_seen = false;
  for (size_t i = 0; i < copy.size(); ++i) {
    char& c = copy[i];
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    const bool starts = i == 0 || copy[i - 1] == ' ';
    const size_t digit = (c == '-' || c == '+') ? i + 1 : i;
    if (starts && digit < text.size() && text[digit] >= '0' && text[digit] <= '9') number_seen = true;
  }
  trimmed = copy;
  while (!trimmed.empty() && IsTrimmedSpace(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && IsTrimmedSpace(trimmed.back())) trimmed.remove_suffix(1);
  // Words without a single number are no block at all.
  if (!trimmed.empty() && !number_seen) {
    SetReadError(error, 1, "No Operation Found");
    return false;
  }
  return true;
}
}  // namespace

OperationListPtr ReadOperationsFromText(std::string_view text, ErrorState& error) {
  ClearReadError(error);
  std::string copy;
  std::string_view trimmed;
  if (!PreparePage(text, copy, trimmed, error)) return nullptr;
  TokenCursor cursor = TokenCursor::Borrow(trimmed);
  return ReadCommands(cursor, INT64_MAX, error);
}

OperationListPtr ReadCountedOperationsFromText(std::string_view text) {
  ErrorState error;
  std::string copy;
  std::string_view trimmed;
  if (!PreparePage(text, copy, trimmed, error)) return nullptr;
  TokenCursor cursor = TokenCursor::Borrow(trimmed);
  int64_t count = 0;
  if (cursor.AtEnd() || !IsDecimalInteger(cursor.Current()) || !ReadCount(cursor, count, error)) return nullptr;
  OperationListPtr list = ReadCommands(cursor, count, error);
  if (!list || static_cast<int64_t>(list->size()) != count || !cursor.AtEnd()) return nullptr;
  return list;
}

bool VisitOperationsFromText(std::string_view text, ErrorState& error,
                             const std::function<void(const CModuleCommand&)>& visit) {
  ClearReadError(error);
  std::string copy;
  std::string_view trimmed;
  if (!PreparePage(text, copy, trimmed, error)) return false;
  TokenCursor cursor = TokenCursor::Borrow(trimmed);
  return ReadCommands(cursor, INT64_MAX, error, visit);
}

}  // namespace zce
