// The difficulty curve. Each fight the story requires is played out a thousand times
// with the game's own draws (the one generator, from a fixed seed): a blow's chance, its
// roll, criticals, dodging, damage reduction, the attack spells with their mana and
// their failure beside foes, the creatures' spells, poison, venom, paralysis, disease
// and regeneration follow the rules the game plays by. The character is the game's own
// record, raised and equipped, and its figures come from its own Update_Stats.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "core/text_tables.h"
#include "creatures/combat.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/class_kit.h"
#include "items/inventory.h"
#include "items/item.h"
#include "platform/system.h"
#include "resources/tw_framework.h"
#include "tools/contentcheck/difficulty.h"
#include "ui/char_editor.h"
#include "world/camp.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace cc {

namespace {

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

double Held_Weight() {
  double w = 0;
  for (int s : {int(SLOT_WEAPON), int(SLOT_SHIELD), int(SLOT_GAUNTS)})
    if (const ItemPtr& it = Player_Inventory[std::size_t(s)]) w += it->Weight;
  return w;
}

// Pixels a cell of the grid counts for between two creatures: a straight step is 52,
// a diagonal one 36.
constexpr int kCellPx = 44;
// Where a fight begins: the first foes are this many cells off when they come at the
// character (well inside the screen, and inside a caster's or an archer's reach).
constexpr int kMeet = 5;
constexpr int kMaxTurns = 400;
// Where the curve's failures are reported.
const char* const kCurveFile = "difficulty";
// The start chest of map 35, whose elements 5 and 6 a new game fills with the class kit.
constexpr int kStartChest = 17332;

}  // namespace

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
    s.range = num(25);
    s.opensDoors = num(26) == 1;
    out[s.id] = s;
  }
  return out;
}

namespace {

TBlowStats Read_Stats(const TEntity& e) {
  TBlowStats s;
  s.toHit = e.NET_ToHit;
  s.ar = e.NET_AR;
  s.baseDamage = e.Base_Damage;
  s.bonusDamage = e.Bonus_Damage;
  s.damageRed = e.DamageRed;
  const ItemPtr& weapon = Player_Inventory[SLOT_WEAPON];
  const int ws = weapon && !weapon->Description.empty() ? weapon->Skill_Req : 0;
  s.critSkill = ws >= 1 && ws <= SKILL_TOTAL ? e.NET_SKILL[std::size_t(ws)] : 0;
  // Regeneration as the end of a turn gives it: each disease adds forty turns.
  const int diseases = std::popcount(unsigned(e.FLAG_AILMENT) & 0x7Eu);
  const int base = 1 + 40 * diseases;
  s.hpEvery = std::max(3, base + 60 - e.NET_ATT[END] - e.NET_SKILL[SKILL_SURVIVAL]);
  s.mpEvery = std::max(3, base + 40 - e.NET_ATT[PER] - e.NET_SKILL[SKILL_MEDITATION]);
  return s;
}

}  // namespace

const std::vector<TMadeCharacter>& Made_Characters() {
  // The first origin and axiom of their rows; five points into each attribute the class's
  // fighting leans on; the class skill as far as one run allows, then its next skills.
  static const std::vector<TMadeCharacter> made = {
      {"Fighter",
       "Nor'lander",
       "Atheistic",
       10,
       {STR, DEX, END},
       {{SKILL_WEAPON_SWORD, 6},
        {SKILL_ARMOR_HEAVY, 5},
        {SKILL_ARMOR_SHIELDS, 3},
        {SKILL_WEAPON_BLUDGEONING, 1}}},
      {"Rogue",
       "Nor'lander",
       "Atheistic",
       10,
       {DEX, STR, END},
       {{SKILL_PICK_LOCKS, 6},
        {SKILL_WEAPON_SHORT_BLADE, 5},
        {SKILL_SKULLDUGGERY, 3},
        {SKILL_MOVE_SILENT, 1}}},
      {"Ranger",
       "Nor'lander",
       "Atheistic",
       10,
       {DEX, CON, END},
       {{SKILL_WEAPON_BOW, 6},
        {SKILL_SURVIVAL, 5},
        {SKILL_SPOT_HIDDEN, 3},
        {SKILL_CARTOGRAPHY, 1}}},
      {"Magick User",
       "Nor'lander",
       "Atheistic",
       10,
       {PER, INT, END},
       {{SKILL_ARCANE_ELEMENTAL, 6}, {SKILL_MEDITATION, 5}, {SKILL_LORE, 3}, {SKILL_ALCHEMY, 1}}},
      {"Healer",
       "Nor'lander",
       "Atheistic",
       10,
       {PER, WIS, END},
       {{SKILL_ARCANE_DIVINATION, 6},
        {SKILL_SURVIVAL, 5},
        {SKILL_ARMOR_LIGHT, 3},
        {SKILL_ALCHEMY, 1}}},
  };
  return made;
}

void Make_In_Editor(const TMadeCharacter& made, std::string& error) {
  error.clear();
  Player = TEntity::New();
  Init_Player_Inventory();
  // The editor's new character: the clothes it starts in, the roll, the points.
  for (ItemPtr& slot : Player_Inventory) slot = TItem::New();
  if (ItemPtr shirt = TItem::Forge_Item("Traveler's Shirt", 0))
    Player_Inventory[SLOT_TORSO] = shirt;
  if (ItemPtr pants = TItem::Forge_Item("Commoner's Pants", 0)) Player_Inventory[SLOT_LEGS] = pants;
  Editor = TEditor{};
  Editor.Rolling = 0;
  TEntity& e = *Player;
  e.Alignment = 1;
  e.Mobility = 1;
  for (int i = 1; i <= 8; ++i)
    e.ATTRIBUTE[std::size_t(i)] = Editor.AttShown[std::size_t(i)] = made.roll;
  e.Available_Attribute_Points = 15;
  e.Available_Skill_Points = 20;
  auto row = [](const char* const* names, const char* name) {
    for (int k = 1; k <= 5; ++k)
      if (std::string(names[k]) == name) return k;
    return 0;
  };
  const int origin = row(Editor_Origins, made.origin), axiom = row(Editor_Axioms, made.axiom),
            cls = row(Editor_Classes, made.cls);
  if (!origin || !axiom || !cls) {
    error = "origin, axiom or class is not one of the editor's rows";
    return;
  }
  Editor_Choose(origin);
  Editor_Choose(5 + axiom);
  Editor_Choose(10 + cls);
  Editor_Update_Class_Skill();
  Editor_Update_Origin();
  for (int a : made.points)
    for (int k = 0; k < 5; ++k) Editor_Attribute(a, 1);
  for (const TMadeSkill& s : made.skills) {
    if (s.skill < 1 || s.skill > SKILL_TOTAL) continue;
    while (e.SKILL[std::size_t(s.skill)] < s.level) {
      const int before = e.SKILL[std::size_t(s.skill)];
      Editor_Buy_Skill(s.skill);
      if (e.SKILL[std::size_t(s.skill)] == before) {
        error = std::string("the editor refuses ") + Skill_Name[std::size_t(s.skill)] + " " +
                std::to_string(s.level);
        return;
      }
    }
  }
  if (e.Available_Attribute_Points != 0 || e.Available_Skill_Points != 0) {
    error = std::to_string(e.Available_Attribute_Points) + " attribute and " +
            std::to_string(e.Available_Skill_Points) + " skill points left";
    return;
  }
  // Done, as the editor finishes a new character.
  for (int i = 1; i <= 8; ++i) e.ATTRIBUTE[std::size_t(i)] = Editor.AttShown[std::size_t(i)];
  e.GROSS_HP = 2 * e.ATTRIBUTE[END] + e.ATTRIBUTE[STR];
  e.GROSS_MP = 2 * e.ATTRIBUTE[PER] + e.ATTRIBUTE[INT];
  e.Name = "Made";
  e.Update_Stats();
  e.Current_HP = e.MAX_HP;
  e.Current_MP = e.MAX_MP;
}

std::vector<TWho> Everyone(const std::string& workDir) {
  std::vector<TWho> out;
  static const std::pair<const char*, const char*> kPremades[] = {{"Fighter", "fighter"},
                                                                  {"Rogue", "rogue"},
                                                                  {"Ranger", "ranger"},
                                                                  {"Magick User", "magick"},
                                                                  {"Healer", "healer"}};
  for (const auto& [cls, file] : kPremades)
    out.push_back({cls, workDir + "/data/" + file, nullptr});
  for (const TMadeCharacter& m : Made_Characters())
    out.push_back({std::string("Made ") + m.cls, "", &m});
  return out;
}

