// The people of the story a player goes to speak with, by the names the screen gives
// them, and where each keeps: the place the texts send a player to find them.
#pragma once
#include "support/story_player.h"

namespace people {

// Cells are column + 100 x row.
constexpr int Cell(int column, int row) {
  return column + 100 * row;
}

// Map 35, the Vale of Aridell.
constexpr qtest::TPerson kMaddock{"Maddock", Cell(65, 33)};      // in his house
constexpr qtest::TPerson kLeurik{"Leurik", Cell(78, 59)};        // below the chapel
constexpr qtest::TPerson kMichael{"Michael", Cell(80, 55)};      // at the chapel's altar
constexpr qtest::TPerson kFarwick{"Farwick", Cell(79, 45)};      // by the anvil in his smithy
constexpr qtest::TPerson kAbygale{"Abygale", Cell(83, 35)};      // in her magick shop
constexpr qtest::TPerson kGarrett{"Garrett", Cell(64, 52)};      // at the Owl's Roost
constexpr qtest::TPerson kPorter{"Porter", Cell(66, 48)};        // at the Owl's Roost
constexpr qtest::TPerson kGatekeeper{"Gatekeeper", Cell(8, 30)};  // at Grimmhold's gate
// Map 34, Tangletree.
constexpr qtest::TPerson kLilith{"Lilith", Cell(60, 90)};  // in her hut
// Vidar, who asks a toll of those who come down Hangman's Cut.
constexpr qtest::TPerson kVidar{"Vidar the Knife", Cell(44, 123)};
// Map 51, Rerizuva.
constexpr qtest::TPerson kVaultMaster{"Vault Master", Cell(50, 130)};  // in the Vault of Rerizuva
constexpr qtest::TPerson kSiam{"Siam", Cell(77, 108)};                 // in his tower
// Map 43, the Timberland Plains.
constexpr qtest::TPerson kGruzz{"Gruzz", Cell(70, 24)};  // in the Whistling Cave
constexpr qtest::TPerson kOmar{"Omar", Cell(60, 150)};   // Camp Thorndike's captain
// Map 22, the abbey ruins.
constexpr qtest::TPerson kLarrus{"Larrus", Cell(22, 110)};
// Shadowmirk's first level.
constexpr qtest::TPerson kErubor{"Erubor", Cell(50, 60)};
// The knife in the Vestibule of Knives, who calls out whoever comes to the black door.
constexpr qtest::TPerson kKnife{"Shady Character", Cell(50, 90)};
// The Goblin Citadel's second level: the Brood Warren.
constexpr qtest::TPerson kGramuk{"Gramuk", Cell(70, 30)};  // whom the challenge is put to
// The Spire: he rises by the Pedestal of Ages.
constexpr qtest::TPerson kChancellor{"Chancellor Malcolm", Cell(50, 99)};

}  // namespace people
