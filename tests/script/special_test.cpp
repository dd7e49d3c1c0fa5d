// Story events: puzzles and their containers, the toll, keys, eggs, larvae,
// ambushes, rewards, the endings and unknown numbers.
#include "script/special.h"

#include <fstream>

#include "creatures/creation.h"
#include "items/inventory.h"
#include "script_fixture.h"
#include "support/world_fixture.h"
#include "view/screen_fx.h"

namespace special_test {

namespace {

// Adds the creature table to the base fixture and shields Quest_TX, a global that outlives a test:
// a test may overwrite its texts, and the copy taken in SetUp goes back in TearDown.
class Special : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    std::string error;
    ASSERT_TRUE(Load_Creature_Table(&error)) << error;
    saved_tx_ = Quest_TX;
  }
  // The real clock comes back here because the tests that switch to a virtual one leave their
  // endings by an exception and don't switch back themselves. Both restores come before the base
  // class drops the player and resets the platform.
  void TearDown() override {
    Quest_TX = saved_tx_;
    plat::UseRealClock();
    ScriptTest::TearDown();
  }
  // Sets only the ID and tile and appends at the back, so list order is creation order. The
  // returned pointer shares ownership, which lets a test call Death() on a creature and still hold
  // it once it has left Entity_List.
  static EntityPtr Creature(int id, int tile) {
    auto e = TEntity::New();
    e->ID = id;
    e->Tile = tile;
    Entity_List.push_back(e);
    return e;
  }
  static int Count_ID(int id) {
    int n = 0;
    for (const EntityPtr& e : Entity_List) n += e->ID == id;
    return n;
  }

 private:
  decltype(Quest_TX) saved_tx_;
};

// The toll is 75 gold, and the event returns 0 whether it is paid or not, so the test tells the
// outcomes apart by gold, creatures and message.
TEST_F(Special, TollPaidAtSeventyFive) {
  Player->Gold = 75;
  // The first four tiles are the ones the paid toll clears. The fifth creature has the same ID but
  // stands on 12345 and stays, so the removal goes by tile and not by ID alone.
  for (int tile : {12340, 12344, 13240, 13044, 12345}) Creature(14, tile);
  EXPECT_EQ(Special_Condition(2), 0);
  EXPECT_EQ(Player->Gold, 0);
  EXPECT_TRUE(Logged("The thugs quickly run off into the forest with your gold."));
  ASSERT_EQ(Entity_List.size(), 1u);
  EXPECT_EQ(Entity_List.front()->Tile, 12345);

  Reset_Messages();
  Player->Gold = 74;
  // The creature left on 12345 is still in the list, so a refused toll leaves 1 + 1 = 2.
  Creature(14, 12340);
  EXPECT_EQ(Special_Condition(2), 0);
  EXPECT_EQ(Player->Gold, 74);
  EXPECT_EQ(Entity_List.size(), 2u);
  EXPECT_TRUE(Logged("Looks like you're a little short on gold, eh?"));
}

// Four containers must each hold their own item. The items sit in slots 3, 0, 7 and 1, so a match
// can't depend on the first slot. One wrong item gives 0 and the trap sound instead of the laugh.
TEST_F(Special, AshAppleContainers) {
  auto ring = Record(6376), club = Record(6078), ash = Record(6179), apple = Record(6481);
  ring->Item[3]->Description = "Silver Ring";
  ring->Item[3]->Item_Category = IC_RING;
  club->Item[0]->Description = "Club";
  club->Item[0]->Skill_Req = 19;
  ash->Item[7]->Description = "Ash";
  apple->Item[1]->Description = "Apple";
  EXPECT_EQ(Special_Condition(3), 1);
  EXPECT_EQ(Asked("ghost_laugh"), 1);
  apple->Item[1]->Description = "Pear";
  EXPECT_EQ(Special_Condition(3), 0);
  EXPECT_EQ(Asked("trap_click"), 1);
  // Guard: a container missing from the map fails the test.
  apple->Item[1]->Description = "Apple";
  // Removes the record by pointer value. The apple is right again at this point, so the 0 that
  // follows comes from the missing container alone.
  Ext_Tile_List.remove(ash);
  EXPECT_EQ(Special_Condition(3), 0);
}

