// Changes of map objects and traps.
#include "world/objects.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "core/sound.h"
#include "creatures/entity.h"
#include "items/item.h"
#include "platform/system.h"
#include "script/script.h"
#include "ui/messages.h"
#include "view/effects.h"
#include "world/tile.h"

namespace {

// The kegs whose blast is under way.
std::set<const TTInfo*> Kegs_Going_Off;

// Only the list's hold is dropped. Alter_Map keeps its own shared pointer, so the record can still
// be read after this call.
void Remove_Record(const TTInfoPtr& record) {
  Ext_Tile_List.remove(record);
}

// The keg goes off: its script, then the scorch or the remains, then the blast.
void Keg_Blast(int tile, const TTInfoPtr& ext) {
  // Guard: the keg's script may set off the same keg again (or two kegs may name each
  // other), which would recurse without end; a keg going off ignores further calls.
  if (Kegs_Going_Off.count(ext.get())) return;
  Kegs_Going_Off.insert(ext.get());
  // The destructor takes the mark off on every way out, including the early return after the
  // script. Without that, the keg's address would stay marked and later calls would be ignored.
  struct Unmark {
    const TTInfo* Keg;
    ~Unmark() { Kegs_Going_Off.erase(Keg); }
  } unmark{ext.get()};

  ADVANCED_SFX("SFX_Bash_Break", ext->Tile);
  const TItem* first = ext->Item[0].get();
  // Decided before the script runs, from the first item slot only. An item named "Random" counts
  // as no contents.
  const bool holding = first && !first->Description.empty() && first->Description != "Random";
  if (!ext->Script.empty()) Parse_Script(ext->Script, ext->Tile, 0, 0);
  // Guard: the script may have loaded another map or removed the keg; the scorch and
  // the blast would then strike whatever cell of the new map bears the keg's number.
  if (!Is_Listed(ext) || !Tile_In_Map(tile)) return;
  TTile& cell = Map_Tile[tile];
  cell.Obj = 0;
  cell.Barrier = BARRIER_NONE;
  // An empty keg loses its record and leaves only decal 23. One with contents keeps its record and
  // becomes TC_REMAINS, so Act_On can still open it for searching.
  if (!holding) {
    cell.Tile_Code = TC_NONE;
    cell.Base_Decal = 23;
    Remove_Record(ext);
  } else {
    Add_Message("There appears to be something laying in the remains of the powder keg!",
                MSG_WHITE);
    cell.Tile_Code = TC_REMAINS;
    cell.Base_Decal = 62;
    ext->Description = "the remains of a blasted powder keg.";
  }
  // Comes last, when the cell has already lost its keg image, barrier and tile code, so the blast
  // meets the scorch or the remains instead of a standing keg.
  Blast(tile, 100);
}

}  // namespace

