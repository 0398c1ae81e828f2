#include "model/text_reader.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "model/codepage.h"
#include "model/platform.h"
#include "model/state.h"

namespace zce {

std::string LoadFailure::Reason() const {
  const std::string why = system_reason.empty() ? std::string() : ": " + system_reason;
  switch (kind) {
    case Kind::kNone: return "loaded";
    case Kind::kCannotOpen: return "could not be opened" + why;
    case Kind::kShortRead: return "could not be read completely" + why;
    case Kind::kWrongHeader: return "does not begin with its header word";
    case Kind::kTooLarge: return "is too large to read (over 1 GiB)";
    case Kind::kTruncated:
      return "ends after " + std::to_string(present) + " of its " + std::to_string(declared) + " declared records";
  }
  return "unknown";
}

bool ReportMissingRecords(LoadFailure* failure, const std::filesystem::path& path, int32_t declared, int32_t missing) {
  if (missing <= 0) return false;
  if (failure) {
    failure->kind = LoadFailure::Kind::kTruncated;
    failure->file = PathToUtf8(path.filename());
    failure->declared = declared;
    failure->present = declared - missing;
  }
  return true;
}

std::string LoadFailure::Describe() const { return file + ": " + Reason(); }

namespace {

// Why path cannot be opened as a regular file, in the system's words; empty
// when it can be.
std::string NotARegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return std::strerror(ENOENT);
  if (ec) return ec.message();
  if (status.type() == std::filesystem::file_type::directory) return std::strerror(EISDIR);
  if (status.type() != std::filesystem::file_type::regular) return "not a regular file";
  return {};
}

std::optional<std::string> ReadModuleTextOf(const std::filesystem::path& path, LoadFailure& failure) {
  auto fail = [&](LoadFailure::Kind kind, std::string system_reason = {}) -> std::optional<std::string> {
    failure.kind = kind;
    failure.file = PathToUtf8(path.filename());
    failure.system_reason = std::move(system_reason);
    return std::nullopt;
  };
  // Only regular files: a folder, device or pipe of the name would not read
  // as a file, or would block.
  if (std::string why = NotARegularFile(path); !why.empty()) return fail(LoadFailure::Kind::kCannotOpen, why);
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(LoadFailure::Kind::kCannotOpen, errno ? std::strerror(errno) : "");
  in.seekg(0, std::ios::end);
  std::streamoff length = in.tellg();
  if (length < 0) return fail(LoadFailure::Kind::kShortRead, errno ? std::strerror(errno) : "");
  if (static_cast<uint64_t>(length) > kMaxModuleFileSize) return fail(LoadFailure::Kind::kTooLarge);
  in.seekg(0, std::ios::beg);
  std::string text(static_cast<size_t>(length), '\0');
  errno = 0;
  in.read(text.data(), length);
  if (in.gcount() != length) return fail(LoadFailure::Kind::kShortRead, errno ? std::strerror(errno) : "");
  size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

// Keeps the reason where the caller asked for it and where Generate finds it.
void Report(const LoadFailure& failure, LoadFailure* wanted) {
  Process().file_failure = failure.Describe();
  if (wanted) *wanted = failure;
}

}  // namespace

std::optional<std::string> ReadModuleText(const std::filesystem::path& path, LoadFailure* failure) {
  LoadFailure why;
  std::optional<std::string> text = ReadModuleTextOf(path, why);
  if (!text) Report(why, failure);
  return text;
}

bool NextLine(std::string_view text, size_t& position) {
  if (position < text.size()) {
    size_t lf = text.find('\n', position);
    if (lf != std::string_view::npos) {
      position = lf + 1;
      return true;
    }
  }
  position = text.size();
  return false;
}

std::string_view MultiLineRead(std::string_view text, size_t& position, int lines) {
  size_t start = position;
  if (start >= text.size()) return {};
  size_t end = start;
  for (int i = 0; i < lines; ++i) {
    size_t lf = position < text.size() ? text.find('\n', position) : std::string_view::npos;
    if (lf != std::string_view::npos) {
      end = (lf > 0 && text[lf - 1] == '\r') ? lf - 1 : lf;
      position = lf + 1;
    } else {
      end = text.size();
      position = text.size();
    }
  }
  if (end < start) end = start;
  return text.substr(start, end - start);
}

std::string_view BlankLineRead(std::string_view text, size_t& position) {
  size_t start = position;
  size_t b = start < text.size() ? text.find("\n\r\n", start) : std::string_view::npos;
  if (b == std::string_view::npos) {
    position = text.size();
    return start < text.size() ? text.substr(start) : std::string_view();
  }
  size_t next = b + 3;
  while (next < text.size() && (text[next] == ' ' || text[next] == '\r' || text[next] == '\n')) ++next;
  position = next < text.size() ? next : b + 3;
  return text.substr(start, b - start);
}

size_t BlankOut(std::string& text, char c) {
  if (c == ' ') return 0;
  size_t count = 0;
  if (!HasDoubleByteChars()) {
    for (size_t i = text.find(c); i != std::string::npos; i = text.find(c, i + 1)) {
      text[i] = ' ';
      ++count;
    }
    return count;
  }
  for (size_t i = 0; i < text.size();) {
    size_t len = CharLength(text, i);
    if (len == 1 && text[i] == c) {
      text[i] = ' ';
      ++count;
    }
    i += len;
  }
  return count;
}

void LoneCrToLf(std::string& text) {
  for (size_t i = 0; i < text.size();) {
    size_t len = CharLength(text, i);
    if (len == 1 && text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) text[i] = '\n';
    i += len;
  }
}

int32_t IntegerRule(std::string_view token) {
  size_t i = 0;
  while (i < token.size() && std::isspace(static_cast<unsigned char>(token[i]))) ++i;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  int64_t value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + (token[i] - '0');
    if (value > 2147483648LL) value = 2147483648LL;  // saturate, as strtol does
  }
  if (negative) value = -value;
  if (value > 2147483647LL) value = 2147483647LL;
  return static_cast<int32_t>(value);
}

