// Map particles, projectiles and screen particles.
#include "view/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "core/sound.h"
#include "creatures/combat.h"
#include "items/item.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "render_fixture.h"
#include "support/test_support.h"
#include "ui/messages.h"
#include "view/projectiles.h"
#include "view/screen_fx.h"

namespace effects_test {

namespace {

using namespace rendertest;

// Checks the three kinds of moving effect through the global lists that hold them. Add_Effect puts
// map particles on FX_List and flags their cell, and each Draw_Tile_Particles call draws and ages
// those of one cell. TLinePlot::Create puts a missile on Projectile_List; drawing its current cell
// moves it on until it lands and sets Proj_Impact on its launcher. Screen particles and stars
// belong to no cell and advance with their own draw calls. Because the lists outlive a test, the
// fixture empties them, and most checks count draw calls as frames.
class EffectsTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    FX_List.clear();
    Projectile_List.clear();
    Projectiles_Land_At_Once = false;
    Reset_Effect_Log();
    Reset_Messages();
    // A fixed seed makes the random places and speeds the same in each run.
    plat::SeedRnd(7);
    // One frame for each digit, so the frame number in a recorded call tells which digit was
    // drawn.
    MiniNumbers = Flat(5, 7, 10, Argb(255, 255, 255));
    for (auto& b : FX_Bitmap) b = Flat(4, 4, 1, Argb(255, 255, 255));
  }
  void TearDown() override {
    FX_List.clear();
    Projectile_List.clear();
    TScreenFX::List.clear();
    TPointStar::Kill();
    MiniNumbers = nullptr;
    Item_Icons = nullptr;
    Selected_Ext_Tile = nullptr;
    RenderTest::TearDown();
  }
  // A cell's number is its column plus 100 times its row, so one row down adds 100. Nothing keeps
  // the result on the map.
  static int Here(int dc, int dr) { return (Player->X + dc) + 100 * (Player->Y + dr); }
  static bool Flagged(int t) { return Map_Tile[t].Flag & (1 << TFLAG_FX); }
  // One drawing of a cell's particles, recorded.
  static std::vector<plat::TDrawCall> Step(int t, int x0 = 100, int y0 = 200) {
    plat::StartRecording();
    // Drawing also ages the particles, so a call whose result is dropped still moves the cell on
    // by one frame.
    Draw_Tile_Particles(t, x0, y0);
    return plat::StopRecording();
  }
};

// Both limits are inclusive: 8 columns and 17 rows away still spawn, 9 or 18 do not. Numbers off
// the map are refused as well.
TEST_F(EffectsTest, OnlyCellsWithinEightColumnsAndSeventeenRowsSpawn) {
  struct Case {
    int tile;
    bool spawns;
  } cases[] = {{Here(8, 0), true},    {Here(-8, 17), true},  {Here(9, 0), false},
               {Here(0, 18), false},  {Here(0, -18), false}, {-3, false},
               {MAP_CELLS + 2, false}};
  for (const Case& c : cases) {
    FX_List.clear();
    Add_Effect("Blast", c.tile, 0);
    EXPECT_EQ(FX_List.size(), c.spawns ? 1u : 0u) << c.tile;
    // The flag can be read only for a cell on the map; the other numbers would index outside
    // Map_Tile.
    if (c.tile >= 0 && c.tile < MAP_CELLS) {
      EXPECT_EQ(Flagged(c.tile), c.spawns) << c.tile;
    }
  }
  // Guard: the map's first row with the player beside it: a tile below 0 lies in the
  // window by its column and row arithmetic but is off the grid.
  Player->X = 2;
  // In C++ -1 / 100 is 0 and -1 % 100 is -1, so tile -1 would pass for row 0, three columns left
  // of the player and inside the window.
  Player->Y = 0;
  FX_List.clear();
  Add_Effect("Blast", -1, 0);
  EXPECT_TRUE(FX_List.empty());
}

