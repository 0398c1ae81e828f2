// A quick string: a text written directly in operations. Its loader is in
// files/entities/quick_strings.h; the codec prints the text.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "model/codepage.h"
#include "model/record.h"

namespace zce {

class CModuleQuickString : public CModuleObject {
 public:
  std::string text;  // display form
};

// The text as quick_strings.txt stores it, from the text written after "@":
// blanks and tabs become underscores, \" a double quote.
std::string StoredQuickStringText(std::string_view written);

// The id the module system gives a new quick string of that stored text:
// "qstr_" and its first 20 characters, with ',' and '|' left out and blanks,
// tabs, ' ( ) - and ` made underscores. An id taken by another text grows by
// a character while the text has more, then gets a number (1, 2, ...).
std::string NewQuickStringId(std::string_view stored, const std::function<bool(std::string_view)>& taken,
                             const CodePage& code_page);

}  // namespace zce
