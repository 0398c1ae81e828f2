/*
 * Reads skills from a stream of tokens and writes them out as the rows of a Python list.
 * LoadSkills has ParseSkill take one skill after another from the cursor it is given, and does so
 * in the same way for each load mode. WriteSkills loads the complete list, then formats each skill
 * into a shared line buffer, with SkillFlagText supplying the flag expression.
 */
#include "files/entities/skills.h"

#include "files/flag_words.h"
#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/display_text.h"
#include "model/output.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

// The five fields are described in the order WriteSkills puts them in a row, and the text stops
// inside the open list so that rows can follow directly.
const std::string_view kSkillsPreamble =
    "from header_common import *\r\n"
    "from header_skills import *\r\n"
    "\r\n"
    "####################################################################################################################\r\n"
    "#  Each skill contains the following fields:\r\n"
    "#  1) Skill id (string): used to refer to the skill in other files. The prefix skl_ is added to it.\r\n"
    "#  2) Name (string): the skill name as shown in the game.\r\n"
    "#  3) Flags (int): see header_skills.py for the sf_ constants.\r\n"
    "#  4) Maximum level (int): the highest level which the skill can reach in the game.\r\n"
    "#  5) Description (string): shown in the character window.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "skills = [\r\n"
    "\r\n";

namespace {

// Five tokens per skill, wherever the line breaks fall.
std::unique_ptr<CModuleSkill> ParseSkill(TokenCursor& cursor, int32_t index, const CodePage& code_page) {
  // Having no token left means there is no further skill. After this check the reads must stay in
  // file order and number five, or the next skill would start in the middle of this one.
  if (!cursor.HasToken()) return nullptr;
  auto skill = std::make_unique<CModuleSkill>();
  skill->index = index;
  skill->id = std::string(cursor.Next());
  if (cursor.HasToken()) skill->name = DisplayText(cursor.Next(), code_page);
  if (cursor.HasToken()) skill->flags = cursor.NextInteger();
  if (cursor.HasToken()) skill->maximum_level = cursor.NextInteger();
  if (cursor.HasToken()) skill->description = DisplayText(cursor.Next(), code_page);
  return skill;
}

}  // namespace

Loaded<CModuleSkill> LoadSkills(const ConversionContext& context, const std::filesystem::path& path,
                                LoadMode /*mode: one form*/) {
  return LoadRecords<CModuleSkill>(path, kSkillsLayout, context.code_page,
                                   [&code_page = context.code_page](TokenCursor& cursor, int32_t index) {
                                     return ParseSkill(cursor, index, code_page);
                                   });
}

std::string SkillFlagText(int32_t flags, const ModuleSystemNames* names) {
  static constexpr const char* kBaseAttributes[] = {"sf_base_att_str", "sf_base_att_agi", "sf_base_att_int",
                                                     "sf_base_att_cha"};
  // Bits 0 and 1 form one number from 0 to 3, not two separate flags, and that number picks the
  // attribute name.
  const int32_t base = (flags & 0x3) == 0x3 ? 3 : (flags & 0x2) ? 2 : (flags & 0x1) ? 1 : 0;
  std::string text = FlagNameOrNumber(names, kBaseAttributes[base], static_cast<uint64_t>(base));
  // The base attribute has already put a word in the text, even for base 0, so the bar needs no
  // check for an empty text. Flags 0x112 give base 2, sf_base_att_int, followed by both names from
  // this list.
  for (const auto& [name, bit] : {std::pair<const char*, uint64_t>{"sf_effects_party", 0x10}, {"sf_inactive", 0x100}}) {
    if (!(static_cast<uint64_t>(flags) & bit)) continue;
    text += '|';
    text += FlagNameOrNumber(names, name, bit);
  }
  // 0x113 is the sum of the bits handled above: 0x3, 0x10 and 0x100. Flags 0x21 leave 0x20 to be
  // added as a number.
  AppendFlagNumber(text, static_cast<uint32_t>(flags) & ~0x113u);
  return text;
}

WriteResult WriteSkills(const CModuleDatabase& /*database*/, ConversionContext& context,
                        const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kSkillsPreamble,
      [&] { return LoadSkills(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& skills) {
        std::string line;
        for (const CModuleSkill& skill : *skills) {
          line.assign("(\"").append(skill.id).append("\", \"").append(skill.name).append("\", ");
          line.append(SkillFlagText(skill.flags, context.module_system)).append(", ").append(DecimalText(skill.maximum_level));
          line.append(", \"").append(skill.description).append("\"),\r\n");
          // Removes the prefix from the id at the start of the row, so ("skl_abc" becomes ("abc".
          ReplaceAll(line, "(\"skl_", "(\"");
          out.put(line);
        }
      });
}

}  // namespace zce
