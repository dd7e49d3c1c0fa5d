// Damage of every source, the end of a creature's life, and a creature crushed under a
// portcullis.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "platform/system.h"
#include "script/script.h"
#include "script/special.h"
#include "ui/messages.h"
#include "view/effects.h"
#include "view/render.h"
#include "world/objects.h"
#include "world/tile.h"

namespace {

// Story events a death sets off.
constexpr int SPECIAL_DESTROYER_ENDING = 11;  // the Spire Guard falls at the quest's last step
constexpr int SPECIAL_KILL_ALL = 20;          // every creature of the map dies

// Skeletons and poltergeists bleed dust, fungal slime bleeds green; everything else red.
int Blood_Variant(int id) {
  if (id == 5) return 1;
  if (id == 18 || id == 20) return 2;
  return 0;
}

const char* Kind_Word(int type) {
  switch (type) {
    case DMG_FIRE:
      return "fire ";
    case DMG_COLD:
      return "cold ";
    case DMG_ELECTRIC:
      return "electric ";
    case DMG_MAGICK:
      return "magick ";
    case DMG_POISON:
      return "poison ";
    default:
      return "";
  }
}

void Clear_Flag(int tile, int flag) {
  if (Tile_In_Map(tile)) Map_Tile[tile].Flag &= ~(1 << flag);
}

void Remove_From_List(const TEntity* e) {
  Entity_List.remove_if([e](const EntityPtr& p) { return p.get() == e; });
}

// The list's own pointer to e (none if it is not listed): held, it keeps e alive while
// e takes itself off the list.
EntityPtr Listed(const TEntity* e) {
  for (const EntityPtr& p : Entity_List)
    if (p.get() == e) return p;
  return EntityPtr();
}

void Draw_Frames(int n) {
  for (int i = 0; i < n; ++i) {
    Draw_Game_Screen();
    Sys.Xflip();
  }
}

}  // namespace

bool TEntity::Beyond_Blows() const {
  return ID != 0 && (Death_Done != 0 || Action == ACTION_INACTIVE);
}

bool TEntity::Lifeless() const {
  return Action == ACTION_DEAD || Action == ACTION_INACTIVE || Death_Done != 0 || Current_HP <= 0;
}

int TEntity::Trauma(int damage, int type, int byPlayer) {
  if (Action == ACTION_DEAD) return 0;
  // Guard: a creature whose death already ran is off the map; an arrow still in flight
  // or a late blow would kill it again, pay its experience twice and stain a cell that
  // may hold something else by now. One the story laid to rest (npc_die, or kept so by
  // its map) is a body the story leaves where it fell: a blow, a blast or a spell would
  // kill it a second time, pay its experience and leave remains the story never gave.
  if (Beyond_Blows()) return 0;
  if (type >= DMG_FIRE && type <= DMG_ELECTRIC && plat::Rand(1, 100) < NET_ELM_RESIST) {
    static const char* const kWhat[] = {"", " incurred no fire damage.",
                                        " incurred no cold damage.",
                                        " incurred no electricity damage."};
    Add_Message("[Save vs. Element: SUCCESS!] " + Name + kWhat[type], MSG_WHITE);
    return 0;
  }
  if (type == DMG_MAGICK && plat::Rand(1, 100) < NET_MAG_RESIST) {
    Add_Message("[Save vs. Magick: SUCCESS!] " + Name + " incurred no magick damage.", MSG_WHITE);
    return 0;
  }
  const std::string amount = damage == 1 ? " point of " : " points of ";
  const std::string report = Name + " suffers " + std::to_string(damage) + amount + Kind_Word(type);
  // Guard: hit points are held to what a character file holds; a script's negative blow
  // would otherwise heal past it, and a large one drive them below it, and the game would
  // then write a save it refuses to load.
  Current_HP = int(std::clamp<int64_t>(int64_t(Current_HP) - damage, -ENTITY_VALUE_LIMIT,
                                       ENTITY_VALUE_LIMIT));
  Add_Effect("Floatie", Tile, damage);

  if (ID == 0) {
    Add_Message(report + "damage.", MSG_RED);
    if (type != DMG_POISON) {
      Add_Effect("Blood", Tile, 0);
      Alter_Map(AM_STAIN, Tile, nullptr);
      if (Current_HP <= 0) {
        Action = ACTION_INACTIVE;
        if (Current_HP < -5) Add_Effect("Gibs", Tile, 0);
      } else {
        SFX(plat::Rand(1, 2) == 1 ? "SFX_Hurt1" : "SFX_Hurt2");
        if (Action == ACTION_READY) {
          Event_Point = Sys.TGTicks;
          Action = ACTION_HURT;
        }
      }
    }
    AdjHeartBeat();
    return 0;
  }

  const int variant = Blood_Variant(ID);
  if (Current_HP < 1) {
    Add_Message(report + "damage and dies!", MSG_GREEN);
  } else {
    Add_Message(report + "damage.", MSG_GREEN);
    // The fifth is the single-precision 0.2, a hair above a fifth, widened before the
    // product so that exactly one fifth of the hit points also counts as critical.
    const bool critical = double(Current_HP) < double(MAX_HP) * double(0.2f);
    const bool fearless = ID == 6 || ID == 18 || ID == 20 || ID == 87;
    if (critical && !fearless && plat::Rand(1, 10) == 1) {
      Add_Message(Name + " is critically injured and attempts to flee!", MSG_WHITE);
      Effect[EFFECT_SCARED] = 50;
    }
  }
  if (type != DMG_POISON && type != DMG_FIRE) {
    if (!SND_HURT.empty()) ADVANCED_SFX(SND_HURT, Tile);
    if (Action == ACTION_READY) {
      Event_Point = Sys.TGTicks;
      Action = ACTION_HURT;
      Hit_RecoveryTime = 10;
    }
  }
  if (type != DMG_POISON) {
    Add_Effect("Blood", Tile, variant);
    if (variant == 0) Alter_Map(AM_STAIN, Tile, nullptr);
  }
  if (Current_HP < 1) {
    if (!SND_DIE.empty()) ADVANCED_SFX(SND_DIE, Tile);
    Action = ACTION_DEAD;
    Event_Point = Sys.TGTicks;
    Attk_Entity.reset();
    if (variant == 2)
      Add_Effect("Colored Smoke", Tile, 4);
    else
      Add_Effect("Gibs", Tile, variant);
    if (byPlayer != 0 && Player) Player->Gain_Experience(Award_XP);
  }
  return 0;
}

