// The player's click on a map object: looking, reading, scripts, traps, locks and
// acting by the object's kind.
#include <array>
#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/container_window.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "script/script.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/objects.h"
#include "world/tile.h"
#include "world/turn.h"

namespace {

// Spends one of the player's rounds.
void Spend_Round() {
  // Guard: once a round has handed the turn to the creatures, a second round would run
  // the end of the turn and give the round back, and the creatures would lose their
  // turn: no round is spent during the creatures' turn.
  if (Sys.STAGE == STAGE_CREATURES) return;
  Advance_Stage();
}

struct TQuestHook {
  const char* Map;
  int Tile;
  int Quest;
  const char* Script;
};
constexpr std::array<TQuestHook, 3> kQuestHooks = {{
    {"34", 6958, 23, "quest 23 9"},
    {"to", 3472, 52, "quest 52 9"},
    {"goblin_cit_l1", 6742, 59, "quest 59 9"},
}};

// A sconce: the torch goes in or comes out; no round is spent either way.
void Use_Sconce(int cell, const TTInfoPtr& record) {
  TEntity& p = *Player;
  const int decal = Map_Tile[cell].Obj_Decal;
  const bool one_way = decal == 15 || decal == 17;
  const std::array<int, 3> refused =
      one_way ? std::array<int, 3>{3, 4, 5} : std::array<int, 3>{5, 6, 7};
  for (int d : refused)
    if (p.AreaTile[d] == cell) return;
  if (decal == 15 || decal == 16) {
    if (p.Torches < 1) return;
    Alter_Map(AM_SCONCE_LIT, cell, record);
    p.Torches -= 1;
    SFX("SFX_EQP_ARMM");
    Add_Message("A torch was removed from your inventory and placed in the sconce.", MSG_WHITE);
    p.TorchOff();
    p.Update_Stats();
  } else {
    Alter_Map(AM_SCONCE_OUT, cell, record);
    p.Torches += 1;
    SFX("SFX_Stash");
    LowAlphaFlare[1] = 1.0f;
    Add_Message("Torch added to inventory.", MSG_BLUE);
    p.Update_Stats();
  }
}

bool Window_Allowed() {
  return Player->Action == ACTION_READY || Player->Action == ACTION_HURT;
}

// Acts by the cell's kind; false when the action ends without a round.
bool Act_On(int cell, const TTInfoPtr& record) {
  TTile& t = Map_Tile[cell];
  switch (t.Tile_Code) {
    case TC_LOOT:
      SFX("SFX_Window");
      if (Window_Allowed()) TContainer::Create(1);
      break;
    case TC_ITEM:
      SFX("SFX_Window");
      if (Window_Allowed()) TContainer::Create(t.Obj > 160 ? 2 : 1);
      break;
    case TC_REMAINS:
      if (t.Base_Decal != 62 && t.Base_Decal != 63 && plat::Rand(1, 15) == 1) {
        Add_Message("This corpse is rife with disease!", MSG_YELLOW);
        Player->Catch_Disease(0);
      }
      SFX("SFX_Stash");
      if (Window_Allowed()) TContainer::Create(1);
      break;
    case TC_CONTAINER:
      if (record->State == STATE_SHUT) {
        Alter_Map(AM_CONTAINER_OPEN, 0, record);
        if (Window_Allowed()) TContainer::Create(1);
      } else if (record->State == STATE_OPEN) {
        Alter_Map(AM_CONTAINER_CLOSE, 0, record);
        if (GUI_Container) TContainer::Close();
      } else if (record->State == STATE_BROKEN) {
        if (Window_Allowed()) TContainer::Create(1);
      }
      break;
    case TC_DOOR:
      if (record->State == STATE_SHUT) {
        Alter_Map(AM_DOOR_OPEN, cell, record);
      } else if (t.Flag > 0) {
        Add_Message("You cannot close the door because the doorway is blocked!", MSG_YELLOW);
        plat::PlaySound(SFX_Notice);
        return false;
      } else if (Player->Tile == cell) {
        Add_Message("You are standing in the doorway and cannot close the door!", MSG_YELLOW);
        plat::PlaySound(SFX_Notice);
        return false;
      } else {
        Alter_Map(AM_DOOR_CLOSE, cell, record);
      }
      break;
    default:
      break;
  }
  return true;
}

// The kinds of object a click within reach opens, closes, searches or takes from.
bool Worked_By_Hand(int code) {
  return code == TC_DOOR || code == TC_CONTAINER || code == TC_ITEM || code == TC_LOOT ||
         code == TC_REMAINS || code == TC_SCONCE;
}

}  // namespace

