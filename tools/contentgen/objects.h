// Map objects (strips A, B, C), wall decals and trees.
#pragma once
#include "art.h"

namespace cg {
void AddObjectArt(ImageRegistry& r);
// Each object picture number given twice, as a sentence; empty when each is given once.
std::vector<std::string> ObjectNumberFaults();
}
