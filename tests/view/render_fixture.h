// A small lit world for the renderer's tests: flat-colour image strips built here,
// an offscreen 800 x 600 surface, a player at the view's centre and an idle pointer.
#pragma once
#include <functional>
#include <memory>

#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/graphics.h"
#include "platform/graphics_fixture.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/figure.h"
#include "view/render.h"
#include "view/render_internal.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/tile.h"

namespace rendertest {

using gtest_gfx::Argb;

// A strip of `count` frames of w x h, each pixel given by `px(frame, x, y)`.
inline plat::ImagePtr Strip(int w, int h, int count,
                            const std::function<uint32_t(int, int, int)>& px) {
  auto p = plat::CreatePixmap(w * count, h);
  for (int f = 0; f < count; ++f)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p->WritePixel(f * w + x, y, px(f, x, y));
  return plat::LoadAnimImage(p, w, h, 0, count);
}
// Frames of one colour each.
inline plat::ImagePtr Flat(int w, int h, int count, uint32_t argb) {
  return Strip(w, h, count, [argb](int, int, int) { return argb; });
}
// Frames with one opaque pixel at (px, py).
inline plat::ImagePtr Dot(int w, int h, int count, int px, int py, uint32_t argb) {
  return Strip(w, h, count, [=](int, int x, int y) { return x == px && y == py ? argb : 0u; });
}

// A window global that is "open" (only its presence is read by the renderer).
template <class T>
std::shared_ptr<T> Open_Window() {
  static int token = 0;
  return std::shared_ptr<T>(std::shared_ptr<void>(), reinterpret_cast<T*>(&token));
}

class RenderTest : public gtest_gfx::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    Wire_Core_Hooks();  // the frame's particles, sounds heard from the player, as in play
    Sys = TSystem{};
    Sys.RendXmin = 1;
    Sys.RendXmax = 14;
    Sys.RendYmin = -2;
    Sys.RendYmax = 43;
    Sys.TGTicks = 1;
    Sys.Offset_Tick = 140;
    Reset_Map_State();
    Reset_Geometry();
    Reset_Render_State();
    Reset_Overlays();
    Entity_List.clear();
    Init_Player_Inventory();
    Global_Map_HandleX = 40;
    Global_Map_HandleY = 80;
    Player = TEntity::New();
    Player->Facing = 1;
    Player->Action = ACTION_READY;
    Player->Current_HP = 10;
    Player->X = 48;
    Player->Y = 98;
    Player->Tile = 98 * 100 + 48;
    Pointer = std::make_shared<TPointer>();
    Pointer->X = Pointer->Y = -1000;
    Pointer->Tile = -1;
    Pointer->Focus = FOCUS_MAP;
    PixelPoint = Flat(1, 1, 1, Argb(255, 255, 255));
  }
  void TearDown() override {
    for (plat::ImagePtr* img :
         {&Iso_Tileset_Base, &Iso_Tileset_Obj_A, &Iso_Tileset_Obj_B, &Iso_Tileset_Obj_C,
          &Iso_Tileset_Base_Decal, &Iso_Tileset_Obj_Decal, &Iso_Trees, &Iso_Grid, &Water_Anim,
          &Fire_Anim, &Torch_Flame, &Player_GFX, &PixelPoint, &Reticle, &OL_CLOAK, &SOL1, &SOL2})
      *img = nullptr;
    for (auto& s : Entity_Sprite) s = nullptr;
    for (auto& s : FX_Bitmap) s = nullptr;
    GUI_Inventory = nullptr;
    GUI_Stats = nullptr;
    GUI_Paperdoll = nullptr;
    Entity_List.clear();
    Player = nullptr;
    Pointer = nullptr;
    Reset_Render_State();
    Reset_Overlays();
    Reset_Map_State();
    Reset_Geometry();
    Sys = TSystem{};
    Tile_Shake = {};
    GfxTest::TearDown();
  }

  // Screen position of window cell (c, r) with no slide.
  static int Cell_X(int c, int r) {
    int shift = Sys.RendXOffset;
    if (r % 2 != 0) shift += (std::abs(Global_Map_HandleY) % 2 != 0) ? -26 : 26;
    return 52 * c + shift - 156;
  }
  static int Cell_Y(int r) { return 13 * r; }
  static int Tile_Of(int c, int r) {
    return Global_Map_HandleX + c + 100 * (Global_Map_HandleY + r);
  }
  // Every on-map cell of the standard view gets ground frame 1 in full light.
  static void Lit_Ground(int shader = 0xFFFFFF) {
    for (int r = -4; r <= 46; ++r)
      for (int c = -6; c <= 20; ++c) {
        const int t = Tile_Of(c, r);
        if (t < 0 || t >= MAP_CELLS) continue;
        Map_Tile[t].Base = 1;
      }
    Sys.Map_Coloration = shader;
  }
};

}  // namespace rendertest
