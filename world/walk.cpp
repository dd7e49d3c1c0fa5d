// The player's step across the map.
#include "world/walk.h"

#include <array>
#include <cstdlib>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/container_window.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "script/script.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/effects.h"
#include "view/render.h"
#include "world/level.h"
#include "world/tile.h"
#include "world/turn.h"

namespace {

bool Has(int flag, int bit) {
  return (flag & (1 << bit)) != 0;
}

// The arrival rule of a portal record: the whole number its second text starts with,
// 0 when it has none. A number past the grid is kept past it, for the loader to refuse.
int Portal_Target(const std::string& text) {
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (v >= MAP_CELLS) return MAP_CELLS;
  return v < -4 ? -5 : static_cast<int>(v);
}

// Takes the portal on cell `tile`. Returns false when the cell holds no portal record.
bool Take_Portal(int tile) {
  const TTInfoPtr portal = TTInfo::Get(tile);
  // Guard: a portal cell without its record would be read through nothing; it is an
  // ordinary blocked cell instead.
  if (!portal) return false;
  plat::FlushMouse();
  // Guard: a target text of 20,000 or more, or no number at all, is refused by the
  // loader like a missing map instead of putting the player off the grid.
  Player_Port_To = Portal_Target(portal->Description2);
  if (!portal->Script.empty()) Parse_Script(portal->Script, Player->Tile, 0, 0);
  // Guard: only a map actually entered passes the turn and looks round the arrival.
  if (Load_Dungeon_Level(portal->Description, 1) == 1) {
    EndOfTurn(1);
    Player->AreaCheck();
  }
  return true;
}

}  // namespace

TDivert Divert_Directions(int d) {
  switch (d) {
    case 1:
      return {8, 2};
    case 2:
      return {1, 3};
    case 3:
      return {2, 4};
    case 4:
      return {3, 5};
    case 5:
      return {4, 6};
    case 6:
      return {5, 7};
    case 7:
      return {6, 8};
    case 8:
      return {1, 7};  // W wins over N
    default:
      return {0, 0};
  }
}

bool Corner_Object(int obj) {
  return (obj >= 211 && obj <= 214) || obj == 219 || obj == 220;
}

std::array<bool, 9> Step_Blocked(const std::array<TStepCell, 9>& around) {
  std::array<bool, 9> blocked{};
  for (int k = 1; k <= 8; ++k) blocked[k] = around[k].Barrier > 0 || around[k].Occupied;
  if (around[2].Corner || around[8].Corner) blocked[1] = true;
  if (around[4].Corner || around[6].Corner) blocked[5] = true;
  return blocked;
}

int Step_Direction(const std::array<TStepCell, 9>& around, int d) {
  if (d < 1 || d > 8) return 0;
  const std::array<bool, 9> blocked = Step_Blocked(around);
  if (blocked[d]) {
    const TDivert side = Divert_Directions(d);
    if (!blocked[side.First]) d = side.First;
    if (!blocked[side.Second]) d = side.Second;
  }
  const int barrier = around[d].Barrier;
  return barrier == BARRIER_NONE || barrier == BARRIER_PLAYER_ONLY ? d : 0;
}

int Walk_Function() {
  if (!Player || !Pointer) return 0;
  if (Sys.ForceAttack != 0) return 0;
  if (Tile_In_Map(HL_Tile) && HL_Tile > 0 && Map_Tile[HL_Tile].Obj == 3) return 0;
  if (Player->Action != ACTION_READY) return 0;
  if (GUI_Inventory || GUI_Mixer) return 0;
  if (GUI_Spell && GUI_Spell->Bite != 0) return 0;
  if (HL_Entity) return 0;

  if (Player->FLAG_OVERBURD != 0) {
    Add_Message("Your inventory is too heavy...you cannot move!", MSG_YELLOW);
    Player->Frame = 2;
    plat::PlaySound(SFX_Notice);
    Pointer->ClearMouse();
    Sys.ConstWalk = 0;
    return 0;
  }
  if (GUI_Container) TContainer::Close();
  Sys.QTMenu = 0;

  const int d = Pointer->Angle;
  if (d < 1 || d > 8) return 0;
  const int target = Player->AreaTile[d];
  if (!Tile_In_Map(target)) return 0;
  if (Has(Map_Tile[target].Flag, TFLAG_ENTITY) || Has(Map_Tile[target].Flag, TFLAG_RESERVED))
    return 0;

  std::array<TStepCell, 9> around{};
  for (int k = 1; k <= 8; ++k) {
    const TTile& c = Map_Tile[Player->AreaTile[k]];
    around[k] = {c.Barrier, Has(c.Flag, TFLAG_ENTITY) || Has(c.Flag, TFLAG_RESERVED),
                 Corner_Object(c.Obj)};
  }
  if (Step_Blocked(around)[d] && Map_Tile[target].Tile_Code == TC_PORTAL && Take_Portal(target))
    return 0;

  const int step = Step_Direction(around, d);
  if (step != 0) {
    Player->Travel_Dir = step;
    Player->Action = ACTION_WALK;
    if (Tile_In_Map(Player->Tile) && Map_Tile[Player->Tile].Base > 124)
      Add_Effect("Footsplash", Player->Tile, -1);
  } else {
    Player->Facing = d;
    Player->Frame = 12;
  }
  return 0;
}
