// The difficulty rule: a blow's expected damage follows the combat rules, and a fight
// the story requires that is too strong for the level a player has by then is reported.
#include "tools/contentcheck/difficulty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/text_tables.h"
#include "creatures/combat.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "items/item.h"
#include "items/item_sheet.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace difficulty_test {

namespace {

cc::TFoeSheet Foe(int toHit, int dmg, int ar, int hp = 30) {
  cc::TFoeSheet f;
  f.id = 4;
  f.hp = hp;
  f.ar = ar;
  f.toHit = toHit;
  f.dmg = dmg;
  f.attack = "ACTION_MELEE";
  return f;
}

// A map of open floor, and the cells a table case puts walls and doors on.
TMapData Floor() {
  TMapData m;
  m.Cells.assign(MAP_CELLS, TMapCell{});
  return m;
}

int At(int column, int row) {
  return column + MAP_COLUMNS * row;
}

// Rows 102..105 walled right across, but for a passage at column 50 of shut doors.
void Wall_With_Door(TMapData& m) {
  for (int r = 102; r <= 105; ++r)
    for (int c = 0; c < MAP_COLUMNS; ++c) {
      m.Cells[std::size_t(At(c, r))].Barrier = BARRIER_SOLID;
      if (c == 50) m.Cells[std::size_t(At(c, r))].Tile_Code = TC_DOOR;
    }
}

// Two fights of a step one after the other: the second's foes come to the first when
// they hear it and can walk there; otherwise a player rests between them where a tent
// can stand out of their sight, or fights them in turn.
}  // namespace

TEST(Difficulty, FightsThatComeTogetherAreOneFight) {
  const int area[4] = {40, 104, 60, 120};  // the second fight's area
  struct {
    const char* what;
    int secondRow;
    bool wall, opensDoors, shutIn;
    cc::TJoin expected;
  } cases[] = {
      {"one open floor, within earshot", 108, false, false, false, cc::TJoin::Together},
      {"one open floor, far beyond earshot", 160, false, false, false, cc::TJoin::Apart},
      {"a shut door between, foes that do not open doors", 108, true, false, false,
       cc::TJoin::Apart},
      {"a shut door between, foes that open doors", 108, true, true, false, cc::TJoin::Together},
      {"a shut door between, and no room for a camp out of their sight", 108, true, false, true,
       cc::TJoin::InTurn},
  };
  for (const auto& c : cases) {
    TMapData m = Floor();
    if (c.wall) Wall_With_Door(m);
    if (c.shutIn)  // the first fight's side walled in to a room of rows 96..101
      for (int r = 0; r < 102; ++r)
        for (int col = 0; col < MAP_COLUMNS; ++col)
          if (r < 96 || col < 46 || col > 54)
            m.Cells[std::size_t(At(col, r))].Barrier = BARRIER_SOLID;
    EXPECT_EQ(cc::Join_Of(m, {At(50, 98)}, {At(50, c.secondRow)}, area, c.opensDoors), c.expected)
        << c.what;
  }
}

// Foes of one fight that hear one another and can walk to one another come together,
// in a chain: a step that means to meet them two at a time meets the whole company.
TEST(Difficulty, FoesWithinEarshotOfOneAnotherComeAtOnce) {
  struct {
    const char* what;
    std::vector<int> foes;
    bool wall, opensDoors;
    int expected;
  } cases[] = {
      {"three close together on open ground",
       {At(50, 90), At(52, 94), At(48, 96)},
       false,
       false,
       3},
      {"a chain, each within earshot of the next",
       {At(30, 90), At(36, 90), At(42, 90), At(48, 90)},
       false,
       false,
       4},
      {"two pairs far apart", {At(20, 90), At(22, 92), At(80, 90), At(82, 92)}, false, false, 2},
      {"a shut door between, foes that do not open doors",
       {At(50, 100), At(50, 107)},
       true,
       false,
       1},
      {"a shut door between, foes that open doors", {At(50, 100), At(50, 107)}, true, true, 2},
      {"nobody", {}, false, false, 0},
  };
  for (const auto& c : cases) {
    TMapData m = Floor();
    if (c.wall) Wall_With_Door(m);
    EXPECT_EQ(cc::Come_At_Once(m, c.foes, c.opensDoors), c.expected) << c.what;
  }
}