namespace {

// Puts `who` into Player; empty `error` on success.
void Load_Who(const TWho& who, std::string& error) {
  error.clear();
  if (who.made) {
    Make_In_Editor(*who.made, error);
    return;
  }
  Player = TEntity::New();
  Init_Player_Inventory();
  if (Player->Load(who.premade, &error) != 0 && error.empty()) error = "does not load";
}

// Whether the class's kit in the start chest holds a lock pick.
bool Kit_Has_Lock_Pick(const std::string& cls) {
  const TClassKit* kit = Find_Class_Kit(cls);
  if (!kit) return false;
  for (const TKitItem* k : {&kit->Item5, &kit->Item6})
    if (*k->Name)
      if (const ItemPtr it = TItem::Forge_Item(k->Name, 0); it && it->Item_Category == IC_LOCKPICK)
        return true;
  return false;
}

}  // namespace

TFighter Make_Fighter(const std::string& premadePath, int level,
                      const std::vector<std::string>& gear, std::string& error) {
  return Make_Fighter(TWho{premadePath, premadePath, nullptr}, level, gear, error);
}

TFighter Make_Fighter(const TWho& who, int level, const std::vector<std::string>& gear,
                      std::string& error) {
  TFighter p;
  Load_Who(who, error);
  if (!error.empty()) return p;
  TEntity& e = *Player;
  const TClassPlan* plan = nullptr;
  for (const TClassPlan& c : kPlans)
    if (e.Class == c.cls) plan = &c;
  if (!plan) {
    error = "class \"" + e.Class + "\" has no plan";
    return p;
  }
  // The kit the start chest gives the class: its weapon in hand, its arrows in the
  // quiver (a stack forged by name holds a handful; the kit's quiver holds forty).
  if (const TClassKit* kit = Find_Class_Kit(e.Class))
    for (const TKitItem* k : {&kit->Item5, &kit->Item6}) {
      if (!*k->Name) continue;
      ItemPtr it = TItem::Forge_Item(k->Name, 0);
      if (!it || it->Description.empty()) continue;
      if (k->Quantity) it->Quantity = k->Quantity;
      if (it->Item_Category == IC_WEAPON) Wear(it);
      if (it->Item_Category == IC_QUIVER) Player_Inventory[SLOT_QUIVER] = it;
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
      static constexpr int kCured[7] = {0, 10, 20, 40, 80, 160, 320};
      if (const int h = Script_Number(it->Script, "heal")) p.heals.push_back(h);
      if (const int m = Script_Number(it->Script, "restore")) p.manas.push_back(m);
      if (const int c = Script_Number(it->Script, "cure_poison"))
        p.serums.push_back(kCured[std::clamp(c, 0, 6)]);
      if (const int d = Script_Number(it->Script, "cure_disease")) p.cures.push_back(d);
      continue;
    }
    const int req = it->Skill_Req;
    const bool unskilled = req >= 1 && req <= SKILL_TOTAL && e.SKILL[std::size_t(req)] == 0;
    if (it->Item_Category == IC_WEAPON) {
      // A hand already armed keeps its weapon unless this one is of the same skill; an
      // empty hand takes any weapon, skilled or not.
      const ItemPtr& held = Player_Inventory[SLOT_WEAPON];
      const bool armed = held && !held->Description.empty();
      if (armed && (unskilled || held->Skill_Req != req)) continue;
    } else if (unskilled) {
      continue;
    }
    Wear(it);
  }
  e.Update_Stats();
  p.cls = e.Class;
  p.axiom = e.Axiom;
  p.level = level;
  int focusSkill = 0;
  // A spell cannot be cast beside foes with more in the hands than a third of the
  // strength; a caster puts such a weapon away and casts.
  if (*plan->spell) {
    const SpellPtr s = TSpell::Fetch_Spell(plan->spell, 1);
    if (s) {
      focusSkill = s->Realm == REALM_DIVINATION ? SKILL_ARCANE_DIVINATION : SKILL_ARCANE_ELEMENTAL;
      for (int l = 6; l >= 1; --l)
        if (s->Skill_Req(l) <= e.NET_SKILL[std::size_t(focusSkill)]) {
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
    }
  }
  const ItemPtr weapon = Player_Inventory[SLOT_WEAPON];
  const int ws = weapon && !weapon->Description.empty() ? weapon->Skill_Req : 0;
  p.weapon = ws == SKILL_WEAPON_BOW      ? TWeapon::Bow
             : ws == SKILL_WEAPON_THROWN ? TWeapon::Thrown
                                         : TWeapon::Melee;
  if (p.weapon == TWeapon::Bow) {
    const ItemPtr& q = Player_Inventory[SLOT_QUIVER];
    p.ammo = q ? q->Quantity : 0;
  }
  if (p.weapon == TWeapon::Thrown) p.ammo = std::max(1, weapon->Quantity);
  p.torch = p.weapon != TWeapon::Bow;
  p.hp = e.MAX_HP;
  p.mp = e.MAX_MP;
  // The dodge the blow reads is the skill itself.
  p.dodge = e.SKILL[SKILL_DODGE];
  p.magRes = e.NET_MAG_RESIST;
  p.elmRes = e.NET_ELM_RESIST;
  p.toxRes = e.NET_TOX_RESIST;
  p.disRes = e.NET_DIS_RESIST;
  // The figures with each set of the first four diseases, armed and bare-handed.
  for (int bare = 0; bare < 2; ++bare) {
    Player_Inventory[SLOT_WEAPON] = bare ? TItem::New() : weapon;
    for (int sick = 0; sick < kSickStates; ++sick) {
      e.FLAG_AILMENT = sick << 1;
      e.Update_Stats();
      TBlowStats& s = p.stats[bare][sick];
      s = Read_Stats(e);
      if (focusSkill) s.spellFocus = e.NET_SKILL[std::size_t(focusSkill)] + e.NET_ATT[CON] / 5;
    }
  }
  e.FLAG_AILMENT = 0;
  Player_Inventory[SLOT_WEAPON] = weapon;
  e.Update_Stats();
  return p;
}

TBody Fresh(const TFighter& p) {
  TBody b;
  b.hp = p.hp;
  b.mp = p.mp;
  b.ammo = p.ammo;
  b.heals = p.heals;
  b.manas = p.manas;
  b.serums = p.serums;
  b.cures = p.cures;
  return b;
}

namespace {

struct TFoeState {
  TFoeSheet s;
  int hp = 0, cells = kMeet;
  bool in = false;       // come into the fight
  bool done = false;     // dead
  bool casting = false;  // in a cast or shot begun this turn, not a blow
  int offBalance = 0;    // dodged this turn: the character's next blow at it is easier
  bool joins = false;    // walked in from elsewhere on hearing the fight
};

// The light the target of a blow stands in: the character's torch lights what stands
// beside it (and the character itself), else the map's own light.
int Lum_At(int lum, bool lit) {
  return lit ? 255 : lum;
}

// A disease chosen by the level, unless saved.
void Catch_Disease(const TFighter& p, TBody& body) {
  const int m = p.level >= 10 ? 4 : p.level >= 7 ? 3 : p.level >= 4 ? 2 : 1;
  const int n = m == 1 ? 1 : plat::Rand(1, m);
  if (plat::Rand(1, 100) < p.disRes) return;
  body.sick |= 1 << (n - 1);
}

void Poison(const TFighter& p, TBody& body, int amount) {
  if (plat::Rand(1, 100) <= p.toxRes) return;
  body.poison += amount;
}

struct TFight {
  const TFighter& p;
  const TBattle& b;
  TBody& body;
  std::vector<TFoeState> foes;
  int paralysed = 0;
  int turn = 0;

  const TBlowStats& Stats() const {
    const bool bare = p.weapon != TWeapon::Melee && body.ammo <= 0;
    return p.stats[bare ? 1 : 0][body.sick & (kSickStates - 1)];
  }
  int Reach() const {
    if (body.ammo <= 0 || p.weapon == TWeapon::Melee) return 60;
    return p.weapon == TWeapon::Bow ? 600 : 400;
  }

