// Spells on the caster (protection and enhancement), Lore, Lock Melt, Trapkill and
// the two casts of Portal.
#include <string>

#include "core/sound.h"
#include "creatures/entity.h"
#include "creatures/spell_bodies.h"
#include "items/inventory.h"
#include "platform/system.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "view/automap.h"
#include "view/effects.h"
#include "view/screen_fx.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/objects.h"
#include "world/tile.h"
#include "world/turn.h"

namespace spellbody {

namespace {

// One row ties a spell to the effect it puts on the player. Name is compared with the spell's
// whole name, so spelling and apostrophes must match.
struct TSelfEffect {
  const char* Name;
  int Effect;
  int PerLevel;  // the value is PerLevel x level; 1 passes the level itself
};

constexpr TSelfEffect kSelf[] = {
    {"Air Shield", EFFECT_AIR_SHIELDED, 25},
    {"Cat's Eyes", EFFECT_CATS_EYES, 1},
    {"Chameleon", EFFECT_CHAMELEON, 1},
    {"Element Armor", EFFECT_ELEMENTAL_ARMOR, 1},
    {"Enchanted Weapon", EFFECT_ENCHANTED_WEAPON, 1},
    {"Enkindled Weapon", EFFECT_ENKINDLED_WEAPON, 1},
    {"Gravedigger's Flame", EFFECT_GRAVEDIGGERS_FLAME, 1},
    {"Haste", EFFECT_HASTE, 1},
    {"Invisibility", EFFECT_INVISIBLE, 1},
    {"Leatherskin", EFFECT_LEATHERSKIN, 1},
    {"Nimbleness", EFFECT_NIMBLENESS, 1},
    {"Ogre Strength", EFFECT_OGRE_STRENGTH, 1},
    {"Predator Sight", EFFECT_PREDATOR_SIGHT, 1},
    {"Reveal Map", EFFECT_REVEAL_MAP, 1},
    {"Stoneskin", EFFECT_STONESKIN, 1},
};

// Returns false so that a spell body can refuse and stop early in one statement.
bool No_Object() {
  SFX("SFX_Spellfail");
  Add_Message("This spell can only be cast on an inanimate object.", MSG_YELLOW);
  return false;
}

}  // namespace

// Air Shield at level 3 passes 75, Haste at level 3 passes 3. A name without a row applies nothing
// and still returns true.
bool Self_Effect(TSpell& s) {
  for (const TSelfEffect& e : kSelf)
    if (s.Name == e.Name) Player->Apply_Effect(e.Effect, e.PerLevel * s.Level);
  return true;
}

bool Bless(TSpell& s) {
  if (Player->Axiom == "Atheistic") {
    SFX("SFX_negative");
    Add_Message("Blessings have no effect on Atheistic persons.", MSG_YELLOW);
    // The refusal counts as a finished cast, so the pending spell is emptied as after a success.
    return true;
  }
  Player->Apply_Effect(EFFECT_BLESSED, s.Level);
  return true;
}

bool Reveal_Map(TSpell& s) {
  // The effect is found by the spell's name and applied before the automap update, so the update
  // runs with it already in place.
  Self_Effect(s);
  AutoMapUpdate();
  return true;
}

bool Lore(TSpell& s) {
  SFX("Spell_Lore");
  // Lore reached without an inventory item leaves every item as it was.
  if (s.XItem <= 0 || s.XItem >= int(Player_Inventory.size()) || !Player_Inventory[s.XItem])
    return true;
  TItem& item = *Player_Inventory[s.XItem];
  // A rarity equal to the level is enough: rarity 4 needs level 4. Success overwrites the rarity
  // with 1, so a later cast on the same item passes from level 1.
  if (item.Rarity > s.Level) {
    Add_Message(
        "You will need to cast this spell at a higher level to determine what this item is.",
        MSG_WHITE);
  } else {
    item.Rarity = 1;
    Add_Message("The spell was able to identify this rare item.", MSG_WHITE);
  }
  TScreenFX::Create(3, float(s.ItemX), float(s.ItemY), 0);
  if (Pointer) Pointer->ClearMouse();
  return true;
}

bool Lock_Melt(TSpell& s) {
  // Level 3 gives 26: a lock of 26 melts and one of 27 holds. A lock of 0 means unlocked and is
  // sorted out before the comparison.
  const int power = s.Level * 7 + 5;
  if (!s.XObj) return No_Object();
  const TTInfoPtr obj = s.XObj;
  if (obj->Lock == 0) {
    SFX("SFX_Spellfail");
    Add_Message("This object is not locked, so this spell had no effect.", MSG_YELLOW);
  } else if (obj->Lock <= power) {
    SFX("SFX_Positive");
    SFX("SFX_Lock_Open");
    Alter_Map(AM_UNLOCK, s.XTile, obj);
    Add_Message("The lock begins glowing red until it melts into globs of molten metal!",
                MSG_WHITE);
    Add_Effect("Flare", obj->Tile, 3);
    Add_Effect("Sparks", s.XTile, 0);
  } else {
    SFX("SFX_Negative");
    Add_Message("Although the lock begins to glow red, casting the spell at level " +
                    std::to_string(s.Level) + " was not enough to melt it.",
                MSG_YELLOW);
  }
  return true;
}

bool Trapkill(TSpell& s) {
  if (!s.XObj) return No_Object();
  const TTInfoPtr obj = s.XObj;
  if (obj->Trap == 0) {
    SFX("SFX_Spellfail");
    Add_Message("This object is not trapped, so this spell had no effect.", MSG_YELLOW);
    return true;
  }
  // Level 2 against trap 3 gives 30 - 15 = 15 in 100. At zero or below the draw, which starts at
  // 1, cannot succeed; at 100 or more it cannot fail.
  const int chance = s.Level * 15 - obj->Trap * 5;
  if (plat::Rand(1, 100) <= chance) {
    SFX("SFX_Positive");
    Alter_Map(AM_DISARM, s.XTile, obj);
    Add_Message("This trap has been successfuly disarmed!", MSG_WHITE);
    Add_Effect("Flare Burst", obj->Tile, 3);
    return true;
  }
  SFX("SFX_Disarm_Fail");
  SFX("SFX_Negative");
  if (chance == 0) {
    Add_Message(
        "There seemed to be absolutly no effect upon the trap at this casting level. Try "
        "casting the spell at a higher lever.",
        MSG_YELLOW);
  } else if (chance >= 1 && chance <= 10) {
    Add_Message("Casting this spell at level " + std::to_string(s.Level) +
                    " had very little effect on this trap. Try casting the spell again, "
                    "perhaps at a higher level.",
                MSG_YELLOW);
  } else if (chance > 11) {
    Add_Message("The trap was not disabled on this attempt! Try casting the spell again.", MSG_RED);
  }
  return true;
}

bool Portal_Set(TSpell& s) {
  TEntity& p = *Player;
  SFX("SFX_Positive");
  Add_Effect("Shower", p.Tile, 2);
  // Guard: the anchor slot is the casting level; a script's level outside 1..6 would
  // write past the six anchors.
  if (s.Level < 1 || s.Level >= PORTAL_SLOTS) return true;
  // Tile and map file belong together: Portal_Recall reads both from the slot of its own casting
  // level and takes an empty file name for an unset slot. Setting again at the same level replaces
  // the old anchor.
  p.Portal_Tile[s.Level] = p.Tile;
  p.Portal_MapFile[s.Level] = Map_Filename;
  p.Portal_MapName[s.Level] = Map_Name;
  Add_Message(
      "A Portal has been set for this location. You may Recall it at any time by casting "
      "'Portal' again.",
      MSG_WHITE);
  return true;
}

namespace {

// A cell counts as taken when a creature stands on it or when Clear_To_Walk has reserved it for a
// step in progress. Barriers are not looked at here.
bool Taken(int cell) {
  const int flag = Map_Tile[cell].Flag;
  return (flag & (1 << TFLAG_ENTITY)) != 0 || (flag & (1 << TFLAG_RESERVED)) != 0;
}

// The anchor when no creature holds it, else the nearest cell a walker may stand on
// within 160 pixels; -1 when there is none.
int Portal_Landing(int anchor, int own) {
  // The player's own cell is accepted first, so recalling while standing on the anchor stays
  // there.
  if (anchor == own || !Taken(anchor)) return anchor;
  // Starting at 161 with a strict comparison lets 160 through. Among equal distances the first
  // cell found wins, going row by row from the top and left to right.
  int best = -1, best_distance = 161;
  const int ax = anchor % MAP_COLUMNS, ay = anchor / MAP_COLUMNS;
  // With the 52 by 13 pixel spacing of Cell_Centre, 3 columns reach 156 pixels sideways and 6 rows
  // reach 78 up or down. Cells beyond this window are not considered.
  for (int y = ay - 6; y <= ay + 6; ++y)
    for (int x = ax - 3; x <= ax + 3; ++x) {
      // Must precede the index: a column of -1 would otherwise name the last cell of the row
      // above. It also keeps the landing off the outermost ring of the map.
      if (x < 1 || x > MAP_COLUMNS - 2 || y < 1 || y > MAP_ROWS - 2) continue;
      const int c = x + MAP_COLUMNS * y;
      if (Taken(c) || Map_Tile[c].Barrier != BARRIER_NONE) continue;
      const int d = Distance(anchor, c);
      if (d < best_distance) {
        best_distance = d;
        best = c;
      }
    }
  return best;
}

}  // namespace

bool Portal_Recall(TSpell& s) {
  // Guard: a slot without an anchor (or outside 1..6) would load a map named "".
  if (s.Level < 1 || s.Level >= PORTAL_SLOTS || Player->Portal_MapFile[s.Level].empty() ||
      !Tile_In_Map(Player->Portal_Tile[s.Level])) {
    SFX("SFX_Spellfail");
    return true;
  }
  int to = Player->Portal_Tile[s.Level];
  // The cell and the map name are copied out of the player's slot, so neither depends on the
  // Player object once a level load begins.
  const std::string map = Player->Portal_MapFile[s.Level];
  if (map != Map_Filename) {
    // Set before the load because this branch does not place the player itself.
    Player_Port_To = to;
    Load_Dungeon_Level(map, 1);
  } else {
    TEntity& p = *Player;
    // Guard: a creature standing on the anchor, or stepping into it, would share its
    // cell with the player; the player lands on the free cell nearest the anchor, and
    // the cast fails when there is none close by.
    const int landing = Portal_Landing(to, p.Tile);
    // Nothing has been changed yet, so a failed recall leaves the player and the map cells as they
    // were.
    if (landing < 0) {
      SFX("SFX_Spellfail");
      return true;
    }
    to = landing;
    // The old cell is cleared before the new one is marked. When both are the same cell, the
    // reverse order would leave the player's cell without its barrier.
    if (Tile_In_Map(p.Tile)) Map_Tile[p.Tile].Barrier = BARRIER_NONE;
    // X, Y and Tile must name the same cell: 4237 becomes column 37, row 42, and the map handles
    // become 29 and 24. UpdateZones runs once all three agree.
    p.X = to % 100;
    p.Y = to / 100;
    Global_Map_HandleX = p.X - 8;
    Global_Map_HandleY = p.Y - 18;
    p.Tile = to;
    p.UpdateZones();
    Map_Tile[to].Barrier = BARRIER_PLAYER;
    EndOfTurn(1);
  }
  SFX("SFX_Portal");
  // Player is tested again because a level load or a whole turn has run since it was last used.
  if (Player) Add_Effect("Port", Player->Tile, 0);
  return true;
}

}  // namespace spellbody