// A creature standing apart from a fight walks into it when it hears the player where he
// fights (among the foes and on the floor he crosses to meet them) and a short walk brings
// it there: a wall keeps it out, a door too unless it opens doors; one far off does not
// hear; one of the fight's own foes is not one that joins.
TEST(Difficulty, FoesThatHearTheFightAndCanWalkToItJoinIt) {
  const std::vector<int> fight = {At(50, 112)};
  struct {
    const char* what;
    int column, row;
    bool wall, opensDoors, joins;
  } cases[] = {
      {"just north of the fight, on open floor", 50, 98, false, false, true},
      {"beyond earshot", 50, 60, false, false, false},
      {"behind a shut door, not opening doors", 50, 98, true, false, false},
      {"behind a shut door, opening doors", 50, 98, true, true, true},
      {"one of the fight's own", 50, 112, false, false, false},
  };
  for (const auto& c : cases) {
    TMapData m = Floor();
    if (c.wall) Wall_With_Door(m);
    const std::vector<std::size_t> joins =
        cc::Joiners(m, fight, {At(c.column, c.row)}, {c.opensDoors}, cc::kJoinSteps);
    EXPECT_EQ(joins.size(), c.joins ? 1u : 0u) << c.what;
  }
  // A walk longer than a fight lasts: a wall across the way with its gap far to the
  // west, and the creature just beyond it, within earshot.
  TMapData m = Floor();
  for (int r = 102; r <= 105; ++r)
    for (int col = 10; col < MAP_COLUMNS; ++col)
      m.Cells[std::size_t(At(col, r))].Barrier = BARRIER_SOLID;
  EXPECT_TRUE(cc::Joiners(m, fight, {At(50, 98)}, {false}, cc::kJoinSteps).empty());
}

namespace {

// A character whose figures a case sets, with no regeneration to blur a count.
cc::TFighter Swordsman() {
  cc::TFighter p;
  p.cls = "Fighter";
  p.level = 1;
  p.hp = 50;
  for (auto& bare : p.stats)
    for (cc::TBlowStats& s : bare) {
      s.toHit = 8;
      s.ar = 8;
      s.baseDamage = 15;
      s.critSkill = 6;
      s.hpEvery = s.mpEvery = 1000000;
    }
  return p;
}

cc::TBattle One(const cc::TFoeSheet& f, int cells = 1) {
  cc::TBattle b;
  b.foes.push_back({f, cells});
  return b;
}

// The game's tables and sheets, as the checker reads them.
class Curve : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Register_Embedded_Files();
    Init_Text_Tables();
    Load_Spell_Table();
    ASSERT_TRUE(Load_Item_Sheet());
    if (plat::StreamPtr s = plat::ReadStream("incbin::incbin/entities.csv")) {
      const std::vector<uint8_t> all = plat::ReadAll(*s);
      plat::CloseStream(s);
      Sheets() = cc::Read_Foe_Sheets(std::string(all.begin(), all.end()));
    }
    ASSERT_FALSE(Sheets().empty());
  }
  static void TearDownTestSuite() { Reset_Item_Sheet(); }
  void TearDown() override {
    Player.reset();
    Init_Player_Inventory();
  }
  static std::map<int, cc::TFoeSheet>& Sheets() {
    static std::map<int, cc::TFoeSheet> sheets;
    return sheets;
  }
};

}  // namespace

// A rest where the game finds no cell to set a party's creature on is quiet: ground
// above 82 (the halls' stone) takes none, nor does a cell out of the camp's sight. A
// camp with a creature still standing on the screen is refused.
TEST(Difficulty, ACampNoPartyCanReachIsSafe) {
  struct {
    const char* what;
    int ground;      // the floor's base
    bool room;       // the fight shut in a room of rows 96..101, columns 46..54
    int roomGround;  // the room's floor
    bool watcher;    // a creature standing in the room
    bool expected;
  } cases[] = {
      {"open ground", 50, false, 50, false, false},
      {"the halls' stone", 90, false, 90, false, true},
      {"a stone room, open ground beyond its walls", 50, true, 90, false, true},
      {"a stone room with a creature in it", 50, true, 90, true, false},
      {"a room of open ground", 90, true, 50, false, false},
  };
  for (const auto& c : cases) {
    TMapData m = Floor();
    for (int cell = 0; cell < MAP_CELLS; ++cell) {
      const int col = cell % MAP_COLUMNS, row = cell / MAP_COLUMNS;
      TMapCell& t = m.Cells[std::size_t(cell)];
      t.Base = c.ground;
      if (!c.room || row < 93 || row > 104 || col < 44 || col > 56) continue;
      const bool wall = row < 96 || row > 101 || col < 46 || col > 54;
      t.Barrier = wall ? BARRIER_SOLID : BARRIER_NONE;
      if (!wall) t.Base = c.roomGround;
    }
    std::vector<int> watchers;
    if (c.watcher) watchers.push_back(At(47, 97));
    EXPECT_EQ(cc::Safe_Camp(m, {At(50, 98)}, nullptr, watchers), c.expected) << c.what;
  }
}

