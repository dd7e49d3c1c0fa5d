// The whole story played by the fighter, step by step, from a new game on the cairn to
// each of the three endings (the steps are in story_steps.cpp). CTest chains the steps
// in the order they stand here: each starts from the saved game the one before left.
#include <gtest/gtest.h>

#include "wholestory/story_steps.h"

namespace whole_story_run_test {

namespace {

const story_steps::TChain kFighter{.Class = "", .Premade = "fighter"};

TEST(WholeStory, Arrival) {
  story_steps::Play(kFighter, "Arrival");
}
TEST(WholeStory, Whiskey) {
  story_steps::Play(kFighter, "Whiskey");
}
TEST(WholeStory, Amulet) {
  story_steps::Play(kFighter, "Amulet");
}
TEST(WholeStory, Sextant) {
  story_steps::Play(kFighter, "Sextant");
}
TEST(WholeStory, Grimmhold) {
  story_steps::Play(kFighter, "Grimmhold");
}
TEST(WholeStory, Lilith) {
  story_steps::Play(kFighter, "Lilith");
}
TEST(WholeStory, Hive) {
  story_steps::Play(kFighter, "Hive");
}
TEST(WholeStory, Passkey) {
  story_steps::Play(kFighter, "Passkey");
}
TEST(WholeStory, EastGate) {
  story_steps::Play(kFighter, "EastGate");
}
TEST(WholeStory, Vale) {
  story_steps::Play(kFighter, "Vale");
}
TEST(WholeStory, Bordertown) {
  story_steps::Play(kFighter, "Bordertown");
}
TEST(WholeStory, NorthRoad) {
  story_steps::Play(kFighter, "NorthRoad");
}
TEST(WholeStory, LowerCity) {
  story_steps::Play(kFighter, "LowerCity");
}
TEST(WholeStory, Rerizuva) {
  story_steps::Play(kFighter, "Rerizuva");
}
TEST(WholeStory, WestGate) {
  story_steps::Play(kFighter, "WestGate");
}
TEST(WholeStory, Gruzz) {
  story_steps::Play(kFighter, "Gruzz");
}
TEST(WholeStory, TollRoad) {
  story_steps::Play(kFighter, "TollRoad");
}
TEST(WholeStory, Tomb) {
  story_steps::Play(kFighter, "Tomb");
}
TEST(WholeStory, Larrus) {
  story_steps::Play(kFighter, "Larrus");
}
TEST(WholeStory, Shadowmirk) {
  story_steps::Play(kFighter, "Shadowmirk");
}
TEST(WholeStory, Thorndike) {
  story_steps::Play(kFighter, "Thorndike");
}
TEST(WholeStory, FourKeys) {
  story_steps::Play(kFighter, "FourKeys");
}
TEST(WholeStory, Ossuary) {
  story_steps::Play(kFighter, "Ossuary");
}
TEST(WholeStory, Citadel) {
  story_steps::Play(kFighter, "Citadel");
}
TEST(WholeStory, OuterHalls) {
  story_steps::Play(kFighter, "OuterHalls");
}
TEST(WholeStory, Dirachnid) {
  story_steps::Play(kFighter, "Dirachnid");
}
TEST(WholeStory, Crux) {
  story_steps::Play(kFighter, "Crux");
}
TEST(WholeStory, Spire) {
  story_steps::Play(kFighter, "Spire");
}
TEST(WholeStory, GoodEnding) {
  story_steps::Play(kFighter, "GoodEnding");
}
TEST(WholeStory, DestroyerEnding) {
  story_steps::Play(kFighter, "DestroyerEnding");
}
TEST(WholeStory, DarkRoad) {
  story_steps::Play(kFighter, "DarkRoad");
}
TEST(WholeStory, DarkEnding) {
  story_steps::Play(kFighter, "DarkEnding");
}

}  // namespace

}  // namespace whole_story_run_test
