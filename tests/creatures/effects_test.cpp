/*
 * Covers Apply_Effect and Remove_Effect: the timer and level they store, the message, particles
 * and sounds they ask for, and their side effects on light, pursuers, rounds per turn and
 * statistics. Apply_Effect takes an effect number and a value, which by effect acts as a level, a
 * number of rounds or an amount of poison. The tests share the global Player, Casting_Spell,
 * Entity_List and logs, so the fixture sets these up anew each time. Where one test applies
 * several effects, it clears timers or logs in between to see only the latest one.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "creature_fixture.h"
#include "creatures/spells.h"
#include "effect_log_helpers.h"
#include "platform/system.h"
#include "support/bounds.h"

namespace effects_test {

namespace {

using namespace effecttest;

constexpr int HERE = 1234;  // column 34, row 12
constexpr int KEPT = 77;    // an earlier strength a row without a level column keeps

class EffectTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    Init_Text_Tables();
    Reset_Effect_Log();
    // Poison saves are random draws; a fixed seed makes the counted results the same on each run.
    plat::SeedRnd(7);
    // Reveal Map reads the level of the spell being cast, so a spell left over from another test
    // would change its particle.
    Casting_Spell.reset();
    Player->Name = "Tess";
    // The blessing's message depends on this word.
    Player->Axiom = "Virtuous";
    Player->X = 34;
    Player->Y = 12;
    Player->Tile = HERE;
    // Marks each level with 77, so a test can tell an effect that writes no level from one that
    // writes its own.
    Player->Effect_Level.fill(KEPT);
  }
  void TearDown() override {
    Reset_Effect_Log();
    // Lets go of listed creatures, some of which point at the player, before the base TearDown
    // drops Player.
    Entity_List.clear();
    CreatureTest::TearDown();
  }
  // MAX_HP 20 is also the mark the poison tests measure against: a total above it is mortal.
  static EntityPtr Creature(int id, int tile) {
    EntityPtr e = TEntity::New();
    e->ID = id;
    e->Name = "Fanged Salamander";
    e->Tile = tile;
    e->MAX_HP = 20;
    return e;
  }
};

// One effect number with what must be seen after it is applied with the value 3. Particles and
// sounds are compared as a whole, so an extra one fails as much as a missing one.
struct RowCase {
  int effect;
  int timer;
  int level;  // KEPT: the level column is a dash
  std::string message;
  int style;
  std::string particles;
  std::vector<std::string> sounds;
};

class EffectRow : public EffectTest, public ::testing::WithParamInterface<RowCase> {};

// Before the call the timer is 0 and the level is KEPT, so a level of 3 can only come from
// Apply_Effect itself.
TEST_P(EffectRow, AtLevelThree) {
  const RowCase& c = GetParam();
  Player->Apply_Effect(c.effect, 3);
  EXPECT_EQ(Player->Effect[c.effect], c.timer);
  EXPECT_EQ(Player->Effect_Level[c.effect], c.level);
  EXPECT_TRUE(Logged(c.message, c.style)) << c.message;
  EXPECT_EQ(Particles(), c.particles);
  EXPECT_EQ(Sounds(), c.sounds);
}

// The tile as Particles() prints it, for texts such as "Bubble@1234:0;".
const std::string H = std::to_string(HERE);

// Timers follow different rules. Effects 2 and 18 take the value itself, 3; effect 7 lasts 70
// rounds for each level, 3 * 70 = 210; effects 8 and 16 last 100 and 160 rounds at any level, as
// later tests show with other values. For the two weapon effects the level sets the bonus named in
// the message, 2 * 3 = 6 points. The effect number also names the test, so each number may appear
// only once.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, EffectRow,
    ::testing::Values(
        RowCase{2,
                3,
                KEPT,
                "A bubble of dense air surrounds you, protecting you from projectiles.",
                MSG_BLUE,
                "Bubble@" + H + ":0;",
                {"SFX_Deflect"}},
        RowCase{4,
                50,
                3,
                "Weapons held in your hand now produce an additional 6 points of magick damage.",
                MSG_WHITE,
                "Shower@" + H + ":2;",
                {"SFX_Chimes"}},
        RowCase{6,
                210,
                KEPT,
                "Your eyesight has become hyper-sensitive to the dark.",
                MSG_BLUE,
                "Flare@" + H + ":3;",
                {"SFX_Positive"}},
        RowCase{7,
                210,
                KEPT,
                "A burning red flame hovers above your head, illuminating your surroundings.",
                MSG_BLUE,
                "Flare@" + H + ":3;",
                {"SFX_TorchOn"}},
        RowCase{8,
                100,
                3,
                "You have been blessed by divinity and temporarily possess heighten combative "
                "skills.",
                MSG_BLUE,
                "Flare@" + H + ":4;Divine Light@" + H + ":0;",
                {"SFX_Bless"}},
        RowCase{9,
                12,
                KEPT,
                "You feel as if you are moving twice as fast as the world around you.",
                MSG_BLUE,
                "Flare Burst@" + H + ":4;",
                {"SFX_Haste"}},
        RowCase{10,
                160,
                3,
                "You feel a surge of strength and power.",
                MSG_BLUE,
                "Flare Burst@" + H + ":1;",
                {"SFX_Compress"}},
        RowCase{11,
                15,
                KEPT,
                "You are now invisible!",
                MSG_BLUE,
                "Flare@" + H + ":4;",
                {"SFX_Compress"}},
        RowCase{12,
                100,
                3,
                "Your flesh becomes tough and thickened like leather.",
                MSG_BLUE,
                "Flare@" + H + ":1;",
                {"sfx_entangle"}},
        RowCase{13,
                160,
                3,
                "You feel much more nimble and swift.",
                MSG_BLUE,
                "Flare Burst@" + H + ":4;",
                {"SFX_Haste"}},
        RowCase{15,
                30,
                3,
                "You've have greatly enhanced Cartography skills for the next 30 rounds.",
                MSG_BLUE,
                "Sonic@" + H + ":3;",
                {"SFX_Ping"}},
        RowCase{16,
                160,
                3,
                "Your flesh becomes hard like stone, yet you still feel light and nimble.",
                MSG_BLUE,
                "Flare@" + H + ":1;",
                {"sfx_entangle"}},
        RowCase{17,
                100,
                3,
                "You feel as if you have a heightened sense of accuracy.",
                MSG_BLUE,
                "Flare@" + H + ":1;",
                {"SFX_Positive"}},
        RowCase{
            18,
            3,
            KEPT,
            "You are paralyzed and cannot perform any actions. Press [SPACE] to pass this round.",
            MSG_WHITE,
            "",
            {}},
        RowCase{20,
                50,
                3,
                "Weapons held in your hand now produce an additional 6 points of fire damage.",
                MSG_WHITE,
                "Shower@" + H + ":2;",
                {"SFX_Chimes"}},
        RowCase{21,
                50,
                3,
                "You have increased your tolerance to elements such as fire, cold and electricity.",
                MSG_BLUE,
                "Flare@" + H + ":4;",
                {"SFX_Compress"}},
        RowCase{22,
                60,
                KEPT,
                "You blend in with your surroundings, making it harder for your enemies to target "
                "you.",
                MSG_BLUE,
                "Flare@" + H + ":2;",
                {"SFX_Compress"}},
        RowCase{23,
                120,
                KEPT,
                "You can now see creatures in the infrared spectrum.",
                MSG_BLUE,
                "Flare@" + H + ":3;",
                {"SFX_Positive"}},
        RowCase{24,
                1,
                KEPT,
                "Tess is off-balance for one round.",
                MSG_BLUE,
                "Stunned@" + H + ":0;",
                {"sfx_slip"}},
        RowCase{25,
                10,
                KEPT,
                "For the next 10 rounds, all spell can be cast using half the mana as normal.",
                MSG_BLUE,
                "Flare@" + H + ":2;",
                {"SFX_Positive"}},
        RowCase{26,
                120,
                KEPT,
                "You have an overall increased level of protection again poisons, disease, "
                "elements and magick.",
                MSG_BLUE,
                "Flare Burst@" + H + ":2;",
                {"SFX_Compress"}}),
    [](const auto& info) { return "Effect" + std::to_string(info.param.effect); });

// A self spell's description promises the time its effect lasts, "N rounds per Casting
// Level" or "lasts N rounds"; at level 3 the effect's timer must be that time.
TEST_F(EffectTest, SpellTextsPromiseTheTimeTheirEffectsLast) {
  // Most casts pass the casting level and leave the length to Apply_Effect. Air Shield passes the
  // rounds themselves, 75, because effect 2 uses the value as its timer.
  struct Case {
    const char* spell;
    int effect;
    int value;  // what the cast passes at level 3
  };
  const Case cases[] = {
      {"Air Shield", 2, 75},
      {"Bless", 8, 3},
      {"Cat's Eyes", 6, 3},
      {"Chameleon", 22, 3},
      {"Element Armor", 21, 3},
      {"Enchanted Weapon", 4, 3},
      {"Enkindled Weapon", 20, 3},
      {"Gravedigger's Flame", 7, 3},
      {"Haste", 9, 3},
      {"Invisibility", 11, 3},
      {"Leatherskin", 12, 3},
      {"Nimbleness", 13, 3},
      {"Ogre Strength", 10, 3},
      {"Predator Sight", 23, 3},
      {"Reveal Map", 15, 3},
      {"Stoneskin", 16, 3},
  };
  // The search below walks slots 1 to 39, so a table of another size has to stop the test here.
  ASSERT_EQ(Load_Spell_Table(), 39);
  // The number just before `tail` in `text`, or 0.
  auto number_before = [](const std::string& text, const std::string& tail) {
    // Finds the first occurrence of the tail and walks back over the digits before it: "lasts 30
    // rounds." with the tail " rounds." gives 30.
    const std::size_t end = text.find(tail);
    if (end == std::string::npos) return 0;
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
    // Without a digit before the tail the piece would be empty, and std::stoi throws on that.
    return begin == end ? 0 : std::stoi(text.substr(begin, end - begin));
  };
  for (const Case& c : cases) {
    std::string text;
    // A name that is not in the table leaves the text empty, so no number is found and the check
    // for 0 below reports the spell.
    for (int i = 1; i <= 39; ++i)
      if (Master_Spell[i] && Master_Spell[i]->Name == c.spell) text = Master_Spell[i]->description;
    // A promise per level is multiplied by 3, the level of the cast: 70 rounds per level must
    // match the timer of 210. Only when that wording is missing is the fixed number of rounds
    // taken as it stands.
    int promised = 3 * number_before(text, " rounds per Casting Level");
    if (promised == 0) promised = number_before(text, " rounds.");
    ASSERT_NE(promised, 0) << c.spell << ": " << text;
    // Removes what the spells before this one left, so the timer read below comes from this call
    // alone.
    Player->Effect.fill(0);
    Player->Apply_Effect(c.effect, c.value);
    EXPECT_EQ(Player->Effect[c.effect], promised) << c.spell << ": " << text;
  }
}

// The numbers include gaps between real effects as well as a negative one, which must be turned
// away before it is used as an index into Effect. All slots are checked, because a stray write
// could land in another effect's timer.
TEST_F(EffectTest, NumbersWithoutARowChangeNothing) {
  for (int id : {-3, 0, 1, 5, 14, 19, 27, 34, 99}) {
    Player->Effect.fill(0);
    Player->Apply_Effect(id, 5);
    for (int n = 0; n < EFFECT_SLOTS; ++n) EXPECT_EQ(Player->Effect[n], 0) << id;
  }
  EXPECT_TRUE(Message_List.empty());
  EXPECT_TRUE(Effect_Log().empty());
  EXPECT_TRUE(SoundCache.empty());
}

// Casting again replaces and does not add: the 40 rounds left become 100, not 140, and a weaker
// blessing of level 2 overwrites level 5. The Nefarious axiom changes the wording of the message.
TEST_F(EffectTest, BlessAgainReplacesTimerAndLevelAndNefariousHearsTheUnderworld) {
  Player->Apply_Effect(EFFECT_BLESSED, 5);
  Player->Effect[EFFECT_BLESSED] = 40;
  Player->Apply_Effect(EFFECT_BLESSED, 2);
  EXPECT_EQ(Player->Effect[EFFECT_BLESSED], 100);
  EXPECT_EQ(Player->Effect_Level[EFFECT_BLESSED], 2);
  Player->Axiom = "Nefarious";
  Player->Apply_Effect(EFFECT_BLESSED, 1);
  EXPECT_TRUE(
      Logged("The gods of the underworld have temporarily granted you heighten combative skills.",
             MSG_BLUE));
}

// The value 3 does not scale the speed: the player gets two rounds per turn, and the removal has
// to set it back to one.
TEST_F(EffectTest, HasteGivesTwoRoundsUntilItsRemoval) {
  Player->Apply_Effect(EFFECT_HASTE, 3);
  EXPECT_EQ(Player->RoundsPerTurn, 2);
  Player->Remove_Effect(EFFECT_HASTE);
  EXPECT_EQ(Player->RoundsPerTurn, 1);
}

// Either skin ends the other, whichever came first, and clears both its timer and its level. The
// line about the ended skin has to come before the line about the new one.
TEST_F(EffectTest, LeatherskinAndStoneskinEndEachOther) {
  Player->Apply_Effect(EFFECT_STONESKIN, 4);
  // Drops the lines of the first skin, so the positions compared below belong to the second call
  // alone.
  Reset_Messages();
  Player->Apply_Effect(EFFECT_LEATHERSKIN, 2);
  EXPECT_EQ(Player->Effect[EFFECT_STONESKIN], 0);
  EXPECT_EQ(Player->Effect_Level[EFFECT_STONESKIN], 0);
  const int ended = Message_At("Your Stoneskin effect has been neutralized.", MSG_RED);
  const int started = Message_At("Your flesh becomes tough and thickened like leather.", MSG_BLUE);
  ASSERT_GE(ended, 0);
  // Message_At counts from the oldest line, so a larger index means a later message.
  EXPECT_GT(started, ended);

  Reset_Messages();
  Player->Apply_Effect(EFFECT_STONESKIN, 1);
  EXPECT_EQ(Player->Effect[EFFECT_LEATHERSKIN], 0);
  EXPECT_EQ(Player->Effect_Level[EFFECT_LEATHERSKIN], 0);
  // Applied with the value 1, Stoneskin still lasts the 160 rounds it has at level 3; the value
  // only sets its level.
  EXPECT_EQ(Player->Effect[EFFECT_STONESKIN], 160);
  EXPECT_LT(Message_At("Your Leatherskin effect has been neutralized.", MSG_RED),
            Message_At("Your flesh becomes hard like stone, yet you still feel light and nimble.",
                       MSG_BLUE));
  // A missing line gives -1, which would also pass the comparison above, so its presence is
  // checked separately.
  EXPECT_GE(Message_At("Your Leatherskin effect has been neutralized.", MSG_RED), 0);
}

// The log counts wrapped lines, and this message fits on one, so a size of 1 leaves no room for a
// line about the other skin.
TEST_F(EffectTest, ASkinAloneGivesNoNeutralizedLine) {
  Player->Apply_Effect(EFFECT_LEATHERSKIN, 1);
  EXPECT_EQ(Message_List.size(), 1u);
}

TEST_F(EffectTest, PoisonSaveAtTheResistanceEdges) {
  // A draw of 1..100 at most the resistance saves: 100 or more always resists, 0 or
  // less never does, 50 half the time (over 2000 draws, enough to see a one in a
  // hundred slip at 100).
  struct Case {
    // For 50 the expected count is 1000 with a standard deviation of about 22, so 900 to 1100
    // leaves more than four deviations on each side.
    int resist, min_saves, max_saves;
  } cases[] = {{100, 2000, 2000}, {0, 0, 0}, {50, 900, 1100}, {150, 2000, 2000}};
  for (const Case& c : cases) {
    int saves = 0;
    for (int i = 0; i < 2000; ++i) {
      // Poison adds up on its victim, so only a new creature shows by a timer of 0 that this one
      // draw was a save.
      EntityPtr e = Creature(5, 300);
      e->NET_TOX_RESIST = c.resist;
      e->Apply_Effect(EFFECT_POISONED, 5);
      saves += e->Effect[EFFECT_POISONED] == 0;
    }
    EXPECT_GE(saves, c.min_saves) << c.resist;
    EXPECT_LE(saves, c.max_saves) << c.resist;
  }
  EXPECT_TRUE(
      Logged("[Save vs Toxins: SUCCESS!] Fanged Salamander has resisted the effects of poison!",
             MSG_WHITE));
}

// The first dose logs a yellow line, a later one the red "further poisoned". The mortal line
// depends on the total against MAX_HP: 25 is above 20, while 25 + 10 = 35 stays below 100.
TEST_F(EffectTest, PoisonAddsUpWithItsLinesAndBlood) {
  EntityPtr e = Creature(5, 300);
  // Below any possible draw, so neither dose can be resisted.
  e->NET_TOX_RESIST = -5;
  e->Apply_Effect(EFFECT_POISONED, 25);  // from 0 past MAX_HP 20
  EXPECT_EQ(e->Effect[EFFECT_POISONED], 25);
  const int first =
      Message_At("[Save vs Toxins: FAILED!] Fanged Salamander has been poisoned!", MSG_YELLOW);
  const int mortal = Message_At("Fanged Salamander is mortally poisoned...", MSG_RED);
  ASSERT_GE(first, 0);
  EXPECT_GT(mortal, first);
  EXPECT_EQ(Particles(), "Blood@300:1;");

  Reset_Messages();
  // Raised so that the larger total of 35 is no longer mortal, which shows that the line depends
  // on the maximum and not on the dose.
  e->MAX_HP = 100;
  e->Apply_Effect(EFFECT_POISONED, 10);
  EXPECT_EQ(e->Effect[EFFECT_POISONED], 35);
  EXPECT_TRUE(
      Logged("[Save vs Toxins: FAILED!] Fanged Salamander has been further poisoned!", MSG_RED));
  EXPECT_FALSE(Logged("Fanged Salamander is mortally poisoned...", MSG_RED));
}

// The two doses come to 4,000,000,000, more than a 32-bit int can hold, so the sum has to be
// limited without first overflowing. A resistance of 0 makes sure both doses count.
TEST_F(EffectTest, HugePoisonStopsAtTheLargestAmount) {
  EntityPtr e = Creature(5, 300);
  e->NET_TOX_RESIST = 0;
  e->Apply_Effect(EFFECT_POISONED, 2'000'000'000);
  e->Apply_Effect(EFFECT_POISONED, 2'000'000'000);
  // The largest a saved character may hold, so that the save still loads.
  EXPECT_EQ(e->Effect[EFFECT_POISONED], qtest::kValueBound);
}

// Update_Stats recomputes the maximum of hit points from the base values: a player
// whose MAX_HP was set by hand and then comes back from the base values shows that
// it ran.
TEST_F(EffectTest, StatisticsRecomputedOnlyForThePlayerWithAValueOfZeroOrMore) {
  struct Case {
    int effect, value;
    bool recomputed;
  };
  // The value decides, not the effect: 0 still recomputes and -1 does not.
  for (const Case& c : {Case{EFFECT_POISONED, 0, true}, Case{EFFECT_STUNNED, 5, true},
                        Case{EFFECT_ENTANGLED, 5, true}, Case{EFFECT_GRAVEDIGGERS_FLAME, -1, false},
                        Case{EFFECT_HASTE, -1, false}}) {
    Player->NET_TOX_RESIST = 100;  // the save succeeds: still recomputed
    // Set again for each case, since a recomputation in the case before has replaced it.
    Player->MAX_HP = 12345;
    Player->Apply_Effect(c.effect, c.value);
    EXPECT_EQ(Player->MAX_HP != 12345, c.recomputed) << c.effect << " " << c.value;
  }
  EntityPtr e = Creature(5, 300);
  e->MAX_HP = 12345;
  e->NET_TOX_RESIST = 0;
  e->Apply_Effect(EFFECT_POISONED, 4);
  EXPECT_EQ(e->MAX_HP, 12345) << "a creature's poison never recomputes";
}

// The value -1 fits the same 70 rounds per level as the spell: 70 * -1 = -70. The flame's light
// bit has to be set for this negative timer too, and only Remove_Effect puts it out here.
TEST_F(EffectTest, AmuletFlameNeverRunsOut) {
  Player->Apply_Effect(EFFECT_GRAVEDIGGERS_FLAME, -1);
  EXPECT_EQ(Player->Effect[EFFECT_GRAVEDIGGERS_FLAME], -70);
  EXPECT_TRUE(Player->Light & (1 << LIGHT_FLAME));
  Player->Remove_Effect(EFFECT_GRAVEDIGGERS_FLAME);
  EXPECT_FALSE(Player->Light & (1 << LIGHT_FLAME));
}

TEST_F(EffectTest, CatsEyesLightsThePlayerAndItsRemovalPutsItOut) {
  // Works out the light without any effect first, so that "dark" is a computed value and can be
  // compared with the one after the removal.
  Player->Adjust_Light();
  const int dark = Player->LightG;
  Player->Apply_Effect(EFFECT_CATS_EYES, 1);
  EXPECT_TRUE(Player->Light & (1 << LIGHT_CATS_EYES));
  EXPECT_GT(Player->LightG, dark);
  Player->Remove_Effect(EFFECT_CATS_EYES);
  EXPECT_FALSE(Player->Light & (1 << LIGHT_CATS_EYES));
  EXPECT_EQ(Player->LightG, dark);
}

// Two creatures hunt the player, so stopping after the first one found would fail. The third hunts
// another creature and must keep its target.
TEST_F(EffectTest, InvisibilityShakesOffOnlyItsOwnPursuers) {
  EntityPtr other = Creature(5, 500);
  EntityPtr after_player = Creature(5, 501), after_player2 = Creature(6, 502),
            after_other = Creature(7, 503);
  after_player->Attk_Entity = Player;
  after_player2->Attk_Entity = Player;
  after_other->Attk_Entity = other;
  // The creatures have to be listed, because the list is how the effect can reach those who hunt
  // the player.
  Entity_List = {other, after_player, after_player2, after_other};
  Player->Apply_Effect(EFFECT_INVISIBLE, 2);
  EXPECT_FALSE(after_player->Attk_Entity);
  EXPECT_FALSE(after_player2->Attk_Entity);
  EXPECT_EQ(after_other->Attk_Entity, other);
}

// The value is the number of rounds itself. A negative value is not kept here, unlike with the
// amulet's flame, so a script cannot hold the player without end.
TEST_F(EffectTest, ParalysisFromAScriptHoldsForItsNumberButNeverForGood) {
  Player->Apply_Effect(EFFECT_PARALYZED, 2);
  EXPECT_EQ(Player->Effect[EFFECT_PARALYZED], 2);
  // Cleared by hand so that the 0 checked below shows that -1 and 0 started nothing.
  Player->Effect[EFFECT_PARALYZED] = 0;
  Player->Apply_Effect(EFFECT_PARALYZED, -1);
  Player->Apply_Effect(EFFECT_PARALYZED, 0);
  EXPECT_EQ(Player->Effect[EFFECT_PARALYZED], 0);
}

// The level 5 of the spell and the value 2 differ on purpose, so the particle's number shows which
// of them was used. With no spell being cast the value takes its place.
TEST_F(EffectTest, RevealMapSonicTakesTheCastLevelOrElseTheValue) {
  auto spell = std::make_shared<TSpell>();
  spell->Level = 5;
  Casting_Spell = spell;
  Player->Apply_Effect(EFFECT_REVEAL_MAP, 2);
  EXPECT_EQ(Particles(), "Sonic@" + H + ":5;");
  Casting_Spell.reset();
  // A script's "effect (Reveal Map) 3": no spell is being cast.
  Reset_Effect_Log();
  Player->Apply_Effect(EFFECT_REVEAL_MAP, 3);
  EXPECT_EQ(Particles(), "Sonic@" + H + ":3;");
  EXPECT_TRUE(
      Logged("You've have greatly enhanced Cartography skills for the next 30 rounds.", MSG_BLUE));
}

// The test applies no poison first, so the green line comes from the removal itself, whatever the
// timer held.
TEST_F(EffectTest, RemovalTable) {
  Player->Remove_Effect(EFFECT_POISONED);
  EXPECT_TRUE(
      Logged("Your body has successfully neutralized the poisons in your bloodstream.", MSG_GREEN));
  EXPECT_EQ(Message_List.size(), 1u);
  // Any other number recomputes the statistics, without a message.
  for (int id : {EFFECT_BLESSED, EFFECT_STONESKIN, EFFECT_REVEAL_MAP}) {
    // A marker that a recomputation from the base values overwrites; it is set anew for each
    // effect.
    Player->MAX_HP = 12345;
    Player->Remove_Effect(id);
    EXPECT_NE(Player->MAX_HP, 12345) << id;
  }
  // Still the single line from the poison, so the three removals in the loop added none.
  EXPECT_EQ(Message_List.size(), 1u);
}

}  // namespace

}  // namespace effects_test