// A foe's blows, played out by the curve, take what the game's own blow takes: the same
// foe struck at the same character by the game's AI_Attack costs as many hit points a
// blow, on average, as a turn of the curve's fight the character cannot end (it lands 2 %
// of its own blows, for next to nothing, against a foe that has plenty). The cases reach
// the chance's cap and floor, dodging and damage reduction, a bow beside its target, a
// long shot and a very long one.
namespace {

double Curve_Loss_Per_Turn(int foeToHit, int foeDmg, int playerAr, int dodge, int damageRed,
                           const char* attack, int cells) {
  cc::TFighter p = Swordsman();
  p.hp = 1000000;
  p.dodge = dodge;
  if (cells > 1) {
    p.weapon = cc::TWeapon::Bow;
    p.ammo = 1000000;
  }
  for (auto& bare : p.stats)
    for (cc::TBlowStats& s : bare) {
      s.ar = playerAr;
      s.damageRed = damageRed;
      s.toHit = -100;
    }
  cc::TFoeSheet f = Foe(foeToHit, foeDmg, 0, 100000000);
  f.attack = attack;
  f.range = std::string(attack) == "ACTION_BOW" ? 600 : 60;
  double lost = 0;
  const int plays = 40;
  for (int k = 0; k < plays; ++k) {
    cc::TBody body = cc::Fresh(p);
    EXPECT_FALSE(cc::Play_Fight(p, One(f, cells), body)) << "the fight has no end";
    lost += double(p.hp - body.hp);
  }
  return lost / plays / 400;
}

double Game_Loss_Per_Blow(int foeToHit, int foeDmg, int playerAr, int dodge, int damageRed,
                          const char* attack, int cells) {
  qtest::Reset_World(5050);
  Player->NET_AR = playerAr;
  Player->SKILL[SKILL_DODGE] = dodge;
  Player->DamageRed = damageRed;
  Player->Lum = 255;  // the character's torch
  const bool bow = std::string(attack) == "ACTION_BOW";
  const EntityPtr foe = qtest::Hand_Made_Creature(5050 + cells);
  foe->ID = 4;
  foe->NET_ToHit = foeToHit;
  foe->Base_Damage = foeDmg;
  foe->Bonus_Damage = 0;
  foe->Ability = 0;
  foe->Range = bow ? 600 : 60;
  foe->Action = bow ? ACTION_BOW : ACTION_MELEE;
  foe->Attk_Range = cells * 44;  // the pixels the curve counts a cell for
  plat::SeedRnd(7);
  const int blows = 8000;
  constexpr int kFull = 1000000;
  double lost = 0;
  for (int k = 0; k < blows; ++k) {
    Player->Current_HP = Player->MAX_HP = kFull;
    Player->Action = ACTION_READY;
    AI_Attack(foe, Player);
    lost += double(kFull - Player->Current_HP);
  }
  Entity_List.clear();
  Player.reset();
  return lost / blows;
}

}  // namespace

TEST_F(Curve, AFoesBlowsTakeWhatTheGamesOwnBlowTakes) {
  struct {
    const char* what;
    int foeToHit, foeDmg, playerAr, dodge, damageRed;
    const char* attack;
    int cells;
  } cases[] = {
      {"plain", 10, 7, 8, 0, 0, "ACTION_MELEE", 1},
      {"capped, tiny roll", 40, 2, 0, 0, 0, "ACTION_MELEE", 1},
      {"floor", 1, 7, 40, 0, 0, "ACTION_MELEE", 1},
      {"dodge and reduction", 10, 7, 8, 10, 21, "ACTION_MELEE", 1},
      {"a bow beside its target", 10, 7, 8, 10, 0, "ACTION_BOW", 1},
      {"a long shot", 10, 7, 8, 10, 0, "ACTION_BOW", 8},
      {"a very long shot", 10, 7, 8, 10, 0, "ACTION_BOW", 11},
  };
  for (const auto& c : cases) {
    const double curve = Curve_Loss_Per_Turn(c.foeToHit, c.foeDmg, c.playerAr, c.dodge, c.damageRed,
                                             c.attack, c.cells);
    const double game = Game_Loss_Per_Blow(c.foeToHit, c.foeDmg, c.playerAr, c.dodge, c.damageRed,
                                           c.attack, c.cells);
    EXPECT_NEAR(curve, game, 0.06 * game + 0.02) << c.what;
  }
  // The ethereal take nothing from a blow without bonus damage: the fight never ends.
  cc::TFoeSheet ghost = Foe(1, 1, 0, 1);
  ghost.id = 20;
  cc::TFighter p = Swordsman();
  p.hp = 1000000;
  cc::TBody body = cc::Fresh(p);
  EXPECT_FALSE(cc::Play_Fight(p, One(ghost), body));
}

// With its back to a wall the character is struck only from the open cells round it:
// of eight foes that never fall, as many strike each turn as there is room beside it,
// the rest waiting behind; in the open, all eight. A corner of two walls leaves three
// open cells of eight, a wall along one side five.
TEST(Difficulty, FoesStrikeOnlyFromTheOpenCellsBesideACharacterHoldingItsGround) {
  const double oneFoe = Curve_Loss_Per_Turn(10, 7, 8, 0, 0, "ACTION_MELEE", 1);
  for (const int beside : {0, 1, 3}) {
    cc::TFighter p = Swordsman();
    p.hp = 1000000;
    for (auto& bare : p.stats)
      for (cc::TBlowStats& s : bare) s.toHit = -100;
    cc::TBattle b;
    for (int k = 0; k < 8; ++k) b.foes.push_back({Foe(10, 7, 0, 100000000), 2});
    b.beside = beside;
    double lost = 0;
    const int plays = 20;
    for (int k = 0; k < plays; ++k) {
      cc::TBody body = cc::Fresh(p);
      cc::Play_Fight(p, b, body);
      lost += double(p.hp - body.hp);
    }
    const double perTurn = lost / plays / 400;
    const double expected = (beside == 0 ? 8 : beside) * oneFoe;
    EXPECT_NEAR(perTurn, expected, 0.05 * expected) << beside << " beside";
  }
  struct {
    const char* what;
    std::vector<int> walls;
    int expected;
  } cases[] = {
      {"open floor", {}, 8},
      {"the rows above walled", {At(49, 98), At(50, 98), At(51, 98), At(49, 99), At(50, 99)}, 5},
      {"a corner: the rows above and the column west walled",
       {At(49, 98), At(50, 98), At(51, 98), At(49, 99), At(50, 99), At(49, 100), At(49, 101),
        At(49, 102)},
       3},
      {"the cell itself a wall", {At(50, 100)}, -1},
  };
  for (const auto& c : cases) {
    TMapData m = Floor();
    for (int w : c.walls) m.Cells[std::size_t(w)].Barrier = BARRIER_SOLID;
    EXPECT_EQ(cc::Open_Beside(m, At(50, 100)), c.expected) << c.what;
  }
}