TEST_F(EffectsTest, AnUnknownNameOrLowDetailSmokeCullsAndFlagsButSpawnsNothing) {
  Add_Effect("Blast", Here(0, 0), 0);
  Player->X += 10;  // the first cell now lies outside the window
  const int t = Here(0, 0);
  // Effect names are case-sensitive. The call still culls the distant Blast and flags the cell
  // before the name turns out to be unknown.
  Add_Effect("blast", t, 0);
  EXPECT_TRUE(FX_List.empty()) << "culled";
  EXPECT_TRUE(Flagged(t));
  ASSERT_FALSE(Message_List.empty());
  EXPECT_EQ(Message_List.front()->TextLine, "blast effect not recognized!!");
  EXPECT_EQ(Message_List.front()->style, 2);

  Sys.GameOption[2] = 1;
  Add_Effect("Colored Smoke", Here(1, 0), 4);
  EXPECT_TRUE(FX_List.empty());
  // The cell is flagged even though Low detail kept the smoke from spawning.
  EXPECT_TRUE(Flagged(Here(1, 0)));
  Sys.GameOption[2] = 0;
  Add_Effect("Colored Smoke", Here(1, 0), 9);
  ASSERT_EQ(FX_List.size(), 8u);
  EXPECT_EQ(FX_List.front()->cB, 255) << "an unknown scheme is white";
}

// The cull is skipped while the player stands still and nothing left the window, so a
// particle put on the list some other way must still be culled by the next effect.
TEST_F(EffectsTest, TheCullStillCatchesAParticleAddedBehindItsBack) {
  Add_Effect("Blast", Here(0, 0), 0);
  // The player has not moved since the first Blast, and this particle is 12 columns away, beyond
  // the limit of 8.
  auto stray = Tfx::NewFX();
  stray->Tile = Here(12, 0);
  FX_List.push_back(stray);
  Add_Effect("Blast", Here(1, 0), 0);
  for (const auto& p : FX_List) EXPECT_NE(p->Tile, Here(12, 0));
  // One Blast from each of the two calls remains.
  EXPECT_EQ(FX_List.size(), 2u);
}

TEST_F(EffectsTest, AFloatieShowsItsDigitsInWhiteNinetyTwoTimesRisingAndFading) {
  const int t = Here(0, 0);
  // With no light in the cell, the white digits below show that a floatie ignores the shading.
  Map_Tile[t].Shader = 0;  // a dark cell
  Add_Effect("Floatie", t, 25);
  int frames = 0;
  float last_y = 1e9f;
  while (!FX_List.empty() && frames < 200) {
    const auto calls = Step(t);
    ++frames;
    ASSERT_EQ(calls.size(), 2u);
    // Digits stand 4 pixels apart, the first 26 to the right of the cell's drawing position.
    EXPECT_EQ(calls[0].X, 126);
    EXPECT_EQ(calls[1].X, 130);
    EXPECT_EQ(calls[0].Frame, 2);
    EXPECT_EQ(calls[1].Frame, 5);
    EXPECT_EQ(calls[0].R + calls[0].G + calls[0].B, 3 * 255);
    EXPECT_NEAR(last_y - calls[0].Y, frames == 1 ? last_y - 194.5f : 0.5f, 1e-3);
    // Opacity drops by 0.01 a drawing, so the 92nd and last is drawn at 0.08.
    EXPECT_NEAR(calls[0].Alpha, 1 - 0.01f * frames, 1e-4);
    last_y = calls[0].Y;
  }
  EXPECT_EQ(frames, 92);
  // Mended: a negative number shows only its digits.
  Add_Effect("Floatie", t, -7);
  const auto calls = Step(t);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Frame, 7);
}

TEST_F(EffectsTest, DarkCellsBlackenOnlyParticlesThatDoNotGlow) {
  const int t = Here(0, 0);
  Map_Tile[t].Shader = 0;
  Add_Effect("Wood Chips", t, 0);
  Add_Effect("Blast", t, 0);
  const auto calls = Step(t);
  // Five chips come first in the list and the single Blast last, hence the indices 0 and 5 below.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].R + calls[0].G + calls[0].B, 0);
  EXPECT_EQ(calls[0].Blend, plat::ALPHABLEND);
  EXPECT_EQ(calls[5].R + calls[5].G + calls[5].B, 3 * 255);
  EXPECT_EQ(calls[5].Blend, plat::LIGHTBLEND);
  // Each channel is limited to 128, the light of the cell. The chip's blue is 100, already below
  // that, and stays as it is.
  Map_Tile[t].Shader = 0x808080;
  const auto lit = Step(t);
  EXPECT_EQ(lit[0].R, 128) << "red capped by the cell's light";
  EXPECT_EQ(lit[0].G, 128);
  EXPECT_EQ(lit[0].B, 100);
}

