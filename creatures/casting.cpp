// The player's cast request and the resolution frame of a pending cast.
#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "creatures/spell_bodies.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/tw_framework.h"
#include "ui/messages.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/tile.h"

namespace {

enum Verdict { V_NONE, V_OBSCURED, V_SKILL, V_HEAVY, V_NEEDS_ITEM, V_NO_TARGET, V_OFF_MAP };

int Realm_Skill(int realm) {
  return realm == REALM_DIVINATION ? SKILL_ARCANE_DIVINATION : SKILL_ARCANE_ELEMENTAL;
}

double Held_Weight() {
  double w = 0;
  for (int slot : {int(SLOT_WEAPON), int(SLOT_SHIELD), int(SLOT_GAUNTS)})
    if (const ItemPtr& it = Player_Inventory[slot]) w += it->Weight;
  return w;
}

// Screen centre of the inventory cell a Lore cast points at.
void Note_Lore_Cell(TSpell& s) {
  const TPointer& ptr = *Pointer;
  if (ptr.Focus == FOCUS_INVENTORY && GUI_Inventory) {
    s.ItemX = ((ptr.X - GUI_Inventory->x) / 42) * 42 + GUI_Inventory->x + 21;
    s.ItemY = ((ptr.Y - GUI_Inventory->y) / 42) * 42 + GUI_Inventory->y + 21;
  } else if (ptr.Focus >= 85 && ptr.Focus <= 92) {
    const TSlotLayout& cell = Slot_Layout[ptr.Focus - FOCUS_SLOT];
    s.ItemX = cell.x + 21;
    s.ItemY = cell.y + 21;
  }
}

void Report(Verdict v, const TSpell& s, int level, int limit) {
  switch (v) {
    case V_OBSCURED:
      Add_Message("This target is obscured!", MSG_YELLOW);
      break;
    case V_NEEDS_ITEM:
      Add_Message("This spell must be cast on an inventory item.", MSG_YELLOW);
      SFX("SFX_SpellFail");
      break;
    case V_HEAVY:
      SFX("SFX_Notice");
      MSGBox(
          "Due to the somatic requirements of casting a spell and your current ^Strength, you "
          "are able to only hold ^" +
              std::to_string(limit) +
              " ^pounds while casting. Remove items from your &PRIMARY &WEAPON, &SHIELD, or "
              "&GAUNTLETS slots then try casting again. ||Note: this is only a limitation "
              "imposed when NPCs or creatures are near.",
          "Ok", "XXX");
      break;
    case V_NO_TARGET:
      Add_Message("You must target an enemy or an object to cast this spell!", MSG_YELLOW);
      SFX("SFX_Notice");
      break;
    case V_SKILL:
      Add_Message(std::string(s.Realm == REALM_DIVINATION ? "Divination" : "Elemental") +
                      " skill of [" + std::to_string(s.Skill_Req(level)) +
                      "] is required to cast " + s.Name + " at level " + std::to_string(level) +
                      ".",
                  MSG_YELLOW);
      SFX("SFX_Notice");
      break;
    default:
      break;
  }
}

}  // namespace

