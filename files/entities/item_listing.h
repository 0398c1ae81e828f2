// Item listing templates: one filled-in copy of a template per item.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/record.h"

namespace zce {

class CModuleItem;

// The template for one item: lines of other item types dropped, variables
// replaced by the item's values. Empty when nothing is left.
std::string FillItemTemplate(const CModuleItem& item, std::string_view template_text);

// Each item's non-empty filled template followed by a line end, in list
// order: "\n" when the template's line breaks are all a bare "\n", else
// "\r\n", so a listing keeps one style. A template that ends with a line
// break gives no second one: a copy that still ends with it gets nothing
// added. No list gives no listing (the caller leaves its window as it was).
std::string_view ListingLineEnd(std::string_view template_text);
std::optional<std::string> BuildItemListing(const RecordList<CModuleItem>* items, std::string_view template_text);
// The same listing handed to put in pieces of about 64 KiB (the template is
// read once, then filled per item), so that it is never held whole; false
// when there is no list.
bool WriteItemListing(const RecordList<CModuleItem>* items, std::string_view template_text,
                      const std::function<void(std::string_view)>& put);

// The 55 variable names shown to the user, in the order they are added to
// the (sorted) variable list. "{can_crush_through}" works but is not listed.
std::span<const char* const> ItemListingVariableNames();

}  // namespace zce