TEST_F(EffectsTest, EachDirtBurstSharesOneStartOfItsOwn) {
  const int t = Here(0, 0);
  Add_Effect("Dirt", t, 0);
  Add_Effect("Dirt", t, 0);
  ASSERT_EQ(FX_List.size(), 60u);
  std::set<std::pair<float, float>> first, second;
  int n = 0;
  // The first 30 entries are one burst and the next 30 the other. A set of size one means that the
  // whole burst shares a start.
  for (const auto& p : FX_List) (n++ < 30 ? first : second).insert({p->FX_OriginX, p->FX_OriginY});
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(second.size(), 1u);
  EXPECT_NE(*first.begin(), *second.begin());
}

TEST_F(EffectsTest, FirefliesPulseAndWaitingParticlesStayStillAndUnseen) {
  const int t = Here(0, 0);
  Add_Effect("FireFly", t, 0);
  for (int age = 0; age < 50; ++age) {
    const auto calls = Step(t);
    ASSERT_EQ(calls.size(), 1u);
    // The pulse is the sine of two degrees per frame of age, without its sign: 0 at age 0 and full
    // at age 45.
    EXPECT_NEAR(calls[0].Alpha, std::fabs(std::sin(2.0 * age * 3.14159265358979 / 180)), 1e-4);
  }
  FX_List.clear();
  Add_Effect("Port", t, 0);
  const int birth = FX_List.front()->Birth;
  const float y0 = FX_List.front()->FX_OriginY;
  // A waiting particle still ages with each drawing, which is how it reaches its birth; only its
  // movement is held back.
  for (int f = 0; f < birth; ++f) Step(t);
  EXPECT_EQ(FX_List.front()->FX_OriginY, y0);
  EXPECT_EQ(FX_List.front()->Age, birth);
}

TEST_F(EffectsTest, TheFlagClearsOnlyOnceTheListIsEmptyAndOnlyForTheCellDrawn) {
  const int a = Here(0, 0), b = Here(1, 0);
  Add_Effect("Blast", a, 0);
  Add_Effect("Sonic", b, 1);
  for (int f = 0; f < 18; ++f) Step(b);
  EXPECT_TRUE(Flagged(b)) << "another cell's particle still lives";
  // The 22nd drawing removes the Blast and leaves the flag standing. A flag falls when its cell is
  // drawn with the list already empty, so one more Step here would clear it.
  for (int f = 0; f < 22; ++f) Step(a);
  ASSERT_TRUE(FX_List.empty());
  EXPECT_TRUE(Flagged(a));
  Step(b);
  EXPECT_FALSE(Flagged(b));
  EXPECT_TRUE(Flagged(a));
}

TEST_F(EffectsTest, SonicOutsideItsLevelsIsHeldToTheNearest) {
  for (auto [param, death] : {std::pair{0, 15}, {-4, 15}, {3, 21}, {9, 30}}) {
    FX_List.clear();
    Add_Effect("Sonic", Here(0, 0), param);
    ASSERT_EQ(FX_List.size(), 1u);
    EXPECT_EQ(FX_List.front()->Death, death) << param;
    // The fade is spread over the whole life: with a death at 15, each frame takes a fifteenth of
    // the opacity.
    EXPECT_NEAR(FX_List.front()->Alpha_Tick, -1.0f / death, 1e-6) << param;
  }
}

// ---- Projectiles ----

class ProjectileTest : public EffectsTest {
 protected:
  // Places the launcher by column and row from the corner of the map view. X, Y and Tile have to
  // agree, since Tile is worked out from the other two.
  EntityPtr Launcher(int id, int c, int r) {
    EntityPtr e = TEntity::New();
    e->ID = id;
    e->X = Global_Map_HandleX + c;
    e->Y = Global_Map_HandleY + r;
    e->Tile = e->X + 100 * e->Y;
    return e;
  }
  // Runs of the flight step until the launcher is hit; the number of runs.
  static int Runs(const EntityPtr& e, int limit = 100) {
    for (int n = 1; n <= limit; ++n) {
      // Looked up again for each run because the missile changes cells as it flies. The list loses
      // it on landing, so the loop has to return on the impact before it reads the front again.
      const int t = Projectile_List.front()->CurrentTile;
      Draw_Tile_Projectiles(t);
      if (e->Proj_Impact) return n;
    }
    return -1;
  }
};