int TSpell::New_Spell(const std::string& name, int level, int slot) {
  if (!Player || !Pointer) return 0;
  TEntity& p = *Player;
  if (p.Action > ACTION_READY) return 0;
  Casting_Spell = Fetch_Spell(name, level);
  // Guard: an unknown name, or a level outside 1..6 from a damaged character file
  // (whose negative price the resolution would add to the mana), casts nothing.
  if (!Casting_Spell || level < 1 || level > 6) {
    Casting_Spell.reset();
    return 0;
  }
  TSpell& s = *Casting_Spell;
  if (slot != 0) s.XItem = slot;
  Verdict v = V_NONE;
  bool aimed = false;  // a creature or a cell under the pointer named XTile

  if (s.Range > SPELL_RANGE_SELF) {
    if (HL_Entity) {
      if (LineOfSight(p.Tile, HL_Entity->Tile, 0) == 1) {
        v = V_OBSCURED;
      } else if (HL_Entity->Lifeless()) {
        // Guard: a body under the pointer was taken for a creature, and a peaceful one's
        // body asked for Left Shift; the spell is aimed at its cell, with no creature.
        s.XTile = HL_Entity->Tile;
        aimed = true;
      } else if (HL_Entity->Alignment == ALIGN_PEACEFUL && Sys.ForceAttack == 0) {
        Add_Message("You must hold down Left Shift to cast a spell on a non-hostile target.",
                    MSG_YELLOW);
        SFX("SFX_Notice");
        Pointer->ClearMouse();
        return 0;
      } else {
        s.XEntity = HL_Entity;
        s.XTile = HL_Entity->Tile;
        aimed = true;
      }
    }
    if (HL_Tile != 0) {
      if (LineOfSight(p.Tile, HL_Tile, 0) == 1) {
        v = V_OBSCURED;
      } else {
        s.XObj = TTInfo::Get(HL_Tile);
        // A highlighted cell without an object record still names the target cell.
        s.XTile = s.XObj ? s.XObj->Tile : HL_Tile;
        aimed = true;
      }
    }
  }

  const bool virtuous_bless = p.Axiom == "Virtuous" && s.Name == "Bless" && level == 1;
  if (!virtuous_bless && (s.Realm == REALM_DIVINATION || s.Realm == REALM_ELEMENTAL) &&
      p.NET_SKILL[Realm_Skill(s.Realm)] < s.Skill_Req(level))
    v = V_SKILL;

  if (s.Range == SPELL_RANGE_SELF) s.XTile = p.Tile;

  if (s.Range == SPELL_RANGE_TOUCH && ((s.XObj && Distance(p.Tile, s.XObj->Tile) > 52) ||
                                       (s.XEntity && Distance(p.Tile, s.XEntity->Tile) > 52))) {
    Add_Message(
        "You must be standing in a square adjacent to the target object to cast this spell.",
        MSG_YELLOW);
    SFX("SFX_Notice");
    Casting_Spell.reset();
    plat::FlushMouse();
    return 0;
  }

  int count = 0;
  for (const EntityPtr& e : Entity_List) {
    if (!e || e->Action != ACTION_READY) continue;
    for (int k = 1; k <= 8; ++k) {
      const int t = p.AreaTile[k];
      if (t == e->Tile && Tile_In_Map(t) && CheckBit(Map_Tile[t].Flag, TFLAG_ENTITY)) {
        count += 2;
        break;
      }
    }
  }
  if (count != 0) {
    const int focus = p.NET_SKILL[Realm_Skill(s.Realm)] + p.NET_ATT[8] / 5;
    if (plat::Rand(1, 20) < 10 + count - focus) s.Failure = 1;
  }

  if (slot > 0 && slot < int(Player_Inventory.size()) && Player_Inventory[slot] &&
      p.Ability_ID(Player_Inventory[slot]->Rarity) != 0) {
    Casting_Spell.reset();
    return 0;
  }

  if (s.Mana_Cost(s.Level) > p.Current_MP) {
    SFX("SFX_Notice");
    Add_Message("Unable to cast! The power of the spell exceeds your available Mana Points.",
                MSG_YELLOW);
    return 0;
  }

  const int limit = p.NET_ATT[1] / 3;
  if (Held_Weight() > double(limit) && Sys.NearbyEnt != 0) v = V_HEAVY;
  if (s.Name == "Lore" && slot == 0) v = V_NEEDS_ITEM;
  if (!HL_Entity && HL_Tile == 0 && (s.Range == SPELL_RANGE_TOUCH || s.Range == SPELL_RANGE_TARGET))
    v = V_NO_TARGET;
  if (Pointer->Focus != FOCUS_MAP && s.Name != "Lore") v = V_OFF_MAP;

  if (v != V_NONE) {
    const SpellPtr keep = Casting_Spell;
    Casting_Spell.reset();
    Report(v, *keep, level, limit);
    return 0;
  }

  if (s.Name == "Lore") Note_Lore_Cell(s);
  p.Event_Point = Sys.TGTicks;
  p.Action = ACTION_CAST;
  p.Facing = Pointer->Angle;
  // Guard: an area spell cast with nothing under the pointer has no target cell, and
  // turning towards its empty target turned the caster to the map's corner cell 0;
  // only a cell the request aimed at turns the caster.
  if (aimed && s.XTile != p.Tile) p.Face(s.XTile);
  return 0;
}

int Quick_Spell_Request(int slot) {
  if (!Player) return 0;
  const int q = Sys.SelectQuickSpell;
  if (q < 0 || q >= READIED_SLOTS || Player->Readied_Spell[q].empty()) return 0;
  TSpell::New_Spell(Player->Readied_Spell[q], Player->Readied_Spell_Level[q], slot);
  return Casting_Spell ? 1 : 0;
}

