// One whole world frame of a busy outdoor view (29 light cells, 12 creatures, trees,
// fog, the player in six equipment layers): the game's own drawing work measured into
// a recording surface (nothing rasterised), the same frame into the offscreen frame,
// the same frame as a headless run draws it (kept, and dropped unread), the floor: the recorded calls replayed with plain drawing calls, and the frame of a
// still window drawn in memory, which repeats the last and is not rasterised. The
// busy frame adds 400 live map particles on 12 cells, 4 projectiles in flight, every
// HUD part and a full message log. Beside these made-up scenes, two frames of the
// world's own start map from the built working folder, as a new game shows them: the
// fast launch's fighter at the Stormwatch Cairn, and in the square of Aridell; their
// cost moves with the content (seams, edge fades, wall joins, creatures), which the
// made-up scenes do not have.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "core/volumes.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/item_sheet.h"
#include "platform/audio.h"
#include "platform/gfx_internal.h"
#include "platform/graphics.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/automap.h"
#include "view/effects.h"
#include "view/figure.h"
#include "view/hud.h"
#include "view/projectiles.h"
#include "view/render.h"
#include "ui/menus.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/new_game.h"
#include "world/tile.h"

#include "scratch_folder.h"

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

bool Busy_Outdoor_View() {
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
  return true;
}

// The busy view with the whole HUD, particles, projectiles and the log.
bool Busy_Frame_With_HUD() {
  Busy_Outdoor_View();
  GameFont = SmallFont = StatFont =
      plat::LoadImageFont(std::string(QUENDRAL_BINARY_DIR) + "/fonts/f1.ttf", 12);
  SOL1 = Strip(230, 600, 1, false);
  SOL2 = Strip(570, 152, 1, false);
  Compass = Strip(20, 20, 8, false);
  SunMoon = Strip(60, 60, 1, true, 30, 30);
  phasedial = Strip(94, 30, 1, false, 47, 0);
  Menu_Bar = Strip(40, 33, 20, false);
  Color_Bar = Strip(88, 11, 10, false);
  LevelUp = Strip(30, 30, 1, false);
  MiniNumbers = Strip(5, 7, 10, false);
  Item_Icons = Strip(42, 42, 240, false);
  Player_Marker = Strip(3, 3, 1, false);
  for (auto& b : FX_Bitmap) b = Strip(16, 16, 1, true, 8, 8);
  AutoMap_Pixmap = plat::CreatePixmap(AUTOMAP_WIDTH, AUTOMAP_HEIGHT);
  Sys.GameOption[3] = Sys.GameOption[4] = 1;
  Sys.Level_Notify = 1;
  Sys.DayPhase = 40;
  LowAlphaFlare.fill(0);
  LowAlphaFlare[2] = LowAlphaFlare[8] = 1;
  Player->X = 48;
  Player->Y = 98;
  Player->MAX_HP = 40;
  Player->Current_HP = 12;
  Player->MAX_MP = 20;
  Player->Current_MP = 7;
  Player->Maximum_Weight = 120;
  Player->Current_Weight = 63.5f;
  Player->Current_XP = 1500;
  Player->Torches = 3;
  Player->Light = 1 << LIGHT_TORCH;
  Player->Readied_Spell[0] = "Fire Dart";
  Player->Readied_Spell_Level[0] = 2;
  Player->Effect[3] = Player->Effect[7] = 5;
  Player->FLAG_ENCUMB = Player->FLAG_HIDDEN = 1;
  Player->NET_SKILL[7] = 20;
  for (int s = 85; s <= 92; ++s) {
    Player_Inventory[std::size_t(s)]->Description = "Ration";
    Player_Inventory[std::size_t(s)]->Item_Category = 5;
    Player_Inventory[std::size_t(s)]->Icon = s;
  }
  AutoMapUpdate();
  for (int i = 0; i < 30; ++i)
    Add_Message("A line of the log, number " + std::to_string(i), 1 + i % 5);
  Message_Scroller = MSG_WINDOW_HANDLE = 0;
  // 400 particles on 12 cells near the player, kept alive for the whole run.
  FX_List.clear();
  const char* kinds[] = {"Blood", "Sparks", "Frost", "Dirt", "Port", "Blue Sparkles"};
  for (int k = 0; FX_List.size() < 400; ++k) {
    const int cell = (48 - 4 + (k % 4) * 3) + 100 * (98 - 6 + ((k / 4) % 3) * 6);
    Add_Effect(kinds[k % 6], cell, 0);
  }
  while (FX_List.size() > 400) FX_List.pop_back();
  for (auto& p : FX_List) {
    p->Birth = 0;
    p->Death = 1 << 30;
    p->Alpha_Tick = p->Scale_Tick = p->Gravity = 0;
  }
  // Four projectiles over four cells, standing still so every frame draws them alike.
  Projectile_List.clear();
  for (int k = 0; k < 4; ++k) {
    auto e = TEntity::New();
    e->ID = 10;
    e->X = 44 + 2 * k;
    e->Y = 92 + 3 * k;
    e->Tile = e->X + 100 * e->Y;
    TLinePlot::Create(e, e->Tile + 5 + 800, "");
    Projectile_List.back()->GFXObj = Strip(8, 20, 1, false, 4, 10);
    Projectile_List.back()->Speed = 0;
  }
  Draw_Game_Screen();
  return true;
}

