#include "items/item_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/stream.h"

void Register_Embedded_Files();

namespace {

class ItemSheet : public ::testing::Test {
 protected:
  void SetUp() override { Reset_Item_Sheet(); }
  void TearDown() override { Reset_Item_Sheet(); }

  static bool ReadText(const std::string& text, std::string* error = nullptr) {
    auto bank = std::make_shared<plat::TBank>(std::vector<uint8_t>(text.begin(), text.end()));
    return Read_Item_Sheet(*plat::CreateBankStream(bank), error);
  }
  static const TItem* Row(const std::string& name) {
    for (int r = 1; r <= Total_Items; ++r)
      if (Master_Item[r] && Master_Item[r]->Description == name) return Master_Item[r].get();
    return nullptr;
  }
};

TEST_F(ItemSheet, EmbeddedSheetLoads) {
  Register_Embedded_Files();
  std::string error;
  ASSERT_TRUE(Load_Item_Sheet(&error)) << error;
  EXPECT_EQ(Total_Items, 16);
  ASSERT_TRUE(Master_Item[0]);
  EXPECT_EQ(Master_Item[0]->Description, "");
  EXPECT_FALSE(Master_Item[Total_Items + 1]);

  // The header is row 1: its names read as 0.
  const TItem& header = *Master_Item[1];
  EXPECT_EQ(header.Description, "DESCRIPTION");
  EXPECT_EQ(header.Item_Category, 0);
  EXPECT_EQ(header.Rarity, 0);
  EXPECT_EQ(header.Weight, 0.0);
  EXPECT_EQ(header.Script, "Script (called when USED)");
  EXPECT_EQ(Master_Item[2]->Description, "150 Gold Pieces");
  EXPECT_EQ(Master_Item[2]->Item_Category, IC_GOLD);

  // Every row the code names is there; the placeholder's category word reads as 0.
  for (const char* name : {"Empty", "Random", "Widget", "Lantern", "Arrow", "Skull", "Femur",
                           "Empty Flask", "Lock Pick", "Stone"})
    EXPECT_TRUE(Row(name)) << name;
  EXPECT_EQ(Row("Empty")->Item_Category, 0);
  EXPECT_EQ(Row("Empty")->Rarity, RARITY_PLACEHOLDER);
  EXPECT_EQ(Row("Stone")->Skill_Req, 24);
  EXPECT_EQ(Row("Stone")->Item_Category, IC_WEAPON);
  EXPECT_EQ(Row("Stone")->Base_Damage, 1);
  EXPECT_EQ(Row("Gravedigger's Amulet")->Item_Category, IC_AMULET);
  EXPECT_EQ(Row("Gravedigger's Amulet")->Skill_Effected, 2);
  EXPECT_EQ(Row("Gravedigger's Amulet")->Skill_Mod, 2);
  EXPECT_EQ(Row("Arrow")->Weight, 0.1);
  EXPECT_EQ(Row("Lantern")->Weight, 5.0);
  EXPECT_EQ(Row("Lantern")->Item_Category, IC_SHIELD);
  EXPECT_EQ(Row("Ring of Sparks")->Resistance, 2);
  EXPECT_EQ(Row("Ring of Sparks")->Effect, 7);
  // Quoted numbers read like bare ones; a script keeps its blanks.
  EXPECT_EQ(Row("Healing Elixir I")->Value, 25);
  EXPECT_EQ(Row("Healing Elixir I")->Weight, 0.5);
  EXPECT_EQ(Row("Healing Elixir I")->Script, "heal 20 0 ; remove");
  EXPECT_EQ(Row("Widget")->Script,
            "Message(This strange object doesn't seem to belong to this world)");
  EXPECT_EQ(Row("Widget")->Quantity, 0);
  EXPECT_EQ(Row("Widget")->Spell, "");
}

TEST_F(ItemSheet, ConvertLineReplacesEveryNameEverywhere) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"IC_QUIVER", "2"},
      {"IC_AMULET,SKILL_WEAPON_THROWN", "11,24"},
      {"IC_WEAPON,\"IC_WEAPON of IC_KEY\"", "1,\"1 of 26\""},
      {"IC_FOOD IC_TORCH IC_REACTANT IC_REAGENT IC_WAND IC_SCROLL IC_GEM IC_NOTE",
       "22 21 17 16 14 13 20 24"},
      {"IC_LOCKPICK IC_POTION IC_GOLD IC_MISC IC_QUEST IC_BOOTS IC_SHIELD IC_RING",
       "19 15 23 18 25 10 9 12"},
      {"IC_LEGS IC_GAUNTS IC_BELT IC_TORSO IC_CLOAK IC_HELM", "8 7 6 5 4 3"},
      {"SKILL_ALCHEMY SKILL_ARCANE_DIVINATION SKILL_ARCANE_ELEMENTAL SKILL_ARMOR_LIGHT", "1 2 3 4"},
      {"SKILL_ARMOR_HEAVY SKILL_ARMOR_SHIELDS SKILL_CARTOGRAPHY SKILL_DODGE SKILL_HIDE_SHADOWS",
       "5 6 7 8 9"},
      {"SKILL_LORE SKILL_MEDITATION SKILL_MERCANTILE SKILL_MOVE_SILENT SKILL_PICK_LOCKS",
       "10 11 12 13 14"},
      {"SKILL_SKULLDUGGERY SKILL_SPOT_HIDDEN SKILL_SURVIVAL SKILL_UNARMED_COMBAT", "15 16 17 18"},
      {"SKILL_WEAPON_BLUDGEONING SKILL_WEAPON_BOW SKILL_WEAPON_CLEAVING", "19 20 21"},
      {"SKILL_WEAPON_SHORT_BLADE SKILL_WEAPON_SWORD SKILL_WEAPON_THROWN", "22 23 24"},
      // Case matters, and the placeholder word is not a name.
      {"ic_helm,Skill_Lore,IC_RANDOM", "ic_helm,Skill_Lore,IC_RANDOM"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertLine(c.in), c.out) << c.in;
}