// Every point of poison takes a hit point, and poison adds up; a serum carried cures
// what is left after the fight. A Noximander-like foe of 36 HP against the swordsman
// (50 HP): without the serum the poison it leaves kills more than one play in twenty.
TEST(Difficulty, PoisonCountsEveryPointItTakesAndASerumCuresIt) {
  cc::TFoeSheet noxious = Foe(10, 5, 11, 36);
  noxious.ability = 1;
  const double bare = cc::Win_Share(Swordsman(), One(noxious, 5), cc::kRuns);
  cc::TFighter served = Swordsman();
  served.serums = {40, 40};  // two Detox Serums
  const double cured = cc::Win_Share(served, One(noxious, 5), cc::kRuns);
  EXPECT_LT(bare, cc::kWinShare);
  EXPECT_GT(cured, bare);
  // Poison the toxins resist is not taken at all.
  cc::TFighter proof = Swordsman();
  proof.toxRes = 100;
  EXPECT_GT(cc::Win_Share(proof, One(noxious, 5), cc::kRuns), bare);
}

// What the fight draws beyond the blows: a foe that casts strikes from the first turn,
// while a character with a blade walks to it a step a turn; darts are spent, and the
// character fights on bare-handed; a corpse's blow passes on a disease unless saved.
TEST(Difficulty, CastsFromAfarDartsSpentAndDiseaseCaught) {
  // A caster of frost (3 dice of 4 to 8) at 300 pixels, five cells off: four turns of
  // steps, four casts of at least 12 before the first blow.
  cc::TFoeSheet caster = Foe(1, 1, 0, 1);
  caster.id = 87;
  caster.attack = "ACTION_CAST";
  caster.range = 300;
  cc::TFighter p = Swordsman();
  p.hp = 100000;
  for (auto& bare : p.stats)
    for (cc::TBlowStats& s : bare) s.toHit = 100;
  for (int k = 0; k < 50; ++k) {
    cc::TBody body = cc::Fresh(p);
    ASSERT_TRUE(cc::Play_Fight(p, One(caster, 5), body));
    EXPECT_GE(p.hp - body.hp, 4 * 12);
    EXPECT_LE(p.hp - body.hp, 5 * 24);
  }
  // Three darts against a harmless foe of 60 HP: all thrown, the rest fought by hand.
  cc::TFighter thrower = Swordsman();
  thrower.weapon = cc::TWeapon::Thrown;
  thrower.ammo = 3;
  cc::TBody body = cc::Fresh(thrower);
  EXPECT_TRUE(cc::Play_Fight(thrower, One(Foe(-100, 1, 0, 60)), body));
  EXPECT_EQ(body.ammo, 0);
  // A corpse's landed blow gives a disease one time in four, unless the save holds.
  cc::TFoeSheet corpse = Foe(40, 1, 0, 200);
  corpse.ability = 5;
  for (int res : {0, 101}) {
    cc::TFighter q = Swordsman();
    q.hp = 100000;
    q.disRes = res;
    int sick = 0;
    for (int k = 0; k < 40; ++k) {
      cc::TBody b = cc::Fresh(q);
      cc::Play_Fight(q, One(corpse), b);
      sick += b.sick != 0;
    }
    if (res == 0)
      EXPECT_GT(sick, 30) << "resistance " << res;
    else
      EXPECT_EQ(sick, 0) << "resistance " << res;
  }
}