  // A bombthug's death blasts the cells round it: 60 on its own, 45 beside, 33 on a
  // diagonal, 25 two cells off.
  void Blast(const TFoeState& f) {
    if (f.s.id != 19) return;
    if (f.cells <= 1)
      body.hp -= plat::Rand(1, 2) == 1 ? 45 : 33;
    else if (f.cells == 2)
      body.hp -= 25;
  }
  void Kill(std::size_t i) {
    foes[i].done = true;
    Blast(foes[i]);
    // What comes out of it when it dies stands where it fell.
    if (b.successors && i + 1 < foes.size() && !foes[i + 1].in) {
      foes[i + 1].in = true;
      foes[i + 1].cells = foes[i].cells;
    }
    Bring_In();
  }
  void Bring_In() {
    if (b.successors) return;
    const int group = b.atOnce > 0 ? b.atOnce : int(foes.size());
    // Those that walk in on hearing the fight come whatever the count of the rest.
    int fighting = 0;
    for (const TFoeState& f : foes) fighting += f.in && !f.done && !f.joins;
    for (TFoeState& f : foes)
      if (!f.in && (f.joins || fighting < group)) {
        f.in = true;
        fighting += !f.joins;
      }
  }

  // The character's blow, shot or throw at foe i, by the game's own rules and in the
  // order the game draws them.
  void Strike(std::size_t i) {
    TFoeState& f = foes[i];
    const TBlowStats& s = Stats();
    const int px = f.cells * kCellPx;
    const bool bow = p.weapon == TWeapon::Bow && body.ammo > 0;
    const bool thrown = p.weapon == TWeapon::Thrown && body.ammo > 0;
    const int roll = plat::Rand(1, 100);
    TBlowOdds odds;
    odds.ToHit = s.toHit;
    odds.AR = f.s.ar;
    odds.OffBalance = f.offBalance > 0;
    odds.PointBlankBow = bow && Reach() > 60 && px < 60;
    odds.Range = px;
    odds.TargetLum = Lum_At(b.lum, p.torch && f.cells <= 1);
    const int toHit = Blow_Chance(odds);
    f.offBalance = 0;
    // An arrow or a dart is spent whether it lands or not.
    if (bow || thrown) --body.ammo;
    if (f.s.id == 20 && s.bonusDamage == 0) return;
    if (roll > toHit) return;
    const int dmg = Blow_Damage_Roll(s.baseDamage) + s.bonusDamage;
    int total = dmg;
    if (Blow_Savage(p.axiom)) total += dmg;
    if (Blow_Critical(true, s.critSkill)) total += dmg;
    f.hp -= total;
    if (f.hp < 1) Kill(i);
  }

  // Creatures beside the caster that stand ready distract it; one in a cast or a shot
  // begun this turn does not (a blow is over before the caster can move).
  void Cast(std::size_t i) {
    TFoeState& f = foes[i];
    body.mp -= p.spellCost;
    int count = 0;
    for (const TFoeState& o : foes)
      if (o.in && !o.done && o.cells <= 1 && !o.casting) count += 2;
    if (count != 0 && plat::Rand(1, 20) < 10 + count - Stats().spellFocus) return;
    const int dmg = RollDice(p.spellLevel, 2, 4);
    if (p.spellFire ? plat::Rand(1, 100) < f.s.resE : plat::Rand(1, 100) < f.s.resM) return;
    f.hp -= dmg;
    if (f.hp < 1) Kill(i);
  }

  int Beside() const {
    int n = 0;
    for (const TFoeState& f : foes) n += f.in && !f.done && f.cells <= 1;
    return n;
  }

  // A foe's blow or shot at the character, by the game's own rules and in the order the
  // game draws them.
  void Foe_Blow(TFoeState& f) {
    const TBlowStats& s = Stats();
    const int px = f.cells * kCellPx;
    const int roll = plat::Rand(1, 100);
    TBlowOdds odds;
    odds.ToHit = f.s.toHit;
    odds.AR = s.ar;
    odds.PointBlankBow = f.s.attack == "ACTION_BOW" && f.s.range > 60 && px < 60;
    odds.Range = px;
    odds.SeesDark = f.s.id == 15 || f.s.id == 20;
    odds.TargetLum = Lum_At(b.lum, p.torch);
    const int toHit = Blow_Chance(odds);
    if (Blow_Dodged(p.dodge, paralysed > 0, px)) {
      f.offBalance = 1;
      return;
    }
    if (roll > toHit) return;
    const int dmg = Blow_Damage_Roll(f.s.dmg);
    int total = dmg;
    if (Blow_Critical(false, 0)) total += dmg;
    if (Blow_Halved(s.damageRed)) total = Mul_Trunc(total, 0.5f);
    body.hp -= total;
    switch (f.s.ability) {
      case ABIL_POISON:
        if (plat::Rand(1, 3) == 1) Poison(p, body, plat::Rand(1, 10) + 10);
        break;
      case ABIL_PARALYZE:
        if (plat::Rand(1, 3) == 1 && plat::Rand(1, 100) > p.toxRes)
          paralysed = plat::Rand(1, 2) + 2;
        break;
      case ABIL_VENOM:
        if (plat::Rand(1, 4) == 1) Poison(p, body, plat::Rand(1, 20) + 40);
        break;
      case ABIL_DISEASE:
        if (plat::Rand(1, 4) == 1) Catch_Disease(p, body);
        break;
      default:
        break;
    }
  }

  // A creature's spell at the character, saved by the resistance of its kind.
  void Foe_Spell(const TFoeState& f) {
    int dmg = 0;
    bool magick = false;
    switch (f.s.id) {
      case 15:
        dmg = plat::Rand(8, 15), magick = true;
        break;
      case 52:
      case 75:
        dmg = RollDice(f.s.id == 52 ? 3 : 6, 3, 6), magick = true;
        break;
      case 80:
        dmg = RollDice(2, 3, 6);
        break;
      case 83:
        dmg = RollDice(5, 6, 11);
        break;
      case 84:
      case 87:
      case 94:
        dmg = RollDice(3, 4, 8);
        break;
      default:
        return;
    }
    if (plat::Rand(1, 100) < (magick ? p.magRes : p.elmRes)) return;
    body.hp -= dmg;
  }

  int Worst_Blow() const {
    int worst = 0;
    for (const TFoeState& f : foes)
      if (f.in && !f.done)
        worst = std::max(worst, f.s.attack == "ACTION_CAST" ? 2 * f.s.dmg + 24 : 2 * f.s.dmg);
    return worst;
  }
  static bool Drink(std::vector<int>& potions, int& into) {
    if (potions.empty()) return false;
    into += potions.back();
    potions.pop_back();
    return true;
  }

  // The character's turn: a potion when hurt, else its best attack at the nearest foe,
  // else a step towards it.
  void Act() {
    if (paralysed > 0) return;
    const int maxHp = p.hp;
    if (body.hp <= std::max(maxHp * 2 / 5, Worst_Blow()) && !body.heals.empty()) {
      std::sort(body.heals.begin(), body.heals.end());
      body.hp = std::min(maxHp, body.hp + body.heals.back());
      body.heals.pop_back();
      return;
    }
    if (body.poison > 0 && body.poison >= body.hp / 2 && !body.serums.empty()) {
      body.poison = std::max(0, body.poison - body.serums.back());
      body.serums.pop_back();
      return;
    }
    std::size_t target = foes.size();
    for (std::size_t i = 0; i < foes.size(); ++i)
      if (foes[i].in && !foes[i].done &&
          (target == foes.size() || foes[i].cells < foes[target].cells))
        target = i;
    if (target == foes.size()) return;
    // A caster leaves the spell for the weapon against a foe that shrugs most of it off.
    const TFoeSheet& aim = foes[target].s;
    if (!p.spell.empty() && (p.spellFire ? aim.resE : aim.resM) < 50) {
      if (body.mp < p.spellCost && Drink(body.manas, body.mp)) {
        body.mp = std::min(body.mp, p.mp);
        return;
      }
      if (body.mp >= p.spellCost) {
        Cast(target);
        return;
      }
    }
    if (foes[target].cells * kCellPx < Reach() || foes[target].cells <= 1) {
      Strike(target);
      return;
    }
    // Holding its ground, the character waits for them to come.
    if (b.beside > 0) return;
    for (TFoeState& f : foes)
      if (f.in && !f.done) f.cells = std::max(1, f.cells - 1);
  }

