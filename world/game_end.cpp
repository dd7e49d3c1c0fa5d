#include "world/game_end.h"

#include <stdexcept>

#include "core/system.h"
#include "core/volumes.h"
#include "platform/filesys.h"
#include "platform/input.h"
#include "platform/system.h"
#include "world/mapfile.h"
#include "world/tile.h"

int Clear_Game() {
  // The game's windows are closed, and the player, the held item and every creature's
  // target link released, by their own subsystems before the lists below go.

  for (int i = 1; i < int(Sys.Narrative_Exp.size()); ++i) Sys.Narrative_Exp[i] = 0;
  for (int i = 1; i < int(Sys.Quest.size()); ++i) Sys.Quest[i] = 0;
  for (int i = 1; i < int(Sys.NPCHistory.size()); ++i) Sys.NPCHistory[i] = 0;

  Selected_Ext_Tile.reset();
  Ext_Tile_List.clear();
  Fire_List.clear();

  Sys.TotalSecs = 0;
  Sys.MilliStart = 0;
  Sys.Level_Notify = 0;
  Sys.QTMenu = 0;
  Sys.QuickTravel = 0;

  Map_Name.clear();
  Map_Filename.clear();

  // No key of the old game may reach the main menu.
  plat::FlushKeys();
  plat::FlushMouse();

  Clear_TMP_Cache();
  return 0;
}

int Clear_TMP_Cache() {
  const std::string tmp = SavePath + "tmp";
  // Guard: a working folder that is not there is already empty; only a folder that is
  // there and cannot be removed is a failure (it used to end the program).
  if (plat::FileType(tmp) != plat::FILETYPE_NONE && !plat::DeleteDir(tmp, true)) {
    throw std::runtime_error("ERROR 101: couldn't initialize cache directory.");
  }
  plat::Delay(100);
  if (!plat::CreateDir(tmp)) {
    throw std::runtime_error("ERROR 102: couldn't initialize cache directory.");
  }
  plat::Delay(100);
  return 0;
}
