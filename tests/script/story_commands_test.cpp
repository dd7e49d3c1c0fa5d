// Keywords activate_qt .. kill_quest: conditions, temple services, quick travel,
// items given and dropped, map cells and the picture screen.
#include "core/volumes.h"
#include "creatures/combat.h"
#include "platform/filesys.h"
#include "script/narrative.h"
#include "script_fixture.h"
#include "support/story_fixtures.h"
#include "view/screen_fx.h"
#include "world/geometry.h"
#include "world/turn.h"

namespace story_commands_test {

namespace {

using Story = ScriptTest;

// The destination number is a bit index into Sys.QuickTravel. A first activation sets the bit,
// logs the name and goes on with the line; a repeat ends the line, so "after" is not logged again.
TEST_F(Story, QuickTravelOnceEachWithItsText) {
  Parse_Script("activate_qt 3 ; message (after)", 0, 0, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "Grimmhold East has been added to the Quick Travel menu.", "after"}));
  EXPECT_EQ(Sys.QuickTravel, 1 << 3);
  EXPECT_EQ(Asked("sfx_positive"), 1);
  Reset_Messages();
  Parse_Script("activate_qt 3 ; message (after)", 0, 0, 1);
  EXPECT_TRUE(Lines().empty());  // known already: the line ends

  // Numbers without a destination set their bit and play the sound, silently.
  Parse_Script("activate_qt 0 ; activate_qt 31", 0, 0, 1);
  // Bits 31, 3 and 0 are set. The cast to unsigned keeps the comparison clear of the sign, as bit
  // 31 makes the int negative. Bit 31 being set also shows that the line went on after number 0.
  EXPECT_EQ(static_cast<unsigned>(Sys.QuickTravel), (1u << 31) | (1u << 3) | 1u);
  EXPECT_TRUE(Lines().empty());
}

// A condition that fails ends its script line, so the message behind it tells whether it passed.
// The state is set up once and the conditions don't change it.
TEST_F(Story, ConditionsEndTheLine) {
  struct TCase {
    const char* Condition;
    bool GoesOn;
  };
  Put(40, "Crypt Key");
  Sys.Quest[9] = 2;
  Record(3030)->State = 2;
  Player->Gold = 50;
  // Item names must match in case. Gold equal to the amount is enough: 50 passes at 50 and fails
  // at 51. Tile 3031 has no record, so its state condition fails even when asked for 0.
  const TCase cases[] = {
      {"cond_item (Crypt Key)", true}, {"cond_item (crypt key)", false},
      {"cond_quest 9 2", true},        {"cond_quest 9 1", false},
      {"cond_not_quest 9 1", true},    {"cond_not_quest 9 2", false},
      {"cond_state 3030 2", true},     {"cond_state 3030 1", false},
      {"cond_state 3031 0", false},    {"cond_gold 50", true},
      {"cond_gold 51", false},         {"cond_detected", true},
      {"cond_special 0", false},       {"cond_special 99", false},
  };
  for (const TCase& c : cases) {
    // Logged searches the whole log, so a "next" left by an earlier case would make a failed
    // condition look passed.
    Reset_Messages();
    Parse_Script(std::string(c.Condition) + " ; message (next)", 0, 0, 1);
    EXPECT_EQ(Logged("next"), c.GoesOn) << c.Condition;
  }
}

// The item on the pointer is carried: a condition finds it there, and a line that takes
// it away after the condition takes it from the hand, so that no reward is paid for an
// item the player keeps. An empty name finds nothing, in the hand or out of it.
TEST_F(Story, TheItemInTheHandIsCarried) {
  struct TCase {
    const char* Held;  // "" an empty hand
    const char* Line;
    bool Goes_On;
    bool Hand_Emptied;
  };
  // The pack is empty throughout, so a match can only come from the hand. cond_item leaves the
  // held item where it is; remove_item takes it and the line goes on. Without a match either
  // command ends the line.
  const TCase cases[] = {
      {"Crux of Ages", "cond_item (Crux of Ages)", true, false},
      {"", "cond_item (Crux of Ages)", false, false},
      {"Crypt Key", "cond_item (Crux of Ages)", false, false},
      {"Crux of Ages", "remove_item (Crux of Ages)", true, true},
      {"Crypt Key", "remove_item (Crux of Ages)", false, false},
      {"", "remove_item (Crux of Ages)", false, false},
      {"Crux of Ages", "cond_item ()", false, false},
      {"Crux of Ages", "remove_item ()", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Held) + " / " + c.Line);
    Reset_Messages();
    Held_Item.reset();
    if (*c.Held) {
      Held_Item = TItem::New();
      Held_Item->Description = c.Held;
    }
    Parse_Script(std::string(c.Line) + " ; message (next)", 0, 0, 1);
    EXPECT_EQ(Logged("next"), c.Goes_On);
    // An empty Held string means that nothing was picked up. The first half of the test keeps such
    // a case from counting as a hand that was emptied.
    EXPECT_EQ(*c.Held && !Held_Item, c.Hand_Emptied);
    // The removal notice must appear exactly when the hand was emptied, and so never for a mere
    // condition.
    EXPECT_EQ(Logged("Crux of Ages has been removed from your inventory."), c.Hand_Emptied);
  }
  Held_Item.reset();
}

