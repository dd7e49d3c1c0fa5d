// The difficulty curve. A blow's chance, its damage roll, criticals, dodging, damage
// reduction, the attack spells, their mana and their failure beside foes follow the
// rules the game plays by; the character is the game's own record, raised and equipped,
// and its figures come from its own Update_Stats. What the fight adds is expectation:
// foes come as the step's table says and strike every round.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "core/text_tables.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "items/item.h"
#include "tools/contentcheck/difficulty.h"
#include "ui/char_editor.h"
#include "world/camp.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace cc {

namespace {

// The mean of a blow's roll: uniform from a third of the damage to all of it, at least 1.
double Mean_Roll(int damage) {
  const int lo = damage / 3, hi = std::max(lo, damage);
  double sum = 0;
  for (int v = lo; v <= hi; ++v) sum += std::max(1, v);
  return sum / (hi - lo + 1);
}

double Chance(int toHit) {
  return std::clamp(toHit, 2, 98) / 100.0;
}

// A save succeeds when a roll of 1..100 falls below the resistance.
double Saved(int resistance) {
  return std::clamp(resistance - 1, 0, 100) / 100.0;
}

struct TClassPlan {
  const char* cls;
  int skill;    // the fighting skill that takes the level-up's skill points
  int attr[3];  // the attributes that take its attribute points
  const char* spell;
};
enum { STR = 1, DEX = 2, END = 3, SPD = 4, INT = 5, WIS = 6, PER = 7, CON = 8 };
const TClassPlan kPlans[] = {
    {"Fighter", SKILL_WEAPON_SWORD, {STR, DEX, END}, ""},
    {"Rogue", SKILL_WEAPON_SHORT_BLADE, {DEX, STR, END}, ""},
    {"Ranger", SKILL_WEAPON_BOW, {DEX, CON, END}, ""},
    {"Magick User", SKILL_ARCANE_ELEMENTAL, {PER, INT, END}, "Fire Dart"},
    {"Healer", SKILL_ARCANE_DIVINATION, {PER, WIS, END}, "Fleshboil"},
};

int Script_Number(const std::string& script, const std::string& word) {
  const auto at = script.find(word + " ");
  return at == std::string::npos ? 0 : std::atoi(script.c_str() + at + word.size() + 1);
}

// Puts an item into the first equipment slot that takes its category.
bool Wear(const ItemPtr& it) {
  // Guard: a sheet without the row forges nothing; the character goes without it.
  if (!it || it->Description.empty()) return false;
  for (int k = 1; k <= EQUIP_SLOT_TOTAL; ++k) {
    if (Accepted_Item[std::size_t(k)] != it->Item_Category) continue;
    ItemPtr& slot = Player_Inventory[std::size_t(SLOT_QUIVER + k - 1)];
    if (it->Item_Category == IC_WEAPON || !slot || slot->Description.empty()) {
      slot = it;
      return true;
    }
  }
  return false;
}

double Held_Weight() {
  double w = 0;
  for (int s : {int(SLOT_WEAPON), int(SLOT_SHIELD), int(SLOT_GAUNTS)})
    if (const ItemPtr& it = Player_Inventory[std::size_t(s)]) w += it->Weight;
  return w;
}

}  // namespace

std::map<int, TFoeSheet> Read_Foe_Sheets(const std::string& creatureText) {
  std::map<int, TFoeSheet> out;
  const std::vector<std::string> lines = Creature_Table_Lines(creatureText);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = Split_Creature_Line(lines[i]);
    if (f.size() < CREATURE_FIELDS) continue;
    auto num = [&f](int column) { return std::atoi(f[std::size_t(column - 1)].c_str()); };
    TFoeSheet s;
    s.name = f[0];
    s.id = num(2);
    s.align = num(10);
    s.hp = num(12);
    s.ar = num(13);
    s.toHit = num(14);
    s.dmg = num(15);
    s.xp = num(16);
    s.speed = float(std::atof(f[16].c_str()));
    s.ability = num(19);
    s.resE = num(20);
    s.resT = num(21);
    s.resM = num(22);
    s.attack = f[23];
    s.opensDoors = num(26) == 1;
    out[s.id] = s;
  }
  return out;
}

