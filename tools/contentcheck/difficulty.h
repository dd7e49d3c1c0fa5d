// The difficulty curve: for each step of the story, the level a player can have by
// then, and whether every fight the step requires is won by a character of that level of
// each class, played out a thousand times with the game's own combat rules and draws.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "items/item.h"
#include "tools/contentcheck/report.h"

namespace cc {

// One row of the creature table, as the fights need it.
struct TFoeSheet {
  int id = 0;
  std::string name;
  int align = 0, hp = 0, ar = 0, toHit = 0, dmg = 0, xp = 0, ability = 0;
  int range = 60;  // pixels: a blow or cast starts when the target is nearer
  float speed = 0;
  int resE = 0, resT = 0, resM = 0;
  bool opensDoors = false;
  std::string attack;  // "ACTION_MELEE", "ACTION_CAST", ...
};
// Rows by ID from the creature table's text; rows that do not read are left out.
std::map<int, TFoeSheet> Read_Foe_Sheets(const std::string& creatureText);

// What a character's blows and spells come to with one set of ailments and with its
// weapon in hand or gone (darts thrown, arrows shot).
struct TBlowStats {
  int toHit = 0, ar = 0, baseDamage = 0, bonusDamage = 0, damageRed = 0;
  int critSkill = 0;               // the weapon's skill: a blow is critical at skill in 150
  int spellFocus = 0;              // realm skill + concentration / 5
  int hpEvery = 60, mpEvery = 40;  // turns for a hit point, a mana point
};
enum class TWeapon { Melee, Bow, Thrown };
constexpr int kSickStates = 16;  // the first four diseases, caught or not
// A character at a level, as its blows and spells work out under the rules.
struct TFighter {
  std::string cls, axiom;
  int level = 1;
  int hp = 0, mp = 0;
  // [0] the weapon in hand, [1] hands bare; by the diseases caught (bit d-1: disease d).
  TBlowStats stats[2][kSickStates];
  TWeapon weapon = TWeapon::Melee;
  int ammo = 0;       // arrows in the quiver, or darts in the hand
  int dodge = 0;      // the dodge skill as the blow reads it (the skill, not the net figure)
  bool torch = true;  // a bow leaves no hand for a torch
  int magRes = 0, elmRes = 0, toxRes = 0, disRes = 0;
  // The class's attack spell at the best level its realm skill allows (none: empty).
  std::string spell;
  int spellLevel = 0, spellCost = 0;
  bool spellFire = false;  // fire (elements), else magick
  // Potions carried: hit points each gives back, mana points, poison cured, and the
  // worst disease each cures.
  std::vector<int> heals, manas, serums, cures;
};
// The character a first-time player makes in the editor for a class: the dice's middle
// roll for every attribute, the first origin and the first axiom of their rows, the 15
// attribute points into what feeds the class's fighting, and the 20 skill points into
// the class's own skills, each click by the editor's rules (a new skill 3 points, a level
// 1, five levels at most in one run; the class skill's first level free).
struct TMadeSkill {
  int skill = 0, level = 0;
};
struct TMadeCharacter {
  const char* cls;
  const char* origin;
  const char* axiom;
  int roll;              // every die
  int points[3];         // the attributes that take five points each
  TMadeSkill skills[4];  // the levels it ends with, the class skill first
};
const std::vector<TMadeCharacter>& Made_Characters();
// Makes `made` in the editor, by its steps, into Player with the editor's clothes.
// Empty `error` on success; a point left over or spent twice is an error.
void Make_In_Editor(const TMadeCharacter& made, std::string& error);

// Whom the curve plays: a pre-made character file, or one made in the editor. `label`
// names it in the curve's lines ("Fighter", "Made Fighter").
struct TWho {
  std::string label;
  std::string premade;  // the file, when pre-made
  const TMadeCharacter* made = nullptr;
};
// The five pre-made characters of workDir/data and the five made in the editor.
std::vector<TWho> Everyone(const std::string& workDir);

// The pre-made character of `premadePath` raised to `level` (each level: three skill
// points into the class's fighting skill, three attribute points into what feeds it,
// the hit and mana points of a level-up), with its class kit and `gear` (item sheet
// names: worn where they fit, potions carried). Empty `error` on success.
// A weapon in `gear` whose skill the character lacks is taken only into an empty hand
// (the start chest's spare blade).
TFighter Make_Fighter(const std::string& premadePath, int level,
                      const std::vector<std::string>& gear, std::string& error);
TFighter Make_Fighter(const TWho& who, int level, const std::vector<std::string>& gear,
                      std::string& error);

// One row of the creature table as a fight meets it, and how far off it comes (cells).
struct TFoe {
  TFoeSheet sheet;
  int cells = 5;
  bool joins = false;  // walks in from elsewhere on hearing the fight, whatever "at once" says
};
// A fight: the foes in the order they are met; at most `atOnce` come at a time (0: all),
// the next when one falls; `successors`: each comes out of the one before when it dies,
// where it fell. `lum`: the light of the map (the mean of its colour).
struct TBattle {
  std::vector<TFoe> foes;
  int atOnce = 0;
  bool successors = false;
  int lum = 255;
  // Where the character holds its ground with its back to a wall: no more foes stand
  // beside it at once than open cells touch it, and those that come after wait behind
  // for a place; the character waits there for them rather than stepping out (0: it
  // meets them in the open, and goes to them).
  int beside = 0;
};
// How a character stands between fights.
struct TBody {
  int hp = 0, mp = 0, poison = 0, sick = 0, ammo = 0;
  std::vector<int> heals, manas, serums, cures;
};
TBody Fresh(const TFighter& p);
// One fight played out turn by turn with the game's draws: the character acts (a blow,
// a shot, a cast, a step or a potion), then every foe takes one step or starts one blow
// or cast, which lands before the character can strike that foe again. False when the
// character dies, in the fight or of the poison it leaves.
bool Play_Fight(const TFighter& p, const TBattle& b, TBody& body);
// A rest until whole, after a cure for the diseases caught when one is carried that reaches
// them: the camp's party comes when the game's countdown runs out, with
// what has come back by then, and is fought; then the rest goes on. `level` draws the
// party, `quiet` maps send none. False when the character dies.
bool Rest(const TFighter& p, TBody& body, const std::map<int, TFoeSheet>& sheets, bool quiet);
// The share of `runs` plays of a fight, from a fixed seed, that the character lives.
double Win_Share(const TFighter& p, const TBattle& b, int runs);

// A character wins a fight it needs when it lives in at least this share of plays.
constexpr double kWinShare = 0.95;
constexpr int kRuns = 1000;

// A fight a step requires: the hostile creatures standing on map `map` within columns
// c0..c1 and rows r0..r1.
struct TFightSpec {
  std::string what, map;
  int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  int atOnce = 0;
  std::vector<int> extra;   // creatures the game makes there (by ID), beside those placed
  bool successors = false;  // each extra comes out of the one before when it dies
  // The cell a player holds against them, its back to a wall, when the fight comes to
  // him (-1: he meets them where they stand).
  int standColumn = -1, standRow = -1;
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

// Whether a player who has fought on the cells `from` finds a camp no party reaches: a
// walk of at most 60 steps (keeping out of `avoid`, the next fight's area, when given) to
// a cell where a tent stands, with none of `watchers` on the screen and not one cell round
// it that the game would set a party's creature on (the floor, the walls and the sight
// of `Camp_Encounter_Cell_Fit`). The game draws the party, finds nowhere to put it, and
// the rest goes on.
bool Safe_Camp(const TMapData& map, const std::vector<int>& from, const int* avoid,
               const std::vector<int>& watchers);

// How many of one fight's foes, standing on `cells`, come at once: those that hear one
// another (a blow is heard 450 pixels off) and can walk to one another come together,
// whatever a player means to take one at a time. The largest such company.
int Come_At_Once(const TMapData& map, const std::vector<int>& cells, bool opensDoors);

// Which of the creatures standing on `cells` (opening doors where `opensDoors` says so)
// walk into the fight with the foes standing on `fight` while it lasts: the player fights
// among those foes and on the open floor within five steps of them, where he meets them;
// a creature that hears him anywhere there (a blow is heard 450 pixels off) comes when a
// walk of at most `steps` brings it there. The indexes of those that come; a foe of the
// fight itself is none of them.
std::vector<std::size_t> Joiners(const TMapData& map, const std::vector<int>& fight,
                                 const std::vector<int>& cells, const std::vector<bool>& opensDoors,
                                 int steps);
// The steps a creature walks while a fight lasts: the walk that brings a foe in.
constexpr int kJoinSteps = 20;

// The open cells beside `cell` of the map, where a creature can stand to strike at whoever
// holds it; -1 when the cell itself is no open floor.
int Open_Beside(const TMapData& map, int cell);

struct TStepSpec {
  std::string name;
  std::vector<int> quests;         // quests a player has finished before the step
  std::vector<TFightSpec> fights;  // what the step requires
  std::vector<std::string> gear;   // what the kit and the story have given by then
  std::vector<std::string> buys;   // what a player buys for it (mana only for a caster)
  std::string shop;                // the merchants on the way before it; empty: none
};
// The story's steps, in order.
const std::vector<TStepSpec>& Story_Steps();

// Gold on the story's way: in hand from step `from` on (a toll: negative), lying in the
// object at column `x`, row `y` of map `map`, behind lock `lock` of the object at
// `lockX`, `lockY` (0, 0: the gold's own) unless `key` (a key the story gives) opens it.
// The checker holds the maps to it.
struct TGold {
  int from = 0, amount = 0;
  std::string what, map;
  int x = 0, y = 0, lock = 0;
  bool key = false;
  int lockX = 0, lockY = 0;
};
const std::vector<TGold>& Gold_On_The_Way();

// A class's purse through the story: before each step, the gold in hand, what it buys
// for the step at the price the trade screen asks of it (twice the value without
// Mercantile), and what it cannot pay for. `listPrices` prices at the value instead.
struct TPurseStep {
  int gold = 0;  // in hand at the merchants, before buying
  std::vector<std::string> bought, unpaid;
  int spent = 0;
};
// Gold behind a lock counts only for a class whose kit holds a lock pick and that has
// the Pick Locks skill, with a chance above nothing.
std::vector<TPurseStep> Purse(const std::string& premadePath, bool listPrices, std::string& error);
std::vector<TPurseStep> Purse(const TWho& who, bool listPrices, std::string& error);

// Every step: its expected level from the experience of the quests before it and of
// the fights of the steps before it, and each of its fights won by every pre-made
// character of workDir/data and every character made in the editor, raised to that
// level. `table`, when given, receives one
// line per step and class for the docs.
void Check_Difficulty(const std::string& workDir, const std::vector<TMapFile>& maps,
                      const std::string& creatureText, TReport& report,
                      std::vector<std::string>* table = nullptr);

// Puts an item into the first equipment slot of the player's inventory that takes its
// category; false when it has none or the item is not one (an empty record).
bool Wear(const ItemPtr& it);

}  // namespace cc
