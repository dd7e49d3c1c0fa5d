// The bodies of the spell resolution, one per spell name, and the rules they share.
// Each returns true to run to the resolution's common end (the pending cast is
// emptied) and false for an early stop (the casting action empties it later).
#pragma once
#include <array>
#include <string>

#include "creatures/spells.h"

class TEntity;

namespace spellbody {

// "This spell must be focused on a living creature." with the refusal sound.
void No_Creature(const std::string& sound);
// A spell hurts a creature: peaceful ones turn angry, and harming any creature that
// is not hostile is a crime.
void Harm(TEntity& target);
// The target's save vs magick: a draw below its magic resistance.
bool Saves_Vs_Magick(const TEntity& target);
// The cells a tile index names, inside the map grid.
bool On_Grid(int tile);

// Protective and self-enhancing spells.
bool Self_Effect(TSpell& s);
bool Bless(TSpell& s);
bool Reveal_Map(TSpell& s);
// Healing, curing and control.
bool Cure_Disease(TSpell& s);
bool Detox(TSpell& s);
bool Dehex(TSpell& s);
bool Divine_Heal(TSpell& s);
bool Charm(TSpell& s);
bool Dancing_Lights(TSpell& s);
bool Entangle(TSpell& s);
// Attack spells.
// The nine cells Compress Atmosphere strikes around `tile`, in order.
std::array<int, 9> Compress_Cells(int tile);
bool Compress_Atmosphere(TSpell& s);
bool Deep_Freeze(TSpell& s);
bool Fireball(TSpell& s);
bool Fire_Dart(TSpell& s);
bool Fleshboil(TSpell& s);
// Lore, locks, traps and portals.
bool Lore(TSpell& s);
bool Lock_Melt(TSpell& s);
bool Trapkill(TSpell& s);
bool Portal_Set(TSpell& s);
bool Portal_Recall(TSpell& s);
// Harmful and turning spells.
bool Poison_Spray(TSpell& s);
bool Smite(TSpell& s);
bool Sunder_Flesh(TSpell& s);
bool Mass_Boil(TSpell& s);
bool Supernova(TSpell& s);
bool Sonic_Blast(TSpell& s);
bool Turn_Undead(TSpell& s);

}  // namespace spellbody