TFighter Make_Fighter(const std::string& premadePath, int level,
                      const std::vector<std::string>& gear, std::string& error) {
  TFighter p;
  error.clear();
  Player = TEntity::New();
  Init_Player_Inventory();
  if (Player->Load(premadePath, &error) != 0) {
    if (error.empty()) error = "does not load";
    return p;
  }
  TEntity& e = *Player;
  const TClassPlan* plan = nullptr;
  for (const TClassPlan& c : kPlans)
    if (e.Class == c.cls) plan = &c;
  if (!plan) {
    error = "class \"" + e.Class + "\" has no plan";
    return p;
  }
  // The kit the start chest gives the class.
  if (e.Class == "Fighter") Wear(TItem::Forge_Item("Iron Short Sword", 0));
  if (e.Class == "Ranger") {
    Wear(TItem::Forge_Item("Birch Short Bow", 0));
    if (ItemPtr arrows = TItem::Forge_Item("Arrow", 40)) Player_Inventory[SLOT_QUIVER] = arrows;
  }
  // Levels: each gives three skill points and three attribute points.
  for (int l = 2; l <= level; ++l) {
    e.SKILL[std::size_t(plan->skill)] += 3;
    for (int a : plan->attr) ++e.ATTRIBUTE[std::size_t(a)];
    const auto [hp, mp] = Level_Gains(e.Class, 1);
    e.GROSS_HP += hp;
    e.GROSS_MP += mp;
  }
  for (const std::string& name : gear) {
    const ItemPtr it = TItem::Forge_Item(name, 0);
    if (!it || it->Description.empty()) {
      error = "gear \"" + name + "\" is not on the item sheet";
      return p;
    }
    if (it->Item_Category == IC_POTION) {
      p.healing += Script_Number(it->Script, "heal");
      p.manaPotions += Script_Number(it->Script, "restore");
      static constexpr int kCured[7] = {0, 10, 20, 40, 80, 160, 320};
      p.antidote += kCured[std::clamp(Script_Number(it->Script, "cure_poison"), 0, 6)];
      continue;
    }
    const int req = it->Skill_Req;
    if (req >= 1 && req <= SKILL_TOTAL && e.SKILL[std::size_t(req)] == 0) continue;
    if (it->Item_Category == IC_WEAPON) {
      const ItemPtr& held = Player_Inventory[SLOT_WEAPON];
      if (held && !held->Description.empty() && held->Skill_Req != req) continue;
    }
    Wear(it);
  }
  e.Update_Stats();
  p.cls = e.Class;
  p.level = level;
  // A spell cannot be cast beside foes with more in the hands than a third of the
  // strength; a caster puts such a weapon away and casts.
  if (*plan->spell) {
    const SpellPtr s = TSpell::Fetch_Spell(plan->spell, 1);
    if (s) {
      const int realm =
          s->Realm == REALM_DIVINATION ? SKILL_ARCANE_DIVINATION : SKILL_ARCANE_ELEMENTAL;
      for (int l = 6; l >= 1; --l)
        if (s->Skill_Req(l) <= e.NET_SKILL[std::size_t(realm)]) {
          p.spell = plan->spell;
          p.spellLevel = l;
          p.spellCost = s->Mana_Cost(l);
          break;
        }
      p.spellFire = s->Realm == REALM_ELEMENTAL;
      if (!p.spell.empty() && Held_Weight() > double(e.NET_ATT[STR] / 3)) {
        Player_Inventory[SLOT_WEAPON] = TItem::New();
        e.Update_Stats();
      }
      p.spellFocus = e.NET_SKILL[std::size_t(realm)] + e.NET_ATT[CON] / 5;
    }
  }
  const ItemPtr& weapon = Player_Inventory[SLOT_WEAPON];
  const int ws = weapon && !weapon->Description.empty() ? weapon->Skill_Req : 0;
  p.bow = ws == SKILL_WEAPON_BOW;
  p.hp = e.MAX_HP;
  p.mp = e.MAX_MP;
  p.toHit = e.NET_ToHit;
  p.ar = e.NET_AR;
  p.baseDamage = e.Base_Damage;
  p.bonusDamage = e.Bonus_Damage;
  p.damageRed = e.DamageRed;
  p.dodge = e.NET_SKILL[SKILL_DODGE];
  p.critSkill = ws >= 1 && ws <= SKILL_TOTAL ? e.NET_SKILL[std::size_t(ws)] : 0;
  p.magRes = e.NET_MAG_RESIST;
  p.elmRes = e.NET_ELM_RESIST;
  p.toxRes = e.NET_TOX_RESIST;
  return p;
}

