// Whole frames of the fixture map compared with reference pictures. The world view
// (0, 0)-(569, 447) may differ in at most 0.1 % of its pixels by more than 2 in a
// channel. QUENDRAL_UPDATE_GOLDEN=1 rewrites the references in tests/view/golden/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/startup.h"
#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "resources/archives.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/figure.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/tile.h"

namespace golden_test {

namespace {

// Only this part of the screen is grabbed and compared, so panels outside it cannot fail a test
// here.
constexpr int VIEW_W = 570, VIEW_H = 448;

// Each test changes the state that SetUp leaves and then calls Check once. GoogleTest builds a new
// fixture object for every test, so game_ exists before SetUp runs and outlives TearDown.
class GoldenFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Register_Embedded_Files(); }
  void SetUp() override {
    // A failed assertion here skips the test body, but GoogleTest still calls TearDown, so
    // End_Game_View also runs after a start that did not succeed.
    ASSERT_TRUE(qtest::Start_Game_View());
    ASSERT_EQ(Load_Dungeon_Level("fixture", 0), 1)
        << (Message_List.empty() ? "" : Message_List.front()->TextLine);
    qtest::Still_View();
    // Set after the level is loaded, so that every picture starts from the same facing and hit
    // points.
    Player->Facing = 3;
    Player->Current_HP = 10;
  }
  void TearDown() override { qtest::End_Game_View(); }

  // Edits the item already in the slot and does not create one, so the slot must be filled
  // beforehand.
  static void Wield(int slot, const char* name, int skill, int icon = 0) {
    auto& it = Player_Inventory[std::size_t(slot)];
    it->Description = name;
    it->Skill_Req = skill;
    it->Icon = icon;
  }

  // Draws one frame and compares its world view with the reference `name`.
  static void Check(const std::string& name) {
    Draw_Game_Screen();
    auto got = plat::GrabPixmap(0, 0, VIEW_W, VIEW_H);
    ASSERT_TRUE(got);
    const std::string path = qtest::SourceDir() + "/tests/view/golden/" + name + ".png";
    const char* update = std::getenv("QUENDRAL_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites a reference. The function then returns without comparing,
    // so such a run says nothing about whether the picture is right.
    if (update && std::string(update) == "1") {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      ASSERT_TRUE(plat::SavePixmapPNG(got, path)) << path;
      return;
    }
    auto want = plat::LoadPixmap(path);
    ASSERT_TRUE(want) << "no reference " << path << " (QUENDRAL_UPDATE_GOLDEN=1 writes it)";
    // The loop below uses one index for both pictures, so the sizes must agree before any pixel is
    // read.
    ASSERT_EQ(want->Width, VIEW_W);
    ASSERT_EQ(want->Height, VIEW_H);
    int off = 0;
    for (std::size_t i = 0; i < got->Pixels.size(); ++i) {
      const uint32_t a = got->Pixels[i], b = want->Pixels[i];
      // The three shifts pick the colour channels and leave the top byte out. A difference of 2
      // passes and 3 counts; the break makes a pixel count once even if all its channels differ.
      for (int sh : {0, 8, 16})
        if (std::abs(int(a >> sh & 255) - int(b >> sh & 255)) > 2) {
          ++off;
          break;
        }
    }
    // Integer division makes the limit 255 of the 255360 pixels.
    EXPECT_LE(off, VIEW_W * VIEW_H / 1000) << name << ": pixels off";
    if (off > VIEW_W * VIEW_H / 1000)
      plat::SavePixmapPNG(got, qtest::BinaryDir() + "/golden-" + name + "-got.png");
  }

  qtest::TScratchGame game_;  // data/ holds the fixture maps

  // Returns the first match in list order, or null when nobody stands on the tile.
  static EntityPtr Creature_On(int tile) {
    for (const EntityPtr& e : Entity_List)
      if (e->Tile == tile) return e;
    return nullptr;
  }
};

TEST_F(GoldenFrame, DayArmedWithACreatureHighlighted) {
  Wield(SLOT_WEAPON, "Longsword", 23);
  Overlay_Update();
  // Tiles are numbered row * 100 + column, so this is 17830: row 178, column 30.
  const int tile = 178 * 100 + 30;
  // Without this check the last comparison could pass with null on both sides.
  ASSERT_TRUE(Creature_On(tile));
  Pointer->Tile = tile;
  Pointer->Focus = FOCUS_MAP;  // over the map view, where highlights survive the frame
  Check("day_armed_highlight");
  EXPECT_EQ(HL_Entity, Creature_On(tile));
}

TEST_F(GoldenFrame, NightSconceTorchFireAndWater) {
  Sys.Map_Coloration = 0x001932;
  Player->Light = 1 << LIGHT_TORCH;
  Player->LightR = 180;
  Player->LightG = 150;
  Player->LightB = 110;
  Player->Light_Falloff = 1.2f;
  Overlay_Update();
  // Both names are bit numbers, hence the shifts; the OR keeps whatever the map already set on
  // that tile.
  Map_Tile[176 * 100 + 34].Flag |= 1 << TFLAG_BURNING;
  Map_Tile[176 * 100 + 34].Light |= 1 << TLIGHT_WARM;
  Check("night_sconce_torch_fire_water");
}

TEST_F(GoldenFrame, LowDetailMidStepShifted) {
  Sys.GameOption[2] = 1;
  Sys.RendXmin = 2;
  Sys.RendXmax = 13;
  Sys.RendYmin = 2;
  Sys.RendYmax = 39;
  Sys.RendXOffset = 70;
  Player->Travel_Dir = 3;
  Player->Frame = 4;
  // The half pixel makes the reference also depend on how a fractional slide is placed.
  MapSlideX = -20.5f;
  MapSlideY = 0;
  Check("low_detail_step_shifted");
}

TEST_F(GoldenFrame, FogHalfFadedWithDeveloperTintsAndOilPreview) {
  Sys.Map_Fog = 1;
  Sys.FogFade = 0.5f;
  Fog_Map = plat::LoadImage(GFXpath + "ATMOS_Fog.png");
  ASSERT_TRUE(Fog_Map);
  GFX_Offset_X = 120;
  Sys.DEVHELP = 1;
  Sys.ForceAttack = 1;
  Wield(SLOT_WEAPON, "Demon Oil II", 24);
  Pointer->Tile = 176 * 100 + 36;
  Check("fog_tints_oil");
}

}  // namespace

}  // namespace golden_test
