/*
 * Drives TEntity::Trauma on the player and on a made-up creature and reads back hit points,
 * action, messages, particles and sounds. A blow first meets the save for its kind of damage; what
 * gets through lowers the hit points, then shows blood, interrupts, kills or frightens the victim.
 * The fixture clears the global logs and seeds the random draws, so tests that count over many
 * blows give the same result on each run.
 */
#include <gtest/gtest.h>

#include <string>

#include "creature_fixture.h"
#include "effect_log_helpers.h"
#include "platform/system.h"
#include "world/tile.h"

namespace damage_test {

namespace {

using namespace effecttest;

class DamageTest : public CreatureTest {
 protected:
  // The base SetUp makes the new Player, so it has to run before the fields are filled in. Tile, X
  // and Y must agree: 12 * 100 + 34 = 1234.
  void SetUp() override {
    CreatureTest::SetUp();
    Reset_Effect_Log();
    Reset_Map_State();
    plat::SeedRnd(5);
    Player->Name = "Hero";
    Player->Tile = 1234;
    Player->X = 34;
    Player->Y = 12;
    Player->Current_HP = Player->MAX_HP = 40;
    Player->Action = ACTION_READY;
  }
  void TearDown() override {
    Reset_Effect_Log();
    CreatureTest::TearDown();
  }
  // Stands two columns east of the player, so the particle texts tell the two victims apart by
  // tile. The name stays "Rat" whatever the id, while the id decides the blood and whether the
  // creature can flee.
  static EntityPtr Creature(int id, int hp) {
    EntityPtr c = TEntity::New();
    c->ID = id;
    c->Name = "Rat";
    c->Tile = 1236;
    c->X = 36;
    c->Y = 12;
    c->Current_HP = c->MAX_HP = hp;
    c->Action = ACTION_READY;
    c->Award_XP = 8;
    c->SND_DIE = "rat_die";
    c->SND_HURT = "rat_hurt";
    return c;
  }
};

// How often a save of each kind lets damage through, over many blows.
struct SaveCase {
  // The bounds count the blows, out of 1000, that cost hit points.
  int type, elm, mag, min_hits, max_hits;
};
class SaveTest : public DamageTest, public ::testing::WithParamInterface<SaveCase> {};

// With 100000 hit points, a thousand blows of one point neither kill the creature nor bring it
// near the level where it flees.
TEST_P(SaveTest, ResistanceIsADrawBelowIt) {
  const SaveCase c = GetParam();
  EntityPtr rat = Creature(3, 100000);
  rat->NET_ELM_RESIST = c.elm;
  rat->NET_MAG_RESIST = c.mag;
  int hits = 0;
  for (int i = 0; i < 1000; ++i) {
    const int before = rat->Current_HP;
    rat->Trauma(1, c.type, 0);
    hits += before != rat->Current_HP;
  }
  EXPECT_GE(hits, c.min_hits);
  EXPECT_LE(hits, c.max_hits);
}

// A draw of 1 to 100 saves when it is below the resistance. At 101 each draw saves; at 100 only a
// draw of 100 gets through, about 10 blows in 1000, hence the bounds 1 and 30; at 0 or less none
// saves. Fire, cold and electricity look at the elemental resistance, magick at its own, and
// physical and poison damage at neither.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveTest,
    ::testing::Values(SaveCase{DMG_FIRE, 100, 0, 1, 30},  // a draw of 100 gets through
                      SaveCase{DMG_COLD, 101, 0, 0, 0}, SaveCase{DMG_ELECTRIC, 0, 0, 1000, 1000},
                      SaveCase{DMG_ELECTRIC, -5, 0, 1000, 1000},
                      SaveCase{DMG_MAGICK, 101, 100, 1, 30}, SaveCase{DMG_MAGICK, 0, 101, 0, 0},
                      SaveCase{DMG_PHYSICAL, 101, 101, 1000, 1000},
                      SaveCase{DMG_POISON, 101, 101, 1000, 1000}));

// The four blows add up to 16 against 10 hit points, so even one failed save would show in the hit
// points, and in the particles as well.
TEST_F(DamageTest, SaveMessagesNameTheElement) {
  EntityPtr rat = Creature(3, 10);
  rat->NET_ELM_RESIST = rat->NET_MAG_RESIST = 101;
  rat->Trauma(4, DMG_FIRE, 0);
  rat->Trauma(4, DMG_COLD, 0);
  rat->Trauma(4, DMG_ELECTRIC, 0);
  rat->Trauma(4, DMG_MAGICK, 0);
  for (const char* t : {"[Save vs. Element: SUCCESS!] Rat incurred no fire damage.",
                        "[Save vs. Element: SUCCESS!] Rat incurred no cold damage.",
                        "[Save vs. Element: SUCCESS!] Rat incurred no electricity damage.",
                        "[Save vs. Magick: SUCCESS!] Rat incurred no magick damage."})
    EXPECT_TRUE(Logged(t, MSG_WHITE)) << t;
  EXPECT_EQ(rat->Current_HP, 10);
  EXPECT_EQ(Particles(), "");
}

// The colour follows the victim: green for a creature, red for the player. The rat goes from 10 to
// 9 to 7, so the last blow of 7 lands exactly on 0, which already counts as death.
TEST_F(DamageTest, ReportsUseOnePointAndTheKindWord) {
  EntityPtr rat = Creature(3, 10);
  rat->Trauma(1, DMG_PHYSICAL, 0);
  Player->Trauma(1, DMG_COLD, 0);
  rat->Trauma(2, DMG_POISON, 0);
  Player->Trauma(3, DMG_ELECTRIC, 0);
  EXPECT_TRUE(Logged("Rat suffers 1 point of damage.", MSG_GREEN));
  EXPECT_TRUE(Logged("Hero suffers 1 point of cold damage.", MSG_RED));
  EXPECT_TRUE(Logged("Rat suffers 2 points of poison damage.", MSG_GREEN));
  EXPECT_TRUE(Logged("Hero suffers 3 points of electric damage.", MSG_RED));
  rat->Trauma(7, DMG_MAGICK, 0);
  EXPECT_TRUE(Logged("Rat suffers 7 points of magick damage and dies!", MSG_GREEN));
  EXPECT_EQ(rat->Current_HP, 0);
  EXPECT_EQ(rat->Action, ACTION_DEAD);
}

// What each kind of blow does to the victim's action, blood and sound.
struct HurtCase {
  // An id of 0 stands for the player. Each victim starts with 20 hit points, so damage of 20
  // leaves exactly 0.
  const char* name;
  int id, type, action, damage;
  int want_action;
  const char* want_particles;  // after the Floatie
  bool hurt_sound;
};
class HurtTest : public DamageTest, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(HurtTest, BloodSoundAndInterruption) {
  const HurtCase c = GetParam();
  EntityPtr e = c.id == 0 ? Player : Creature(c.id, 20);
  // SetUp gives the player 40; the cases count from 20.
  if (c.id == 0) e->Current_HP = 20;
  e->Action = c.action;
  Sys.TGTicks = 77;
  e->Trauma(c.damage, c.type, 0);
  EXPECT_EQ(e->Action, c.want_action) << c.name;
  const std::string t = std::to_string(e->Tile);
  // A Floatie with the damage as its number comes first for each blow that lands, as in
  // "Floatie@1236:4;Blood@1236:0;".
  std::string want = "Floatie@" + t + ":" + std::to_string(c.damage) + ";";
  if (*c.want_particles) want += std::string(c.want_particles);
  EXPECT_EQ(Particles(), want) << c.name;
  // An interrupted victim takes the current tick as the start of its hurt action.
  if (c.want_action == ACTION_HURT) {
    EXPECT_EQ(e->Event_Point, 77) << c.name;
  }
  if (c.id != 0) {
    EXPECT_EQ(SoundAsked("rat_hurt"), c.hurt_sound) << c.name;
  } else {
    // The player has two hurt sounds, and either one counts.
    EXPECT_EQ(SoundAsked("SFX_Hurt1") || SoundAsked("SFX_Hurt2"), c.hurt_sound) << c.name;
  }
}

// A physical blow interrupts a creature only when it is ready; fire draws its blood without sound
// or interruption, but does interrupt the player. Poison brings no blood, hurt sound or
// interruption to either. At 20 - 25 = -5 the player falls in one piece; at -6 Gibs are added.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HurtTest,
    ::testing::Values(
        HurtCase{"creature blow", 3, DMG_PHYSICAL, ACTION_READY, 4, ACTION_HURT, "Blood@1236:0;",
                 true},
        HurtCase{"creature busy", 3, DMG_PHYSICAL, ACTION_WALK, 4, ACTION_WALK, "Blood@1236:0;",
                 true},
        HurtCase{"creature fire", 3, DMG_FIRE, ACTION_READY, 4, ACTION_READY, "Blood@1236:0;",
                 false},
        HurtCase{"creature poison", 3, DMG_POISON, ACTION_READY, 4, ACTION_READY, "", false},
        HurtCase{"slime", 5, DMG_PHYSICAL, ACTION_READY, 4, ACTION_HURT, "Blood@1236:1;", true},
        HurtCase{"skeleton", 18, DMG_PHYSICAL, ACTION_READY, 4, ACTION_HURT, "Blood@1236:2;", true},
        HurtCase{"skeleton dies", 18, DMG_PHYSICAL, ACTION_READY, 20, ACTION_DEAD,
                 "Blood@1236:2;Colored Smoke@1236:4;", true},
        HurtCase{"slime dies", 5, DMG_PHYSICAL, ACTION_READY, 25, ACTION_DEAD,
                 "Blood@1236:1;Gibs@1236:1;", true},
        HurtCase{"rat dies of poison", 3, DMG_POISON, ACTION_READY, 25, ACTION_DEAD, "Gibs@1236:0;",
                 false},
        HurtCase{"player blow", 0, DMG_PHYSICAL, ACTION_READY, 4, ACTION_HURT, "Blood@1234:0;",
                 true},
        HurtCase{"player fire", 0, DMG_FIRE, ACTION_READY, 4, ACTION_HURT, "Blood@1234:0;", true},
        HurtCase{"player poison", 0, DMG_POISON, ACTION_READY, 4, ACTION_READY, "", false},
        HurtCase{"player at zero", 0, DMG_PHYSICAL, ACTION_READY, 20, ACTION_INACTIVE,
                 "Blood@1234:0;", false},
        HurtCase{"player at minus five", 0, DMG_PHYSICAL, ACTION_READY, 25, ACTION_INACTIVE,
                 "Blood@1234:0;", false},
        HurtCase{"player torn apart", 0, DMG_PHYSICAL, ACTION_READY, 26, ACTION_INACTIVE,
                 "Blood@1234:0;Gibs@1234:0;", false}));

