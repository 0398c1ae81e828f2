// Flag words whose bits have no name keep their stored value when written.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/entities/items.h"
#include "files/entities/parties.h"
#include "model/database.h"

namespace zce {
namespace {

std::unique_ptr<RecordList<CModuleObject>> MapIcons() {
  auto list = std::make_unique<RecordList<CModuleObject>>();
  for (auto [index, id] : {std::pair{0, "icon_player"}, std::pair{3, "icon_town"}}) {
    auto icon = std::make_unique<CModuleObject>();
    icon->index = index;
    icon->id = id;
    list->Append(std::move(icon));
  }
  return list;
}

std::string Modifiers(const char* word) {
  CModuleItem item;
  item.modifier_bits = WideInteger::Parse(word, 10);
  return ItemModifierText(item);
}

TEST(UnnamedBits, StayInTheWrittenWord) {
  CModuleDatabase database;
  database.map_icons = MapIcons();
  CModuleDatabase no_icons;
  const struct {
    std::string got;
    const char* want;
  } cases[] = {
      // Party flags: bit 0x800 has no pf_ name, icon 9 no map icon.
      {PartyFlagWordText(0x6403, database, false), "pf_is_static|pf_label_large|pf_always_visible|icon_town"},
      {PartyFlagWordText(0x903, database, false), "pf_disabled|2048|icon_town"},
      {PartyFlagWordText(0x109, database, false), "pf_disabled|9"},
      {PartyFlagWordText(0x809, database, false), "2057"},
      {PartyFlagWordText(0x3, no_icons, false), "3"},
      {PartyFlagWordText((1ull << 40) | 0x100, database, false), "pf_disabled|1099511627776"},
      {PartyFlagWordText((5ull << 48) | 0x7, database, false), "7|carries_goods(5)"},
      {PartyFlagWordText(0, database, true), "icon_player"},
      {PartyFlagWordText(0, database, false), "0"},
      // Personality: first fit in table order leaves bits no name covers.
      {PartyPersonalityText(0x7), "courage_4|aggressiveness_0|3"},
      {PartyPersonalityText(0x148), "courage_8|aggressiveness_0|aggressiveness_4|256"},
      // Item modifiers: bit 43 has no imodbit_ name.
      {Modifiers("8796093022212"), "imodbit_rusty|8796093022208"},
      {Modifiers("8796093022208"), "8796093022208"},
      {Modifiers("13194139803656"), "imodbits_thrown|8796093022208"},
      {Modifiers("18446744073709551620"), "18446744073709551620"},  // wider than 64 bits
      {Modifiers("-4"), "-4"},
      {Modifiers("0"), "imodbits_none"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace zce