// The fixture starts with full points, 40 of 40 and 20 of 20. Each condition then gives its notice
// and ends the line, so "onward" is missing from the log.
TEST_F(Story, FullPointsRefuseWithANotice) {
  Parse_Script("cond_health ; message (onward)", 0, 0, 1);
  Parse_Script("cond_mana ; message (onward)", 0, 0, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Your Hit Points are currently at maximum.",
                                               "Your Mana Points are currently at maximum."}));
  EXPECT_EQ(Styles(), (std::vector<int>{MSG_GREEN, MSG_GREEN}));
  Reset_Messages();
  // One point short of the maximum is enough for both conditions to pass, silently and on the same
  // line.
  Player->Current_HP = 39;
  Player->Current_MP = 19;
  Parse_Script("cond_health ; cond_mana ; message (onward)", 0, 0, 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"onward"});
}

// The outcome is a roll, so each skill value is tried 20 times, with quest_step counting the
// passes: skill 30 passes every time and skill 0 never. The second round uses another quest so
// that its count starts from 0.
TEST_F(Story, SpotHiddenByTheRoll) {
  Player->NET_SKILL[SKILL_SPOT_HIDDEN] = 30;
  for (int i = 0; i < 20; ++i) Parse_Script("cond_spot ; quest_step 1", 77, 0, 1);
  EXPECT_EQ(Sys.Quest[1], 20);
  ASSERT_FALSE(Effect_Log().empty());
  EXPECT_EQ(Effect_Log().back().Kind, "Flare");
  // The flare appears on the tile handed to Parse_Script, not at the player, who stands on 5050.
  EXPECT_EQ(Effect_Log().back().Tile, 77);
  EXPECT_TRUE(Logged("[Spot Hidden SUCCESS!]"));
  Player->NET_SKILL[SKILL_SPOT_HIDDEN] = 0;
  for (int i = 0; i < 20; ++i) Parse_Script("cond_spot ; quest_step 2", 77, 0, 1);
  EXPECT_EQ(Sys.Quest[2], 0);
}

// The donation is added up from everything the temple can cure: 50 for hit points, 20 for mana, 30
// for poison and 300 for two diseases. That makes 400, so 1000 gold becomes 600.
TEST_F(Story, TempleHealingTakesItsDonation) {
  Player->Axiom = "Virtuous";
  Player->Current_HP = 30;                                // 10 x 5
  Player->Current_MP = 15;                                // 5 x 4
  Player->Effect[EFFECT_POISONED] = 5;                    // 5 x 6
  Player->FLAG_AILMENT = (1 << 1) | (1 << 3) | (1 << 7);  // 50 + 250; the curse is free
  Player->Gold = 1000;
  Input("1 char o\n", 100);
  Parse_Script("cleric_heal ; message (onward)", 0, 0, 1);
  EXPECT_EQ(Player->Gold, 600);
  EXPECT_EQ(Player->Effect[EFFECT_POISONED], 0);
  // Bit 7 survives the healing. It is neither cured nor charged for here; cleric_dehex is the
  // command that clears it.
  EXPECT_EQ(Player->FLAG_AILMENT, 1 << 7);
  EXPECT_TRUE(Logged(Disease_Name[1] + " is no longer infecting your body."));
  EXPECT_TRUE(Logged(Disease_Name[3] + " is no longer infecting your body."));
  EXPECT_EQ(Asked("SFX_Bless"), 1);
  EXPECT_TRUE(Logged("onward"));
}

// With nothing to cure the price is 0, but the service still runs to its blessing sound, and the
// 10 gold stays.
TEST_F(Story, TempleHealingOfNothingStillAsks) {
  Player->Gold = 10;
  Input("1 char o\n", 100);
  Parse_Script("cleric_heal", 0, 0, 1);
  EXPECT_EQ(Player->Gold, 10);
  EXPECT_EQ(Asked("SFX_Bless"), 1);
}

