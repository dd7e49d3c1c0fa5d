// The story's first steps played by the other classes, each its own way: the rogue with
// its blade, the ranger with the kit's bow, the magick user and the healer with the
// attack spell of their kit's scroll, while the mana lasts. The fighter plays the whole
// story in whole_story_run_test.cpp; each class here plays from the cairn through
// Maddock's errand and the whiskey to the crypt's fight and the amulet. Each suite's
// steps chain as the fighter's do, from the saved game the step before left.
#include <gtest/gtest.h>

#include <string>

#include "support/story_player.h"
#include "wholestory/first_steps.h"

namespace class_story_run_test {

namespace {

using namespace first_steps;

// One class's run of a step: `premade` names the character file of the first step.
void Play(const std::string& cls, const std::string& step, const std::string& before,
          const std::string& premade, const qtest::TStoryScript& script) {
  qtest::TStoryRun run{.Name = cls + step, .SaveTo = Saves(cls + "/" + step)};
  if (before.empty())
    run.Premade = premade;
  else
    run.LoadFrom = From(cls + "/" + before);
  Expect_Played(qtest::Play_Story(run, script));
}

TEST(WholeStoryRogue, Arrival) { Play("Rogue", "Arrival", "", "rogue", Arrival); }
TEST(WholeStoryRogue, Whiskey) { Play("Rogue", "Whiskey", "Arrival", "", Whiskey); }
TEST(WholeStoryRogue, Amulet) { Play("Rogue", "Amulet", "Whiskey", "", Amulet); }

TEST(WholeStoryRanger, Arrival) { Play("Ranger", "Arrival", "", "ranger", Arrival); }
TEST(WholeStoryRanger, Whiskey) { Play("Ranger", "Whiskey", "Arrival", "", Whiskey); }
TEST(WholeStoryRanger, Amulet) { Play("Ranger", "Amulet", "Whiskey", "", Amulet); }

TEST(WholeStoryMagickUser, Arrival) { Play("MagickUser", "Arrival", "", "magick", Arrival); }
TEST(WholeStoryMagickUser, Whiskey) { Play("MagickUser", "Whiskey", "Arrival", "", Whiskey); }
TEST(WholeStoryMagickUser, Amulet) { Play("MagickUser", "Amulet", "Whiskey", "", Amulet); }

TEST(WholeStoryHealer, Arrival) { Play("Healer", "Arrival", "", "healer", Arrival); }
TEST(WholeStoryHealer, Whiskey) { Play("Healer", "Whiskey", "Arrival", "", Whiskey); }
TEST(WholeStoryHealer, Amulet) { Play("Healer", "Amulet", "Whiskey", "", Amulet); }

}  // namespace

}  // namespace class_story_run_test