  // The creatures' turn: each takes one step, or starts one blow or cast.
  void Creatures() {
    for (TFoeState& f : foes) f.casting = false;
    for (TFoeState& f : foes) {
      if (!f.in || f.done) continue;
      if (f.s.range <= f.cells * kCellPx) {
        // One cell holds one creature: with the places beside the character taken, the
        // next waits behind them.
        if (f.cells == 2 && b.beside > 0 && Beside() >= b.beside) continue;
        f.cells = std::max(1, f.cells - 1);
        continue;
      }
      if (f.s.id == 19) {  // the bomb-carrier's swing kills it before the blow
        f.hp = 0;
        f.done = true;
        Blast(f);
        Bring_In();
        continue;
      }
      if (f.s.attack == "ACTION_CAST") {
        f.casting = true;
        Foe_Spell(f);
      } else {
        f.casting = f.s.attack != "ACTION_MELEE";
        Foe_Blow(f);
      }
    }
  }

  // The end of a turn: poison bites every eighth, regeneration, paralysis wears off.
  void End_Of_Turn() {
    ++turn;
    if (body.poison > 0 && turn % 8 == 0) {
      --body.hp;
      --body.poison;
    }
    const TBlowStats& s = Stats();
    if (turn % s.hpEvery == 0 && body.hp < p.hp) ++body.hp;
    if (turn % s.mpEvery == 0 && body.mp < p.mp) ++body.mp;
    if (paralysed > 0) --paralysed;
  }

  bool Play() {
    for (const TFoe& f : b.foes) {
      TFoeState s;
      s.s = f.sheet;
      s.hp = f.sheet.hp;
      s.cells = f.cells;
      s.joins = f.joins;
      foes.push_back(s);
    }
    if (b.successors) {
      if (!foes.empty()) foes.front().in = true;
    } else {
      Bring_In();
    }
    for (; turn < kMaxTurns;) {
      Act();
      if (body.hp <= 0) return false;
      bool left = false;
      for (const TFoeState& f : foes) left = left || !f.done;
      if (!left) break;
      Creatures();
      if (body.hp <= 0) return false;
      End_Of_Turn();
      if (body.hp <= 0) return false;
    }
    if (turn >= kMaxTurns) return false;
    return After();
  }

  // The poison left in the blood: the serums carried cure it, the elixirs carried make
  // up what it takes.
  bool After() {
    while (body.poison > 0 && !body.serums.empty()) {
      body.poison = std::max(0, body.poison - body.serums.back());
      body.serums.pop_back();
    }
    body.hp -= body.poison;
    body.poison = 0;
    std::sort(body.heals.begin(), body.heals.end());
    while (body.hp <= 0 && !body.heals.empty()) {
      body.hp += body.heals.back();
      body.heals.pop_back();
    }
    return body.hp > 0;
  }
};

}  // namespace

bool Play_Fight(const TFighter& p, const TBattle& b, TBody& body) {
  TFight f{p, b, body, {}, 0, 0};
  return f.Play();
}

bool Rest(const TFighter& p, TBody& body, const std::map<int, TFoeSheet>& sheets, bool quiet) {
  // A disease makes every rest forty turns a point longer: a player drinks a cure that
  // reaches what was caught (diseases 1 to its strength) before lying down.
  for (std::size_t i = 0; i < body.cures.size() && body.sick; ++i) {
    const int reach = (1 << std::clamp(body.cures[i], 0, 4)) - 1;
    if (!(body.sick & reach)) continue;
    body.sick &= ~reach;
    body.cures.erase(body.cures.begin() + std::ptrdiff_t(i));
    break;
  }
  // A player rests only when worn: below three quarters of the hit points, or a caster
  // below half its mana.
  const bool worn = body.hp * 4 < p.hp * 3 || (!p.spell.empty() && body.mp * 2 < p.mp);
  if (!worn) return true;
  for (int party = 0; party < 8; ++party) {
    const TBlowStats& s = p.stats[0][body.sick & (kSickStates - 1)];
    const int need = std::max((p.hp - body.hp) * s.hpEvery, (p.mp - body.mp) * s.mpEvery);
    if (need <= 0) return true;
    const int countdown = plat::Rand(1, 2800) + 240;
    if (quiet || countdown >= need) {
      body.hp = p.hp;
      body.mp = p.mp;
      return true;
    }
    body.hp = std::min(p.hp, body.hp + countdown / s.hpEvery);
    body.mp = std::min(p.mp, body.mp + countdown / s.mpEvery);
    int id = 0, count = 0;
    Camp_Encounter_Draw(p.level, id, count);
    const auto it = sheets.find(id);
    if (it == sheets.end()) continue;
    TBattle camp;
    for (int k = 0; k < count; ++k) camp.foes.push_back({it->second, plat::Rand(2, 7)});
    if (!Play_Fight(p, camp, body)) return false;
  }
  return true;
}

namespace {

// The curve's draws come from its own fixed seed, whatever seed the run holds; the
// run's own is put back after.
class TCurveSeed {
 public:
  explicit TCurveSeed(uint32_t seed) : wasFixed_(plat::RndSeedFixed()), old_(plat::RndSeed()) {
    plat::FixRndSeed(seed);
  }
  ~TCurveSeed() {
    if (wasFixed_)
      plat::FixRndSeed(old_);
    else
      plat::ReleaseRndSeed();
  }
  TCurveSeed(const TCurveSeed&) = delete;
  TCurveSeed& operator=(const TCurveSeed&) = delete;

 private:
  bool wasFixed_;
  uint32_t old_;
};

constexpr uint32_t kCurveSeed = 20261214u;

}  // namespace

double Win_Share(const TFighter& p, const TBattle& b, int runs) {
  const TCurveSeed seed(kCurveSeed);
  int won = 0;
  for (int r = 0; r < runs; ++r) {
    TBody body = Fresh(p);
    won += Play_Fight(p, b, body);
  }
  return runs > 0 ? double(won) / runs : 0;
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
    return !inSecond(c) && (t.Barrier == BARRIER_NONE || t.Barrier == BARRIER_PLAYER_ONLY ||
                            t.Tile_Code == TC_DOOR);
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

namespace {

// The map's cells put in play for the game's own tests of sight and ground, and the map
// and the player in play put back after.
class TMapInPlay {
 public:
  explicit TMapInPlay(const TMapData& map) : tiles_(Map_Tile), player_(Player) {
    for (int c = 0; c < MAP_CELLS; ++c) {
      const TMapCell& m = map.Cells[std::size_t(c)];
      TTile& t = Map_Tile[std::size_t(c)];
      t = TTile{};
      t.Barrier = m.Barrier, t.Base = m.Base, t.Base_Decal = m.Base_Decal, t.Obj = m.Obj;
      t.Obj_Decal = m.Obj_Decal, t.Tile_Code = m.Tile_Code;
    }
  }
  ~TMapInPlay() {
    Map_Tile = tiles_;
    Player = player_;
  }
  TMapInPlay(const TMapInPlay&) = delete;
  TMapInPlay& operator=(const TMapInPlay&) = delete;

 private:
  std::array<TTile, MAP_CELLS> tiles_;
  EntityPtr player_;
};

// A blow's noise: a creature hears it 450 pixels off, three quarters of that through a wall.
constexpr int kBlowHeard = 450;

}  // namespace

std::vector<std::size_t> Joiners(const TMapData& map, const std::vector<int>& fight,
                                 const std::vector<int>& cells, const std::vector<bool>& opensDoors,
                                 int steps) {
  std::vector<std::size_t> out;
  if (map.Cells.size() < std::size_t(MAP_CELLS) || fight.empty()) return out;
  const TMapInPlay inPlay(map);
  auto open = [&map](int c) { return map.Cells[std::size_t(c)].Barrier == BARRIER_NONE; };
  // Where the player fights: among the foes, and on the open floor he crosses to meet
  // them.
  std::vector<char> ground(MAP_CELLS, 0);
  for (int c : Reach(fight, kMeet, open)) ground[std::size_t(c)] = 1;
  std::vector<int> groundCells;
  for (int c = 0; c < MAP_CELLS; ++c)
    if (ground[std::size_t(c)]) groundCells.push_back(c);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int at = cells[i];
    if (at < 0 || at >= MAP_CELLS) continue;
    if (std::find(fight.begin(), fight.end(), at) != fight.end()) continue;
    // The game lets a creature near the player's screen act: it sees him along a clear
    // line, or hears his blows.
    bool hears = false;
    for (std::size_t k = 0; k < groundCells.size() && !hears; ++k) {
      const int g = groundCells[k];
      if (!Near_Enough_To_Act(g % MAP_COLUMNS, g / MAP_COLUMNS, at % MAP_COLUMNS, at / MAP_COLUMNS))
        continue;
      const bool sight = LineOfSight(at, g, 0) == 0;
      hears = sight || Distance(at, g) < kBlowHeard * 3 / 4;
    }
    if (!hears) continue;
    const bool doors = i < opensDoors.size() && opensDoors[i];
    bool comes = false;
    for (int c : Reach({at}, steps, [&](int c) {
           const TMapCell& t = map.Cells[std::size_t(c)];
           return t.Barrier == BARRIER_NONE || (doors && t.Tile_Code == TC_DOOR);
         }))
      comes = comes || ground[std::size_t(c)];
    if (comes) out.push_back(i);
  }
  return out;
}

