// The quantity slider: a modal box over the world for choosing a number between 0
// and a maximum with a knob, confirmed with OK or backed out of with Cancel.
#pragma once
#include <array>
#include <memory>
#include <string>

class TItem;

// The question the slider asks.
enum : int {
  RANGE_SELL = 1,     // how many to sell, at price each
  RANGE_BUY = 2,      // how many to buy, at price each
  RANGE_LOCKPIN = 3,  // which pin of a slider lock
  RANGE_PICKUP = 4,   // how many of a stack to take in hand
};

// The number chosen (0 to the item's Quantity, 0 to 200 without an item); 0 when
// cancelled, which callers treat as nothing chosen.
int Range_Selector(const std::shared_ptr<TItem>& item, int price, int mode);

// The number the knob shows at `offset` pixels (0..230) along the slider.
int Range_Value(int offset, int maximum);
// The two lines of the question a mode asks ("" for an unknown mode).
std::array<std::string, 2> Range_Question(int mode, const TItem* item, int price);
