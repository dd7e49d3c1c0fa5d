// The player's cast request: every verdict with its text and sound, their
// precedence, the refusals that start no action, distraction and a damaged request.
#include <cctype>
#include <functional>
#include <string>

#include "creatures/effect_log_helpers.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "ui/msgbox.h"
#include "ui_fixture.h"
#include "world/tile.h"

namespace spell_request_test {

namespace {

using uitest::UiTest;
using namespace effecttest;

constexpr int HOME = 1050;  // column 50, row 10

// Puts a creature into the world the way the request looks for it: in Entity_List, with its cell
// flagged as occupied. X and Y must agree with the tile, which is row * 100 + column, so 1054
// gives X 54 and Y 10.
EntityPtr Creature(int tile, int align = ALIGN_HOSTILE) {
  EntityPtr e = TEntity::New();
  e->Name = "Salamander";
  e->Tile = tile;
  e->X = tile % 100;
  e->Y = tile / 100;
  e->Alignment = align;
  e->Action = ACTION_READY;
  e->MAX_HP = e->Current_HP = 30;
  Entity_List.push_back(e);
  Map_Tile[tile].Flag |= 1 << TFLAG_ENTITY;
  return e;
}

// The newest message is at the front of the list. This only serves the failure output, so an empty
// list gives an empty text.
std::string NewestMessageText() {
  return Message_List.empty() ? std::string() : Message_List.front()->TextLine;
}

class RequestTest : public UiTest {
 protected:
  // Clears the map, the lists and the highlight, which are globals shared between tests, and then
  // sets up a cast that nothing refuses: ready, on the map, with mana and skill to spare. The
  // fixed seed makes the rolls repeat from run to run.
  void SetUp() override {
    UiTest::SetUp();
    Load_Spell_Table();
    Init_Text_Tables();
    Map_Tile.fill(TTile{});
    Ext_Tile_List.clear();
    Entity_List.clear();
    Init_Player_Inventory();
    Casting_Spell.reset();
    HL_Entity.reset();
    HL_Tile = 0;
    plat::SeedRnd(5);
    Player = TEntity::New();
    TEntity& p = *Player;
    p.X = 50;
    p.Y = 10;
    p.Tile = HOME;
    p.Action = ACTION_READY;
    p.Current_MP = p.MAX_MP = 40;
    p.NET_SKILL[SKILL_ARCANE_DIVINATION] = 20;
    p.NET_SKILL[SKILL_ARCANE_ELEMENTAL] = 20;
    p.NET_ATT[1] = 60;
    p.Axiom = "Neutral";
    p.UpdateZones();
    Pointer->Focus = FOCUS_MAP;
    Pointer->Angle = 3;
  }
  // These globals hold shared pointers, so they are let go before the base fixture is taken down.
  void TearDown() override {
    Casting_Spell.reset();
    HL_Entity.reset();
    Entity_List.clear();
    UiTest::TearDown();
  }
  // Sounds started whose name is `name`, in any case (the sound files decide it).
  static int Heard(const std::string& name) {
    auto lower = [](std::string t) {
      // The cast to unsigned char is needed because tolower is undefined for negative values other
      // than EOF.
      for (char& ch : t) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      return t;
    };
    // Counts log entries that contain the name, with both sides in lower case, so a full match is
    // not required.
    int n = 0;
    for (const plat::TAudioLogEntry& e : plat::AudioLog())
      n += lower(e.Name).find(lower(name)) != std::string::npos;
    return n;
  }
  static bool Started() { return Player->Action == ACTION_CAST; }
};

// Starts and Kept are separate because a refusal may keep its record: the peaceful target without
// Left Shift and the lack of mana both leave Casting_Spell set while no action begins.
struct VerdictCase {
  const char* Name;
  const char* Spell;
  int Level;
  std::function<void()> Arrange;
  const char* Text;   // "" for none
  const char* Sound;  // "" for none
  bool Starts;
  bool Kept;  // Casting_Spell holds the record afterwards
};
class Verdict : public RequestTest, public ::testing::WithParamInterface<VerdictCase> {};

// Runs one request and checks everything it leaves behind. Arrange runs here and not when the
// table is built, so it can change the Player made by SetUp.
TEST_P(Verdict, ReportsOnceAndStartsOnlyWithoutOne) {
  const VerdictCase& c = GetParam();
  c.Arrange();
  // An arbitrary tick that a started cast must copy into Event_Point.
  Sys.TGTicks = 77;
  TSpell::New_Spell(c.Spell, c.Level, 0);
  const std::string text = c.Text;
  if (text.empty())
    EXPECT_TRUE(Message_List.empty()) << Message_List.front()->TextLine;
  else
    EXPECT_TRUE(Logged(text, MSG_YELLOW)) << NewestMessageText();
  const std::string sound = c.Sound;
  // Counts every effect sound, so a second sound fails the case even when the expected one was
  // played; Heard() then checks which one it was.
  EXPECT_EQ(Played("SFX_"), sound.empty() ? 0 : 1);
  if (!sound.empty()) {
    EXPECT_EQ(Heard(sound), 1) << sound;
  }
  EXPECT_EQ(Started(), c.Starts);
  EXPECT_EQ(bool(Casting_Spell), c.Kept);
  if (c.Starts) {
    EXPECT_EQ(Player->Event_Point, 77);
  }
}

// Fills the three cells between the caster at 1050 and a target at 1054, which blocks the line of
// sight along the row.
void Wall_Between() {
  for (int t : {1051, 1052, 1053}) Map_Tile[t].Barrier = BARRIER_SOLID;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Verdict,
    ::testing::Values(
        VerdictCase{"self_spell_starts", "Air Shield", 1, [] {}, "", "", true, true},
        VerdictCase{"no_target", "Fire Dart", 1, [] {},
                    "You must target an enemy or an object to cast this spell!", "SFX_Notice",
                    false, false},
        VerdictCase{"area_spell_needs_none", "Sonic Blast", 1, [] {}, "", "", true, true},
        VerdictCase{"all_in_view_needs_none", "Mass Boil", 1, [] {}, "", "", true, true},
        VerdictCase{"skill", "Fire Dart", 4,
                    [] {
                      // Index 3 is the elemental skill. Fire Dart needs 7 at level 4, so 6 is the
                      // highest value still refused.
                      Player->NET_SKILL[3] = 6;
                      HL_Entity = Creature(1054);
                    },
                    "Elemental skill of [7] is required to cast Fire Dart at level 4.",
                    "SFX_Notice", false, false},
        VerdictCase{"divination_skill", "Sunder Flesh", 1,
                    [] {
                      // Index 2 is the divination skill, here one short of the 5 required.
                      Player->NET_SKILL[2] = 4;
                      HL_Entity = Creature(1054);
                    },
                    "Divination skill of [5] is required to cast Sunder Flesh at level 1.",
                    "SFX_Notice", false, false},
        VerdictCase{"virtuous_bless_1", "Bless", 1,
                    [] {
                      Player->NET_SKILL[2] = 0;
                      Player->Axiom = "Virtuous";
                    },
                    "", "", true, true},
        VerdictCase{"virtuous_bless_2", "Bless", 2,
                    [] {
                      // The same player as in the case before, but the exemption ends at level 1,
                      // so the usual skill check applies.
                      Player->NET_SKILL[2] = 0;
                      Player->Axiom = "Virtuous";
                    },
                    "Divination skill of [3] is required to cast Bless at level 2.", "SFX_Notice",
                    false, false},
        VerdictCase{"obscured_silent", "Fire Dart", 1,
                    [] {
                      HL_Entity = Creature(1054);
                      Wall_Between();
                    },
                    "This target is obscured!", "", false, false},
        VerdictCase{"peaceful_without_shift", "Fire Dart", 1,
                    [] { HL_Entity = Creature(1054, ALIGN_PEACEFUL); },
                    "You must hold down Left Shift to cast a spell on a non-hostile target.",
                    "SFX_Notice", false, true},
        // A peaceful person's body is no one to ask Left Shift for: the spell goes off at its
        // cell and then finds no creature there.
        VerdictCase{"peaceful_body_without_shift", "Charm", 1,
                    [] {
                      HL_Entity = Creature(1054, ALIGN_PEACEFUL);
                      // An inactive creature counts as a body, which is what lifts the need for
                      // Left Shift.
                      HL_Entity->Action = ACTION_INACTIVE;
                    },
                    "", "", true, true},
        VerdictCase{"peaceful_with_shift", "Fire Dart", 1,
                    [] {
                      HL_Entity = Creature(1054, ALIGN_PEACEFUL);
                      // ForceAttack stands for Left Shift being held.
                      Sys.ForceAttack = 1;
                    },
                    "", "", true, true},
        VerdictCase{"lore_on_the_map", "Lore", 1, [] {},
                    "This spell must be cast on an inventory item.", "SFX_SpellFail", false, false},
        VerdictCase{"off_the_map_silent", "Air Shield", 1, [] { Pointer->Focus = FOCUS_STATS; }, "",
                    "", false, false},
        VerdictCase{"off_map_beats_no_target_and_skill", "Fire Dart", 6,
                    [] {
                      // Three refusals apply at once: off the map, no target and no skill. Only
                      // the silent one may win, so neither text nor sound is expected.
                      Pointer->Focus = FOCUS_NONE;
                      Player->NET_SKILL[3] = 0;
                    },
                    "", "", false, false},
        VerdictCase{"no_target_beats_skill", "Fire Dart", 6, [] { Player->NET_SKILL[3] = 0; },
                    "You must target an enemy or an object to cast this spell!", "SFX_Notice",
                    false, false},
        VerdictCase{"skill_beats_obscured", "Fire Dart", 6,
                    [] {
                      // The wall would also refuse this cast, but the skill text must come first
                      // and alone.
                      Player->NET_SKILL[3] = 0;
                      HL_Entity = Creature(1054);
                      Wall_Between();
                    },
                    "Elemental skill of [11] is required to cast Fire Dart at level 6.",
                    "SFX_Notice", false, false},
        VerdictCase{"mana_before_any_verdict", "Fire Dart", 6,
                    [] {
                      // There is also no target and no skill, yet only the mana text appears, and
                      // unlike those refusals this one keeps its record.
                      Player->Current_MP = 11;
                      Player->NET_SKILL[3] = 0;
                    },
                    "Unable to cast! The power of the spell exceeds your available Mana Points.",
                    "SFX_Notice", false, true},
        VerdictCase{"smite_out_of_reach_alone", "Smite", 6,
                    [] {
                      // The target is four cells away, and mana and skill are both 0. Only the
                      // reach text may appear, so for Smite the distance outranks even the mana
                      // check.
                      HL_Entity = Creature(1054);
                      Player->NET_SKILL[2] = 0;
                      Player->Current_MP = 0;
                    },
                    "You must be standing in a square adjacent to the target object to cast this "
                    "spell.",
                    "SFX_Notice", false, false},
        VerdictCase{"busy", "Air Shield", 1, [] { Player->Action = ACTION_WALK; }, "", "", false,
                    false},
        VerdictCase{"unknown_name", "Meteor", 1, [] {}, "", "", false, false},
        VerdictCase{"damaged_level_0", "Air Shield", 0, [] {}, "", "", false, false},
        VerdictCase{"damaged_level_7", "Air Shield", 7, [] {}, "", "", false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RequestTest, TheTargetIsRecordedAndFacedAnObjectTakingOverItsCell) {
  EntityPtr rat = Creature(1054);
  auto chest = std::make_shared<TTInfo>();
  chest->Tile = 1150;
  Ext_Tile_List.push_back(chest);
  HL_Entity = rat;
  // The creature is at 1054 and the object at 1150. Both are recorded, but XTile must be the
  // object's cell.
  HL_Tile = 1150;
  TSpell::New_Spell("Fire Dart", 2, 0);
  ASSERT_TRUE(Casting_Spell);
  EXPECT_EQ(Casting_Spell->XEntity, rat);
  EXPECT_EQ(Casting_Spell->XObj, chest);
  EXPECT_EQ(Casting_Spell->XTile, 1150);
  EXPECT_TRUE(Started());

  // A highlighted cell without a record still names the cell.
  Player->Action = ACTION_READY;
  HL_Entity.reset();
  // No entry in Ext_Tile_List has this tile, so XObj stays empty while XTile is still set.
  HL_Tile = 1250;
  TSpell::New_Spell("Fire Dart", 2, 0);
  ASSERT_TRUE(Casting_Spell);
  EXPECT_FALSE(Casting_Spell->XObj);
  EXPECT_EQ(Casting_Spell->XTile, 1250);
}

// An area spell with nothing under the pointer has no target to turn to: the caster
// keeps the pointer's direction; a creature under the pointer is faced.
TEST_F(RequestTest, OnlyAnAimedCastTurnsTheCasterFromThePointersDirection) {
  for (const char* spell : {"Sonic Blast", "Mass Boil"}) {
    Player->Action = ACTION_READY;
    // Facing is put back to 0 before each spell, so that the pointer's angle of 3 can only come
    // from the cast itself.
    Player->Facing = 0;
    TSpell::New_Spell(spell, 1, 0);
    ASSERT_TRUE(Started()) << spell;
    EXPECT_EQ(Player->Facing, Pointer->Angle) << spell;
  }
  Player->Action = ACTION_READY;
  Pointer->Angle = 7;
  HL_Entity = Creature(HOME + 2);  // two cells east
  TSpell::New_Spell("Sonic Blast", 1, 0);
  ASSERT_TRUE(Started());
  // Keeps the facing the cast chose before Face() overwrites it. Comparing with Face() avoids a
  // fixed direction number, and the last check makes sure that the pointer's angle would have
  // given a different answer.
  const int faced = Player->Facing;
  Player->Face(HOME + 2);
  EXPECT_EQ(faced, Player->Facing);
  EXPECT_NE(faced, Pointer->Angle);
}

TEST_F(RequestTest, TooHeavyHandsAreRefusedOnlyWithCreaturesNear) {
  Player->NET_ATT[1] = 30;  // limit 10
  // The three weights add up to 12, over the limit of 10. The first cast still starts because no
  // creature is counted as near.
  Player_Inventory[SLOT_WEAPON]->Weight = 7;
  Player_Inventory[SLOT_SHIELD]->Weight = 4;
  Player_Inventory[SLOT_GAUNTS]->Weight = 1;
  TSpell::New_Spell("Air Shield", 1, 0);
  EXPECT_TRUE(Started());

  Player->Action = ACTION_READY;
  Sys.NearbyEnt = 1;
  // Character 13 is Enter. It must be scripted before the request, because the test can give no
  // more input while New_Spell runs.
  Script("2 char 13", 30);
  TSpell::New_Spell("Air Shield", 1, 0);
  EXPECT_FALSE(Started());
  EXPECT_FALSE(Casting_Spell);
  EXPECT_EQ(Played("SFX_Notice"), 1);
}

TEST_F(RequestTest, TwoReadyNeighboursDistractBelowTenPlusFourLessFocus) {
  Player->NET_SKILL[SKILL_ARCANE_ELEMENTAL] = 5;
  Player->NET_ATT[8] = 10;  // focus 7: fizzles when the roll is below 7
  Creature(Player->AreaTile[1]);
  Creature(Player->AreaTile[5]);
  Creature(1250)->Action = ACTION_READY;  // not beside the player
  // The threshold is 10 + 4 - 7 = 7, so a roll of 6 fizzles and a roll of 7 does not. Several
  // seeds are tried to get rolls on both sides of it.
  for (int seed = 1; seed <= 12; ++seed) {
    plat::SeedRnd(seed);
    const int roll = plat::Rand(1, 20);
    // Seeding again rewinds the generator, so the request draws the roll just read. This holds
    // only while the distraction roll is the first draw New_Spell makes.
    plat::SeedRnd(seed);
    // The last pass left the player casting, and a busy player's request is dropped without a
    // record.
    Player->Action = ACTION_READY;
    TSpell::New_Spell("Air Shield", 1, 0);
    // Distraction is no refusal: the cast goes ahead with its record, and only Failure marks that
    // it will fizzle.
    ASSERT_TRUE(Casting_Spell);
    EXPECT_EQ(Casting_Spell->Failure, roll < 7 ? 1 : 0) << roll;
  }
}

TEST_F(RequestTest, AnItemAlreadyKnownTakesNoSpellAndALoreCastNotesItsCell) {
  Player_Inventory[85]->Description = "Ring";
  Player_Inventory[85]->Rarity = 1;
  // Enough skill to know an item of rarity 1 already, so the Lore request ends with neither a
  // record nor a message.
  Player->NET_SKILL[SKILL_LORE] = 10;
  TSpell::New_Spell("Lore", 1, 85);
  EXPECT_FALSE(Casting_Spell);
  EXPECT_TRUE(Message_List.empty());
  EXPECT_EQ(Quick_Spell_Request(85), 0);

  // With no skill, no attributes and a rarity of 5, the same item is no longer known, and the cast
  // can go ahead.
  Player->NET_SKILL[SKILL_LORE] = 0;
  Player->NET_ATT.fill(0);
  Player_Inventory[85]->Rarity = 5;
  // Over the inventory the focus is the slot's own number, so it must match the item passed to
  // New_Spell.
  Pointer->Focus = 85;
  TSpell::New_Spell("Lore", 1, 85);
  ASSERT_TRUE(Casting_Spell);
  EXPECT_EQ(Casting_Spell->XItem, 85);
  // The noted point is (608, 503), 21 pixels in from the cell's corner on both axes.
  EXPECT_EQ(Casting_Spell->ItemX, 587 + 21);
  EXPECT_EQ(Casting_Spell->ItemY, 482 + 21);
}

TEST_F(RequestTest, ARefusalThatKeepsItsRecordTakesOnlyItsOwnClick) {
  Player->Readied_Spell[3] = "Fire Dart";
  Player->Readied_Spell_Level[3] = 1;
  // Picks the quick slot by the same index 3 that was filled above.
  Sys.SelectQuickSpell = 3;
  HL_Entity = Creature(1054, ALIGN_PEACEFUL);
  // A result of 1 means that the spell took the click, even though the cast was refused.
  EXPECT_EQ(Quick_Spell_Request(60), 1);  // the item under the pointer is not used
  EXPECT_TRUE(Casting_Spell);
  // Ending the click drops the refused record. The player is still ready, so the next request is
  // not turned away as busy.
  End_Spell_Click();
  EXPECT_FALSE(Casting_Spell);
  EXPECT_EQ(Player->Action, ACTION_READY);

  // A cast under way keeps its record past the click.
  HL_Entity.reset();
  Player->Readied_Spell[3] = "Air Shield";
  EXPECT_EQ(Quick_Spell_Request(0), 1);
  End_Spell_Click();
  EXPECT_TRUE(Casting_Spell);
}

}  // namespace

}  // namespace spell_request_test
