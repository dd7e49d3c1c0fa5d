// Stand-ins until object interaction, object damage, fire and traps land: acting on an
// object spends nothing and changes nothing yet; a bashed cell still shakes.
#include "world/objects.h"

#include "core/sound.h"
#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/entity.h"
#include "ui/messages.h"
#include "view/assets.h"
#include "world/tile.h"

int Obj_Action() {
  Log_Stand_In({"Obj_Action", Player.get(), nullptr, 0});
  return 0;
}

int Player_Bash() {
  Log_Stand_In(
      {"Player_Bash", Player.get(), nullptr, Selected_Ext_Tile ? Selected_Ext_Tile->Tile : 0});
  if (Selected_Ext_Tile) Tile_Shake = {Selected_Ext_Tile->Tile, Sys.TGTicks};
  return 0;
}

int TileTrauma(const std::shared_ptr<TTInfo>&, float, int) {
  return 0;
}

// Stand-in until map objects land: the door, lock and trap changes that walking
// creatures and sprung traps need; the other modes change nothing yet.
int Alter_Map(int mode, int tile, const std::shared_ptr<TTInfo>& record) {
  if (!Tile_In_Map(tile)) return 0;
  TTile& cell = Map_Tile[tile];
  switch (mode) {
    case AM_SCONCE_LIT:
      if (cell.Obj_Decal != 17 && cell.Obj_Decal != 18) {
        cell.Obj_Decal += 2;
        cell.Light |= 1 << TLIGHT_WARM;
      }
      break;
    case AM_DOOR_OPEN:
      if (record && record->State == STATE_SHUT) {
        cell.Barrier = BARRIER_NONE;
        cell.Obj += 1;
        record->State = STATE_OPEN;
        ADVANCED_SFX("SFX_Door_Open", tile);
      }
      break;
    case AM_UNLOCK:
      if (record) record->Lock = 0;
      ADVANCED_SFX("SFX_Lock_Open", tile);
      break;
    case AM_DISARM:
      if (record) {
        record->Trap = 0;
        record->Discovered = 0;
      }
      cell.Flag &= ~(1 << TFLAG_TRAP_SEEN);
      if (cell.Base_Decal == 54) cell.Base_Decal = 53;
      break;
    default:
      break;
  }
  return 0;
}

// Stand-in until traps land: the trap is announced and removed; its harm is not done yet.
int Deploy_Trap(const std::shared_ptr<TTInfo>& obj, const std::shared_ptr<TEntity>& victim) {
  if (!obj || obj->Trap <= 0) return 0;
  if (victim) Add_Message("A trap has been sprung!", MSG_RED);
  Alter_Map(AM_DISARM, obj->Tile, obj);
  return 0;
}

int ScatterFire(int tile, int rings) {
  Log_Stand_In({"ScatterFire", nullptr, nullptr, tile, std::to_string(rings)});
  return 0;
}

int Blast(int tile, int damage) {
  Log_Stand_In({"Blast", nullptr, nullptr, tile, std::to_string(damage)});
  return 0;
}
