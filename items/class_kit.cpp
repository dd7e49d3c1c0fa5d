#include "items/class_kit.h"

// Each kit matches the skill its class starts with (swords, locks, the two realms of
// magick and bows); the scrolls are marked known so the player can read them at once.
const TClassKit Class_Kits[CLASS_KIT_TOTAL] = {
    {"Fighter", {"Iron Short Sword", 0, 0}, {"", 0, 0}},
    {"Rogue", {"Lock Pick", 3, 0}, {"", 0, 0}},
    {"Healer", {"Scroll of Fleshboil", 0, 1}, {"", 0, 0}},
    {"Magick User", {"Scroll of Fire Dart", 0, 1}, {"", 0, 0}},
    {"Ranger", {"Birch Short Bow", 0, 0}, {"Arrow", 40, 0}},
};

const TClassKit* Find_Class_Kit(const std::string& cls) {
  for (const TClassKit& k : Class_Kits)
    if (cls == k.Class) return &k;
  return nullptr;
}