// Both chests are needed: with the first potion in place and the second record still blank the
// event returns 0, and it returns 1 once the second potion is added.
TEST_F(Special, PotionChests) {
  EXPECT_EQ(Special_Condition(1), 0);  // Guard: no records at all
  Record(6030)->Item[2]->Description = "Potion of Ogre Strength";
  auto second = Record(6432);
  EXPECT_EQ(Special_Condition(1), 0);
  second->Item[0]->Description = "Healing Elixir III";
  EXPECT_EQ(Special_Condition(1), 1);
}

// Only a count of exactly four opens the way. One or three keys get a hint, in the singular or the
// plural; none, or a fifth key, gets a silent refusal. Success uses up the keys and moves quest 55
// from 1 to 9, while a refusal leaves the quest alone.
TEST_F(Special, GoblinKeysAllFourAtOnce) {
  struct TCase {
    int Keys;
    int Result;
    const char* Says;
  };
  // The fifth name repeats the red key, so the case with five keys holds all four colours and one
  // duplicate.
  const char* names[] = {"Gold Goblin Key", "Blue Goblin Key", "Green Goblin Key", "Red Goblin Key",
                         "Red Goblin Key"};
  for (const TCase c :
       {TCase{0, 0, nullptr}, TCase{1, 0, "you have a key that fits"},
        TCase{3, 0, "you have keys that fit"}, TCase{4, 1, nullptr}, TCase{5, 0, nullptr}}) {
    SCOPED_TRACE(c.Keys);
    // Each case needs an empty pack, as the keys of a refused case are not taken away and would
    // add to the next count.
    Init_Player_Inventory();
    Reset_Messages();
    Sys.Quest[55] = 1;
    for (int k = 0; k < c.Keys; ++k) Put(k * 10, names[k]);  // slot 0 counts too
    EXPECT_EQ(Special_Condition(4), c.Result);
    if (c.Says) {
      EXPECT_TRUE(Logged(c.Says));
    }
    if (c.Keys == 4) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(Player_Inventory[k * 10]->Description, "");
      EXPECT_EQ(Sys.Quest[55], 9);
    } else {
      EXPECT_EQ(Sys.Quest[55], 1);
      if (!c.Says) {
        EXPECT_TRUE(Lines().empty());
      }
    }
  }
}

// Exactly three eggs work. One or two are refused with a message and four without one, and refused
// eggs stay in the pack.
TEST_F(Special, EggsBoostToTheNextLevel) {
  for (int eggs : {1, 2, 4}) {
    Init_Player_Inventory();
    Reset_Messages();
    for (int e = 0; e < eggs; ++e) Put(e + 1, "Easter Egg");
    EXPECT_EQ(Special_Condition(10), 0) << eggs;
    EXPECT_EQ(Player_Inventory[1]->Description, "Easter Egg");
    EXPECT_EQ(Lines().empty(), eggs == 4);
  }
  Init_Player_Inventory();
  for (int e = 0; e < 3; ++e) Put(e + 5, "Easter Egg");
  // Starts 7 points above the level 3 threshold. The boost sets the total to the level 4 threshold
  // itself and doesn't carry the 7 over.
  Player->Current_XP = Player->Experience_Levels(3) + 7;
  Player->Current_Level = Player->Level();
  EXPECT_EQ(Special_Condition(10), 1);
  EXPECT_EQ(Player->Current_XP, Player->Experience_Levels(4));
  EXPECT_EQ(Map_Tile[14048].Obj, 88);
  EXPECT_EQ(Player_Inventory[5]->Description, "");

  // At the highest level there is no next threshold.
  for (int e = 0; e < 3; ++e) Put(e + 5, "Easter Egg");
  // The first success used up the eggs, so three more were put in. The event still returns 1 here,
  // but the experience stays as it was.
  Player->Current_XP = Player->Experience_Levels(LEVEL_TOP) + 5;
  const int xp = Player->Current_XP;
  EXPECT_EQ(Special_Condition(10), 1);
  EXPECT_EQ(Player->Current_XP, xp);
}

