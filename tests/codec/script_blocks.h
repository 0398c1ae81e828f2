// The script blocks of a module's scripts.txt, and why numbers read back
// from their statements differ from the originals.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "codec/render.h"
#include "files/entities/quick_strings.h"
#include "model/database.h"
#include "model/numbers.h"
#include "model/token_cursor.h"

namespace zce::codec_test {

inline std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  TokenCursor cursor = TokenCursor::Borrow(text);
  while (cursor.HasToken()) out.push_back(cursor.Next());
  return out;
}

struct ScriptBlock {
  std::string name;  // the script's id
  std::string page;  // its block in page form (the count left out)
};

inline std::vector<ScriptBlock> ReadScriptBlocks(const std::filesystem::path& scripts_txt) {
  std::vector<ScriptBlock> blocks;
  std::ifstream in(scripts_txt, std::ios::binary);
  std::string line, name;
  std::getline(in, line);
  std::getline(in, line);
  while (std::getline(in, name) && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    TokenCursor cursor = TokenCursor::Open(line);
    cursor.Next();  // the block's count
    blocks.push_back({name.substr(0, name.find(' ')), std::string(cursor.RestText())});
  }
  return blocks;
}

// Operands that cannot come back, by the rule that prevents it.
struct Differences {
  bool quick_strings_by_text = false;  // quick strings were written in their text form
  int duplicate_ids = 0;       // a reference to a later record that shares its id with an earlier one
  int duplicate_texts = 0;     // a later quick string whose text an earlier one holds too
  int duplicate_constant = 0;  // a number named by a constant whose name is defined twice
  std::map<std::string, int> unexplained;

  // Compares the tokens of two pages of the same length.
  void Count(const CModuleDatabase& db, std::string_view original_page, std::string_view read_back) {
    std::vector<std::string_view> a = Tokens(original_page), b = Tokens(read_back);
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (a[i] != b[i]) Classify(db, a[i], b[i]);
    }
  }

  std::string Report() const {
    std::string report;
    for (const auto& [change, n] : unexplained) report += change + " x" + std::to_string(n) + "\n";
    return report;
  }

 private:
  void Classify(const CModuleDatabase& db, std::string_view was_text, std::string_view now_text) {
    DecodedOperand was = DecodeOperand(ParseInt64(was_text));
    DecodedOperand now = DecodeOperand(ParseInt64(now_text));
    const RecordListBase* list = db.CollectionForTag(was.tag);
    const CModuleObject* original = list ? list->FindObjectByIndex(static_cast<int32_t>(was.index)) : nullptr;
    const CModuleObject* found = list ? list->FindObjectByIndex(static_cast<int32_t>(now.index)) : nullptr;
    const bool earlier = was.tag != 0 && was.tag == now.tag && original && found && found->index < original->index;
    if (earlier && quick_strings_by_text && was.tag == kTagQuickString &&
        static_cast<const CModuleQuickString*>(original)->text == static_cast<const CModuleQuickString*>(found)->text) {
      ++duplicate_texts;
    } else if (earlier && original->id == found->id) {
      ++duplicate_ids;
    } else if (was_text == "11" && now_text == "0") {
      ++duplicate_constant;  // slot_agent_target_entry_point is 0 and 11
    } else {
      ++unexplained[std::string(was_text) + " -> " + std::string(now_text)];
    }
  }
};

}  // namespace zce::codec_test
