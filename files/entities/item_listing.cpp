#include "files/entities/item_listing.h"

#include <climits>
#include <cstdint>
#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/text_out.h"
#include "files/entities/items.h"
#include "model/wide_integer.h"

namespace zce {

namespace {

struct ConditionVariable {
  const char* name;
  int32_t item_type;
};

constexpr ConditionVariable kConditions[] = {
    {"{is_animal}", 19},     {"{is_arrows}", 5},        {"{is_body_armor}", 13},  {"{is_bolts}", 6},
    {"{is_book}", 20},       {"{is_bow}", 8},           {"{is_bullets}", 18},     {"{is_crossbow}", 9},
    {"{is_foot_armor}", 14}, {"{is_goods}", 11},        {"{is_hand_armor}", 15},  {"{is_head_armor}", 12},
    {"{is_horse}", 1},       {"{is_musket}", 17},       {"{is_one_handed_wpn}", 2}, {"{is_pistol}", 16},
    {"{is_polearm}", 4},     {"{is_shield}", 7},        {"{is_thrown}", 10},      {"{is_two_handed_wpn}", 3},
};
static_assert(std::size(kConditions) == 20);
constexpr size_t kConditionCount = std::size(kConditions);

constexpr const char* kListedVariables[] = {
    "{is_animal}", "{is_arrows}", "{is_body_armor}", "{is_bolts}", "{is_book}", "{is_bow}", "{is_bullets}",
    "{is_crossbow}", "{is_foot_armor}", "{is_goods}", "{is_hand_armor}", "{is_head_armor}", "{is_horse}",
    "{is_musket}", "{is_one_handed_wpn}", "{is_pistol}", "{is_polearm}", "{is_shield}", "{is_thrown}",
    "{is_two_handed_wpn}", "{itemType}", "{itemName}", "{capabilities}", "{price}", "{modifierBits}",
    "{shieldDefence}", "{weight}", "{adequacy}", "{headArmor}", "{foodQuality}", "{bodyArmor}", "{footArmor}",
    "{shootAccuracy}", "{difficulty}", "{HP}", "{weaponSpeed}", "{horseManipulation}", "{weaponArrowSpeed}",
    "{horseSpeed}", "{shieldHeight}", "{weaponLength}", "{horseScale}", "{shieldWidth}", "{ammoNo}",
    "{prickDamage}", "{swingDamage}", "{itemID}", "{itemNo}", "{merchandise}", "{couchable}",
    "{cant_use_on_horseback}", "{itemFlags}", "{originalPrickDamage}", "{originalSwingDamage}",
    "{can_slash_on_horseback}",
};
static_assert(std::size(kListedVariables) == 55);

std::string Signed(int32_t value) { return std::to_string(static_cast<uint64_t>(static_cast<int64_t>(value))); }
std::string Unsigned(int32_t value) { return std::to_string(static_cast<uint32_t>(value)); }

bool HasBit(const WideInteger& value, uint64_t bit) { return (value.Low64() & bit) != 0; }
std::string Flag(bool set) { return set ? "1" : "0"; }

bool IsBlunt(int32_t field) { return (field & kDamageBlunt) != 0; }
bool IsPierce(int32_t field) { return (field & kDamagePierce) != 0; }

int32_t ListedDamage(int32_t field) { return IsBlunt(field) || IsPierce(field) ? DamageAmount(field) : field; }

// Truncation toward zero; a value no 32-bit integer holds gives INT32_MIN,
// as the hardware conversion does.
int32_t Truncate(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t WeightedDamage(int32_t field) {
  if (IsBlunt(field)) return Truncate(DamageAmount(field) * 1.2333);
  if (IsPierce(field)) return Truncate(DamageAmount(field) * 1.178);
  return field;
}

// Deletes from each occurrence of name through the next line feed, or to the
// end; the search goes on behind the deleted part. One pass, so that a
// template with many occurrences takes linear time.
void DeleteToLineEnd(std::string& text, std::string_view name) {
  size_t at = text.find(name);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  size_t done = 0;
  while (at != std::string::npos) {
    out.append(text, done, at - done);
    size_t line_feed = text.find('\n', at + name.size());
    done = line_feed == std::string::npos ? text.size() : line_feed + 1;
    at = text.find(name, done);
  }
  out.append(text, done, std::string::npos);
  text = std::move(out);
}

void ApplyConditions(std::string& text, int32_t item_type) {
  for (const ConditionVariable& condition : kConditions) {
    std::string_view name = condition.name;
    if (item_type != condition.item_type) DeleteToLineEnd(text, name);
    ReplaceAll(text, name, "");
  }
}

constexpr const char* kValueNames[] = {
    "{itemType}", "{itemName}", "{itemID}", "{itemNo}", "{price}", "{capabilities}", "{itemFlags}",
    "{modifierBits}", "{shieldDefence}", "{foodQuality}", "{shootAccuracy}", "{horseManipulation}",
    "{weaponArrowSpeed}", "{horseSpeed}", "{horseScale}", "{ammoNo}", "{difficulty}", "{swingDamage}",
    "{originalPrickDamage}", "{originalSwingDamage}", "{prickDamage}", "{weaponLength}", "{adequacy}",
    "{weaponSpeed}", "{footArmor}", "{bodyArmor}", "{headArmor}", "{weight}", "{HP}", "{shieldWidth}",
    "{shieldHeight}", "{merchandise}", "{couchable}", "{cant_use_on_horseback}", "{can_slash_on_horseback}",
    "{can_crush_through}",
};
constexpr size_t kValueCount = std::size(kValueNames);
static_assert(kValueCount == 36);
// The values that are text of the module rather than numbers.
constexpr size_t kItemName = 1;
constexpr size_t kItemId = 2;

using ItemValues = std::array<std::string, kValueCount>;

// The item's values in the order of kValueNames, which is the order they
// are replaced in.
ItemValues ValuesOf(const CModuleItem& item) {
  const bool cant_use_on_horseback = HasBit(item.flags, 0x10000000);
  return {
      Signed(item.item_type),
      item.name,
      item.id,
      Signed(item.index),
      Unsigned(item.price),
      item.capabilities.ToText(10),
      item.flags.ToText(10),
      item.modifier_bits.ToText(10),
      Unsigned(item.body_armor),
      Unsigned(item.head_armor),
      Unsigned(item.leg_armor),
      Unsigned(item.speed_rating),
      Unsigned(item.missile_speed),
      Unsigned(item.missile_speed),
      Unsigned(item.weapon_length),
      Unsigned(item.max_ammo),
      Unsigned(item.difficulty),
      Signed(WeightedDamage(item.swing_damage)),
      Signed(ListedDamage(item.thrust_damage)),
      Signed(ListedDamage(item.swing_damage)),
      Signed(WeightedDamage(item.thrust_damage)),
      Unsigned(item.weapon_length),
      Unsigned(item.abundance),
      Unsigned(item.speed_rating),
      Unsigned(item.leg_armor),
      Unsigned(item.body_armor),
      Unsigned(item.head_armor),
      std::to_string(Truncate(item.weight)),
      Unsigned(item.hit_points),
      Unsigned(item.weapon_length),
      Unsigned(item.missile_speed),
      Flag(HasBit(item.flags, 0x10000)),
      Flag(HasBit(item.flags, 0x80000000)),
      Flag(cant_use_on_horseback),
      Flag((HasBit(item.capabilities, 0x1000000) || HasBit(item.capabilities, 0x800000)) && !cant_use_on_horseback),
      Flag(HasBit(item.flags, 0x100000000)),
  };
}

// The listing on its way to put, in pieces of about 64 KiB.
class PieceWriter {
 public:
  explicit PieceWriter(const std::function<void(std::string_view)>& put) : put_(put) {}
  void Append(std::string_view bytes) {
    written_ += bytes.size();
    if (!bytes.empty()) last_ = bytes.back();
    if (bytes.size() >= kPiece) {
      Flush();
      put_(bytes);
      return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kPiece) Flush();
  }
  void Flush() {
    if (buffer_.empty()) return;
    put_(buffer_);
    buffer_.clear();
  }
  uint64_t written() const { return written_; }
  char last() const { return last_; }

 private:
  static constexpr size_t kPiece = 1 << 16;
  const std::function<void(std::string_view)>& put_;
  std::string buffer_;
  uint64_t written_ = 0;
  char last_ = 0;
};

// A template read once: where its variables are and which lines hold
// conditions. Filling an item then walks these instead of searching the
// whole text once per variable. Where that would not give what the
// step-by-step replacement gives (text that a deletion or a name could join
// into a new variable, a name or id that holds or starts one), the item is
// filled step by step.
class CompiledTemplate {
 public:
  explicit CompiledTemplate(std::string_view text);
  void AppendFilled(const CModuleItem& item, PieceWriter& out);

 private:
  // A value variable; names: conditions first (their index in kConditions),
  // then the values.
  struct Token {
    uint32_t pos;
    uint8_t name;
  };
  struct Occurrence {
    uint32_t pos;
    uint32_t line;
  };
  static constexpr uint32_t kWhole = UINT32_MAX;

  void Cut(uint32_t line, uint32_t pos);
  void AppendRange(uint32_t from, uint32_t to, size_t& token, size_t& own, const ItemValues& values,
                   PieceWriter& out) const;

  std::string_view text_;
  std::vector<Token> tokens_;
  // Each line that holds a condition: where it ends, past its line feed.
  std::vector<uint32_t> ends_;
  // Each condition's occurrences in text order, the conditions in table order.
  std::vector<Occurrence> occurrences_;
  std::array<uint32_t, kConditionCount + 1> first_occurrence_{};
  bool step_by_step_ = false;
  // For the item being filled, per line: where its deleted part begins
  // (kWhole: the line is whole, line feed and all) and where it ends, which
  // is past the line's own end once a deletion has taken later lines too.
  std::vector<uint32_t> cut_;
  std::vector<uint32_t> deleted_to_;
  // The item's own condition: its occurrences, which go themselves.
  size_t own_end_ = 0;
  uint32_t own_size_ = 0;
};

std::string_view NameOf(uint8_t name) {
  return name < kConditionCount ? kConditions[name].name : kValueNames[name - kConditionCount];
}

// Whether text, read after an opening brace, could still grow into a
// variable if more text were joined to it.
bool StartsAVariable(std::string_view text) {
  for (uint8_t i = 0; i < kConditionCount + kValueCount; ++i) {
    std::string_view name = NameOf(i).substr(1);
    if (name.size() > text.size() && name.compare(0, text.size(), text) == 0) return true;
  }
  return false;
}

// Whether a name or id put into the text could make a variable that a later
// replacement would replace: it holds one, or ends in the start of one (the
// template's own text before it is checked when the template is read).
bool ValueCanJoin(std::string_view value) {
  for (size_t at = value.find('{'); at != std::string_view::npos; at = value.find('{', at + 1)) {
    const size_t brace = value.find_first_of("{}", at + 1);
    if (brace == std::string_view::npos) return StartsAVariable(value.substr(at + 1));
    if (value[brace] == '{') continue;
    for (uint8_t i = 0; i < kConditionCount + kValueCount; ++i)
      if (NameOf(i) == value.substr(at, brace - at + 1)) return true;
  }
  return false;
}

using VariableNames = std::unordered_map<std::string_view, uint8_t>;

// Hands found each variable of text with its position, in text order; false
// when the template must be filled step by step.
template <class Found>
bool ScanVariables(std::string_view text, const VariableNames& names, Found&& found) {
  size_t last_open = std::string_view::npos;  // the last brace seen, when it was an opening one
  for (size_t at = text.find_first_of("{}"); at != std::string_view::npos; at = text.find_first_of("{}", at + 1)) {
    if (text[at] == '}') {
      last_open = std::string_view::npos;
      continue;
    }
    // Text before a variable that deletion or a name could join to what
    // follows: the plain walk would not see the variable that makes.
    const bool open_before = last_open != std::string_view::npos &&
                             StartsAVariable(text.substr(last_open + 1, at - last_open - 1));
    last_open = at;
    const size_t close = text.find_first_of("{}", at + 1);
    if (close == std::string_view::npos || text[close] != '}') continue;
    auto it = names.find(text.substr(at, close - at + 1));
    if (it == names.end()) continue;
    const uint8_t name = it->second;
    const bool joins = name < kConditionCount || name == kConditionCount + kItemName ||
                       name == kConditionCount + kItemId;
    if (joins && open_before) return false;
    found(static_cast<uint32_t>(at), name);
    at = close;
    last_open = std::string_view::npos;
  }
  return true;
}

// Read twice: once to count, once to fill lists of the exact size, so that
// a template of millions of variables holds no list grown past its need.
CompiledTemplate::CompiledTemplate(std::string_view text) : text_(text) {
  if (text.size() >= UINT32_MAX) {
    step_by_step_ = true;
    return;
  }
  VariableNames names;
  for (uint8_t i = 0; i < kConditionCount + kValueCount; ++i) names.emplace(NameOf(i), i);
  size_t values = 0;
  const bool walkable = ScanVariables(text, names, [&](uint32_t at, uint8_t name) {
    if (name >= kConditionCount) {
      ++values;
      return;
    }
    if (ends_.empty() || at >= ends_.back()) {
      const size_t line_feed = text.find('\n', at);
      ends_.push_back(line_feed == std::string_view::npos ? static_cast<uint32_t>(text.size())
                                                          : static_cast<uint32_t>(line_feed + 1));
    }
    ++first_occurrence_[name + 1];
  });
  if (!walkable) {
    step_by_step_ = true;
    return;
  }
  // Grouped by condition, each group in text order.
  for (size_t c = 0; c < kConditionCount; ++c) first_occurrence_[c + 1] += first_occurrence_[c];
  tokens_.reserve(values);
  occurrences_.resize(first_occurrence_[kConditionCount]);
  std::array<uint32_t, kConditionCount> next{};
  std::copy_n(first_occurrence_.begin(), kConditionCount, next.begin());
  uint32_t line = 0;
  ScanVariables(text, names, [&](uint32_t at, uint8_t name) {
    if (name >= kConditionCount) {
      tokens_.push_back({at, name});
      return;
    }
    while (ends_[line] <= at) ++line;
    occurrences_[next[name]++] = {at, line};
  });
}

// Deletes from pos on line through the next line feed still there, as the
// step-by-step deletion does: when the line's own line feed is gone already,
// that is the next line's (or further, past lines whose line feeds are gone).
void CompiledTemplate::Cut(uint32_t line, uint32_t pos) {
  const bool line_feed_gone = cut_[line] != kWhole;
  cut_[line] = pos;
  if (!line_feed_gone) return;
  const uint32_t size = static_cast<uint32_t>(text_.size());
  for (uint32_t at = deleted_to_[line]; at < size;) {
    // The line that begins at at, and whether it is one with a condition.
    const size_t line_feed = text_.find('\n', at);
    const uint32_t end = line_feed == std::string_view::npos ? size : static_cast<uint32_t>(line_feed + 1);
    auto next = std::lower_bound(ends_.begin(), ends_.end(), end);
    if (next == ends_.end() || *next != end) {
      deleted_to_[line] = end;
      return;
    }
    const size_t taken = static_cast<size_t>(next - ends_.begin());
    const bool gone = cut_[taken] != kWhole;
    cut_[taken] = at;
    if (!gone) {
      deleted_to_[line] = end;
      return;
    }
    at = deleted_to_[taken];
  }
  deleted_to_[line] = size;
}

// text_[from, to) with its values filled in and the item's own conditions
// taken out; token and own are the first of each at or after from.
void CompiledTemplate::AppendRange(uint32_t from, uint32_t to, size_t& token, size_t& own, const ItemValues& values,
                                   PieceWriter& out) const {
  for (;;) {
    const uint32_t value_at = token < tokens_.size() ? tokens_[token].pos : kWhole;
    const uint32_t own_at = own < own_end_ ? occurrences_[own].pos : kWhole;
    const uint32_t at = std::min(value_at, own_at);
    if (at >= to) break;
    out.Append(text_.substr(from, at - from));
    if (value_at < own_at) {
      const Token& t = tokens_[token++];
      out.Append(values[t.name - kConditionCount]);
      from = static_cast<uint32_t>(at + NameOf(t.name).size());
    } else {
      ++own;
      from = at + own_size_;
    }
  }
  out.Append(text_.substr(from, to - from));
}

void CompiledTemplate::AppendFilled(const CModuleItem& item, PieceWriter& out) {
  if (step_by_step_ || ValueCanJoin(item.name) || ValueCanJoin(item.id)) {
    out.Append(FillItemTemplate(item, text_));
    return;
  }
  cut_.assign(ends_.size(), kWhole);
  deleted_to_.assign(ends_.begin(), ends_.end());
  // The conditions of other types, in table order, each occurrence still
  // there in text order; those of the item's type only go themselves.
  size_t own = 0;
  own_end_ = 0;
  for (size_t c = 0; c < kConditionCount; ++c) {
    if (kConditions[c].item_type == item.item_type) {
      own = first_occurrence_[c];
      own_end_ = first_occurrence_[c + 1];
      own_size_ = static_cast<uint32_t>(NameOf(static_cast<uint8_t>(c)).size());
      continue;
    }
    for (uint32_t i = first_occurrence_[c]; i < first_occurrence_[c + 1]; ++i) {
      const Occurrence& occurrence = occurrences_[i];
      if (occurrence.pos < cut_[occurrence.line]) Cut(occurrence.line, occurrence.pos);
    }
  }
  const ItemValues values = ValuesOf(item);
  uint32_t from = 0;
  size_t token = 0;
  for (size_t i = 0; i < ends_.size(); ++i) {
    // A line that a deletion took whole lies before from.
    if (ends_[i] <= from || cut_[i] == kWhole) continue;
    AppendRange(from, cut_[i], token, own, values, out);
    from = deleted_to_[i];
    while (token < tokens_.size() && tokens_[token].pos < from) ++token;
    while (own < own_end_ && occurrences_[own].pos < from) ++own;
  }
  AppendRange(from, static_cast<uint32_t>(text_.size()), token, own, values, out);
}

}  // namespace

std::string FillItemTemplate(const CModuleItem& item, std::string_view template_text) {
  std::string text(template_text);
  ApplyConditions(text, item.item_type);
  const ItemValues values = ValuesOf(item);
  for (size_t i = 0; i < kValueCount; ++i) ReplaceAll(text, kValueNames[i], values[i]);
  return text;
}

std::string_view ListingLineEnd(std::string_view template_text) {
  bool any = false;
  for (size_t at = template_text.find('\n'); at != std::string_view::npos; at = template_text.find('\n', at + 1)) {
    if (at > 0 && template_text[at - 1] == '\r') return "\r\n";
    any = true;
  }
  return any ? "\n" : "\r\n";
}

bool WriteItemListing(const RecordList<CModuleItem>* items, std::string_view template_text,
                      const std::function<void(std::string_view)>& put) {
  if (!items) return false;
  const std::string_view line_end = ListingLineEnd(template_text);
  // A template saved with a final line break (as editors save) ends each
  // copy with it, rather than with a blank line after it.
  const bool ends_with_break = template_text.ends_with('\n');
  CompiledTemplate compiled(template_text);
  PieceWriter out(put);
  for (const CModuleItem& item : *items) {
    const uint64_t before = out.written();
    compiled.AppendFilled(item, out);
    if (out.written() != before && !(ends_with_break && out.last() == '\n')) out.Append(line_end);
  }
  out.Flush();
  return true;
}

std::optional<std::string> BuildItemListing(const RecordList<CModuleItem>* items, std::string_view template_text) {
  std::string listing;
  if (!WriteItemListing(items, template_text, [&](std::string_view filled) { listing += filled; })) return std::nullopt;
  return listing;
}

std::span<const char* const> ItemListingVariableNames() { return kListedVariables; }

}  // namespace zce