// A new game of the fast launch on the built working folder, as the program starts it:
// the game's tables once, then the screen, the fonts and the pictures (which Tear_Down
// lets go), the pre-made fighter and the start map; `port` > 0 moves the player to that
// cell of the start map. The first frame is drawn outside the timing: it decodes the
// creatures' sheets.
bool Start_Map_Frame(int port) {
  static const bool tables = [] {
    Register_Embedded_Files();
    plat::AudioInit("null");
    std::error_code ec;
    std::filesystem::current_path(std::string(QUENDRAL_BINARY_DIR) + "/game", ec);
    int status = 0;
    if (ec || !Startup_Check_Archive(status) || !Startup_Open_Archives()) return false;
    Startup_Create_Lists();
    Init_Text_Tables();
    if (!Load_Item_Sheet()) return false;
    static const TScratchFolder save("quendral-render-frame");
    std::filesystem::create_directories(save.Path / "tmp", ec);
    SavePath = save.Path.string() + "/";
    TSystem::Initialize();
    Startup_Game_Tables();
    FastLaunch = 1;
    return true;
  }();
  if (!tables) return false;
  plat::UseOffscreen(true);
  plat::ResetGraphics();
  if (!plat::Graphics(800, 600, 0, 0)) return false;
  Startup_Load_Fonts();
  int status = 0;
  if (!Startup_Load_Images(status)) return false;
  Wire_Core_Hooks();
  Reset_Map_State();
  Init_Player_Inventory();
  TPointer::Create();
  Pointer->X = 300;
  Pointer->Y = 200;
  Player = std::make_shared<TEntity>();
  Player->Alignment = 1;
  Player->Mobility = 1;
  if (Player->Load("data/fighter") != 0 || INIT_NEW_GAME() != 0) return false;
  if (port > 0) {
    Player_Port_To = port;
    if (Load_Dungeon_Level("35", 0) != 1) return false;
    Sys.Update_Map_Color();
  }
  Draw_Game_Screen();
  return true;
}

bool At_The_Cairn() { return Start_Map_Frame(0); }
// On the square by the market stalls, the well and the smithy in view.
bool In_Aridell_Square() { return Start_Map_Frame(75 + MAP_COLUMNS * 49); }

void Tear_Down() {
  FX_List.clear();
  Projectile_List.clear();
  Reset_Messages();
  AutoMap_Pixmap = nullptr;
  AutoMap_Image = nullptr;
  Entity_List.clear();
  Player = nullptr;
  Pointer = nullptr;
  Reset_Map_State();
  Release_Entity_Sprites();
  plat::ResetGraphics();
}

// Each measure runs on four scenes: the plain outdoor view, the busy frame with the
// HUD, particles and projectiles, and the start map at the cairn and in Aridell.
using TScene = bool (*)();

bool Set_Up(benchmark::State& state, TScene scene) {
  if (scene()) return true;
  state.SkipWithError("the scene could not be set up (is the working folder built?)");
  return false;
}

void BM_FrameRecorded(benchmark::State& state, TScene scene) {
  if (!Set_Up(state, scene)) return;
  std::size_t calls = 0;
  for (auto _ : state) {
    plat::StartRecording();
    Draw_Game_Screen();
    calls = plat::StopRecording().size();
  }
  state.counters["calls"] = double(calls);
  Tear_Down();
}