int Obj_Action() {
  if (Pointer) Pointer->ClearMouse();
  if (!Player) return 0;
  TEntity& p = *Player;
  const int cell = HL_Tile;
  if (!Tile_In_Map(cell)) return 0;
  const int d = Distance(p.Tile, cell);
  Selected_Ext_Tile = TTInfo::Get(cell);
  p.Face(cell);
  const TTInfoPtr record = Selected_Ext_Tile;
  if (!record) return 0;

  if (LineOfSight(p.Tile, cell, 0) != 0) {
    Add_Message("Object is obscured.", MSG_YELLOW);
    return 0;
  }
  if (d >= 200) {
    Add_Message("You are too far away to make out what it says. Move a little closer.", MSG_YELLOW);
    return 0;
  }
  // A book or sign without a description of its own is still read from afar.
  if (!record->Description.empty()) Add_Message("You see " + record->Description, MSG_BLUE);
  if (!record->Description2.empty()) {
    Add_Message(record->Description2, MSG_WHITE);
  } else if (Map_Tile[cell].Tile_Code == TC_READABLE ||
             Map_Tile[cell].Tile_Code == TC_READABLE_HIDDEN) {
    if (!record->Script.empty())
      Parse_Script(record->Script, record->Tile, 0, 1);
    else
      Add_Message("Time has erased what was once written here.", MSG_BLUE);
    return 0;
  }
  if (d > 52) {
    // From afar the object is only described; one the player works by hand says so, or
    // the click reads as if the object answered nothing.
    if (Worked_By_Hand(Map_Tile[cell].Tile_Code))
      Add_Message("It is out of reach: step up beside it to use it.", MSG_YELLOW);
    return 0;
  }
  if (Map_Tile[cell].Tile_Code == TC_POWDER_KEG) return 0;

  if (!record->Script.empty()) {
    Parse_Script(record->Script, record->Tile, 0, 1);
    // Guard: the script may have loaded another map (which clears the selection) or
    // removed the record: the rest of the action would work on a record that is gone.
    if (Selected_Ext_Tile != record || !Is_Listed(record)) return 0;
  }

  int step = OBJ_STEP_ACT;
  if (record->Trap > 0 && record->Discovered == 1) step = Disarm_Question();
  if (Sys.DEVHELP == 1) {
    record->Lock = 0;
    Add_Message("Developer Mode LOCKED OBJECT UNLOCKED!", MSG_RED);
  }
  if (record->Lock == LOCK_SLIDER) step = Slider_Lock(step);
  if (step == OBJ_STEP_ACT && record->Lock >= 1 && record->Lock <= 98) step = Examine_Lock(step);
  if (step <= OBJ_STEP_STOP) return 0;
  if (step == OBJ_STEP_DISARM) step = Disarm_Game();
  if (step == OBJ_STEP_PICK) {
    if (Pick_Lock_Game() == OBJ_STEP_END) return 0;
  }
  if (record->Trap > 0) {
    Deploy_Trap(record, Player);
    Spend_Round();
  }
  if (record->Lock > 0) {
    Spend_Round();
    return 0;
  }
  for (const TQuestHook& hook : kQuestHooks)
    if (Map_Filename == hook.Map && record->Tile == hook.Tile && Sys.Quest[hook.Quest] == 1)
      Parse_Script(hook.Script, record->Tile, 0, 1);
  const int decal = Map_Tile[cell].Obj_Decal;
  if (Map_Tile[cell].Tile_Code == TC_SCONCE && decal >= 15 && decal <= 18) {
    Use_Sconce(cell, record);
    return 0;
  }
  if (!Act_On(cell, record)) return 0;
  Spend_Round();
  return 0;
}
