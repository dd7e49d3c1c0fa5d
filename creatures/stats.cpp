#include "creatures/stats.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "script/quests.h"

int Trunc_Int(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int Mul_Trunc(double value, float factor) {
  return Trunc_Int(value * static_cast<double>(factor));
}

namespace {

const TItem kEmptyItem;

const TItem& Slot(int n) {
  const ItemPtr& it = Player_Inventory[n];
  return it ? *it : kEmptyItem;
}

bool Holds(int n) {
  return !Slot(n).Description.empty();
}

// Guard: attributes, skills, effect levels and item modifiers come from files; the
// rules' sums of them could pass the range of int. They run in 64 bits and stop at
// its ends.
int Sat(int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

void Add(int& to, int64_t v) {
  to = Sat(int64_t(to) + v);
}

// (a + b) / d without overflow.
int SumDiv(int a, int b, int d) {
  return Sat((int64_t(a) + b) / d);
}

bool BitSet(int value, int bit) {
  return ((value >> bit) & 1) != 0;
}

// Body slots checked for armour worn without its skill.
constexpr int kArmorSlots[] = {SLOT_HELM,   SLOT_TORSO, SLOT_LEGS, SLOT_BOOTS,
                               SLOT_GAUNTS, SLOT_CLOAK, SLOT_BELT};

enum { STR = 1, DEX = 2, END = 3, SPD = 4, INT = 5, WIS = 6, PER = 7, CON = 8 };

}  // namespace

int Check_For_Armor_Skill() {
  if (!Player) return 0;
  int r = 0;
  const int light = Player->NET_SKILL[SKILL_ARMOR_LIGHT];
  const int heavy = Player->NET_SKILL[SKILL_ARMOR_HEAVY];
  if (light == 0) {
    for (int s : kArmorSlots)
      if (Slot(s).Skill_Req == SKILL_ARMOR_LIGHT) r = 1;
  }
  if (heavy == 0) {
    for (int s : kArmorSlots)
      if (Slot(s).Skill_Req == SKILL_ARMOR_HEAVY) r = 2;
  }
  if (Slot(SLOT_SHIELD).Skill_Req == SKILL_ARMOR_SHIELDS &&
      Player->NET_SKILL[SKILL_ARMOR_SHIELDS] == 0)
    r = 2;
  return r;
}

int TEntity::Update_Stats() {
  // Torches always count from the player, as the equipment does.
  const TEntity& carrier = Player ? *Player : *this;
  auto skill = [this](int s) {
    // Guard: a skill number read from a file outside 1..24 would index past the
    // table; it counts as a skill of 0.
    return (s >= 1 && s <= 24) ? NET_SKILL[s] : 0;
  };

  // Flags start clear.
  FLAG_ARMOR_PEN = FLAG_WEAPON_PEN = FLAG_ENCUMB = FLAG_OVERBURD = 0;
  FLAG_BONUS_R1 = FLAG_BONUS_R2 = FLAG_BONUS_R3 = FLAG_BONUS_R4 = 0;
  // Base values.
  NET_ATT = ATTRIBUTE;
  NET_SKILL = SKILL;
  NET_ATT[0] = 0;
  NET_SKILL[0] = 0;
  // Worn attribute and skill modifiers, weapon bonuses.
  Bonus_Damage = 0;
  for (int n = SLOT_HELM; n <= SLOT_BOOTS; ++n) {
    const TItem& it = Slot(n);
    // Guard: attribute and skill numbers come from files; values outside 1..8 and
    // 1..24 would write past the tables and are ignored.
    if (it.Attribute_Effected >= 1 && it.Attribute_Effected <= 8)
      Add(NET_ATT[it.Attribute_Effected], it.Attribute_Mod);
    if (it.Skill_Effected >= 1 && it.Skill_Effected <= 24)
      Add(NET_SKILL[it.Skill_Effected], it.Skill_Mod);
    Add(Bonus_Damage, it.Damage_Mod);
  }
  // Arrows in the quiver are always identified.
  if (Holds(SLOT_QUIVER)) Player_Inventory[SLOT_QUIVER]->Rarity = 1;
  // Weapon and strength effects.
  if (Effect[EFFECT_ENCHANTED_WEAPON] != 0)
    Add(Bonus_Damage, 2 * int64_t(Effect_Level[EFFECT_ENCHANTED_WEAPON]));
  if (Effect[EFFECT_ENKINDLED_WEAPON] != 0)
    Add(Bonus_Damage, 2 * int64_t(Effect_Level[EFFECT_ENKINDLED_WEAPON]));
  if (Effect[EFFECT_NIMBLENESS] > 0)
    Add(NET_ATT[DEX], 5 * int64_t(Effect_Level[EFFECT_NIMBLENESS]));
  if (Effect[EFFECT_OGRE_STRENGTH] > 0)
    Add(NET_ATT[STR], 5 * int64_t(Effect_Level[EFFECT_OGRE_STRENGTH]));
  // Ailments, in bit order.
  auto scale = [this](int a, float f) { NET_ATT[a] = Mul_Trunc(NET_ATT[a], f); };
  if (BitSet(FLAG_AILMENT, DISEASE_DUNGEON_FEVER)) scale(STR, 0.8f);
  if (BitSet(FLAG_AILMENT, DISEASE_RUSTY_KNUCKLES)) {
    scale(DEX, 0.7f);
    scale(SPD, 0.6f);
  }
  if (BitSet(FLAG_AILMENT, DISEASE_EYE_FUNGUS)) scale(CON, 0.5f);
  if (BitSet(FLAG_AILMENT, DISEASE_BLISTER_POX)) {
    scale(END, 0.4f);
    scale(STR, 0.5f);
  }
  if (BitSet(FLAG_AILMENT, DISEASE_INSANITY_FEVER)) {
    scale(WIS, 0.3f);
    scale(INT, 0.2f);
    scale(CON, 0.5f);
  }
  if (BitSet(FLAG_AILMENT, DISEASE_FLESHROT)) {
    scale(STR, 0.2f);
    scale(DEX, 0.3f);
    scale(END, 0.3f);
  }
  if (BitSet(FLAG_AILMENT, DISEASE_CURSED)) {
    for (int a = 1; a <= 8; ++a) scale(a, 0.5f);
  }
  // Weapon damage and reach.
  const bool armed = Holds(SLOT_WEAPON);
  const TItem& weapon = Slot(SLOT_WEAPON);
  const int ws = weapon.Skill_Req;
  Range = 60;
  int d;
  if (armed) {
    if (ws == SKILL_WEAPON_BOW) {
      d = Sat(int64_t(SumDiv(NET_ATT[CON], NET_ATT[DEX], 5)) + skill(SKILL_WEAPON_BOW) / 2);
      Range = 600;
    } else if (ws == SKILL_WEAPON_THROWN) {
      d = Sat(int64_t(SumDiv(NET_ATT[STR], NET_ATT[DEX], 5)) + skill(SKILL_WEAPON_THROWN) / 2);
      Range = 400;
    } else {
      d = Sat(int64_t(SumDiv(NET_ATT[STR], NET_ATT[SPD], 5)) + skill(ws) / 2);
    }
    Add(d, weapon.Base_Damage);
    if (skill(ws) == 0) {
      d = Mul_Trunc(d, 0.75f);
      FLAG_WEAPON_PEN = 1;
    }
  } else {
    d = Sat(int64_t(SumDiv(NET_ATT[STR], NET_ATT[SPD], 5)) + NET_SKILL[SKILL_UNARMED_COMBAT] / 2);
  }
  Base_Damage = d;
  // Maxima and armour from agility.
  MAX_HP = GROSS_HP;
  MAX_MP = GROSS_MP;
  NET_AR = SumDiv(NET_ATT[DEX], NET_ATT[SPD], 5);
  // To-hit.
  if (armed) {
    NET_ToHit = Sat(int64_t(SumDiv(NET_ATT[DEX], NET_ATT[CON], 5)) + skill(ws) / 2);
    if (skill(ws) == 0) NET_ToHit = Mul_Trunc(NET_ToHit, 0.75f);
  } else {
    NET_ToHit =
        Sat(int64_t(SumDiv(NET_ATT[DEX], NET_ATT[CON], 5)) + NET_SKILL[SKILL_UNARMED_COMBAT] / 2);
  }
  // Armour worn without its skill.
  const int r = Check_For_Armor_Skill();
  if (r == 1) {
    NET_AR = Mul_Trunc(NET_AR, 0.7f);
    NET_ToHit = Mul_Trunc(NET_ToHit, 0.9f);
    FLAG_ARMOR_PEN = 1;
  } else if (r == 2) {
    NET_AR = Mul_Trunc(NET_AR, 0.4f);
    NET_ToHit = Mul_Trunc(NET_ToHit, 0.7f);
    FLAG_ARMOR_PEN = 1;
  }
  // Resistances from endurance and an attribute, plus a skill.
  auto resist = [this](int a, int s) {
    const int64_t sum = int64_t(NET_ATT[END]) + NET_ATT[a];
    return Sat(
        int64_t(Trunc_Int(100.0 - std::exp(double(160 - sum / 2) * static_cast<double>(0.029f)))) +
        NET_SKILL[s]);
  };
  NET_ELM_RESIST = resist(INT, SKILL_MEDITATION);
  NET_TOX_RESIST = resist(STR, SKILL_SURVIVAL);
  NET_MAG_RESIST = resist(PER, SKILL_MEDITATION);
  NET_DIS_RESIST = resist(WIS, SKILL_SURVIVAL);
  // The amulet's flame lasts while it is worn; a cast flame runs its time.
  const bool amulet = Slot(SLOT_AMULET).Description == "Gravedigger's Amulet";
  if (amulet && Effect[EFFECT_GRAVEDIGGERS_FLAME] == 0) Apply_Effect(EFFECT_GRAVEDIGGERS_FLAME, -1);
  if (Effect[EFFECT_GRAVEDIGGERS_FLAME] < 0 && !amulet) {
    Remove_Effect(EFFECT_GRAVEDIGGERS_FLAME);
    Effect[EFFECT_GRAVEDIGGERS_FLAME] = 0;
  }
  // Worn resistances, maxima, armour and to-hit.
  for (int n = SLOT_HELM; n <= SLOT_BOOTS; ++n) {
    const TItem& it = Slot(n);
    switch (it.Resistance) {
      case 1:
        Add(NET_ELM_RESIST, 20);
        FLAG_BONUS_R1 = 1;
        break;
      case 2:
        Add(NET_TOX_RESIST, 20);
        FLAG_BONUS_R2 = 1;
        break;
      case 3:
        Add(NET_MAG_RESIST, 20);
        FLAG_BONUS_R3 = 1;
        break;
      case 4:
        Add(NET_DIS_RESIST, 20);
        FLAG_BONUS_R4 = 1;
        break;
      default:
        break;
    }
    Add(MAX_HP, it.Max_HP_Mod);
    Add(MAX_MP, it.Max_Mana_Mod);
    Add(NET_AR, int64_t(it.Base_AR) + it.AR_Mod);
    Add(NET_ToHit, it.ToHit_Mod);
  }
  // Greater protection.
  if (Effect[EFFECT_GREATER_PROTECTION] != 0) {
    Add(NET_ELM_RESIST, 20);
    Add(NET_TOX_RESIST, 20);
    Add(NET_MAG_RESIST, 20);
    Add(NET_DIS_RESIST, 20);
    FLAG_BONUS_R1 = FLAG_BONUS_R2 = FLAG_BONUS_R3 = FLAG_BONUS_R4 = 1;
  }
  // Quiver modifiers count only with a bow.
  if (ws == SKILL_WEAPON_BOW) {
    Add(NET_ToHit, Slot(SLOT_QUIVER).ToHit_Mod);
    Add(Bonus_Damage, Slot(SLOT_QUIVER).Damage_Mod);
  }
  // A fuelled lantern in the off hand lights the way.
  const TItem& offhand = Slot(SLOT_SHIELD);
  if (offhand.Description == "Lantern") {
    if (offhand.Charges > 0 && !BitSet(Light, LIGHT_LANTERN)) {
      Light |= 1 << LIGHT_LANTERN;
      Adjust_Light();
    }
  } else if (BitSet(Light, LIGHT_LANTERN)) {
    Light &= ~(1 << LIGHT_LANTERN);
    Adjust_Light();
  }
  // Hit and mana points within their maxima.
  if (Current_HP > MAX_HP) Current_HP = MAX_HP;
  if (Current_MP > MAX_MP) Current_MP = MAX_MP;
  // Carried weight and the items that matter by name.
  double w = 0.0;
  int larvae = 0;
  for (int n = 1; n <= 92; ++n) {
    const TItem& it = Slot(n);
    w += it.Quantity > 0 ? it.Weight * double(it.Quantity) : it.Weight;
    if (it.Description == "Crux of Ages") Add(NET_MAG_RESIST, 15);
    if (it.Description == "Strange Amulet" && Sys.Quest[2] == 1) {
      FinishQuest(2);
      TriggerQuest(3);
    }
    if (it.Description == "Hive Larvae") ++larvae;
  }
  Sys.Quest[66] = larvae >= 10 ? 2 : 0;
  // Weight carried and the limit.
  Current_Weight = static_cast<float>(w + carrier.Torches * static_cast<double>(0.2f));
  Maximum_Weight = Trunc_Int((NET_ATT[STR] + NET_ATT[CON] * static_cast<double>(0.5f)) * 4.0);
  // Encumbrance (a limit of 0 or less skips the ratio; such a load is overburdened below).
  if (Maximum_Weight > 0 &&
      static_cast<double>(Current_Weight) / Maximum_Weight > static_cast<double>(0.89f))
    FLAG_ENCUMB = 1;
  if (!(Current_Weight < Maximum_Weight)) {
    FLAG_OVERBURD = 1;
    FLAG_ENCUMB = 0;
  }
  if (FLAG_ENCUMB == 1) Add(NET_AR, -int64_t(SumDiv(NET_ATT[DEX], NET_ATT[SPD], 10)));
  // Damage reduction from armour worn with its skill.
  DamageRed = 0;
  {
    const int light = NET_SKILL[SKILL_ARMOR_LIGHT];
    const int heavy = NET_SKILL[SKILL_ARMOR_HEAVY];
    const struct {
      int slot;
      float f, g;
    } parts[] = {{SLOT_HELM, 0.3f, 0.5f}, {SLOT_TORSO, 0.3f, 0.5f}, {SLOT_LEGS, 0.2f, 0.3f}};
    for (const auto& p : parts) {
      const int req = Slot(p.slot).Skill_Req;
      if (req == SKILL_ARMOR_LIGHT && light != 0)
        DamageRed = Trunc_Int(DamageRed + light * static_cast<double>(p.f));
      else if (req == SKILL_ARMOR_HEAVY && heavy != 0)
        DamageRed = Trunc_Int(DamageRed + heavy * static_cast<double>(p.g));
    }
  }
  // Further effects.
  if (Effect[EFFECT_BLESSED] > 0) {
    Add(Bonus_Damage, Effect_Level[EFFECT_BLESSED]);
    Add(NET_ToHit, Effect_Level[EFFECT_BLESSED]);
  }
  if (Effect[EFFECT_ELEMENTAL_ARMOR] > 0) {
    Add(NET_ELM_RESIST, 10 * int64_t(Effect_Level[EFFECT_ELEMENTAL_ARMOR]));
    FLAG_BONUS_R1 = 1;
  }
  if (Effect[EFFECT_HASTE] > 0) Add(NET_AR, 5);
  if (Effect[EFFECT_KEENSIGHT] > 0) Add(NET_ToHit, 8);
  if (Effect[EFFECT_REVEAL_MAP] > 0)
    Add(NET_SKILL[SKILL_CARTOGRAPHY], 3 * int64_t(Effect_Level[EFFECT_REVEAL_MAP]));
  if (Effect[EFFECT_LEATHERSKIN] > 0) {
    Add(NET_AR, Effect_Level[EFFECT_LEATHERSKIN]);
    Add(DamageRed, Effect_Level[EFFECT_LEATHERSKIN]);
  }
  if (Effect[EFFECT_STONESKIN] > 0) {
    Add(NET_AR, int64_t(Effect_Level[EFFECT_STONESKIN]) + 6);
    Add(DamageRed, int64_t(Effect_Level[EFFECT_STONESKIN]) + 3);
  }
  // Hit-and-miss sounds by weapon kind.
  switch (ws) {
    case SKILL_WEAPON_CLEAVING:
    case SKILL_WEAPON_SHORT_BLADE:
    case SKILL_WEAPON_SWORD:
      SND_HITMISS = 1;
      break;
    case SKILL_WEAPON_BLUDGEONING:
    case SKILL_WEAPON_THROWN:
    case 0:  // 0: bare hands
      SND_HITMISS = 2;
      break;
    case SKILL_WEAPON_BOW:
      SND_HITMISS = 3;
      break;
    default:
      break;
  }
  return 0;
}
