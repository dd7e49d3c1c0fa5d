// The difficulty curve: for each step of the story, the level a player can have by
// then, and whether every fight the step requires is won by a character of that level of
// each class, worked out from the game's own combat rules as expected values.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/contentcheck/report.h"

namespace cc {

// One row of the creature table, as the fights need it.
struct TFoeSheet {
  int id = 0;
  std::string name;
  int align = 0, hp = 0, ar = 0, toHit = 0, dmg = 0, xp = 0, ability = 0;
  float speed = 0;
  int resE = 0, resT = 0, resM = 0;
  bool opensDoors = false;
  std::string attack;  // "ACTION_MELEE", "ACTION_CAST", ...
};
// Rows by ID from the creature table's text; rows that do not read are left out.
std::map<int, TFoeSheet> Read_Foe_Sheets(const std::string& creatureText);

// A character at a level, as its blows and spells work out under the rules.
struct TFighter {
  std::string cls;
  int level = 1;
  int hp = 0, mp = 0;
  int toHit = 0, ar = 0, baseDamage = 0, bonusDamage = 0, damageRed = 0, dodge = 0;
  int critSkill = 0;  // the weapon's skill: a blow is critical at skill in 150
  bool bow = false;   // shoots: free shots while foes close in, point-blank after
  int magRes = 0, elmRes = 0, toxRes = 0;
  // The class's attack spell at the best level its realm skill allows (none: empty).
  std::string spell;
  int spellLevel = 0, spellCost = 0, spellFocus = 0;
  bool spellFire = false;  // fire (elements), else magick
  int healing = 0;         // hit points the potions carried give back
  int manaPotions = 0;     // mana points the potions carried give back
  int antidote = 0;        // points of poison the serums carried cure
};
// The pre-made character of `premadePath` raised to `level` (each level: three skill
// points into the class's fighting skill, three attribute points into what feeds it,
// the hit and mana points of a level-up), with its class kit and `gear` (item sheet
// names: worn where they fit, potions counted). Empty `error` on success.
TFighter Make_Fighter(const std::string& premadePath, int level,
                      const std::vector<std::string>& gear, std::string& error);

// Expected damage per round of a character against a foe, and of a foe against it.
double Player_Damage(const TFighter& p, const TFoeSheet& f, bool adjacent, bool spell,
                     int adjacentFoes);
// A foe's counts the poison its blows leave (every point of it takes a hit point in
// time); Foe_Poison is that share.
double Foe_Damage(const TFoeSheet& f, const TFighter& p);
double Foe_Poison(const TFoeSheet& f, const TFighter& p);

// A fight: the foes come at most `atOnce` at a time (0: all at once) and the character
// strikes them one by one, casting while it has mana and that does more.
struct TOutcome {
  double rounds = 0, taken = 0, pool = 0;
  double poison = 0;  // the poison the blows left, before the serums carried cured it
  bool won = false;
};
TOutcome Fight(const TFighter& p, const std::vector<TFoeSheet>& foes, int atOnce);

// A character wins a fight it needs when the expected damage it takes leaves a third of
// its hit points and healing for bad luck.
constexpr double kReserve = 1.0 / 3.0;

// A fight a step requires: the hostile creatures standing on map `map` within columns
// c0..c1 and rows r0..r1.
struct TFightSpec {
  std::string what, map;
  int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  int atOnce = 0;
  std::vector<int> extra;  // creatures the game makes there (by ID), beside those placed
};
// How two fights of a step, one after the other on one map, stand to each other: the
// foes of the second can walk to the first while it is fought (they come together, as
// one fight); or they cannot, but no camp can be pitched between them out of the
// second's sight (fought in turn, what the first took not rested off); or apart.
enum class TJoin { Together, InTurn, Apart };
// `first` and `second` are the cells of the two fights' foes, `secondArea` the second
// fight's area (c0, r0, c1, r1); `secondOpensDoors` when any foe of the second opens doors.
TJoin Join_Of(const TMapData& map, const std::vector<int>& first, const std::vector<int>& second,
              const int secondArea[4], bool secondOpensDoors);

// How many of one fight's foes, standing on `cells`, come at once: those that hear one
// another (a blow is heard 450 pixels off) and can walk to one another come together,
// whatever a player means to take one at a time. The largest such company.
int Come_At_Once(const TMapData& map, const std::vector<int>& cells, bool opensDoors);

struct TStepSpec {
  std::string name;
  std::vector<int> quests;         // quests a player has finished before the step
  std::vector<TFightSpec> fights;  // what the step requires
  std::vector<std::string> gear;   // what the kit and the story have given by then
};
// The story's steps, in order.
const std::vector<TStepSpec>& Story_Steps();

// Every step: its expected level from the experience of the quests before it and of
// the fights of the steps before it, and each of its fights won by every pre-made
// character of workDir/data raised to that level. `table`, when given, receives one
// line per step and class for the docs.
void Check_Difficulty(const std::string& workDir, const std::vector<TMapFile>& maps,
                      const std::string& creatureText, TReport& report,
                      std::vector<std::string>* table = nullptr);

}  // namespace cc
