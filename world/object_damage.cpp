// Damage to map objects: their condition, breaking and destruction, and the player's
// bash.
#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/story_hold.h"
#include "platform/system.h"
#include "script/script.h"
#include "ui/messages.h"
#include "view/assets.h"
#include "view/effects.h"
#include "view/figure.h"
#include "world/mapfile.h"
#include "world/objects.h"
#include "world/tile.h"

namespace {

// Kinds 1 and 3 fall to the default and keep their full damage. A roll of 10 counts as 5 for kind
// 2, as 20 for kind 4 and as 7.5 for kind 5, before the material factor is applied.
float Kind_Factor(int kind) {
  switch (kind) {
    case 2:
      return 0.5f;
    case 4:
      return 2.0f;
    case 5:
      return 0.75f;
    default:
      return 1.0f;
  }
}

// The material factor of an object image; 0 cannot be damaged (39 is handled apart).
float Material_Factor(int obj) {
  if (obj == 3 || obj == 27 || obj == 28 || obj == 49 || obj == 50) return 1.5f;
  if (obj == 5) return 2.5f;
  if ((obj >= 7 && obj <= 10) || (obj >= 101 && obj <= 104)) return 0.5f;
  if (obj >= 11 && obj <= 14) return 0.3f;
  if (obj >= 15 && obj <= 18) return 0.1f;
  if (obj >= 105 && obj <= 108) return 0.2f;
  // Any image not named above yields 0, so TileTrauma computes an amount below 1 and returns
  // before touching the condition or showing an effect.
  return 0.0f;
}

}  // namespace

// Compares pointers, not tile numbers: after a script loads another map, a new record on the same
// tile does not pass for the old one.
bool Is_Listed(const std::shared_ptr<TTInfo>& record) {
  if (!record) return false;
  for (const TTInfoPtr& r : Ext_Tile_List)
    if (r == record) return true;
  return false;
}

int TileTrauma(const std::shared_ptr<TTInfo>& obj, float damage, int kind) {
  if (!obj || obj->Condition <= 0 || obj->State == STATE_BROKEN) return 0;
  if (!Tile_In_Map(obj->Tile)) return 0;
  // The crime is marked before the amount is worked out, so even a blow too weak to do damage
  // counts on these three tiles.
  if (Map_Filename == "goblin_cit_l2" &&
      (obj->Tile == 2066 || obj->Tile == 2671 || obj->Tile == 3674) && Player)
    Player->CommitedCrime = 1;
  damage = damage * Kind_Factor(kind);
  const int image = Map_Tile[obj->Tile].Obj;
  // Truncation sets a threshold. Damage 10 of kind 2 on image 5 gives 10 * 0.5 * 2.5 = 12.5, so
  // 12; damage 19 of kind 2 on image 15 gives 0.95, so 0, and nothing happens. Image 39 ignores
  // both factors and loses 100.
  int amount = image == 39 ? 100 : int(damage * Material_Factor(image));
  if (amount < 1) return 0;
  if (amount > 100) amount = 100;
  // Lowered before Alter_Map runs, so a nested call for a record already at 0 or below stops at
  // the first check.
  obj->Condition -= amount;
  Add_Effect("Floatie", obj->Tile, amount);
  Add_Effect("Wood Chips", obj->Tile, 0);
  // Kept in a local because a sprung trap may change the tile before the keg test further down.
  const int code = Map_Tile[obj->Tile].Tile_Code;
  if (obj->Condition <= 0) {
    switch (code) {
      case TC_BREAKABLE:
      case TC_ITEM:
        Alter_Map(AM_BREAK_BARREL, obj->Tile, obj);
        break;
      case TC_CONTAINER:
        Alter_Map(AM_BREAK, obj->Tile, obj);
        break;
      case TC_DOOR:
        Alter_Map(AM_DESTROY, obj->Tile, obj);
        break;
      case TC_POWDER_KEG:
        Alter_Map(AM_KEG_BLAST, obj->Tile, obj);
        break;
      default:
        break;
    }
    // Overshoot is cut off after the break: condition 5 less 12 gives -7, stored as 0.
    if (obj->Condition < 0) obj->Condition = 0;
    return 0;
  }
  // With no victim passed, only the trap's area effects and visuals act. Deploy_Trap clears Trap,
  // so later blows cannot spring it again.
  if (obj->Trap > 0 && plat::Rand(1, 4) == 1) {
    Deploy_Trap(obj, nullptr);
    Add_Message("Damage to this object has caused a trap to be sprung!", MSG_RED);
  }
  if (code != TC_POWDER_KEG)
    Add_Message("Object condition: " + std::to_string(obj->Condition) + "%", MSG_GREEN);
  return 0;
}

