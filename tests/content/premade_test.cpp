// The five pre-made characters of the working folder load through the game's loader
// and, after the statistics update, are the characters the world plan describes.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/class_kit.h"
#include "items/inventory.h"
#include "items/item_sheet.h"
#include "resources/archives.h"
#include "support/test_support.h"

namespace premade_test {

namespace {

struct TSkillLevel {
  int skill, level;
};

struct TExpected {
  const char* file;
  const char* name;
  const char* sex;
  int portrait;
  const char* origin;
  const char* axiom;
  const char* cls;
  std::array<int, 8> attributes;
  int hp, mp;
  std::array<TSkillLevel, 5> skills;
  const char* weapon;  // slot 76, "" for none
};

const TExpected kPremades[] = {
    {"fighter",
     "Halvard",
     "Male",
     0,
     "Nor'lander",
     "Agnostic",
     "Fighter",
     {17, 14, 18, 13, 9, 9, 10, 14},
     53,
     29,
     {{{23, 6}, {5, 3}, {6, 2}, {8, 1}, {19, 1}}},
     ""},
    {"rogue",
     "Wren",
     "Female",
     1,
     "Therish",
     "Nefarious",
     "Rogue",
     {12, 18, 14, 16, 11, 10, 15, 13},
     40,
     41,
     {{{14, 4}, {15, 3}, {22, 3}, {9, 2}, {13, 1}}},
     "Iron Dagger"},
    {"magick",
     "Ysolde",
     "Female",
     2,
     "Kessian",
     "Atheistic",
     "Magick User",
     {8, 10, 13, 10, 19, 14, 16, 13},
     34,
     51,
     {{{3, 6}, {11, 3}, {10, 2}, {1, 1}, {24, 1}}},
     "Iron Throwing Dart"},
    {"healer",
     "Anselm",
     "Male",
     3,
     "Rifter",
     "Virtuous",
     "Healer",
     {13, 9, 16, 10, 12, 17, 16, 10},
     45,
     44,
     {{{2, 6}, {19, 3}, {4, 2}, {17, 1}, {1, 1}}},
     "Wooden Cudgel"},
    {"ranger",
     "Tamsin",
     "Female",
     4,
     "Barrean",
     "Druidic",
     "Ranger",
     {13, 17, 14, 13, 9, 10, 15, 16},
     41,
     39,
     {{{20, 6}, {17, 3}, {16, 2}, {7, 1}, {22, 1}}},
     "Skinning Knife"},
};

class Premades : public ::testing::TestWithParam<TExpected> {
 protected:
  static void SetUpTestSuite() {
    Register_Embedded_Files();
    Init_Text_Tables();
    ASSERT_TRUE(Load_Item_Sheet());
  }
  static void TearDownTestSuite() { Reset_Item_Sheet(); }
  void TearDown() override {
    Player.reset();
    Init_Player_Inventory();
  }
};

TEST_P(Premades, LoadAsPlanned) {
  const TExpected& e = GetParam();
  Player = TEntity::New();
  Init_Player_Inventory();
  std::string error;
  ASSERT_EQ(Player->Load(qtest::WorkDir() + "/data/" + e.file, &error), 0) << error;
  const TEntity& p = *Player;
  EXPECT_EQ(p.Name, e.name);
  EXPECT_EQ(p.Sex, e.sex);
  EXPECT_EQ(p.Portrait, e.portrait);
  EXPECT_EQ(p.Origin, e.origin);
  EXPECT_EQ(p.Axiom, e.axiom);
  EXPECT_EQ(p.Class, e.cls);
  EXPECT_EQ(p.Gold, 25);
  EXPECT_EQ(p.Current_XP, 0);
  EXPECT_EQ(p.Current_Level, 1);
  EXPECT_EQ(p.Alignment, ALIGN_PEACEFUL);
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(p.ATTRIBUTE[i], e.attributes[i - 1]) << "attribute " << i;
    EXPECT_EQ(p.NET_ATT[i], e.attributes[i - 1]) << "attribute " << i;
  }
  EXPECT_EQ(p.MAX_HP, e.hp);
  EXPECT_EQ(p.MAX_MP, e.mp);
  EXPECT_EQ(p.Current_HP, e.hp);
  EXPECT_EQ(p.Current_MP, e.mp);
  std::array<int, SKILL_SLOTS> skills{};
  for (const TSkillLevel& s : e.skills) skills[s.skill] = s.level;
  for (int s = 1; s <= SKILL_TOTAL; ++s) {
    EXPECT_EQ(p.SKILL[s], skills[s]) << Skill_Name[s];
    EXPECT_EQ(p.NET_SKILL[s], skills[s]) << Skill_Name[s];
  }
  for (int s = 0; s < SPELL_SLOTS; ++s) EXPECT_EQ(p.Spell[s], 0) << "spell " << s;

