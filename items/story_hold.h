// The items the story needs stay with the player until the story itself takes them.
// Every way an item can be thrown away, destroyed, renamed or sold asks here first.
#pragma once
#include <string>

#include "items/item.h"

// The ways an item can leave the player's hands or lose its name.
enum class TItemLoss {
  Drop,   // thrown away from the hand, from either drop box
  Sell,   // sold: the merchant's restock throws it away
  Mixer,  // put into a mixer slot: a failed mix destroys it, an imbue renames it
  Forge,  // marked with a quality, which renames it
  Break,  // falls apart or is eaten away where it is worn or wielded
};

// Whether the story keeps `it` from going by `loss` (`merchant`: the buyer's key). Kept
// are the items whose sheet row the story grades (Story_Item) and every quest item,
// unless that very act is one the story answers for itself: the unique crucible dropped
// (its errand ends), the sextant sold (its errand ends), the bar of mithril sold to
// Farwick (his errand) and the potion of absolute restoration sold (its errand ends).
bool Story_Keeps(const TItem& it, TItemLoss loss, const std::string& merchant = {});

// What the player reads when the mixer refuses an item the story keeps.
inline constexpr const char* MIXER_KEEPS_TEXT =
    "You are suddenly compelled to hang on to this item. It is far too important to risk in the "
    "mixer.";