// Modes 1 to 7 change the cell `tile` and ignore the record. The higher modes work on the record
// and its own cell, though the break, destroy and keg modes also use `tile`. That is why Act_On
// can pass 0 for containers while TileTrauma must pass the object's tile.
int Alter_Map(int mode, int tile, const std::shared_ptr<TTInfo>& record) {
  // Guard: scripts and path finding name cells that may hold no record, and scripts
  // any tile at all: a missing record or a cell off the map changes nothing.
  if (mode >= AM_SCONCE_OUT && mode <= AM_PORT_DOWN) {
    if (!Tile_In_Map(tile)) return 0;
    TTile& cell = Map_Tile[tile];
    switch (mode) {
      case AM_SCONCE_OUT:
        // Lit decals 17 and 18 step back to 15 and 16. A sconce already dark is skipped, or its
        // decal would slide to 13 or 14.
        if (cell.Obj_Decal != 15 && cell.Obj_Decal != 16) {
          cell.Obj_Decal -= 2;
          cell.Light &= ~(1 << TLIGHT_WARM);
        }
        break;
      case AM_SCONCE_LIT:
        // The reverse step, 15 to 17 and 16 to 18; an already lit sconce is left as it is.
        if (cell.Obj_Decal != 17 && cell.Obj_Decal != 18) {
          cell.Obj_Decal += 2;
          cell.Light |= 1 << TLIGHT_WARM;
        }
        break;
      case AM_STAIN:
        // Decal 15 is the last step, and a cell with any other decal keeps it.
        if (cell.Base_Decal == 0)
          cell.Base_Decal = 13;
        else if (cell.Base_Decal == 13 || cell.Base_Decal == 14)
          cell.Base_Decal += 1;
        break;
      case AM_DEATH_DECAL:
        // A higher decal wins: 13 becomes 19, while 62 stays 62.
        cell.Base_Decal = std::max(cell.Base_Decal, 19);
        break;
      case AM_REMOVE_BARRIER:
        cell.Barrier = BARRIER_NONE;
        break;
      case AM_PORT_UP:
        // Images 217 and 218 are the raised forms of 215 and 216. The test makes a repeated raise
        // harmless to the image, but other images are not filtered out, so the caller must name a
        // portcullis cell.
        if (cell.Obj != 217 && cell.Obj != 218) {
          cell.Obj += 2;
          cell.Barrier = BARRIER_NONE;
          ADVANCED_SFX("SFX_Port_Up", tile);
        }
        break;
      case AM_PORT_DOWN:
        if (cell.Obj != 215 && cell.Obj != 216) {
          cell.Obj -= 2;
          cell.Barrier = BARRIER_SOLID;
          ADVANCED_SFX("SFX_Port_Down", tile);
          Add_Effect("Colored Smoke", tile, 4);
        }
        break;
    }
    return 0;
  }

  // A copy, not a reference, so the record outlives its removal from the list in AM_DESTROY and
  // Keg_Blast. Only AM_DISARM may find its record by tile when none is passed.
  TTInfoPtr ext = record;
  if (!ext && mode == AM_DISARM && Tile_In_Map(tile)) ext = TTInfo::Get(tile);
  if (!ext || !Tile_In_Map(ext->Tile)) return 0;
  TTile& own = Map_Tile[ext->Tile];
  switch (mode) {
    case AM_DOOR_OPEN:
      // The state test keeps image and state in step: a second open would otherwise add 1 to the
      // image again.
      if (ext->State == STATE_SHUT) {
        own.Barrier = BARRIER_NONE;
        own.Obj += 1;
        ext->State = STATE_OPEN;
        SFX("SFX_Door_Open");
      }
      break;
    case AM_DOOR_CLOSE:
      if (ext->State == STATE_OPEN) {
        own.Barrier = BARRIER_SOLID;
        own.Obj -= 1;
        ext->State = STATE_SHUT;
        SFX("SFX_Door_Close");
      }
      break;
    case AM_UNLOCK:
      ext->Lock = 0;
      ADVANCED_SFX("SFX_Lock_Open", ext->Tile);
      break;
    case AM_DISARM:
      ext->Trap = 0;
      ext->Discovered = 0;
      // Act_On takes a positive Flag on an open door for a blocked doorway, so a leftover bit here
      // could keep the door from closing.
      own.Flag &= ~(1 << TFLAG_TRAP_SEEN);
      if (own.Base_Decal == 54) own.Base_Decal = 53;
      break;
    case AM_SWITCH_ON:
      // Unlike the doors, the switch and container modes do not test State. The caller must, as
      // Act_On does for containers, or each repeat shifts the image once more.
      ext->State = STATE_SWITCH_ON;
      own.Obj -= 1;
      break;
    case AM_SWITCH_OFF:
      ext->State = STATE_SWITCH_OFF;
      own.Obj += 1;
      break;
    case AM_CONTAINER_OPEN:
      ext->State = STATE_OPEN;
      own.Obj += 1;
      // Obj has already been raised, so 50 means the shut image was 49.
      SFX(own.Obj == 50 ? "SFX_Window" : "SFX_Chest_Open");
      break;
    case AM_CONTAINER_CLOSE:
      ext->State = STATE_SHUT;
      own.Obj -= 1;
      SFX("SFX_Chest_Close");
      break;
    case AM_DESTROY:
      own.Tile_Code = TC_NONE;
      own.Obj = 0;
      own.Barrier = BARRIER_NONE;
      own.Base_Decal = 78;
      // The record leaves the list here, yet ext->Tile is still read below through the local
      // pointer.
      Remove_Record(ext);
      if (Tile_In_Map(tile)) Add_Effect("Colored Smoke", tile, 4);
      ADVANCED_SFX("SFX_Bash_Break", ext->Tile);
      break;
    case AM_BREAK:
    case AM_BREAK_BARREL: {
      if (!Tile_In_Map(tile)) return 0;
      TTile& cell = Map_Tile[tile];
      // AM_BREAK leaves image 6 and the tile code, so a broken container can still be searched;
      // clearing lock and trap lets Obj_Action get that far. A barrel vanishes and its cell
      // becomes TC_REMAINS.
      cell.Obj = mode == AM_BREAK ? 6 : 0;
      cell.Barrier = BARRIER_NONE;
      if (mode == AM_BREAK) {
        ext->Lock = 0;
        ext->Trap = 0;
        ext->Description = "a broken object.";
      } else {
        cell.Tile_Code = TC_REMAINS;
        cell.Base_Decal = 62;
        ext->Description = "a broken barrel.";
      }
      // TileTrauma ignores records in this state, so wreckage takes no further damage.
      ext->State = STATE_BROKEN;
      Add_Effect("Colored Smoke", tile, 4);
      ADVANCED_SFX("SFX_Bash_Break", ext->Tile);
      break;
    }
    case AM_KEG_BLAST:
      if (Tile_In_Map(tile)) Keg_Blast(tile, ext);
      break;
    default:
      break;
  }
  return 0;
}

