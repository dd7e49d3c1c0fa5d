// The alchemy mixer: the recipe bands, every outcome of Mix with what it leaves in
// the slots and the log, the slot clicks, closing, dragging, and imbued pieces that
// no longer stack with plain ones.
#include "items/mixer.h"

#include <cctype>
#include <climits>

#include "core/volumes.h"
#include "items/slot_clicks.h"
#include "items_fixture.h"
#include "platform/filesys.h"
#include "world/load_game.h"
#include "world/save.h"

namespace mixer_test {

namespace {

// Drives the alchemy mixer through the globals it shares with the game: GUI_Mixer, Held_Item,
// Pointer, Player and the backpack. A test fills the slots with Open, acts through Mix, Press or
// Close, then reads back the slots, the backpack, the message log and the audio log. The recipe
// lookup, Potion_Product, is checked by itself from a table of ratings, and a second table runs
// whole mixes. Mix and Close can take the window away, so the reference Open returns is good only
// while GUI_Mixer is set.
class MixerTest : public itemtest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    Load_Common_Sounds();
    Player->Tile = 5050;
    // A mix that matches nothing costs 11 to 20 hit points, so starting from 60 leaves at least 40
    // and the player outlives it.
    Player->MAX_HP = Player->Current_HP = 60;
  }
  // Opens the mixer holding the three named items at Alchemy `rating`.
  TMixer& Open(const char* vessel, const char* reagent, const char* reactant, int rating) {
    Player->NET_SKILL[SKILL_ALCHEMY] = rating;
    TMixer::Create();
    TMixer& m = *GUI_Mixer;
    // The slots are filled directly, past the checks a click goes through, so a pairing can be set
    // up without the pointer. An empty name leaves its slot as Create made it.
    if (*vessel) m.Mixer_Slot[MIXER_VESSEL] = Make(vessel, 1);
    if (*reagent) m.Mixer_Slot[MIXER_REAGENT] = Make(reagent, 1);
    if (*reactant) m.Mixer_Slot[MIXER_REACTANT] = Make(reactant, 1);
    return m;
  }
  // Sounds started whose file name is `name`, in any letter case (the sound folder
  // keeps one file for names that differ only in case).
  static int Heard(std::string name) {
    auto lower = [](std::string t) {
      // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
      // hence the cast to unsigned char first.
      for (char& ch : t) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      return t;
    };
    int n = 0;
    // The match is on part of the logged name, so a folder or an extension around the name does
    // not matter. Each start counts, so a sound played twice gives 2.
    for (const plat::TAudioLogEntry& e : plat::AudioLog())
      if (lower(e.Name).find(lower(name)) != std::string::npos) ++n;
    return n;
  }
  static std::string In(int slot) {
    // A closed window and an empty slot both read as "", so a test that must tell them apart
    // checks GUI_Mixer as well.
    return GUI_Mixer && GUI_Mixer->Mixer_Slot[slot] ? GUI_Mixer->Mixer_Slot[slot]->Description : "";
  }
  // A press at window offset (dx, dy) this frame.
  static void Press(int dx, int dy, int button = MOUSE_HIT) {
    // Offsets are added to the window's present corner, so the same numbers hit the same spot
    // after the window has been dragged. The press is handled at once by a direct call, with no
    // frame loop in between.
    Pointer->X = GUI_Mixer->x + dx;
    Pointer->Y = GUI_Mixer->y + dy;
    Pointer->M1 = button;
    GUI_Mixer->Do_Functions();
  }
};

