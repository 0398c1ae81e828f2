#include "files/entities/item_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/entities/items.h"

namespace zce {
namespace {

std::unique_ptr<CModuleItem> MakeItem(int32_t index, std::string_view id, std::string_view name, uint64_t flags) {
  auto item = std::make_unique<CModuleItem>();
  item->index = index;
  item->id = std::string(id);
  item->name = std::string(name);
  item->flags = WideInteger::FromUnsigned64(flags);
  item->item_type = static_cast<int32_t>(flags & 0xff);
  return item;
}

TEST(ItemListing, ConditionLinesSurviveOnlyForTheirType) {
  RecordList<CModuleItem> items;
  auto bow = MakeItem(0, "itm_longbow", "Longbow", 8);
  bow->price = 200;
  auto sword = MakeItem(1, "itm_sword", "Sword", 2);
  sword->price = 150;
  items.Append(std::move(bow));
  items.Append(std::move(sword));
  std::optional<std::string> listing = BuildItemListing(&items, "{is_bow}Bow: {itemName}\r\nPrice: {price}");
  ASSERT_TRUE(listing);
  EXPECT_EQ(*listing, "Bow: Longbow\r\nPrice: 200\r\nPrice: 150\r\n");
}

TEST(ItemListing, TemplateCases) {
  auto sword = MakeItem(3, "itm_sword", "Sword", 2);
  auto horse = MakeItem(4, "itm_horse", "Horse", 1);
  horse->missile_speed = 42;
  struct Case {
    const CModuleItem* item;
    const char* template_text;
    const char* expected;
  } cases[] = {
      // Text before a dropped condition joins the next line.
      {sword.get(), "Name: {is_horse}{horseSpeed}\r\nNext", "Name: Next"},
      {horse.get(), "Name: {is_horse}{horseSpeed}\r\nNext", "Name: 42\r\nNext"},
      // Every occurrence goes, lines of two different types never survive.
      {sword.get(), "a{is_shield}x\r\nb{is_shield}y\r\nc", "abc"},
      {horse.get(), "{is_horse}{is_bow}h\r\nrest", "rest"},
      {horse.get(), "{is_horse}{is_horse}twice", "twice"},
      // A dropped condition on the last line takes it to the end.
      {sword.get(), "{is_shield}Shield", ""},
      {sword.get(), "plain", "plain"},
      {sword.get(), "{itemID} {itemNo}", "itm_sword 3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillItemTemplate(*c.item, c.template_text), c.expected) << c.template_text;
  }
}

TEST(ItemListing, EmptyResultsAddNothingAndPlainTemplatesRepeat) {
  RecordList<CModuleItem> items;
  items.Append(MakeItem(0, "itm_a", "A", 2));
  items.Append(MakeItem(1, "itm_b", "B", 7));
  EXPECT_EQ(*BuildItemListing(&items, "{is_shield}Shield"), "Shield\r\n");
  EXPECT_EQ(*BuildItemListing(&items, "row"), "row\r\nrow\r\n");
  EXPECT_EQ(*BuildItemListing(&items, ""), "");
  RecordList<CModuleItem> none;
  EXPECT_EQ(*BuildItemListing(&none, "row"), "");
  EXPECT_FALSE(BuildItemListing(nullptr, "row"));
}

// One line-ending style throughout: the template's own when its breaks are
// all bare line feeds, else carriage return and line feed.
TEST(ItemListing, LineEndsFollowTheTemplate) {
  RecordList<CModuleItem> items;
  items.Append(MakeItem(0, "itm_a", "A", 2));
  items.Append(MakeItem(1, "itm_b", "B", 7));
  EXPECT_EQ(*BuildItemListing(&items, "{itemName}\nend"), "A\nend\nB\nend\n");
  EXPECT_EQ(*BuildItemListing(&items, "{itemName}\r\nend"), "A\r\nend\r\nB\r\nend\r\n");
  EXPECT_EQ(*BuildItemListing(&items, "{itemName}\nx\r\nend"), "A\nx\r\nend\r\nB\nx\r\nend\r\n");
}

// A template saved with a final line break: that break ends each copy, with
// no blank line after it; a copy whose break a condition took gets one.
TEST(ItemListing, FinalLineBreakEndsEachCopy) {
  RecordList<CModuleItem> items;
  items.Append(MakeItem(0, "itm_a", "A", 2));
  items.Append(MakeItem(1, "itm_b", "B", 8));  // a bow
  const std::pair<const char*, const char*> cases[] = {
      {"{itemName}\n", "A\nB\n"},
      {"{itemName}\r\n", "A\r\nB\r\n"},
      {"{itemName}\r\nend\r\n", "A\r\nend\r\nB\r\nend\r\n"},
      {"{itemName}\n{is_bow}bow\n", "A\nB\nbow\n"},
      {"{itemName} {is_bow}bow\n", "A \nB bow\n"},  // the deletion took A's break
      {"{is_bow}{itemName}\n", "B\n"},
      {"{itemName}\n\n", "A\n\nB\n\n"},  // a blank line of the template's own stays
  };
  for (const auto& [text, listing] : cases) EXPECT_EQ(*BuildItemListing(&items, text), listing) << text;
}

TEST(ItemListing, Values) {
  auto item = MakeItem(7, "itm_mace", "Mace", 0x110010002ull);  // merchandise, cant_use_on_horseback, crush_through
  item->swing_damage = 0x21e;                                     // 30 blunt
  item->thrust_damage = 0x119;                                    // 25 pierce
  item->weight = 2.4;
  item->price = -1;
  item->capabilities = WideInteger::FromUnsigned64(0x1000000);
  item->modifier_bits = WideInteger::FromUnsigned64(0x6014);
  item->head_armor = 1;
  item->body_armor = 2;
  item->leg_armor = 3;
  item->difficulty = 4;
  item->hit_points = 5;
  item->speed_rating = 6;
  item->missile_speed = 7;
  item->weapon_length = 8;
  item->max_ammo = 9;
  item->abundance = 10;
  struct Case {
    const char* variable;
    const char* expected;
  } cases[] = {
      {"{itemType}", "2"},
      {"{itemName}", "Mace"},
      {"{itemNo}", "7"},
      {"{price}", "4294967295"},
      {"{capabilities}", "16777216"},
      {"{itemFlags}", "4563468290"},
      {"{modifierBits}", "24596"},
      {"{shieldDefence}", "2"},
      {"{foodQuality}", "1"},
      {"{shootAccuracy}", "3"},
      {"{horseManipulation}", "6"},
      {"{weaponArrowSpeed}", "7"},
      {"{horseSpeed}", "7"},
      {"{horseScale}", "8"},
      {"{ammoNo}", "9"},
      {"{difficulty}", "4"},
      {"{swingDamage}", "36"},
      {"{originalSwingDamage}", "30"},
      {"{prickDamage}", "29"},
      {"{originalPrickDamage}", "25"},
      {"{weaponLength}", "8"},
      {"{adequacy}", "10"},
      {"{weaponSpeed}", "6"},
      {"{footArmor}", "3"},
      {"{bodyArmor}", "2"},
      {"{headArmor}", "1"},
      {"{weight}", "2"},
      {"{HP}", "5"},
      {"{shieldWidth}", "8"},
      {"{shieldHeight}", "7"},
      {"{merchandise}", "1"},
      {"{couchable}", "0"},
      {"{cant_use_on_horseback}", "1"},
      {"{can_slash_on_horseback}", "0"},
      {"{can_crush_through}", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillItemTemplate(*item, c.variable), c.expected) << c.variable;
}

TEST(ItemListing, DamageSignAndFlagEdges) {
  auto item = MakeItem(0, "itm_x", "X", 0x80000000ull);  // couchable, type 0
  item->swing_damage = 0x1a;                           // cut: the whole field
  item->thrust_damage = -1024;                         // cut, printed widened with its sign
  item->difficulty = -1;
  item->weight = -2.9;
  item->capabilities = WideInteger::FromUnsigned64(0x800000);
  EXPECT_EQ(FillItemTemplate(*item, "{swingDamage} {originalSwingDamage}"), "26 26");
  EXPECT_EQ(FillItemTemplate(*item, "{prickDamage}"), "18446744073709550592");
  EXPECT_EQ(FillItemTemplate(*item, "{difficulty}"), "4294967295");
  EXPECT_EQ(FillItemTemplate(*item, "{weight}"), "-2");
  EXPECT_EQ(FillItemTemplate(*item, "{couchable}{can_slash_on_horseback}{merchandise}"), "110");
  item->thrust_damage = 0x300;  // both bits: blunt
  EXPECT_EQ(FillItemTemplate(*item, "{prickDamage} {originalPrickDamage}"), "0 0");
  item->thrust_damage = 0x314;
  EXPECT_EQ(FillItemTemplate(*item, "{prickDamage} {originalPrickDamage}"), "24 20");
}

TEST(ItemListing, SubstitutionsApplyInTableOrder) {
  // A value naming a later variable is replaced again; an earlier one is not.
  auto item = MakeItem(5, "itm_{itemType}", "{price}", 4);
  item->price = 12;
  EXPECT_EQ(FillItemTemplate(*item, "{itemName}|{itemID}"), "12|itm_{itemType}");
}

// The listing reads its template once and fills each item from that; it
// must give what filling each item step by step gives, including where a
// deletion or a value joins text into a new variable.
TEST(ItemListing, ReadOnceGivesWhatStepByStepGives) {
  RecordList<CModuleItem> items;
  const std::pair<const char*, uint64_t> kinds[] = {
      {"Bow", 8},  {"Horse", 1}, {"", 11},     {"price", 2}, {"{price}", 8},
      {"{pr", 1},  {"ice}", 0},  {"emID", 3},  {"Sword", 2}, {"x}", 1},  {"{!}Mail", 13}, {"a{{price}", 2},
  };
  int32_t index = 0;
  for (const auto& [name, flags] : kinds) {
    auto item = MakeItem(index, "itm_" + std::to_string(index), name, flags);
    item->price = 100 + index++;
    items.Append(std::move(item));
  }
  auto step_by_step = [&](std::string_view text) {
    std::string out;
    for (const CModuleItem& item : items) {
      std::string filled = FillItemTemplate(item, text);
      if (filled.empty()) continue;
      out += filled;
      if (!(text.ends_with('\n') && filled.ends_with('\n'))) out += ListingLineEnd(text);
    }
    return out;
  };
  std::vector<std::string> templates = {
      "{is_bow}Bow: {itemName}\r\nPrice: {price}",
      "a{is_horse}b{is_bow}c\nd{price}\ne",  // two types on a line: the later deletion takes the next line
      "{is_bow}x{is_bow}y\nz{is_bow}\n{is_bow}",
      "{pri{is_bow}ce}\n",                    // a deletion joins a new variable
      "{{is_horse}price}",
      "{it{itemName}}|{item{itemName}ID}",     // a name completes a variable
      "{{{itemName}}}",
      "{{Item|name={itemName}|price={price}}}\r\n{is_bow}{{{itemID}}\r\n",
      "{is_bow {itemName {price}} {} }{ {is_horse\n{is_horse}",
      "",
      "\n\n{is_goods}\n",
  };
  // And templates pieced together from fragments: some that meet in odd
  // ways, some that make lines of several conditions whose deletions reach
  // into the lines after them.
  const std::vector<std::string_view> odd = {"{is_bow}", "{is_horse}", "{is_goods}", "{itemName}", "{itemID}",
                                             "{price}",  "{",          "}",          "pr",         "ice}",
                                             "{item",    "ID}",        "\n",         "\r\n",       "text ", "{HP}"};
  const std::vector<std::string_view> lines = {"{is_bow}", "{is_horse}", "{is_goods}", "{is_two_handed_wpn}",
                                               "{itemName}", "{price}", "\n", "\n", "x", "y"};
  uint32_t seed = 12345;
  for (const auto* pieces : {&odd, &lines}) {
    for (int t = 0; t < 400; ++t) {
      std::string text;
      for (int k = 0; k < 16; ++k) {
        seed = seed * 1103515245 + 12345;
        text += (*pieces)[(seed >> 16) % pieces->size()];
      }
      templates.push_back(text);
    }
  }
  for (const std::string& text : templates) EXPECT_EQ(*BuildItemListing(&items, text), step_by_step(text)) << text;
}

TEST(ItemListing, VariableNames) {
  std::span<const char* const> names = ItemListingVariableNames();
  ASSERT_EQ(names.size(), 55u);
  EXPECT_STREQ(names[0], "{is_animal}");
  EXPECT_STREQ(names[20], "{itemType}");
  EXPECT_STREQ(names[54], "{can_slash_on_horseback}");
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const char* n) { return std::string_view(n) == "{can_crush_through}"; }),
            0);
}

}  // namespace
}  // namespace zce