bool Safe_Camp(const TMapData& map, const std::vector<int>& from, const int* avoid,
               const std::vector<int>& watchers) {
  if (from.empty() || map.Cells.size() < std::size_t(MAP_CELLS)) return false;
  auto cell = [&map](int c) -> const TMapCell& { return map.Cells[std::size_t(c)]; };
  auto avoided = [avoid](int c) {
    const int x = c % MAP_COLUMNS, y = c / MAP_COLUMNS;
    return avoid && x >= avoid[0] && x <= avoid[2] && y >= avoid[1] && y <= avoid[3];
  };
  const std::vector<int> walk = Reach(from, 60, [&](int c) {
    const TMapCell& t = cell(c);
    return !avoided(c) && (t.Barrier == BARRIER_NONE || t.Barrier == BARRIER_PLAYER_ONLY ||
                           t.Tile_Code == TC_DOOR);
  });
  // The game's own test of a party's cell reads the map in play and the player's cell.
  const TMapInPlay keep(map);
  Player = TEntity::New();
  for (int c : walk) {
    const int east = c + 1, x = c % MAP_COLUMNS, y = c / MAP_COLUMNS;
    if (east >= MAP_CELLS || cell(c).Barrier != BARRIER_NONE || cell(c).Base > 124) continue;
    if (cell(east).Barrier != BARRIER_NONE || cell(east).Obj != 0 || cell(east).Base > 124)
      continue;
    bool seen = false;
    for (int w : watchers) {
      const int wx = w % MAP_COLUMNS, wy = w / MAP_COLUMNS;
      seen = seen || (std::abs(wx - x) <= VIEW_PLAYER_COLUMN && wy >= y - VIEW_PLAYER_ROW &&
                      wy <= y + 42 - VIEW_PLAYER_ROW);
    }
    if (seen) continue;
    Player->Tile = c;
    bool open = false;  // a cell a party's creature may be set on
    for (int py = y - 13; py <= y + 14 && !open; ++py)
      for (int px = x - 6; px <= x + 7 && !open; ++px) open = Camp_Encounter_Cell_Fit(px, py);
    if (!open) return true;
  }
  return false;
}

int Open_Beside(const TMapData& map, int cell) {
  if (cell < 0 || cell >= MAP_CELLS || map.Cells.size() < std::size_t(MAP_CELLS) ||
      map.Cells[std::size_t(cell)].Barrier != BARRIER_NONE)
    return -1;
  int open = 0;
  for (int d = 1; d <= 8; ++d) {
    const int to = Neighbour_On_Grid(cell, d);
    open += to >= 0 && map.Cells[std::size_t(to)].Barrier == BARRIER_NONE;
  }
  return open;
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
  const std::string he1 = "Healing Elixir I", he2 = "Healing Elixir II", mp1 = "Mana Potion I",
                    mp2 = "Mana Potion II", detox = "Detox Serum",
                    cure = "Potion of Cure Lesser Disease";
  // Aridell is a walk back from Tangletree and Bordertown; after Blackwater no merchant
  // stands on the way.
  const std::string aridellShop = "Porter and Abygale in Aridell";
  const std::string blackwater = "Gamfari and Vekkar in Blackwater";
  // What a step's potions are: the start chest's elixir early on, the three elixirs and
  // the cure of the gravedigger's chest in the crypt's hall, the elixir of the guardsman's
  // chest in Grimmhold's yard, the Hive's remains'
  // elixir and serum, the cures in the Tomb's mourners' box and urn and the elixir and
  // two mana potions of its alms box, the pilgrims' offerings in Shadowmirk's tithe
  // chest, Camp Thorndike's medicine chest, the goblins' supply cart on their road and
  // the gate-wardens' stores before the Citadel's gate, the Spire's elixirs and mana
  // potions by the Brood Warren's stair, the Chancellor's physic coffer in the Crux Hall;
  // the rest bought, the potions of the step before counted as drunk.
  static const std::vector<TStepSpec> steps = {
      {"Eversleep crypt: the amulet",
       {1, 14},
       {{"crypt hall", "35", 50, 108, 60, 116, 0, {}},
        {"crypt inner chamber", "35", 50, 103, 60, 107, 0, {}}},
       {he1, he1, he1, he1, cure},
       {},
       aridellShop},
      {"Grimmhold gatehouse: the lever",
       aridell,
       {{"gatehouse", "35", 6, 16, 16, 24, 0, {}}},
       {he1, he1},
       {he1, detox},
       aridellShop},
      {"Tangletree: Lilith", with(aridell, {6}), {}, {}, {}, aridellShop},
      {"The Hive: the Queen's stinger",
       with(aridell, {6, 3}),
       {{"Tangletree: the northern woods above the road north", "34", 50, 0, 90, 22, 0, {}},
        {"the Hive", "43", 40, 80, 60, 110, 0, {}}},
       {he2},
       {he1, detox},
       aridellShop},
      {"Rerizuva: deposit 15",
       with(aridell, {6, 3, 7, 8}),
       {{"Bordertown north road", "14", 44, 0, 54, 100, 1, {}}},
       {detox},
       {he1, he1, mp1},
       aridellShop},
      {"Gruzz's prize: the Tomb of Lorus",
       with(aridell, {6, 3, 7, 8}),
       {{"tomb: entrance hall", "to", 60, 150, 90, 190, 0, {}},
        {"tomb: inner corridor", "to", 70, 40, 90, 134, 1, {}}},
       {cure, cure, he1, he1, mp1, mp1, mp1},
       {he1, he1, mp1, detox},
       aridellShop},
      {"Larrus and Shadowmirk: the Blue key",
       with(aridell, {6, 3, 7, 8, 9, 21}),
       {{"Shadowmirk: the way to the mirror", "shadowmirk_l1", 40, 55, 59, 95, 1, {}}},
       {he2, mp2, mp2, mp2},
       {he2, he2, mp2, mp2, mp2},
       blackwater},
      {"Omar's key: Camp Thorndike",
       with(aridell, {6, 3, 7, 8, 9, 21, 20}),
       {{"Camp Thorndike", "43", 70, 120, 92, 140, 1, {}}},
       {he2, he2, mp2, mp2},
       {he2, he2, mp2, mp2, mp2},
       blackwater},
      {"The Citadel road",
       keys,
       {{"Citadel road", "44", 55, 30, 90, 90, 2, {}}},
       {he2, he2, he2, he2, mp2, mp2, cure},
       {he2, he2, mp2, mp2, mp2, mp2},
       ""},
      {"Goblin Citadel: the Outer Halls",
       with(side, {55}),
       {{"gate hall", "goblin_cit_l1", 20, 160, 80, 190, 2, {}},
        // The halls' stone takes no camp party: a player rests between one company of
        // the way north and the next.
        {"the long hall's foot", "goblin_cit_l1", 20, 125, 80, 159, 2, {}},
        {"the long hall's head", "goblin_cit_l1", 20, 76, 80, 124, 2, {}},
        {"the stair down", "goblin_cit_l1", 51, 15, 80, 75, 2, {}}},
       {he2, he2, he2, he2, mp2, mp2, mp2, mp2},
       {he2, he2, mp2, mp2, mp2, mp2},
       ""},
      {"Brood Warren: the Dirachnid",
       with(side, {55}),
       {{"Gramuk, then the Dirachnid out of him", "goblin_cit_l2", 0, 0, 0, 0, 1, {87, 17}, true},
        {"the way down to the portal", "goblin_cit_l2", 38, 36, 80, 82, 1, {}}},
       {he2, he2, he2, he2, mp2, mp2, mp2},
       {he2, he2, mp2, mp2, mp2, mp2, detox, detox},
       ""},
      {"Bastion Spire: the destroyer ending",
       with(side, {55, 56, 59}),
       // The guards charge from the hall below; a player meets them in the Crux Hall's
       // north-west corner, three cells open round him.
       {{"sixteen Spire Guards", "bs", 0, 0, 0, 0, 8, std::vector<int>(16, 23), false, 24, 91}},
       {he2, mp2, mp2, mp2},
       {},
       ""},
  };
  return steps;
}

