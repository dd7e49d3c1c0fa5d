#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/sound.h"
#include "core/sound_fixture.h"
#include "creatures/creation.h"
#include "render_fixture.h"
#include "resources/archives.h"
#include "support/test_support.h"
#include "world/mapfile.h"

void Register_Embedded_Files();

namespace render_test {

using namespace rendertest;

using gtest_gfx::Blue;
using gtest_gfx::Green;
using gtest_gfx::Near;
using gtest_gfx::Red;

namespace {

// ---- Light sources ----

TEST_F(RenderTest, LightSourcesOnePerCellInRowOrder) {
  render::TView v = render::View_Window();
  struct {
    int Light;
    int R, G, B;
  } cases[] = {
      {1 << TLIGHT_WARM, 155, 140, 130},
      {(1 << TLIGHT_WARM) | (1 << TLIGHT_RED), 220, 40, 0},  // the highest bit only
      {(1 << TLIGHT_GREEN) | (1 << TLIGHT_RED) | (1 << TLIGHT_BLUE), 0, 80, 240},
      {1 << 6, 0, 0, 0},  // no colour bit: a place, but dark
  };
  for (const auto& c : cases) {
    Reset_Map_State();
    Map_Tile[Tile_Of(5, 10)].Light = c.Light;
    std::array<render::TLightSource, render::MAX_LIGHTS> src{};
    ASSERT_EQ(render::Light_Pass(v, src), 1) << c.Light;
    EXPECT_EQ(src[0].X, 52 * 5 - 156);
    EXPECT_EQ(src[0].Y, 130);
    EXPECT_EQ(src[0].R, c.R);
    EXPECT_EQ(src[0].G, c.G);
    EXPECT_EQ(src[0].B, c.B);
  }
  // Thirty light cells: the first 29 in row order, the last one left out.
  Reset_Map_State();
  for (int r = 0; r < 30; ++r) Map_Tile[Tile_Of(3, 29 - r)].Light = 1;
  std::array<render::TLightSource, render::MAX_LIGHTS> src{};
  ASSERT_EQ(render::Light_Pass(v, src), 29);
  EXPECT_EQ(src[0].Y, 0);
  EXPECT_EQ(src[28].Y, 13 * 28);
}

TEST_F(RenderTest, SourcesDimWithDistanceVerticalCountingDouble) {
  render::TLightSource s{0, 0, 200, 200, 200};
  const struct {
    int X, Y, Want;
  } cases[] = {{0, 0, 200},  {100, 0, 122}, {-100, 0, 122},
               {0, 100, 44}, {0, -100, 44}, {1000, 0, 0}};
  for (const auto& c : cases) {
    TTile cell;
    render::Shade_Cell(cell, c.X, c.Y, &s, 1);
    EXPECT_EQ(cell.BaseShader, c.Want * 0x10101) << c.X << "," << c.Y;
  }
  // Ambient colour plus brightness, each channel capped at 255.
  Sys.Map_Coloration = 0xFA1000;
  Sys.GameOption[9] = 20;
  std::array<render::TLightSource, render::MAX_LIGHTS> src{};
  render::Light_Pass(render::View_Window(), src);
  EXPECT_EQ(Map_Tile[Tile_Of(5, 5)].BaseShader, 0xFF2414);
}

TEST_F(RenderTest, CarriedLightRaisesTheShaderOnly) {
  Player->LightR = 200;
  Player->LightG = 100;
  Player->LightB = 0;
  Player->Light_Falloff = 1.0f;
  TTile cell;
  cell.BaseShader = 0x101010;
  render::Shade_Cell(cell, 260 + 50, 234, nullptr, 0);
  EXPECT_EQ(cell.Shader, (150 << 16) | (50 << 8) | 0x10);
  EXPECT_EQ(cell.BaseShader, 0x101010);
}

// ---- View window ----

TEST_F(RenderTest, InventoryShiftEasesInAndBackToExactlyZero) {
  GUI_Inventory = Open_Window<TInventory>();
  std::vector<int> in;
  for (int f = 0; f < 20; ++f) {
    render::TView v = render::View_Window();
    render::Inventory_Shift(v);
    EXPECT_EQ(v.XMin, Sys.RendXmin - 4);
    in.push_back(Sys.RendXOffset);
  }
  const std::vector<int> want_in = {0,   29,  52,  70,  85,  97,  106, 113, 119, 124,
                                    128, 131, 133, 135, 137, 138, 139, 140, 140, 140};
  EXPECT_EQ(in, want_in);
  // The statistics window freezes the shift where it is.
  Sys.RendXOffset = 70;
  Sys.Offset_Tick = 70;
  GUI_Stats = Open_Window<TStats>();
  render::TView v = render::View_Window();
  render::Inventory_Shift(v);
  EXPECT_EQ(Sys.RendXOffset, 70);
  EXPECT_EQ(Sys.Offset_Tick, 70);
  GUI_Stats = nullptr;
  GUI_Inventory = nullptr;
  Sys.RendXOffset = 140;
  std::vector<int> out;
  for (int f = 0; f < 30 && Sys.RendXOffset > 0; ++f) {
    render::TView w = render::View_Window();
    render::Inventory_Shift(w);
    out.push_back(Sys.RendXOffset);
  }
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out, (std::vector<int>{111, 88, 70, 55, 43, 34, 27, 21, 16, 12, 9, 7, 5, 3, 2, 1, 0}));
  EXPECT_EQ(out.back(), 0);
  EXPECT_EQ(Sys.Offset_Tick, 140);
}

TEST_F(RenderTest, StepsWidenTheDrawnWindow) {
  const struct {
    int Dir, HandleY, XMin, XMax, YMin, YMax;
  } cases[] = {
      {0, 80, 1, 14, -2, 43}, {1, 80, 1, 14, -4, 43}, {5, 80, 1, 14, -2, 45},
      {3, 81, 3, 15, -2, 43}, {3, 80, 2, 14, -2, 43}, {7, 81, 2, 14, -2, 43},
      {7, 80, 1, 13, -2, 43}, {7, -3, 2, 14, -2, 43},
  };
  for (const auto& c : cases) {
    Player->Travel_Dir = c.Dir;
    Global_Map_HandleY = c.HandleY;
    const render::TView v = render::View_Window();
    EXPECT_EQ(v.XMin, c.XMin) << c.Dir << " " << c.HandleY;
    EXPECT_EQ(v.XMax, c.XMax) << c.Dir << " " << c.HandleY;
    EXPECT_EQ(v.YMin, c.YMin) << c.Dir << " " << c.HandleY;
    EXPECT_EQ(v.YMax, c.YMax) << c.Dir << " " << c.HandleY;
  }
}

TEST_F(RenderTest, GeometryOfSlidesAndNegativeRows) {
  const struct {
    float Slide;
    int Want;
  } slides[] = {{0.0f, 0}, {2.7f, 2}, {-0.5f, -1}, {-1.0f, -2}, {-12.9f, -13}};
  for (const auto& s : slides) {
    MapSlideX = s.Slide;
    MapSlideY = s.Slide;
    const render::TView v = render::View_Window();
    EXPECT_EQ(v.SlideX, s.Want) << s.Slide;
    EXPECT_EQ(v.SlideY, s.Want) << s.Slide;
  }
  Global_Map_HandleY = -3;  // odd by its absolute value
  render::TView v = render::View_Window();
  EXPECT_EQ(v.Row_Shift(-1), -26);
  EXPECT_EQ(v.Row_Shift(-2), 0);
  Global_Map_HandleY = 80;
  v = render::View_Window();
  EXPECT_EQ(v.Row_Shift(-1), 26);
  EXPECT_EQ(render::Cell_Index(-100, -100), 0);
  Global_Map_HandleY = 195;
  EXPECT_EQ(render::Cell_Index(14, 43), MAP_CELLS - 1);
}

TEST_F(RenderTest, PhasesAdvanceEverySixthFrame) {
  std::vector<int> flame;
  for (int t = 0; t <= 36; ++t) {
    Sys.TGTicks = t;
    render::Advance_Phases();
    if (t % 6 == 0) flame.push_back(Flame_Cycle);
  }
  EXPECT_EQ(flame, (std::vector<int>{1, 2, 3, 4, 0, 1, 2}));
  EXPECT_EQ(Water_Phase, 7);
  EXPECT_EQ(Fire_Phase, 7);
}

// ---- Ground ----

TEST_F(RenderTest, OilPreviewMarksTheThrowArea) {
  Lit_Ground();
  Iso_Tileset_Base = Dot(52, 26, 1, 26, 13, Argb(255, 255, 255));
  const int t = Tile_Of(8, 20);
  Pointer->Tile = t;
  const struct {
    const char* Item;
    int Force, Cells;
  } cases[] = {{"Demon Oil I", 1, 5},    {"Demon Oil II", 1, 9},
               {"Demon Oil III", 1, 13}, {"Flask of Incinerator Fuel", 1, 13},
               {"Demon Oil II", 0, 0},   {"Oil", 1, 0}};
  for (const auto& c : cases) {
    Player_Inventory[SLOT_WEAPON]->Description = c.Item;
    Sys.ForceAttack = c.Force;
    Draw_Game_Screen();
    int n = 0;
    for (int r = 0; r < 36; ++r)
      for (int col = 1; col <= 14; ++col)
        n += Near(At(Cell_X(col, r) + 26, Cell_Y(r) + 13), 255, 100, 100, 0) ? 1 : 0;
    EXPECT_EQ(n, c.Cells) << c.Item << " " << c.Force;
  }
}

TEST_F(RenderTest, DeveloperTintsAndTheOilOverrideThem) {
  Lit_Ground(0x808080);
  Iso_Tileset_Base = Dot(52, 26, 1, 26, 13, Argb(255, 255, 255));
  const int a = Tile_Of(4, 10), b = Tile_Of(6, 10);
  Map_Tile[a].Barrier = 1;
  Map_Tile[b].Barrier = 5;
  Sys.DEVHELP = 1;
  Draw_Game_Screen();
  EXPECT_TRUE(Near(At(Cell_X(4, 10) + 26, 143), 255, 0, 0, 0));
  EXPECT_TRUE(Near(At(Cell_X(6, 10) + 26, 143), 0, 0, 255, 0));
  EXPECT_TRUE(Near(At(Cell_X(5, 10) + 26, 143), 128, 128, 128, 0));
  Sys.DEVHELP = 0;
  Draw_Game_Screen();
  EXPECT_TRUE(Near(At(Cell_X(4, 10) + 26, 143), 128, 128, 128, 0));
}

TEST_F(RenderTest, GroundSkipsVoidAndEmptyCellsAndShowsWaterAndGrid) {
  Lit_Ground();
  Iso_Tileset_Base = Strip(
      52, 26, 130, [](int f, int x, int y) { return x == 26 && y == 13 ? Argb(f, 10, 10) : 0u; });
  Water_Anim = Strip(52, 26, 20, [](int f, int x, int y) {
    return x == 26 && y == 12 ? Argb(0, 0, 100 + f) : 0u;
  });
  Iso_Grid = Dot(52, 26, 1, 26, 14, Argb(0, 255, 0));
  Map_Tile[Tile_Of(4, 10)].Flag = 1;        // void
  Map_Tile[Tile_Of(5, 10)].Base = 0;        // no ground
  Map_Tile[Tile_Of(6, 10)].Base = 126;      // water, even index
  Map_Tile[Tile_Of(7, 10)].Base = 126;      // water, odd index
  Map_Tile[Tile_Of(8, 10)].Flag = 1 | 128;  // a flag with more than the void bit draws
  Water_Phase = 3;
  Water_Phase2 = 11;
  Sys.TGTicks = 1;
  Draw_Game_Screen();
  EXPECT_TRUE(Near(At(Cell_X(4, 10) + 26, 143), 0, 0, 0, 0));
  EXPECT_TRUE(Near(At(Cell_X(5, 10) + 26, 143), 0, 0, 0, 0));
  EXPECT_TRUE(Near(At(Cell_X(8, 10) + 26, 143), 0, 10, 10, 0));
  ASSERT_EQ(Tile_Of(6, 10) % 2, 0);
  EXPECT_TRUE(Near(At(Cell_X(6, 10) + 26, 142), 0, 0, 111, 0));
  EXPECT_TRUE(Near(At(Cell_X(7, 10) + 26, 142), 0, 0, 103, 0));
  EXPECT_TRUE(Near(At(Cell_X(8, 10) + 26, 144), 0, 0, 0, 0)) << "no grid";
  Sys.CntlKey = 9;  // Tab held
  Draw_Game_Screen();
  EXPECT_TRUE(Near(At(Cell_X(8, 10) + 26, 144), 0, 255, 0, 0));
}

// A carried light that falls off steeply: the lit cell's middle keeps its own colour,
// and from there the light runs down into its neighbours' without a step at the
// diamond's edge (one flat colour a diamond showed each edge as a hard line).
TEST_F(RenderTest, LightMeetsItsNeighboursWithoutAStepAtTheDiamondsEdge) {
  Lit_Ground(0x000000);
  Iso_Tileset_Base = Strip(52, 26, 1, [](int, int x, int y) {
    return std::abs(2 * x - 51) * 13 + std::abs(2 * y - 25) * 26 <= 52 * 13 ? Argb(255, 255, 255)
                                                                              : 0u;
  });
  Iso_Tileset_Obj_B = Strip(52, 78, 60, [](int, int x, int y) {
    return y < 60 ? Argb(255, 255, 255) : 0u;  // a wall face over the cell
  });
  Player->LightR = 240;
  Player->LightG = 120;
  Player->LightB = 60;
  Player->Light_Falloff = 2.0f;
  Draw_Game_Screen();
  // The player's cell: window (8, 18); its neighbour down and right in row 19.
  const int x = Cell_X(8, 18), y = Cell_Y(18);
  const TTile& own = Map_Tile[Tile_Of(8, 18)];
  EXPECT_TRUE(Near(At(x + 26, y + 13), Red(own.Shader), Green(own.Shader), Blue(own.Shader)));
  const int nx = x + 26;
  ASSERT_EQ(Cell_X(8, 19), nx) << "the neighbour down and right";
  const TTile& next = Map_Tile[Tile_Of(8, 19)];
  ASSERT_GT(Red(own.Shader) - Red(next.Shader), 60) << "a steep fall between the two";
  int worst = 0, prev = Red(At(x + 26, y + 13));
  for (int k = 1; k <= 26; ++k) {  // from one middle to the other, across the edge
    const int red = Red(At(x + 26 + k, y + 13 + k / 2));
    worst = std::max(worst, std::abs(red - prev));
    prev = red;
  }
  EXPECT_LE(worst, 12) << "the largest step from one pixel to the next";
  EXPECT_TRUE(Near(At(nx + 26, y + 26), Red(next.Shader), Green(next.Shader), Blue(next.Shader)));
  // The hue stays the light's: red over green over blue everywhere on the way.
  for (int k = 0; k <= 26; k += 2) {
    const uint32_t p = At(x + 26 + k, y + 13 + k / 2);
    EXPECT_GE(Red(p), Green(p)) << k;
    EXPECT_GE(Green(p), Blue(p)) << k;
  }
  // A wall standing on a cell mixes across only: the same colour from its top down.
  Map_Tile[Tile_Of(9, 18)].Obj = 101;
  Draw_Game_Screen();
  const int wx = Cell_X(9, 18) + 8, wy = Cell_Y(18) - 52;
  EXPECT_EQ(At(wx, wy + 2), At(wx, wy + 50));
  EXPECT_NE(At(wx, wy + 2), At(wx + 36, wy + 2)) << "the light changes across it";
  // Where every cell round has the same light, a diamond is one flat colour as before.
  Player->LightR = Player->LightG = Player->LightB = 0;
  Lit_Ground(0x406080);
  Draw_Game_Screen();
  EXPECT_EQ(At(x + 26, y + 13), At(x + 3, y + 13));
  EXPECT_TRUE(Near(At(x + 3, y + 13), 0x40, 0x60, 0x80, 0));
}

// ---- Objects ----

TEST_F(RenderTest, ObjectSetsFramesAndPick) {
  Lit_Ground(0x606060);
  // Set B: frame f a block of colour (f, 200, 0) over the cell's upper part.
  Iso_Tileset_Obj_B = Strip(52, 78, 60, [](int f, int x, int y) {
    return x >= 10 && x < 40 && y >= 20 && y < 50 ? Argb(f * 4, 200, 0) : 0u;
  });
  Iso_Tileset_Obj_A = Flat(52, 52, 100, Argb(255, 255, 255));
  Iso_Tileset_Obj_C = Flat(52, 78, 90, Argb(255, 255, 255));
  const int c = 6, r = 12, t = Tile_Of(c, r);
  Map_Tile[t].Obj = 160;
  Map_Tile[t].Tile_Code = TC_CONTAINER;
  const int x = Cell_X(c, r), y = Cell_Y(r);
  Pointer->X = x + 20;
  Pointer->Y = y - 52 + 30;
  Draw_Game_Screen();
  // Frame 59 in the cell's colour (white tint leaves the frame's own colour scaled).
  EXPECT_TRUE(Near(At(x + 20, y - 52 + 30), 59 * 4 * 0x60 / 255, 200 * 0x60 / 255, 0, 1));
  EXPECT_EQ(HL_Tile, t);
  EXPECT_EQ(HL_Layer, 3);
  EXPECT_EQ(HL_X, x);
  EXPECT_EQ(HL_Y, y);
  // Codes that are never picked, and a hidden object, which is neither drawn nor picked.
  for (int code : {2, 6, 8, 9, 12, 13, 14, 25}) {
    Map_Tile[t].Tile_Code = code;
    Draw_Game_Screen();
    EXPECT_EQ(HL_Tile, 0) << code;
  }
  Map_Tile[t].Tile_Code = TC_CONTAINER;
  Map_Tile[t].Flag = 1 << TFLAG_HIDE_OBJ;
  Draw_Game_Screen();
  EXPECT_EQ(HL_Tile, 0);
  EXPECT_TRUE(Near(At(x + 20, y - 52 + 30), 0, 0, 0, 0));
}

TEST_F(RenderTest, TrapRedOnSetsAAndBOnlyAndSetCHalfSeenOverThePlayer) {
  Lit_Ground(0x80C0FF);
  Iso_Tileset_Obj_A = Flat(52, 52, 100, Argb(255, 255, 255));
  Iso_Tileset_Obj_C = Flat(52, 78, 90, Argb(255, 255, 255));
  const int a = Tile_Of(4, 12), c = Tile_Of(10, 12);
  Map_Tile[a].Obj = 5;
  Map_Tile[c].Obj = 170;
  Map_Tile[a].Flag = Map_Tile[c].Flag = 1 << TFLAG_TRAP_SEEN;
  Draw_Game_Screen();
  EXPECT_TRUE(Near(At(Cell_X(4, 12) + 26, Cell_Y(12) - 10), 0x80, 0, 0, 0));
  EXPECT_TRUE(Near(At(Cell_X(10, 12) + 26, Cell_Y(12) - 30), 0x80, 0xC0, 0xFF, 0));
  // The player's own cell: set C at half opacity over black.
  Map_Tile[c].Flag = 0;
  Iso_Tileset_Base = nullptr;
  Player->Tile = c;
  Draw_Game_Screen();
  EXPECT_TRUE(Near(At(Cell_X(10, 12) + 26, Cell_Y(12) - 30), 0x40, 0x60, 0x80, 1));
}

TEST_F(RenderTest, PlacesBeyondTheMapDrawNothing) {
  // Window column 1 lies two columns left of the map; its clamped index wraps to
  // column 98 of the row above, which is far out of view.
  Global_Map_HandleX = -3;
  Lit_Ground();
  const int wrapped = render::Cell_Index(1, 10);
  ASSERT_EQ(wrapped, 98 + 100 * 89);
  Map_Tile[wrapped].Light = 1;
  Map_Tile[wrapped].Flag = 1 << TFLAG_ENTITY;
  auto e = TEntity::New();
  e->Tile = wrapped;
  e->ID = 7;
  e->Pixel_X = -12345;
  Entity_List.push_back(e);
  std::array<render::TLightSource, render::MAX_LIGHTS> src{};
  EXPECT_EQ(render::Light_Pass(render::View_Window(), src), 0) << "no light from another cell";
  Draw_Game_Screen();
  EXPECT_EQ(e->Pixel_X, -12345) << "a creature out of view is not drawn";
  EXPECT_TRUE(Drawn_Creatures.empty()) << "nor counted among the frame's creatures";
  // On the map the same cell kinds do their work.
  Map_Tile[Tile_Of(4, 10)].Light = 1;
  EXPECT_EQ(render::Light_Pass(render::View_Window(), src), 1);
}

// ---- Ambient loops of the cells in view ----

struct TAmbientCase {
  const char* Name;
  int Dx;  // columns from the player to the tavern cell, same row
  float Volume, Pan;
};

class AmbientInViewTest : public RenderTest, public ::testing::WithParamInterface<TAmbientCase> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_TRUE(plat::AudioInit("null"));
    Reset_Sound_Effects();
    Sound_Folder = dir.Path();
    soundtest::WriteWav(dir / "sound/local_tavern.wav", 8000 * 4);
  }
  void TearDown() override {
    Reset_Sound_Effects();
    plat::AudioShutdown();
    RenderTest::TearDown();
  }
  qtest::TempDir dir;
};

