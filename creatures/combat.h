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
// Whether a creature at column ex, row ey is near enough to the player at px, py to act
// in the creatures' turn (about his screen); the others only count down their effects.
bool Near_Enough_To_Act(int px, int py, int ex, int ey);

// value x factor, worked in single precision and truncated toward zero: the running
// to-hit and damage values are cut after every factor.
int Mul_Trunc(int value, float factor);

// The parts of a blow that need no live fight, each as AI_Attack plays it, so that what
// plays fights out without one (the difficulty curve) uses the same rules.
// What a blow's chance reads of the two sides and of the shot.
struct TBlowOdds {
  int ToHit = 0, AR = 0;  // the attacker's net to-hit, the target's net armour
  bool Stunned = false;   // the target's effects
  bool OffBalance = false;
  bool Entangled = false;
  bool Invisible = false;
  bool Chameleon = false;
  bool PointBlankBow = false;  // a bow shot at a target beside the archer
  int Range = 0;               // pixels from attacker to target
  bool EyeFungus = false;      // the attacker's partial blindness
  bool SeesDark = false;       // the attacker sees in the dark
  int TargetLum = 255;         // the light the target stands in
};
// The chance in a hundred that the blow lands (2..98); `mods`, when given, receives the
// modifiers that applied, each after ", ".
int Blow_Chance(const TBlowOdds& o, std::string* mods = nullptr);
// Whether the target's dodge turns a blow from beside it (one draw when it may).
bool Blow_Dodged(int dodgeSkill, bool paralysed, int range);
// The damage roll of a blow that landed: a third of the base damage to all of it, at least 1.
int Blow_Damage_Roll(int baseDamage);
// Whether the Nefarious axiom's savage blow doubles the roll (one draw for that axiom).
bool Blow_Savage(const std::string& axiom);
// Whether the blow is critical: the player at the weapon's skill in 150, a creature one
// time in 30.
bool Blow_Critical(bool byPlayer, int weaponSkill);
// Whether the target's damage reduction halves the blow (one draw when it has any).
bool Blow_Halved(int damageRed);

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