// Every potion row at its minimum - 1, its minimum and each band edge.
struct BandCase {
  const char* Reagent;
  const char* Reactant;
  int Rating;
  const char* Product;  // "" below the minimum
  // The lowest rating that makes the potion, reported even when Rating falls short of it; 0 when
  // the pair has no recipe.
  int Minimum;
};
// Needs no fixture: the lookup is given everything it works from as arguments.
class PotionBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(PotionBands, ProductByRating) {
  const BandCase& c = GetParam();
  // Starts at a value no row expects, so the check below fails if the lookup leaves it unwritten,
  // even for pairs whose expected minimum is 0.
  int minimum = -1;
  EXPECT_EQ(Potion_Product(c.Reagent, c.Reactant, c.Rating, minimum), c.Product);
  EXPECT_EQ(minimum, c.Minimum);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PotionBands,
    ::testing::Values(BandCase{"Willow Sap", "Sulfur", 0, "", 1},
                      BandCase{"Willow Sap", "Sulfur", 1, "Healing Elixir I", 1},
                      BandCase{"Willow Sap", "Sulfur", 4, "Healing Elixir I", 1},
                      BandCase{"Willow Sap", "Sulfur", 5, "Healing Elixir II", 1},
                      BandCase{"Willow Sap", "Sulfur", 9, "Healing Elixir II", 1},
                      BandCase{"Willow Sap", "Sulfur", 10, "Healing Elixir III", 1},
                      BandCase{"Mandrake Root", "Acid", 0, "", 1},
                      BandCase{"Mandrake Root", "Acid", 1, "Mana Potion I", 1},
                      BandCase{"Mandrake Root", "Acid", 5, "Mana Potion II", 1},
                      BandCase{"Mandrake Root", "Acid", 10, "Mana Potion III", 1},
                      BandCase{"Mandrake Root", "Mercury", 4, "", 5},
                      BandCase{"Mandrake Root", "Mercury", 5, "Potion of Haste I", 5},
                      BandCase{"Mandrake Root", "Mercury", 10, "Potion of Haste II", 5},
                      BandCase{"Mandrake Root", "Mercury", 14, "Potion of Haste II", 5},
                      BandCase{"Mandrake Root", "Mercury", 15, "Potion of Haste III", 5},
                      BandCase{"Ambergris", "Sulfur", 3, "", 4},
                      BandCase{"Ambergris", "Sulfur", 4, "Demon Oil I", 4},
                      BandCase{"Ambergris", "Sulfur", 10, "Demon Oil II", 4},
                      BandCase{"Ambergris", "Sulfur", 15, "Demon Oil III", 4},
                      BandCase{"Willow Sap", "Serpent Venom", 4, "", 5},
                      BandCase{"Willow Sap", "Serpent Venom", 5, "Leatherskin I", 5},
                      BandCase{"Willow Sap", "Serpent Venom", 10, "Leatherskin II", 5},
                      BandCase{"Willow Sap", "Serpent Venom", 15, "Leatherskin III", 5},
                      BandCase{"Ectoplasm", "Charcoal", 9, "", 10},
                      BandCase{"Ectoplasm", "Charcoal", 10, "Invisibility I", 10},
                      BandCase{"Ectoplasm", "Charcoal", 19, "Invisibility II", 10},
                      BandCase{"Ectoplasm", "Charcoal", 20, "Invisibility III", 10},
                      BandCase{"Willow Sap", "Bromine", 0, "", 1},
                      BandCase{"Willow Sap", "Bromine", 1, "Potion of Cat's Eyes", 1},
                      BandCase{"Willow Sap", "Bromine", 40, "Potion of Cat's Eyes", 1},
                      BandCase{"Belladonna", "Charcoal", 4, "", 5},
                      BandCase{"Belladonna", "Charcoal", 5, "Potion of Cure Lesser Disease", 5},
                      BandCase{"Belladonna", "Charcoal", 9, "Potion of Cure Lesser Disease", 5},
                      BandCase{"Belladonna", "Charcoal", 10, "Potion of Cure Greater Disease", 5},
                      BandCase{"Ambergris", "Acid", 1, "", 2},
                      BandCase{"Ambergris", "Acid", 2, "Potion of Keensight", 2},
                      BandCase{"Jelly Fungus", "Bromine", 3, "", 4},
                      BandCase{"Jelly Fungus", "Bromine", 4, "Potion of Ogre Strength", 4},
                      BandCase{"Ectoplasm", "Sulfur", 3, "", 4},
                      BandCase{"Ectoplasm", "Sulfur", 4, "Potion of Greater Protection", 4},
                      BandCase{"Belladonna", "Serpent Venom", 3, "", 4},
                      BandCase{"Belladonna", "Serpent Venom", 4, "Detox Serum", 4},
                      BandCase{"Jelly Fungus", "Mercury", 2, "", 3},
                      BandCase{"Jelly Fungus", "Mercury", 3, "Potion of Nimbleness", 3},
                      BandCase{"Mandrake Root", "Bromine", 2, "", 3},
                      BandCase{"Mandrake Root", "Bromine", 3, "Potion of Fortified Mana", 3},
                      BandCase{"Jelly Fungus", "Serpent Venom", 2, "", 3},
                      BandCase{"Jelly Fungus", "Serpent Venom", 3, "Potion of Stoneskin", 3},
                      // No row: no minimum, no product.
                      BandCase{"Mandrake Root", "Sulfur", 30, "", 0},
                      BandCase{"Sulfur", "Willow Sap", 30, "", 0}));

