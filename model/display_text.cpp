#include "model/display_text.h"

#include <algorithm>
#include <cstdio>

#include "model/text_out.h"

namespace zce {

std::string ShownToken(std::string_view token, size_t most) {
  std::string shown;
  for (char c : token.substr(0, most)) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      shown += hex;
    } else {
      shown += c;
    }
  }
  if (token.size() > most) shown += "...";
  return shown;
}

std::string DisplayText(std::string_view token, const CodePage& code_page) {
  std::string out;
  // Every byte a character and nothing to escape: only '_' changes.
  if (!code_page.HasDoubleByteChars() && token.find('"') == std::string_view::npos &&
      token.find('\\') == std::string_view::npos) {
    out.assign(token);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
  }
  out.reserve(token.size() + 8);
  size_t kept = 0;  // text before this is in out
  for (size_t i = 0; i < token.size();) {
    const char c = token[i];
    // Only a lead byte starts a longer character or may need escaping.
    if (code_page.IsLeadByte(static_cast<unsigned char>(c))) {
      if (StrayBeforeEscape(token, i, code_page)) {
        out.append(token, kept, i - kept);
        AppendByteEscape(out, static_cast<unsigned char>(c));
        kept = ++i;
      } else {
        i += code_page.CharLength(token, i);
      }
      continue;
    }
    if (c == '_' || c == '"' || c == '\\') {
      out.append(token, kept, i - kept);
      // A literal backslash stays literal inside the Python string.
      out += c == '_' ? std::string_view(" ") : c == '"' ? std::string_view("\\\"") : std::string_view("\\\\");
      kept = i + 1;
    }
    ++i;
  }
  out.append(token, kept, token.size() - kept);
  return out;
}

std::string_view StripPrefix(std::string_view identifier) {
  size_t underscore = identifier.find('_');
  if (underscore != std::string_view::npos && underscore <= 4) return identifier.substr(underscore + 1);
  return identifier;
}

}  // namespace zce
