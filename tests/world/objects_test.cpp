// Map-object changes, traps, object damage and the area hazards.
#include "items/item_sheet.h"
#include "objects_fixture.h"
#include "resources/archives.h"
#include "support/world_fixture.h"

namespace objects_test {

namespace {

using objtest::kHome;
using objtest::ObjectsTest;

// Cell numbers are row * 100 + column, so this is 10051: row 100, column 51.
constexpr int kCell = kHome + 1;  // the object's cell, next to the player

// ------------------------------------------------------------------ Alter_Map

struct TCellState {
  int Obj, Obj_Decal, Base_Decal, Barrier, Light, Tile_Code;
};
// One row of the table: the mode, then the cell and the record's State before and after the call.
// Rows whose two halves are equal are the cases where the mode's condition fails and the call must
// change nothing.
struct AlterCase {
  const char* Name;
  int Mode;
  TCellState Before;
  int StateBefore;
  TCellState After;
  int StateAfter;
  const char* Sound;  // "" none
};

class AlterTest : public ObjectsTest, public ::testing::WithParamInterface<AlterCase> {};

// The record is passed along with the cell. The local pointer r keeps it alive, so its State can
// still be read after a mode that takes it off the list, as in the Destroy row.
TEST_P(AlterTest, ChangesTheCellAndRecordOnlyWhenItsConditionHolds) {
  const AlterCase& c = GetParam();
  TTInfoPtr r = Object(kCell, c.Before.Tile_Code, c.Before.Obj, c.StateBefore);
  TTile& t = Map_Tile[kCell];
  // Object has already set the kind and image and listed the record; the other four fields of the
  // cell are filled in here.
  t.Obj_Decal = c.Before.Obj_Decal;
  t.Base_Decal = c.Before.Base_Decal;
  t.Barrier = c.Before.Barrier;
  t.Light = c.Before.Light;
  Alter_Map(c.Mode, kCell, r);
  EXPECT_EQ(t.Obj, c.After.Obj);
  EXPECT_EQ(t.Obj_Decal, c.After.Obj_Decal);
  EXPECT_EQ(t.Base_Decal, c.After.Base_Decal);
  EXPECT_EQ(t.Barrier, c.After.Barrier);
  EXPECT_EQ(t.Light, c.After.Light);
  EXPECT_EQ(t.Tile_Code, c.After.Tile_Code);
  EXPECT_EQ(r->State, c.StateAfter);
  const std::vector<std::string> s = Sounds();
  // The whole sound log is compared, so a second, unexpected sound fails as well. In the other
  // branch the text with s.front() is only built when the check fails, that is when the log has an
  // entry.
  if (*c.Sound)
    EXPECT_EQ(s, std::vector<std::string>{c.Sound});
  else
    EXPECT_TRUE(s.empty()) << s.front();
}

// The six numbers of a cell are Obj, Obj_Decal, Base_Decal, Barrier, Light and Tile_Code. For
// sconces the decal decides and not the light: decal 17 goes out to 15, but 16 stays as it is even
// with Light 1. Ports move by two, 215 to 217 and 218 to 216, and the barrier follows. Stains grow
// by one up to 15 and leave the 19 of a death alone. WindowOpen has the mode and kind of
// ChestOpen, so only the image, 49 against 7, picks its sound.
INSTANTIATE_TEST_SUITE_P(
    Modes, AlterTest,
    ::testing::Values(
        AlterCase{"SconceOut", 1, {0, 17, 0, 0, 1, 13}, 0, {0, 15, 0, 0, 0, 13}, 0, ""},
        AlterCase{"SconceOutDark", 1, {0, 16, 0, 0, 1, 13}, 0, {0, 16, 0, 0, 1, 13}, 0, ""},
        AlterCase{"SconceLit", 2, {0, 16, 0, 0, 0, 13}, 0, {0, 18, 0, 0, 1, 13}, 0, ""},
        AlterCase{"SconceLitLit", 2, {0, 17, 0, 0, 0, 13}, 0, {0, 17, 0, 0, 0, 13}, 0, ""},
        AlterCase{"Stain0", 3, {0, 0, 0, 0, 0, 0}, 0, {0, 0, 13, 0, 0, 0}, 0, ""},
        AlterCase{"Stain14", 3, {0, 0, 14, 0, 0, 0}, 0, {0, 0, 15, 0, 0, 0}, 0, ""},
        AlterCase{"StainFull", 3, {0, 0, 15, 0, 0, 0}, 0, {0, 0, 15, 0, 0, 0}, 0, ""},
        AlterCase{"StainDeath", 3, {0, 0, 19, 0, 0, 0}, 0, {0, 0, 19, 0, 0, 0}, 0, ""},
        AlterCase{"Death", 4, {0, 0, 14, 0, 0, 0}, 0, {0, 0, 19, 0, 0, 0}, 0, ""},
        AlterCase{"DeathKeepsHigher", 4, {0, 0, 62, 0, 0, 0}, 0, {0, 0, 62, 0, 0, 0}, 0, ""},
        AlterCase{"Barrier", 5, {0, 0, 0, 1, 0, 0}, 0, {0, 0, 0, 0, 0, 0}, 0, ""},
        AlterCase{"PortUp", 6, {215, 0, 0, 1, 0, 0}, 0, {217, 0, 0, 0, 0, 0}, 0, "SFX_Port_Up"},
        AlterCase{"PortUpUp", 6, {218, 0, 0, 0, 0, 0}, 0, {218, 0, 0, 0, 0, 0}, 0, ""},
        AlterCase{"PortDown", 7, {218, 0, 0, 0, 0, 0}, 0, {216, 0, 0, 1, 0, 0}, 0, "SFX_Port_Down"},
        AlterCase{"PortDownDown", 7, {215, 0, 0, 1, 0, 0}, 0, {215, 0, 0, 1, 0, 0}, 0, ""},
        AlterCase{"DoorOpen", 8, {30, 0, 0, 1, 0, 5}, 1, {31, 0, 0, 0, 0, 5}, 2, "SFX_Door_Open"},
        AlterCase{"DoorOpenOpen", 8, {31, 0, 0, 0, 0, 5}, 2, {31, 0, 0, 0, 0, 5}, 2, ""},
        AlterCase{"DoorClose", 9, {31, 0, 0, 0, 0, 5}, 2, {30, 0, 0, 1, 0, 5}, 1, "SFX_Door_Close"},
        AlterCase{"DoorCloseShut", 9, {30, 0, 0, 1, 0, 5}, 1, {30, 0, 0, 1, 0, 5}, 1, ""},
        AlterCase{"SwitchOn", 12, {41, 0, 0, 0, 0, 0}, 5, {40, 0, 0, 0, 0, 0}, 4, ""},
        AlterCase{"SwitchOff", 13, {40, 0, 0, 0, 0, 0}, 4, {41, 0, 0, 0, 0, 0}, 5, ""},
        AlterCase{"ChestOpen", 14, {7, 0, 0, 1, 0, 3}, 1, {8, 0, 0, 1, 0, 3}, 2, "SFX_Chest_Open"},
        AlterCase{"WindowOpen", 14, {49, 0, 0, 1, 0, 3}, 1, {50, 0, 0, 1, 0, 3}, 2, "SFX_Window"},
        AlterCase{
            "ChestClose", 15, {8, 0, 0, 1, 0, 3}, 2, {7, 0, 0, 1, 0, 3}, 1, "SFX_Chest_Close"},
        AlterCase{"Destroy", 16, {30, 0, 0, 1, 0, 5}, 1, {0, 0, 78, 0, 0, 0}, 1, "SFX_Bash_Break"},
        AlterCase{"Break", 17, {7, 0, 0, 1, 0, 3}, 1, {6, 0, 0, 0, 0, 3}, 3, "SFX_Bash_Break"},
        AlterCase{
            "BreakBarrel", 18, {11, 0, 0, 1, 0, 11}, 0, {0, 0, 62, 0, 0, 2}, 3, "SFX_Bash_Break"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Goes through the modes that work on the record's lock and trap, called in turn with only a cell,
// with only a usable record, and with neither. The steps share one chest, so each block sets again
// the fields it needs.
TEST_F(ObjectsTest, RecordModesLeaveOtherFieldsAndNeedARecordOrACellOnTheMap) {
  TTInfoPtr chest = Object(kCell, TC_CONTAINER, 7, STATE_SHUT);
  chest->Lock = 20;
  chest->Trap = 3;
  // Only a sprung plate, 54, is changed by disarming. This 40 has to survive, while the seen mark
  // on the cell and Discovered on the record are cleared together with the trap.
  Map_Tile[kCell].Base_Decal = 40;
  Map_Tile[kCell].Flag = 1 << TFLAG_TRAP_SEEN;
  chest->Discovered = 1;
  Alter_Map(AM_DISARM, kCell, nullptr);  // the cell's record is found
  EXPECT_EQ(chest->Trap, 0);
  EXPECT_EQ(chest->Discovered, 0);
  EXPECT_EQ(Map_Tile[kCell].Flag, 0);
  EXPECT_EQ(Map_Tile[kCell].Base_Decal, 40);
  // Cell 0 is not the chest's cell. The lock still opens, because the record that is passed in is
  // the one worked on.
  Alter_Map(AM_UNLOCK, 0, chest);
  EXPECT_EQ(chest->Lock, 0);
  EXPECT_EQ(Played("SFX_Lock_Open"), 1);

  // A plate that is sprung shows the disarmed plate.
  Map_Tile[kCell].Base_Decal = 54;
  // Cell 0 is passed again, yet the plate at kCell goes from 54 to 53: the cell to change comes
  // from the record's Tile.
  Alter_Map(AM_DISARM, 0, chest);
  EXPECT_EQ(Map_Tile[kCell].Base_Decal, 53);

  // The broken object keeps its kind and store; lock and trap are gone.
  chest->Lock = 5;
  chest->Trap = 2;
  Alter_Map(AM_BREAK, kCell, chest);
  EXPECT_EQ(chest->Description, "a broken object.");
  EXPECT_EQ(chest->Lock, 0);
  EXPECT_EQ(chest->Trap, 0);
  EXPECT_TRUE(Is_Listed(chest));

  // No record, or a cell off the map: nothing, and no crash.
  const int before = Map_Tile[0].Base_Decal;
  // 20000 and -5 lie off the map, while kHome + 300 is a real cell without a record.
  for (int mode = 1; mode <= 19; ++mode) {
    Alter_Map(mode, 20000, nullptr);
    Alter_Map(mode, -5, nullptr);
    Alter_Map(mode, kHome + 300, nullptr);
  }
  // Modes 3 and 4 raise an empty Base_Decal to 13 and 19, so a bad number that was pulled back to
  // cell 0 would show here.
  EXPECT_EQ(Map_Tile[0].Base_Decal, before);
  auto stray = std::make_shared<TTInfo>();
  stray->Tile = 25000;
  // Here the cell is good and the record's own Tile, 25000, is not; using it as an index would
  // reach outside Map_Tile. Mode 8 is the first one in the table above that changes a record's
  // State.
  for (int mode = 8; mode <= 19; ++mode) Alter_Map(mode, kCell, stray);
  Deploy_Trap(stray, Player);
  Deploy_Trap(nullptr, Player);
  EXPECT_EQ(Player->Current_HP, 500);
}

TEST_F(ObjectsTest, DestroyRemovesTheRecordAndPutsTheSmokeAtTheGivenCell) {
  TTInfoPtr door = Object(kCell, TC_DOOR, 30, STATE_SHUT);
  // The two cells differ on purpose. The change happens at the record's cell, 10051, and the smoke
  // rises at the cell passed in, 10151.
  Alter_Map(AM_DESTROY, kCell + 100, door);
  EXPECT_FALSE(Is_Listed(door));
  EXPECT_EQ(Effects("Colored Smoke", kCell + 100), 1);
  EXPECT_EQ(Map_Tile[kCell].Tile_Code, 0);
}

// ------------------------------------------------------------------ powder kegs

struct KegCase {
  const char* Name;
  // Description given to the keg's first item slot. An empty text and "Random" both count as
  // nothing inside, so those kegs vanish; any real item name in the table leaves remains to
  // search.
  const char* FirstSlot;
  // Whether the record is still listed after the blast, now as remains that hold the item.
  bool Stays;
};
class KegTest : public ObjectsTest, public ::testing::WithParamInterface<KegCase> {};

// Checks both outcomes of a keg that goes off: scorched ground without a record, or remains that
// keep it. Script, blast and breaking sound must each come exactly once in either case.
TEST_P(KegTest, ScriptThenScorchOrRemainsThenTheBlast) {
  const KegCase& c = GetParam();
  const int keg_cell = kHome + 700;  // out of the blast's reach
  TTInfoPtr keg = Object(keg_cell, TC_POWDER_KEG, 12);
  keg->Item[0]->Description = c.FirstSlot;
  keg->Script = "light 1";
  Alter_Map(AM_KEG_BLAST, keg_cell, keg);
  // This stops the test when the script did not run, since the next lines read entry 0 of the log.
  ASSERT_EQ(Script_Log().size(), 1u);
  EXPECT_EQ(Script_Log()[0].Script, "light 1");
  EXPECT_EQ(Script_Log()[0].AllowNarrative, 0);
  EXPECT_EQ(Is_Listed(keg), c.Stays);
  const TTile& t = Map_Tile[keg_cell];
  EXPECT_EQ(t.Obj, 0);
  EXPECT_EQ(t.Tile_Code, c.Stays ? TC_REMAINS : TC_NONE);
  // 62 is the same debris decal that a broken barrel leaves, and 23 the scorch mark that fire
  // leaves too.
  EXPECT_EQ(t.Base_Decal, c.Stays ? 62 : 23);
  EXPECT_EQ(Logged("There appears to be something laying in the remains of the powder keg!"),
            c.Stays);
  if (c.Stays) {
    EXPECT_EQ(keg->Description, "the remains of a blasted powder keg.");
  }
  EXPECT_EQ(Effects("Blast", keg_cell), 1);
  EXPECT_EQ(Played("SFX_Bash_Break"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kegs, KegTest,
                         ::testing::Values(KegCase{"Empty", "", false},
                                           KegCase{"Random", "Random", false},
                                           KegCase{"Holding", "Short Sword", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ObjectsTest, ChainedKegsEachGoOffOnce) {
  // Five kegs, each next to the previous (ring 1 of an even-row cell: + 100).
  std::vector<TTInfoPtr> kegs;
  // The kegs stand at 5050, 5150, 5250, 5350 and 5450. Each blast also reaches back to kegs that
  // have already gone off, for example from 5150 to 5050, and must not set them off again.
  const int first = 5050;
  for (int i = 0; i < 5; ++i) {
    TTInfoPtr k = Object(first + 100 * i, TC_POWDER_KEG, 12);
    // With one percent left, a hit that costs a single percent is enough to destroy the keg, so
    // the chain does not depend on how far a blast has weakened.
    k->Condition = 1;
    kegs.push_back(k);
  }
  // Only the first keg is struck by hand; the other four have to be set off by the blasts.
  TileTrauma(kegs[0], 100.0f, 4);
  for (const TTInfoPtr& k : kegs) EXPECT_FALSE(Is_Listed(k));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Effects("Blast", first + 100 * i), 1) << i;
}

// Two kegs whose scripts set each other off: each goes off once and the chain ends.
TEST_F(ObjectsTest, TwoKegsNamingEachOtherEachGoOffOnce) {
  for (const int second : {5051, 5750}) {  // inside and outside the first one's blast
    SCOPED_TRACE(second);
    // Object adds a record without removing an earlier one on the same cell, so the list is
    // emptied before the second round. The effect log is emptied too, as the counts below are per
    // round.
    Ext_Tile_List.clear();
    Reset_Effect_Log();
    TTInfoPtr a = Object(5050, TC_POWDER_KEG, 12);
    TTInfoPtr b = Object(second, TC_POWDER_KEG, 12);
    // A keg's script runs before its own blast, so the first keg is still in the middle of
    // Alter_Map when the second one's script names it. Without a stop at that point the two calls
    // would nest without end.
    a->Script = "det_keg " + std::to_string(second);
    b->Script = "det_keg 5050";
    Alter_Map(AM_KEG_BLAST, 5050, a);
    EXPECT_FALSE(Is_Listed(a));
    EXPECT_FALSE(Is_Listed(b));
    EXPECT_EQ(Effects("Blast", 5050), 1);
    EXPECT_EQ(Effects("Blast", second), 1);
    EXPECT_EQ(Map_Tile[5050].Base_Decal, 23);
    EXPECT_EQ(Map_Tile[second].Base_Decal, 23);
  }
}

// A keg whose script takes the player to another map does not go off there.
TEST_F(ObjectsTest, AKegWhoseScriptLoadsAMapLeavesTheNewMapAlone) {
  qtest::TScratchGame game;
  TTInfoPtr keg = Object(kHome + 1, TC_POWDER_KEG, 12);
  keg->Script = "map_port fixture";
  Alter_Map(AM_KEG_BLAST, keg->Tile, keg);
  // The checks below mean nothing unless the script really changed the map, so the test ends here
  // if it did not.
  ASSERT_EQ(Map_Filename, "fixture");
  EXPECT_EQ(Effects("Blast", kHome + 1), 0);
  // 23 is the scorch mark. The same cell number now belongs to the new map and must not be burnt
  // by a keg of the old one.
  EXPECT_NE(Map_Tile[kHome + 1].Base_Decal, 23);
}

// ------------------------------------------------------------------ traps

struct TrapCase {
  int Kind;
  const char* Message;
  // These are the exact smallest and largest loss seen over the seeds, not loose bounds. 0, 0
  // means that the kind takes nothing from a victim standing outside its area.
  int Low, High;      // damage to the victim
  const char* Sound;  // the kind's own sound, "" none
};
class TrapTest : public ObjectsTest, public ::testing::WithParamInterface<TrapCase> {};

// Springs one kind of trap with 40 seeds on a distant victim, then once without a victim. A range
// such as 6 to 10 passes only if both ends turn up and nothing beyond them does.
TEST_P(TrapTest, SpringsOnTheVictimOrOnlyTheAreaThenIsGone) {
  const TrapCase& c = GetParam();
  // Both start outside any possible loss, so the first round replaces them.
  int low = 1000, high = -1;
  // A creature out of the trap's area: only the victim steps reach it.
  const EntityPtr victim = Creature(kHome + 900);
  for (int seed = 1; seed <= 40; ++seed) {
    plat::SeedRnd(seed);
    Reset_Messages();
    plat::ClearAudioLog();
    victim->Current_HP = 500;
    TTInfoPtr chest = Object(kHome + 600, TC_CONTAINER, 7, STATE_SHUT);
    chest->Trap = c.Kind;
    // The plate starts as sprung, 54, so the 53 checked below shows that springing the trap also
    // leaves the cell disarmed.
    Map_Tile[kHome + 600].Base_Decal = 54;
    Deploy_Trap(chest, victim);
    EXPECT_EQ(chest->Trap, 0);
    EXPECT_EQ(Map_Tile[kHome + 600].Base_Decal, 53);
    EXPECT_EQ(Log().front(), c.Message);
    const int lost = 500 - victim->Current_HP;
    low = std::min(low, lost);
    high = std::max(high, lost);
    const std::vector<std::string> s = Sounds();
    ASSERT_FALSE(s.empty());
    // The common trap sound must come before the one that belongs to the kind.
    EXPECT_EQ(s.front(), "SFX_Disarm_Fail");
    if (*c.Sound) {
      EXPECT_EQ(Played(c.Sound), 1);
    }
    // Without this, the next round's chest would share its cell with the used one.
    Ext_Tile_List.clear();
  }
  EXPECT_EQ(low, c.Low);
  EXPECT_EQ(high, c.High);

  // Without a victim only the area is struck.
  victim->Current_HP = 500;
  TTInfoPtr chest = Object(kHome + 600, TC_CONTAINER, 7, STATE_SHUT);
  chest->Trap = c.Kind;
  Deploy_Trap(chest, nullptr);
  EXPECT_EQ(victim->Current_HP, 500);
  EXPECT_EQ(chest->Trap, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TrapTest,
    ::testing::Values(TrapCase{1, "A trap has been sprung! [Stinger Dart]", 6, 10, "SFX_Trap_Dart"},
                      TrapCase{2, "A trap has been sprung! [Bixby's Noxious Cloud]", 0, 0,
                               "SFX_Poison"},
                      TrapCase{3, "A trap has been sprung! [Powder Blast]", 0, 0, ""},
                      TrapCase{4, "[A trap has been sprung! [Festering Stew]", 0, 0, "wet_trap"},
                      TrapCase{5, "A trap has been sprung! [Naga Bite]", 11, 20, "SFX_Trap_Dart"},
                      TrapCase{6, "A trap has been sprung! [Acid Bath]", 0, 0, ""},
                      TrapCase{7, "A trap has been sprung! [Hellfire]", 0, 0, ""},
                      TrapCase{8, "A trap has been sprung! [Plaguebath]", 21, 30, "wet_trap"}));

TEST_F(ObjectsTest, TrapAreasAndTheTrapNameTable) {
  TTInfoPtr chest = Object(kHome + 600, TC_CONTAINER, 7, STATE_SHUT);
  chest->Trap = 7;
  Deploy_Trap(chest, nullptr);
  EXPECT_EQ(Effects("Blast", kHome + 600), 1);
  EXPECT_TRUE(Map_Tile[kHome + 600].Flag & (1 << TFLAG_BURNING));
  // From the even row of 10650, +200 is the last entry of ring 2 and +199 the first of ring 3.
  // Hellfire therefore burns entries 0 to 8 of the pattern and stops there.
  EXPECT_TRUE(Map_Tile[kHome + 800].Flag & (1 << TFLAG_BURNING));   // ring 2
  EXPECT_FALSE(Map_Tile[kHome + 799].Flag & (1 << TFLAG_BURNING));  // ring 3

  EXPECT_EQ(Trap_Name(2), "Bixby's Noxious Cloud");
  // Kinds run from 1 to 8; a number on either side gives an empty name instead of reading past the
  // table.
  EXPECT_EQ(Trap_Name(0), "");
  EXPECT_EQ(Trap_Name(9), "");
  EXPECT_EQ(Trap_Name(-1), "");
}

TEST_F(ObjectsTest, APowderBlastOnItsOwnChestSpringsOnlyOnce) {
  // The blast also hits the chest that caused it, and a trapped object that survives a hit springs
  // its trap about one time in four. The trap must therefore be gone before the blast strikes;
  // over 200 seeds a wrong order would show as a second message.
  for (int seed = 1; seed <= 200; ++seed) {
    plat::SeedRnd(seed);
    Reset_Messages();
    Ext_Tile_List.clear();
    TTInfoPtr chest = Object(kHome + 600, TC_CONTAINER, 7, STATE_SHUT);  // factor 0.5
    chest->Trap = 3;
    Deploy_Trap(chest, nullptr);
    ASSERT_EQ(Count_Logged("A trap has been sprung!"), 1) << seed;
    EXPECT_EQ(chest->Condition, 80);
  }
}

// ------------------------------------------------------------------ object damage

struct DamageCase {
  const char* Name;
  int Obj, Code;
  float Damage;
  int Kind;
  int Condition;  // after
  // False when nothing was lost, when the object was destroyed, and for a keg, which stays quiet
  // even when it survives at 97.
  bool Message;   // "Object condition: N%"
};
class DamageTest : public ObjectsTest, public ::testing::WithParamInterface<DamageCase> {};

// Strikes a fresh object at 100 percent once. The floating effect appears whenever some condition
// was lost, also in the cases where no message is logged.
TEST_P(DamageTest, KindThenMaterialTruncatedAndCapped) {
  const DamageCase& c = GetParam();
  TTInfoPtr r = Object(kCell, c.Code, c.Obj, STATE_SHUT);
  TileTrauma(r, c.Damage, c.Kind);
  EXPECT_EQ(r->Condition, c.Condition);
  EXPECT_EQ(Logged("Object condition: " + std::to_string(c.Condition) + "%"), c.Message);
  EXPECT_EQ(Effects("Floatie", kCell), c.Condition < 100 ? 1 : 0);
}

// The same blow of 10 with kind 2 costs object 11 one percent and object 15 nothing. A blow of 500
// takes object 5 to 0 and not to -400, and leaves object 4 untouched. Object 39 falls even to
// 0.01.
INSTANTIATE_TEST_SUITE_P(Hits, DamageTest,
                         ::testing::Values(DamageCase{"SwordOnObj11", 11, 3, 10, 2, 99, true},
                                           DamageCase{"SwordOnObj15", 15, 3, 10, 2, 100, false},
                                           DamageCase{"Obj39AnyHit", 39, 3, 0.01f, 5, 0, false},
                                           DamageCase{"Obj5Capped", 5, 3, 500, 1, 0, false},
                                           DamageCase{"Unlisted", 4, 3, 500, 4, 100, false},
                                           DamageCase{"BlastOnFactorHalf", 101, 3, 30, 4, 70, true},
                                           DamageCase{"FireOnObj3", 3, 3, 7, 3, 90, true},
                                           DamageCase{"BareHandsObj27", 27, 3, 10, 5, 89, true},
                                           DamageCase{"KegSurvivesQuietly", 12, 15, 10, 1, 97,
                                                      false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ObjectsTest, DestroyedObjectsChangeByKindAndTakeNoMoreDamage) {
  TTInfoPtr door = Object(kCell, TC_DOOR, 5, STATE_SHUT);
  Map_Tile[kCell].Barrier = 1;
  TileTrauma(door, 50, 1);
  EXPECT_FALSE(Is_Listed(door));
  EXPECT_EQ(Map_Tile[kCell].Barrier, 0);
  // The door is off the list, but the local pointer still holds its record, so the final condition
  // can be read.
  EXPECT_EQ(door->Condition, 0);

  TTInfoPtr barrel = Object(kCell + 1, TC_BREAKABLE, 5);
  TileTrauma(barrel, 50, 1);
  EXPECT_EQ(barrel->Description, "a broken barrel.");
  EXPECT_EQ(Map_Tile[kCell + 1].Tile_Code, TC_REMAINS);
  // State is put back by hand so that being marked broken cannot be what stops the second blow.
  // The floating effect counted below stays at the one from the first.
  barrel->State = 0;
  barrel->Condition = 0;
  TileTrauma(barrel, 50, 1);
  EXPECT_EQ(Effects("Floatie", kCell + 1), 1);
  EXPECT_FALSE(Logged("Object condition"));

  // Crime cells of one map only.
  Map_Filename = "goblin_cit_l2";
  // With this map name and this cell, a blow of strength 1 is enough to mark the player's crime.
  TTInfoPtr crate = Object(2066, TC_CONTAINER, 15, STATE_SHUT);
  TileTrauma(crate, 1, 1);
  EXPECT_EQ(Player->CommitedCrime, 1);
}

TEST_F(ObjectsTest, ATrappedSurvivorSpringsItsTrapAboutOneInFour) {
  int sprung = 0;
  for (int seed = 1; seed <= 200; ++seed) {
    plat::SeedRnd(seed);
    Reset_Messages();
    Ext_Tile_List.clear();
    TTInfoPtr chest = Object(kHome + 600, TC_CONTAINER, 7, STATE_SHUT);
    chest->Trap = 1;
    // Ten points of kind 1 cost this chest five percent, so it survives with the 95 expected below
    // and its trap gets its chance to spring.
    TileTrauma(chest, 10, 1);
    if (chest->Trap == 0) {
      ++sprung;
      const std::vector<std::string> log = Log();
      // The three lines are counted from the end because the trap's own effects may log others
      // before them. The order is trap first, then its cause, then the condition.
      ASSERT_GE(log.size(), 3u);
      EXPECT_EQ(log[log.size() - 3], "A trap has been sprung! [Stinger Dart]");
      EXPECT_EQ(log[log.size() - 2], "Damage to this object has caused a trap to be sprung!");
      EXPECT_EQ(log.back(), "Object condition: 95%");
    }
  }
  // One in four of 200 seeds is 50. The bounds leave room for chance, and since the seeds are
  // fixed the count is the same on each run of the same code.
  EXPECT_GT(sprung, 30);
  EXPECT_LT(sprung, 75);
}

// ------------------------------------------------------------------ area hazards

TEST_F(ObjectsTest, AreaPatternFollowsRowParity) {
  // The order matters to callers: entry 0 is the centre, 1 to 4 are ring 1, 5 to 8 ring 2 and 9 to
  // 12 ring 3. Only ring 1 depends on the row: -101, -100, +100, +99 from an even row and -100,
  // -99, +101, +100 from an odd one. The outer rings use the same offsets for both.
  const std::array<int, 13> even = Area_Pattern(5050);
  EXPECT_EQ(even, (std::array<int, 13>{5050, 4949, 4950, 5150, 5149, 5049, 4850, 5051, 5250, 5249,
                                       4849, 4851, 5251}));
  const std::array<int, 13> odd = Area_Pattern(5150);
  EXPECT_EQ(odd, (std::array<int, 13>{5150, 5050, 5051, 5251, 5250, 5149, 4950, 5151, 5350, 5349,
                                      4949, 4951, 5351}));
}

struct FireCase {
  int Centre, Rings;
  // The expected cells in the order of the pattern, without those that cannot burn.
  std::vector<int> Burning;
};
class FireTest : public ObjectsTest, public ::testing::WithParamInterface<FireCase> {};

// Compares the fire list with the expected cells, order included, and checks the marks a new fire
// leaves on its cell. SetUp gives the cells Base 1, which burns.
TEST_P(FireTest, SetsTheBuiltEntriesOnFire) {
  const FireCase& c = GetParam();
  ScatterFire(c.Centre, c.Rings);
  std::vector<int> burning;
  for (const TFire_TilePtr& f : Fire_List) {
    burning.push_back(f->Tile);
    EXPECT_GE(f->Duration, 19);
    EXPECT_LE(f->Duration, 21);
    EXPECT_TRUE(Map_Tile[f->Tile].Flag & (1 << TFLAG_BURNING));
    EXPECT_TRUE(Map_Tile[f->Tile].Light & (1 << TLIGHT_WARM));
    EXPECT_EQ(Map_Tile[f->Tile].Base_Decal, 23);
  }
  EXPECT_EQ(burning, c.Burning);
}

// A negative ring count acts like 0 and burns only the centre. Around cell 0 the negative entries
// are dropped and so is 0 itself, which leaves 100, 99, 1, 200, 199 and 201. From 19950 the
// entries 20051 and 20050 fall off the lower edge.
INSTANTIATE_TEST_SUITE_P(Rings, FireTest,
                         ::testing::Values(FireCase{5050, 1, {5050, 4949, 4950, 5150, 5149}},
                                           FireCase{5150, 1, {5150, 5050, 5051, 5251, 5250}},
                                           FireCase{5150, 0, {5150}}, FireCase{5150, -3, {5150}},
                                           FireCase{0, 3, {100, 99, 1, 200, 199, 201}},
                                           FireCase{19950, 1, {19950, 19850, 19851}}));

TEST_F(ObjectsTest, FireRenewsBurningCellsAndSparesBareGroundAndBurnsPlants) {
  ScatterFire(5050, 0);
  // Nearly burnt out, so that the second fire has something to renew. The cell must get its time
  // back in the same entry and not be listed twice.
  Fire_List.front()->Duration = 3;
  // Bases 57 and 0 are the two grounds that refuse the fire here, so 4949 and 4950 are missing
  // from the expected list.
  Map_Tile[4949].Base = 57;
  Map_Tile[4950].Base = 0;
  Map_Tile[5150].Obj = 95;
  // A cell that already has a decal burns but keeps it; the scorch mark 23 only goes on a cell
  // without one.
  Map_Tile[5149].Base_Decal = 40;
  ScatterFire(5050, 1);
  std::vector<int> burning;
  for (const TFire_TilePtr& f : Fire_List) burning.push_back(f->Tile);
  EXPECT_EQ(burning, (std::vector<int>{5050, 5150, 5149}));
  EXPECT_EQ(Fire_List.front()->Duration, 20);
  EXPECT_EQ(Map_Tile[5150].Obj, 0);
  EXPECT_EQ(Map_Tile[5149].Base_Decal, 40);
}

struct RingCase {
  int Damage;
  // Health lost by a creature in ring 0, 1, 2 and 3.
  std::array<int, 4> ByRing;
};
class BlastRingTest : public ObjectsTest, public ::testing::WithParamInterface<RingCase> {};

// The fraction is dropped after each ring and not once at the end. From 60 come 45, then 33.75 cut
// to 33, then 24.75 cut to 24; working straight from 60 would give 25.
TEST_P(BlastRingTest, EachRingTakesThreeQuartersOfTheOneBefore) {
  const RingCase& c = GetParam();
  const int centre = 5050;
  const std::array<int, 13> pattern = Area_Pattern(centre);
  // Places in the pattern, one from each ring; for centre 5050 they are the cells 5050, 4950, 4850
  // and 5251.
  const std::array<int, 4> first_of_ring = {0, 2, 6, 12};
  std::array<EntityPtr, 4> at;
  for (int ring = 0; ring < 4; ++ring) at[ring] = Creature(pattern[first_of_ring[ring]]);
  const int ticks = Sys.TGTicks;
  Blast(centre, c.Damage);
  EXPECT_EQ(Sys.TGTicks - ticks, 13);
  for (int ring = 0; ring < 4; ++ring) EXPECT_EQ(500 - at[ring]->Current_HP, c.ByRing[ring]);
}

INSTANTIATE_TEST_SUITE_P(Strengths, BlastRingTest,
                         ::testing::Values(RingCase{100, {100, 75, 56, 42}},
                                           RingCase{60, {60, 45, 33, 24}},
                                           RingCase{20, {20, 15, 11, 8}}));

TEST_F(ObjectsTest, BlastStrikesThePlayerAndObjectsAndKeepsItsFramesOffTheMap) {
  Place_Player(5150);  // ring 1 of 5050
  TTInfoPtr chest = Object(5050, TC_CONTAINER, 101, STATE_SHUT);
  Blast(5050, 100);
  // Ring 1 of a blast of 100 takes 75, and 500 - 75 is 425.
  EXPECT_EQ(Player->Current_HP, 425);
  EXPECT_EQ(chest->Condition, 0);
  EXPECT_EQ(chest->State, STATE_BROKEN);
  const int ticks = Sys.TGTicks;
  // Entries such as 50 - 200 = -150 are no cells at all. They must be skipped without shortening
  // the blast, which still takes its 13 ticks.
  Blast(50, 100);  // most of its cells lie above the map
  EXPECT_EQ(Sys.TGTicks - ticks, 13);
}

// Seeds whose acid draws are: no dodge (draw > 40 with NET_AR 0), then `slot`; the
// splash's sound, heard at the player's cell, draws its rate first, and its smoke
// draws its particles next.
uint32_t Seed_For_Slot(int slot) {
  // 0 stands for no seed found, which is why the search starts at 1 and the callers check for it.
  uint32_t found = 0;
  for (uint32_t s = 1; s < 100000 && !found; ++s) {
    // The draws below repeat those of AcidSpray in the same order. If AcidSpray draws one more or
    // one fewer, the seed found here leads to another slot, so the two have to change together.
    plat::SeedRnd(s);
    plat::Rnd(0.0, 0.3);
    // The effect is really created, because the number of draws it makes is what has to be
    // matched.
    Add_Effect("Colored Smoke", kHome, 2);
    if (plat::Rand(1, 100) <= 40) continue;
    if (plat::Rand(SLOT_HELM, SLOT_BOOTS) == slot) found = s;
  }
  // Each seed tried has added an effect, so the search clears its traces before the test proper
  // begins.
  FX_List.clear();
  Map_Tile[kHome].Flag &= ~(1 << 1);  // the particle mark the search left
  Reset_Effect_Log();
  return found;
}

struct AcidCase {
  int Slot;
  // Logged when the slot is drawn, whether or not something is worn there.
  const char* First;  // "" none
  const char* Lost;   // with the slot worn ("" nothing lost)
  int Low, High;      // damage with the slot empty
};
class AcidTest : public ObjectsTest, public ::testing::WithParamInterface<AcidCase> {};

// Runs the same seed with the slot empty and then worn, so both rounds draw the same slot. Worn
// gear is lost in place of health, and the whole log is compared, which rules out stray messages.
TEST_P(AcidTest, TheDrawnSlotLosesItsItemOrHurts) {
  const AcidCase& c = GetParam();
  const uint32_t seed = Seed_For_Slot(c.Slot);
  ASSERT_NE(seed, 0u);
  for (int worn = 0; worn <= 1; ++worn) {
    Reset_Messages();
    plat::ClearAudioLog();
    Player->Current_HP = 500;
    Player_Inventory[c.Slot] = TItem::New();
    if (worn) Player_Inventory[c.Slot]->Description = "Iron Bits";
    // Seeded right before the spray, since anything that draws in between would shift the slot.
    plat::SeedRnd(seed);
    AcidSpray(kHome);
    std::vector<std::string> expect;
    if (*c.First) expect.push_back(c.First);
    if (worn && *c.Lost) expect.push_back(c.Lost);
    const int lost = 500 - Player->Current_HP;
    // A burn is reported as any other damage.
    if (lost > 0)
      expect.push_back(Player->Name + " suffers " + std::to_string(lost) + " points of damage.");
    EXPECT_EQ(Log(), expect) << worn;
    if (worn || c.High == 0) {
      EXPECT_EQ(lost, 0);
    } else {
      EXPECT_GE(lost, c.Low);
      EXPECT_LE(lost, c.High);
    }
    // The slot ends up empty if it was empty before or if its item was eaten; only the worn slots
    // without a loss text keep their item.
    EXPECT_EQ(Player_Inventory[c.Slot]->Description.empty(), !worn || *c.Lost != '\0');
    EXPECT_EQ(Played("sfx_negative"), worn && *c.Lost ? 1 : 0);
  }
}

// Only 72, 75 and 79 hurt when bare. 74, 80 and 81 neither hurt nor lose anything, so for them the
// log must stay empty.
INSTANTIATE_TEST_SUITE_P(
    Slots, AcidTest,
    ::testing::Values(
        AcidCase{72,
                 "There is a spray of acid and you try to jump out of they way, but you are hit "
                 "in the face!",
                 "Your helm was destroyed!", 11, 20},
        AcidCase{73, "", "Your cloak was destroyed by acid!", 0, 0}, AcidCase{74, "", "", 0, 0},
        AcidCase{75,
                 "There is a spray of acid and you try to jump out of they way, but you are hit "
                 "in the chest!",
                 "Your torso armor was destroyed!", 11, 25},
        AcidCase{76, "", "Your weapon was destroyed by acid!", 0, 0},
        AcidCase{77, "", "Your belt was destroyed by acid!", 0, 0},
        AcidCase{78, "", "Your Iron Bits were destroyed by acid!", 0, 0},
        AcidCase{79,
                 "There is a spray of acid and you try to jump out of they way, but you are hit "
                 "in the legs!",
                 "Your leg armor was destroyed!", 11, 20},
        AcidCase{80, "", "", 0, 0}, AcidCase{81, "", "", 0, 0},
        AcidCase{82, "", "Your Iron Bits was destroyed by acid!", 0, 0},
        AcidCase{83, "", "Your Iron Bits were destroyed by acid!", 0, 0}));

// What the story still needs comes through the acid where any other weapon or glove is
// eaten away.
TEST_F(ObjectsTest, AcidSparesWhatTheStoryNeeds) {
  Register_Embedded_Files();
  ASSERT_TRUE(Load_Item_Sheet());
  struct Worn {
    int Slot;
    const char* Name;
    int Category;
  };
  // The two have different categories, so being a quest item cannot be the only thing that saves
  // them.
  for (const Worn& w : {Worn{SLOT_WEAPON, "Hive Queen Stinger", IC_WEAPON},
                        Worn{SLOT_GAUNTS, "Gauntlets of the Warden", IC_QUEST}}) {
    SCOPED_TRACE(w.Name);
    const uint32_t seed = Seed_For_Slot(w.Slot);
    ASSERT_NE(seed, 0u);
    Reset_Messages();
    Player_Inventory[w.Slot] = TItem::New();
    Player_Inventory[w.Slot]->Description = w.Name;
    Player_Inventory[w.Slot]->Item_Category = w.Category;
    plat::SeedRnd(seed);
    AcidSpray(kHome);
    EXPECT_EQ(Player_Inventory[w.Slot]->Description, w.Name);
    // Neither a loss nor a dodge is reported, so the spray passes without a line.
    EXPECT_EQ(Log(), std::vector<std::string>{});
  }
  // The sheet is shared state and would otherwise stay loaded for the tests that follow.
  Reset_Item_Sheet();
}

TEST_F(ObjectsTest, AcidIsAlwaysDodgedWithArmour60AndHurtsCreaturesOnNineCells) {
  // Without armour a draw of up to 40 out of 100 dodges. Armour 60 lifts that to 100, which covers
  // the whole range.
  Player->NET_AR = 60;
  for (int seed = 1; seed <= 100; ++seed) {
    plat::SeedRnd(seed);
    Reset_Messages();
    AcidSpray(kHome);
    ASSERT_EQ(Log(), std::vector<std::string>{"You were able to avoid the splash of acid!"});
  }
  EXPECT_EQ(Player->Current_HP, 500);

  const std::array<int, 13> pattern = Area_Pattern(5050);
  // Entry 8 is the last of ring 2 and entry 9 the first of ring 3, so the pair marks the edge of
  // the nine cells that the acid reaches.
  EntityPtr near = Creature(pattern[8]);
  EntityPtr far = Creature(pattern[9]);
  AcidSpray(5050);
  EXPECT_GE(500 - near->Current_HP, 11);
  EXPECT_LE(500 - near->Current_HP, 20);
  EXPECT_EQ(far->Current_HP, 500);
}

}  // namespace

}  // namespace objects_test
