// The story, played: the real program, headless, driven by mouse and keys alone (no
// console, nothing written into the game), from the cairn through Maddock's errand and
// the side errand found on the way. Each step starts from the saved game the step
// before it left, so a step holds only what the story has given by then, at the level
// a player has by then.
// The steps run in the order they stand here; CTest chains them the same way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/system.h"
#include "platform/input.h"
#include "support/story_player.h"
#include "wholestory/first_steps.h"
#include "support/test_support.h"
#include "world/geometry.h"
#include "world/mapfile.h"

namespace whole_story_run_test {

namespace fs = std::filesystem;

namespace {

using namespace first_steps;

constexpr int kGarrett = 56;  // at the Owl's Roost in Aridell

// The first steps: the kit from the coffer by the cairn, and Maddock in Aridell, who
// sends the player for the amulet.
TEST(WholeStory, Arrival) {
  const auto r = qtest::Play_Story(
      {.Name = "Arrival", .Premade = "fighter", .SaveTo = Saves("Arrival")},
      Arrival);
  Expect_Played(r);
}

// The crypt key: Leurik asks for whiskey, found in the old watchtower's rubble.
TEST(WholeStory, Whiskey) {
  const auto r = qtest::Play_Story(
      {.Name = "Whiskey", .LoadFrom = From("Arrival"), .SaveTo = Saves("Whiskey")},
      Whiskey);
  Expect_Played(r);
}

// The amulet from Adler Keldam's casket in the crypt, rested before going down.
TEST(WholeStory, Amulet) {
  const auto r = qtest::Play_Story(
      {.Name = "Amulet", .LoadFrom = From("Whiskey"), .SaveTo = Saves("Amulet")},
      Amulet);
  Expect_Played(r);
}

// The sextant found with the whiskey goes back to Garrett at the Owl's Roost.
TEST(WholeStory, Sextant) {
  const auto r = qtest::Play_Story(
      {.Name = "Sextant", .LoadFrom = From("Amulet"), .SaveTo = Saves("Sextant")},
      [](qtest::TStoryPlayer& p) {
        p.Talk(kGarrett, {"Here is your sextant", "What happened to your sextant", "I will find it"});
        if (p.Quest(11) != 9) p.Fail("Garrett did not take his sextant back");
        p.Quick_Save();
        p.Fact("level", std::to_string(Player->Current_Level));
      });
  Expect_Played(r);
}

}  // namespace

}  // namespace whole_story_run_test