// One press of Mix: the outcome, what stays in the slots, whether the window stays,
// the line logged and the sound played.
struct MixCase {
  const char* Vessel;
  const char* Reagent;
  const char* Reactant;
  int Rating;
  int Outcome;
  const char* VesselAfter;  // "" with the window closed or the slot empty
  // Compared only while the window stays open; in rows that close it the value is not read.
  bool Consumed;            // reagent and reactant gone
  bool Open;
  // A part of the line is enough. An empty string is a check too: nothing at all may have been
  // logged.
  const char* Said;
  // Unlike Said, an empty string here checks nothing; a name must be heard exactly once.
  const char* Sound;
};
// Takes the parameter through WithParamInterface because MixerTest already brings the gtest Test
// base; TestWithParam would add a second one.
class MixOutcomes : public MixerTest, public ::testing::WithParamInterface<MixCase> {};

TEST_P(MixOutcomes, AsTheTableSays) {
  const MixCase& c = GetParam();
  TMixer& m = Open(c.Vessel, c.Reagent, c.Reactant, c.Rating);
  // Read after Open and before Mix, so the difference below is what the mix alone cost.
  const int hp = Player->Current_HP;
  EXPECT_EQ(m.Mix(), c.Outcome);
  // The window is checked before its slots, since a fizzle or a failed mix has closed it by then.
  EXPECT_EQ(bool(GUI_Mixer), c.Open);
  if (c.Open) {
    EXPECT_EQ(In(MIXER_VESSEL), c.VesselAfter);
    EXPECT_EQ(In(MIXER_REAGENT).empty(), c.Consumed);
    EXPECT_EQ(In(MIXER_REACTANT).empty(), c.Consumed);
  }
  if (*c.Said) {
    EXPECT_TRUE(Said(c.Said)) << Log_Text();
  } else {
    EXPECT_TRUE(Message_List.empty()) << Log_Text();
  }
  if (*c.Sound) {
    EXPECT_EQ(Heard(c.Sound), 1);
  }
  if (c.Outcome == MIX_NONE) {
    EXPECT_GE(hp - Player->Current_HP, 11);
    EXPECT_LE(hp - Player->Current_HP, 20);
    // The backpack began empty, so blank names throughout mean the three items were destroyed and
    // not handed back, which is what sets this outcome apart from a fizzle.
    for (int s = 1; s <= BACKPACK_LAST; ++s) EXPECT_EQ(Name(s), "");
  } else {
    EXPECT_EQ(Player->Current_HP, hp);
  }
  if (c.Outcome == MIX_POTION) {
    // Reading through m is allowed here because the potion rows all leave the window open.
    EXPECT_EQ(m.Mixer_Slot[MIXER_VESSEL]->Rarity, 1);
  }
}