// The player lacks 20 hit points, which would cost 20 x 5 = 100, and has 120 gold. Lack of money
// therefore can't explain the refusal; the axiom does.
TEST_F(Story, TempleRefusesTheFaithlessBeforeTakingGold) {
  for (const char* axiom : {"Atheistic", "Nefarious"}) {
    Reset_Messages();
    // Asked counts over the whole sound list, so without this the second axiom would find two
    // negative sounds.
    Reset_Sound_Effects();
    Player->Axiom = axiom;
    Player->Gold = 120;
    Player->Current_HP = 20;
    // Guard: no box, no payment.
    Input("", 5);
    Parse_Script("cleric_heal ; message (onward)", 0, 0, 1);
    EXPECT_EQ(plat::Harness_FrameCount(), 0);
    EXPECT_EQ(Player->Gold, 120);
    EXPECT_EQ(Player->Current_HP, 20);
    EXPECT_EQ(Asked("SFX_Negative"), 1);
    EXPECT_TRUE(Logged("immune"));
    // A refusal for lack of faith ends the script line, while too little gold, in the next test,
    // lets it go on.
    EXPECT_FALSE(Logged("onward"));
    for (int style : Styles()) EXPECT_EQ(style, MSG_YELLOW);
  }
}

// Thirty missing hit points would cost 150 and the player has 20. Nothing is healed or taken, yet
// the rest of the script line still runs.
TEST_F(Story, TempleWithTooLittleGoldGoesOn) {
  Player->Current_HP = 10;
  Player->Gold = 20;
  Input("1 char o\n30 char 13\n", 100);
  Parse_Script("cleric_heal ; message (onward)", 0, 0, 1);
  EXPECT_EQ(Player->Gold, 20);
  EXPECT_EQ(Player->Current_HP, 10);
  EXPECT_TRUE(Logged("onward"));
}

// Lifting the curse costs exactly the 1000 gold the player has, so having just enough is accepted
// and leaves 0.
TEST_F(Story, DehexForAThousand) {
  Player->FLAG_AILMENT = 1 << 7;
  Player->Gold = 1000;
  Input("1 char o\n", 100);
  Parse_Script("cleric_dehex", 0, 0, 1);
  EXPECT_EQ(Player->FLAG_AILMENT, 0);
  EXPECT_EQ(Player->Gold, 0);
}

// Cell index of (column, row).
constexpr int At(int c, int r) {
  // At(40, 41) is 4140, and the player's tile 5050 is column 50, row 50. Odd and even rows are
  // shifted against each other, so the column step to a diagonal neighbour depends on the row.
  return c + r * 100;
}

