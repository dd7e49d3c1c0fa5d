// An item with every stored field set to a value of its own, so that a field lost
// or swapped on the way through a file shows.
#pragma once
#include "items/item.h"

namespace qtest {

TItem Full_Item();

}  // namespace qtest