double Player_Damage(const TFighter& p, const TFoeSheet& f, bool adjacent, bool spell,
                     int adjacentFoes) {
  if (spell) {
    if (p.spell.empty()) return 0;
    // A cast beside foes fails when 1..20 falls below 10 + 2 per foe - focus.
    const double fail = adjacentFoes > 0
                            ? std::clamp((9.0 + 2 * adjacentFoes - p.spellFocus) / 20.0, 0.0, 1.0)
                            : 0.0;
    const double roll = p.spellLevel * 3.0;  // 2 to 4 per level
    return roll * (1 - fail) * (1 - Saved(p.spellFire ? f.resE : f.resM));
  }
  // The ethereal take no harm from a blow without bonus damage.
  if (f.id == 20 && p.bonusDamage == 0) return 0;
  int toHit = 3 * p.toHit - 2 * f.ar + 50;
  if (p.bow && adjacent) toHit = int(float(toHit) * 0.6f);
  const double blow = Mean_Roll(p.baseDamage) + p.bonusDamage;
  const double critical = std::min(1.0, p.critSkill / 150.0);
  return Chance(toHit) * blow * (1 + critical);
}

namespace {

// Every point of poison takes a hit point, one every third turn, until it runs out or
// is cured; renewed poison adds to what is left. A blow that lands poisons one time in
// three with 11 to 20 points, venom one time in four with 41 to 60; a save against
// toxins (the resistance in a hundred) turns it.
double Poison_Per_Blow(const TFoeSheet& f, const TFighter& p) {
  const double kept = 1 - std::clamp(p.toxRes, 0, 100) / 100.0;
  if (f.ability == 1) return (1.0 / 3) * 15.5 * kept;
  if (f.ability == 4) return (1.0 / 4) * 50.5 * kept;
  return 0;
}

}  // namespace

double Foe_Damage(const TFoeSheet& f, const TFighter& p) {
  if (f.attack == "ACTION_CAST") {
    double roll = 0;
    bool magick = false;
    switch (f.id) {
      case 15:
        roll = 11.5, magick = true;
        break;
      case 52:
        roll = 3 * 4.5, magick = true;
        break;
      case 75:
        roll = 6 * 4.5, magick = true;
        break;
      case 80:
        roll = 2 * 4.5;
        break;
      case 83:
        roll = 5 * 8.5;
        break;
      default:
        roll = 3 * 6.0;
        break;  // 84, 87, 94
    }
    return roll * (1 - Saved(magick ? p.magRes : p.elmRes));
  }
  double hit = Chance(3 * f.toHit - 2 * p.ar + 50);
  if (f.attack == "ACTION_MELEE") hit *= 1 - std::min(100, p.dodge) / 100.0;
  double blow = Mean_Roll(f.dmg) * (1 + 1.0 / 30);
  blow *= 1 - 0.5 * Saved(p.damageRed);
  return hit * (blow + Poison_Per_Blow(f, p));
}

double Foe_Poison(const TFoeSheet& f, const TFighter& p) {
  if (f.attack == "ACTION_CAST") return 0;
  double hit = Chance(3 * f.toHit - 2 * p.ar + 50);
  if (f.attack == "ACTION_MELEE") hit *= 1 - std::min(100, p.dodge) / 100.0;
  return hit * Poison_Per_Blow(f, p);
}

