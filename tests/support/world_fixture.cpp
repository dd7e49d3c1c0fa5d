/*
 * Sets up and clears the global game state that tests run on. Reset_World is the base:
 * Start_Drawn_World and Start_Game_View call it once the headless game or the surface is up, then
 * add hooks, pictures or sounds and an inventory on top. Each of the two has its own End function.
 * Hand_Made_Creature, Wall_In and Still_View change the same globals, so they belong after a
 * reset, which would wipe their work. TScratchGame instead swaps the process's working folder and
 * SavePath for as long as it lives.
 */
#include "world_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "app/startup.h"
#include "core/sound.h"
#include "core/system.h"
#include "core/volumes.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "resources/archives.h"
#include "script/script.h"
#include "test_support.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/effects.h"
#include "view/figure.h"
#include "view/projectiles.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace qtest {

void Reset_World(int player_tile) {
  Sys = TSystem{};
  Reset_Map_State();
  Reset_Map_Files();
  Reset_Level_State();
  Reset_Geometry();
  Entity_List.clear();
  FX_List.clear();
  Projectile_List.clear();
  Projectiles_Land_At_Once = true;  // no frames are drawn to fly them
  Reset_Messages();
  Reset_Sound_Effects();
  Reset_Script_Log();
  Reset_Effect_Log();
  Release_Entity_Sprites();
  Set_Creature_Table("");
  GFXpath = BinaryDir() + "/content-gfx/";
  Player = TEntity::New();
  Player->Action = ACTION_READY;
  Player->Tile = player_tile;
  // A cell number is row * MAP_COLUMNS + column, so the remainder is the column and the quotient
  // the row. Tile, X and Y must agree before UpdateZones runs.
  Player->X = player_tile % MAP_COLUMNS;
  Player->Y = player_tile / MAP_COLUMNS;
  Player->UpdateZones();
}

std::shared_ptr<TEntity> Hand_Made_Creature(int tile, bool flying) {
  auto e = TEntity::New();
  e->ID = 1;
  e->FrameCount = 15;
  e->Directions = 8;
  e->Action = ACTION_READY;
  e->IsFlying = flying ? 1 : 0;
  e->Tile = e->HomeTile = tile;
  e->X = tile % MAP_COLUMNS;
  e->Y = tile / MAP_COLUMNS;
  e->Facing = 1;
  e->SND_WALK = "MO1_MOVE";
  e->UpdateZones();
  // Flag holds one bit per property, so the bit is or-ed in and the cell's other flags stay.
  Map_Tile[tile].Flag |= 1 << TFLAG_ENTITY;
  Entity_List.push_back(e);
  return e;
}

void Wall_In(int tile, int open) {
  // Directions run from 1 to 8, so an `open` of 0 matches none and all eight neighbours are
  // blocked. The open neighbour is skipped, not cleared: a barrier already there stays.
  for (int d = 1; d <= 8; ++d)
    if (d != open) Map_Tile[Neighbour_Tile(tile, d)].Barrier = BARRIER_SOLID;
}

TScratchGame::TScratchGame() {
  namespace fs = std::filesystem;
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, and the counter keeps objects
  // within one process apart: process 412 gets game-412-0, then game-412-1. Ids come round again,
  // so a folder left by an earlier run is removed first.
  root_ = BinaryDir() + "/test-scratch/game-" + std::to_string(getpid()) + "-" +
          std::to_string(counter++);
  fs::remove_all(root_);
  fs::create_directories(root_ + "/data");
  fs::create_directories(root_ + "/save/tmp");
  for (const auto& f : fs::directory_iterator(BinaryDir() + "/test-data/maps"))
    fs::copy_file(f.path(), root_ + "/data/" + f.path().filename().string());
  // The old folder and SavePath are read before they are replaced, because the destructor puts
  // them back. Objects whose lives overlap must therefore end in reverse order.
  old_cwd_ = fs::current_path().string();
  fs::current_path(root_);
  old_save_ = SavePath;
  SavePath = root_ + "/save/";
}

TScratchGame::~TScratchGame() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The process leaves the scratch folder before it is deleted. Both calls take an error code, so
  // a failure here does not throw out of the destructor.
  fs::current_path(old_cwd_, ec);
  SavePath = old_save_;
  fs::remove_all(root_, ec);
}