// The rows pair ratings on both sides of a limit. The dagger with Serpent Venom fails at 4 and
// becomes +2 at 12, and the buckler with Spider Silk becomes +3 at 15. The same silk on a dagger
// matches nothing, because that imbue is for armor. Mercury improves to-hit and leaves the name
// unchanged, and the lantern refill works at rating 0.
INSTANTIATE_TEST_SUITE_P(
    Table, MixOutcomes,
    ::testing::Values(
        MixCase{"Empty Flask", "Willow Sap", "Sulfur", 0, MIX_FIZZLE, "", false, false,
                "...fizzle... You need an Alchemy Skill rating of 1 or higher to properly mix "
                "this potion.",
                "SFX_Poison"},
        MixCase{"Empty Flask", "Willow Sap", "Sulfur", 4, MIX_POTION, "Healing Elixir I", true,
                true, "", "SFX_Potion"},
        MixCase{"Empty Flask", "Willow Sap", "Sulfur", 5, MIX_POTION, "Healing Elixir II", true,
                true, "", "SFX_Potion"},
        MixCase{"Empty Flask", "Willow Sap", "Sulfur", 10, MIX_POTION, "Healing Elixir III", true,
                true, "", "SFX_Potion"},
        MixCase{"Empty Flask", "Ectoplasm", "Sulfur", 3, MIX_FIZZLE, "", false, false,
                "rating of 4 or higher", "SFX_Poison"},
        MixCase{"Empty Flask", "Ectoplasm", "Sulfur", 4, MIX_POTION, "Potion of Greater Protection",
                true, true, "", ""},
        MixCase{"Empty Flask", "Ectoplasm", "Charcoal", 9, MIX_FIZZLE, "", false, false,
                "rating of 10 or higher", ""},
        MixCase{"Empty Flask", "Ectoplasm", "Charcoal", 19, MIX_POTION, "Invisibility II", true,
                true, "", ""},
        MixCase{"Empty Flask", "Ectoplasm", "Charcoal", 20, MIX_POTION, "Invisibility III", true,
                true, "", ""},
        MixCase{"Empty Flask", "Mandrake Root", "Sulfur", 30, MIX_NONE, "", true, false,
                "Be careful what you are mixing!", "SFX_Blast1"},
        MixCase{"Iron Dagger", "Ectoplasm", "Serpent Venom", 12, MIX_IMBUE_DAMAGE, "Iron Dagger +2",
                true, true, "This weapon has been imbued with additional damage!", "sfx_positive"},
        MixCase{"Iron Dagger", "Ectoplasm", "Serpent Venom", 4, MIX_NONE, "", true, false,
                "Be careful what you are mixing!", ""},
        MixCase{"Iron Dagger", "Ectoplasm", "Mercury", 5, MIX_IMBUE_TOHIT, "Iron Dagger", true,
                true, "enhanced to penetrate armor better!", ""},
        MixCase{"Wooden Buckler", "Ectoplasm", "Spider Silk", 15, MIX_IMBUE_AR, "Wooden Buckler +3",
                true, true, "This armor has been imbued with additional protection!", ""},
        MixCase{"Iron Dagger", "Ectoplasm", "Spider Silk", 15, MIX_NONE, "", true, false,
                "Be careful", ""},
        MixCase{"Lantern", "Cotton Wick", "Oil", 0, MIX_LANTERN, "Lantern", true, true,
                "You have successfully refilled your lantern.", "SFX_Potion"}));

TEST_F(MixerTest, FizzleReturnsTheThreeInSlotOrder) {
  TMixer& m = Open("Empty Flask", "Willow Sap", "Sulfur", 0);
  // The apple takes the first cell, so the three returned items have to land in cells 2, 3 and 4,
  // after what the player already carries.
  Player_Inventory[1] = Make("Apple");
  m.Mix();
  EXPECT_FALSE(GUI_Mixer);
  EXPECT_EQ(Name(2), "Empty Flask");
  EXPECT_EQ(Name(3), "Willow Sap");
  EXPECT_EQ(Name(4), "Sulfur");
  // The three sentences are matched as one unbroken string, which proves their order and that no
  // other line came between them.
  EXPECT_TRUE(
      Said("Empty Flask returned to inventory.Willow Sap returned to inventory.Sulfur "
           "returned to inventory."))
      << Log_Text();
  // One click for the whole return, not one for each item.
  EXPECT_EQ(Played("MouseClick"), 1);
}