// The search starts at the script's own cell and goes round the neighbours in a fixed order. A
// cell with an object, a barrier or a tile code is passed over.
TEST_F(Story, DroppedPileGoesToTheFirstFreeNeighbour) {
  // Odd row: the cell itself, then north (0,-2), north-east (1,-1)...
  const int odd = At(40, 41);
  Map_Tile[odd].Obj = 5;
  Map_Tile[At(40, 39)].Barrier = 1;  // north: a wall
  Parse_Script("drop_item (Crypt Key) ; message (onward)", odd, 0, 0);
  // The cell itself holds an object and north is a wall, so the pile lands north-east, one column
  // right and one row up: tile 4041.
  const int ne = At(41, 40);
  EXPECT_EQ(Map_Tile[ne].Obj, 56);
  EXPECT_EQ(Map_Tile[ne].Tile_Code, TC_ITEM);
  const TTInfoPtr pile = TTInfo::Get(ne);
  ASSERT_TRUE(pile);
  EXPECT_EQ(pile->Description, "dropped item.");
  EXPECT_EQ(pile->Item[0]->Description, "Crypt Key");
  EXPECT_EQ(pile->Item[7]->Description, "");
  // Marks the record as one to be removed once its items are gone, as the pile exists only for
  // them.
  EXPECT_EQ(pile->Remove_if_Empty, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Something has been dropped!", "onward"}));
  EXPECT_EQ(Styles()[0], MSG_BLUE);
  EXPECT_EQ(Effect_Log().back().Kind, "Flare");
  EXPECT_EQ(Effect_Log().back().Tile, ne);

  // Even row: north-east is (0,-1).
  const int even = At(60, 60);
  // Here the starting cell is taken by its tile code alone, without an object. North holds an
  // object, so the loot goes to (0,-1), with the row's column unchanged.
  Map_Tile[even].Tile_Code = TC_LOOT;
  Map_Tile[At(60, 58)].Obj = 3;
  Parse_Script("drop_loot", even, 0, 0);
  EXPECT_EQ(Map_Tile[At(60, 59)].Tile_Code, TC_LOOT);
  EXPECT_EQ(TTInfo::Get(At(60, 59))->Item[0]->Description, "Random");
}

TEST_F(Story, CrowdedDropGoesFurtherOut) {
  // The block of columns 48 to 52 and rows 77 to 83 covers the centre and its eight neighbours, so
  // the search has to look beyond them.
  const int centre = At(50, 80);
  for (int r = 77; r <= 83; ++r)
    for (int c = 48; c <= 52; ++c) Map_Tile[At(c, r)].Obj = 9;
  Map_Tile[At(50, 86)].Barrier = 0;
  // Guard: with the eight neighbours taken the item used to be lost.
  Parse_Script("drop_item (Crypt Key)", centre, 0, 0);
  // The final tile is not fixed by the test, so the pile is found by its description; 0 stands for
  // none found.
  int placed = 0;
  for (const TTInfoPtr& rec : Ext_Tile_List)
    if (rec->Description == "dropped item.") placed = rec->Tile;
  ASSERT_NE(placed, 0);
  EXPECT_EQ(Map_Tile[placed].Obj, 56);
  // The bound works out at 130 on the scale of Distance: the pile may land further out, but not
  // anywhere on the map.
  EXPECT_LE(Distance(centre, placed), 2 * 52 + 26);

  // A map with no clear cell at all: the error, and the line ends.
  for (TTile& t : Map_Tile) t.Barrier = 1;
  Reset_Messages();
  Parse_Script("drop_item (Crypt Key) ; message (onward)", centre, 0, 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{
                         "CRITICAL ERROR ... NO FREE SPOT FOUND TO DROP ITEM ... PLEASE RELOAD "
                         "LAST SAVE."});
  Reset_Messages();
  // With no free cell drop_loot also ends the line, but unlike drop_item it logs no error.
  Parse_Script("drop_loot ; message (onward)", centre, 0, 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Story, GiftIntoTheBackpackOrBesideThePlayer) {
  Put(1, "Apple");
  Parse_Script("give_item (Crypt Key)", 0, 0, 1);
  // Slot 1 is taken and the gift goes to slot 2 although slot 0 is empty, so gifts pass over slot
  // 0.
  EXPECT_EQ(Player_Inventory[2]->Description, "Crypt Key");
  EXPECT_TRUE(Logged("Crypt Key has been added to your inventory."));

  // Guard: a name of no sheet row gives nothing and says nothing.
  Reset_Messages();
  Parse_Script("give_item (Moonbeam Pie)", 0, 0, 1);
  EXPECT_EQ(Player_Inventory[3]->Description, "");
  EXPECT_TRUE(Lines().empty());

  // Fills slots 1 to 69 and leaves slot 0 empty. The pack still counts as full, and the gift is
  // dropped beside the player instead.
  for (int s = 1; s <= 69; ++s) Put(s, "Apple");
  Reset_Messages();
  // Even row 50: north (0,-2) is a wall now, north-east (0,-1) is free.
  Map_Tile[At(50, 48)].Barrier = 1;
  Parse_Script("give_item (Crypt Key)", 0, 0, 1);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"Your inventory is full.", "Something has been dropped!"}));
  EXPECT_EQ(Map_Tile[At(50, 48)].Obj, 0);  // Guard: never onto the wall
  // Row 50 is even, so north-east of the player is column 50, row 49. The search passed over the
  // wall to the north to reach it.
  EXPECT_EQ(Map_Tile[At(50, 49)].Tile_Code, TC_ITEM);
  EXPECT_EQ(Map_Tile[5050].Obj, 0);  // never under the player
}

// The third argument of Parse_Script is the slot of the item whose script is running, and convert
// replaces that item. A name without a sheet row leaves the old item in place, so a mistyped
// script doesn't destroy it.
TEST_F(Story, ConvertReplacesTheItemOfTheScript) {
  Put(5, "Odd Stone");
  Parse_Script("convert (Empty Flask)", 0, 5, 1);
  EXPECT_EQ(Player_Inventory[5]->Description, "Empty Flask");
  Parse_Script("convert (No Such Thing)", 0, 5, 1);
  EXPECT_EQ(Player_Inventory[5]->Description, "Empty Flask");
}

