// The story's steps played by the other classes, each its own way: the rogue with its
// blade, the ranger with the kit's bow, the magick user and the healer with the attack
// spell of their kit's scroll, while the mana lasts. Each class's suite chains its steps
// as the fighter's do (whole_story_run_test.cpp), from the saved game the step before
// left; the steps are the same for every class (story_steps.cpp).
#include <gtest/gtest.h>

#include "wholestory/story_steps.h"

namespace class_story_run_test {

namespace {

const story_steps::TChain kRogue{.Class = "Rogue", .Premade = "rogue"};
const story_steps::TChain kRanger{.Class = "Ranger", .Premade = "ranger"};
const story_steps::TChain kMagickUser{.Class = "MagickUser", .Premade = "magick"};
const story_steps::TChain kHealer{.Class = "Healer", .Premade = "healer"};

TEST(WholeStoryRogue, Arrival) {
  story_steps::Play(kRogue, "Arrival");
}
TEST(WholeStoryRogue, Whiskey) {
  story_steps::Play(kRogue, "Whiskey");
}
TEST(WholeStoryRogue, Amulet) {
  story_steps::Play(kRogue, "Amulet");
}

TEST(WholeStoryRanger, Arrival) {
  story_steps::Play(kRanger, "Arrival");
}
TEST(WholeStoryRanger, Whiskey) {
  story_steps::Play(kRanger, "Whiskey");
}
TEST(WholeStoryRanger, Amulet) {
  story_steps::Play(kRanger, "Amulet");
}

TEST(WholeStoryMagickUser, Arrival) {
  story_steps::Play(kMagickUser, "Arrival");
}
TEST(WholeStoryMagickUser, Whiskey) {
  story_steps::Play(kMagickUser, "Whiskey");
}
TEST(WholeStoryMagickUser, Amulet) {
  story_steps::Play(kMagickUser, "Amulet");
}

TEST(WholeStoryHealer, Arrival) {
  story_steps::Play(kHealer, "Arrival");
}
TEST(WholeStoryHealer, Whiskey) {
  story_steps::Play(kHealer, "Whiskey");
}
TEST(WholeStoryHealer, Amulet) {
  story_steps::Play(kHealer, "Amulet");
}

}  // namespace

}  // namespace class_story_run_test