TOutcome Fight(const TFighter& p, const std::vector<TFoeSheet>& foes, int atOnce) {
  TOutcome o;
  o.pool = p.hp + p.healing;
  if (foes.empty()) {
    o.won = true;
    return o;
  }
  std::vector<double> hp;
  for (const TFoeSheet& f : foes) hp.push_back(f.hp);
  std::vector<int> attacked(foes.size(), 0);
  const int n = int(foes.size());
  const int group = atOnce > 0 ? std::min(atOnce, n) : n;
  double mp = p.mp + p.manaPotions;
  // A shot or a spell meets the first foes while they close in.
  int approach = 0;
  if (p.bow || !p.spell.empty()) {
    float slowest = 10;
    for (int i = 0; i < group; ++i) slowest = std::min(slowest, foes[std::size_t(i)].speed);
    approach = slowest <= 0.5f ? 3 : slowest <= 1.0f ? 2 : 1;
  }
  int first = 0;  // foes before it are dead
  for (int round = 0; round < 1000; ++round) {
    while (first < n && hp[std::size_t(first)] <= 0) ++first;
    if (first >= n) {
      o.rounds = round;
      // The poison left in the blood takes its toll after the fight, less what the
      // serums carried cure.
      o.taken += std::max(0.0, o.poison - p.antidote);
      o.won = o.taken <= o.pool * (1 - kReserve);
      return o;
    }
    const bool closing = round < approach;
    // The engaged: the first `group` foes still alive.
    std::vector<int> engaged;
    for (int i = first; i < n && int(engaged.size()) < group; ++i)
      if (hp[std::size_t(i)] > 0) engaged.push_back(i);
    const int adjacent = closing ? 0 : std::min(8, int(engaged.size()));
    const TFoeSheet& target = foes[std::size_t(engaged.front())];
    double blow = Player_Damage(p, target, !closing, false, adjacent);
    if (mp >= p.spellCost && !p.spell.empty()) {
      const double cast = Player_Damage(p, target, !closing, true, adjacent);
      if (cast > blow) {
        blow = cast;
        mp -= p.spellCost;
      }
    }
    // Paralysis (one hit in three, unless the toxins are resisted) costs 3 to 4 turns.
    double lost = 0;
    if (!closing)
      for (int i : engaged) {
        const TFoeSheet& f = foes[std::size_t(i)];
        if (f.ability != 2) continue;
        lost += Chance(3 * f.toHit - 2 * p.ar + 50) / 3 * (1 - Saved(p.toxRes)) * 3.5;
      }
    hp[std::size_t(engaged.front())] -= blow / (1 + lost);
    if (!closing)
      for (int i : engaged) {
        if (hp[std::size_t(i)] <= 0 && i != engaged.front()) continue;
        const double poison = Foe_Poison(foes[std::size_t(i)], p);
        o.taken += Foe_Damage(foes[std::size_t(i)], p) - poison;
        o.poison += poison;
        // A goblin bombthug's blow costs it 20 of its own hit points.
        if (foes[std::size_t(i)].id == 19) hp[std::size_t(i)] -= 20;
      }
  }
  o.rounds = 1000;
  o.won = false;
  return o;
}

namespace {

// Every cell reached from `from` in at most `steps` steps over the cells `pass` lets through.
std::vector<int> Reach(const std::vector<int>& from, int steps,
                       const std::function<bool(int)>& pass) {
  std::vector<int> depth(MAP_CELLS, -1), out;
  for (int c : from)
    if (c >= 0 && c < MAP_CELLS && depth[std::size_t(c)] < 0) {
      depth[std::size_t(c)] = 0;
      out.push_back(c);
    }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int at = out[i];
    if (depth[std::size_t(at)] >= steps) continue;
    for (int d = 1; d <= 8; ++d) {
      const int to = Neighbour_Tile(at, d);
      if (to < 0 || to >= MAP_CELLS || std::abs(to % MAP_COLUMNS - at % MAP_COLUMNS) > 1) continue;
      if (depth[std::size_t(to)] >= 0 || !pass(to)) continue;
      depth[std::size_t(to)] = depth[std::size_t(at)] + 1;
      out.push_back(to);
    }
  }
  return out;
}

}  // namespace