TEST_F(ProjectileTest, LaunchersWithoutAFlightHitAtOnce) {
  for (int id : {52, 75, 94}) {
    EntityPtr e = Launcher(id, 5, 20);
    TLinePlot::Create(e, e->Tile + 3, "");
    EXPECT_EQ(e->Proj_Impact, 1) << id;
    EXPECT_TRUE(Projectile_List.empty()) << id;
  }
}

TEST_F(ProjectileTest, LinesRunTheirPixelsAtTheirSpeed) {
  struct Case {
    int id;
    std::string name;
    int dc;
    int dx, dy, steep;
    float angle;
    int runs;
  } cases[] = {
      {0, "Dart", 0, 13, 0, 1, 180.0f, 2},      // its own cell: 13 pixels down
      {0, "Arrow", 3, 156, 13, 0, 94.76f, 13},  // three columns right
      {10, "", 3, 156, 13, 0, 94.76f, 13},      // a creature archer
      {15, "", -2, 104, 13, 0, -97.13f, 18},    // two columns left at 6
  };
  for (const Case& c : cases) {
    Projectile_List.clear();
    EntityPtr e = Launcher(c.id, 6, 20);
    TLinePlot::Create(e, e->Tile + c.dc, c.name);
    ASSERT_EQ(Projectile_List.size(), 1u) << c.name;
    // Good only until Runs, since landing takes the missile off the list.
    const TLinePlot& p = *Projectile_List.front();
    EXPECT_EQ(p.DeltaX, c.dx) << c.name;
    EXPECT_EQ(p.DeltaY, c.dy) << c.name;
    EXPECT_EQ(p.Steep, c.steep) << c.name;
    // Angles run clockwise from straight up, so 180 is down. A slope of 13 in 156 is 4.76 degrees,
    // giving 90 + 4.76 to the right; 13 in 104 is 7.13, giving -97.13 to the left.
    EXPECT_NEAR(p.Angle, c.angle, 0.05) << c.name;
    EXPECT_TRUE(Map_Tile[e->Tile].Flag & (1 << TFLAG_PROJECTILE));
    // A column is 52 pixels wide, so three make 156, which takes 13 runs at 12 pixels. Two make
    // 104, which takes 18 runs at 6, the last one short.
    EXPECT_EQ(Runs(e), c.runs) << c.name;
    EXPECT_TRUE(Projectile_List.empty());
    // The whole map is searched, so a flag left behind on any crossed cell would be found.
    for (int t = 0; t < MAP_CELLS; ++t)
      ASSERT_FALSE(Map_Tile[t].Flag & (1 << TFLAG_PROJECTILE)) << c.name << " " << t;
  }
}

TEST_F(ProjectileTest, GlowingMissilesLightTheCellsTheyCrossOneByOne) {
  struct Case {
    int id;
    std::string name;
    int glow;
  } cases[] = {
      {0, "Poison", 1}, {0, "Frost", 0}, {83, "", 3}, {87, "Frost", 3}, {0, "FireDart", 2}};
  for (const Case& c : cases) {
    Projectile_List.clear();
    EntityPtr e = Launcher(c.id, 2, 20);
    // Six columns right and four rows down, far enough to cross more than three cells.
    TLinePlot::Create(e, e->Tile + 6 + 400, c.name);
    ASSERT_EQ(Projectile_List.size(), 1u);
    // Frost gives no glow from launcher 0 but glow 3 from launcher 87, so there the launcher
    // outweighs the name.
    EXPECT_EQ(Projectile_List.front()->Glow, c.glow) << c.name;
    std::set<int> lit_cells;
    while (!e->Proj_Impact) {
      Draw_Tile_Projectiles(Projectile_List.front()->CurrentTile);
      int lit = 0;
      for (int t = 0; t < MAP_CELLS; ++t)
        if (Map_Tile[t].Light) {
          ++lit;
          lit_cells.insert(t);
          // The light is a single bit chosen by the glow, so glow 3 is stored as 8.
          EXPECT_EQ(Map_Tile[t].Light, 1 << c.glow) << c.name;
        }
      // At most one lit cell after each run means that the missile puts out the old cell when it
      // lights the next.
      EXPECT_LE(lit, c.glow ? 1 : 0) << c.name;
    }
    for (int t = 0; t < MAP_CELLS; ++t) ASSERT_EQ(Map_Tile[t].Light, 0) << c.name;
    if (c.glow) {
      EXPECT_GT(lit_cells.size(), 3u) << c.name;
    }
  }
}

