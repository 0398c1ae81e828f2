/*
 * Skips what two words have in common at the start, then tests whether one edit makes the rest
 * equal.
 */
#include "model/near_words.h"

#include <utility>

namespace zce {

bool OneEditApart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  size_t first = 0;
  while (first < a.size() && a[first] == b[first]) ++first;
  if (first == b.size()) return false;  // equal
  // "cat" and "cart" part at index 2; passing over the "r" leaves "t" on both sides.
  if (a.size() < b.size()) return a.substr(first) == b.substr(first + 1);
  if (a.substr(first + 1) == b.substr(first + 1)) return true;
  return first + 1 < a.size() && a[first] == b[first + 1] && a[first + 1] == b[first] &&
         a.substr(first + 2) == b.substr(first + 2);
}

}  // namespace zce
