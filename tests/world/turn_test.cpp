/*
 * Drives the turn clock by hand and checks what each step changes. Advance_Stage counts the
 * player's actions, hands over to the creatures and, when their stage ends, moves the clock on one
 * minute. EndOfTurn(1) runs a minute directly, so the tests of effects, healing, light and fire
 * skip the stages. Both work on globals such as Sys, Player, Map_Tile and Message_List, so the
 * fixture resets them and each test then sets only the fields it needs.
 */
#include "world/turn.h"

#include <gtest/gtest.h>

#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "ui/messages.h"
#include "world/tile.h"

namespace turn_test {

namespace {

class TurnTest : public ::testing::Test {
 protected:
  // A round of one action and a hero at full health are the defaults; tests of rounds or healing
  // override them. One test also calls this again inside a loop to start afresh.
  void SetUp() override {
    Sys = TSystem{};
    Sys.STAGE = STAGE_PLAYER;
    Player = TEntity::New();
    Player->RoundsPerTurn = 1;
    Player->MAX_HP = Player->Current_HP = 100;
    Entity_List.clear();
    Reset_Map_State();
    Init_Player_Inventory();
    Reset_Messages();
    Reset_Sound_Effects();
  }
  void TearDown() override {
    Player.reset();
    Reset_Map_State();
    Reset_Messages();
    Reset_Sound_Effects();
  }
  // Changes the item already in the slot, so the inventory must be initialised first. Nothing is
  // taken off again, which is why the noise test rebuilds the inventory for each case.
  static void Wear(int slot, int skill) {
    Player_Inventory[slot]->Description = "Armour";
    Player_Inventory[slot]->Skill_Req = skill;
  }
  // New messages go to the front of the list; an empty list gives an empty string.
  static std::string Newest() {
    return Message_List.empty() ? std::string() : Message_List.front()->TextLine;
  }
  // Runs minutes until `done` holds (at most `limit`); returns how many ran.
  template <class Done>
  static int MinutesUntil(Done done, int limit = 5000) {
    // The condition is tested before each minute, so one that already holds gives 0. If it never
    // holds, the limit is returned and the caller's comparison fails instead of looping for ever.
    int n = 0;
    while (!done() && n < limit) {
      EndOfTurn(1);
      ++n;
    }
    return n;
  }
};

// ------------------------------------------------------------------ noise

struct NoiseCase {
  const char* Armour;
  int Kinds[6];  // ready, walk, melee, thrown, bow, cast
};

TEST_F(TurnTest, NoiseByActionAndArmourWithTheWidenedSinglePrecisionFactor) {
  const int kinds[6] = {ACTION_READY,  ACTION_WALK, ACTION_MELEE,
                        ACTION_RANGED, ACTION_BOW,  ACTION_CAST};
  // The figures fit factors of 1.15 and 1.3 held in single precision, both slightly below their
  // decimal values, with the product cut to a whole number. Walking in light armour gives
  // 344.99999, hence 344 and not 345; in heavy armour 389 and not 390.
  const NoiseCase cases[] = {
      {"none", {80, 300, 450, 150, 300, 400}},
      {"light", {91, 344, 517, 172, 344, 459}},
      {"heavy", {103, 389, 584, 194, 389, 519}},
      {"heavy boots, light torso", {103, 389, 584, 194, 389, 519}},
  };
  for (const NoiseCase& c : cases) {
    Init_Player_Inventory();
    const std::string a = c.Armour;
    if (a == "light") Wear(SLOT_TORSO, SKILL_ARMOR_LIGHT);
    if (a == "heavy") Wear(SLOT_LEGS, SKILL_ARMOR_HEAVY);
    // One heavy piece decides the factor even with a light torso, so this row equals the plain
    // heavy one.
    if (a == "heavy boots, light torso") {
      Wear(SLOT_BOOTS, SKILL_ARMOR_HEAVY);
      Wear(SLOT_TORSO, SKILL_ARMOR_LIGHT);
    }
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(Player_Noise_Range(kinds[k], -7), c.Kinds[k]) << a << " kind " << kinds[k];
  }
  // Other kinds keep the noise; Move Silently lowers it and can take it below 0.
  EXPECT_EQ(Player_Noise_Range(ACTION_HURT, -7), -7);
  // Takes the armour off so that only the skill counts: 300 - 520 is -220 for walking and 80 - 120
  // is -40 for standing ready.
  Init_Player_Inventory();
  Player->NET_SKILL[SKILL_MOVE_SILENT] = 40;
  EXPECT_EQ(Player_Noise_Range(ACTION_WALK, 0), 300 - 13 * 40);
  EXPECT_EQ(Player_Noise_Range(ACTION_READY, 0), 80 - 3 * 40);
}

TEST_F(TurnTest, NoiseIsSetOnlyWhenTheRoundPassesFromTheLastActionsKind) {
  Player->RoundsPerTurn = 3;
  Player->NoiseRange = 5;
  Player->ActionLastTurn = ACTION_READY;
  Advance_Stage();
  Advance_Stage();
  // Two of three actions are done, so the old value stays; had the ready action counted, it would
  // be 80.
  EXPECT_EQ(Player->NoiseRange, 5);
  Player->ActionLastTurn = ACTION_MELEE;
  Advance_Stage();
  EXPECT_EQ(Sys.STAGE, STAGE_CREATURES);
  EXPECT_EQ(Player->NoiseRange, 450);
}

// ------------------------------------------------------------------ stages

struct RoundCase {
  int RoundsPerTurn;
  int ActionsToPass;  // player actions until the creatures' turn
};

class RoundsTest : public TurnTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(RoundsTest, TheCreaturesActAfterTheRoundAndTheCountRestarts) {
  Player->RoundsPerTurn = GetParam().RoundsPerTurn;
  // The second pass shows that the count really restarted: a round of 3 must again take three
  // actions, not one.
  for (int turn = 0; turn < 2; ++turn) {
    for (int a = 1; a < GetParam().ActionsToPass; ++a) {
      Advance_Stage();
      EXPECT_EQ(Sys.STAGE, STAGE_PLAYER) << "action " << a;
    }
    Advance_Stage();
    EXPECT_EQ(Sys.STAGE, STAGE_CREATURES);
    // Handing over to the creatures does not move the clock; that happens when their stage ends.
    EXPECT_EQ(Sys.TGTurns, turn);
    Advance_Stage();  // the creatures' turn ends
    EXPECT_EQ(Sys.STAGE, STAGE_PLAYER);
    EXPECT_EQ(Sys.RoundCount, 0);
    EXPECT_EQ(Sys.TGTurns, turn + 1);
  }
}

// A damaged character file's round length (0, 7, -3) counts as 1 instead of
// stopping the clock for good.
INSTANTIATE_TEST_SUITE_P(Lengths, RoundsTest,
                         ::testing::Values(RoundCase{1, 1}, RoundCase{2, 2}, RoundCase{3, 3},
                                           RoundCase{0, 1}, RoundCase{7, 1}, RoundCase{-3, 1}));

TEST_F(TurnTest, ACountAlreadyPastTheRoundPassesIt) {
  Player->RoundsPerTurn = 2;
  // The count must be compared as at or past the length: a test for equality would step from 5 to
  // 6 and never meet 2.
  Sys.RoundCount = 5;  // e.g. haste ran out mid-round
  Advance_Stage();
  EXPECT_EQ(Sys.STAGE, STAGE_CREATURES);
}

// ------------------------------------------------------------------ the clock

TEST_F(TurnTest, TheDayTurnsAtMinute1440AndTheDialFollows) {
  Sys.TGTurns = 1438;
  EndOfTurn(1);
  EXPECT_EQ(Sys.Cycle, 1439);
  // The dial moves in whole steps of four minutes: 1439 / 4 is 359.75, cut to 359.
  EXPECT_EQ(Sys.DayPhase, 359.0f);
  EXPECT_EQ(Sys.TGDays, 0);
  EndOfTurn(1);
  EXPECT_EQ(Sys.TGTurns, 1440);
  EXPECT_EQ(Sys.Cycle, 0);
  EXPECT_EQ(Sys.DayPhase, 0.0f);
  EXPECT_EQ(Sys.TGDays, 1);
}

TEST_F(TurnTest, PoisonBitesEveryEighthMinuteTwentyTimes) {
  for (int start : {0, 1, 7}) {
    // The loop stays within one test, so the fixture is not rebuilt between starts unless asked.
    SetUp();
    Player->MAX_HP = Player->Current_HP = 1000;
    Player->FLAG_AILMENT = 1 << 7;  // cursed: no regeneration muddles the count
    Sys.TGTurns = start;
    Player->Effect[EFFECT_POISONED] = 20;
    const int lasted = MinutesUntil([] { return Player->Effect[EFFECT_POISONED] == 0; });
    // The first bite comes 1 to 8 minutes in, depending on the start, and the other 19 take 8
    // minutes each: 152 + 1 is 153 and 152 + 8 is 160.
    EXPECT_GE(lasted, 153) << start;
    EXPECT_LE(lasted, 160) << start;
    EXPECT_EQ(Player->Current_HP, 1000 - 20) << start;
  }
}

TEST_F(TurnTest, OtherEffectsCountDownEveryMinute) {
  Player->Effect[EFFECT_HASTE] = 3;
  Player->Effect[EFFECT_CATS_EYES] = -1;  // while worn: left alone
  EXPECT_EQ(MinutesUntil([] { return Player->Effect[EFFECT_HASTE] == 0; }), 3);
  EXPECT_EQ(Player->Effect[EFFECT_CATS_EYES], -1);
}

struct RegenCase {
  const char* Name;
  int Endurance, Survival, Diseases;
  bool Cursed;
  const char* Axiom;
  int Outdoors;
  int Every;  // minutes between hit points; 0 never
};

class RegenTest : public TurnTest, public ::testing::WithParamInterface<RegenCase> {};

TEST_P(RegenTest, HitPointsComeBackAtTheirInterval) {
  const RegenCase& c = GetParam();
  // The maximum is far above the starting 10, so even a point every minute for 200 minutes is not
  // capped.
  Player->MAX_HP = 1000;
  Player->Current_HP = 10;
  Player->NET_ATT[3] = c.Endurance;
  Player->NET_SKILL[SKILL_SURVIVAL] = c.Survival;
  // Diseases take the bits from 1 upwards, and bit 7 is the curse, so a case must stay below 7
  // diseases.
  for (int d = 1; d <= c.Diseases; ++d) Player->FLAG_AILMENT |= 1 << d;
  if (c.Cursed) Player->FLAG_AILMENT |= 1 << 7;
  Player->Axiom = c.Axiom;
  Sys.Map_Outdoors = c.Outdoors;
  Sys.TGTurns = 5000;
  std::vector<int> healed_at;
  for (int m = 0; m < 200; ++m) {
    const int before = Player->Current_HP;
    EndOfTurn(1);
    if (Player->Current_HP > before) healed_at.push_back(m);
  }
  if (c.Every == 0) {
    EXPECT_TRUE(healed_at.empty()) << c.Name;
    return;
  }
  ASSERT_GE(healed_at.size(), 2u) << c.Name;
  // The gap between two heals is measured, not the time of the first, which depends on where the
  // clock started. The 200 minutes leave room for two heals at the longest interval here, 51.
  EXPECT_EQ(healed_at[1] - healed_at[0], c.Every) << c.Name;
}

// The rows change one thing at a time from the first: a disease stretches 3 minutes to 43, and a
// druid heals every minute outdoors but every 4 indoors. The names become test names, so they must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegenTest,
    ::testing::Values(RegenCase{"floor_of_3", 40, 18, 0, false, "", 0, 3},
                      RegenCase{"plain", 10, 0, 0, false, "", 0, 51},
                      RegenCase{"druid_outdoors", 40, 18, 0, false, "Druidic", 1, 1},
                      RegenCase{"druid_indoors", 40, 18, 0, false, "Druidic", 0, 4},
                      RegenCase{"one_disease", 40, 18, 1, false, "", 0, 43},
                      RegenCase{"cursed", 40, 18, 0, true, "", 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TurnTest, ATorchLasts300MinutesEvenWhenCursed) {
  Player->FLAG_AILMENT = 1 << 7;
  Player->Torches = 2;
  Player->Light = 1 << LIGHT_TORCH;
  EXPECT_EQ(MinutesUntil([] { return Player->Torches == 1; }), 300);
  EXPECT_EQ(Newest(), "You have used up a torch.");
  EXPECT_EQ(Message_List.front()->style, MSG_YELLOW);
  EXPECT_EQ(Player->Torch_Time, 0);
}

TEST_F(TurnTest, ATorchBurntPast300IsUsedUpAtTheNextMinute) {
  Player->Torches = 1;
  Player->Light = 1 << LIGHT_TORCH;
  // Already beyond 300, so a check for exactly 300 would never use the torch up.
  Player->Torch_Time = 450;  // a damaged file
  EndOfTurn(1);
  EXPECT_EQ(Player->Torches, 0);
}

TEST_F(TurnTest, ALanternBurnsOilLitOrNotAndGoesOutOnce) {
  // This pointer shares the item in the slot, so the charges read below are those EndOfTurn burns.
  ItemPtr lantern = Player_Inventory[SLOT_SHIELD];
  lantern->Description = "Lantern";
  lantern->Charges = 500;
  Player->Light = 1 << LIGHT_LANTERN;
  EXPECT_EQ(MinutesUntil([&] { return lantern->Charges == 0; }), 500);
  EXPECT_EQ(Newest(), "Your lantern has run out of oil.");
  EXPECT_EQ(Player->Light & (1 << LIGHT_LANTERN), 0);
  bool sound = false;
  for (const TSoundElement& e : SoundCache) sound |= e.file == "SFX_TorchOff";
  EXPECT_TRUE(sound);
  // Empty: it stays at 0 without another message.
  const std::size_t lines = Message_List.size();
  EndOfTurn(1);
  EndOfTurn(1);
  EXPECT_EQ(lantern->Charges, 0);
  EXPECT_EQ(Message_List.size(), lines);
}

TEST_F(TurnTest, AFiresCellKeepsItsLightUntilItBurnsOut) {
  const int cell = 4020;
  Map_Tile[cell].Light = 1 << TLIGHT_WARM;
  Map_Tile[cell].Flag = 1 << TFLAG_BURNING;
  Fire_List.push_back(std::make_shared<TFire_Tile>(TFire_Tile{cell, 3}));
  Fire_List.push_back(std::make_shared<TFire_Tile>(TFire_Tile{-5, 1}));  // off the map
  // The second fire ends in this first minute, and its cell of -5 must not be used as an index
  // into Map_Tile. The other has 3 minutes, so it survives two calls and is cleared by the third.
  EndOfTurn(1);
  EXPECT_EQ(Fire_List.size(), 1u);
  EndOfTurn(1);
  EXPECT_EQ(Map_Tile[cell].Light, 1 << TLIGHT_WARM);
  EndOfTurn(1);
  EXPECT_TRUE(Fire_List.empty());
  EXPECT_EQ(Map_Tile[cell].Light, 0);
  EXPECT_EQ(Map_Tile[cell].Flag, 0);
}

TEST_F(TurnTest, ABurningFloorHurtsAndTheCrimeIsForgotten) {
  Player->Tile = 5050;
  Map_Tile[5050].Flag = 1 << TFLAG_BURNING;
  Player->CommitedCrime = 1;
  EndOfTurn(1);
  // One minute on the burning cell costs 5 of the 100 hit points.
  EXPECT_EQ(Player->Current_HP, 95);
  EXPECT_EQ(Player->CommitedCrime, 0);
}

}  // namespace

}  // namespace turn_test