TEST_F(ProjectileTest, AShotOverUndrawnCellsStillLands) {
  EntityPtr e = Launcher(10, 6, 20);
  TLinePlot::Create(e, e->Tile + 3, "");
  int frames = 0;
  while (!e->Proj_Impact && frames < 50) {
    Fly_Unseen_Projectiles();
    ++frames;
  }
  // The same 13 runs as the archer's drawn shot over three columns.
  EXPECT_EQ(frames, 13);
  // Drawn at its cell and then passed by the frame's end: one run only.
  Projectile_List.clear();
  e->Proj_Impact = 0;
  TLinePlot::Create(e, e->Tile + 3, "");
  Draw_Tile_Projectiles(e->Tile);
  const int x = Projectile_List.front()->x;
  Fly_Unseen_Projectiles();
  // A missile already moved by its cell's drawing is skipped at the frame's end; otherwise it
  // would fly at double speed.
  EXPECT_EQ(Projectile_List.front()->x, x);
}

TEST_F(ProjectileTest, OnlyTheArrowAndTheFireMissilesSoundAtLaunch) {
  plat::AudioInit("null");
  Reset_Sound_Effects();
  Sound_Folder = qtest::BinaryDir() + "/game/";
  for (auto [name, id, sound] : {std::tuple{"Arrow", 0, "proj_arrow"},
                                 {"", 10, ""},
                                 {"Fireball", 0, "proj_fireball"},
                                 {"Spear", 0, ""}}) {
    plat::ClearAudioLog();
    EntityPtr e = Launcher(id, 6, 20);
    // Launcher placed it relative to the map view, so all three fields are changed together to put
    // it on the player's cell.
    e->X = Player->X;
    e->Y = Player->Y;
    e->Tile = Player->Tile;
    TLinePlot::Create(e, e->Tile + 3, name);
    std::string heard;
    // Names are joined without folder or extension, so an extra sound would spoil the match too.
    for (const auto& a : plat::AudioLog()) heard += std::filesystem::path(a.Name).stem().string();
    EXPECT_EQ(heard, sound) << name;
  }
  Reset_Sound_Effects();
  plat::AudioShutdown();
}

// ---- Screen particles ----

TEST_F(EffectsTest, ScreenParticlesLiveByTheirPresets) {
  Sys.GameOption[2] = 1;
  for (int kind = 1; kind <= 11; ++kind) TScreenFX::Create(kind, 100, 100, 0);
  EXPECT_TRUE(TScreenFX::List.empty()) << "none at Low detail";
  Sys.GameOption[2] = 0;

  // The identification flash shrinks away after about 34 frames, well before 160.
  TScreenFX::Create(3, 100, 100, 0);
  int frames = 0;
  while (!TScreenFX::List.empty() && frames < 200) {
    TScreenFX::Draw();
    ++frames;
  }
  EXPECT_NEAR(frames, 34, 1);
  // The journal's sparkles wait unseen where they are, then fall.
  TScreenFX::Create(7, 0, 0, 0);
  ASSERT_EQ(TScreenFX::List.size(), 50u);
  for (const auto& p : TScreenFX::List) {
    EXPECT_GE(p->X, 754);
    EXPECT_LE(p->X, 786);
  }
  // A second owner keeps the particle readable whatever the list does. It also makes the count
  // below 2: this copy and the list's own.
  const auto first = TScreenFX::List.front();
  const float y = first->Y;
  plat::StartRecording();
  for (int f = 0; f < first->Birth; ++f) TScreenFX::Draw();
  plat::StopRecording();
  EXPECT_EQ(first->Y, y);
  EXPECT_EQ(first.use_count(), 2) << "still listed";
  TScreenFX::List.clear();
  // Kinds 4 and 8 start at their fixed places.
  TScreenFX::Create(4, 300, 300, 0);
  // The 300, 300 passed in is ignored by this kind.
  EXPECT_EQ(TScreenFX::List.front()->X, 30);
  EXPECT_EQ(TScreenFX::List.front()->Y, 570);
  TScreenFX::List.clear();
  TScreenFX::Create(8, 300, 300, 0);
  EXPECT_EQ(TScreenFX::List.front()->X, 598);
  EXPECT_EQ(TScreenFX::List.front()->Y, 8);
}

