// The story's first steps as scripts every class plays: the kit from the coffer by the
// cairn and Maddock's errand, Leurik's whiskey and the crypt key, and the amulet from
// the crypt of Eversleep; and how a step's saved games are kept.
#pragma once
#include <string>

#include "support/story_player.h"

namespace first_steps {

// Where a step's saved games are kept: `step` is the chain's name for it.
std::string Saves(const std::string& step);
// The saved game a step starts from; the step before must have run.
std::string From(const std::string& step);
// A run that ended well, its frames noted for the test's report.
void Expect_Played(const qtest::TStoryResult& r);

// The kit taken up as the class fights: the sword or the bow in hand and the arrows in
// the quiver; the scroll of the class's attack spell read and the spell readied.
void Take_Up_Kit(qtest::TStoryPlayer& p);
// The class's weapon from the kit taken into a hand left empty.
void Wield_Kit(qtest::TStoryPlayer& p);

void Arrival(qtest::TStoryPlayer& p);
// The crypt key: Leurik asks for whiskey, found in the old watchtower's rubble.
void Whiskey(qtest::TStoryPlayer& p);
// The amulet from Adler Keldam's casket in the crypt, rested before going down.
void Amulet(qtest::TStoryPlayer& p);

}  // namespace first_steps
