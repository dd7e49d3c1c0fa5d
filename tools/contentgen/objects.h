// Map objects (strips A, B, C), wall decals and trees.
#pragma once
#include "art.h"

namespace cg {
void AddObjectArt(ImageRegistry& r);
}