TEST_F(EffectsTest, ATakenIconFliesToTheTorchOrTheInventoryButton) {
  Item_Icons = Flat(42, 42, 240, Argb(255, 255, 255));
  auto box = std::make_shared<TTInfo>();
  Selected_Ext_Tile = box;
  // The icon decides the goal: 110 flies to x 600 and 37 to x 645, both starting from x 300.
  for (auto [icon, tx] : {std::pair{110, 600}, {37, 645}}) {
    TScreenFX::List.clear();
    box->Item[2] = std::make_shared<TItem>();
    box->Item[2]->Icon = icon;
    TScreenFX::Create(9, 300, 400, 2);
    ASSERT_EQ(TScreenFX::List.size(), 1u);
    const auto p = TScreenFX::List.front();
    EXPECT_EQ(p->Bitmap, -icon);
    EXPECT_EQ(p->Xspeed, float((tx - 300) / 15));
    // Whole-number division comes before the conversion: -381 / 15 is cut to -25, so after 15
    // frames the icon is at y 25, not 19.
    EXPECT_EQ(p->Yspeed, float((19 - 400) / 15));
    int frames = 0;
    plat::StartRecording();
    while (!TScreenFX::List.empty()) {
      TScreenFX::Draw();
      ++frames;
    }
    const auto calls = plat::StopRecording();
    EXPECT_EQ(frames, 15);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().Frame, icon);
    EXPECT_NEAR(calls.back().X, 300 + 15 * ((tx - 300) / 15), 1e-3);
  }
  // Guard: no container, an empty slot or a slot outside it flies nothing.
  TScreenFX::List.clear();
  // Slots 8 and -1 lie outside the container and slot 5 is empty. The last call names the filled
  // slot 2, but no container is selected.
  TScreenFX::Create(9, 0, 0, 8);
  TScreenFX::Create(9, 0, 0, -1);
  TScreenFX::Create(9, 0, 0, 5);
  Selected_Ext_Tile = nullptr;
  TScreenFX::Create(9, 0, 0, 2);
  EXPECT_TRUE(TScreenFX::List.empty());
}

TEST_F(EffectsTest, StarsRiseByLayerAndNewOnesComeFromTheBottom) {
  TPointStar::Kill();
  TPointStar::Add(50);
  ASSERT_EQ(TPointStar::StarField.size(), 50u);
  for (const auto& s : TPointStar::StarField) {
    EXPECT_EQ(s->LumB, 255 - 60 * s->Layer);
    EXPECT_GE(s->X, 1);
    EXPECT_LE(s->X, 800);
  }
  const auto s = TPointStar::StarField.front();
  const double y = s->Y;
  TPointStar::DrawStarField();
  // Nearer layers rise faster: 0.35 for layer 1, 0.3 for layer 2 and 0.25 for layer 3.
  EXPECT_NEAR(y - s->Y, s->Layer == 1 ? 0.35 : s->Layer == 2 ? 0.3 : 0.25, 1e-9);
  TPointStar::Kill();
  // Starting from an empty field, the drawing itself has to add the stars. Even the fastest rises
  // only 700 * 0.35 = 245 pixels, so none that began at the bottom has reached the top yet.
  for (int i = 0; i < 700; ++i) TPointStar::DrawStarField();
  EXPECT_GT(TPointStar::StarField.size(), 60u);
  EXPECT_LT(TPointStar::StarField.size(), 150u);
  for (const auto& st : TPointStar::StarField) EXPECT_LE(st->Y, 600);
}

}  // namespace

}  // namespace effects_test
