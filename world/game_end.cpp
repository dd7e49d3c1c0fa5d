#include "world/game_end.h"

#include <stdexcept>

#include "core/system.h"
#include "core/volumes.h"
#include "creatures/entity.h"
#include "items/container_window.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "items/mixer.h"
#include "items/paperdoll.h"
#include "platform/filesys.h"
#include "platform/input.h"
#include "platform/system.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/effects.h"
#include "view/render.h"
#include "world/mapfile.h"
#include "world/tile.h"

int Clear_Game() {
  // The game's windows close in this order: container, spell book, mixer, statistics,
  // backpack, equipment.
  if (GUI_Container) TContainer::Close();
  if (GUI_Spell) TSpell_Selector::Close();
  if (GUI_Mixer) TMixer::Close(1);
  if (auto stats = GUI_Stats) stats->Close();
  if (auto w = GUI_Inventory) w->Close();
  if (auto w = GUI_Paperdoll) w->Close();

  // No creature may keep another alive through its target.
  Release_Entity_Links();
  Player.reset();
  Held_Item.reset();

  for (int i = 1; i < int(Sys.Narrative_Exp.size()); ++i) Sys.Narrative_Exp[i] = 0;
  for (int i = 1; i < int(Sys.Quest.size()); ++i) Sys.Quest[i] = 0;
  for (int i = 1; i < int(Sys.NPCHistory.size()); ++i) Sys.NPCHistory[i] = 0;

  Selected_Ext_Tile.reset();
  // Guard: the main loop reads last frame's picks before the next draw; a creature or
  // cell of the game just ended must not be acted on.
  Reset_Highlights();
  Parallax_Image = nullptr;
  Ext_Tile_List.clear();
  Entity_List.clear();
  FX_List.clear();
  Projectile_List.clear();
  Fire_List.clear();
  Message_List.clear();

  Sys.TotalSecs = 0;
  Sys.MilliStart = 0;
  Sys.Level_Notify = 0;
  Sys.QTMenu = 0;
  Sys.QuickTravel = 0;

  Map_Name.clear();
  Map_Filename.clear();

  // No click or key of the old game may reach the main menu.
  if (Pointer) {
    Pointer->ClearMouse();
  } else {
    plat::FlushMouse();
  }
  plat::FlushKeys();

  Clear_TMP_Cache();
  return 0;
}

int Clear_TMP_Cache() {
  const std::string tmp = SavePath + "tmp";
  // Guard: a working folder that is not there is already empty, so deleting it counts
  // as done; ending the program over it would lose the game. Only a folder that is
  // there and cannot be removed is a failure.
  // Guard: "tmp" is the game's own name; a plain file, a pipe or a link (dangling or
  // not) in its place stopped every new game with an error that named no path. Whatever
  // stands there is removed (a link, never what it points to); what cannot be removed
  // is named in the error.
  std::string why;
  if (!plat::ClearPath(tmp, why)) {
    throw std::runtime_error("ERROR 101: couldn't initialize cache directory. " + why + ".");
  }
  plat::Delay(100);
  if (!plat::CreateDir(tmp)) {
    throw std::runtime_error("ERROR 102: couldn't initialize cache directory. '" + tmp +
                             "' could not be made.");
  }
  plat::Delay(100);
  return 0;
}
