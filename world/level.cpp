// Entering a map.
#include "world/level.h"

#include "core/sound.h"
#include "core/system.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "platform/audio.h"
#include "platform/filesys.h"
#include "platform/graphics.h"
#include "resources/archives.h"
#include "ui/messages.h"
#include "view/automap.h"
#include "view/effects.h"
#include "view/render.h"
#include "view/screen_fx.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"

int Player_Port_To = 0;
int Maps_Entered = 0;

namespace {

// The transition of the load in progress: the creature hook needs it to let the
// creatures of a map left behind recover.
int Loading_Transition = 0;

// Where the player arrives, by the arrival rule; false when the cell is off the map.
bool Arrival_Cell(int port, const TMapData& data, int& x, int& y) {
  x = Player ? Player->X : 0;
  y = Player ? Player->Y : 0;
  switch (port) {
    case -1:
      y = (y % 2 != 0) ? 195 : 194;
      break;
    case -2:
      x = 2;
      break;
    case -3:
      y = (y % 2 != 0) ? 5 : 6;
      break;
    case -4:
      x = 98;
      break;
    case 0: {
      const int cell = data.Stored_Position();
      x = cell % MAP_COLUMNS;
      y = cell / MAP_COLUMNS;
      break;
    }
    default:
      if (port > 0) {
        // Guard: a portal's target text or a stored portal cell of 20,000 or more
        // would put the player off the grid.
        if (!Tile_In_Map(port)) return false;
        x = port % MAP_COLUMNS;
        y = port / MAP_COLUMNS;
      }
      break;
  }
  return x >= 0 && x < MAP_COLUMNS && y >= 0 && y < MAP_ROWS;
}

void Place_Entity(const TEntityRecord& r, TMapVariant variant) {
  EntityPtr e = Generate_Entity(r.ID, r.X + MAP_COLUMNS * r.Y);
  if (!e) return;
  // Guard: a stored facing outside 1..8 would index the neighbour table past its end
  // (fleeing fire reads AreaTile[Facing]); the facing made here is kept instead.
  if (r.Facing >= 1 && r.Facing <= 8) e->Facing = r.Facing;
  e->Script = r.Script;
  if (variant == TMapVariant::Tmp) {
    e->Alignment = r.Alignment;
    e->Mobility = r.Mobility;
    e->Current_HP = r.Current_HP;
    e->Frame = r.Frame;
    // Guard: a home cell off the map would be walked towards by path finding; the
    // creature's own cell serves as its home instead.
    e->HomeTile = Tile_In_Map(r.HomeTile) ? r.HomeTile : e->Tile;
    if (e->Current_HP <= 0) {
      // Guard: a creature stored while dying would come back ready (and, recovered,
      // alive); it comes back dying so that its death completes with its remains.
      e->Action = ACTION_DEAD;
      e->Event_Point = Sys.TGTicks;
    } else if (Loading_Transition == 1 && e->Current_HP < e->MAX_HP) {
      e->Current_HP += (e->MAX_HP - e->Current_HP) / 2;
    }
  }
  for (const std::string* name :
       {&e->SND_IDLE, &e->SND_WALK, &e->SND_ATTACK, &e->SND_HURT, &e->SND_WEAPON}) {
    if (!name->empty()) PREPSFX(*name);
  }
  if (e->SND_HITMISS != 0) PREPSFX(std::to_string(e->SND_HITMISS));
  if (!e->SND_DIE.empty()) PREPSFX(e->SND_DIE);
  Entity_List.push_back(std::move(e));
}

std::vector<TEntityRecord> Collect_Entities() {
  std::vector<TEntityRecord> out;
  out.reserve(Entity_List.size());
  for (const EntityPtr& e : Entity_List) {
    TEntityRecord r;
    r.ID = e->ID;
    r.X = e->X;
    r.Y = e->Y;
    r.Facing = e->Facing;
    r.Script = e->Script;
    r.Alignment = e->Alignment;
    r.Mobility = e->Mobility;
    r.Current_HP = e->Current_HP;
    r.Frame = e->Frame;
    r.HomeTile = e->HomeTile;
    out.push_back(std::move(r));
  }
  return out;
}

void Player_Position(int& x, int& y, int& tile) {
  if (!Player) return;
  x = Player->X;
  y = Player->Y;
  tile = Player->Tile;
}

// Shows the loading plaque over the frame in play while the map is stored and read.
void Show_Loading_Plaque() {
  plat::ImagePtr plaque = plat::LoadImage(GFXpath + "loading_plaque.png");
  plat::SetColor(255, 255, 255);
  if (plaque) plat::DrawImage(plaque, float(285 - plat::ImageWidth(plaque) / 2), 80.0f);
  Sys.Xflip();
}

// Empties everything that belongs to the map in play, cutting the links between its
// creatures first so that none outlives it. The sprite sheets the next map's creatures
// (`next`) draw with stay decoded.
void Clear_Map_In_Play(const std::vector<TEntityRecord>& next) {
  Release_Entity_Links();
  Selected_Ext_Tile.reset();
  Reset_Highlights();
  Fog_Map = nullptr;
  Parallax_Image = nullptr;
  Ext_Tile_List.clear();
  Entity_List.clear();
  FX_List.clear();
  Projectile_List.clear();
  Fire_List.clear();
  std::vector<int> ids;
  ids.reserve(next.size());
  for (const TEntityRecord& r : next) ids.push_back(r.ID);
  Release_Entity_Sprites_Except(ids);
  Clear_Local_Sounds();
  Sys.ConstWalk = 0;
}

}  // namespace