const std::vector<TGold>& Gold_On_The_Way() {
  // Gold found in a step is in hand from the next; only gold lying on the story's way
  // counts (a quest's reward only where the story's way finishes the quest).
  static const std::vector<TGold> gold = {
      {1, 150, "Garrett's reward for the sextant of the old watchtower", "", 0, 0, 0, false},
      {3, 80, "the battered crate by Tangletree's road", "34", 34, 127, 12, false},
      {3, 150, "the ranger's strongbox in Tangletree", "34", 58, 69, 24, false},
      {4, 80, "the adventurer's remains in the Hive", "43", 58, 84, 0, false},
      {4, -75, "Vidar's toll on Tangletree's road south", "", 0, 0, 0, false},
      {5, 150, "the warden's pay in deposit 15 of the Vault of Rerizuva", "", 0, 0, 0, false},
      {6, 40, "the courier on Bordertown's east road", "14", 80, 113, 0, false},
      {6, 250, "Gruzz's prize: the funerary urn in the Tomb of Lorus", "to", 80, 80, 0, false},
      {7, 750, "the tithe chest in Shadowmirk's entrance hall", "shadowmirk_l1", 46, 178, 0, false},
      {8, 250, "Camp Thorndike's trophy chest (the Heavy Key)", "43", 84, 128, 28, true},
  };
  return gold;
}

std::vector<TPurseStep> Purse(const std::string& premadePath, bool listPrices, std::string& error) {
  return Purse(TWho{premadePath, premadePath, nullptr}, listPrices, error);
}

std::vector<TPurseStep> Purse(const TWho& who, bool listPrices, std::string& error) {
  std::vector<TPurseStep> out;
  const TFighter p = Make_Fighter(who, 1, {}, error);
  if (!error.empty()) return out;
  const TEntity& e = *Player;
  const float mercantile = float(std::min(e.NET_SKILL[SKILL_MERCANTILE], 25));
  const bool caster = !p.spell.empty();
  // Only a character with the skill and a lock pick may try a lock; the picks are the
  // rogue's kit.
  const bool picks = e.NET_SKILL[SKILL_PICK_LOCKS] > 0 && Kit_Has_Lock_Pick(e.Class);
  auto takes = [&e, picks](const TGold& g) {
    return g.amount < 0 || g.lock == 0 || g.key || (picks && e.Ability_PickLock(g.lock) > 0);
  };
  int spent = 0;
  for (std::size_t s = 0; s < Story_Steps().size(); ++s) {
    const TStepSpec& step = Story_Steps()[s];
    // Bought at the last merchants on the way, with the gold in hand there.
    int shopAt = -1;
    for (int t = int(s); t >= 0; --t)
      if (!Story_Steps()[std::size_t(t)].shop.empty()) {
        shopAt = t;
        break;
      }
    TPurseStep ps;
    int found = e.Gold;
    for (const TGold& g : Gold_On_The_Way())
      if (g.from <= shopAt && takes(g)) found += g.amount;
    ps.gold = found - spent;
    int purse = ps.gold;
    for (const std::string& name : step.buys) {
      const ItemPtr it = TItem::Forge_Item(name, 0);
      if (!it || it->Description.empty()) {
        error = "\"" + name + "\" is not on the item sheet";
        return out;
      }
      if (!caster && Script_Number(it->Script, "restore") > 0) continue;
      const int price = listPrices ? it->Value : it->Cost(mercantile);
      if (shopAt >= 0 && price <= purse) {
        purse -= price;
        ps.spent += price;
        ps.bought.push_back(name);
      } else {
        ps.unpaid.push_back(name);
      }
    }
    spent += ps.spent;
    out.push_back(ps);
  }
  return out;
}

namespace {

// A required fight the curve finds lost for a class as the content stands, with why.
// Each is the lead's to file; the curve reports them without failing the build, and
// fails it when one is won again (the list is then out of date) or a new one is lost.
struct TKnownLoss {
  const char* what;  // "step: fight" as the curve names it
  const char* cls;
  const char* why;
};
// Every required fight is won by every class as the content stands: the list is empty,
// and kept for a loss that content to come may bring.
const std::vector<TKnownLoss> kKnownLosses = {};

// Why a fight is listed as lost for a class; none when it is not listed.
const char* Known_Loss(const std::string& what, const std::string& cls) {
  for (const TKnownLoss& k : kKnownLosses)
    if (what == k.what && cls == k.cls) return k.why;
  return nullptr;
}

std::string Percent(double share) {
  char b[16];
  std::snprintf(b, sizeof b, "%.1f %%", 100 * share);
  return b;
}

}  // namespace