namespace {
// strtod wants a terminated string; tokens are short views.
double ParseDouble(std::string_view token, size_t* consumed) {
  char small[64];
  std::string big;
  const char* p;
  if (token.size() < sizeof small) {
    if (!token.empty()) std::memcpy(small, token.data(), token.size());  // an empty view may hold no pointer
    small[token.size()] = '\0';
    p = small;
  } else {
    big.assign(token);
    p = big.c_str();
  }
  char* end = nullptr;
  double value = std::strtod(p, &end);
  if (consumed) *consumed = static_cast<size_t>(end - p);
  return value;
}
}  // namespace

double DoubleRule(std::string_view token) { return ParseDouble(token, nullptr); }

bool IsNumber(std::string_view token) {
  if (token.empty()) return false;
  size_t consumed = 0;
  ParseDouble(token, &consumed);
  return consumed == token.size();
}

int64_t ParseInt64(std::string_view token) {
  if (token.size() > 19) token = token.substr(0, 19);
  bool negative = !token.empty() && token[0] == '-';
  if (negative) token.remove_prefix(1);
  uint64_t sum = 0;
  for (char ch : token) sum = sum * 10 + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(ch) - '0'));
  sum &= ~(1ull << 63);
  if (negative) sum = ~sum + 1;
  return static_cast<int64_t>(sum);
}

std::string DisplayText(std::string_view token) {
  std::string out;
  out.reserve(token.size() + 8);
  for (size_t i = 0; i < token.size();) {
    size_t len = CharLength(token, i);
    if (len == 1 && token[i] == '_') {
      out += ' ';
    } else if (len == 1 && token[i] == '"') {
      out += "\\\"";
    } else if (len == 1 && token[i] == '\\') {
      out += "\\\\";  // a literal backslash stays literal inside the Python string
    } else {
      out.append(token.substr(i, len));
    }
    i += len;
  }
  return out;
}

std::string_view StripPrefix(std::string_view identifier) {
  size_t underscore = identifier.find('_');
  if (underscore != std::string_view::npos && underscore <= 4) return identifier.substr(underscore + 1);
  return identifier;
}

TokenCursor TokenCursor::Open(std::string_view text) {
  TokenCursor cursor;
  cursor.owned_.assign(text);
  cursor.owns_ = true;
  cursor.FindFrom(0);
  return cursor;
}

TokenCursor TokenCursor::Borrow(std::string_view text) {
  TokenCursor cursor;
  cursor.borrowed_ = text;
  cursor.owns_ = false;
  cursor.FindFrom(0);
  return cursor;
}

TokenCursor TokenCursor::OpenRecord(std::string_view text) {
  TokenCursor cursor;
  cursor.owned_.assign(text);
  cursor.owns_ = true;
  BlankOut(cursor.owned_, '\r');
  BlankOut(cursor.owned_, '\n');
  cursor.FindFrom(0);
  return cursor;
}

void TokenCursor::FindFrom(size_t from) {
  std::string_view buffer = Buffer();
  rest_ = from;
  size_t begin = buffer.find_first_not_of(' ', from);
  if (begin == std::string_view::npos) {
    cur_begin_ = cur_end_ = buffer.size();
    return;
  }
  size_t end = buffer.find(' ', begin);
  cur_begin_ = begin;
  cur_end_ = end == std::string_view::npos ? buffer.size() : end;
}

std::string_view TokenCursor::Next() {
  if (!HasToken()) return {};
  std::string_view token = Current();
  size_t after = cur_end_ < Buffer().size() ? cur_end_ + 1 : cur_end_;
  FindFrom(after);
  return token;
}

std::string NamesOnlyId(std::string_view record_text) {
  size_t i = 0;
  while (i < record_text.size() && std::isspace(static_cast<unsigned char>(record_text[i]))) ++i;
  std::string_view rest = record_text.substr(i);
  size_t blank = rest.find(' ');
  if (blank == std::string_view::npos) return {};
  return std::string(rest.substr(0, blank));
}

std::optional<Frame> OpenFrame(const std::filesystem::path& path, const FrameLayout& layout, LoadFailure* failure) {
  std::optional<std::string> text = ReadModuleText(path, failure);
  if (!text) return std::nullopt;
  if (!layout.header.empty() && std::string_view(*text).substr(0, layout.header.size()) != layout.header) {
    LoadFailure why;
    why.kind = LoadFailure::Kind::kWrongHeader;
    why.file = PathToUtf8(path.filename());
    Report(why, failure);
    return std::nullopt;
  }
  Frame frame;
  frame.text = std::move(*text);
  if (layout.lone_cr_to_lf) LoneCrToLf(frame.text);
  std::string_view view = frame.text;
  size_t& pos = frame.position;
  if (!layout.header.empty() || layout.skip_first_line) {
    if (NextLine(view, pos)) {
      frame.count = IntegerRule(view.substr(pos));
      NextLine(view, pos);
    }
  } else {
    frame.count = IntegerRule(view);
    NextLine(view, pos);
  }
  if (failure) *failure = LoadFailure{};
  return frame;
}

}  // namespace zce