// A cast beside creatures fails when 1..20 falls below 10 + 2 for each that stands
// ready - minus the caster's focus; one in a shot of its own does not count. The same
// blows from beside, by a foe that swings and by one that shoots: the caster beside the
// swinger fails 11 casts in 20 and stands twice as many turns of them.
TEST(Difficulty, OnlyACreatureStandingReadyDistractsACaster) {
  cc::TFighter caster = Swordsman();
  caster.cls = "Magick User";
  caster.hp = 40;
  caster.mp = 1000000;
  caster.spell = "Fire Dart";
  caster.spellLevel = 1;
  caster.spellCost = 1;
  caster.spellFire = true;
  double share[2] = {0, 0};
  int k = 0;
  for (const char* attack : {"ACTION_MELEE", "ACTION_RANGED"}) {
    cc::TFoeSheet f = Foe(20, 4, 0, 30);
    f.attack = attack;
    f.range = attack == std::string("ACTION_MELEE") ? 60 : 160;
    share[k++] = cc::Win_Share(caster, One(f), cc::kRuns);
  }
  EXPECT_LT(share[0], 0.5) << "beside a creature that swings";
  EXPECT_GT(share[1], cc::kWinShare) << "beside a creature that shoots";
}

// A rest: the party comes when the countdown runs out, before what a long rest brings
// back; the quiet maps send none, and a character still fresh does not rest.
TEST_F(Curve, ACampsPartyComesDuringTheRest) {
  cc::TFighter p = Swordsman();
  p.level = 9;  // parties of three to five goblins
  p.hp = 100;
  for (auto& bare : p.stats)
    for (cc::TBlowStats& s : bare) s.hpEvery = 60;
  int dead = 0;
  for (int k = 0; k < 50; ++k) {
    cc::TBody quiet = cc::Fresh(p);
    quiet.hp = 5;
    EXPECT_TRUE(cc::Rest(p, quiet, Sheets(), true));
    EXPECT_EQ(quiet.hp, p.hp);
    cc::TBody body = cc::Fresh(p);
    body.hp = 5;  // 95 points: 5,700 turns of rest, past any countdown
    dead += !cc::Rest(p, body, Sheets(), false);
    cc::TBody fresh = cc::Fresh(p);
    fresh.hp = 90;
    EXPECT_TRUE(cc::Rest(p, fresh, Sheets(), false));
    EXPECT_EQ(fresh.hp, 90);
  }
  EXPECT_GT(dead, 0);
}

