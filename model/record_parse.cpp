#include "model/record_parse.h"

#include <cctype>

namespace zce {

std::string NamesOnlyId(std::string_view record_text) {
  size_t i = 0;
  while (i < record_text.size() && std::isspace(static_cast<unsigned char>(record_text[i]))) ++i;
  return LeadingId(record_text.substr(i));
}

std::string LeadingId(std::string_view record_text, std::string_view ends) {
  size_t end = record_text.find_first_of(ends);
  if (end == std::string_view::npos) return {};
  return std::string(record_text.substr(0, end));
}

}  // namespace zce