TEST_F(Story, CellsChangedHere) {
  const int here = 4010;
  Record(here)->Script = "message (x)";
  Map_Tile[here].Tile_Code = TC_NEAR_SCRIPT;
  Map_Tile[4020].Obj = 12;
  Map_Tile[4020].Barrier = 1;
  // destroy_script works on the script's own cell: it empties the script and clears the tile code
  // but keeps the record. destroy_obj takes a tile number and clears the barrier along with the
  // object, so the cell can be walked through.
  Parse_Script("destroy_script ; destroy_obj 4020", here, 0, 1);
  EXPECT_EQ(TTInfo::Get(here)->Script, "");
  EXPECT_EQ(Map_Tile[here].Tile_Code, 0);
  EXPECT_EQ(Map_Tile[4020].Obj, 0);
  EXPECT_EQ(Map_Tile[4020].Barrier, 0);
  Parse_Script("convert_tile 14", here, 0, 1);
  EXPECT_EQ(Map_Tile[here].Tile_Code, 14);
}

TEST_F(Story, PlayerStateCommands) {
  // All four commands stand on one line, so the checks also show that none of them ends it.
  Parse_Script("commit_crime ; alert_npcs ; drama ; kill_narrative 40", 0, 0, 1);
  EXPECT_EQ(Player->CommitedCrime, 1);
  EXPECT_EQ(Player->NoiseRange, 1000);
  EXPECT_EQ(Sys.Drama_Cue, 1);
  EXPECT_EQ(Sys.Narrative_Exp[40], 1);
  Parse_Script("add_gold 30", 0, 0, 1);
  EXPECT_EQ(Player->Gold, 30);
  // A copy of the whole effect array, so that an unknown effect name is shown to change no entry
  // at all.
  const auto before = Player->Effect;
  Parse_Script("effect (No Such Effect) 3", 0, 0, 1);
  EXPECT_EQ(Player->Effect, before);
  const int turns = Sys.TGTurns;
  // A delay of zero or less passes no turns; a negative count must not turn the clock back either.
  Parse_Script("delay 0 ; delay -2", 0, 0, 1);
  EXPECT_EQ(Sys.TGTurns, turns);
}

TEST_F(Story, PictureUntilAKey) {
  // A key typed before the picture opened ends it on its first frame.
  Input("0 char a\n", 50);
  Parse_Script("display (loading_plaque.png) ; message (onward)", 0, 0, 1);
  EXPECT_EQ(plat::Harness_FrameCount(), 1);
  EXPECT_TRUE(Logged("onward"));
  // Otherwise it waits, fading in over ten frames.
  Input("15 down 1\n", 50);
  Parse_Script("display (loading_plaque.png)", 0, 0, 1);
  // Frames count from 0, so a click at frame 15 falls in the sixteenth frame, and the picture
  // closes there.
  EXPECT_EQ(plat::Harness_FrameCount(), 16);
  // A picture that cannot be loaded is skipped.
  Input("", 5);
  // The line goes on after the failed picture, so a missing image can't block the rest of a
  // script.
  Parse_Script("display (no_such_picture.png) ; message (late)", 0, 0, 1);
  EXPECT_TRUE(Logged("late"));
}

// One script line opens the trade screen and then the book, and the timed keys close them in that
// order: 27 (Escape) at frame 3 for the trade, 13 (Enter) at frame 12 for the book.
TEST_F(Story, MerchantAndBooksGoToTheirScreens) {
  qtest::TStoryFixtures story;
  story.Add("books.txt", "12\r\nA ledger of the wellhouse.\r\n");
  Reset_Reading_Log();
  const qtest::TempDir save;
  // SavePath is a global, so it is pointed at a temporary directory for the script and put back
  // straight afterwards. Restoring it before the checks means that a failed assertion can't leave
  // it changed for later tests.
  const std::string old = SavePath;
  SavePath = save.Path() + "/";
  plat::CreateDir(SavePath + "tmp");
  Input("3 key 27\n4 keyup 27\n12 char 13\n", 60);
  Parse_Script("init_trade (eeru) ; book 12", 0, 0, 1);
  SavePath = old;
  EXPECT_EQ(plat::FileType(save.Path() + "/tmp/eeru.mer"), plat::FILETYPE_FILE);
  EXPECT_TRUE(Logged("Eeru: Thank you for your business!"));
  // Stops the test unless there is exactly one entry, as the next two lines index into the log.
  ASSERT_EQ(Reading_Log().size(), 1u);
  EXPECT_EQ(Reading_Log()[0].Image, "Note_Sheet.png");
  EXPECT_EQ(Reading_Log()[0].Rows[0], "A ledger of the wellhouse.");
}

}  // namespace

}  // namespace story_commands_test
