// How each class fights, keeps itself on its feet and spends its purse in the story's
// runs: one row a class, looked up by the class the character's stats window names. A
// character made in the editor plays by its class's row as the pre-made one does.
#pragma once
#include <string>

namespace qtest {

struct TTactics {
  const char* Class;  // as the stats window names it
  // ---- the kit from the warden's coffer
  const char* Weapon;  // taken into the hand ("" none: the kit's weapon is already there)
  const char* Ammo;    // into the quiver ("" none)
  const char* Spell;   // its scroll read and the spell readied as the quick spell ("" none):
                       // the class fights with it while the mana lasts
  // ---- levels
  int Feed;              // the attribute (1 Strength .. 8) every new point goes to
  int Locks_Then_Blade;  // skill points go to Pick Locks up to this, then to the short
                         // blade (0: to the best skill known)
  // ---- fighting
  int Alert_Shooting;    // cells off a foe stops a walk while the bow or the spell is
                         // ready (2 for a blade)
  bool Bow;              // the bow while arrows last, the knife without; steps back out of
                         // a walker's reach to shoot, and closes in only to a clear shot
  bool Stops_Bombthugs;  // strikes a coming bombthug before its blast can reach
  bool Lights_Torch;     // lights a spare torch for a fight in the dark, and buys torches
  bool Heals_Self;       // Divine Heal below half and Leatherskin on in a fight; learns both
  bool Slow_Blade;       // a blade slow against the strong: breaks off from the Hive Queen
                         // when spent, goes on whole and by day after the tomb, and before
                         // the Spire's guards goes back for elixirs
  bool Back_To_Wall;     // meets the Spire's sixteen guards from a corner
  // ---- potions, rest and the purse
  int Drink_Below;       // drinks an elixir in a fight below this share of its hit points,
                         // in percent
  bool Greater_First;    // the greater elixir when the wound is more than the lesser heals
  bool Naps;             // rests in short naps, camping again after each (mana is slow)
  const char* Arm;       // bought again at the smithy when acid has eaten it ("" none)
  bool Shops;            // stocks up at Aridell's shops whenever the way passes them
  bool Fights_By_Day;    // waits for day before the mercenaries of Camp Thorndike
  bool Cures_After_Tomb; // drinks a cure for the tomb's fever before the road on
  bool Takes_Tithe;      // takes the tithe chest's gold on the way out of Shadowmirk
  bool Scavenges;        // takes up the stores the foes leave (the mercenaries' medicine,
                         // the goblins' cart and the gate-wardens' stores), no shop beyond
  bool Spire_Stores;     // takes the Spire's stores by the Warren's stair before Gramuk
};

// The row of the class the stats window names, the fighter's for a class without one.
const TTactics& Tactics_Of(const std::string& cls);

}  // namespace qtest
