// Derived statistics of the player: NET_* values, maxima, damage, armour, to-hit,
// resistances, weight and encumbrance, recomputed by TEntity::Update_Stats.
#pragma once

// Multiplies by a factor written as a decimal but held in single precision: the
// float is widened, the product formed in double and truncated toward zero (so
// 10 x 0.7 gives 6, as 0.7f lies just below 0.7). Saturates at the int range.
int Mul_Trunc(double value, float factor);
// Truncates toward zero, saturating at the int range.
int Trunc_Int(double value);

// 0 no penalty; 1 light armour worn without the light-armour skill; 2 heavy armour
// without its skill, or a shield without the shields skill. Reads Player and
// Player_Inventory.
int Check_For_Armor_Skill();