// The reference points into a static table and stays valid. Kinds outside 1 to 8 share the empty
// entry 0.
const std::string& Trap_Name(int kind) {
  static const std::array<std::string, 9> names = {"",
                                                   "Stinger Dart",
                                                   "Bixby's Noxious Cloud",
                                                   "Powder Blast",
                                                   "Festering Stew",
                                                   "Naga Bite",
                                                   "Acid Bath",
                                                   "Hellfire",
                                                   "Plaguebath"};
  return kind >= 1 && kind <= 8 ? names[kind] : names[0];
}

int Deploy_Trap(const std::shared_ptr<TTInfo>& obj, const std::shared_ptr<TEntity>& victim) {
  // Guard: a missing record or one off the map springs nothing.
  if (!obj || !Tile_In_Map(obj->Tile)) return 0;
  const int tile = obj->Tile;
  // Saved because AM_DISARM below sets Trap to 0; without the copy the switch would always reach
  // the default.
  const int kind = obj->Trap;
  ADVANCED_SFX("SFX_Disarm_Fail", tile);
  // Guard: the trap is removed before it acts, so that a blast striking its own object
  // cannot spring the same trap a second time.
  Alter_Map(AM_DISARM, 0, obj);
  const std::string message = "A trap has been sprung! [" + Trap_Name(kind) + "]";
  switch (kind) {
    case 1:
      Add_Message(message, MSG_YELLOW);
      ADVANCED_SFX("SFX_Trap_Dart", tile);
      // A total of 6 to 10. Without a victim, as when TileTrauma springs the trap, the dart only
      // sounds and reports.
      if (victim) victim->Trauma(5 + plat::Rand(1, 5), DMG_PHYSICAL, 1);
      break;
    case 2:
      ADVANCED_SFX("SFX_Poison", tile);
      Add_Message(message, MSG_YELLOW);
      if (victim) victim->Apply_Effect(3, 20);
      Add_Effect("Colored Smoke", tile, 2);
      break;
    case 3:
      Add_Message(message, MSG_YELLOW);
      // Needs no victim: the blast is centred on the object's tile, so this kind acts even when
      // nobody is named.
      Blast(tile, 20);
      break;
    case 4:
      Add_Message("[" + message, MSG_YELLOW);
      if (victim) victim->Catch_Disease(0);
      Add_Effect("Gibs", tile, 1);
      ADVANCED_SFX("wet_trap", tile);
      break;
    case 5:
      Add_Message(message, MSG_YELLOW);
      ADVANCED_SFX("SFX_Trap_Dart", tile);
      if (victim) {
        // A total of 11 to 20, followed by the same effect as kind 2 with 80 in place of 20.
        victim->Trauma(10 + plat::Rand(1, 10), DMG_PHYSICAL, 1);
        victim->Apply_Effect(3, 80);
      }
      break;
    case 6:
      Add_Message(message, MSG_YELLOW);
      AcidSpray(tile);
      break;
    case 7:
      Add_Message(message, MSG_YELLOW);
      Blast(tile, 60);
      ScatterFire(tile, 2);
      break;
    case 8:
      Add_Message(message, MSG_YELLOW);
      Add_Effect("Gibs", tile, 1);
      Add_Effect("Colored Smoke", tile, 1);
      if (victim) {
        // A total of 21 to 30, and the only kind that combines damage, disease and the effect.
        victim->Trauma(20 + plat::Rand(1, 10), DMG_PHYSICAL, 1);
        victim->Catch_Disease(0);
        victim->Apply_Effect(3, 100);
      }
      ADVANCED_SFX("wet_trap", tile);
      break;
    // A kind outside 1 to 8 has still played the failure sound and been cleared from the record,
    // but shows no message.
    default:
      break;
  }
  return 0;
}