int End_Spell_Click() {
  // Guard: a refused request that kept its record (a peaceful target without Left
  // Shift, too little mana) would outlive its click and block every later right-click
  // use of an item; it takes this click only.
  if (Casting_Spell && (!Player || Player->Action != ACTION_CAST)) Casting_Spell.reset();
  return 0;
}

namespace {

using Body = bool (*)(TSpell&);
struct TDispatch {
  const char* Name;
  Body Run;
};

// The resolution's names in the order they are compared.
const TDispatch kDispatch[] = {
    {"Air Shield", spellbody::Self_Effect},
    {"Bless", spellbody::Bless},
    {"Cat's Eyes", spellbody::Self_Effect},
    {"Chameleon", spellbody::Self_Effect},
    {"Charm", spellbody::Charm},
    {"Cure Disease", spellbody::Cure_Disease},
    {"Compress Atmosphere", spellbody::Compress_Atmosphere},
    {"Dancing Lights", spellbody::Dancing_Lights},
    {"Deep Freeze", spellbody::Deep_Freeze},
    {"Dehex", spellbody::Dehex},
    {"Detox", spellbody::Detox},
    {"Divine Heal", spellbody::Divine_Heal},
    {"Element Armor", spellbody::Self_Effect},
    {"Enchanted Weapon", spellbody::Self_Effect},
    {"Enkindled Weapon", spellbody::Self_Effect},
    {"Entangle", spellbody::Entangle},
    {"Fireball", spellbody::Fireball},
    {"Fire Dart", spellbody::Fire_Dart},
    {"Fleshboil", spellbody::Fleshboil},
    {"Gravedigger's Flame", spellbody::Self_Effect},
    {"Haste", spellbody::Self_Effect},
    {"Invisibility", spellbody::Self_Effect},
    {"Leatherskin", spellbody::Self_Effect},
    {"Lore", spellbody::Lore},
    {"Mass Boil", spellbody::Mass_Boil},
    {"Lock Melt", spellbody::Lock_Melt},
    {"Nimbleness", spellbody::Self_Effect},
    {"Ogre Strength", spellbody::Self_Effect},
    {"Poison Spray", spellbody::Poison_Spray},
    {"Portal Set", spellbody::Portal_Set},
    {"Portal Recall", spellbody::Portal_Recall},
    {"Predator Sight", spellbody::Self_Effect},
    {"Reveal Map", spellbody::Reveal_Map},
    {"Smite", spellbody::Smite},
    {"Sonic Blast", spellbody::Sonic_Blast},
    {"Stoneskin", spellbody::Self_Effect},
    {"Sunder Flesh", spellbody::Sunder_Flesh},
    {"Supernova", spellbody::Supernova},
    {"Trapkill", spellbody::Trapkill},
    {"Turn Undead", spellbody::Turn_Undead},
};

}  // namespace

int Cast_Spell(int quiet) {
  // Guard: nothing pending (an unknown name fetched by a script) casts nothing.
  if (!Casting_Spell || !Player) return 0;
  const SpellPtr spell = Casting_Spell;
  TSpell& s = *spell;
  if (quiet == 0)
    Add_Message("Casting " + s.Name + ", Level " + std::to_string(s.Level) + "...", MSG_WHITE);
  int cost = s.Mana_Cost(s.Level);
  if (Player->Effect[EFFECT_MANA_FORTIFIED] != 0) cost = cost / 2;
  Player->Current_MP -= cost;
  // Guard: a body answered the spells as if alive (a dead person charmed "to defend
  // you", a corpse angered by a boil and counted a crime), and a target may die while a
  // projectile flies; the dead are no target, so the body refuses as for no creature.
  if (s.XEntity && s.XEntity->Lifeless()) s.XEntity.reset();

  bool common_end = true;
  bool found = false;
  for (const TDispatch& d : kDispatch) {
    if (s.Name != d.Name) continue;
    found = true;
    common_end = d.Run(s);
    break;
  }
  if (!found) Add_Message("ERROR casting " + s.Name, MSG_RED);
  // Guard: an early stop outside a casting action (the script path) would leave the
  // record with nothing to end it, blocking later right-click item use.
  if (common_end || Player->Action != ACTION_CAST) {
    if (Casting_Spell == spell) Casting_Spell.reset();
  }
  return 0;
}
