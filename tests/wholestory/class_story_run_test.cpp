// The story's steps played by the other classes, each its own way: the rogue with its
// blade, the ranger with the kit's bow, the magick user and the healer with the attack
// spell of their kit's scroll, while the mana lasts. Each class's suite chains its steps
// as the fighter's do (whole_story_run_test.cpp), from the saved game the step before
// left; the steps are the same for every class (story_steps.cpp).
#include <gtest/gtest.h>

#include "wholestory/story_steps.h"

namespace class_story_run_test {

namespace {

// One chain per class, handed to Play by every test of that class's suite. Designated initialisers
// set two members by name; whatever else TChain holds keeps its default, and the designators must
// stay in the order in which TChain declares those members. The constants are only read while
// tests run, which is after static initialisation, so their order among themselves does not
// matter.
const story_steps::TChain kRogue{.Class = "Rogue", .Premade = "rogue"};
const story_steps::TChain kRanger{.Class = "Ranger", .Premade = "ranger"};
// The two names are separate values and one cannot be derived from the other: Rogue, Ranger and
// Healer have a Premade that is the class name in lower case, but here it is "magick", not
// "magickuser".
const story_steps::TChain kMagickUser{.Class = "MagickUser", .Premade = "magick"};
const story_steps::TChain kHealer{.Class = "Healer", .Premade = "healer"};

// GoogleTest runs the tests of a suite in the order they are defined, so the order of these blocks
// is the order of the story: Arrival first, and each later step after the one whose saved game it
// continues. Moving a block, shuffling the tests or splitting them over shards breaks that order.
// These are plain TESTs with no fixture and no shared variable but the constant chain, so whatever
// passes from step to step goes through what Play leaves behind.
TEST(WholeStoryRogue, Arrival) {
  story_steps::Play(kRogue, "Arrival");
}
// The step is chosen by the string, not by the test's name; the compiler does not compare the two.
// With a copied block left as "Arrival" here, the report would say Whiskey while Arrival was
// played again.
TEST(WholeStoryRogue, Whiskey) {
  story_steps::Play(kRogue, "Whiskey");
}
TEST(WholeStoryRogue, Amulet) {
  story_steps::Play(kRogue, "Amulet");
}
TEST(WholeStoryRogue, Sextant) {
  story_steps::Play(kRogue, "Sextant");
}
// A failed step does not stop the suite: GoogleTest goes on to the next test, which then has no
// fresh saved game from this one. When a run of steps fails, read the first failure before the
// later ones.
TEST(WholeStoryRogue, Grimmhold) {
  story_steps::Play(kRogue, "Grimmhold");
}
TEST(WholeStoryRogue, Lilith) {
  story_steps::Play(kRogue, "Lilith");
}
TEST(WholeStoryRogue, Hive) {
  story_steps::Play(kRogue, "Hive");
}
TEST(WholeStoryRogue, Passkey) {
  story_steps::Play(kRogue, "Passkey");
}
TEST(WholeStoryRogue, EastGate) {
  story_steps::Play(kRogue, "EastGate");
}
TEST(WholeStoryRogue, Vale) {
  story_steps::Play(kRogue, "Vale");
}
TEST(WholeStoryRogue, Bordertown) {
  story_steps::Play(kRogue, "Bordertown");
}
TEST(WholeStoryRogue, NorthRoad) {
  story_steps::Play(kRogue, "NorthRoad");
}
TEST(WholeStoryRogue, LowerCity) {
  story_steps::Play(kRogue, "LowerCity");
}
TEST(WholeStoryRogue, Rerizuva) {
  story_steps::Play(kRogue, "Rerizuva");
}
TEST(WholeStoryRogue, WestGate) {
  story_steps::Play(kRogue, "WestGate");
}
TEST(WholeStoryRogue, Gruzz) {
  story_steps::Play(kRogue, "Gruzz");
}
TEST(WholeStoryRogue, TollRoad) {
  story_steps::Play(kRogue, "TollRoad");
}
TEST(WholeStoryRogue, Tomb) {
  story_steps::Play(kRogue, "Tomb");
}
TEST(WholeStoryRogue, Larrus) {
  story_steps::Play(kRogue, "Larrus");
}
TEST(WholeStoryRogue, Shadowmirk) {
  story_steps::Play(kRogue, "Shadowmirk");
}
TEST(WholeStoryRogue, Thorndike) {
  story_steps::Play(kRogue, "Thorndike");
}
TEST(WholeStoryRogue, FourKeys) {
  story_steps::Play(kRogue, "FourKeys");
}
TEST(WholeStoryRogue, Ossuary) {
  story_steps::Play(kRogue, "Ossuary");
}
TEST(WholeStoryRogue, Citadel) {
  story_steps::Play(kRogue, "Citadel");
}
TEST(WholeStoryRogue, OuterHalls) {
  story_steps::Play(kRogue, "OuterHalls");
}
TEST(WholeStoryRogue, Dirachnid) {
  story_steps::Play(kRogue, "Dirachnid");
}
TEST(WholeStoryRogue, Crux) {
  story_steps::Play(kRogue, "Crux");
}
TEST(WholeStoryRogue, Spire) {
  story_steps::Play(kRogue, "Spire");
}
// From here the list holds more than one ending, so the order of definition alone does not tell
// which saved game a step continues. Play has to settle that from the chain and the step's name,
// the only two things it is given.
TEST(WholeStoryRogue, GoodEnding) {
  story_steps::Play(kRogue, "GoodEnding");
}
TEST(WholeStoryRogue, DestroyerEnding) {
  story_steps::Play(kRogue, "DestroyerEnding");
}
TEST(WholeStoryRogue, DarkRoad) {
  story_steps::Play(kRogue, "DarkRoad");
}
TEST(WholeStoryRogue, DarkEnding) {
  story_steps::Play(kRogue, "DarkEnding");
}

// The same 32 steps in the same order as the rogue's, with only the chain changed. As a suite of
// its own it can be run alone and still in order, with the filter WholeStoryRanger.*; a filter
// that names a single later step leaves out the steps that prepare its saved game.
TEST(WholeStoryRanger, Arrival) {
  story_steps::Play(kRanger, "Arrival");
}
TEST(WholeStoryRanger, Whiskey) {
  story_steps::Play(kRanger, "Whiskey");
}
TEST(WholeStoryRanger, Amulet) {
  story_steps::Play(kRanger, "Amulet");
}
TEST(WholeStoryRanger, Sextant) {
  story_steps::Play(kRanger, "Sextant");
}
TEST(WholeStoryRanger, Grimmhold) {
  story_steps::Play(kRanger, "Grimmhold");
}
TEST(WholeStoryRanger, Lilith) {
  story_steps::Play(kRanger, "Lilith");
}
TEST(WholeStoryRanger, Hive) {
  story_steps::Play(kRanger, "Hive");
}
TEST(WholeStoryRanger, Passkey) {
  story_steps::Play(kRanger, "Passkey");
}
TEST(WholeStoryRanger, EastGate) {
  story_steps::Play(kRanger, "EastGate");
}
TEST(WholeStoryRanger, Vale) {
  story_steps::Play(kRanger, "Vale");
}
TEST(WholeStoryRanger, Bordertown) {
  story_steps::Play(kRanger, "Bordertown");
}
TEST(WholeStoryRanger, NorthRoad) {
  story_steps::Play(kRanger, "NorthRoad");
}
TEST(WholeStoryRanger, LowerCity) {
  story_steps::Play(kRanger, "LowerCity");
}
TEST(WholeStoryRanger, Rerizuva) {
  story_steps::Play(kRanger, "Rerizuva");
}
TEST(WholeStoryRanger, WestGate) {
  story_steps::Play(kRanger, "WestGate");
}
TEST(WholeStoryRanger, Gruzz) {
  story_steps::Play(kRanger, "Gruzz");
}
TEST(WholeStoryRanger, TollRoad) {
  story_steps::Play(kRanger, "TollRoad");
}
TEST(WholeStoryRanger, Tomb) {
  story_steps::Play(kRanger, "Tomb");
}
TEST(WholeStoryRanger, Larrus) {
  story_steps::Play(kRanger, "Larrus");
}
TEST(WholeStoryRanger, Shadowmirk) {
  story_steps::Play(kRanger, "Shadowmirk");
}
TEST(WholeStoryRanger, Thorndike) {
  story_steps::Play(kRanger, "Thorndike");
}
TEST(WholeStoryRanger, FourKeys) {
  story_steps::Play(kRanger, "FourKeys");
}
TEST(WholeStoryRanger, Ossuary) {
  story_steps::Play(kRanger, "Ossuary");
}
TEST(WholeStoryRanger, Citadel) {
  story_steps::Play(kRanger, "Citadel");
}
TEST(WholeStoryRanger, OuterHalls) {
  story_steps::Play(kRanger, "OuterHalls");
}
TEST(WholeStoryRanger, Dirachnid) {
  story_steps::Play(kRanger, "Dirachnid");
}
TEST(WholeStoryRanger, Crux) {
  story_steps::Play(kRanger, "Crux");
}
TEST(WholeStoryRanger, Spire) {
  story_steps::Play(kRanger, "Spire");
}
// The closing steps keep the rogue's order too: GoodEnding, DestroyerEnding, DarkRoad, DarkEnding.
// DarkRoad stands before DarkEnding, so a full run has played it by the time the last test starts.
TEST(WholeStoryRanger, GoodEnding) {
  story_steps::Play(kRanger, "GoodEnding");
}
TEST(WholeStoryRanger, DestroyerEnding) {
  story_steps::Play(kRanger, "DestroyerEnding");
}
TEST(WholeStoryRanger, DarkRoad) {
  story_steps::Play(kRanger, "DarkRoad");
}
TEST(WholeStoryRanger, DarkEnding) {
  story_steps::Play(kRanger, "DarkEnding");
}

// The suite's name ends in the chain's Class, "MagickUser", as in the other three suites. The link
// is by convention only: a block copied from another suite must have both the suite's name and the
// chain constant changed, or it plays another class's step under this class's name.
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
TEST(WholeStoryMagickUser, OuterHalls) {
  story_steps::Play(kMagickUser, "OuterHalls");
}
TEST(WholeStoryMagickUser, Dirachnid) {
  story_steps::Play(kMagickUser, "Dirachnid");
}
TEST(WholeStoryMagickUser, Crux) {
  story_steps::Play(kMagickUser, "Crux");
}
TEST(WholeStoryMagickUser, Spire) {
  story_steps::Play(kMagickUser, "Spire");
}
TEST(WholeStoryMagickUser, GoodEnding) {
  story_steps::Play(kMagickUser, "GoodEnding");
}
TEST(WholeStoryMagickUser, DestroyerEnding) {
  story_steps::Play(kMagickUser, "DestroyerEnding");
}
TEST(WholeStoryMagickUser, DarkRoad) {
  story_steps::Play(kMagickUser, "DarkRoad");
}
TEST(WholeStoryMagickUser, DarkEnding) {
  story_steps::Play(kMagickUser, "DarkEnding");
}

// The four lists are written out by hand, 4 x 32 = 128 tests, and nothing checks that they agree.
// A step added, renamed or moved in one suite has to be changed at the same place in the other
// three, or the classes no longer play the same story.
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
TEST(WholeStoryHealer, Thorndike) {
  story_steps::Play(kHealer, "Thorndike");
}
TEST(WholeStoryHealer, FourKeys) {
  story_steps::Play(kHealer, "FourKeys");
}
TEST(WholeStoryHealer, Ossuary) {
  story_steps::Play(kHealer, "Ossuary");
}
TEST(WholeStoryHealer, Citadel) {
  story_steps::Play(kHealer, "Citadel");
}
TEST(WholeStoryHealer, OuterHalls) {
  story_steps::Play(kHealer, "OuterHalls");
}
TEST(WholeStoryHealer, Dirachnid) {
  story_steps::Play(kHealer, "Dirachnid");
}
TEST(WholeStoryHealer, Crux) {
  story_steps::Play(kHealer, "Crux");
}
TEST(WholeStoryHealer, Spire) {
  story_steps::Play(kHealer, "Spire");
}
TEST(WholeStoryHealer, GoodEnding) {
  story_steps::Play(kHealer, "GoodEnding");
}
TEST(WholeStoryHealer, DestroyerEnding) {
  story_steps::Play(kHealer, "DestroyerEnding");
}
TEST(WholeStoryHealer, DarkRoad) {
  story_steps::Play(kHealer, "DarkRoad");
}
// The last step of the chain: no test in this suite follows it, so a failure here affects no later
// step of the healer's.
TEST(WholeStoryHealer, DarkEnding) {
  story_steps::Play(kHealer, "DarkEnding");
}

}  // namespace

}  // namespace class_story_run_test