// The last argument of Trauma is 1 for the player's own blow, which earns Award_XP, and 0 for one
// that earns nothing. The second blow comes at tick 45, so an Event_Point still at 40 shows that
// the death was not started again, and the 8 points are paid once.
TEST_F(DamageTest, DyingCreatureIgnoresLaterBlowsAndPaysOnlyThePlayersKill) {
  EntityPtr rat = Creature(3, 5);
  rat->Attk_Entity = Player;
  Sys.TGTicks = 40;
  rat->Trauma(5, DMG_PHYSICAL, 1);
  EXPECT_EQ(rat->Action, ACTION_DEAD);
  EXPECT_EQ(rat->Event_Point, 40);
  EXPECT_EQ(rat->Attk_Entity, nullptr);
  EXPECT_TRUE(SoundAsked("rat_die"));
  EXPECT_EQ(Player->Current_XP, 8);
  Sys.TGTicks = 45;
  rat->Trauma(5, DMG_PHYSICAL, 1);
  EXPECT_EQ(rat->Current_HP, 0);
  EXPECT_EQ(rat->Event_Point, 40);
  EXPECT_EQ(Player->Current_XP, 8);

  EntityPtr other = Creature(3, 5);
  other->Trauma(9, DMG_PHYSICAL, 0);
  EXPECT_EQ(other->Action, ACTION_DEAD);
  EXPECT_EQ(Player->Current_XP, 8);
}