// The ground pass places each ambient cell's loop by its distance from the player.
TEST_P(AmbientInViewTest, TheGroundPassPlacesTheLoop) {
  const TAmbientCase& c = GetParam();
  Sys.GameOption[6] = 70;
  Player->X = 44;
  Player->Tile = Player->Y * 100 + Player->X;
  Player->Action = ACTION_WALK;  // an idle player starts no loop
  Lit_Ground();
  Load_Local_Sound(30);
  Map_Tile[Player->Tile + c.Dx].Tile_Code = 30;
  plat::ClearAudioLog();
  Draw_Game_Screen();
  ASSERT_EQ(plat::AudioLog().size(), 1u);
  EXPECT_EQ(std::filesystem::path(plat::AudioLog()[0].Name).filename(), "local_tavern.wav");
  const plat::ChannelPtr ch = Sys.LocalSound_Channel[1];
  ASSERT_TRUE(ch && plat::ChannelPlaying(ch));
  EXPECT_NEAR(plat::ChannelVolume(ch), c.Volume, 1e-5) << c.Name;
  EXPECT_NEAR(plat::ChannelPan(ch), c.Pan, 1e-5) << c.Name;
  Draw_Game_Screen();
  EXPECT_EQ(plat::AudioLog().size(), 1u) << "a playing loop is not restarted next frame";
}