TEST_F(ItemSheet, FieldsAreReadLeniently) {
  const std::string text =
      "h\r\n"
      "IC_RING, \"Tin  Ring\" , 2 ,-3,+4,12abc,x,,1,2,3,4,5,6,7,8,9,10,11,12,13,\" a ; b "
      "\",extra\r\n"
      "IC_MISC,Short\r\n"
      "IC_MISC,Dot,.5,\r\n"
      "IC_MISC,Big,1.25,99999999999,-99999999999\r\n";
  ASSERT_TRUE(ReadText(text));
  EXPECT_EQ(Total_Items, 5);
  const TItem& r = *Master_Item[2];
  EXPECT_EQ(r.Item_Category, IC_RING);
  EXPECT_EQ(r.Description, " Tin  Ring ");  // not trimmed, quotes dropped
  EXPECT_EQ(r.Weight, 2.0);
  EXPECT_EQ(r.Skill_Req, -3);
  EXPECT_EQ(r.Rarity, 4);
  EXPECT_EQ(r.Icon, 12);
  EXPECT_EQ(r.Value, 0);
  EXPECT_EQ(r.Combinable, 0);
  EXPECT_EQ(r.Effect, 13);
  EXPECT_EQ(r.Script, " a ; b ");  // field 23 ignored
  const TItem& s = *Master_Item[3];
  EXPECT_EQ(s.Item_Category, IC_MISC);
  EXPECT_EQ(s.Description, "Short");
  EXPECT_EQ(s.Weight, 0.0);
  EXPECT_EQ(s.Script, "");
  EXPECT_EQ(Master_Item[4]->Weight, 0.5);
  EXPECT_EQ(Master_Item[5]->Weight, 1.25);
  EXPECT_EQ(Master_Item[5]->Skill_Req, 2147483647);
  EXPECT_EQ(Master_Item[5]->Rarity, -2147483647 - 1);
}

TEST_F(ItemSheet, LineCountFollowsTheLines) {
  struct {
    const char* text;
    int rows;
  } cases[] = {
      {"a\r\nb\r\n", 2},  // a closing CR LF adds no row
      {"a\r\nb", 2},         {"a\nb\n", 2},
      {"a\r\n\r\nb\r\n", 3}, {"", 1},  // the end is tested only after a row is stored
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ReadText(c.text)) << c.text;
    EXPECT_EQ(Total_Items, c.rows) << c.text;
  }
}

TEST_F(ItemSheet, OversizedSheetIsRefusedAndChangesNothing) {
  ASSERT_TRUE(ReadText("header\r\nIC_MISC,Keep\r\n"));
  const ItemPtr kept = Master_Item[2];

  auto lines = [](int n) {
    std::string t;
    for (int i = 1; i <= n; ++i) t += "IC_MISC,Row " + std::to_string(i) + "\r\n";
    return t;
  };
  std::string error;
  EXPECT_FALSE(ReadText(lines(405), &error));
  EXPECT_NE(error.find("more than 404 lines"), std::string::npos) << error;
  EXPECT_EQ(Total_Items, 2);
  EXPECT_EQ(Master_Item[2], kept);

  std::string wide = "header\r\n1";
  for (int i = 0; i < 23; ++i) wide += ",x";  // 24 fields
  EXPECT_FALSE(ReadText(wide + "\r\n", &error));
  EXPECT_NE(error.find("line 2 has more than 23 fields"), std::string::npos) << error;
  EXPECT_EQ(Total_Items, 2);
  EXPECT_EQ(Master_Item[2], kept);

  // The largest sheet and line the table holds are taken.
  ASSERT_TRUE(ReadText(lines(404), &error)) << error;
  EXPECT_EQ(Total_Items, 404);
  EXPECT_EQ(Master_Item[404]->Description, "Row 404");
  std::string widest = "1";
  for (int i = 0; i < 22; ++i) widest += ",x";  // 23 fields
  ASSERT_TRUE(ReadText(widest, &error)) << error;
}

TEST_F(ItemSheet, MissingEmbeddedSheetIsReported) {
  plat::ResetStreams();
  std::string error;
  EXPECT_FALSE(Load_Item_Sheet(&error));
  EXPECT_NE(error.find("Unable to open item sheet"), std::string::npos);
  EXPECT_EQ(Total_Items, 0);
  Register_Embedded_Files();
}

}  // namespace
