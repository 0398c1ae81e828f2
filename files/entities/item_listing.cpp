#include "files/entities/item_listing.h"

#include <climits>
#include <cstdint>
#include <iterator>
#include <utility>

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

}  // namespace

std::string FillItemTemplate(const CModuleItem& item, std::string_view template_text) {
  std::string text(template_text);
  ApplyConditions(text, item.item_type);
  const bool cant_use_on_horseback = HasBit(item.flags, 0x10000000);
  const std::pair<const char*, std::string> values[] = {
      {"{itemType}", Signed(item.item_type)},
      {"{itemName}", item.name},
      {"{itemID}", item.id},
      {"{itemNo}", Signed(item.index)},
      {"{price}", Unsigned(item.price)},
      {"{capabilities}", item.capabilities.ToText(10)},
      {"{itemFlags}", item.flags.ToText(10)},
      {"{modifierBits}", item.modifier_bits.ToText(10)},
      {"{shieldDefence}", Unsigned(item.body_armor)},
      {"{foodQuality}", Unsigned(item.head_armor)},
      {"{shootAccuracy}", Unsigned(item.leg_armor)},
      {"{horseManipulation}", Unsigned(item.speed_rating)},
      {"{weaponArrowSpeed}", Unsigned(item.missile_speed)},
      {"{horseSpeed}", Unsigned(item.missile_speed)},
      {"{horseScale}", Unsigned(item.weapon_length)},
      {"{ammoNo}", Unsigned(item.max_ammo)},
      {"{difficulty}", Unsigned(item.difficulty)},
      {"{swingDamage}", Signed(WeightedDamage(item.swing_damage))},
      {"{originalPrickDamage}", Signed(ListedDamage(item.thrust_damage))},
      {"{originalSwingDamage}", Signed(ListedDamage(item.swing_damage))},
      {"{prickDamage}", Signed(WeightedDamage(item.thrust_damage))},
      {"{weaponLength}", Unsigned(item.weapon_length)},
      {"{adequacy}", Unsigned(item.abundance)},
      {"{weaponSpeed}", Unsigned(item.speed_rating)},
      {"{footArmor}", Unsigned(item.leg_armor)},
      {"{bodyArmor}", Unsigned(item.body_armor)},
      {"{headArmor}", Unsigned(item.head_armor)},
      {"{weight}", std::to_string(Truncate(item.weight))},
      {"{HP}", Unsigned(item.hit_points)},
      {"{shieldWidth}", Unsigned(item.weapon_length)},
      {"{shieldHeight}", Unsigned(item.missile_speed)},
      {"{merchandise}", Flag(HasBit(item.flags, 0x10000))},
      {"{couchable}", Flag(HasBit(item.flags, 0x80000000))},
      {"{cant_use_on_horseback}", Flag(cant_use_on_horseback)},
      {"{can_slash_on_horseback}",
       Flag((HasBit(item.capabilities, 0x1000000) || HasBit(item.capabilities, 0x800000)) && !cant_use_on_horseback)},
      {"{can_crush_through}", Flag(HasBit(item.flags, 0x100000000))},
  };
  static_assert(std::size(values) == 36);
  for (const auto& [name, value] : values) ReplaceAll(text, name, value);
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
  for (const CModuleItem& item : *items) {
    std::string filled = FillItemTemplate(item, template_text);
    if (filled.empty()) continue;
    filled += line_end;
    put(filled);
  }
  return true;
}

std::optional<std::string> BuildItemListing(const RecordList<CModuleItem>* items, std::string_view template_text) {
  std::string listing;
  if (!WriteItemListing(items, template_text, [&](std::string_view filled) { listing += filled; })) return std::nullopt;
  return listing;
}

std::span<const char* const> ItemListingVariableNames() { return kListedVariables; }

}  // namespace zce