TJoin Join_Of(const TMapData& map, const std::vector<int>& first, const std::vector<int>& second,
              const int secondArea[4], bool secondOpensDoors) {
  if (first.empty() || second.empty() || map.Cells.size() < std::size_t(MAP_CELLS))
    return TJoin::Apart;
  auto cell = [&map](int c) -> const TMapCell& { return map.Cells[std::size_t(c)]; };
  // The second's foes join the first fight when they hear it (a blow is heard 450
  // pixels off) and can walk to it: no wall, and no door unless they open doors.
  auto awake = [&](int f) {
    for (int c : first)
      if (Distance(f, c) <= 450) return true;
    return false;
  };
  std::vector<int> near;
  for (int f : second)
    if (awake(f)) near.push_back(f);
  const std::vector<int> come = Reach(near, 60, [&](int c) {
    return cell(c).Barrier == BARRIER_NONE || (secondOpensDoors && cell(c).Tile_Code == TC_DOOR);
  });
  for (int c : come)
    if (std::find(first.begin(), first.end(), c) != first.end()) return TJoin::Together;
  // A camp between: a walk from the first fight that keeps out of the second's area, to
  // a cell where a tent stands (dry, room to the east) with none of the second's foes on
  // the screen (the player's column +-8, rows -18..+24), which is where the game refuses.
  auto inSecond = [&](int c) {
    const int x = c % MAP_COLUMNS, y = c / MAP_COLUMNS;
    return x >= secondArea[0] && x <= secondArea[2] && y >= secondArea[1] && y <= secondArea[3];
  };
  const std::vector<int> walk = Reach(first, 60, [&](int c) {
    const TMapCell& t = cell(c);
    return !inSecond(c) && (t.Barrier == BARRIER_NONE || t.Barrier == 6 || t.Tile_Code == TC_DOOR);
  });
  for (int c : walk) {
    const int east = c + 1;
    if (east >= MAP_CELLS || cell(c).Barrier != BARRIER_NONE || cell(c).Base > 124) continue;
    if (cell(east).Barrier != BARRIER_NONE || cell(east).Obj != 0 || cell(east).Base > 124)
      continue;
    const int x = c % MAP_COLUMNS, y = c / MAP_COLUMNS;
    bool seen = false;
    for (int f : second) {
      const int fx = f % MAP_COLUMNS, fy = f / MAP_COLUMNS;
      seen = seen || (std::abs(fx - x) <= VIEW_PLAYER_COLUMN && fy >= y - VIEW_PLAYER_ROW &&
                      fy <= y + 42 - VIEW_PLAYER_ROW);
    }
    if (!seen) return TJoin::Apart;
  }
  return TJoin::InTurn;
}

int Come_At_Once(const TMapData& map, const std::vector<int>& cells, bool opensDoors) {
  const std::size_t n = cells.size();
  if (n == 0 || map.Cells.size() < std::size_t(MAP_CELLS)) return 0;
  std::vector<std::size_t> head(n);
  for (std::size_t i = 0; i < n; ++i) head[i] = i;
  const std::function<std::size_t(std::size_t)> root = [&](std::size_t i) {
    return head[i] == i ? i : head[i] = root(head[i]);
  };
  std::vector<char> reached(MAP_CELLS);
  for (std::size_t i = 0; i < n; ++i) {
    std::fill(reached.begin(), reached.end(), 0);
    for (int c : Reach({cells[i]}, 60, [&](int c) {
           const TMapCell& t = map.Cells[std::size_t(c)];
           return t.Barrier == BARRIER_NONE || (opensDoors && t.Tile_Code == TC_DOOR);
         }))
      reached[std::size_t(c)] = 1;
    for (std::size_t j = 0; j < n; ++j)
      if (j != i && cells[j] >= 0 && cells[j] < MAP_CELLS && reached[std::size_t(cells[j])] &&
          Distance(cells[i], cells[j]) <= 450)
        head[root(i)] = root(j);
  }
  std::map<std::size_t, int> size;
  int most = 0;
  for (std::size_t i = 0; i < n; ++i) most = std::max(most, ++size[root(i)]);
  return most;
}

