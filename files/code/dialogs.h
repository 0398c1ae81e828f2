// conversation.txt: dialog lines, written back as module_dialogs.py.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "codec/block.h"
#include "codec/operations.h"
#include "files/write_result.h"
#include "model/context.h"
#include "model/loaded.h"
#include "model/record.h"

namespace zce {

class BlockFinder;

class CModuleDatabase;

class CModuleDialog : public CModuleObject {
 public:
  int32_t partner = 0;  // partner word: number, repeat mode and flags
  int32_t starting_state = 0;
  int32_t ending_state = 0;
  StoredBlock conditions;
  StoredBlock consequences;
  std::string text;        // as stored, underscores for blanks
  std::string voice_over;  // read, never written
  std::string start_name;  // id without dlga_, before the first ':'
  std::string end_name;    // after that ':'
  // Why a block is absent, when it could not be read.
};

inline constexpr size_t kDialogsPreambleLength = 2871;
extern const std::string_view kDialogsPreamble;

Loaded<CModuleDialog> LoadDialogs(const ConversionContext& context, const std::filesystem::path& path,
                                  LoadMode mode);

// The partner expression, e.g. "trp_guard|plyr" or "pt_looters|party_tpl".
std::string PartnerText(const CModuleDialog& line, const RecordListBase* party_templates,
                        const RecordListBase* troops);
// Names of the states a line starts from and leads to.
// Names of dialog states: the start name of the first line that starts from
// each state number, gathered in one pass over the lines.
class DialogStates {
 public:
  DialogStates() = default;
  explicit DialogStates(const RecordList<CModuleDialog>* lines);
  void Add(int32_t starting_state, const std::string& start_name) { first_name_.try_emplace(starting_state, start_name); }
  std::string StartText(const CModuleDialog& line) const;
  std::string EndText(const CModuleDialog& line) const;

 private:
  const std::string* NameOf(int32_t state) const;

  std::unordered_map<int32_t, std::string> first_name_;
};

std::string StartStateText(const RecordList<CModuleDialog>* lines, const CModuleDialog* line);
std::string EndStateText(const RecordList<CModuleDialog>* lines, const CModuleDialog* line);

// Every block of the file with its place, for an edit in place.
bool LocateDialogBlocks(const std::filesystem::path& path, BlockFinder& finder);

WriteResult WriteDialogs(const CModuleDatabase& database, ConversionContext& context,
                         const std::filesystem::path& input_path, const std::filesystem::path& output_path);

}  // namespace zce