INSTANTIATE_TEST_SUITE_P(
    Cells, AmbientInViewTest,
    ::testing::Values(TAmbientCase{"OnThePlayersCell", 0, 0.7f, 0.0f},
                      TAmbientCase{"ThreeColumnsLeft", -3, 0.7f - 0.7f * 3 / 9, -0.42f},
                      // silent at nine columns; the pan is held at the right edge
                      TAmbientCase{"NineColumnsRight", 9, 0.0f, 1.0f}),
    [](const ::testing::TestParamInfo<TAmbientCase>& i) { return std::string(i.param.Name); });

// ---- Creatures ----

struct THighlightCase {
  const char* Why;
  bool FirstCovers, SecondCovers;
  int PointerCell;  // 0 none, 1 the first creature's, 2 the second's
  int Want;         // 0 none, 1 first, 2 second
};

TEST_F(RenderTest, OneCreatureIsHighlightedInPainterOrder) {
  Lit_Ground(0x808080);
  Reticle = Flat(52, 25, 5, Argb(0, 0, 50));
  // Sheet 1 covers the pointer's pixel, sheet 2 is empty there.
  Entity_Sprite[1] = Flat(52, 52, 8, Argb(200, 200, 200));
  Entity_Sprite[2] = Dot(52, 52, 8, 0, 0, Argb(200, 200, 200));
  const int c = 8, r = 10;
  const int t1 = Tile_Of(c, r), t2 = Tile_Of(c, r + 2);  // the second stands in front
  const int px = Cell_X(c, r) + 26, py = Cell_Y(r + 2) - 10;
  const THighlightCase cases[] = {
      {"both cover: the one further back", true, true, 0, 1},
      {"only the front one covers", false, true, 0, 2},
      {"none covers, no cell", false, false, 0, 0},
      {"cell of the first, the second covers", false, true, 1, 1},
      {"cell of the second, the first covers", true, false, 2, 1},
      {"cell of the second", false, false, 2, 2},
  };
  for (const auto& k : cases) {
    Entity_List.clear();
    Map_Tile[t1].Flag = Map_Tile[t2].Flag = 1 << TFLAG_ENTITY;
    std::array<EntityPtr, 2> e;
    for (int n = 0; n < 2; ++n) {
      e[n] = TEntity::New();
      e[n]->ID = 5;
      e[n]->Tile = n == 0 ? t1 : t2;
      e[n]->GFX = (n == 0 ? k.FirstCovers : k.SecondCovers) ? 1 : 2;
      e[n]->Facing = 1;
      e[n]->FrameCount = 8;
      Entity_List.push_back(e[n]);
    }
    Pointer->X = px;
    Pointer->Y = py;
    Pointer->Tile = k.PointerCell == 1 ? t1 : k.PointerCell == 2 ? t2 : -1;
    Draw_Game_Screen();
    EXPECT_EQ(HL_Entity, k.Want == 0 ? nullptr : e[k.Want - 1]) << k.Why;
    EXPECT_EQ(e[0]->Lum, 0x80) << k.Why;
    EXPECT_EQ(e[1]->Pixel_X, Cell_X(c, r + 2)) << k.Why;
    EXPECT_EQ(Drawn_Creatures, (std::vector<EntityPtr>{e[0], e[1]})) << k.Why;
  }
}

