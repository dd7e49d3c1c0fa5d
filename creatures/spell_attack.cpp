// Spells that hurt, stun or frighten creatures and strike map objects.
#include <algorithm>
#include <string>
#include <vector>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "creatures/spell_bodies.h"
#include "platform/system.h"
#include "resources/tw_framework.h"
#include "script/script.h"
#include "ui/messages.h"
#include "view/effects.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/objects.h"
#include "world/tile.h"

namespace spellbody {

namespace {

// The creatures of the map as they stand when a spell starts its walk: a strike may
// change the list (a death, a script), never the walk.
std::vector<EntityPtr> Creatures() {
  return std::vector<EntityPtr>(Entity_List.begin(), Entity_List.end());
}

bool Still_Listed(const TTInfoPtr& obj) {
  return std::find(Ext_Tile_List.begin(), Ext_Tile_List.end(), obj) != Ext_Tile_List.end();
}

// An object struck by fire runs its script when its cell says so.
void Fire_Struck_Script(const TTInfoPtr& obj) {
  if (!obj || !Tile_In_Map(obj->Tile)) return;
  const TTile& cell = Map_Tile[obj->Tile];
  if (cell.Tile_Code == 7 && cell.Obj != 43) Parse_Script(obj->Script, obj->Tile, 0, 1);
}

// A spell aimed by cell needs something there; the script path brings no target.
bool Needs_Target(const TSpell& s) {
  if (s.XEntity || s.XObj) return true;
  No_Creature("SFX_Spellfail");
  return false;
}

// Draws one frame at once so the explosions appear one by one.
void Show_Frame() {
  Draw_Game_Screen();
  Sys.Xflip();
}

}  // namespace

// The cell and its eight neighbours on the staggered grid, in the order they are
// struck.
std::array<int, 9> Compress_Cells(int tile) {
  const bool odd = (tile / 100) % 2 == 1;
  if (odd)
    return {tile,     tile - 100, tile - 99, tile + 101, tile + 100,
            tile - 1, tile - 200, tile + 1,  tile + 200};
  return {tile,     tile - 101, tile - 100, tile + 100, tile + 99,
          tile - 1, tile - 200, tile + 1,   tile + 200};
}

bool Compress_Atmosphere(TSpell& s) {
  // A cast by script brings no target; refusing keeps every cell off the grid's edge.
  if (!Needs_Target(s)) return false;
  Add_Effect("Compress", s.XTile, 0);
  SFX("SFX_Compress");
  const std::vector<EntityPtr> creatures = Creatures();
  for (int cell : Compress_Cells(s.XTile)) {
    for (const EntityPtr& e : creatures) {
      const int dmg = RollDice(s.Level, 4, 6);
      // Guard: a body on the cells was angered as if alive; the dead are passed over.
      if (!e || e->Tile != cell || !Tile_In_Map(cell) || e->Lifeless()) continue;
      e->Trauma(dmg, DMG_PHYSICAL, 1);
      if (e->Alignment == ALIGN_PEACEFUL) e->Alignment = ALIGN_ANGERED;
    }
    const std::vector<TTInfoPtr> objects(Ext_Tile_List.begin(), Ext_Tile_List.end());
    for (const TTInfoPtr& o : objects) {
      const int dmg = RollDice(s.Level, 4, 6);
      if (!o || o->Tile != cell || !Tile_In_Map(cell) || !Still_Listed(o)) continue;
      TileTrauma(o, float(dmg), 3);
    }
  }
  return true;
}

bool Deep_Freeze(TSpell& s) {
  if (!s.XEntity) {
    Add_Message(
        "This spell has no effect on inanimate objects. Try casting it on a living "
        "creature.",
        MSG_YELLOW);
    SFX("SFX_Spellfail");
    return false;
  }
  const EntityPtr t = s.XEntity;
  Add_Effect("Colored Smoke", s.XTile, 6);
  Add_Effect("Frost", s.XTile, 0);
  const int dmg = RollDice(s.Level, 5, 8);
  if (t->Alignment == ALIGN_PEACEFUL) t->Alignment = ALIGN_ANGERED;
  t->Trauma(dmg, DMG_COLD, 1);
  ADVANCED_SFX("SFX_Freeze", s.XTile);
  if (t->Alignment > ALIGN_HOSTILE) Player->CommitedCrime = 1;
  return true;
}

bool Fireball(TSpell& s) {
  if (!Needs_Target(s)) return false;
  const int dmg = RollDice(s.Level, 4, 7);
  SFX("Fire_Burst");
  if (s.XEntity) Harm(*s.XEntity);
  if (s.XObj) Fire_Struck_Script(s.XObj);
  Player->FLAG_HIDDEN = 0;
  Blast(s.XTile, dmg);
  return true;
}

bool Fire_Dart(TSpell& s) {
  if (!Needs_Target(s)) return false;
  const int dmg = RollDice(s.Level, 2, 4);
  Add_Effect("Fireball", s.XTile, 0);
  if (s.XEntity) {
    s.XEntity->Trauma(dmg, DMG_FIRE, 1);
    Harm(*s.XEntity);
  }
  if (s.XObj) {
    const TTInfoPtr obj = s.XObj;
    TileTrauma(obj, float(dmg), 3);
    Fire_Struck_Script(obj);
  }
  ADVANCED_SFX("SFX_Fire_Rush", s.XTile);
  Player->FLAG_HIDDEN = 0;
  return true;
}

bool Fleshboil(TSpell& s) {
  if (!s.XEntity) {
    No_Creature("SFX_Spellfail");
    return false;
  }
  const EntityPtr t = s.XEntity;
  const int dmg = RollDice(s.Level, 2, 4);
  Add_Effect("Colored Smoke", t->Tile, 4);
  Add_Effect("Divine Light", t->Tile, 0);
  Harm(*t);
  t->Trauma(dmg, DMG_MAGICK, 1);
  ADVANCED_SFX("SFX_Fleshboil", t->Tile);
  return true;
}

bool Poison_Spray(TSpell& s) {
  if (!s.XEntity) {
    No_Creature("SFX_Spellfail");
    return false;
  }
  const EntityPtr t = s.XEntity;
  t->Apply_Effect(EFFECT_POISONED, s.Level * 10);
  if (t->Alignment == ALIGN_PEACEFUL) t->Alignment = ALIGN_ANGERED;
  Add_Effect("Colored Smoke", t->Tile, 1);
  ADVANCED_SFX("SFX_Poison", t->Tile);
  return true;
}

bool Smite(TSpell& s) {
  if (!s.XEntity) {
    No_Creature("SFX_Spellfail");
    return false;
  }
  const EntityPtr t = s.XEntity;
  if (Distance(Player->Tile, t->Tile) > 52) {
    Add_Message(
        "You much be able to lay your hands on the target you wish to Smite. Move closer to the "
        "target and cast again.",
        MSG_YELLOW);
    SFX("SFX_Spellfail");
    return true;
  }
  const int dmg = RollDice(s.Level, 6, 10);
  Harm(*t);
  t->Trauma(dmg, DMG_MAGICK, 1);
  Add_Effect("Flare", t->Tile, 1);
  return true;
}

bool Sunder_Flesh(TSpell& s) {
  if (!s.XEntity) {
    No_Creature("SFX_Spellfail");
    return false;
  }
  const EntityPtr t = s.XEntity;
  const int dmg = RollDice(s.Level, 5, 7);
  ADVANCED_SFX("SFX_Entangle", s.XTile);
  Add_Effect("Flare", s.XTile, 1);
  Harm(*t);
  t->Trauma(dmg, DMG_MAGICK, 1);
  return true;
}

bool Mass_Boil(TSpell& s) {
  for (const EntityPtr& e : Creatures()) {
    // Guard: a body near the caster was angered and counted a crime as if alive, and
    // one struck dead earlier in the walk was struck again; the dead are passed over.
    if (!e || Distance(Player->Tile, e->Tile) >= 600 || e->Lifeless()) continue;
    const int dmg = RollDice(s.Level, 3, 5);
    Add_Effect("Colored Smoke", e->Tile, 4);
    Add_Effect("Divine Light", e->Tile, 0);
    Harm(*e);
    e->Trauma(dmg, DMG_MAGICK, 1);
    SFX("SFX_Fleshboil");
  }
  return true;
}

bool Supernova(TSpell& s) {
  SFX("SFX_Compress");
  Add_Effect("Flare Burst", Player->Tile, 1);
  Show_Frame();
  for (const EntityPtr& e : Creatures()) {
    // Guard: as for Mass Boil, a body is no creature to anger or strike.
    if (!e || !Player || Distance(Player->Tile, e->Tile) >= 600 || e->Lifeless()) continue;
    const int dmg = RollDice(s.Level, 3, 4);
    Harm(*e);
    Add_Effect("Colored Smoke", e->Tile, 5);
    Add_Effect("Blast", e->Tile, 0);
    e->Trauma(dmg, DMG_FIRE, 1);
    ADVANCED_SFX("SFX_Fire_Rush", e->Tile);
    Show_Frame();
    plat::Delay(20);
  }
  // A strike can remove its own record or later ones (a keg's blast, a sprung trap):
  // the walk runs over the records as they stood, skipping those gone since.
  const std::vector<TTInfoPtr> objects(Ext_Tile_List.begin(), Ext_Tile_List.end());
  for (const TTInfoPtr& o : objects) {
    if (!o || !Player || !Still_Listed(o) || Distance(Player->Tile, o->Tile) >= 600) continue;
    const int dmg = RollDice(s.Level, 3, 4);
    const int tile = o->Tile;
    Add_Effect("Colored Smoke", tile, 5);
    Add_Effect("Blast", tile, 0);
    TileTrauma(o, float(dmg), 4);
    ADVANCED_SFX("SFX_Fire_Rush", tile);
    Show_Frame();
    plat::Delay(20);
  }
  return true;
}

bool Sonic_Blast(TSpell& s) {
  SFX("SonicBlast");
  Add_Effect("Sonic", Player->Tile, s.Level);
  static constexpr int kRadius[] = {0, 100, 125, 150, 175, 200, 250};
  const int radius = s.Level >= 1 && s.Level <= 6 ? kRadius[s.Level] : 0;
  for (const EntityPtr& e : Creatures()) {
    if (!e || Distance(Player->Tile, e->Tile) > radius || e->Action == ACTION_STUNNED) continue;
    // Guard: a dying or inactive creature stunned here would later be made ready by
    // the stun's countdown with no hit points left.
    if (e->Lifeless()) continue;
    if (e->MAX_HP > s.Level * 12 - plat::Rand(1, 5) || plat::Rand(1, 100) <= e->NET_MAG_RESIST) {
      Add_Message("[Save vs Magick SUCCESS!] " + e->Name + " has resisted being stunned.",
                  MSG_YELLOW);
      continue;
    }
    const int n = plat::Rand(1, 3);
    e->Effect[EFFECT_STUNNED] = n + 1;
    // Guard: a creature stunned in mid-step kept its reserved cell for good and a
    // half-slid figure; the step is called off.
    if (e->Travel_Dir != 0) {
      const int to = e->ToX + 100 * e->ToY;
      if (Tile_In_Map(to)) Map_Tile[to].Flag &= ~(1 << TFLAG_RESERVED);
      e->Travel_Dir = 0;
      e->ToX = e->ToY = 0;
      e->Ent_Slide_X = e->Ent_Slide_Y = 0;
    }
    e->Action = ACTION_STUNNED;
    // The extra blow of the higher levels angers no one and is no crime.
    if (s.Level >= 5) e->Trauma(plat::Rand(1, 3), DMG_PHYSICAL, 1);
    Add_Message("[Save vs Magick FAILED!] " + e->Name + " has been stunned for " +
                    std::to_string(n) + (n == 1 ? " round!" : " rounds!"),
                MSG_WHITE);
    Add_Effect("Stunned", e->Tile, 0);
    e->Event_Point = Sys.TGTicks;
  }
  return true;
}

bool Turn_Undead(TSpell& s) {
  if (!s.XEntity) {
    Add_Message("This spell does not effect inanimate objects.", MSG_YELLOW);
    SFX("SFX_Spellfail");
    return false;
  }
  const EntityPtr t = s.XEntity;
  if (t->Name != "Walking Corpse" && t->Name != "Skeleton") return true;
  int chance = 0, dmg = 0;
  switch (s.Level) {
    case 1:
      chance = 60;
      break;
    case 2:
      chance = 80;
      break;
    case 3:
      chance = 100;
      break;
    case 4:
      chance = 100, dmg = plat::Rand(1, 10);
      break;
    case 5:
      chance = 100, dmg = plat::Rand(1, 10) + 5;
      break;
    case 6:
      chance = 100, dmg = plat::Rand(1, 15) + 10;
      break;
    default:
      break;
  }
  if (plat::Rand(1, 100) <= chance) {
    Add_Message("[Save vs. Divinity FAILED!] The " + t->Name + " flees!", MSG_WHITE);
    SFX("SFX_Level2");
    Add_Effect("Flare Burst", Player->Tile, 1);
    t->Effect[EFFECT_SCARED] = 80;
    Add_Effect("Flare", s.XTile, 2);
    if (dmg > 0) t->Trauma(dmg, DMG_PHYSICAL, 0);
  } else {
    Add_Message("[Save vs. Divinity SUCCESS!] The " + t->Name +
                    " seems to have negated the effect of your turning.",
                MSG_RED);
    SFX("SFX_Negative");
  }
  return true;
}

}  // namespace spellbody