int TEntity::Death() {
  // Guard: the kill-all event, a death script that loads a map and the animation pass
  // can each reach a creature whose death already ran; a second run would leave a
  // second set of remains, script and loot.
  if (Death_Done) return 0;
  Death_Done = 1;
  Mobility = MOBILITY_NONE;
  Action = ACTION_INACTIVE;
  // The list may drop this creature below; keep it alive until the death is over.
  const EntityPtr keep = Listed(this);

  if (ID != 5) Alter_Map(AM_DEATH_DECAL, Tile, nullptr);
  Clear_Flag(Tile, TFLAG_ENTITY);
  if (Travel_Dir >= 1 && Travel_Dir <= 8) Clear_Flag(AreaTile[Travel_Dir], TFLAG_RESERVED);

  const int cell = Tile;
  if (!Script.empty()) {
    Parse_Script(Script, cell, 0, 1);
  } else {
    switch (ID) {
      case 9:
      case 14:
        if (plat::Rand(1, 5) == 1) Parse_Script("drop_loot", cell, 0, 0);
        break;
      case 10:
        if (plat::Rand(1, 4) == 1)
          Parse_Script(plat::Rand(1, 2) == 1 ? "drop_item (Arrow)" : "drop_item (Flight Arrow)",
                       cell, 0, 0);
        break;
      case 20:
        Parse_Script("drop_item (Ectoplasm)", cell, 0, 0);
        break;
      case 87:
        SFX("transmog");
        for (int i = 0; i < 20; ++i) {
          const int x = X + plat::Rand(-1, 1);
          const int y = Y + plat::Rand(-2, 2);
          Add_Effect("Port", x + y * MAP_COLUMNS, 0);
        }
        break;
      default:
        break;
    }
  }
  Attk_Entity.reset();
  if (ID == 23 && Sys.Quest[60] == 16) Special_Condition(SPECIAL_DESTROYER_ENDING);
  Remove_From_List(this);
  // Guard: the creatures that had this one as their target would keep the link until
  // their next turn and could still strike a creature that is no longer on the map.
  for (const EntityPtr& e : Entity_List)
    if (e->Attk_Entity.get() == this) e->Attk_Entity.reset();
  if (Player && Player->Attk_Entity.get() == this) Player->Attk_Entity.reset();

  switch (ID) {
    case 19:
      Blast(cell, 60);
      break;
    case 7:
      AcidSpray(cell);
      break;
    case 87:
      if (EntityPtr spider = Generate_Entity(17, cell)) {
        if (Player) spider->Face(Player->Tile);
        spider->Script = "drop_item (Silver Key) ; narrative 77";
        if (Tile_In_Map(cell)) Map_Tile[cell].Flag |= 1 << TFLAG_ENTITY;
        Entity_List.push_back(spider);
      }
      Parse_Script("narrative 76", 0, 0, 1);
      break;
    case 17: {
      Add_Effect("Colored Smoke", cell, 3);
      Draw_Frames(1);
      SFX("mo12_die");
      Add_Effect("Gibs", cell, 0);
      ADVANCED_SFX("mo12_die", cell);
      for (const int step : {MAP_COLUMNS, -MAP_COLUMNS, 1, -1}) {
        Draw_Frames(30);
        Add_Effect("Gibs", cell + step, 0);
        ADVANCED_SFX("mo12_die", cell + step);
      }
      Draw_Frames(30);
      Special_Condition(SPECIAL_KILL_ALL);
      break;
    }
    default:
      break;
  }
  return 0;
}

int TEntity::Crushed() {
  if (Death_Done) return 0;
  Death_Done = 1;
  Add_Message(ID < 50 ? "You've crushed a " + Name + " under a portcullis!"
                      : "You've crushed " + Name + " under a portcullis!",
              MSG_GREEN);
  if (Player) Player->Gain_Experience(25);
  Add_Effect("Floatie", Tile, plat::Rand(1, 100) + 350);
  Add_Effect("Gibs", Tile, 0);
  Clear_Flag(Tile, TFLAG_ENTITY);
  // Guard: a creature crushed in mid-step kept the cell it was stepping into reserved
  // for good, and no walker could enter it again.
  if (Travel_Dir >= 1 && Travel_Dir <= 8) Clear_Flag(AreaTile[Travel_Dir], TFLAG_RESERVED);
  // Guard: a crushed creature used to stay ready and mobile, so creatures that had it
  // as their target went on chasing and striking a creature no longer on the map.
  Mobility = MOBILITY_NONE;
  Action = ACTION_INACTIVE;
  const EntityPtr keep = Listed(this);
  if (!Script.empty()) Parse_Script(Script, Tile, 0, 1);
  Attk_Entity.reset();
  Remove_From_List(this);
  for (const EntityPtr& e : Entity_List)
    if (e->Attk_Entity.get() == this) e->Attk_Entity.reset();
  return 0;
}