TEST_F(MixerTest, ImbuesSetTheLevelOnceAndKeepWhatTheyCannotUse) {
  TMixer& m = Open("Iron Dagger", "Ectoplasm", "Serpent Venom", 12);
  // The reference outlives each mix in this test because the imbued piece stays in its slot; only
  // the reagent and reactant are used up.
  TItem& dagger = *m.Mixer_Slot[MIXER_VESSEL];
  const int value = dagger.Value;
  dagger.Damage_Mod = -1;  // poor quality is imbued like none
  EXPECT_EQ(m.Mix(), MIX_IMBUE_DAMAGE);
  // The level replaces the old modifier instead of adding to it: from -1, rating 12 gives 2, where
  // a sum would give 1.
  EXPECT_EQ(dagger.Damage_Mod, 2);
  EXPECT_EQ(dagger.Value, value + 225);

  // A second damage imbue is refused and uses nothing up.
  m.Mixer_Slot[MIXER_REAGENT] = Make("Ectoplasm", 1);
  m.Mixer_Slot[MIXER_REACTANT] = Make("Serpent Venom", 1);
  // Clears the line logged by the first imbue, so the check below sees only what the second
  // attempt says.
  Reset_Messages();
  EXPECT_EQ(m.Mix(), MIX_ALREADY);
  EXPECT_TRUE(Said("This item has already been imbued this way."));
  EXPECT_EQ(Played("SFX_Notice"), 1);
  EXPECT_EQ(In(MIXER_REAGENT), "Ectoplasm");
  EXPECT_EQ(In(MIXER_REACTANT), "Serpent Venom");

  // The to-hit imbue still takes, at level 3 here, and leaves the name.
  Player->NET_SKILL[SKILL_ALCHEMY] = 15;
  // Only the reactant is replaced. The Ectoplasm the refused mix left behind serves as the
  // reagent.
  m.Mixer_Slot[MIXER_REACTANT] = Make("Mercury", 1);
  EXPECT_EQ(m.Mix(), MIX_IMBUE_TOHIT);
  EXPECT_EQ(dagger.ToHit_Mod, 3);
  EXPECT_EQ(dagger.Description, "Iron Dagger +2");
  // The two increases add up: 225 for damage at level 2, then 300 for to-hit at level 3, making
  // 525 above the starting value.
  EXPECT_EQ(dagger.Value, value + 225 + 300);
}

TEST_F(MixerTest, ALanternRenamedByAnImbueNoLongerRefills) {
  TMixer& m = Open("Lantern", "Ectoplasm", "Spider Silk", 5);
  EXPECT_EQ(m.Mix(), MIX_IMBUE_AR);
  EXPECT_EQ(In(MIXER_VESSEL), "Lantern +1");
  m.Mixer_Slot[MIXER_REAGENT] = Make("Cotton Wick", 1);
  m.Mixer_Slot[MIXER_REACTANT] = Make("Oil", 1);
  // The same wick and oil fill a plain Lantern, but the piece is now called "Lantern +1", so the
  // mix matches nothing and the window closes.
  EXPECT_EQ(m.Mix(), MIX_NONE);
  EXPECT_FALSE(GUI_Mixer);
}

TEST_F(MixerTest, EmptySlotsAskOncePerSlotAndChangeNothing) {
  struct Case {
    const char *vessel, *reagent, *reactant;
    int boxes;
  } cases[] = {
      {"", "", "", 3},
      {"Empty Flask", "", "Sulfur", 1},
      {"", "Willow Sap", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxes);
    // Sounds and windows carry over between passes, so both are cleared; otherwise the count of
    // boxes would include those of the case before.
    plat::ClearAudioLog();
    Reset_Windows();
    TMixer& m = Open(c.vessel, c.reagent, c.reactant, 10);
    // Three answers are queued, enough for the case with all slots empty. Cases with fewer boxes
    // leave the later ones unneeded.
    Script("2 char o\n5 char o\n8 char o\n", 40);
    EXPECT_EQ(m.Mix(), MIX_EMPTY);
    EXPECT_EQ(Played("SFX_Key_Punch"), c.boxes);
    EXPECT_EQ(In(MIXER_VESSEL), c.vessel);
    EXPECT_EQ(In(MIXER_REAGENT), c.reagent);
    EXPECT_EQ(In(MIXER_REACTANT), c.reactant);
  }
}

