#include "model/record_parse.h"

#include <cctype>

namespace zce {

std::string NamesOnlyId(std::string_view record_text) {
  size_t i = 0;
  while (i < record_text.size() && std::isspace(static_cast<unsigned char>(record_text[i]))) ++i;
  return LeadingId(record_text.substr(i));
}

std::string LeadingId(std::string_view record_text, std::string_view ends) {
  // A compare per end and byte: find_first_of makes a library call per byte.
  for (size_t end = 0; end < record_text.size(); ++end) {
    for (char c : ends) {
      if (record_text[end] == c) return std::string(record_text.substr(0, end));
    }
  }
  return {};
}

}  // namespace zce
