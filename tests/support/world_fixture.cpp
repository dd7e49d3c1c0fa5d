#include "world_fixture.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "core/sound.h"
#include "core/system.h"
#include "core/volumes.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "items/inventory.h"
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
#include "view/projectiles.h"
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
  Map_Tile[tile].Flag |= 1 << TFLAG_ENTITY;
  Entity_List.push_back(e);
  return e;
}

void Wall_In(int tile, int open) {
  for (int d = 1; d <= 8; ++d)
    if (d != open) Map_Tile[Neighbour_Tile(tile, d)].Barrier = BARRIER_SOLID;
}

TScratchGame::TScratchGame() {
  namespace fs = std::filesystem;
  static std::atomic<int> counter{0};
  root_ = BinaryDir() + "/test-scratch/game-" + std::to_string(getpid()) + "-" +
          std::to_string(counter++);
  fs::remove_all(root_);
  fs::create_directories(root_ + "/data");
  fs::create_directories(root_ + "/save/tmp");
  for (const auto& f : fs::directory_iterator(BinaryDir() + "/test-data/maps"))
    fs::copy_file(f.path(), root_ + "/data/" + f.path().filename().string());
  old_cwd_ = fs::current_path().string();
  fs::current_path(root_);
  old_save_ = SavePath;
  SavePath = root_ + "/save/";
}

TScratchGame::~TScratchGame() {
  namespace fs = std::filesystem;
  std::error_code ec;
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
  Entity_List.clear();
  Reset_Windows();
  Pointer.reset();
  GameFont.reset();
  plat::Harness_Reset();
  plat::ResetInput();
  plat::ResetGraphics();
}

}  // namespace qtest
