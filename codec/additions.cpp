/*
 * Collects global variables and quick strings that a conversion needs beyond those in the
 * database, and hands out their indices. New entries are numbered on from the end of the
 * database's list, and asking again for the same one gives the same index. Those indices hold only
 * while the database lists keep their size and the additions are appended to, never reordered.
 */
#include "codec/additions.h"

#include <algorithm>

#include "model/database.h"
#include "model/display_text.h"
#include "model/quick_string.h"

namespace zce {

namespace {

template <class List>
int32_t NextIndex(const List& list) {
  return list ? static_cast<int32_t>(list->size()) : 0;
}

}  // namespace

std::optional<int32_t> ModuleAdditions::Global(const CModuleDatabase& database, std::string_view name) {
  // A line of its own: no blank, no control character.
  if (name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
        // The cast keeps bytes from 0x80 up, negative where char is signed, from passing as
        // control characters.
        return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
      })) {
    return std::nullopt;
  }
  auto known = std::find(globals.begin(), globals.end(), name);
  const int32_t first = NextIndex(database.variables);
  if (known != globals.end()) return first + static_cast<int32_t>(known - globals.begin());
  globals.emplace_back(name);
  // With 100 database variables, the third added name gets 100 + 2 = 102.
  return first + static_cast<int32_t>(globals.size() - 1);
}

int32_t ModuleAdditions::QuickString(const CModuleDatabase& database, std::string_view written,
                                     const CodePage& code_page) {
  std::string stored = StoredQuickStringText(written);
  // The module system keeps one quick string per stored text.
  const std::string display = DisplayText(stored, code_page);
  // Database entries are compared in display form, additions below in stored form, since that is
  // how each list keeps its text.
  if (database.quick_strings) {
    for (const CModuleQuickString& quick : *database.quick_strings) {
      if (quick.text == display) return quick.index;
    }
  }
  const int32_t first = NextIndex(database.quick_strings);
  for (size_t i = 0; i < quick_strings.size(); ++i) {
    if (quick_strings[i].text == stored) return first + static_cast<int32_t>(i);
  }
  auto taken = [&](std::string_view id) {
    if (FindById(database.quick_strings, id)) return true;
    return std::any_of(quick_strings.begin(), quick_strings.end(),
                       [&](const NewQuickString& added) { return added.id == id; });
  };
  // Braced initialisers run left to right, so the id is derived from stored before its text is
  // moved away.
  quick_strings.push_back({NewQuickStringId(stored, taken, code_page), std::move(stored)});
  return first + static_cast<int32_t>(quick_strings.size() - 1);
}

}  // namespace zce
