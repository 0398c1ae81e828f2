// triggers.txt: global triggers with three intervals and two blocks; mission
// templates carry lists of the same triggers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "codec/block.h"
#include "codec/operations.h"
#include "model/record.h"
#include "model/context.h"
#include "model/text_reader.h"

namespace zce {

class CModuleDatabase;

class CModuleTrigger : public CModuleObject {
 public:
  double check_interval = 0.0;
  double delay_interval = 0.0;
  double rearm_interval = 0.0;  // ti_once: never re-armed
  StoredBlock conditions;
  StoredBlock consequences;
  // Why a block is absent, when it could not be read.
};

std::unique_ptr<RecordList<CModuleTrigger>> LoadTriggers(const std::filesystem::path& path,
                                                         LoadFailure* failure = nullptr);
// One trigger from a token stream; null when no token is left.
std::unique_ptr<CModuleTrigger> ReadTrigger(TokenCursor& cursor, int32_t index);

bool WriteTriggers(const CModuleDatabase& database, ConversionContext& context,
                   const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
