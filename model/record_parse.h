// How a loader parses a record text in a load mode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "model/codepage.h"
#include "model/record.h"

namespace zce {

// Names-only parse of a record text: leading white space removed, the id is
// the text before the first blank; no blank means no id.
std::string NamesOnlyId(std::string_view record_text);
// The same without the trim, the id ending at the first of ends: none when
// there is none, or when the record starts with one.
std::string LeadingId(std::string_view record_text, std::string_view ends = " ");
// What a names-only parse makes of a record: its index and id only.
template <class T>
std::unique_ptr<T> NamesOnlyRecord(int32_t index, std::string id) {
  auto record = std::make_unique<T>();
  record->index = index;
  record->id = std::move(id);
  return record;
}

// How a loader with both forms parses a record text in mode: names(text,
// index) for kNamesOnly, full(text, index) for kFull; kChecked reads the
// record whole, so that what it runs into is reported, and keeps only what
// names makes of it.
template <class Full, class Names>
auto ParseInMode(LoadMode mode, Full full, Names names) {
  return [mode, full, names](std::string_view record_text, int32_t index) {
    if (mode == LoadMode::kFull) return full(record_text, index);
    if (mode == LoadMode::kChecked) full(record_text, index);
    return names(record_text, index);
  };
}
// The same for one parse(text, index, mode) that stops after the names in
// kNamesOnly.
template <class Parse>
auto ParseInMode(LoadMode mode, Parse parse) {
  return ParseInMode(
      mode, [parse](std::string_view text, int32_t index) { return parse(text, index, LoadMode::kFull); },
      [parse](std::string_view text, int32_t index) { return parse(text, index, LoadMode::kNamesOnly); });
}
// The same for full(text, index, code_page) and names(text, index).
template <class Full, class Names>
auto ParseInMode(LoadMode mode, const CodePage& code_page, Full full, Names names) {
  return ParseInMode(
      mode, [full, &code_page](std::string_view text, int32_t index) { return full(text, index, code_page); }, names);
}
// The same for parse(text, index, mode, code_page).
template <class Parse>
auto ParseInMode(LoadMode mode, const CodePage& code_page, Parse parse) {
  return ParseInMode(mode, [parse, &code_page](std::string_view text, int32_t index, LoadMode as) {
    return parse(text, index, as, code_page);
  });
}

}  // namespace zce
