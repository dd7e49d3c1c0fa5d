// Combat: the creatures' turn, blows and their results, creature spells, the player's
// death screen.
#pragma once
#include <memory>
#include <string>
#include <vector>

class TEntity;
using EntityPtr = std::shared_ptr<TEntity>;

// The creatures' turn: every creature near the player starts its action; ends with
// Advance_Stage. Always 0.
int Entity_Turn();

// value x factor, worked in single precision and truncated toward zero: the running
// to-hit and damage values are cut after every factor.
int Mul_Trunc(int value, float factor);

// One blow (melee, or a projectile that has arrived) of attacker at defender. Always 0.
int AI_Attack(const EntityPtr& attacker, const EntityPtr& defender);

// A creature's spell reaching its target. Always 0.
int NPCSpell(const EntityPtr& caster, const EntityPtr& target);

// The player's death screen; ends the game and returns once a new one runs. Always 0.
int Death_Sequence();

// Calls of blows, creature spells and the stand-ins of spells, projectiles and object
// damage, oldest first, so tests can see what an action did and when.
struct TStandInCall {
  std::string What;             // "AI_Attack", "NPCSpell", "TLinePlot", "Cast_Spell", ...
  const TEntity* By = nullptr;  // the acting character, when there is one
  const TEntity* At = nullptr;  // its target creature, when there is one
  int Tile = 0;                 // the target cell, or the amount
  std::string Name;             // projectile name
  int Tick = 0;                 // Sys.TGTicks at the call
};
const std::vector<TStandInCall>& Stand_In_Log();
void Log_Stand_In(TStandInCall call);
void Reset_Stand_In_Log();