int Player_Bash() {
  if (!Player) return 0;
  TEntity& p = *Player;
  const int damage = plat::Rand(1, p.Base_Damage) + p.Bonus_Damage;
  ItemPtr& weapon = Player_Inventory[SLOT_WEAPON];
  // Skill and name are copied now, since Reduce_Quantity below may change what the slot holds.
  const int skill = weapon ? weapon->Skill_Req : 0;
  const std::string name = weapon ? weapon->Description : std::string();
  int kind = 2;
  if (skill == SKILL_WEAPON_CLEAVING || skill == SKILL_WEAPON_BLUDGEONING) kind = 1;
  // An empty slot counts as skill 0: trained fists strike as kind 1, untrained ones as kind 5,
  // which also costs the player 1 damage below.
  if (skill == 0) kind = p.NET_SKILL[SKILL_UNARMED_COMBAT] != 0 ? 1 : 5;
  if (name == "Demon Oil I" || name == "Demon Oil II" || name == "Demon Oil III") kind = 4;

  // Thrown weapons and quiver ammunition are spent before the target is checked, so a bash without
  // a valid target still uses them up.
  if (skill == SKILL_WEAPON_THROWN) Reduce_Quantity(SLOT_WEAPON);
  if (skill == SKILL_WEAPON_BOW) Reduce_Quantity(SLOT_QUIVER);

  const TTInfoPtr target = Selected_Ext_Tile;
  if (target && Tile_In_Map(target->Tile)) {
    const int obj = Map_Tile[target->Tile].Obj;
    bool standing = true;
    // For images 19 to 22 the blow runs the object's script first, and damage follows only if the
    // record survives it.
    if (obj >= 19 && obj <= 22 && !target->Script.empty()) {
      Parse_Script(target->Script, target->Tile, 0, 1);
      // Guard: the script may have removed the record or loaded another map; then the
      // blow strikes nothing.
      standing = Selected_Ext_Tile == target && Is_Listed(target);
    }
    if (standing) {
      TileTrauma(target, float(damage), kind);
      Tile_Shake = {target->Tile, Sys.TGTicks};
      ADVANCED_SFX("SFX_Bash", target->Tile);
      if (kind == 5) p.Trauma(1, DMG_PHYSICAL, 0);
      // Breakage is a 1 in 75 chance for kind 2 and 1 in 200 for kind 1; other kinds draw 0 and
      // never match. Trained fists also draw as kind 1, hence the checks below for a held item
      // with a description.
      const int draw = kind == 2 ? plat::Rand(1, 75) : kind == 1 ? plat::Rand(1, 200) : 0;
      ItemPtr& held = Player_Inventory[SLOT_WEAPON];
      // Guard: a weapon the story still needs (the Hive Queen Stinger) fell apart like
      // any sword, and its errand could then never end; such a weapon holds.
      if (draw == 1 && held && !held->Description.empty() &&
          held->Skill_Req != SKILL_WEAPON_THROWN && held->Skill_Req != SKILL_WEAPON_BOW &&
          !Story_Keeps(*held, TItemLoss::Break)) {
        Add_Message("Your " + held->Description + " just fell apart!!", MSG_YELLOW);
        SFX("SFX_Break");
        if (plat::Rand(1, 2) == 1) {
          Add_Message("A piece of it flew up and hit you in the eye!", MSG_RED);
          p.Trauma(1, DMG_PHYSICAL, 0);
        }
        p.Action = ACTION_READY;
        // The slot gets a fresh blank item rather than a null pointer, and the stats are
        // recomputed only after the swap.
        held = TItem::New();
        p.Update_Stats();
        Overlay_Update();
      }
      // Tested after the damage. AM_BREAK leaves Tile_Code alone, so a container smashed by this
      // very blow still counts as a crime.
      if (Tile_In_Map(target->Tile) && Map_Tile[target->Tile].Tile_Code == TC_CONTAINER)
        p.CommitedCrime = 1;
    }
  }
  p.Bash_Mode = 0;
  return 0;
}