  // Worn: shirt, trousers and sandals, and the class weapon; nothing else anywhere.
  auto name = [](int slot) {
    return Player_Inventory[slot] ? Player_Inventory[slot]->Description : "";
  };
  for (int slot = 0; slot < INVENTORY_SLOTS; ++slot) {
    std::string want;
    if (slot == SLOT_TORSO) want = "Traveler's Shirt";
    if (slot == SLOT_LEGS) want = "Commoner's Pants";
    if (slot == SLOT_BOOTS) want = "Leather Sandals";
    if (slot == SLOT_WEAPON) want = e.weapon;
    EXPECT_EQ(name(slot), want) << "slot " << slot;
  }
  // Everyday clothes need no armour skill: a new character in them starts without the
  // unskilled armour penalty on the status list.
  EXPECT_EQ(p.FLAG_ARMOR_PEN, 0);

  // The class has a kit, and its items are rows of the sheet.
  const TClassKit* kit = Find_Class_Kit(p.Class);
  ASSERT_TRUE(kit);
  for (const TKitItem& k : {kit->Item5, kit->Item6}) {
    if (!*k.Name) continue;
    EXPECT_TRUE(TItem::Forge_Item(k.Name, 0)) << k.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Five, Premades, ::testing::ValuesIn(kPremades),
                         [](const auto& info) { return std::string(info.param.file); });

TEST(ClassKits, OnlyTheFiveClassesHaveOne) {
  EXPECT_EQ(std::string(Find_Class_Kit("Ranger")->Item6.Name), "Arrow");
  EXPECT_EQ(Find_Class_Kit("Ranger")->Item6.Quantity, 40);
  EXPECT_EQ(Find_Class_Kit("Rogue")->Item5.Quantity, 3);
  EXPECT_EQ(Find_Class_Kit("Healer")->Item5.Rarity, 1);
  for (const char* other : {"", "fighter", "Magick", "Magick User "})
    EXPECT_FALSE(Find_Class_Kit(other)) << other;
}

// The kit goes into elements 5 and 6 of the start chest as the class asks; nothing
// else in the chest changes, and a class without a kit leaves both empty.
TEST(ClassKits, FillTheChestsKitElements) {
  Register_Embedded_Files();
  ASSERT_TRUE(Load_Item_Sheet());
  struct Case {
    const char* cls;
    const char* item5;
    int quantity5, rarity5;
    const char* item6;
    int quantity6;
  } cases[] = {
      {"Fighter", "Iron Short Sword", 0, 1, "", 0},
      {"Rogue", "Lock Pick", 3, 1, "", 0},
      {"Healer", "Scroll of Fleshboil", 0, 1, "", 0},
      {"Magick User", "Scroll of Fire Dart", 0, 1, "", 0},
      {"Ranger", "Birch Short Bow", 0, 1, "Arrow", 40},
      {"Bard", "", 0, 0, "", 0},
  };
  for (const Case& c : cases) {
    std::array<ItemPtr, 8> store;
    for (ItemPtr& it : store) {
      it = TItem::New();
      it->Description = "Journal Entry";
    }
    Fill_Class_Kit(store, c.cls);
    EXPECT_EQ(store[5]->Description, c.item5) << c.cls;
    EXPECT_EQ(store[5]->Quantity, c.quantity5) << c.cls;
    EXPECT_EQ(store[5]->Rarity, c.rarity5) << c.cls;
    EXPECT_EQ(store[6]->Description, c.item6) << c.cls;
    EXPECT_EQ(store[6]->Quantity, c.quantity6) << c.cls;
    for (int k : {0, 1, 2, 3, 4, 7})
      EXPECT_EQ(store[k]->Description, "Journal Entry") << c.cls << k;
  }
  // A kit row the sheet lacks leaves its element empty.
  Reset_Item_Sheet();
  std::array<ItemPtr, 8> store;
  Fill_Class_Kit(store, "Ranger");
  ASSERT_TRUE(store[5] && store[6]);
  EXPECT_EQ(store[5]->Description, "");
  EXPECT_EQ(store[6]->Description, "");
}

// The fast launch plays the fighter: the real program loads data/fighter of its working
// folder and enters the start map with the fighter's health, purse and clothes.
TEST(PremadeRun, FastLaunchEntersTheStartMapAsTheFighter) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  // Past the launcher (its launch area), then a report once the map is entered.
  qtest::WriteTextFile(work / "run.txt", "1 move 165 400\n2 down 1\n3 up 1\n25 state entered\n");
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 30, .Shots = false});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string report = qtest::ReadTextFile(out / "entered.txt");
  for (const char* line : {"map: 35\n", "hp: 53/53\n", "mp: 29/29\n", "xp: 0\n", "level: 1\n",
                           "gold: 25\n", "slot.75: Traveler's Shirt x1\n",
                           "slot.79: Commoner's Pants x1\n", "slot.83: Leather Sandals x1\n"})
    EXPECT_NE(report.find(line), std::string::npos) << line << report;
  EXPECT_EQ(report.find("slot.76"), std::string::npos) << "the fighter's sword waits in the chest\n"
                                                       << report;
}

}  // namespace

}  // namespace premade_test
