/*
 * Checks diseases, curses, cures, healing and the heartbeat on the player, and the smoke shown for
 * other creatures. The fixture puts the player on a known tile, so that logged particles can be
 * compared as text, and gives MAX_HP an odd value that betrays any recomputing of derived values.
 * Random outcomes are tested by repeating a call hundreds of times from a fixed seed and noting
 * which results ever appear. The heartbeat tests use the sound fixture instead and read the audio
 * log.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/sound_fixture.h"
#include "creature_fixture.h"
#include "effect_log_helpers.h"
#include "platform/audio.h"
#include "platform/system.h"

namespace ailments_test {

namespace {

using namespace effecttest;

constexpr int HERE = 1234;  // column 34, row 12
const std::string H = std::to_string(HERE);
constexpr int UNTOUCHED = 12345;  // a maximum that only Update_Stats would change

class AilmentTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    Init_Text_Tables();
    Reset_Effect_Log();
    plat::SeedRnd(11);
    // Position and tile have to agree: row 12 times 100 plus column 34 gives 1234.
    Player->X = 34;
    Player->Y = 12;
    Player->Tile = HERE;
    Player->MAX_HP = UNTOUCHED;
  }
  void TearDown() override {
    Reset_Effect_Log();
    CreatureTest::TearDown();
  }
  bool Recomputed() const { return Player->MAX_HP != UNTOUCHED; }
  // An ailment's number is its bit position in FLAG_AILMENT, so disease 2 is the value 4.
  static bool Has(int bit) { return Player->FLAG_AILMENT & (1 << bit); }
};

// Each call leaves its own smoke entry, but the repeated sound is listed only once.
TEST_F(AilmentTest, ACreatureOnlyShowsTheSmoke) {
  EntityPtr e = TEntity::New();
  e->ID = 9;
  e->Tile = 555;
  for (int n : {0, 3, 7}) e->Catch_Disease(n);
  EXPECT_EQ(e->FLAG_AILMENT, 0);
  EXPECT_TRUE(Message_List.empty());
  EXPECT_EQ(Particles(), "Colored Smoke@555:2;Colored Smoke@555:2;Colored Smoke@555:2;");
  EXPECT_EQ(Sounds(), std::vector<std::string>{"SFX_Disease"});
}

// Number 0 asks for a random disease. Each band spans three levels and adds one disease, up to
// six: level 7 allows 1 to 3, so the bits seen must add up to 2 + 4 + 8 = 14. With resistance 0
// the save cannot succeed and hide a disease.
TEST_F(AilmentTest, DiseaseByLevel) {
  // The highest disease by level band; every disease up to it is caught, none above.
  struct Case {
    int level, worst;
  } cases[] = {{1, 1},  {3, 1},  {4, 2},  {6, 2},  {7, 3},  {9, 3},
               {10, 4}, {12, 4}, {13, 5}, {15, 5}, {16, 6}, {30, 6}};
  Player->NET_DIS_RESIST = 0;
  for (const Case& c : cases) {
    Player->Current_Level = c.level;
    int seen = 0;
    for (int i = 0; i < 300; ++i) {
      Player->FLAG_AILMENT = 0;
      Player->Catch_Disease(0);
      seen |= Player->FLAG_AILMENT;
    }
    int want = 0;
    for (int d = 1; d <= c.worst; ++d) want |= 1 << d;
    EXPECT_EQ(seen, want) << c.level;
  }

  // The second part goes by the messages, to show that each of the six diseases is reported under
  // its own name.
  std::set<std::string> caught;
  Player->Current_Level = 16;
  for (int i = 0; i < 200; ++i) {
    Reset_Messages();
    Player->Catch_Disease(0);
    for (int d = 1; d <= 6; ++d)
      if (Logged("[Save vs Disease: FAILED!] You have caught '" + Disease_Name[d] + "'!", MSG_RED))
        caught.insert(Disease_Name[d]);
  }
  EXPECT_EQ(caught.size(), 6u);
}

// The cases fit a roll from 1 to 100 that saves when it is below the resistance. Nothing is below
// 1, so resistance 1 never helps; at 100 only a roll of 100 fails, hence the thousand tries; at
// 101 every roll saves.
TEST_F(AilmentTest, DiseaseSaveSucceedsOnlyStrictlyBelowTheResistance) {
  struct Case {
    int resist;
    bool ever_caught, ever_resisted;
  };
  for (const Case& c : {Case{-5, true, false}, Case{1, true, false}, Case{100, true, true},
                        Case{101, false, true}}) {
    bool caught = false, resisted = false;
    for (int i = 0; i < 1000; ++i) {
      Player->FLAG_AILMENT = 0;
      // Set again on every pass, because a caught disease recomputes the derived values and could
      // change the resistance for the next one.
      Player->NET_DIS_RESIST = c.resist;
      Player->Catch_Disease(DISEASE_BLISTER_POX);
      (Has(DISEASE_BLISTER_POX) ? caught : resisted) = true;
    }
    EXPECT_EQ(caught, c.ever_caught) << c.resist;
    EXPECT_EQ(resisted, c.ever_resisted) << c.resist;
  }
}

TEST_F(AilmentTest, CaughtDiseaseReportsMarksAndRecomputes) {
  Player->NET_DIS_RESIST = 0;
  Player->Catch_Disease(DISEASE_FLESHROT);
  const int caught = Message_At("[Save vs Disease: FAILED!] You have caught 'Fleshrot'!", MSG_RED);
  // A message that is not found has a negative position, and the order check below would then pass
  // for the wrong reason.
  ASSERT_GE(caught, 0);
  EXPECT_GT(Message_At("You have contracted Fleshrot. You will die soon without proper care.",
                       MSG_YELLOW),
            caught);
  EXPECT_TRUE(Has(DISEASE_FLESHROT));
  EXPECT_EQ(Particles(), "Colored Smoke@" + H + ":2;");
  EXPECT_EQ(Sounds(), std::vector<std::string>{"SFX_Disease"});
  EXPECT_TRUE(Recomputed());
}

TEST_F(AilmentTest, ResistedDiseaseChangesNothingElse) {
  Player->NET_DIS_RESIST = 101;
  Player->Catch_Disease(DISEASE_EYE_FUNGUS);
  EXPECT_TRUE(Logged(
      "[Save vs Disease: SUCCESS!] You have succuessfully fought off the disease 'Eye Fungus'!",
      MSG_WHITE));
  EXPECT_EQ(Player->FLAG_AILMENT, 0);
  EXPECT_FALSE(Recomputed());
  EXPECT_TRUE(Effect_Log().empty());
}

// Valid numbers run from 0 to 7. Others must not reach the bit shift, which is undefined for a
// negative or too large count, yet they still recompute the player.
TEST_F(AilmentTest, NumbersOutsideTheAilmentsOnlyRecompute) {
  for (int n : {-1, -100, 8, 99}) {
    Player->MAX_HP = UNTOUCHED;
    Player->Catch_Disease(n);
    EXPECT_TRUE(Recomputed()) << n;
  }
  EXPECT_EQ(Player->FLAG_AILMENT, 0);
  EXPECT_TRUE(Message_List.empty());
  EXPECT_TRUE(Effect_Log().empty());
}

// Wisdom 50 protects a Neutral player every time but a Virtuous one only sometimes, so the axiom
// makes the check harder. With wisdom 0 the Neutral player is never spared. The atheist is neither
// cursed nor shown the wisdom message, whatever the wisdom.
TEST_F(AilmentTest, CurseAgainstWisdomAndAxiom) {
  struct Case {
    std::string axiom;
    int wisdom;
    bool ever_cursed, ever_avoided;
  };
  for (const Case& c : {Case{"Neutral", 50, false, true}, Case{"Virtuous", 50, true, true},
                        Case{"Neutral", 0, true, false}, Case{"Atheistic", 0, false, false}}) {
    bool cursed = false, avoided = false;
    for (int i = 0; i < 300; ++i) {
      Player->FLAG_AILMENT = 0;
      Player->Axiom = c.axiom;
      Player->NET_ATT[6] = c.wisdom;
      Reset_Messages();
      Player->Catch_Disease(DISEASE_CURSED);
      if (Has(DISEASE_CURSED)) cursed = true;
      if (Logged("[Wisdom check: SUCCESS!] Your Wisdom is strong and you have avoided being "
                 "cursed!",
                 MSG_WHITE))
        avoided = true;
    }
    EXPECT_EQ(cursed, c.ever_cursed) << c.axiom << c.wisdom;
    EXPECT_EQ(avoided, c.ever_avoided) << c.axiom << c.wisdom;
  }
}

TEST_F(AilmentTest, CurseTakingHoldAndTheAtheist) {
  Player->NET_ATT[6] = 0;
  Player->Catch_Disease(DISEASE_CURSED);
  EXPECT_TRUE(Has(DISEASE_CURSED));
  EXPECT_TRUE(Logged("[Wisdom check: FAILED!] You have been cursed!!", MSG_RED));
  EXPECT_EQ(Particles(), "Shower@" + H + ":1;");
  EXPECT_EQ(Sounds(), std::vector<std::string>{"Cursed"});
  EXPECT_TRUE(Recomputed());

  Player->FLAG_AILMENT = 0;
  // The marker goes back in because the curse above recomputed MAX_HP; only then can the last
  // check show that the atheist's values were left alone.
  Player->MAX_HP = UNTOUCHED;
  Player->Axiom = "Atheistic";
  Reset_Messages();
  Player->Catch_Disease(DISEASE_CURSED);
  EXPECT_EQ(Player->FLAG_AILMENT, 0);
  EXPECT_FALSE(Logged("[Wisdom check: FAILED!] You have been cursed!!", MSG_RED));
  EXPECT_TRUE(
      Logged("A curse was cast upon you, however as an atheist find the idea absurd and "
             "suffer no effect.",
             MSG_WHITE));
  EXPECT_FALSE(Recomputed());
}

// The second argument of Heal silences it: 1 raises the points without message or particles.
// Amounts stop at the maximum and the message gives the real gain, so 95 + 10 of 100 reports +5
// and 10 + 50 of 30 mana reports +20. A player already at the maximum gets no report.
TEST_F(AilmentTest, HealAndRestore) {
  Player->MAX_HP = 100;
  Player->Current_HP = 95;
  Player->Heal(10, 0);
  EXPECT_EQ(Player->Current_HP, 100);
  EXPECT_TRUE(Logged("+5 Hit Points (100/100)", MSG_GREEN));
  EXPECT_EQ(Particles(), "Blue Sparkles@" + H + ":0;Flare@" + H + ":4;");

  Reset_Messages();
  Reset_Effect_Log();
  Player->Heal(10, 0);  // already whole
  Player->Current_HP = 40;
  Player->Heal(7, 1);
  EXPECT_EQ(Player->Current_HP, 47);
  EXPECT_TRUE(Message_List.empty());
  EXPECT_TRUE(Effect_Log().empty());

  Player->MAX_MP = 30;
  Player->Current_MP = 30;
  Player->Restore(50);
  EXPECT_TRUE(Message_List.empty());
  Player->Current_MP = 10;
  Player->Restore(50);
  EXPECT_EQ(Player->Current_MP, 30);
  EXPECT_TRUE(Logged("+20 Mana Points (30/30)", MSG_GREEN));
  EXPECT_EQ(Particles(), "Flare@" + H + ":3;Green Sparkles@" + H + ":0;");
}

// Level 3 takes off 40, leaving 10 of 50, and level 6 takes off 320, leaving 180 of 500. The
// remainder stops at 0. Levels 0 and 7 take nothing off but still give the "reduced" message and
// the sparkles.
TEST_F(AilmentTest, CurePoison) {
  struct Case {
    int poison, level, left;
    std::string message;
    int style;
  };
  const std::string reduced =
      "The toxins in your bloodstream have been reduced, but you are still poisoned.";
  const std::string removed = "You have removed all toxins from your bloodstream.";
  for (const Case& c :
       {Case{50, 3, 10, reduced, MSG_YELLOW}, Case{50, 4, 0, removed, MSG_WHITE},
        Case{10, 1, 0, removed, MSG_WHITE}, Case{50, 7, 50, reduced, MSG_YELLOW},
        Case{50, 0, 50, reduced, MSG_YELLOW}, Case{500, 6, 180, reduced, MSG_YELLOW}}) {
    Reset_Messages();
    Reset_Effect_Log();
    Player->Effect[EFFECT_POISONED] = c.poison;
    Player->Cure_Poison(c.level);
    EXPECT_EQ(Player->Effect[EFFECT_POISONED], c.left) << c.poison << "/" << c.level;
    EXPECT_TRUE(Logged(c.message, c.style)) << c.poison << "/" << c.level;
    EXPECT_EQ(Particles(), "Green Sparkles@" + H + ":2;");
  }
  EXPECT_EQ(Sounds(), std::vector<std::string>{"SFX_Bubble"});
  EXPECT_FALSE(Recomputed());

  Reset_Messages();
  Reset_Effect_Log();
  Player->Effect[EFFECT_POISONED] = 0;
  Player->Cure_Poison(6);
  EXPECT_TRUE(Logged("You are not currently poisoned. This has no effect on you.", MSG_YELLOW));
  EXPECT_TRUE(Effect_Log().empty());
}

// Only the curse bit is cleared; disease 2 stays. Callers that want silence for a player who is
// not cursed must check the bit first.
TEST_F(AilmentTest, RemoveCurseAlwaysReportsAndLeavesDiseases) {
  Player->FLAG_AILMENT = (1 << 2) | (1 << DISEASE_CURSED);
  Player->Remove_Curse();
  EXPECT_EQ(Player->FLAG_AILMENT, 1 << 2);
  Player->Remove_Curse();  // not cursed: the same show
  EXPECT_EQ(Particles(), "Shower@" + H + ":2;Shower@" + H + ":2;");
  EXPECT_EQ(Sounds(), std::vector<std::string>{"dehex"});
  EXPECT_EQ(Message_List.size(), 2u);
  EXPECT_TRUE(Logged("A curse has been lifted off of you!", MSG_WHITE));
  EXPECT_TRUE(Recomputed());
}

// A strength cures the lower-numbered diseases: 3 removes disease 2 but leaves 4 and 5. Each cured
// disease adds one flare, and any disease left over turns the sound negative. The curse is not a
// disease here, so it stays even at strength 6 and makes no sound. Values are recomputed in every
// case, even with nothing to cure.
TEST_F(AilmentTest, CureDiseaseByStrength) {
  struct Case {
    int carried, strength, left;
    std::vector<std::string> sounds;
    int flares;
  };
  const int curse = 1 << DISEASE_CURSED;
  for (const Case& c : {Case{(1 << 2) | (1 << 5) | curse, 3, (1 << 5) | curse, {"SFX_Negative"}, 1},
                        Case{(1 << 1) | (1 << 6), 6, 0, {"SFX_Positive"}, 2},
                        Case{(1 << 4), 3, 1 << 4, {"SFX_Negative"}, 0},
                        Case{curse, 6, curse, {}, 0}, Case{0, 6, 0, {}, 0}}) {
    // Sounds from the previous case would otherwise still be listed, and the cases that expect
    // none would fail.
    Reset_Sound_Effects();
    Reset_Effect_Log();
    Player->FLAG_AILMENT = c.carried;
    Player->MAX_HP = UNTOUCHED;
    Player->Cure_Disease(c.strength);
    EXPECT_EQ(Player->FLAG_AILMENT, c.left) << c.carried;
    EXPECT_EQ(Sounds(), c.sounds) << c.carried;
    EXPECT_EQ(Effect_Log().size(), std::size_t(c.flares)) << c.carried;
    EXPECT_TRUE(Recomputed());
  }
  Reset_Messages();
  Player->FLAG_AILMENT = (1 << 2) | (1 << 5);
  Player->Cure_Disease(3);
  const int cured =
      Message_At("The disease Rusty Knuckles was eliminated from your body.", MSG_WHITE);
  ASSERT_GE(cured, 0);
  EXPECT_GT(Message_At("You have not been cured of the disease Insanity Fever. Try a stronger "
                       "potion or spell, or seek help from a healer",
                       MSG_YELLOW),
            cured);
}

// The heartbeat, heard through the audio log's record of the channel starting.
class HeartBeatTest : public soundtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // The file has to exist before a test calls Load_Common_Sounds, and the player is made after
    // the base SetUp because that clears it.
    Effect("Heart");
    Player = TEntity::New();
  }
};

// The cases fit a threshold of half MAX_HP, at most 15 and at least 1. Counting steps as threshold
// - HP + 1, volume is 0.25 + steps * 0.6 / threshold, capped at 1, and rate is 1.1 + steps * 1.4 /
// threshold. For 20 maximum and 10 left, one step over 10 gives 0.31 and 1.24. For 0 of 0, two
// steps over 1 would give volume 1.45, so it becomes 1, and rate 3.9.
TEST_F(HeartBeatTest, ThresholdVolumeAndRate) {
  struct Case {
    int max_hp, hp;
    bool playing;
    float volume, rate;
  };
  for (const Case& c :
       {Case{40, 16, false, 0, 0}, Case{40, 15, true, 0.29f, 1.1f + 1.4f / 15},
        Case{40, 0, true, 0.89f, 1.1f + 16 * 1.4f / 15}, Case{20, 11, false, 0, 0},
        Case{20, 10, true, 0.31f, 1.24f}, Case{3, 1, true, 0.85f, 2.5f},  // threshold 1
        Case{1, 1, true, 0.85f, 2.5f},                                    // threshold 0 counts as 1
        Case{0, 0, true, 1.0f, 3.9f}, Case{1, 2, false, 0, 0}}) {
    Load_Common_Sounds();
    // Cleared after loading, so that the single entry expected below comes from AdjHeartBeat.
    plat::ClearAudioLog();
    Player->MAX_HP = c.max_hp;
    Player->Current_HP = c.hp;
    Player->AdjHeartBeat();
    EXPECT_EQ(plat::ChannelPlaying(HeartBeat), c.playing) << c.max_hp << "/" << c.hp;
    if (!c.playing) continue;
    ASSERT_EQ(plat::AudioLog().size(), 1u);
    EXPECT_NEAR(plat::AudioLog()[0].Volume, c.volume, 1e-5) << c.max_hp << "/" << c.hp;
    EXPECT_NEAR(plat::AudioLog()[0].Rate, c.rate, 1e-5) << c.max_hp << "/" << c.hp;
  }
}

// With 40 maximum the threshold is 15, so healing from 5 to 35 must stop the beat.
TEST_F(HeartBeatTest, HealingAboveTheThresholdPausesItButFullHealthLeavesIt) {
  Load_Common_Sounds();
  Player->MAX_HP = 40;
  Player->Current_HP = 5;
  Player->AdjHeartBeat();
  ASSERT_TRUE(plat::ChannelPlaying(HeartBeat));
  Player->Heal(30, 1);
  EXPECT_FALSE(plat::ChannelPlaying(HeartBeat));

  // The channel is started by hand at full health, a state AdjHeartBeat would end; that it goes on
  // playing shows Heal returned before calling it.
  plat::ResumeChannel(HeartBeat);
  Player->Current_HP = 40;
  Player->Heal(5, 0);  // already whole: not even the heartbeat is looked at
  EXPECT_TRUE(plat::ChannelPlaying(HeartBeat));
}

}  // namespace

}  // namespace ailments_test