void Wire_Core_Hooks() {
  Sound_Listener_Hook = Player_As_Listener;
  Frame_Overlay_Hook = Draw_Screen_FX_Over_Frame;
  Light_Sconces_Hook = Light_Sconces;
}

void Wire_Map_Hooks() {
  Map_Hooks.Place_Entity = Place_Entity;
  Map_Hooks.Collect_Entities = Collect_Entities;
  Map_Hooks.Player_Position = Player_Position;
}

void Reset_Level_State() {
  Player_Port_To = 0;
  Loading_Transition = 0;
}

int Load_Dungeon_Level(const std::string& map, int transition) {
  const int port = Player_Port_To;
  // Guard: a failed load would leave the arrival rule armed for the next, unrelated load.
  Player_Port_To = 0;
  const bool travel = transition == 1;

  // Guard: a portal into the map in play would read the copy stored before (or the
  // shipped map) and lose what happened since; that map is stored first and read back.
  // Nothing is stored until the new map is known to load: a failed portal into the same
  // map would otherwise move where a later load of it arrives.
  const bool same_map = travel && !Map_Filename.empty() && map == Map_Filename;

  TMapData data;
  std::string error;
  int x = 0, y = 0;
  auto read = [&] {
    if (!Load_Map_Data(map, data, error)) {
      Add_Message(error, MSG_RED);
      return false;
    }
    if (!Arrival_Cell(port, data, x, y)) {
      Add_Message("Critical error... the arrival cell " + std::to_string(port) + " of '" + map +
                      "' lies outside the map!",
                  MSG_RED);
      return false;
    }
    return true;
  };
  if (!read()) return 0;

  // With no map in play (the first map of a game) there is nothing to store.
  if (travel && !Map_Filename.empty()) {
    Show_Loading_Plaque();
    // Guard: a map that could not be stored loses its changes; the player is told.
    if (!Save_World())
      Add_Message("ERROR WHEN ATTEMPTING TO SAVE THE MAP LEFT! Its changes are lost.", MSG_RED);
    if (same_map && !read()) return 0;
  }
  Clear_Map_In_Play(data.Creatures);

  if (Sys.Combat_Channel) {
    plat::StopChannel(Sys.Combat_Channel);
    Sys.Combat_Channel = nullptr;
  }

  // The player stands on the arrival cell before the creatures are made: they face it.
  if (Player) {
    Player->X = x;
    Player->Y = y;
    Player->Tile = x + MAP_COLUMNS * y;
  }
  Global_Map_HandleX = x - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = y - VIEW_PLAYER_ROW;

  const std::string music1 = data.Header.Music1, music2 = data.Header.Music2;
  // A shipped map, or a visited one whose picture is unreadable, starts unexplored.
  if (!data.Automap) {
    data.Automap =
        plat::LoadPixmapSized(GFXpath + "Automap_Window.png", AUTOMAP_WIDTH, AUTOMAP_HEIGHT);
  }
  // Guard: a blank picture of another size would be painted and saved, then refused when
  // the map is read back, and everything explored on it lost; a plain one stands in.
  if (!data.Automap) data.Automap = plat::CreatePixmap(AUTOMAP_WIDTH, AUTOMAP_HEIGHT);
  Loading_Transition = transition;
  Apply_Map_Data(std::move(data));
  Loading_Transition = 0;

  if (!Parallax_Map_Name.empty() && Parallax_Map_Name != "EMPTY")
    Parallax_Image = plat::LoadImage(GFXpath + Parallax_Map_Name);
  if (Sys.Map_Fog != 0) Fog_Map = plat::LoadImage(GFXpath + "ATMOS_Fog.png");
  // The backdrop scrolls at half the map's speed; odd view rows lie half a cell right.
  PALX_X = PALX_OFFX - 26.0f * float(Global_Map_HandleX);
  if (Global_Map_HandleY % 2 != 0) PALX_X -= 13.0f;
  PALX_Y = PALX_OFFY - float((26 * Global_Map_HandleY) / 4);

  Sys.MUSIC_INIT(music1, music2);
  Sys.Load_Atmosphere();

  if (Player) {
    Player->Adjust_Light();
    Player->UpdateZones();
    Player->Frame = 11;
    if (Player->Current_Level < Player->Level()) Sys.Level_Notify = 1;
    // Guard: the arrival cell is marked as the player's, or creatures could step onto
    // the player before its first step.
    Map_Tile[Player->Tile].Barrier = BARRIER_PLAYER;
  }
  MapSlideX = MapSlideY = 0;
  Add_Message("Entering '" + Map_Name + "'", MSG_WHITE);
  if (Player) Player->Check_HideInShadow();
  return 1;
}
