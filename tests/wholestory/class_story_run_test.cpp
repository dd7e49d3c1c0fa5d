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
TEST(WholeStoryMagickUser, Sextant) {
  story_steps::Play(kMagickUser, "Sextant");
}
TEST(WholeStoryMagickUser, Grimmhold) {
  story_steps::Play(kMagickUser, "Grimmhold");
}
TEST(WholeStoryMagickUser, Lilith) {
  story_steps::Play(kMagickUser, "Lilith");
}
TEST(WholeStoryMagickUser, Hive) {
  story_steps::Play(kMagickUser, "Hive");
}
TEST(WholeStoryMagickUser, Passkey) {
  story_steps::Play(kMagickUser, "Passkey");
}
TEST(WholeStoryMagickUser, EastGate) {
  story_steps::Play(kMagickUser, "EastGate");
}
TEST(WholeStoryMagickUser, Vale) {
  story_steps::Play(kMagickUser, "Vale");
}
TEST(WholeStoryMagickUser, Bordertown) {
  story_steps::Play(kMagickUser, "Bordertown");
}
TEST(WholeStoryMagickUser, NorthRoad) {
  story_steps::Play(kMagickUser, "NorthRoad");
}
TEST(WholeStoryMagickUser, LowerCity) {
  story_steps::Play(kMagickUser, "LowerCity");
}
TEST(WholeStoryMagickUser, Rerizuva) {
  story_steps::Play(kMagickUser, "Rerizuva");
}
TEST(WholeStoryMagickUser, WestGate) {
  story_steps::Play(kMagickUser, "WestGate");
}
TEST(WholeStoryMagickUser, Gruzz) {
  story_steps::Play(kMagickUser, "Gruzz");
}
TEST(WholeStoryMagickUser, TollRoad) {
  story_steps::Play(kMagickUser, "TollRoad");
}
TEST(WholeStoryMagickUser, Tomb) {
  story_steps::Play(kMagickUser, "Tomb");
}
TEST(WholeStoryMagickUser, Larrus) {
  story_steps::Play(kMagickUser, "Larrus");
}
TEST(WholeStoryMagickUser, Shadowmirk) {
  story_steps::Play(kMagickUser, "Shadowmirk");
}
TEST(WholeStoryMagickUser, Thorndike) {
  story_steps::Play(kMagickUser, "Thorndike");
}
TEST(WholeStoryMagickUser, FourKeys) {
  story_steps::Play(kMagickUser, "FourKeys");
}
TEST(WholeStoryMagickUser, Ossuary) {
  story_steps::Play(kMagickUser, "Ossuary");
}
TEST(WholeStoryMagickUser, Citadel) {
  story_steps::Play(kMagickUser, "Citadel");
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
TEST(WholeStoryHealer, Sextant) {
  story_steps::Play(kHealer, "Sextant");
}
TEST(WholeStoryHealer, Grimmhold) {
  story_steps::Play(kHealer, "Grimmhold");
}
TEST(WholeStoryHealer, Lilith) {
  story_steps::Play(kHealer, "Lilith");
}
TEST(WholeStoryHealer, Hive) {
  story_steps::Play(kHealer, "Hive");
}
TEST(WholeStoryHealer, Passkey) {
  story_steps::Play(kHealer, "Passkey");
}
TEST(WholeStoryHealer, EastGate) {
  story_steps::Play(kHealer, "EastGate");
}
TEST(WholeStoryHealer, Vale) {
  story_steps::Play(kHealer, "Vale");
}
TEST(WholeStoryHealer, Bordertown) {
  story_steps::Play(kHealer, "Bordertown");
}
TEST(WholeStoryHealer, NorthRoad) {
  story_steps::Play(kHealer, "NorthRoad");
}
TEST(WholeStoryHealer, LowerCity) {
  story_steps::Play(kHealer, "LowerCity");
}
TEST(WholeStoryHealer, Rerizuva) {
  story_steps::Play(kHealer, "Rerizuva");
}
TEST(WholeStoryHealer, WestGate) {
  story_steps::Play(kHealer, "WestGate");
}
TEST(WholeStoryHealer, Gruzz) {
  story_steps::Play(kHealer, "Gruzz");
}
TEST(WholeStoryHealer, TollRoad) {
  story_steps::Play(kHealer, "TollRoad");
}
TEST(WholeStoryHealer, Tomb) {
  story_steps::Play(kHealer, "Tomb");
}
TEST(WholeStoryHealer, Larrus) {
  story_steps::Play(kHealer, "Larrus");
}
TEST(WholeStoryHealer, Shadowmirk) {
  story_steps::Play(kHealer, "Shadowmirk");
}

}  // namespace

}  // namespace class_story_run_test