TEST_F(RenderTest, GhostsPredatorSightAndBadSheets) {
  Lit_Ground(0x406080);
  Iso_Tileset_Base = nullptr;
  Iso_Tileset_Base_Decal = Flat(52, 26, 3, Argb(255, 255, 255));
  // The sprite's upper half only, so the shadow below it shows.
  Entity_Sprite[1] =
      Strip(52, 52, 8, [](int, int, int y) { return y < 26 ? Argb(255, 255, 255) : 0u; });
  const int c = 8, r = 10, t = Tile_Of(c, r);
  Map_Tile[t].Flag = 1 << TFLAG_ENTITY;
  auto e = TEntity::New();
  e->Tile = t;
  e->GFX = 1;
  e->Facing = 1;
  e->FrameCount = 8;
  Entity_List.push_back(e);
  const int sx = Cell_X(c, r) + 20, sy = Cell_Y(r) - 20, shadow_y = Cell_Y(r) + 20;
  const struct {
    int ID, Predator;
    int R, G, B;
    bool Shadow;
  } cases[] = {{5, 0, 0x40, 0x60, 0x80, true},
               {20, 0, 255, 255, 255, false},
               {5, 1, 0x40, 255, 0x80, true},
               {20, 1, 0x40, 255, 0x80, false}};
  for (const auto& k : cases) {
    e->ID = k.ID;
    Player->Effect[23] = k.Predator;
    Draw_Game_Screen();
    EXPECT_TRUE(Near(At(sx, sy), k.R, k.G, k.B, 0)) << k.ID << " " << k.Predator;
    EXPECT_EQ(Red(At(sx, shadow_y)) != 0, k.Shadow) << k.ID;
  }
  // A sheet number past the table counts as a sheet not loaded: no sprite, no crash,
  // but the shadow and the cell fallback still apply.
  e->ID = 5;
  Player->Effect[23] = 0;
  for (int gfx : {-1, 100, 100000}) {
    e->GFX = gfx;
    Pointer->Tile = t;
    Draw_Game_Screen();
    EXPECT_EQ(HL_Entity, e) << gfx;
    EXPECT_TRUE(Near(At(sx, sy), 0, 0, 0, 0)) << gfx;
  }
}

