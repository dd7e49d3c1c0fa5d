/*
 * Checks how experience points become a level, a level title and a class title, and how gains and
 * losses are reported. Each test sets fields on the fixture's Player, calls a method and reads
 * back the result together with the message list, requested sounds and Sys. The level earned is
 * worked out from Current_XP, while Current_Level holds the level already taken, and a level-up is
 * announced when the first runs ahead of the second.
 */
#include "creature_fixture.h"
#include "support/bounds.h"

namespace levels_test {

namespace {

using Levels = CreatureTest;

TEST_F(Levels, LevelAndTitleAtTheBoundaries) {
  struct {
    int xp, level;
    const char* title;
  } cases[] = {
      {-50, 1, "Layman"},
      {0, 1, "Layman"},
      {999, 1, "Layman"},
      {1000, 2, "Greenhorn"},
      {3499, 3, "Neophyte"},
      {3500, 4, "Initiate"},
      {10999, 6, "Senior Apprentice"},
      {11000, 7, "Yeoman"},
      {119999, 17, "Specialist"},
      {120000, 18, "Master"},
      {179999, 20, "Archmaster"},
      {180000, 21, "Supreme Archmaster"},
      {199999, 21, "Supreme Archmaster"},
      // Beyond the last bound the character keeps the top level.
      {200000, 21, "Supreme Archmaster"},
      {2147483647, 21, "Supreme Archmaster"},
  };
  for (const auto& c : cases) {
    // A leftover title proves that Level() itself rewrites Level_Title, so the title is checked
    // only after that call.
    Player->Level_Title = "stale";
    Player->Current_XP = c.xp;
    EXPECT_EQ(Player->Level(), c.level) << c.xp;
    EXPECT_EQ(Player->Level_Title, c.title) << c.xp;
  }
}

TEST_F(Levels, ExperienceTable) {
  struct {
    int level, xp;
  } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1000}, {4, 3500}, {17, 100000}, {21, 180000}, {22, 0}};
  // Levels -1, 0 and 22 lie outside the table and give 0, the same answer as level 1.
  for (const auto& c : cases) EXPECT_EQ(Player->Experience_Levels(c.level), c.xp) << c.level;
  // Each level's bound agrees with the level rule.
  for (int l = 1; l <= 21; ++l) {
    // Bounds are inclusive: 3500 points give level 4, while 3499 still give level 3.
    Player->Current_XP = Player->Experience_Levels(l);
    EXPECT_EQ(Player->Level(), l);
  }
}

TEST_F(Levels, GainAnnouncesAWaitingLevelOnce) {
  Player->Current_Level = 1;
  Player->Gain_Experience(500);
  EXPECT_EQ(Player->Current_XP, 500);
  EXPECT_EQ(NewestMessage(), "+500 experience points.");
  EXPECT_EQ(Message_List.front()->style, MSG_GREEN);
  EXPECT_EQ(Message_List.size(), 1u);
  EXPECT_FALSE(SoundAsked("SFX_Level"));
  EXPECT_EQ(Sys.Level_Notify, 0);

  // The total becomes 3000, which earns level 3 while Current_Level is still 1.
  Player->Gain_Experience(2500);  // two levels at once: one announcement
  ASSERT_EQ(Message_List.size(), 3u);
  EXPECT_EQ(NewestMessage(), "LEVEL UP! Click the flashing level icon to advance your level.");
  EXPECT_EQ(Message_List.front()->style, MSG_WHITE);
  // New messages go to the front, so the points line, added before the announcement, is now
  // second.
  EXPECT_EQ((*std::next(Message_List.begin()))->TextLine, "+2500 experience points.");
  EXPECT_TRUE(SoundAsked("SFX_Level"));
  EXPECT_EQ(Sys.Level_Notify, 1);
  EXPECT_EQ(LowAlphaFlare[8], 1.0f);
  EXPECT_EQ(Player->Level_Title, "Neophyte");
  EXPECT_EQ(Player->Current_Level, 1);  // taken only on the level-up screen

  // Forgets the earlier sound, so the check below sees only what this gain asks for.
  Reset_Sound_Effects();
  Player->Gain_Experience(5000);
  EXPECT_EQ(Message_List.size(), 4u);
  EXPECT_FALSE(SoundAsked("SFX_Level"));

  Player->Gain_Experience(0);
  EXPECT_EQ(NewestMessage(), "+0 experience points.");
  Player->Gain_Experience(-20);
  EXPECT_EQ(NewestMessage(), "-20 experience points.");  // a loss, not "+-20"
}

TEST_F(Levels, ExperienceStopsAtTheEndsOfTheRange) {
  Player->Current_Level = 21;
  // Adding 100 here would overflow an int; the total stops at the maximum, yet the message reports
  // the full 100.
  Player->Current_XP = 2147483647 - 5;
  Player->Gain_Experience(100);
  EXPECT_EQ(Player->Current_XP, 2147483647);
  EXPECT_EQ(NewestMessage(), "+100 experience points.");
  EXPECT_EQ(Player->Level(), 21);
  // A loss stops where a character file's experience ends, so the next save loads.
  Player->Current_XP = -qtest::kPurseBound + 1;
  Player->Gain_Experience(-1000);
  EXPECT_EQ(Player->Current_XP, -qtest::kPurseBound);
  EXPECT_EQ(Player->Level(), 1);
}

TEST_F(Levels, HeldLevelEqualToEarnedAnnouncesNothing) {
  Player->Current_Level = 2;
  // 1500 points earn level 2, already held, so the single message is the points line.
  Player->Gain_Experience(1500);
  EXPECT_EQ(Message_List.size(), 1u);
  EXPECT_EQ(Sys.Level_Notify, 0);
}

TEST_F(Levels, ClassTitles) {
  struct {
    const char* axiom;
    const char* cls;
    const char* title;
  } cases[] = {
      {"Atheistic", "Fighter", "Mercenary"},
      {"Atheistic", "Ranger", "Naturalist"},
      {"Druidic", "Rogue", "Shadowlark"},
      {"Druidic", "Healer", "True Druid"},
      {"Virtuous", "Magick User", "Mage"},
      {"Virtuous", "Fighter", "Paladin"},
      {"Nefarious", "Healer", "Warlock"},
      {"Nefarious", "Magick User", "Necromancer"},
      {"Agnostic", "Rogue", "Thief"},
      {"Agnostic", "Ranger", "Vanquisher"},
      {"Agnostic", "", ""},
      {"", "Fighter", ""},
      // Unknown words count 0, so the axiom alone still picks a title.
      {"Agnostic", "fighter", "Blighter"},
      {"Pious", "Healer", "Sawbones"},
      {"Virtuous", "Bard", "Guardian"},
      {"Pious", "Bard", ""},
  };
  for (const auto& c : cases) {
    Player->Axiom = c.axiom;
    Player->Class = c.cls;
    // Matching is case-sensitive, so "fighter" counts as unknown; an empty axiom or class gives no
    // title at all.
    EXPECT_EQ(Player->Class_Title(), c.title) << c.axiom << "/" << c.cls;
  }
  // This quest value yields a title even with an empty axiom; Class is still "Bard" from the last
  // case.
  Sys.Quest[60] = 16;
  Player->Axiom = "";
  EXPECT_EQ(Player->Class_Title(), "Destroyer");
}

}  // namespace

}  // namespace levels_test
