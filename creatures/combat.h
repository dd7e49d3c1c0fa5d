// Combat: the creatures' turn, blows and their results, death. Stand-ins until the
// combat rules land; they do the least that keeps turns and actions moving.
#pragma once
#include <memory>

class TEntity;
using EntityPtr = std::shared_ptr<TEntity>;

// The creatures' turn: every creature near the player starts its action; ends with
// Advance_Stage. Always 0.
int Entity_Turn();

// One blow (melee, or a projectile that has arrived) of attacker at defender. Always 0.
int AI_Attack(const EntityPtr& attacker, const EntityPtr& defender);

// A creature's spell reaching its target. Always 0.
int NPCSpell(const EntityPtr& caster, const EntityPtr& target);

// The player's death screen; ends the game and returns once a new one runs. Always 0.
int Death_Sequence();
