#include "support/story_tactics.h"

namespace qtest {

namespace {

// A magick user's spell reaches as far as a bow: she stops where it reaches and casts
// while the foe comes, her few hit points kept for what gets through; one blow of a
// strong foe takes the rest of her two fifths, so she drinks below half. A healer's
// cudgel is all she has once her mana is spent: she goes to the mercenaries by day.
constexpr TTactics kTactics[] = {
    {.Class = "Fighter", .Weapon = "Iron Short Sword", .Ammo = "", .Spell = "", .Feed = 1,
     .Locks_Then_Blade = 0, .Alert_Shooting = 2, .Bow = false, .Stops_Bombthugs = false,
     .Lights_Torch = false, .Heals_Self = false, .Slow_Blade = false, .Back_To_Wall = false,
     .Drink_Below = 40, .Greater_First = false, .Naps = false, .Arm = "", .Shops = false,
     .Fights_By_Day = false, .Cures_After_Tomb = false, .Takes_Tithe = false,
     .Scavenges = false, .Spire_Stores = false},
    {.Class = "Rogue", .Weapon = "", .Ammo = "", .Spell = "", .Feed = 2,
     .Locks_Then_Blade = 15, .Alert_Shooting = 2, .Bow = false, .Stops_Bombthugs = false,
     .Lights_Torch = true, .Heals_Self = false, .Slow_Blade = true, .Back_To_Wall = true,
     .Drink_Below = 40, .Greater_First = false, .Naps = false, .Arm = "Iron Dagger",
     .Shops = true, .Fights_By_Day = true, .Cures_After_Tomb = true, .Takes_Tithe = true,
     .Scavenges = true, .Spire_Stores = true},
    {.Class = "Ranger", .Weapon = "Birch Short Bow", .Ammo = "Arrow", .Spell = "", .Feed = 2,
     .Locks_Then_Blade = 0, .Alert_Shooting = 5, .Bow = true, .Stops_Bombthugs = false,
     .Lights_Torch = false, .Heals_Self = false, .Slow_Blade = false, .Back_To_Wall = false,
     .Drink_Below = 40, .Greater_First = false, .Naps = false, .Arm = "Birch Short Bow",
     .Shops = true, .Fights_By_Day = false, .Cures_After_Tomb = true, .Takes_Tithe = true,
     .Scavenges = false, .Spire_Stores = false},
    {.Class = "Magick User", .Weapon = "", .Ammo = "", .Spell = "Fire Dart", .Feed = 5,
     .Locks_Then_Blade = 0, .Alert_Shooting = 5, .Bow = false, .Stops_Bombthugs = true,
     .Lights_Torch = false, .Heals_Self = false, .Slow_Blade = false, .Back_To_Wall = true,
     .Drink_Below = 50, .Greater_First = true, .Naps = true, .Arm = "", .Shops = false,
     .Fights_By_Day = false, .Cures_After_Tomb = false, .Takes_Tithe = false,
     .Scavenges = false, .Spire_Stores = true},
    {.Class = "Healer", .Weapon = "", .Ammo = "", .Spell = "Fleshboil", .Feed = 6,
     .Locks_Then_Blade = 0, .Alert_Shooting = 2, .Bow = false, .Stops_Bombthugs = false,
     .Lights_Torch = false, .Heals_Self = true, .Slow_Blade = false, .Back_To_Wall = true,
     .Drink_Below = 40, .Greater_First = false, .Naps = true, .Arm = "", .Shops = false,
     .Fights_By_Day = true, .Cures_After_Tomb = false, .Takes_Tithe = true,
     .Scavenges = false, .Spire_Stores = true},
};

}  // namespace

const TTactics& Tactics_Of(const std::string& cls) {
  for (const TTactics& t : kTactics)
    if (cls == t.Class) return t;
  return kTactics[0];
}

}  // namespace qtest
