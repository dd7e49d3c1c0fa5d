/*
 * Checks the game's fixed text and number tables by index, and the lookup that goes from an
 * effect's description back to its number. The fixture calls Init_Text_Tables before each test,
 * since the tables are globals that this call fills. Index 0 is the empty entry, so real ids start
 * at 1 and the loops over quests and effects do too.
 */
#include "core/text_tables.h"

#include <gtest/gtest.h>

namespace text_tables_test {

namespace {

class TextTables : public ::testing::Test {
 protected:
  void SetUp() override { Init_Text_Tables(); }
};

TEST_F(TextTables, IndexZeroAndUnfilledIdsAreEmpty) {
  EXPECT_EQ(EFFECT_DESCRIPTION[0], "");
  EXPECT_EQ(Skill_Name[0], "");
  EXPECT_EQ(Skill_TechName[0], "");
  EXPECT_EQ(Disease_Name[0], "");
  EXPECT_EQ(Disease_Description[0], "");
  EXPECT_EQ(Accepted_Item[0], 0);
  EXPECT_EQ(Quest_TX[0], "");
  EXPECT_EQ(Quest_XP[0], 0);
  EXPECT_EQ(Quest_TX[10], "");
  EXPECT_EQ(Quest_XP[10], 0);
  EXPECT_EQ(Quest_TX[100], "");
  // An award without a journal text.
  EXPECT_EQ(Quest_TX[67], "");
  EXPECT_EQ(Quest_XP[67], 2000);
}

// The two counts differ because an award can stand without a journal text, as quest 67 does.
// Adding a quest means changing the totals here as well.
TEST_F(TextTables, QuestsFilledAsListed) {
  int texts = 0, awards = 0;
  for (int q = 1; q <= QUEST_TOTAL; ++q) {
    texts += !Quest_TX[q].empty();
    awards += Quest_XP[q] != 0;
    EXPECT_EQ(Quest_TX[q].find_first_of("^&*|"), std::string::npos) << "quest " << q;
  }
  EXPECT_EQ(texts, 34);
  EXPECT_EQ(awards, 35);
  EXPECT_EQ(Quest_XP[29], 5000);
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(Quest_TX[1].rfind("Find Maddock in the village of Aridell.", 0), 0u);
  // Typographic apostrophe, U+2019, as UTF-8.
  EXPECT_NE(Quest_TX[49].find("Chieftain\xE2\x80\x99s skull"), std::string::npos);
}

struct TTextCase {
  const char* Table;
  int Id;
  std::string Got;
  const char* Want;
};

TEST_F(TextTables, SampleTexts) {
  const TTextCase cases[] = {
      {"effect", 1, EFFECT_DESCRIPTION[1], "Stunned"},
      {"effect", 6, EFFECT_DESCRIPTION[6], "Cat's Eyes"},
      {"effect", 24, EFFECT_DESCRIPTION[24], "Off-Balance"},
      {"effect", 26, EFFECT_DESCRIPTION[EFFECT_TOTAL], "Greater Protection"},
      {"skill", 1, Skill_Name[1], "Alchemy"},
      {"tech", 1, Skill_TechName[1], "Alchemy"},
      {"skill", 22, Skill_Name[22], "Short Bladed Weapons"},
      {"tech", 20, Skill_TechName[20], "Weapon, Bows"},
      {"tech", 24, Skill_TechName[SKILL_WEAPON_THROWN], "Weapon, Thrown"},
      {"disease", 3, Disease_Description[3],
       "Your eyeslids are covered in crusty, seeping scabs, limiting your vision."},
      {"disease", 7, Disease_Name[DISEASE_CURSED], "Cursed"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Got, c.Want) << c.Table << " " << c.Id;
}

// The list is indexed by slot and holds the category that slot takes. Categories may repeat: slots
// 10 and 11 both take 12, and slots 6 and 14 both take 1. Subtracting 70 turns an inventory slot
// number into an index of this table.
TEST_F(TextTables, EquipmentSlotsAcceptOneCategory) {
  const int want[] = {0, 2, 3, 4, 11, 5, 1, 6, 7, 8, 12, 12, 9, 10, 1};
  for (int k = 0; k <= EQUIP_SLOT_TOTAL; ++k) EXPECT_EQ(Accepted_Item[k], want[k]) << "slot " << k;
  EXPECT_EQ(Accepted_Item[SLOT_SHIELD - 70], 9);
  EXPECT_NE(Accepted_Item[SLOT_SHIELD - 70], 3);  // a helm does not fit the shield slot
}

TEST_F(TextTables, EffectLookupIsExact) {
  EXPECT_EQ(Find_Effect("Air Shielded"), EFFECT_AIR_SHIELDED);
  EXPECT_EQ(Find_Effect("air shielded"), 0);
  EXPECT_EQ(Find_Effect("Air Shielded "), 0);
  EXPECT_EQ(Find_Effect(""), 0);
  // The round trip also proves that no two effects share a description, since one text cannot give
  // two numbers.
  for (int i = 1; i <= EFFECT_TOTAL; ++i) EXPECT_EQ(Find_Effect(EFFECT_DESCRIPTION[i]), i);
}

}  // namespace

}  // namespace text_tables_test
