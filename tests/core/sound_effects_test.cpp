/*
 * Checks the short sound effects: how volume, pan and rate follow from the distance to the player,
 * how loaded files are cached by name, which sounds an item makes when handled, and how the common
 * sounds load. SFX and ADVANCED_SFX fill SoundCache on first use and then play from it, while
 * PREPSFX only fills it. The tests write small effect files, make the calls, and read both the
 * cache and the log of started sounds, which empties on reading.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "core/sound.h"
#include "core/sound_fixture.h"
#include "items/item.h"
#include "platform/system.h"

namespace sound_effects_test {

using soundtest::SoundTest;

namespace {

// ---- Positional effects ----

struct PositionCase {
  const char* label;
  int dx, dy;  // cell offset from the player: columns, rows
  bool heard;
  float volume, pan;
};

// Volume is 1 - distance / 8 and pan is 0.14 per column. Rows count two fifths, rounded down: 2
// rows give 0, 4 give 1, 19 give 7, and 20 give 8, which is silent. Diagonal has sides 3 and 4, so
// its distance is 5 and its volume 1 - 5 / 8 = 0.375.
const PositionCase Positions[] = {
    {"OwnCell", 0, 0, true, 1.0f, 0.0f},
    {"SevenRight", 7, 0, true, 0.125f, 0.98f},
    {"SevenLeft", -7, 0, true, 0.125f, -0.98f},
    {"EightRightSilent", 8, 0, false, 0, 0},
    {"EightLeftSilent", -8, 0, false, 0, 0},
    {"OneRowIsNear", 0, 1, true, 1.0f, 0.0f},
    {"TwoRowsIsNear", 0, -2, true, 1.0f, 0.0f},
    {"ThreeRows", 0, 3, true, 0.875f, 0.0f},
    {"FourRowsUp", 0, -4, true, 0.875f, 0.0f},
    {"NineteenRows", 0, 19, true, 0.125f, 0.0f},
    {"TwentyRowsSilent", 0, 20, false, 0, 0},
    {"Diagonal", 3, 10, true, 0.375f, 0.42f},  // 3 across, 10 rows count 4: distance 5
};

class AdvancedSfx : public SoundTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(AdvancedSfx, VolumePanAndRateFromDistance) {
  const PositionCase& c = GetParam();
  Effect("Door");
  PlaceListener(50, 100);
  ADVANCED_SFX("Door", (100 + c.dy) * 100 + 50 + c.dx);
  const auto log = Started();
  if (!c.heard) {
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(SoundCache.empty()) << "a sound out of range is not even loaded";
    return;
  }
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NEAR(log[0].Volume, c.volume, 1e-5);
  EXPECT_NEAR(log[0].Pan, c.pan, 1e-5);
  // The rate comes from the game's generator: the same draw after the same seed.
  plat::SeedRnd(1234);
  EXPECT_FLOAT_EQ(log[0].Rate, static_cast<float>(0.85 + plat::Rnd(0.0, 0.3)));
}

// The labels become part of the gtest names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cells, AdvancedSfx, ::testing::ValuesIn(Positions),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SoundTest, AdvancedSfxDrawsFromTheGeneratorOnlyWhenHeard) {
  Effect("Door");
  PlaceListener(10, 10);
  plat::SeedRnd(99);
  // The first number after the seed is the yardstick: a call that drew a rate for an unheard sound
  // would shift the sequence and fail the comparison below.
  const double first = plat::Rnd();
  plat::SeedRnd(99);
  ADVANCED_SFX("Door", 10 * 100 + 30);  // 20 columns away
  ADVANCED_SFX("", 10 * 100 + 10);      // no name, even at the player's own cell
  ADVANCED_SFX("Door", INT_MAX);        // a cell far past any map (from a script)
  ADVANCED_SFX("Door", INT_MIN);
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(plat::Rnd(), first);
  EXPECT_TRUE(SoundCache.empty());
}

TEST_F(SoundTest, AdvancedSfxRatesStayInRange) {
  Effect("Door");
  for (int i = 0; i < 200; ++i) ADVANCED_SFX("Door", 0);
  for (const auto& e : Started()) {
    EXPECT_GE(e.Rate, 0.85f);
    EXPECT_LT(e.Rate, 1.15f);
  }
}

// ---- The cache ----

TEST_F(SoundTest, OneCacheElementPerExactNameAndEveryCallPlays) {
  Effect("Hit");
  PREPSFX("Hit");
  EXPECT_TRUE(Started().empty()) << "preloading plays nothing";
  // at() throws if the preload made no element, where [] would be undefined behaviour.
  const plat::SoundPtr loaded = SoundCache.at(0).wav;
  ASSERT_TRUE(loaded);
  SFX("Hit");
  SFX("Hit");
  ADVANCED_SFX("Hit", 0);
  ASSERT_EQ(SoundCache.size(), 1u);
  EXPECT_EQ(SoundCache[0].wav, loaded) << "loaded once";
  const auto log = Started();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].Channel, log[1].Channel) << "two plays overlap on two channels";
  EXPECT_FLOAT_EQ(log[0].Volume, 1.0f);
  EXPECT_FLOAT_EQ(log[0].Pan, 0.0f);
  EXPECT_FLOAT_EQ(log[0].Rate, 1.0f);
}

TEST_F(SoundTest, NamesDifferingInCaseAreTwoElementsEachWithItsOwnFile) {
  Effect("SFX_Beaker");
  Effect("sfx_beaker");
  SFX("SFX_Beaker");
  SFX("sfx_beaker");
  // Reuses the first element, so three plays leave two entries.
  SFX("SFX_Beaker");
  ASSERT_EQ(SoundCache.size(), 2u);
  EXPECT_EQ(SoundCache[0].file, "SFX_Beaker");
  EXPECT_EQ(SoundCache[1].file, "sfx_beaker");
  EXPECT_NE(SoundCache[0].wav, SoundCache[1].wav);
  EXPECT_EQ(StartedNames(),
            (std::vector<std::string>{"SFX_Beaker.wav", "sfx_beaker.wav", "SFX_Beaker.wav"}));
}

TEST_F(SoundTest, ANameFoundOnDiskOnlyInAnotherCaseStillLoads) {
  Effect("SFX_Stats_Close");
  // The search on disk accepts another case, but the cache goes by the exact name, so one file
  // ends up loaded in two elements.
  SFX("SFX_STATS_CLOSE");
  SFX("SFX_Stats_Close");
  ASSERT_EQ(SoundCache.size(), 2u);
  EXPECT_TRUE(SoundCache[0].wav);
  EXPECT_TRUE(SoundCache[1].wav);
  EXPECT_EQ(Started().size(), 2u);
}

TEST_F(SoundTest, MissingFilesAreCachedEmptyAndPlayNothing) {
  SFX("Nowhere");
  SFX("");  // an empty name is not refused: it is looked for like any other
  ADVANCED_SFX("Nowhere", 0);
  PREPSFX("Nowhere");
  EXPECT_TRUE(Started().empty());
  // Four calls used two names: a failed load takes an element too, and later calls with that name
  // find it.
  ASSERT_EQ(SoundCache.size(), 2u);
  EXPECT_EQ(SoundCache[0].file, "Nowhere");
  EXPECT_FALSE(SoundCache[0].wav);
  EXPECT_EQ(SoundCache[1].file, "");
  // Written later, the file is not tried again this run.
  Effect("Nowhere");
  SFX("Nowhere");
  EXPECT_TRUE(Started().empty());
}

// ---- Item handling sounds ----

struct ItemCase {
  const char* label;
  int category, skill;
  const char* description;
  double weight;
  // In playing order; an empty list means the item is silent.
  std::vector<std::string> sounds;
};

// The category chooses the rule, and skill, description or weight refine it. Several rows fall
// back to SFX_Stash, but skill 24 in category 1 with an unlisted description gives nothing. Demon
// Oil adds SFX_Beaker after the sound its skill gives, so with skill 24 it is heard twice and with
// 22 it follows SFX_Stash. Case in the sound names counts, since the cache keeps sfx_beaker and
// SFX_Beaker apart. In category 24 a weight of 1.0 is already heavy and 0.99 still light.
const ItemCase Items[] = {
    {"Axe", 1, 21, "Battle Axe", 8, {"SFX_EQP_ARMM"}},
    {"Sword", 1, 23, "Long Sword", 4, {"SFX_Weapon_EQP_SWD"}},
    {"Bow", 1, 20, "Short Bow", 2, {"SFX_Weapon_EQP_POL"}},
    {"Mace", 1, 22, "Mace", 6, {"SFX_Stash"}},
    {"DemonOilThrown", 1, 24, "Demon Oil I", 1, {"SFX_Beaker", "SFX_Beaker"}},
    {"DemonOilOtherSkill", 1, 22, "Demon Oil III", 1, {"SFX_Stash", "SFX_Beaker"}},
    {"IncineratorFlask", 1, 24, "Flask of Incinerator Fuel", 1, {"sfx_beaker"}},
    {"Spear", 1, 24, "Iron Spear", 5, {"SFX_Weapon_EQP_POL"}},
    {"Dart", 1, 24, "Steel Throwing Dart", 0.1, {"SFX_Stash"}},
    {"UnlistedThrown", 1, 24, "Throwing Axe", 3, {}},
    {"CaseMatters", 1, 24, "stone", 1, {}},
    {"Quiver", 2, 0, "Quiver", 1, {"SFX_Weapon_EQP_POL"}},
    {"LightTorso", 5, 4, "Leather Jerkin", 5, {"SFX_EQP_ARML"}},
    {"HeavyLegs", 8, 5, "Plate Greaves", 9, {"SFX_EQP_ARMM"}},
    {"ClothTorso", 5, 0, "Robe", 1, {"SFX_Stash"}},
    {"Amulet", 11, 0, "Amulet", 0.1, {"SFX_Amulet"}},
    {"Ring", 12, 0, "Ring", 0.1, {"SFX_EQP_Ring"}},
    {"Scroll", 13, 0, "Scroll", 0.1, {"SFX_STATS_CLOSE"}},
    {"Potion", 15, 0, "Potion", 0.5, {"SFX_Beaker"}},
    {"Skull", 18, 0, "Skull", 1, {"SFX_Pot"}},
    {"Wine", 18, 0, "Vintage Wine", 1, {"SFX_Beaker"}},
    {"OtherMisc", 18, 0, "Candle", 1, {"SFX_Stash"}},
    {"Lockpick", 19, 14, "Lockpick", 0.1, {"SFX_Lockpick"}},
    {"Gem", 20, 0, "Ruby", 0.1, {"SFX_Gem"}},
    {"HeavyNote", 24, 0, "Tome", 1.0, {"SFX_Stash"}},
    {"LightNote", 24, 0, "Letter", 0.99, {"SFX_Stats_Close"}},
    {"Key", 26, 0, "Key", 0.1, {"SFX_Key"}},
    {"Helm", 3, 5, "Helm", 3, {"SFX_Stash"}},
    {"NoCategory", 0, 0, "", 0, {"SFX_Stash"}},
};

// EQP_SFX_Names returns names and is compared as plain data, so these tests need no sound fixture
// or files.
class EqpSfx : public ::testing::TestWithParam<ItemCase> {};

TEST_P(EqpSfx, SoundsByCategorySkillAndDescription) {
  const ItemCase& c = GetParam();
  EXPECT_EQ(EQP_SFX_Names(c.category, c.skill, c.description, c.weight), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(Items, EqpSfx, ::testing::ValuesIn(Items),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SoundTest, EqpSfxPlaysTheItemsSoundsAndSkipsNoItem) {
  Effect("SFX_Beaker");
  auto oil = std::make_shared<TItem>();
  oil->Item_Category = 1;
  oil->Skill_Req = 24;
  oil->Description = "Demon Oil II";
  EQP_SFX(*oil);
  // The overload taking a pointer must accept null and add nothing to the two sounds of the oil.
  EQP_SFX(std::shared_ptr<TItem>());
  EXPECT_EQ(StartedNames(), (std::vector<std::string>{"SFX_Beaker.wav", "SFX_Beaker.wav"}));
}

// ---- Common sounds ----

TEST_F(SoundTest, CommonSoundsLoadAndTheHeartbeatWaitsPaused) {
  for (const char* n :
       {"Heart", "Step_Hard1", "Step_Hard2", "Step_Soft1", "Step_Soft2", "Step_Dun1", "Step_Dun2",
        "Step_armor1", "Step_armor2", "MouseClick", "SFX_Notice", "SFX_Mouse_Hover"})
    Effect(n);
  Load_Common_Sounds();
  EXPECT_TRUE(Heart && MouseClick && SFX_Notice && SFX_Mouse_Hover);
  // Eight step files serve nine slots; slot 6 stays empty.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(static_cast<bool>(SFX_Step[i]), i != 6) << i;
  // The heartbeat already has its channel after loading, but it waits paused and so has not
  // reached the log.
  ASSERT_TRUE(HeartBeat);
  EXPECT_FALSE(plat::ChannelPlaying(HeartBeat));
  EXPECT_TRUE(Started().empty());
  EXPECT_TRUE(SoundCache.empty()) << "common sounds live in their globals";
}

}  // namespace

}  // namespace sound_effects_test