const std::vector<TStepSpec>& Story_Steps() {
  // Quests a player has finished by each step: the story's, and the side quests of the
  // maps already walked whose way needs no fight of their own (the sextant from the old
  // watchtower; by the end, every side quest of the world).
  const std::vector<int> aridell = {1, 14, 2, 11};
  auto with = [](std::vector<int> q, std::initializer_list<int> more) {
    q.insert(q.end(), more);
    return q;
  };
  const std::vector<int> keys = with(aridell, {6, 3, 7, 8, 9, 21, 20, 49, 29});
  const std::vector<int> side =
      with(keys, {4, 5, 17, 18, 19, 22, 23, 24, 25, 45, 47, 52, 58, 61, 62, 63, 64, 65});
  static const std::vector<TStepSpec> steps = {
      {"Eversleep crypt: the amulet",
       {1, 14},
       {{"crypt hall", "35", 50, 108, 60, 116, 0, {}},
        {"crypt inner chamber", "35", 50, 103, 60, 107, 0, {}}},
       {"Healing Elixir I"}},
      {"Grimmhold gatehouse: the lever",
       aridell,
       {{"gatehouse", "35", 6, 16, 16, 24, 0, {}}},
       {"Healing Elixir I", "Healing Elixir I", "Detox Serum"}},
      {"Tangletree: Lilith", with(aridell, {6}), {}, {"Healing Elixir I", "Detox Serum"}},
      {"The Hive: the Queen's stinger",
       with(aridell, {6, 3}),
       {{"Tangletree: the northern woods above the road north", "34", 50, 0, 90, 22, 0, {}},
        {"the Hive", "43", 40, 80, 60, 110, 0, {}}},
       {"Healing Elixir I", "Healing Elixir II", "Detox Serum"}},
      {"Rerizuva: deposit 15",
       with(aridell, {6, 3, 7, 8}),
       {{"Bordertown north road", "14", 44, 0, 54, 100, 1, {}}},
       {"Healing Elixir I", "Healing Elixir I", "Mana Potion I", "Detox Serum"}},
      {"Gruzz's prize: the Tomb of Lorus",
       with(aridell, {6, 3, 7, 8}),
       {{"tomb: entrance hall", "to", 60, 150, 90, 190, 0, {}},
        {"tomb: inner corridor", "to", 70, 40, 90, 134, 1, {}}},
       {"Healing Elixir I", "Healing Elixir I", "Mana Potion I", "Detox Serum"}},
      {"Larrus and Shadowmirk: the Blue key",
       with(aridell, {6, 3, 7, 8, 9, 21}),
       {{"Shadowmirk: the way to the mirror", "shadowmirk_l1", 40, 55, 75, 95, 1, {}}},
       {"Healing Elixir II", "Healing Elixir II", "Mana Potion II", "Mana Potion II",
        "Mana Potion II"}},
      {"Omar's key: Camp Thorndike",
       with(aridell, {6, 3, 7, 8, 9, 21, 20}),
       {{"Camp Thorndike", "43", 70, 120, 92, 140, 2, {}}},
       {"Healing Elixir II", "Healing Elixir II", "Mana Potion II", "Mana Potion II",
        "Mana Potion II"}},
      {"The Citadel road",
       keys,
       {{"Citadel road", "44", 55, 30, 90, 90, 2, {}}},
       {"Healing Elixir II", "Healing Elixir II", "Mana Potion II", "Mana Potion II",
        "Mana Potion II", "Mana Potion II"}},
      {"Goblin Citadel: the Outer Halls",
       with(side, {55}),
       {{"gate hall", "goblin_cit_l1", 20, 160, 80, 190, 2, {}},
        {"the way north", "goblin_cit_l1", 20, 76, 80, 159, 2, {}}},
       {"Healing Elixir II", "Healing Elixir II", "Mana Potion II", "Mana Potion II",
        "Mana Potion II", "Mana Potion II"}},
      {"Brood Warren: the Dirachnid",
       with(side, {55}),
       {{"Gramuk, then the Dirachnid out of him", "goblin_cit_l2", 0, 0, 0, 0, 1, {87, 17}},
        {"the way down to the portal", "goblin_cit_l2", 38, 36, 80, 82, 1, {}}},
       {"Healing Elixir II", "Healing Elixir II", "Mana Potion II", "Mana Potion II",
        "Mana Potion II", "Mana Potion II", "Detox Serum", "Detox Serum"}},
      {"Bastion Spire: the destroyer ending",
       with(side, {55, 56, 59}),
       {{"sixteen Spire Guards", "bs", 0, 0, 0, 0, 8, std::vector<int>(16, 23)}},
       {"Healing Elixir II", "Healing Elixir II", "Healing Elixir II", "Mana Potion II",
        "Mana Potion II", "Mana Potion II", "Mana Potion II", "Mana Potion II", "Mana Potion II"}},
  };
  return steps;
}