TEST_F(MixerTest, SlotClicksPutInSwapAndTakeOut) {
  TMixer& m = Open("", "", "", 0);
  // Two Sulfur over the reagent slot: both refusals, each with its beep.
  Held_Item = Make("Sulfur", 2);
  // Lands on the reagent slot. Sulfur is a reactant and there are two of them, so one press breaks
  // both rules, and both are reported instead of stopping at the first.
  Press(50, 100);
  EXPECT_TRUE(Said("You can only place one item into each mixer slot."));
  EXPECT_TRUE(Said("You can only put Reagents in this slot."));
  EXPECT_EQ(Played("SFX_Notice"), 2);
  EXPECT_EQ(Held_Item->Quantity, 2);
  EXPECT_EQ(Pointer->M1, MOUSE_UP);  // the click was taken

  Held_Item = Make("Sulfur", 1);
  Press(100, 100);  // reactant slot
  EXPECT_FALSE(Held_Item);
  EXPECT_EQ(In(MIXER_REACTANT), "Sulfur");
  Held_Item = Make("Oil", 1);
  Press(100, 100);  // swapped
  EXPECT_EQ(In(MIXER_REACTANT), "Oil");
  EXPECT_EQ(Held_Item->Description, "Sulfur");
  // The hand must be empty for the next press to take the item out; with something held it would
  // swap again.
  Held_Item.reset();
  Press(100, 100);  // taken out
  EXPECT_EQ(Held_Item->Description, "Oil");
  EXPECT_EQ(In(MIXER_REACTANT), "");
  // Three presses have been accepted by now, a placing, a swap and a taking out, yet the pickup
  // sound was heard once in all.
  EXPECT_EQ(Played("SFX_Pickup"), 1);
  Held_Item.reset();
  Press(80, 50, MOUSE_HELD);  // only a fresh press counts
  // The slot under the pointer is still marked while the button is merely held.
  EXPECT_EQ(m.HL_Mixer_Item, MIXER_VESSEL);
  EXPECT_FALSE(Held_Item);
}

TEST_F(MixerTest, TheCloseBoxKeepsTheHeldItemAndTheHandleDrags) {
  TMixer& m = Open("Empty Flask", "Willow Sap", "", 0);
  Press(10, 10);  // the handle
  EXPECT_EQ(m.Bite, 1);
  Pointer->X = 700;
  Pointer->Y = 590;
  Pointer->M1 = MOUSE_HELD;
  m.Do_Functions();
  // The window follows the pointer at 12 pixels up and left: 700 - 12 = 688 and 590 - 12 = 578.
  // The press was 10 pixels in, so the point of the grab is not what sets the distance.
  EXPECT_EQ(m.x, 688);
  EXPECT_EQ(m.y, 578);
  Pointer->M1 = MOUSE_UP;
  m.Do_Functions();
  EXPECT_EQ(m.Bite, 0);

  Held_Item = Make("Sulfur", 1);
  // The position is worked out from the dragged window. Only the slots' contents go to the
  // backpack, so the Sulfur stays in the hand.
  Press(m.width - 5, 10);  // the close box
  EXPECT_FALSE(GUI_Mixer);
  ASSERT_TRUE(Held_Item);
  EXPECT_EQ(Held_Item->Description, "Sulfur");
  EXPECT_EQ(Name(1), "Empty Flask");
  EXPECT_EQ(Name(2), "Willow Sap");
}

TEST_F(MixerTest, AFullBackpackKeepsTheMixerOpenUnlessTheGameEnds) {
  Fill_Backpack();
  TMixer& m = Open("Empty Flask", "", "", 0);
  (void)m;
  TMixer::Close();
  ASSERT_TRUE(GUI_Mixer);
  EXPECT_EQ(In(MIXER_VESSEL), "Empty Flask");
  EXPECT_TRUE(Said("Your inventory is full!"));
  EXPECT_EQ(Played("SFX_Notice"), 1);
  // A newly made blank item counts as a free cell, which gives the second Close room for the
  // flask.
  Player_Inventory[40] = TItem::New();
  TMixer::Close();
  EXPECT_FALSE(GUI_Mixer);
  EXPECT_EQ(Name(40), "Empty Flask");

  // The flask has just filled cell 40, so the backpack is full again and a plain Close would be
  // refused. The argument 1 closes the window all the same.
  Open("Empty Flask", "", "", 0);
  TMixer::Close(1);
  EXPECT_FALSE(GUI_Mixer);
}