// The larvae lie in every third slot from 3 to 21, so the removal has to search the pack and can't
// rely on a run of neighbouring slots. The apple in slot 40 shows that other items are left alone.
TEST_F(Special, SevenLarvaeStillReportTen) {
  for (int s = 1; s <= 7; ++s) Put(s * 3, "Hive Larvae");
  Put(40, "Apple");
  EXPECT_EQ(Special_Condition(15), 1);
  for (int s = 1; s <= 7; ++s) EXPECT_EQ(Player_Inventory[s * 3]->Description, "");
  EXPECT_EQ(Player_Inventory[40]->Description, "Apple");
  // Comparing the whole log also proves that one line covers all the larvae, not one line for
  // each.
  EXPECT_EQ(Lines(), std::vector<std::string>{"10 Hive Larvae removed from inventory."});
}

TEST_F(Special, BoatWhetherOrNotTheMapExists) {
  qtest::TScratchGame game;
  // Starts without the map file whatever the scratch game was set up with.
  std::remove(game.Data("ash.map").c_str());
  EXPECT_EQ(Special_Condition(17), 0);
  EXPECT_TRUE(Logged("now is not a good time to take this voyage."));
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // next call. One byte is enough content for the voyage to be offered.
  std::ofstream(game.Data("ash.map")) << "x";
  EXPECT_EQ(Special_Condition(17), 0);
  EXPECT_TRUE(Logged("You take the boat to Ash Island."));
}

// Six wall lights must be lit before the event runs: three with decal 18 and three with 17. Going
// out lowers each checked decal by two, 18 to 16 and 17 to 15.
TEST_F(Special, WallLightsGoOutInOrder) {
  for (int t : {14373, 13975, 14576}) Map_Tile[t].Obj_Decal = 18;
  for (int t : {14374, 13976}) Map_Tile[t].Obj_Decal = 17;
  // Only five of the six are lit so far, so the event returns 0; the next line lights the last
  // one.
  EXPECT_EQ(Special_Condition(5), 0);
  Map_Tile[14577].Obj_Decal = 17;
  for (int t : {14373, 14374}) Map_Tile[t].Light = 1 << TLIGHT_WARM;
  // Restarts the frame count, so the 6 checked below is the event's own: one frame and one effect
  // for each light.
  Input("", 50);
  EXPECT_EQ(Special_Condition(5), 1);
  EXPECT_EQ(Map_Tile[14373].Obj_Decal, 16);
  EXPECT_EQ(Map_Tile[14577].Obj_Decal, 15);
  EXPECT_EQ(Map_Tile[14374].Light, 0);
  // The warm light is cleared from a wall light's cell and set on this cell, which had none given
  // to it in the test.
  EXPECT_EQ(Map_Tile[13778].Light, 1 << TLIGHT_WARM);
  EXPECT_EQ(plat::Harness_FrameCount(), 6);
  ASSERT_EQ(Effect_Log().size(), 6u);
  EXPECT_EQ(Effect_Log()[1].Tile, 13975);
}

// Creature 90 is replaced by a creature 89 whose script leads on to event 9, the summoning of the
// guards. The same call shuts the portal by overwriting its record's script and closes quest 56
// with 9.
TEST_F(Special, PedestalSwapsTheChancellor) {
  Quest_TX[56] = "Set the Crux.";
  Sys.Quest[56] = 1;
  auto portal = Record(10154);
  portal->Script = "map_port (x)";
  Creature(90, 10229);
  EXPECT_EQ(Special_Condition(7), 1);
  EXPECT_EQ(Map_Tile[9950].Obj, 151);
  EXPECT_EQ(portal->Script, "message(This portal has become inactive.)");
  EXPECT_EQ(Sys.Quest[56], 9);
  EXPECT_EQ(Count_ID(90), 0);
  ASSERT_EQ(Count_ID(89), 1);
  EXPECT_EQ(Entity_List.back()->Script, "quest 57 2 ; cond_special 9");
  // Guard: without the portal's record that step is skipped.
  Ext_Tile_List.clear();
  EXPECT_EQ(Special_Condition(7), 1);
  // The 89 from the first call is still in the list, so the second call makes it two. The rest of
  // the event therefore runs without the portal's record.
  EXPECT_EQ(Count_ID(89), 2);
}

// Every summoned guard carries "quest_step 60", so sixteen deaths bring a quest that starts at 0
// to exactly 16, the number the ending tests below depend on.
TEST_F(Special, ChancellorSummonsSixteenGuards) {
  EXPECT_EQ(Special_Condition(9), 0);
  ASSERT_EQ(Count_ID(23), 16);
  EXPECT_EQ(Entity_List.front()->Tile, 10734);
  EXPECT_EQ(Entity_List.back()->Tile, 11536);
  for (const EntityPtr& e : Entity_List) EXPECT_EQ(e->Script, "quest_step 60");
}