void Check_Difficulty(const std::string& workDir, const std::vector<TMapFile>& maps,
                      const std::string& creatureText, TReport& report,
                      std::vector<std::string>* table) {
  const std::string file = "difficulty";
  const std::map<int, TFoeSheet> sheets = Read_Foe_Sheets(creatureText);
  const EntityPtr probeOwner = TEntity::New();
  TEntity& probe = *probeOwner;
  auto levelOf = [&probe](int xp) {
    int level = 1;
    for (int l = 2; l <= LEVEL_TOP; ++l)
      if (probe.Experience_Levels(l) <= xp) level = l;
    return level;
  };
  static const char* const kPremadeFiles[] = {"fighter", "rogue", "ranger", "magick", "healer"};
  // What each character (by file) took in the bout before, for a bout fought in turn.
  std::map<std::string, double> carried;
  auto judge = [&](std::size_t s, const TStepSpec& step, int level, int xp, const TFightSpec& fs,
                   const std::vector<TFoeSheet>& foes, double reserve, bool inTurn) {
    for (const char* name : kPremadeFiles) {
      std::string error;
      const TFighter p = Make_Fighter(workDir + "/data/" + name, level, step.gear, error);
      if (!error.empty()) {
        report.Fail(file, int(s + 1), std::string("data/") + name + ": " + error);
        continue;
      }
      TOutcome o = Fight(p, foes, fs.atOnce);
      if (inTurn) o.taken += carried[name];
      carried[name] = o.taken;
      o.won = o.rounds < 1000 && o.taken <= o.pool * (1 - reserve);
      double foeDpr = 0;
      for (const TFoeSheet& f : foes) foeDpr = std::max(foeDpr, Foe_Damage(f, p));
      double ownDpr = 0;
      if (!foes.empty()) {
        ownDpr = Player_Damage(p, foes.front(), true, false, 1);
        if (!p.spell.empty())
          ownDpr = std::max(ownDpr, Player_Damage(p, foes.front(), true, true, 1));
      }
      char line[400];
      std::snprintf(line, sizeof line,
                    "%s | %d (%d xp) | %s: %zu foes, %d at once | %s lv %d: HP %d+%d, "
                    "deals %.1f/round, takes %.1f/round from the worst; %.0f rounds, "
                    "expects to lose %.0f of %.0f | %s",
                    step.name.c_str(), level, xp, fs.what.c_str(), foes.size(), fs.atOnce,
                    p.cls.c_str(), level, p.hp, p.healing, ownDpr, foeDpr, o.rounds, o.taken,
                    o.pool, o.won ? "wins" : "LOSES");
      if (table) table->push_back(line);
      if (!o.won)
        report.Fail(file, int(s + 1),
                    step.name + ": " + fs.what + " is not won by a level-" + std::to_string(level) +
                        " " + p.cls + " (expects to lose " + std::to_string(int(o.taken)) + " of " +
                        std::to_string(int(o.pool)) + " hit points)");
    }
  };
  std::set<int> campLevels;
  int killed = 0;  // experience of the fights of the steps before
  const EntityPtr keep = Player;
  for (std::size_t s = 0; s < Story_Steps().size(); ++s) {
    const TStepSpec& step = Story_Steps()[s];
    int xp = killed;
    for (int q : step.quests)
      if (q >= 1 && q <= QUEST_TOTAL) xp += Quest_XP[std::size_t(q)];
    const int level = levelOf(xp);
    int stepKills = 0;
    // The step's fights as they are met: those whose foes come together are one bout,
    // and a bout with no camp before it carries what the one before took.
    struct TBout {
      TFightSpec fs;
      std::vector<TFoeSheet> foes;
      std::vector<int> cells;  // where the foes stand
      const TMapFile* map = nullptr;
      bool inTurn = false;
    };
    std::vector<TBout> bouts;
    for (const TFightSpec& fs : step.fights) {
      TBout b{fs, {}, {}, nullptr, false};
      bool opens = false;
      for (const TMapFile& m : maps) {
        if (m.key != fs.map) continue;
        b.map = &m;
        for (const TEntityRecord& r : m.data.Creatures) {
          if (r.X < fs.c0 || r.X > fs.c1 || r.Y < fs.r0 || r.Y > fs.r1) continue;
          const auto it = sheets.find(r.ID);
          if (it == sheets.end() || it->second.align != 0) continue;
          b.foes.push_back(it->second);
          b.cells.push_back(r.X + MAP_COLUMNS * r.Y);
          opens = opens || it->second.opensDoors;
        }
        break;
      }
      if (!b.map) continue;  // a small world without the map: nothing to judge
      for (int id : fs.extra) {
        const auto it = sheets.find(id);
        if (it == sheets.end()) {
          report.Fail(
              file, int(s + 1),
              fs.what + ": creature " + std::to_string(id) + " is not in the creature table");
          continue;
        }
        b.foes.push_back(it->second);
      }
      for (const TFoeSheet& f : b.foes) stepKills += f.xp;
      if (!bouts.empty() && bouts.back().map == b.map) {
        TBout& last = bouts.back();
        const int area[4] = {fs.c0, fs.r0, fs.c1, fs.r1};
        const TJoin join = Join_Of(b.map->data, last.cells, b.cells, area, opens);
        if (join == TJoin::Together) {
          last.fs.what += " with " + fs.what + ", together";
          last.fs.atOnce =
              last.fs.atOnce == 0 || fs.atOnce == 0 ? 0 : std::max(last.fs.atOnce, fs.atOnce);
          last.foes.insert(last.foes.end(), b.foes.begin(), b.foes.end());
          last.cells.insert(last.cells.end(), b.cells.begin(), b.cells.end());
          continue;
        }
        if (join == TJoin::InTurn) {
          b.inTurn = true;
          b.fs.what += ", after the one before with no camp between";
        }
      }
      bouts.push_back(std::move(b));
    }
    carried.clear();
    for (TBout& b : bouts) {
      // Foes within earshot of one another come together, however few the step means
      // to meet at a time.
      if (b.fs.atOnce > 0 && b.map) {
        bool opens = false;
        for (const TFoeSheet& f : b.foes) opens = opens || f.opensDoors;
        b.fs.atOnce = std::max(b.fs.atOnce, Come_At_Once(b.map->data, b.cells, opens));
      }
      // The nearest first is a guess; the hardest first is the worst case and is taken.
      std::stable_sort(b.foes.begin(), b.foes.end(), [](const TFoeSheet& x, const TFoeSheet& y) {
        return x.hp * std::max(1, x.dmg) > y.hp * std::max(1, y.dmg);
      });
      judge(s, step, level, xp, b.fs, b.foes, kReserve, b.inTurn);
    }
    killed += stepKills;
    // Camping is a player's own choice, but what it wakes to is not: the largest party
    // the game's own draw can send at this level must be survived, all at once, with the
    // potions carried (no reserve: it is the worst draw, and the player chose to rest).
    if (campLevels.insert(level).second) {
      std::map<int, int> most;
      for (int k = 0; k < 400; ++k) {
        int id = 0, count = 0;
        Camp_Encounter_Draw(level, id, count);
        most[id] = std::max(most[id], count);
      }
      for (const auto& [id, count] : most) {
        const auto it = sheets.find(id);
        if (it == sheets.end()) continue;
        TFightSpec fs;
        fs.what = "camping: " + std::to_string(count) + " x " + it->second.name;
        judge(s, step, level, xp, fs, std::vector<TFoeSheet>(std::size_t(count), it->second), 0,
              false);
      }
    }
  }
  Player = keep;
  Init_Player_Inventory();
}

}  // namespace cc