// A cure is drunk before a rest when it reaches a disease caught: the Potion of Cure
// Lesser Disease cures Dungeon Fever and Rusty Knuckles (diseases 1 and 2), not a third.
TEST_F(Curve, ACureIsDrunkBeforeTheRestWhenItReachesTheDisease) {
  std::string error;
  const cc::TFighter p = cc::Make_Fighter(qtest::WorkDir() + "/data/fighter", 4,
                                          {"Potion of Cure Lesser Disease"}, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(p.cures, std::vector<int>{2});
  struct TCase {
    int sick, sickAfter;
    std::size_t curesLeft;
  };
  for (const TCase& c : {TCase{0, 0, 1}, TCase{1, 0, 0}, TCase{2, 0, 0}, TCase{3, 0, 0},
                         TCase{4, 4, 1}, TCase{5, 4, 0}}) {
    cc::TBody body = cc::Fresh(p);
    body.sick = c.sick;
    body.hp = 1;
    EXPECT_TRUE(cc::Rest(p, body, Sheets(), true));
    EXPECT_EQ(body.sick, c.sickAfter) << "diseases caught " << c.sick;
    EXPECT_EQ(body.cures.size(), c.curesLeft) << "diseases caught " << c.sick;
  }
}

// The Healer at the Brood Warren as the content stood, with the gear the curve once
// gave it (two Healing Elixirs II, four Mana Potions II, two Detox Serums): Gramuk, with
// the magick resistance of 95 he had then, casts frost every turn from 300 pixels and
// shrugs off Fleshboil, and the Dirachnid that crawls out of him meets what is left.
// Judged on expected values it was won.
TEST_F(Curve, TheHealerLosesGramukAndTheDirachnid) {
  std::string error;
  const cc::TFighter healer = cc::Make_Fighter(
      qtest::WorkDir() + "/data/healer", 9,
      {"Healing Elixir II", "Healing Elixir II", "Mana Potion II", "Mana Potion II",
       "Mana Potion II", "Mana Potion II", "Detox Serum", "Detox Serum"},
      error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(Sheets().count(87), 1u);
  ASSERT_EQ(Sheets().count(17), 1u);
  cc::TFoeSheet gramuk = Sheets()[87];
  gramuk.resE = 40;
  gramuk.resM = 95;
  cc::TBattle warren;
  warren.foes = {{gramuk, 5}, {Sheets()[17], 5}};
  warren.atOnce = 1;
  warren.successors = true;
  EXPECT_LT(cc::Win_Share(healer, warren, cc::kRuns), cc::kWinShare);
}

// The purse: the trade screen asks twice the value of a character without Mercantile,
// and gold found in a step pays for nothing before it. Shadowmirk's gear, once paid at
// the list price with the 500 gold of the vault inside Shadowmirk itself, leaves a
// Magick User without her mana potions; the vault's gold is in hand only after the
// step, and only for a class that picks its lock-38 door.
TEST_F(Curve, ShadowmirksGearAtTheTradeScreensPriceWithTheGoldFoundBeforeIt) {
  std::size_t shadowmirk = 0, thorndike = 0;
  for (std::size_t s = 0; s < cc::Story_Steps().size(); ++s) {
    if (cc::Story_Steps()[s].name == "Larrus and Shadowmirk: the Blue key") shadowmirk = s;
    if (cc::Story_Steps()[s].name == "Omar's key: Camp Thorndike") thorndike = s;
  }
  ASSERT_GT(thorndike, shadowmirk);
  std::string error;
  const auto asked = cc::Purse(qtest::WorkDir() + "/data/magick", false, error);
  ASSERT_EQ(error, "");
  const auto listed = cc::Purse(qtest::WorkDir() + "/data/magick", true, error);
  ASSERT_GT(asked.size(), thorndike);
  ASSERT_EQ(listed.size(), asked.size());
  // Twice the value: a Healing Elixir II (70) costs 140, a Mana Potion II (80) 160.
  const cc::TPurseStep& at = asked[shadowmirk];
  const auto count = [&at](const char* name) {
    return int(std::count(at.bought.begin(), at.bought.end(), std::string(name)));
  };
  EXPECT_EQ(at.spent, 140 * count("Healing Elixir II") + 160 * count("Mana Potion II"));
  // The gear is not all paid for: the gold in hand is what was found before.
  EXPECT_FALSE(at.unpaid.empty());
  EXPECT_LT(at.gold, 500);
  // At the list price the same gold went further.
  EXPECT_LT(listed[shadowmirk].unpaid.size(), at.unpaid.size());
  // Shadowmirk's tithes lie in its entrance hall with no lock: in hand for nobody before
  // Shadowmirk, after it for a fighter as for a rogue, who alone picks the vault's door.
  const auto fighter = cc::Purse(qtest::WorkDir() + "/data/fighter", false, error);
  const auto rogue = cc::Purse(qtest::WorkDir() + "/data/rogue", false, error);
  ASSERT_GT(rogue.size(), thorndike);
  ASSERT_GT(fighter.size(), thorndike);
  for (const auto* purse : {&fighter, &rogue})
    EXPECT_GE((*purse)[thorndike].gold - ((*purse)[shadowmirk].gold - (*purse)[shadowmirk].spent),
              500);
}

// Gold behind a lock is counted only for a class that may try the lock: the Pick Locks
// skill and a lock pick, which only the rogue's kit gives. The battered crate's 80 and
// the strongbox's 150 by Tangletree's road are in hand at the Hive for the rogues, pre-made
// and made, and for no other; the characters made in the editor start with no gold, the
// pre-made with 25.
TEST_F(Curve, ALockedChestsGoldCountsOnlyForAClassThatMayPickIt) {
  std::size_t hive = 0;
  for (std::size_t s = 0; s < cc::Story_Steps().size(); ++s)
    if (cc::Story_Steps()[s].name == "The Hive: the Queen's stinger") hive = s;
  ASSERT_GT(hive, 0u);
  std::map<std::string, int> gold;
  for (const cc::TWho& who : cc::Everyone(qtest::WorkDir())) {
    std::string error;
    const auto purse = cc::Purse(who, false, error);
    ASSERT_EQ(error, "") << who.label;
    ASSERT_GT(purse.size(), hive) << who.label;
    gold[who.label] = purse[hive].gold;
  }
  EXPECT_EQ(gold["Rogue"] - gold["Fighter"], 230);
  EXPECT_EQ(gold["Made Rogue"] - gold["Made Fighter"], 230);
  for (const char* cls : {"Ranger", "Magick User", "Healer"}) {
    EXPECT_EQ(gold[cls], gold["Fighter"]) << cls;
    EXPECT_EQ(gold[std::string("Made ") + cls], gold["Made Fighter"]) << cls;
  }
  EXPECT_EQ(gold["Fighter"] - gold["Made Fighter"], 25);
}

// The characters made in the editor are made by its own steps and rules: the middle
// roll, the first origin's bonus (Endurance +2, Concentration +1), five points into
// each of three attributes, every skill point spent, and the hit and mana points the
// editor's finish gives (2 x Endurance + Strength, 2 x Perception + Intelligence). A row
// that asks for more than one run of the editor allows is refused.
TEST_F(Curve, TheCharactersMadeInTheEditorFollowItsRules) {
  struct {
    const char* cls;
    int attrs[8];
    int hp, mp;
    const char* weapon;
  } cases[] = {
      {"Fighter", {15, 15, 17, 10, 10, 10, 10, 11}, 49, 30, "Iron Short Sword"},
      {"Rogue", {15, 15, 17, 10, 10, 10, 10, 11}, 49, 30, "Iron Dagger"},
      {"Ranger", {10, 15, 17, 10, 10, 10, 10, 16}, 44, 30, "Birch Short Bow"},
      {"Magick User", {10, 10, 17, 10, 15, 10, 15, 11}, 44, 45, "Iron Dagger"},
      {"Healer", {10, 10, 17, 10, 10, 15, 15, 11}, 44, 40, "Iron Dagger"},
  };
  ASSERT_EQ(cc::Made_Characters().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const cc::TMadeCharacter& made = cc::Made_Characters()[i];
    ASSERT_EQ(std::string(made.cls), c.cls);
    std::string error;
    cc::Make_In_Editor(made, error);
    ASSERT_EQ(error, "") << c.cls;
    for (int a = 1; a <= 8; ++a)
      EXPECT_EQ(Player->ATTRIBUTE[a], c.attrs[a - 1]) << c.cls << " " << a;
    EXPECT_EQ(Player->GROSS_HP, c.hp) << c.cls;
    EXPECT_EQ(Player->GROSS_MP, c.mp) << c.cls;
    EXPECT_EQ(Player->Gold, 0) << c.cls;
    EXPECT_EQ(Player->SKILL[made.skills[0].skill], 6) << c.cls;
    // With the start chest's dagger for a hand its kit leaves empty.
    const cc::TFighter p = cc::Make_Fighter(cc::TWho{c.cls, "", &made}, 1, {"Iron Dagger"}, error);
    ASSERT_EQ(error, "") << c.cls;
    ASSERT_TRUE(Player_Inventory[SLOT_WEAPON]) << c.cls;
    EXPECT_EQ(Player_Inventory[SLOT_WEAPON]->Description, c.weapon) << c.cls;
    EXPECT_EQ(p.hp, c.hp) << c.cls;
  }
  // Seven levels of the class skill: the free one and five bought leave it at six.
  cc::TMadeCharacter greedy = cc::Made_Characters()[0];
  greedy.skills[0].level = 7;
  std::string error;
  cc::Make_In_Editor(greedy, error);
  EXPECT_NE(error, "");
}

// The ranger's kit is a bow and forty arrows, whatever count a quiver forged from the
// item sheet would draw.
TEST_F(Curve, TheRangerCarriesTheFortyArrowsOfItsKit) {
  for (int k = 0; k < 5; ++k) {
    std::string error;
    const cc::TFighter ranger = cc::Make_Fighter(qtest::WorkDir() + "/data/ranger", 1, {}, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(ranger.weapon, cc::TWeapon::Bow);
    EXPECT_EQ(ranger.ammo, 40);
  }
}

// An item the sheet has no row for forges an empty record; the character goes without
// it rather than wearing nothing in a slot.
TEST_F(Curve, AnItemWithoutItsRowIsNotWorn) {
  Init_Player_Inventory();
  EXPECT_FALSE(cc::Wear(nullptr));
  EXPECT_FALSE(cc::Wear(TItem::New()));
  EXPECT_FALSE(cc::Wear(TItem::Forge_Item("No Such Blade", 0)));
  EXPECT_TRUE(Player_Inventory[SLOT_WEAPON] == nullptr ||
              Player_Inventory[SLOT_WEAPON]->Description.empty());
  EXPECT_TRUE(cc::Wear(TItem::Forge_Item("Iron Short Sword", 0)));
  EXPECT_EQ(Player_Inventory[SLOT_WEAPON]->Description, "Iron Short Sword");
}

// The shipped world passes; the Hive Queen as strong as she once was, with her six
// drones, fails the step that asks for her stinger, for the fighter as for the others.
TEST(Difficulty, TheHiveQueenOfOldIsReportedAtTheStepThatNeedsHer) {
  const std::string checker = qtest::BinaryDir() + "/tools/contentcheck/contentcheck";
  const std::string maps = qtest::BinaryDir() + "/test-data/maps";
  const qtest::TRun good =
      qtest::RunCommand(qtest::ShellQuote(checker) + " " + qtest::ShellQuote(qtest::WorkDir()) +
                        " --maps " + qtest::ShellQuote(maps));
  EXPECT_EQ(good.Out.find("difficulty:"), std::string::npos) << good.Out;

  qtest::TempDir tmp;
  std::string text = qtest::ReadTextFile(qtest::SourceDir() + "/content/creatures/entities.csv");
  const auto at = text.find("Hive Queen,13,");
  ASSERT_NE(at, std::string::npos);
  const auto end = text.find('\n', at);
  text.replace(at, end - at,
               "Hive Queen,13,13,8,15,52,52,-1,13,0,1,100,24,24,11,500,0.5,4,2,10,95,50,0,"
               "ACTION_MELEE,60,0,1,MO13_IDLE,MO13_MOVE,MO13_ATTACK,MO13_HURT,*,4,MO13_DIE\r");
  qtest::WriteTextFile(tmp / "entities.csv", text);
  const qtest::TRun bad = qtest::RunCommand(
      qtest::ShellQuote(checker) + " " + qtest::ShellQuote(qtest::WorkDir()) + " --maps " +
      qtest::ShellQuote(maps) + " --creatures " + qtest::ShellQuote(tmp / "entities.csv"));
  EXPECT_NE(bad.Status, 0);
  EXPECT_NE(bad.Out.find("The Hive: the Queen's stinger: the Hive is not won by a level-3 Fighter"),
            std::string::npos)
      << bad.Out;
}

// The crypt of Eversleep with the inner chamber's door taken out: the Walking Corpse
// hears the fight in the hall and comes, and the hall and the chamber are judged as one
// fight. With the door, they are two fights with a camp between.
TEST(Difficulty, TheCryptWithoutItsInnerDoorIsOneFightAndReported) {
  namespace fs = std::filesystem;
  qtest::TempDir tmp;
  qtest::Copy_Work_Folder(tmp.Path());
  std::string source = qtest::ReadTextFile(qtest::SourceDir() + "/content/maps/world/35.qmap");
  const std::string door =
      "object 55 109\n  tile_code 5\n  obj 101\n  barrier 1\n  description an old oak door.\n";
  const auto at = source.find(door);
  ASSERT_NE(at, std::string::npos);
  source.replace(at, source.find("end\n", at) + 4 - at, "cell 55 109 barrier=0 obj=0\n");
  qtest::WriteTextFile(tmp / "35.qmap", source);
  const qtest::TRun built = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build 35.qmap data",
      tmp.Path());
  ASSERT_EQ(built.Status, 0) << built.Out << built.Err;

  const qtest::TRun run =
      qtest::RunCommand(qtest::ShellQuote(qtest::BinaryDir() + "/tools/contentcheck/contentcheck") +
                        " " + qtest::ShellQuote(tmp.Path()) + " --curve");
  EXPECT_NE(run.Out.find("| crypt hall with crypt inner chamber, together: 4 foes"),
            std::string::npos)
      << run.Out;
  EXPECT_EQ(run.Out.find("| crypt inner chamber: 1 foes"), std::string::npos) << run.Out;
}

// The goblins' road to the Citadel as it stood: the archer above the road's turn stood
// within earshot of both hackers below it, and a fighter played down the road met the
// three at once, though the step was judged two at a time. It is judged as they come.
TEST(Difficulty, TheCitadelRoadOfOldComesThreeAtOnce) {
  namespace fs = std::filesystem;
  qtest::TempDir tmp;
  fs::create_directories(tmp / "data");
  for (const auto& f : fs::directory_iterator(qtest::WorkDir() + "/data"))
    fs::copy_file(f.path(), tmp / ("data/" + f.path().filename().string()));
  for (const auto& f : fs::directory_iterator(qtest::WorkDir()))
    if (!f.is_directory()) fs::create_symlink(f.path(), tmp / f.path().filename().string());
  std::string source = qtest::ReadTextFile(qtest::SourceDir() + "/content/maps/world/44.qmap");
  const std::string hacker = "creature 9 84 74 8\n";
  const auto at = source.find(hacker);
  ASSERT_NE(at, std::string::npos);
  source.replace(at, hacker.size(), "creature 9 70 66 8\n");
  qtest::WriteTextFile(tmp / "44.qmap", source);
  const qtest::TRun built = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build 44.qmap data",
      tmp.Path());
  ASSERT_EQ(built.Status, 0) << built.Out << built.Err;

  const qtest::TRun run =
      qtest::RunCommand(qtest::ShellQuote(qtest::BinaryDir() + "/tools/contentcheck/contentcheck") +
                        " " + qtest::ShellQuote(tmp.Path()) + " --curve");
  EXPECT_NE(run.Out.find("Citadel road: 4 foes, 3 at once | Fighter lv 7"), std::string::npos)
      << run.Out;
}

// The Outer Halls as they stood: an archer at the long hall's foot saw down the hall into
// the gate hall and walked into every fight there, with the foot's hacker. The curve
// counts both with the gate hall's three, and the healer, spent on them, loses the halls
// (as shipped, the foot keeps its hacker alone, which still walks in, and every class
// wins: the checker's own run over the shipped world).
TEST(Difficulty, TheGateHallOfOldDrawsTheLongHallsArcherAndIsLost) {
  qtest::TempDir tmp;
  qtest::Copy_Work_Folder(tmp.Path());
  std::string source =
      qtest::ReadTextFile(qtest::SourceDir() + "/content/maps/world/goblin_cit_l1.qmap");
  const std::string hacker = "creature 9 52 140 4\n";
  const auto at = source.find(hacker);
  ASSERT_NE(at, std::string::npos);
  source.insert(at + hacker.size(), "creature 10 48 150 4\n");
  qtest::WriteTextFile(tmp / "goblin_cit_l1.qmap", source);
  const qtest::TRun built = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build goblin_cit_l1.qmap data",
      tmp.Path());
  ASSERT_EQ(built.Status, 0) << built.Out << built.Err;
  const std::string checker =
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/contentcheck/contentcheck");
  const qtest::TRun old =
      qtest::RunCommand(checker + " " + qtest::ShellQuote(tmp.Path()) + " --curve");
  EXPECT_NE(old.Status, 0);
  EXPECT_NE(old.Out.find("| gate hall, Goblin Hacker walking in, Goblin Archer walking in: 5 foes"),
            std::string::npos)
      << old.Out;
  // The healer, spent on five, loses the halls.
  bool lost = false;
  std::istringstream lines(old.Out);
  for (std::string line; std::getline(lines, line);)
    lost = lost || (line.rfind("difficulty:10: Goblin Citadel: the Outer Halls: ", 0) == 0 &&
                    line.find(" is not won by a level-9 Healer ") != std::string::npos);
  EXPECT_TRUE(lost) << old.Out;
}

}  // namespace difficulty_test
