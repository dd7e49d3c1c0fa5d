// One whole world frame of a busy outdoor view (29 light cells, 12 creatures, trees,
// fog, the player in six equipment layers): the game's own drawing work measured into
// a recording surface (nothing rasterised), the same frame into the offscreen frame,
// and the floor: the recorded calls replayed with plain drawing calls.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/graphics.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/figure.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/tile.h"

namespace {

// A strip of `count` frames, w x h, shaded by frame so frames differ.
plat::ImagePtr Strip(int w, int h, int count, bool diamond, int handle_x = 0, int handle_y = 0) {
  auto p = plat::CreatePixmap(w * count, h);
  for (int f = 0; f < count; ++f)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float d = std::fabs(x - w / 2.0f) / (w / 2.0f) + std::fabs(y - h / 2.0f) / (h / 2.0f);
        bool in = diamond ? d < 1.0f : (x > w / 6 && x < w - w / 6 && y > h / 8);
        uint32_t a = in ? 255u : 0u;
        p->WritePixel(
            f * w + x, y,
            a << 24 | uint32_t((f * 23 + x * 3) & 255) << 16 | uint32_t((y * 5) & 255) << 8 | 90u);
      }
  auto img = plat::LoadAnimImage(p, w, h, 0, count);
  plat::SetImageHandle(img, float(handle_x), float(handle_y));
  return img;
}

void Busy_Outdoor_View() {
  plat::UseOffscreen(true);
  plat::ResetGraphics();
  plat::Graphics(800, 600, 0, 0);
  Sys = TSystem{};
  Sys.RendXmin = 1;
  Sys.RendXmax = 14;
  Sys.RendYmin = -2;
  Sys.RendYmax = 43;
  Sys.Offset_Tick = 140;
  Sys.Map_Outdoors = 1;
  Sys.Map_Coloration = 0xB0A890;
  Sys.Map_Fog = 1;
  Sys.FogFade = 0.6f;
  Sys.Cycle = 300;
  Reset_Map_State();
  Init_Player_Inventory();
  Global_Map_HandleX = 40;
  Global_Map_HandleY = 80;
  Iso_Tileset_Base = Strip(52, 26, 140, true);
  Iso_Tileset_Base_Decal = Strip(52, 26, 60, true);
  Iso_Tileset_Obj_A = Strip(52, 52, 100, false);
  Iso_Tileset_Obj_B = Strip(52, 78, 60, false);
  Iso_Tileset_Obj_C = Strip(52, 78, 90, false);
  Iso_Tileset_Obj_Decal = Strip(52, 78, 30, false);
  Iso_Trees = Strip(52, 130, 5, false);
  Water_Anim = Strip(52, 26, 20, true);
  Torch_Flame = Strip(18, 30, 10, false, 9, 30);
  Reticle = Strip(52, 25, 5, true);
  PixelPoint = Strip(1, 1, 1, false);
  Player_GFX = Strip(52, 52, 216, false, 0, 26);
  OL_CLOAK = Strip(52, 52, 216, false, 0, 26);
  OL_Helm = OL_Torso = OL_Legs = OL_Boots = Strip(52, 52, 216, false, 0, 26);
  OL_Weapon = Strip(52, 78, 160, false, 13, 52);
  OL_Shield = Strip(52, 52, 160, false, 0, 26);
  COL_Helm = COL_Torso = COL_Legs = COL_Boots = 1;
  COL_Weapon = 3;
  COL_Shield = 4;
  Player_Inventory[SLOT_CLOAK]->Description = "Cloak";
  Fog_Map = Strip(300, 300, 1, false);
  Entity_Sprite[1] = Strip(52, 52, 120, false);
  for (int r = 0; r < 60; ++r)
    for (int c = 0; c < 30; ++c) {
      TTile& t = Map_Tile[40 + c - 5 + 100 * (80 + r - 4)];
      t.Base = 1 + (c * 7 + r * 3) % 120;
      if ((c + r) % 11 == 0) t.Obj = 251 + (c + r) % 5;
      if ((c * 3 + r) % 17 == 0) t.Base_Decal = 5;
    }
  int lights = 0;
  for (int r = 0; r < 44 && lights < 29; r += 3)
    for (int c = 2; c < 14 && lights < 29; c += 5, ++lights)
      Map_Tile[40 + c + 100 * (80 + r)].Light = 1 << (lights % 4);
  Player = TEntity::New();
  Player->Tile = 98 * 100 + 48;
  Player->Facing = 3;
  Player->Current_HP = 10;
  Player->LightR = 160;
  Player->LightG = 140;
  Player->LightB = 100;
  Player->Light_Falloff = 1.0f;
  Entity_List.clear();
  for (int k = 0; k < 12; ++k) {
    auto e = TEntity::New();
    e->ID = 3;
    e->GFX = 1;
    e->Facing = 1 + k % 8;
    e->FrameCount = 15;
    e->Tile = 40 + 3 + (k % 4) * 3 + 100 * (80 + 8 + (k / 4) * 7);
    Map_Tile[e->Tile].Flag |= 1 << TFLAG_ENTITY;
    Entity_List.push_back(e);
  }
  Pointer = std::make_shared<TPointer>();
  Pointer->X = 300;
  Pointer->Y = 200;
  Pointer->Tile = 98 * 100 + 46;
  Draw_Game_Screen();  // textures made outside the timing
}

void Tear_Down() {
  Entity_List.clear();
  Player = nullptr;
  Pointer = nullptr;
  Reset_Map_State();
  plat::ResetGraphics();
}

void BM_FrameRecorded(benchmark::State& state) {
  Busy_Outdoor_View();
  std::size_t calls = 0;
  for (auto _ : state) {
    plat::StartRecording();
    Draw_Game_Screen();
    calls = plat::StopRecording().size();
  }
  state.counters["calls"] = double(calls);
  Tear_Down();
}

void BM_FrameOffscreen(benchmark::State& state) {
  Busy_Outdoor_View();
  for (auto _ : state) Draw_Game_Screen();
  Tear_Down();
}

// The floor: the same frame's calls made with nothing of the game around them.
void BM_FrameReplayFloor(benchmark::State& state) {
  Busy_Outdoor_View();
  plat::StartRecording();
  Draw_Game_Screen();
  const auto calls = plat::StopRecording();
  for (auto _ : state) plat::ReplayDrawCalls(calls);
  Tear_Down();
}

BENCHMARK(BM_FrameRecorded)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameOffscreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameReplayFloor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
