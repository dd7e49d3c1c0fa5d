/*
 * Moves the player to one of eight places, or refuses and leaves them where they are. QuickTravel
 * runs a fixed chain of checks on the shared game state, and the first one that fails ends the
 * call. Past the checks, a place on the current map only needs the player and view moved, while a
 * place on another map goes through a level load and ends a turn.
 */
#include "world/quick_travel.h"

#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/container_window.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "items/item.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "resources/tw_framework.h"
#include "ui/messages.h"
#include "ui/windows.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/tile.h"
#include "world/turn.h"

// The index is both the destination number and the bit tested in Sys.QuickTravel, so reordering
// rows would change what existing saves have unlocked. Rows 1 and 3 share map "35", so travel
// between them loads no map.
const TQuickTravelPlace QT_Places[9] = {
    {"", "", 0},
    {"Aridell", "35", 4071},
    {"Bordertown", "14", 12242},
    {"Grimmhold East", "35", 2706},
    {"Grimmhold West", "34", 2096},
    {"Blackwater", "32", 14779},
    {"Vela", "22", 13484},
    {"Loneloft", "43", 2014},
    {"Tangletree Ossuary", "44", 13722},
};

namespace {

bool In_The_City() {
  for (const char* key : {"41", "42", "51", "52", "53"})
    if (Map_Filename == key) return true;
  return false;
}

// Matches on the item's display text, so rewording that description would lift the ban. Empty
// slots are null and are skipped.
bool Carries_The_Crucible() {
  for (int n = 1; n <= 92; ++n)
    if (Player_Inventory[n] && Player_Inventory[n]->Description == "Ceramic Crucible") return true;
  return false;
}

bool Enemies_Near() {
  for (const EntityPtr& e : Entity_List) {
    if (!e || e->Alignment == ALIGN_PEACEFUL) continue;
    // Both bounds are strict: with the player at X 50, an entity at X 42 or 58 counts, one at 41
    // or 59 does not.
    if (Player->X - 9 < e->X && e->X < Player->X + 9 && Player->Y - 25 < e->Y &&
        e->Y < Player->Y + 25)
      return true;
  }
  return false;
}

// Returns 0 so that a caller can refuse and leave in one statement; without a named sound the
// notice sound plays.
int Refuse(const std::string& text, int style, const char* sound = nullptr) {
  Add_Message(text, style);
  if (sound) {
    SFX(sound);
  } else {
    plat::PlaySound(SFX_Notice);
  }
  return 0;
}

}  // namespace

bool Stone_Found(int k) {
  return k >= 1 && k <= 8 && CheckBit(Sys.QuickTravel, k) != 0;
}

int QuickTravel(int dest) {
  if (dest < 1 || dest > 8 || !Player) {
    Sys.QTMenu = 0;
    return 0;
  }
  // Every refusal closes the menu first.
  if (CheckBit(Sys.QuickTravel, dest) == 0) {
    Sys.QTMenu = 0;
    return 0;
  }
  // Guard: a journey taken in the middle of an action would leave it half played.
  if (Sys.STAGE != 1 || Player->Action != ACTION_READY) {
    Sys.QTMenu = 0;
    plat::PlaySound(SFX_Notice);
    return 0;
  }
  if (In_The_City()) {
    Sys.QTMenu = 0;
    return Refuse(
        "It is too dangerous to Quick Travel within Rerizuva. You must make your way to the "
        "Southern Gate or use a Goblin teleporter.",
        MSG_RED, "SFX_Negative");
  }
  if (Carries_The_Crucible()) {
    Sys.QTMenu = 0;
    return Refuse("You cannot Quick Travel while carrying the Ceramic Crucible.", MSG_YELLOW);
  }
  if (Sys.Map_Outdoors == 0) {
    Sys.QTMenu = 0;
    return Refuse(
        "You cannot Quick Travel while inside a dungeon. Find the exit and then you may Quick "
        "Travel.",
        MSG_YELLOW);
  }
  if (Enemies_Near()) {
    Sys.QTMenu = 0;
    return Refuse("You cannot Quick Travel when enemies are near!", MSG_YELLOW);
  }
  if (Player->FLAG_OVERBURD != 0) {
    Sys.QTMenu = 0;
    return Refuse("You cannot Quick Travel when you are overburdened!", MSG_YELLOW);
  }
  if (Player->Effect[EFFECT_POISONED] > 0) {
    Sys.QTMenu = 0;
    return Refuse("You cannot Quick Travel while poisoned! Seek aid before traveling.", MSG_YELLOW);
  }

  // Windows are closed only once every check has passed, so a refusal leaves them open.
  if (GUI_Container) TContainer::Close();
  if (auto w = GUI_Inventory) w->Close();
  const TQuickTravelPlace& place = QT_Places[dest];
  SFX("sfx_qt");
  Add_Message(std::string("Quick Traveling to ") + place.Name + "...", MSG_WHITE);
  for (int n = 0; n < 15; ++n) {
    plat::Cls();
    Draw_Game_Screen();
    Sys.Xflip();
  }
  const int cell = place.Cell;
  if (Map_Filename == place.Map) {
    // The old cell is freed before Player->Tile is overwritten, or it would stay blocked with
    // nobody on it.
    if (Tile_In_Map(Player->Tile)) Map_Tile[Player->Tile].Barrier = 0;
    Global_Map_HandleX = cell % MAP_COLUMNS - VIEW_PLAYER_COLUMN;
    Global_Map_HandleY = cell / MAP_COLUMNS - VIEW_PLAYER_ROW;
    Player->X = cell % MAP_COLUMNS;
    Player->Y = cell / MAP_COLUMNS;
    Player->Tile = cell;
    Player->UpdateZones();
    Map_Tile[cell].Barrier = BARRIER_PLAYER;
    return 0;
  }
  // The load call receives only the map key, so the arrival cell must already be in this global.
  Player_Port_To = cell;
  // Guard: a journey whose map cannot be entered stays where it is: no minute passes
  // and nothing on the old map is stepped on again.
  if (Load_Dungeon_Level(place.Map, 1) == 0) {
    Sys.QTMenu = 0;
    return 0;
  }
  Sys.QTMenu = 0;
  EndOfTurn(1);
  Player->AreaCheck();
  return 0;
}