TEST_F(DamageTest, BadlyHurtCreaturesSometimesFleeExceptTheFearless) {
  struct Case {
    int id, hp_left;
    bool may_flee;
  };
  // Of 10 hit points, 2 left is low enough to flee and 3 is not. The other four ids stay even with
  // 1 left.
  for (const Case c : {Case{3, 2, true}, Case{3, 3, false}, Case{6, 1, false}, Case{18, 1, false},
                       Case{20, 1, false}, Case{87, 1, false}}) {
    int fled = 0;
    for (int i = 0; i < 200; ++i) {
      // A new creature for each try, since the scare stays on one that has been frightened.
      EntityPtr e = Creature(c.id, 10);
      e->Trauma(10 - c.hp_left, DMG_PHYSICAL, 0);
      if (e->Effect[EFFECT_SCARED] != 0) {
        EXPECT_EQ(e->Effect[EFFECT_SCARED], 50);
        ++fled;
      }
    }
    if (c.may_flee) {
      // Wide bounds: the flight is a matter of chance, so it must happen sometimes but in fewer
      // than 45 of the 200 tries.
      EXPECT_GT(fled, 5) << c.id;
      EXPECT_LT(fled, 45) << c.id;
      EXPECT_TRUE(Logged("Rat is critically injured and attempts to flee!", MSG_WHITE));
    } else {
      EXPECT_EQ(fled, 0) << c.id;
    }
  }
}

// 40 - 39 - 1 leaves exactly 0. The same 0 reached by a physical blow makes the player
// ACTION_INACTIVE, as the case "player at zero" shows.
TEST_F(DamageTest, PlayersHeartbeatFollowsEvenPoisonDamage) {
  Player->Current_HP = 40;
  Player->Trauma(39, DMG_POISON, 0);
  EXPECT_EQ(Player->Action, ACTION_READY);
  Player->Trauma(1, DMG_POISON, 0);
  EXPECT_EQ(Player->Current_HP, 0);
  // Poison skips the whole step that would end the player's turn state.
  EXPECT_EQ(Player->Action, ACTION_READY);
}

}  // namespace

}  // namespace damage_test