namespace {

// The map a key names: the working folder's own, which comes last, over a fixture's.
const TMapFile* Map_Of(const std::vector<TMapFile>& maps, const std::string& key) {
  const TMapFile* found = nullptr;
  for (const TMapFile& m : maps)
    if (m.key == key) found = &m;
  return found;
}

// The gold of the table lies where it says, behind the lock it says.
void Check_Gold_Lies_Where_Said(const std::vector<TMapFile>& maps, TReport& report) {
  for (const TGold& g : Gold_On_The_Way()) {
    const TMapFile* m = g.map.empty() ? nullptr : Map_Of(maps, g.map);
    if (!m) continue;
    const int cell = g.x + MAP_COLUMNS * g.y;
    const int lockCell = g.lockX || g.lockY ? g.lockX + MAP_COLUMNS * g.lockY : cell;
    bool there = false;
    int lock = -1;
    for (const TTInfoPtr& r : m->data.Records) {
      if (!r) continue;
      if (r->Tile == lockCell && lock < 0) lock = r->Lock;
      if (r->Tile != cell) continue;
      for (const auto& it : r->Item) {
        if (!it) continue;
        std::string d = it->Description;
        for (char& c : d) c = char(std::tolower(static_cast<unsigned char>(c)));
        there = there || d == std::to_string(g.amount) + " gold pieces";
      }
    }
    if (!there)
      report.Fail(kCurveFile, 0,
                  g.what + ": no " + std::to_string(g.amount) + " gold pieces at " +
                      std::to_string(g.x) + "," + std::to_string(g.y) + " of map " + g.map);
    else if (lock != g.lock)
      report.Fail(kCurveFile, 0,
                  g.what + ": the lock is " + std::to_string(lock) + ", the purse counts " +
                      std::to_string(g.lock));
  }
}

// The weapons the start chest holds beside the class kit, which every class may take.
std::vector<std::string> Start_Chest_Weapons(const std::vector<TMapFile>& maps) {
  std::vector<std::string> out;
  const TMapFile* start = Map_Of(maps, "35");
  if (!start) return out;
  for (const TTInfoPtr& r : start->data.Records) {
    if (!r || r->Tile != kStartChest) continue;
    for (std::size_t i = 0; i < r->Item.size(); ++i) {
      if (i == 5 || i == 6 || !r->Item[i] || r->Item[i]->Description.empty()) continue;
      const ItemPtr it = TItem::Forge_Item(r->Item[i]->Description, 0);
      if (it && it->Item_Category == IC_WEAPON) out.push_back(it->Description);
    }
  }
  return out;
}

// A step's fights as they are met: those whose foes come together are one bout, and a
// bout with no camp before it is fought with what the one before left.
struct TBout {
  TFightSpec fs;
  TBattle battle;
  std::vector<int> cells;  // where the placed foes stand, in the order of battle.foes
  const TMapFile* map = nullptr;
  bool inTurn = false;
};

// The foes the map places in a fight's area, and those the game makes there.
TBout Bout_Of(const TFightSpec& fs, std::size_t step, const std::vector<TMapFile>& maps,
              const std::map<int, TFoeSheet>& sheets, TReport& report) {
  TBout b{fs, {}, {}, Map_Of(maps, fs.map), false};
  if (!b.map) return b;
  const int c = b.map->data.Header.Map_Color;
  b.battle.lum = (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
  for (const TEntityRecord& r : b.map->data.Creatures) {
    if (r.X < fs.c0 || r.X > fs.c1 || r.Y < fs.r0 || r.Y > fs.r1) continue;
    const auto it = sheets.find(r.ID);
    if (it == sheets.end() || it->second.align != 0) continue;
    b.battle.foes.push_back({it->second, kMeet});
    b.cells.push_back(r.X + MAP_COLUMNS * r.Y);
  }
  for (int id : fs.extra) {
    const auto it = sheets.find(id);
    if (it == sheets.end()) {
      report.Fail(kCurveFile, int(step + 1),
                  fs.what + ": creature " + std::to_string(id) + " is not in the creature table");
      continue;
    }
    b.battle.foes.push_back({it->second, kMeet});
  }
  b.battle.successors = fs.successors;
  return b;
}

bool Opens_Doors(const TBout& b) {
  for (const TFoe& f : b.battle.foes)
    if (f.sheet.opensDoors) return true;
  return false;
}

// Two fights one after the other on one map whose foes come together are one bout.
std::vector<TBout> Merge_Bouts(const TStepSpec& step, std::size_t s,
                               const std::vector<TMapFile>& maps,
                               const std::map<int, TFoeSheet>& sheets, TReport& report) {
  std::vector<TBout> bouts;
  for (const TFightSpec& fs : step.fights) {
    TBout b = Bout_Of(fs, s, maps, sheets, report);
    if (!b.map) continue;  // a small world without the map: nothing to judge
    if (!bouts.empty() && bouts.back().map == b.map) {
      TBout& last = bouts.back();
      const int area[4] = {fs.c0, fs.r0, fs.c1, fs.r1};
      const TJoin join = Join_Of(b.map->data, last.cells, b.cells, area, Opens_Doors(b));
      if (join == TJoin::Together) {
        last.fs.what += " with " + fs.what + ", together";
        last.fs.atOnce =
            last.fs.atOnce == 0 || fs.atOnce == 0 ? 0 : std::max(last.fs.atOnce, fs.atOnce);
        // The placed foes stay ahead of those the game makes.
        std::vector<TFoe> foes(last.battle.foes.begin(),
                               last.battle.foes.begin() + std::ptrdiff_t(last.cells.size()));
        foes.insert(foes.end(), b.battle.foes.begin(),
                    b.battle.foes.begin() + std::ptrdiff_t(b.cells.size()));
        foes.insert(foes.end(), last.battle.foes.begin() + std::ptrdiff_t(last.cells.size()),
                    last.battle.foes.end());
        foes.insert(foes.end(), b.battle.foes.begin() + std::ptrdiff_t(b.cells.size()),
                    b.battle.foes.end());
        last.battle.foes = foes;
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
  return bouts;
}

// The creatures of the map, not yet met in this step, that walk into a bout on hearing
// it: they join it (and leave the later fight that counted them). Their experience, when
// no fight counted them, is returned.
int Add_Joiners(std::vector<TBout>& bouts, std::size_t i, const std::map<int, TFoeSheet>& sheets) {
  TBout& b = bouts[i];
  if (!b.map || b.cells.empty()) return 0;
  std::vector<int> met;
  for (std::size_t k = 0; k <= i; ++k)
    if (bouts[k].map == b.map) met.insert(met.end(), bouts[k].cells.begin(), bouts[k].cells.end());
  std::vector<int> cells;
  std::vector<bool> doors;
  std::vector<const TFoeSheet*> who;
  for (const TEntityRecord& r : b.map->data.Creatures) {
    const int c = r.X + MAP_COLUMNS * r.Y;
    const auto it = sheets.find(r.ID);
    if (it == sheets.end() || it->second.align != 0) continue;
    if (std::find(met.begin(), met.end(), c) != met.end()) continue;
    cells.push_back(c);
    doors.push_back(it->second.opensDoors);
    who.push_back(&it->second);
  }
  int xp = 0;
  for (std::size_t j : Joiners(b.map->data, b.cells, cells, doors, kJoinSteps)) {
    TFoe foe{*who[j], kMeet, true};
    b.battle.foes.insert(b.battle.foes.begin() + std::ptrdiff_t(b.cells.size()), foe);
    b.cells.push_back(cells[j]);
    b.fs.what += ", " + who[j]->name + " walking in";
    bool counted = false;
    for (std::size_t k = i + 1; k < bouts.size(); ++k) {
      TBout& later = bouts[k];
      const auto at = std::find(later.cells.begin(), later.cells.end(), cells[j]);
      if (later.map != b.map || at == later.cells.end()) continue;
      later.battle.foes.erase(later.battle.foes.begin() + (at - later.cells.begin()));
      later.cells.erase(at);
      counted = true;
    }
    if (!counted) xp += who[j]->xp;
  }
  return xp;
}

// How many come at once, where the character holds its ground, how far behind the first
// each foe comes.
void Set_The_Ground(TBout& b, std::size_t s, TReport& report) {
  // Foes within earshot of one another come together, however few the step means to
  // meet at a time.
  if (b.fs.atOnce > 0 && b.map)
    b.fs.atOnce = std::max(b.fs.atOnce, Come_At_Once(b.map->data, b.cells, Opens_Doors(b)));
  b.battle.atOnce = b.fs.atOnce;
  if (b.fs.standColumn >= 0 && b.map) {
    const int open = Open_Beside(b.map->data, b.fs.standColumn + MAP_COLUMNS * b.fs.standRow);
    if (open <= 0)
      report.Fail(kCurveFile, int(s + 1),
                  b.fs.what + ": the cell it is held at (" + std::to_string(b.fs.standColumn) +
                      "," + std::to_string(b.fs.standRow) +
                      ") is no open floor with room beside it");
    else
      b.battle.beside = open;
  }
  // The foes in the order the map has them, each as far behind the first as it stands
  // from it.
  for (std::size_t i = 1; i < b.cells.size() && i < b.battle.foes.size(); ++i)
    b.battle.foes[i].cells = kMeet + std::min(6, Distance(b.cells.front(), b.cells[i]) / kCellPx);
}

// Where each rest is taken (before bout i, and after the last): the map's quiet, or a
// camp near the fight before it that no party reaches, out of sight of the creatures
// still standing on the map.
std::vector<char> Quiet_Rests(const std::vector<TBout>& bouts) {
  std::vector<char> quietRest(bouts.size() + 1, 0);
  for (std::size_t i = 1; i <= bouts.size(); ++i) {
    const TBout& fought = bouts[i - 1];
    const TMapData& map = fought.map->data;
    if (Camp_Quiet_Map(fought.map->key)) {
      quietRest[i] = 1;
      continue;
    }
    // Where the fight was: its foes' cells, or where the creatures the game makes there
    // stand on the map before they change (Gramuk).
    std::vector<int> place = fought.cells;
    if (place.empty())
      for (const TEntityRecord& r : map.Creatures)
        if (std::find(fought.fs.extra.begin(), fought.fs.extra.end(), r.ID) !=
            fought.fs.extra.end())
          place.push_back(r.X + MAP_COLUMNS * r.Y);
    std::vector<int> down;  // the foes of this map's fights so far
    for (std::size_t k = 0; k < i; ++k)
      if (bouts[k].map == fought.map)
        down.insert(down.end(), bouts[k].cells.begin(), bouts[k].cells.end());
    std::vector<int> standing;
    for (const TEntityRecord& r : map.Creatures) {
      const int c = r.X + MAP_COLUMNS * r.Y;
      if (std::find(down.begin(), down.end(), c) == down.end() &&
          std::find(place.begin(), place.end(), c) == place.end())
        standing.push_back(c);
    }
    const bool next = i < bouts.size() && bouts[i].map == fought.map;
    const int area[4] = {next ? bouts[i].fs.c0 : 0, next ? bouts[i].fs.r0 : 0,
                         next ? bouts[i].fs.c1 : 0, next ? bouts[i].fs.r1 : 0};
    quietRest[i] = Safe_Camp(map, place, next ? area : nullptr, standing);
  }
  return quietRest;
}

// What the judging of one step for one character needs beyond the character.
struct TStepPlay {
  const TStepSpec& step;
  std::size_t index;
  int level, xp;
  const std::vector<TBout>& bouts;
  const std::vector<char>& quietRest;
  const std::map<int, TFoeSheet>& sheets;
};

// Plays the step's bouts kRuns times for one character and judges each and the rest
// after; `darts` carries the darts left from the step before.
void Judge_Step(const TStepPlay& st, const TWho& who, const TFighter& p, int& darts,
                TReport& report, std::vector<std::string>* table) {
  const std::vector<TBout>& bouts = st.bouts;
  long long dartsLeft = 0;
  // Each play runs the step's bouts in turn, resting between those a camp parts, and
  // rests after the last; the shares count the plays alive after each.
  std::vector<int> alive(bouts.size() + 1, 0);
  const TCurveSeed seed(kCurveSeed + unsigned(st.index));
  for (int r = 0; r < kRuns; ++r) {
    TBody body = Fresh(p);
    bool living = true;
    for (std::size_t i = 0; i < bouts.size() && living; ++i) {
      if (i > 0 && !bouts[i].inTurn) living = Rest(p, body, st.sheets, st.quietRest[i]);
      living = living && Play_Fight(p, bouts[i].battle, body);
      alive[i] += living;
    }
    if (living) living = Rest(p, body, st.sheets, st.quietRest[bouts.size()]);
    alive[bouts.size()] += living;
    if (living) dartsLeft += body.ammo;
  }
  if (p.weapon == TWeapon::Thrown && alive[bouts.size()] > 0)
    darts = int(dartsLeft / alive[bouts.size()]);
  for (std::size_t i = 0; i <= bouts.size(); ++i) {
    const bool camp = i == bouts.size();
    const std::string what = camp ? "resting after the step" : bouts[i].fs.what;
    // Each bout judged on the plays that came to it alive.
    const int came = i == 0 ? kRuns : alive[i - 1];
    const double share = came > 0 ? double(alive[i]) / came : 0.0;
    // Too few plays come to a bout after one mostly lost to judge it.
    const bool judged = came >= kRuns / 10;
    const bool won = share >= kWinShare || !judged;
    const std::string key = st.step.name + ": " + what;
    const char* why = Known_Loss(key, who.label);
    const bool known = why != nullptr;
    const std::string lost = known ? std::string("LOSES (known: ") + why + ")" : "LOSES";
    char line[1200];
    std::snprintf(
        line, sizeof line,
        "%s | %d (%d xp) | %s: %zu foes, %d at once%s | %s lv %d: HP %d, MP %d%s | lives %s | %s",
        st.step.name.c_str(), st.level, st.xp, what.c_str(),
        camp ? std::size_t(0) : bouts[i].battle.foes.size(), camp ? 0 : bouts[i].battle.atOnce,
        !camp && bouts[i].battle.beside > 0
            ? (", " + std::to_string(bouts[i].battle.beside) + " beside").c_str()
            : "",
        who.label.c_str(), st.level, p.hp, p.mp,
        p.weapon == TWeapon::Thrown ? (", " + std::to_string(p.ammo) + " darts").c_str() : "",
        Percent(share).c_str(),
        !judged ? "not judged: too few plays come to it"
        : won   ? "wins"
                : lost.c_str());
    if (table) table->push_back(line);
    if (!won && !known)
      report.Fail(kCurveFile, int(st.index + 1),
                  key + " is not won by a level-" + std::to_string(st.level) + " " + who.label +
                      " (lives in " + Percent(share) + " of " + std::to_string(kRuns) + " plays)");
    if (won && known && judged)
      report.Fail(kCurveFile, int(st.index + 1),
                  key + " is won by a level-" + std::to_string(st.level) + " " + who.label +
                      " (lives in " + Percent(share) + "), but is listed as lost");
  }
}

std::string Purse_Line(const TStepSpec& step, const TWho& who, const TPurseStep& purse) {
  std::string buys;
  for (const std::string& b : purse.bought) buys += (buys.empty() ? "" : ", ") + b;
  std::string unpaid;
  for (const std::string& b : purse.unpaid) unpaid += (unpaid.empty() ? "" : ", ") + b;
  return "purse: " + step.name + " | " + who.label + " | " + std::to_string(purse.gold) +
         " gold | buys " + (buys.empty() ? "nothing" : buys) + " for " +
         std::to_string(purse.spent) + (unpaid.empty() ? "" : " | cannot pay for " + unpaid);
}

}  // namespace

void Check_Difficulty(const std::string& workDir, const std::vector<TMapFile>& maps,
                      const std::string& creatureText, TReport& report,
                      std::vector<std::string>* table) {
  const std::map<int, TFoeSheet> sheets = Read_Foe_Sheets(creatureText);
  const EntityPtr probeOwner = TEntity::New();
  auto levelOf = [&probe = *probeOwner](int xp) {
    int level = 1;
    for (int l = 2; l <= LEVEL_TOP; ++l)
      if (probe.Experience_Levels(l) <= xp) level = l;
    return level;
  };
  const EntityPtr keep = Player;
  Check_Gold_Lies_Where_Said(maps, report);
  const std::vector<std::string> spare = Start_Chest_Weapons(maps);
  const std::vector<TWho> everyone = Everyone(workDir);
  std::map<std::string, std::vector<TPurseStep>> purses;
  for (const TWho& who : everyone) {
    std::string error;
    purses[who.label] = Purse(who, false, error);
    if (!error.empty()) report.Fail(kCurveFile, 0, who.label + ": " + error);
  }
  // Darts thrown are gone for the steps after: each step starts with what the plays
  // that lived through the one before had left, on average.
  std::map<std::string, int> darts;
  int killed = 0;  // experience of the fights of the steps before
  for (std::size_t s = 0; s < Story_Steps().size(); ++s) {
    const TStepSpec& step = Story_Steps()[s];
    int xp = killed;
    for (int q : step.quests)
      if (q >= 1 && q <= QUEST_TOTAL) xp += Quest_XP[std::size_t(q)];
    const int level = levelOf(xp);
    std::vector<TBout> bouts = Merge_Bouts(step, s, maps, sheets, report);
    for (std::size_t i = 0; i < bouts.size(); ++i) killed += Add_Joiners(bouts, i, sheets);
    for (TBout& b : bouts) {
      Set_The_Ground(b, s, report);
      for (const TFoe& f : b.battle.foes) killed += f.sheet.xp;
    }
    if (bouts.empty()) continue;
    const std::vector<char> quietRest = Quiet_Rests(bouts);
    const TStepPlay play{step, s, level, xp, bouts, quietRest, sheets};
    for (const TWho& who : everyone) {
      const std::vector<TPurseStep>& purse = purses[who.label];
      std::vector<std::string> gear = step.gear;
      if (s < purse.size()) gear.insert(gear.end(), purse[s].bought.begin(), purse[s].bought.end());
      gear.insert(gear.end(), spare.begin(), spare.end());
      std::string error;
      TFighter p = Make_Fighter(who, level, gear, error);
      if (!error.empty()) {
        report.Fail(kCurveFile, int(s + 1), who.label + ": " + error);
        continue;
      }
      if (p.weapon == TWeapon::Thrown) {
        if (!darts.count(who.label)) darts[who.label] = p.ammo;
        p.ammo = darts[who.label];
      }
      int left = darts.count(who.label) ? darts[who.label] : 0;
      Judge_Step(play, who, p, left, report, table);
      if (p.weapon == TWeapon::Thrown) darts[who.label] = left;
      if (table && s < purse.size()) table->push_back(Purse_Line(step, who, purse[s]));
    }
  }
  Player = keep;
  Init_Player_Inventory();
}

}  // namespace cc