// ---- Fog and edges ----

TEST_F(RenderTest, FogDriftsAndFadesByNight) {
  Sys.Map_Fog = 1;
  Sys.FogFade = 0.5f;
  GFX_Offset_X = 299.9f;
  Sys.Cycle = 699;
  Draw_Game_Screen();
  EXPECT_NEAR(Sys.FogFade, 0.501f, 1e-5);
  EXPECT_NEAR(GFX_Offset_X, 300.2f, 1e-3);
  Draw_Game_Screen();
  EXPECT_EQ(GFX_Offset_X, 0.0f);
  for (int cycle : {700, 1399}) {
    Sys.Cycle = cycle;
    const float before = Sys.FogFade;
    Draw_Game_Screen();
    EXPECT_NEAR(Sys.FogFade, before - 0.001f, 1e-5) << cycle;
  }
  Sys.Cycle = 1400;
  const float before = Sys.FogFade;
  Draw_Game_Screen();
  EXPECT_NEAR(Sys.FogFade, before + 0.001f, 1e-5);
}

TEST_F(RenderTest, RightEdgeFadesToBlackOver40Pixels) {
  Global_Map_HandleX = 90;  // column 99 at window column 9
  Lit_Ground();
  Iso_Tileset_Base = Flat(52, 26, 1, Argb(255, 255, 255));
  Draw_Game_Screen();
  // The record holds the last drawn row's place of column 99, moved back half a cell
  // on an even view row.
  const int edge = Cell_X(9, 43) - 26;
  const int y = 200;
  EXPECT_TRUE(Near(At(edge, y), 249, 249, 249, 1)) << "alpha 0.025 at the edge";
  EXPECT_TRUE(Near(At(edge + 20, y), 121, 121, 121, 2));
  EXPECT_TRUE(Near(At(edge + 39, y), 0, 0, 0, 0)) << "black 40 pixels on";
  EXPECT_TRUE(Near(At(edge - 1, y), 255, 255, 255, 0));
}

