/*
 * Splits a page's text into tokens at spaces, tabs and line ends, then joins them again with a CR
 * LF before each operation but the first.
 */
#include "ui/conversion.h"

#include <charconv>
#include <vector>

namespace zce {
namespace {

std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    size_t begin = i;
    while (i < text.size() && !(text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i > begin) tokens.push_back(text.substr(begin, i - begin));
  }
  return tokens;
}

}  // namespace

std::string OperationsPerLine(std::string_view page_text) {
  std::vector<std::string_view> tokens = Tokens(page_text);
  std::string out;
  out.reserve(page_text.size() + page_text.size() / 8);
  size_t i = 0;
  while (i < tokens.size()) {
    if (!out.empty()) out += "\r\n";
    // Without a usable count, the rest of the tokens share this line.
    size_t end = tokens.size();
    if (i + 1 < tokens.size()) {
      std::string_view count_text = tokens[i + 1];
      size_t count = 0;
      auto [ptr, ec] = std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
      // The count is compared with the tokens left, so that a huge one cannot wrap i + 2 + count.
      // In "7 2 5 6 4 0" the first count, 2, fits the 4 tokens left, which gives "7 2 5 6 " and
      // then "4 0 ".
      if (ec == std::errc() && ptr == count_text.data() + count_text.size() && count <= tokens.size() - i - 2) {
        end = i + 2 + count;
      }
    }
    for (; i < end; ++i) {
      out += tokens[i];
      out += ' ';
    }
  }
  return out;
}

}  // namespace zce
