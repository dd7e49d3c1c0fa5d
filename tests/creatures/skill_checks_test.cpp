/*
 * Checks what the player's net skills and attributes yield for disarming, lock picking,
 * identifying and spotting, and then what a change of gold does. The ability tests write NET_SKILL
 * and NET_ATT directly and do not run the recalculation that derives them from base values, so a
 * result rests on the row alone. The gold test also looks at messages, sound and the screen flare,
 * which pile up in shared state, and therefore sets the fixture up again for each amount.
 */
#include "creature_fixture.h"

namespace skill_checks_test {

namespace {

using SkillChecks = CreatureTest;

TEST_F(SkillChecks, Formulas) {
  struct {
    int skill15, skill14, skill10, skill16;
    int dex, intel, wis, per, con;
    // The same number serves as trap level, lock difficulty and rarity in its row; Ability_Spot
    // takes no argument. Hence the lock of 100 also tests a rarity of 100, which is identified.
    int arg;
    int disarm, pick, id, spot;
  } cases[] = {
      // Skullduggery 0 disarms nothing at any level.
      {0, 0, 0, 0, 10, 10, 10, 10, 10, 3, 0, 25 + 2 + 1 - 3, 0, 2},
      // 4 x (5 + 3 + 2) - 11 = 29 at level 3.
      {5, 0, 0, 0, 10, 10, 10, 10, 10, 3, 29, 25, 0, 2},
      {5, 0, 0, 0, 10, 10, 10, 10, 10, 1, 39, 27, 1, 2},
      {5, 0, 0, 0, 10, 10, 10, 10, 10, 8, 4, 20, 1, 2},
      // A level outside 1..8 carries no penalty; a rarity outside 1..5 no threshold.
      {5, 0, 0, 0, 10, 10, 10, 10, 10, 9, 40, 19, 1, 2},
      {5, 0, 0, 0, 10, 10, 10, 10, 10, -2, 40, 30, 1, 2},
      // A lock harder than the total gives 0, never less.
      {0, 2, 0, 0, 10, 10, 10, 10, 10, 100, 0, 0, 1, 2},
      {0, 2, 3, 7, 14, 21, 19, 24, 10, 5, 0, 10 + 2 + 2 + 25 - 5, 0, 7 + 4},
  };
  for (const auto& c : cases) {
    // One player serves the whole loop without a reset, because each row overwrites all nine
    // inputs. An input added to the table must be assigned here too, or the value of the previous
    // row stays in force.
    TEntity& e = *Player;
    e.NET_SKILL[15] = c.skill15;
    e.NET_SKILL[14] = c.skill14;
    e.NET_SKILL[10] = c.skill10;
    e.NET_SKILL[16] = c.skill16;
    e.NET_ATT[2] = c.dex;
    e.NET_ATT[5] = c.intel;
    e.NET_ATT[6] = c.wis;
    e.NET_ATT[7] = c.per;
    e.NET_ATT[8] = c.con;
    EXPECT_EQ(e.Ability_Disarm(c.arg), c.disarm) << "level " << c.arg;
    EXPECT_EQ(e.Ability_PickLock(c.arg), c.pick) << "lock " << c.arg;
    EXPECT_EQ(e.Ability_ID(c.arg), c.id) << "rarity " << c.arg;
    EXPECT_EQ(e.Ability_Spot(), c.spot);
  }
}

TEST_F(SkillChecks, IdentifyByRarity) {
  // Lore 0, Intelligence 10, Wisdom 10 give 3: rarities 1 and 2 yes, 3..5 no, others yes.
  Player->NET_ATT[5] = 10;
  Player->NET_ATT[6] = 10;
  const int want[] = {1, 1, 1, 0, 0, 0, 1, 1, 1};  // rarity 0..5, 8, 9, -1
  // Paired with want by index, so both arrays and the bound of 9 have to change together.
  const int rarity[] = {0, 1, 2, 3, 4, 5, 8, 9, -1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Player->Ability_ID(rarity[i]), want[i]) << rarity[i];
}

TEST_F(SkillChecks, GoldTransaction) {
  struct {
    int amount;
    int gold_after;
    const char* message;
  } cases[] = {
      {1, 101, "1 gold piece has been added to Ayla's inventory."},
      {250, 350, "250 gold pieces have been added to Ayla's inventory."},
      {-1, 99, "1 gold piece has been removed from Ayla's inventory."},
      {-40, 60, "40 gold pieces have been removed from Ayla's inventory."},
      // Callers check what the player can afford; the purse may go below 0.
      {-150, -50, "150 gold pieces have been removed from Ayla's inventory."},
  };
  for (const auto& c : cases) {
    // Clears the message and sound of the previous amount; otherwise the list would hold more than
    // one line and an old sound would satisfy the check.
    SetUp();
    Player->Name = "Ayla";
    Player->Gold = 100;
    Player->GoldTransaction(c.amount);
    EXPECT_EQ(Player->Gold, c.gold_after);
    ASSERT_EQ(Message_List.size(), 1u);
    EXPECT_EQ(NewestMessage(), c.message);
    EXPECT_EQ(Message_List.front()->style, MSG_BLUE);
    EXPECT_TRUE(SoundAsked("SFX_Coins"));
    EXPECT_EQ(LowAlphaFlare[2], 1.0f);
  }
  SetUp();
  Player->Gold = 100;
  Player->GoldTransaction(0);
  EXPECT_EQ(Player->Gold, 100);
  EXPECT_TRUE(Message_List.empty());
  EXPECT_FALSE(SoundAsked("SFX_Coins"));
  EXPECT_EQ(LowAlphaFlare[2], 1.0f);
}

}  // namespace

}  // namespace skill_checks_test
