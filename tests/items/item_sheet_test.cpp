#include "items/item_sheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/stream.h"

void Register_Embedded_Files();

namespace item_sheet_test {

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

// The sheet's source, read here on its own: one row per line, the header first, no
// field holding a comma or a quote of its own.
std::vector<std::vector<std::string>> Source_Rows() {
  std::ifstream in(std::string(QUENDRAL_SOURCE_DIR) + "/content/items/master_item_sheet.csv",
                   std::ios::binary);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == ',')
        fields.emplace_back();
      else if (c != '"')
        fields.back() += c;
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

// A category as the source names it; the placeholders' IC_RANDOM reads as 0.
int Category_Named(const std::string& name) {
  static const std::map<std::string, int> kNamed = {
      {"IC_WEAPON", IC_WEAPON},     {"IC_QUIVER", IC_QUIVER}, {"IC_HELM", IC_HELM},
      {"IC_CLOAK", IC_CLOAK},       {"IC_TORSO", IC_TORSO},   {"IC_BELT", IC_BELT},
      {"IC_GAUNTS", IC_GAUNTS},     {"IC_LEGS", IC_LEGS},     {"IC_SHIELD", IC_SHIELD},
      {"IC_BOOTS", IC_BOOTS},       {"IC_AMULET", IC_AMULET}, {"IC_RING", IC_RING},
      {"IC_SCROLL", IC_SCROLL},     {"IC_WAND", IC_WAND},     {"IC_POTION", IC_POTION},
      {"IC_REAGENT", IC_REAGENT},   {"IC_REACTANT", IC_REACTANT}, {"IC_MISC", IC_MISC},
      {"IC_LOCKPICK", IC_LOCKPICK}, {"IC_GEM", IC_GEM},       {"IC_TORCH", IC_TORCH},
      {"IC_FOOD", IC_FOOD},         {"IC_GOLD", IC_GOLD},     {"IC_NOTE", IC_NOTE},
      {"IC_QUEST", IC_QUEST},       {"IC_KEY", IC_KEY}};
  const auto it = kNamed.find(name);
  return it == kNamed.end() ? 0 : it->second;
}

TEST_F(ItemSheet, EmbeddedSheetLoads) {
  Register_Embedded_Files();
  std::string error;
  ASSERT_TRUE(Load_Item_Sheet(&error)) << error;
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

  // Every line of the source is its row, in its order, with the columns the rules read:
  // a row lost, doubled or shifted, or a column read from its neighbour, shows by name.
  const auto source = Source_Rows();
  ASSERT_GT(source.size(), 2u);
  EXPECT_EQ(Total_Items, int(source.size()));
  for (int r = 2; r <= Total_Items && r <= int(source.size()); ++r) {
    const std::vector<std::string>& f = source[std::size_t(r - 1)];
    ASSERT_EQ(f.size(), 22u) << "source line " << r;
    const TItem& it = *Master_Item[r];
    EXPECT_EQ(it.Description, f[1]) << "row " << r;
    EXPECT_EQ(it.Item_Category, Category_Named(f[0])) << f[1];
    EXPECT_EQ(it.Rarity, std::stoi(f[4])) << f[1];
    EXPECT_EQ(it.Combinable, std::stoi(f[7])) << f[1];
    EXPECT_EQ(it.Script, f[21]) << f[1];
  }

  int resisting = 0;
  std::multiset<int> effects;
  for (int r = 2; r <= Total_Items; ++r) {
    const TItem& it = *Master_Item[r];
    if (it.Resistance) {
      EXPECT_EQ(it.Resistance, 2) << it.Description;
      ++resisting;
    }
    if (it.Effect) effects.insert(it.Effect);
  }
  EXPECT_EQ(resisting, 1);
  EXPECT_EQ(effects, (std::multiset<int>{3, 7}));

  // The rows whose columns the rules read.
  struct Telling {
    const char* name;
    int category;
    double weight;
    int skill, rarity, icon, value, combinable;
  } telling[] = {
      {"Empty", 0, 0, 0, 8, 0, 0, 0},           {"Random", 0, 0, 0, 8, 0, 0, 0},
      {"Widget", 18, 0.1, 0, 9, 189, 0, 0},     {"Lantern", 9, 5, 0, 2, 178, 35, 0},
      {"Arrow", 2, 0.1, 0, 1, 20, 1, 1},        {"Skull", 18, 0.4, 0, 1, 114, 5, 0},
      {"Femur", 18, 0.5, 0, 1, 131, 1, 0},      {"Empty Flask", 18, 0.1, 0, 1, 100, 2, 1},
      {"Lock Pick", 19, 0.1, 0, 1, 126, 15, 1}, {"Stone", 1, 0.2, 24, 1, 49, 1, 1},
  };
  for (const Telling& t : telling) {
    const TItem* it = Row(t.name);
    ASSERT_TRUE(it) << t.name;
    EXPECT_EQ(it->Item_Category, t.category) << t.name;
    EXPECT_DOUBLE_EQ(it->Weight, t.weight) << t.name;
    EXPECT_EQ(it->Skill_Req, t.skill) << t.name;
    EXPECT_EQ(it->Rarity, t.rarity) << t.name;
    EXPECT_EQ(it->Icon, t.icon) << t.name;
    EXPECT_EQ(it->Value, t.value) << t.name;
    EXPECT_EQ(it->Combinable, t.combinable) << t.name;
  }
  EXPECT_EQ(Row("Stone")->Base_Damage, 1);
  EXPECT_EQ(Row("Widget")->Script,
            "Message(This strange object doesn't seem to belong to this world)");
  EXPECT_EQ(Row("Widget")->Quantity, 0);
  EXPECT_EQ(Row("Widget")->Spell, "");
  // Drunk, the water ends the tree's quest and the errand for the acorn the tree would
  // have given for it.
  EXPECT_EQ(Row("Purest Water")->Script,
            "sound (SFX_Quaff) ; cond_special 12 ; kill_quest 25 ; kill_quest 58 ; to_flask");
}

// Every name the code, the start kits and the quests ask for is found by an exact
// look-up, and the first row of that name is the one with the category they need.
TEST_F(ItemSheet, RequiredNamesFindTheirRows) {
  Register_Embedded_Files();
  ASSERT_TRUE(Load_Item_Sheet());
  struct Need {
    const char* name;
    int category;
  } needs[] = {
      {"Iron Short Sword", IC_WEAPON},
      {"Lock Pick", IC_LOCKPICK},
      {"Scroll of Fleshboil", IC_SCROLL},
      {"Scroll of Fire Dart", IC_SCROLL},
      {"Birch Short Bow", IC_WEAPON},
      {"Arrow", IC_QUIVER},
      {"Flight Arrow", IC_QUIVER},
      {"Ectoplasm", IC_REAGENT},
      {"Silver Key", IC_KEY},
      {"Lantern", IC_SHIELD},
      {"Torch", IC_TORCH},
      {"Gravedigger's Amulet", IC_AMULET},
      {"Flask of Incinerator Fuel", IC_WEAPON},
      {"Demon Oil II", IC_WEAPON},
      {"Healing Elixir III", IC_POTION},
      {"Potion of Absolute Restoration", IC_POTION},
      {"Antique Sextant", IC_MISC},
      {"Red Goblin Key", IC_KEY},
      {"Spider Silk", IC_REACTANT},
      {"Cotton Wick", IC_REAGENT},
  };
  for (const Need& n : needs) {
    const TItem* it = Row(n.name);
    ASSERT_TRUE(it) << n.name;
    EXPECT_EQ(it->Item_Category, n.category) << n.name;
  }
  EXPECT_EQ(Row("Iron Short Sword")->Skill_Req, 23);
  EXPECT_EQ(Row("Birch Short Bow")->Skill_Req, 20);
  EXPECT_EQ(Row("Scroll of Fleshboil")->Skill_Req, 2);
  EXPECT_EQ(Row("Scroll of Fire Dart")->Skill_Req, 3);
  EXPECT_EQ(Row("Hive Larvae")->Combinable, 0);
  EXPECT_EQ(Row("Easter Egg")->Combinable, 0);
  EXPECT_EQ(Row("Ceramic Crucible")->Rarity, RARITY_UNIQUE);
  EXPECT_FALSE(Row("Gold"));
}

// A random draw loops until a row of the wanted group and grade turns up, so every
// group a merchant or a container asks for needs rows at every loot grade.
TEST_F(ItemSheet, EveryRandomDrawHasRowsToFind) {
  Register_Embedded_Files();
  ASSERT_TRUE(Load_Item_Sheet());
  std::set<std::pair<int, int>> found;
  std::set<int> ingredientGrades;
  for (int r = 2; r <= Total_Items; ++r) {
    const TItem& it = *Master_Item[r];
    found.insert({it.Group(), it.Rarity});
    if (it.Item_Category == IC_REAGENT || it.Item_Category == IC_REACTANT) {
      ingredientGrades.insert(it.Rarity);
      EXPECT_EQ(it.Script, "") << it.Description;
    }
    if (it.Group() == IG_SPECIAL) {
      // Quest items other than the crucible, like the keys and notes the story needs, stay
      // out of draws with the story's grade, so that they cannot be thrown away from the
      // hand; the rest of the group is unique.
      if (it.Item_Category == IC_QUEST && it.Description != "Ceramic Crucible")
        EXPECT_EQ(it.Rarity, RARITY_STORY) << it.Description;
      else
        EXPECT_TRUE(it.Rarity == RARITY_UNIQUE || it.Rarity == RARITY_STORY) << it.Description;
    }
  }
  for (int group = IG_WEAPONS; group <= IG_GOODS; ++group)
    for (int grade = 1; grade <= 4; ++grade)
      EXPECT_TRUE(found.count({group, grade})) << "group " << group << " grade " << grade;
  EXPECT_TRUE(ingredientGrades.count(1));
  EXPECT_TRUE(ingredientGrades.count(2));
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

}  // namespace item_sheet_test