// Events 14 and 16 move quest 67 to 2 and then 3. The ambush of event 16 adds 4 + 3 + 1 = 8
// creatures, and the separate ambush of event 13 adds three of ID 9.
TEST_F(Special, LighthouseAndAmbushes) {
  auto lever = Record(10049);
  EXPECT_EQ(Special_Condition(14), 1);
  EXPECT_EQ(Map_Tile[10150].Obj, 121);
  EXPECT_EQ(Sys.Quest[67], 2);
  EXPECT_NE(lever->Script.find("This lever is locked."), std::string::npos);
  Ext_Tile_List.clear();  // Guard: a missing lever record skips the step
  EXPECT_EQ(Special_Condition(14), 1);

  EXPECT_EQ(Special_Condition(16), 0);
  EXPECT_EQ(Sys.Quest[67], 3);
  EXPECT_EQ(Count_ID(9), 4);
  EXPECT_EQ(Count_ID(10), 3);
  EXPECT_EQ(Count_ID(19), 1);

  // Without this the four creatures of ID 9 from event 16 would count too, giving 7 instead of 3.
  Entity_List.clear();
  Input("", 100);
  EXPECT_EQ(Special_Condition(13), 0);
  EXPECT_EQ(plat::Harness_FrameCount(), 30);
  EXPECT_EQ(Count_ID(9), 3);
  EXPECT_TRUE(Logged("Infidel!"));
}

// Runs the event inside a script line: 1 point becomes 3, and the message after cond_special shows
// that the event lets the line go on.
TEST_F(Special, PureWaterGivesSkillPoints) {
  Player->Available_Skill_Points = 1;
  Parse_Script("sound (SFX_Quaff) ; cond_special 12 ; message (after)", 0, 0, 1);
  EXPECT_EQ(Player->Available_Skill_Points, 3);
  EXPECT_TRUE(Logged("after"));
}

// Drunk, the Purest Water gives up the tree's quest and the errand for the acorn that
// only the tree gives in trade for it: neither is left open in the journal for good, and
// an errand not yet given is never offered.
TEST_F(Special, DrinkingThePurestWaterGivesUpTheTreeAndTheAcorn) {
  struct TCase {
    int tree, acorn;  // quests 25 and 58 before the drink
    int removed;      // "can no longer be finished" messages
  } cases[] = {{1, 1, 2}, {1, 0, 1}, {0, 1, 1}, {0, 0, 0}};
  // Both quests end as QUEST_REMOVED in each case, even from 0, but only an open quest is
  // announced. With the tree at 1 and the acorn at 0, for example, one message appears.
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.tree) + " " + std::to_string(c.acorn));
    Reset_Messages();
    Init_Player_Inventory();
    Player->Action = ACTION_READY;
    Sys.Quest[25] = c.tree;
    Sys.Quest[58] = c.acorn;
    // Forged from the item data, as Put would set no more than a name and a quantity. The check
    // below stops the test if the name was not found.
    Player_Inventory[5] = TItem::Forge_Item("Purest Water", 0);
    ASSERT_EQ(Player_Inventory[5]->Description, "Purest Water");
    Use_Item(5);
    EXPECT_EQ(Sys.Quest[25], QUEST_REMOVED);
    EXPECT_EQ(Sys.Quest[58], QUEST_REMOVED);
    EXPECT_EQ(Player_Inventory[5]->Description, "Empty Flask");
    int removed = 0;
    // Matches only at the start of a line, so a message that wraps into several log lines is
    // counted once.
    for (const std::string& line : Lines())
      removed += line.rfind("A quest in your Quest Journal", 0) == 0;
    EXPECT_EQ(removed, c.removed);
  }
}

// The creature is there as a witness: a number that wrongly ran an event could remove it or add
// others. Number 20 is left out of the list because it is the event that kills everything.
TEST_F(Special, UnknownNumbersDoNothing) {
  Creature(5, 3000);
  for (int n : {0, 18, 19, 21, 99, -1}) EXPECT_EQ(Special_Condition(n), 0) << n;
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Entity_List.size(), 1u);
  EXPECT_TRUE(Effect_Log().empty());
}