// Rasterised as it is drawn, as when every frame is read.
void BM_FrameOffscreen(benchmark::State& state, TScene scene) {
  if (!Set_Up(state, scene)) return;
  plat::gfx::EndDeferring();
  for (auto _ : state) Draw_Game_Screen();
  Tear_Down();
}

// A headless run's frame, which nothing reads: its calls are kept until the next
// frame's clear drops them.
void BM_FrameHeadless(benchmark::State& state, TScene scene) {
  if (!Set_Up(state, scene)) return;
  for (auto _ : state) {
    Draw_Game_Screen();
    plat::gfx::FinishDeferredFrame();
  }
  Tear_Down();
}

// The floor: the same frame's calls made with nothing of the game around them.
void BM_FrameReplayFloor(benchmark::State& state, TScene scene) {
  if (!Set_Up(state, scene)) return;
  plat::gfx::EndDeferring();
  plat::StartRecording();
  Draw_Game_Screen();
  const auto calls = plat::StopRecording();
  for (auto _ : state) plat::ReplayDrawCalls(calls);
  Tear_Down();
}

// A still window drawn in memory: each frame's calls are kept and, repeating the
// last frame's, not rasterised ("rasterised": the share of frames that still were).
void BM_FrameRepeatedInMemory(benchmark::State& state, TScene scene) {
  if (!Set_Up(state, scene)) return;
  Sys.TGTicks = 1;  // between two steps of the water and fire animations
  plat::gfx::BeginDeferring();
  Draw_Game_Screen();
  plat::gfx::FinishDeferredFrame();
  const int before = plat::gfx::DeferredRasters();
  for (auto _ : state) {
    Draw_Game_Screen();
    plat::gfx::FinishDeferredFrame();
  }
  state.counters["rasterised"] = double(plat::gfx::DeferredRasters() - before) /
                                 double(std::max<int64_t>(state.iterations(), 1));
  plat::gfx::EndDeferring();
  Tear_Down();
}

#define FRAME_BENCHMARK(fn, name, scene) \
  BENCHMARK_CAPTURE(fn, name, scene)     \
      ->Unit(benchmark::kMillisecond)    \
      ->Repetitions(5)                   \
      ->ReportAggregatesOnly(true)

FRAME_BENCHMARK(BM_FrameRecorded, plain, Busy_Outdoor_View);
FRAME_BENCHMARK(BM_FrameOffscreen, plain, Busy_Outdoor_View);
FRAME_BENCHMARK(BM_FrameHeadless, plain, Busy_Outdoor_View);
FRAME_BENCHMARK(BM_FrameReplayFloor, plain, Busy_Outdoor_View);
FRAME_BENCHMARK(BM_FrameRepeatedInMemory, plain, Busy_Outdoor_View);
FRAME_BENCHMARK(BM_FrameRecorded, busy, Busy_Frame_With_HUD);
FRAME_BENCHMARK(BM_FrameOffscreen, busy, Busy_Frame_With_HUD);
FRAME_BENCHMARK(BM_FrameHeadless, busy, Busy_Frame_With_HUD);
FRAME_BENCHMARK(BM_FrameReplayFloor, busy, Busy_Frame_With_HUD);
FRAME_BENCHMARK(BM_FrameRepeatedInMemory, busy, Busy_Frame_With_HUD);
FRAME_BENCHMARK(BM_FrameRecorded, cairn, At_The_Cairn);
FRAME_BENCHMARK(BM_FrameOffscreen, cairn, At_The_Cairn);
FRAME_BENCHMARK(BM_FrameHeadless, cairn, At_The_Cairn);
FRAME_BENCHMARK(BM_FrameReplayFloor, cairn, At_The_Cairn);
FRAME_BENCHMARK(BM_FrameRepeatedInMemory, cairn, At_The_Cairn);
FRAME_BENCHMARK(BM_FrameRecorded, square, In_Aridell_Square);
FRAME_BENCHMARK(BM_FrameOffscreen, square, In_Aridell_Square);
FRAME_BENCHMARK(BM_FrameHeadless, square, In_Aridell_Square);
FRAME_BENCHMARK(BM_FrameReplayFloor, square, In_Aridell_Square);
FRAME_BENCHMARK(BM_FrameRepeatedInMemory, square, In_Aridell_Square);

}  // namespace
