#include "model/quick_string.h"

namespace zce {

std::string StoredQuickStringText(std::string_view written) {
  std::string stored;
  stored.reserve(written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    const char c = written[i];
    if (c == '\\' && i + 1 < written.size() && written[i + 1] == '"') {
      stored += '"';
      ++i;
    } else {
      stored += c == ' ' || c == '\t' ? '_' : c;
    }
  }
  return stored;
}

namespace {

constexpr size_t kIdCharacters = 20;

// "qstr_" and the first characters of stored, as ids are formed.
std::string IdOf(std::string_view stored, size_t characters, const CodePage& code_page) {
  std::string id = "qstr_";
  for (size_t i = 0, taken = 0; i < stored.size() && taken < characters; ++taken) {
    const size_t length = code_page.CharLength(stored, i);
    if (length > 1) {
      id += stored.substr(i, length);
    } else {
      switch (const char c = stored[i]) {
        case ',':
        case '|':
          break;
        case ' ':
        case '\t':
        case '\'':
        case '(':
        case ')':
        case '-':
        case '`':
          id += '_';
          break;
        default:
          id += c;
      }
    }
    i += length;
  }
  return id;
}

size_t CharacterCount(std::string_view text, const CodePage& code_page) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i += code_page.CharLength(text, i)) ++count;
  return count;
}

}  // namespace

std::string NewQuickStringId(std::string_view stored, const std::function<bool(std::string_view)>& taken,
                             const CodePage& code_page) {
  const size_t characters = CharacterCount(stored, code_page);
  size_t length = kIdCharacters;
  std::string id = IdOf(stored, length, code_page);
  while (taken(id) && length < characters) id = IdOf(stored, ++length, code_page);
  if (!taken(id)) return id;
  for (unsigned number = 1;; ++number) {
    std::string numbered = id + std::to_string(number);
    if (!taken(numbered)) return numbered;
  }
}

}  // namespace zce
