// Stand-in until new games land: the player enters the start map on its start cell.
#include "world/new_game.h"

#include "core/system.h"
#include "creatures/entity.h"
#include "world/level.h"
#include "world/mapfile.h"

int INIT_NEW_GAME() {
  Map_Filename = "35";
  Player_Port_To = 0;
  Load_Dungeon_Level("35", 0);
  if (Player) {
    Player->Facing = 4;
    Player->Action = ACTION_READY;
  }
  // The outdoor tint for the time of day: without it the map stays unlit until the
  // first game minute passes.
  Sys.Update_Map_Color();
  Sys.STAGE = 1;
  return 0;
}