// Each death takes its creature off Entity_List while the event is still working through the
// creatures, so walking the live list directly would lose its place.
TEST_F(Special, KillAllWalksACopy) {
  Creature(5, 3000);
  Creature(6, 3001);
  Creature(7, 3002);
  EXPECT_EQ(Special_Condition(20), 0);
  EXPECT_TRUE(Entity_List.empty());
}

// The guards of the slain chancellor each advance quest 60 as they die; the death that
// brings it to 16 shows the box and plays the dark ending, which only the quit path leaves.
TEST_F(Special, SixteenthGuardDeathPlaysTheDestroyerEnding) {
  Sys.Quest[60] = 0;
  EXPECT_EQ(Special_Condition(9), 0);
  // A separate list of owners keeps the guards alive and their indexes fixed while the deaths
  // below shrink Entity_List.
  const std::vector<EntityPtr> guards(Entity_List.begin(), Entity_List.end());
  ASSERT_EQ(guards.size(), 16u);
  Input("", 5);
  // Fifteen deaths stop one short: no frame is drawn, no music starts and the last guard is still
  // on the map.
  for (int g = 0; g < 15; ++g) guards[g]->Death();
  EXPECT_EQ(Sys.Quest[60], 15);
  ASSERT_EQ(Entity_List.size(), 1u);
  EXPECT_EQ(plat::Harness_FrameCount(), 0);
  EXPECT_EQ(Played("insanity"), 0);

  Input("2 char 13\n", 40);  // Enter answers the box
  plat::UseVirtualClock(16);
  try {
    guards[15]->Death();
    // Reached only if Death() returns. The ending is expected to leave by TQuitRequest, which
    // skips this line.
    FAIL() << "the ending returned";
  } catch (const plat::TQuitRequest& q) {
    EXPECT_EQ(q.Status, 0);
  }
  EXPECT_EQ(Sys.Quest[60], 16);
  EXPECT_EQ(Played("insanity"), 1);
  // The box was answered at frame 2, so the ending itself ran on until the limit of 40 frames
  // forced the quit.
  EXPECT_EQ(plat::Harness_FrameCount(), 40);
}

// Only a guard's death, with quest 60 at 16 once its own script has run, ends the game.
TEST_F(Special, DestroyerEndingNeedsAGuardAtSixteen) {
  struct TCase {
    int ID;
    int Before;
    const char* Script;
    bool Ends;
  };
  // Quest 60 after the dying creature's script decides: 15 + 1 = 16 ends the game, and so does 16
  // with an empty script. 16 + 1 = 17 overshoots and 14 + 1 = 15 falls short. The last case
  // reaches 16, but its creature has ID 22.
  for (const TCase c :
       {TCase{23, 15, "quest_step 60", true}, TCase{23, 16, "", true},
        TCase{23, 16, "quest_step 60", false}, TCase{23, 14, "quest_step 60", false},
        TCase{22, 15, "quest_step 60", false}}) {
    SCOPED_TRACE(std::to_string(c.ID) + " at " + std::to_string(c.Before) + " " + c.Script);
    Entity_List.clear();
    Sys.Quest[60] = c.Before;
    auto guard = Creature(c.ID, 11035);
    guard->Script = c.Script;
    Input("2 char 13\n", 10);
    bool ended = false;
    try {
      guard->Death();
    } catch (const plat::TQuitRequest&) {
      ended = true;
    }
    EXPECT_EQ(ended, c.Ends);
    // When the game ends, the exception may leave Death() before the list is tidied, so the list
    // is checked only for deaths that returned.
    if (!c.Ends) {
      EXPECT_TRUE(Entity_List.empty());
    }
  }
}