TEST_F(MixerTest, LoadingOrANewGameClosesItAndASaveWaitsForItsItems) {
  Fill_Backpack();
  Open("Empty Flask", "Willow Sap", "", 0);
  Close_Game_Windows();  // the game in play ends: nothing can keep the window open
  EXPECT_FALSE(GUI_Mixer);

  // A save first gives the mixer's items back; with no room for them it does not save.
  const qtest::TempDir save;
  const std::string old = SavePath;
  // File names are appended straight to SavePath, as the next line does, so it has to end in a
  // slash.
  SavePath = save.Path() + "/";
  plat::CreateDir(SavePath + "tmp");
  Player->Current_HP = 10;
  Open("Empty Flask", "", "", 0);
  Save_Game(1);
  // Restored before the first ASSERT. A failed ASSERT leaves the test at once and would leave the
  // global pointing into a temporary folder that is deleted.
  SavePath = old;
  ASSERT_TRUE(GUI_Mixer);
  EXPECT_EQ(In(MIXER_VESSEL), "Empty Flask");
  EXPECT_TRUE(Said("Your inventory is full!"));
  EXPECT_EQ(plat::FileType(save.Path() + "/slot1"), plat::FILETYPE_NONE);
}

// An imbue adds to the piece's value. From the largest value a character file takes
// (a full purse's worth), or from a value past it that an older file let in, the
// imbued piece is still one the game saves and loads again.
TEST_F(MixerTest, AnImbuedPieceAtTheValueBoundStillLoads) {
  const struct {
    const char *Vessel, *Reactant;
    int Outcome;
  } cases[] = {
      {"Iron Dagger", "Serpent Venom", MIX_IMBUE_DAMAGE},
      {"Iron Dagger", "Mercury", MIX_IMBUE_TOHIT},
      {"Wooden Buckler", "Spider Silk", MIX_IMBUE_AR},
  };
  qtest::TempDir dir;
  const std::string path = dir / "char";
  for (const auto& c : cases) {
    // Adding even 225 to INT_MAX does not fit in an int, so the second start checks that the sum
    // is kept from overflowing; the first checks the bound itself.
    for (int start : {1000000000, INT_MAX}) {
      TMixer& m = Open(c.Vessel, "Ectoplasm", c.Reactant, 15);
      // A second owner of the piece, so it can be checked and put into the backpack without going
      // through the slot.
      const ItemPtr piece = m.Mixer_Slot[MIXER_VESSEL];
      piece->Value = start;
      EXPECT_EQ(m.Mix(), c.Outcome) << c.Reactant;
      EXPECT_GE(piece->Value, 0) << c.Reactant << " from " << start;
      // Placed by hand so that the saved character carries the piece while the mixer is still
      // open.
      Player_Inventory[4] = piece;
      ASSERT_TRUE(Save_Character(path));
      std::string error;
      EXPECT_EQ(Player->Load(path, &error), 0) << c.Reactant << " from " << start << ": " << error;
      // Closes the window at the end of each pass, so that the next Open starts from a new one.
      TMixer::Close();
    }
  }
}

TEST_F(MixerTest, AnImbuedArrowDoesNotMergeWithPlainArrows) {
  Player_Inventory[1] = Make("Arrow", 20);
  Held_Item = Make("Arrow", 1);
  Held_Item->ToHit_Mod = 2;
  // The hand's one arrow has a to-hit modifier of 2 and the stack's twenty have 0, so the click
  // exchanges them instead of making 21.
  Inventory_Left_Click(1);
  // The two change places as different items.
  EXPECT_EQ(Player_Inventory[1]->ToHit_Mod, 2);
  EXPECT_EQ(Player_Inventory[1]->Quantity, 1);
  ASSERT_TRUE(Held_Item);
  EXPECT_EQ(Held_Item->Quantity, 20);
  EXPECT_EQ(Held_Item->ToHit_Mod, 0);
  // Plain on plain still merges.
  Player_Inventory[2] = Make("Arrow", 5);
  // The hand still holds the twenty plain arrows from the exchange above, so this click depends on
  // it: 20 + 5 = 25, and the hand is left empty.
  Inventory_Left_Click(2);
  EXPECT_FALSE(Held_Item);
  EXPECT_EQ(Player_Inventory[2]->Quantity, 25);
}

}  // namespace

}  // namespace mixer_test