bool Start_Drawn_World() {
  if (!Start_Headless_Game()) return false;
  GameFont = plat::LoadImageFont(BinaryDir() + "/fonts/f1.ttf", 12);
  // The fresh world forgets where the sounds are; the headless game found them.
  const std::string sounds = Sound_Folder;
  Reset_World(0);
  Sound_Folder = sounds;
  Load_Common_Sounds();
  TPointer::Create();
  Reset_Windows();
  Wire_Map_Hooks();
  Init_Player_Inventory();
  return true;
}

void End_Drawn_World() {
  // Player is not reset here, unlike in End_Game_View.
  Entity_List.clear();
  Reset_Windows();
  Pointer.reset();
  GameFont.reset();
  plat::Harness_Reset();
  plat::ResetInput();
  plat::ResetGraphics();
}

bool Start_Game_View() {
  plat::UseOffscreen(true);
  plat::ResetGraphics();
  if (!plat::Graphics(800, 600, 0, 0)) return false;
  Reset_World(0);
  plat::AudioInit("null");
  // This has to follow Reset_World, which forgets the sound folder.
  Sound_Folder = BinaryDir() + "/game/";
  Wire_Map_Hooks();
  Wire_Core_Hooks();
  Reset_Render_State();
  Reset_Overlays();
  int status = 0;
  if (!Startup_Load_Images(status)) return false;
  Init_Player_Inventory();
  return true;
}

void End_Game_View() {
  Entity_List.clear();
  Player = nullptr;
  Pointer = nullptr;
  Reset_Render_State();
  Reset_Overlays();
  Sound_Folder.clear();
  plat::ResetGraphics();
}

void Cell_In_View(int cell, int player_cell, int& x, int& y) {
  const int saved_x = Global_Map_HandleX, saved_y = Global_Map_HandleY;
  // Tile_View_X and Tile_View_Y work from the global handle, so it is moved for the two calls to
  // put the player at VIEW_PLAYER_COLUMN and VIEW_PLAYER_ROW, then restored.
  Global_Map_HandleX = player_cell % MAP_COLUMNS - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = player_cell / MAP_COLUMNS - VIEW_PLAYER_ROW;
  x = Tile_View_X(cell);
  y = Tile_View_Y(cell);
  Global_Map_HandleX = saved_x;
  Global_Map_HandleY = saved_y;
}

void Still_View(int rend_ymax) {
  Sys.RendXmin = 1;
  Sys.RendXmax = 14;
  Sys.RendYmin = -2;
  Sys.RendYmax = rend_ymax;
  Sys.Offset_Tick = 140;
  Sys.TGTicks = 1;
  Sys.Map_Coloration = Sys.Map_Color;
  Pointer = std::make_shared<TPointer>();
  Pointer->X = Pointer->Y = -1000;
  Pointer->Tile = -1;
}

void Build_Map_Source(const std::string& text, const std::string& dir, const std::string& key,
                      TMapData& out) {
  const std::string src = dir + "/" + key + ".qmap";
  WriteTextFile(src, text);
  // Error output is joined to normal output, so run.Out carries mapc's complaints into the failure
  // text.
  const TRun run = RunCommand(ShellQuote(BinaryDir() + "/tools/mapc/mapc") + " build " +
                              ShellQuote(src) + " " + ShellQuote(dir) + " 2>&1");
  // A failed ASSERT leaves only this function. The caller runs on with `out` not loaded unless it
  // checks for a fatal failure itself.
  ASSERT_EQ(run.Status, 0) << run.Out;
  std::string error;
  ASSERT_TRUE(Load_Map_Data(dir + "/", key, TMapVariant::Data, out, error)) << error;
}

int For_Each_Built_Map(
    const std::function<void(const std::string& key, const TMapData& map)>& each) {
  int maps = 0;
  for (const auto& f : std::filesystem::directory_iterator(WorkDir() + "/data")) {
    if (f.path().extension() != ".map") continue;
    const std::string key = f.path().stem().string();
    TMapData map;
    std::string error;
    if (!Load_Map_Data(WorkDir() + "/data/", key, TMapVariant::Data, map, error)) {
      // The failure is recorded without stopping the walk, and the map is left out of the count
      // returned.
      ADD_FAILURE() << key << ": " << error;
      continue;
    }
    ++maps;
    each(key, map);
  }
  return maps;
}

}  // namespace qtest