// A creature made from the table is made without its sheet; the frame that first
// shows it decodes the sheet and draws it.
TEST_F(RenderTest, AMadeCreatureDrawsWithItsSheetDecodedOnFirstSight) {
  Lit_Ground(0x808080);
  Iso_Tileset_Base = Flat(52, 26, 3, Argb(40, 40, 40));
  Register_Embedded_Files();
  const std::string gfx_path = GFXpath;
  GFXpath = qtest::BinaryDir() + "/content-gfx/";
  const int c = 8, r = 10, t = Tile_Of(c, r);
  const int x0 = Cell_X(c, r), y0 = Cell_Y(r) - 26;
  Draw_Game_Screen();
  const plat::PixmapPtr before = plat::GrabPixmap(x0, y0, 52, 52);
  EntityPtr e = Generate_Entity(1, t);
  ASSERT_TRUE(e);
  Entity_List.push_back(e);
  EXPECT_FALSE(Entity_Sprite[1]);
  Draw_Game_Screen();
  EXPECT_TRUE(Entity_Sprite[1]);
  const plat::PixmapPtr after = plat::GrabPixmap(x0, y0, 52, 52);
  int changed = 0;
  for (std::size_t i = 0; i < after->Pixels.size(); ++i)
    changed += after->Pixels[i] != before->Pixels[i] ? 1 : 0;
  EXPECT_GT(changed, 100) << "the salamander shows on its cell";
  Release_Entity_Sprites();
  GFXpath = gfx_path;
}

// ---- Map changes ----

TEST_F(RenderTest, LoadingAMapForgetsThePicks) {
  HL_Tile = 1234;
  HL_Layer = 3;
  HL_Entity = TEntity::New();
  TMapData data;
  data.Cells.resize(MAP_CELLS);
  Apply_Map_Data(std::move(data));
  EXPECT_EQ(HL_Tile, 0);
  EXPECT_EQ(HL_Layer, 0);
  EXPECT_EQ(HL_Entity, nullptr);
  Reset_Map_Files();
}

}  // namespace

}  // namespace render_test
