// In-memory operation blocks and the two Text_Code readers.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "model/text_reader.h"

namespace zce {

inline constexpr int kMaxParameters = 20;
inline constexpr uint32_t kNegFlag = 0x80000000u;
inline constexpr uint32_t kThisOrNextFlag = 0x40000000u;

struct CModuleCommand {
  uint32_t opcode = 0;  // flags included
  std::vector<int64_t> parameters;
  int32_t parameter_count() const { return static_cast<int32_t>(parameters.size()); }
};

using OperationList = std::vector<CModuleCommand>;
// Null means "no list"; the read error state says whether that is an error.
using OperationListPtr = std::unique_ptr<OperationList>;

// File form: a count, then the operations; starts at the cursor's current token.
OperationListPtr ReadOperations(TokenCursor& cursor);
// Page form: no count.
OperationListPtr ReadOperationsFromText(std::string_view text);

// Destroys a list and its commands; a null list is ignored.
inline void FreeOperationList(OperationListPtr& list) { list.reset(); }

}  // namespace zce