// Every creature on the map dies once, through its own death script, even when a death
// script takes the next creature off the map or runs the event again.
TEST_F(Special, KillAllSurvivesDeathScriptsThatChangeTheList) {
  struct TCase {
    const char* Name;
    const char* First;
    int Deaths;
  };
  // Quest 61 counts the death scripts that ran. Plain: 3. If the first script removes creature 6,
  // that one never runs its own, leaving 2. If the first script starts the event again, the inner
  // run and the outer one still kill each creature once, so 3.
  for (const TCase c : {TCase{"plain", "quest_step 61", 3},
                        TCase{"removes the next", "remove_npc 6 ; quest_step 61", 2},
                        TCase{"runs the event again", "quest_step 61 ; cond_special 20", 3}}) {
    SCOPED_TRACE(c.Name);
    Entity_List.clear();
    Sys.Quest[61] = 0;
    Creature(4, 3000)->Script = c.First;
    Creature(6, 3002)->Script = "quest_step 61";
    Creature(8, 3004)->Script = "quest_step 61";
    EXPECT_EQ(Special_Condition(20), 0);
    EXPECT_EQ(Sys.Quest[61], c.Deaths);
    EXPECT_TRUE(Entity_List.empty());
  }
}

// A Gramuk dying in the event leaves its Dirachnid, which dies in the same event.
TEST_F(Special, KillAllReachesACreatureBornDuringIt) {
  Input("", 400);
  Creature(4, 3000)->Script = "quest_step 61";
  Creature(87, 3002);
  Creature(8, 3004)->Script = "quest_step 61";
  Sys.Quest[61] = 0;
  EXPECT_EQ(Special_Condition(20), 0);
  // Creature 87 has no script here, so only the other two count. The empty list is what proves
  // that the creature born during the event died as well.
  EXPECT_EQ(Sys.Quest[61], 2);
  EXPECT_TRUE(Entity_List.empty());
}

// The great spider's drawn-out death ends with every other creature dying too.
TEST_F(Special, SpiderDeathKillsEveryCreatureAfterItsBurst) {
  Sys.Quest[61] = 0;
  auto spider = Creature(17, 5252);
  // This script takes creature 6 away before its turn, so only creatures 4 and 8 add to quest 61,
  // giving 2. The spider has no script and adds nothing.
  Creature(4, 3000)->Script = "remove_npc 6 ; quest_step 61";
  Creature(6, 3002)->Script = "quest_step 61";
  Creature(8, 3004)->Script = "quest_step 61";
  Input("", 400);
  spider->Death();
  EXPECT_EQ(plat::Harness_FrameCount(), 151);
  EXPECT_EQ(Sys.Quest[61], 2);
  EXPECT_TRUE(Entity_List.empty());
}

TEST_F(Special, GoodEndingEndsByItselfAfter150Seconds) {
  Input("", 400);
  // Each frame advances the clock by one second, so 150 seconds pass in about 150 frames. The
  // upper bound of 153 is far below the limit of 400, which shows that the ending stopped by
  // itself and not for lack of frames.
  plat::UseVirtualClock(1000);
  try {
    Special_Condition(8);
    FAIL() << "the ending returned";
  } catch (const plat::TQuitRequest& q) {
    EXPECT_EQ(q.Status, 0);
  }
  EXPECT_GE(plat::Harness_FrameCount(), 150);
  EXPECT_LE(plat::Harness_FrameCount(), 153);
  EXPECT_GE(Played("quendral_theme"), 1);
}

TEST_F(Special, EndingsStopOnTheirFirstFrameAtAKey) {
  for (int n : {6, 8}) {
    Input("1 char a\n", 400);
    EXPECT_THROW(Special_Condition(n), plat::TQuitRequest);
    EXPECT_LE(plat::Harness_FrameCount(), 2) << n;
  }
  // A click of either button let go within its frame (a touchpad tap) ends them too.
  for (int n : {6, 8})
    for (const char* tap : {"1 down 1\n1 up 1\n", "1 down 2\n1 up 2\n"}) {
      // Clears input left from the pass before, so that only this tap can end the picture.
      plat::ResetInput();
      Input(tap, 400);
      EXPECT_THROW(Special_Condition(n), plat::TQuitRequest);
      EXPECT_LE(plat::Harness_FrameCount(), 2) << n << " " << tap;
    }
  plat::ResetInput();
  // The dark ending waits however long.
  Input("", 120);
  // 120 frames of 5 seconds make 600 seconds, four times the length of the good ending. The count
  // of exactly 120 shows that the frame limit, not a timer, stopped this one.
  plat::UseVirtualClock(5000);
  EXPECT_THROW(Special_Condition(6), plat::TQuitRequest);
  EXPECT_EQ(plat::Harness_FrameCount(), 120);
}

}  // namespace

}  // namespace special_test
