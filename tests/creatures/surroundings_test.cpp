// Facing, the neighbour cells, what the player notices on arriving, hiding in shadow
// and carried light.
#include "creatures/surroundings.h"

#include <gtest/gtest.h>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "script/script.h"
#include "support/world_fixture.h"
#include "ui/messages.h"
#include "view/screen_fx.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace surroundings_test {

namespace {

// Puts the player on cell 5050 of a fresh world for each test. A cell number is row x 100 +
// column, so this is row 50, column 50, and the tests write neighbours as offsets: 1 is a column,
// 200 is two rows.
class Surroundings : public ::testing::Test {
 protected:
  void SetUp() override { qtest::Reset_World(5050); }

  static int Count_Message(const std::string& text) {
    int n = 0;
    for (const auto& line : Message_List)
      if (line->TextLine == text) ++n;
    return n;
  }
  // Marks the cell and adds its record to Ext_Tile_List; the two belong together. The returned
  // pointer shares the record in the list, so a test can still fill in a script and later read
  // what the check changed. Trap 0 makes a cell with a script and no trap.
  static TTInfoPtr Trap_At(int tile, int trap, int code = TC_STEP_TRIGGER) {
    Map_Tile[tile].Tile_Code = code;
    auto rec = std::make_shared<TTInfo>();
    rec->Tile = tile;
    rec->Trap = trap;
    Ext_Tile_List.push_back(rec);
    return rec;
  }
};

// Entry 0 is the own cell; 1 to 8 go clockwise from north. Rows are staggered, so straight north
// is two rows up (250 to 50), and the diagonals depend on parity: north-east of 250 is 150, but of
// 351 it is 252. Results below 0 become 0, as for cell 10, where north would be -190.
TEST_F(Surroundings, NeighboursByRowParityAndClampedAtTheTop) {
  struct {
    int Tile;
    std::array<int, 9> Expected;
  } cases[] = {
      {250, {250, 50, 150, 251, 350, 450, 349, 249, 149}},
      {351, {351, 151, 252, 352, 452, 551, 451, 350, 251}},
      {10, {10, 0, 0, 11, 110, 210, 109, 9, 0}},
  };
  for (const auto& c : cases) {
    Player->Tile = c.Tile;
    Player->Y = c.Tile / 100;
    Player->UpdateZones();
    EXPECT_EQ(Player->AreaTile, c.Expected) << c.Tile;
  }
}

TEST_F(Surroundings, FacingTurnsTowardsACell) {
  // Facing uses the numbering of the neighbour cells: four rows up is north, 1, and three columns
  // to the right is east, 3.
  Player->Face(5050 - 400);
  EXPECT_EQ(Player->Facing, 1);
  Player->Face(5050 + 3);
  EXPECT_EQ(Player->Facing, 3);
  Player->Face(5050);
  EXPECT_EQ(Player->Facing, 7) << "its own cell";
}

TEST_F(Surroundings, ATrapUnderFootSpringsSeenOrNot) {
  for (int discovered : {0, 1}) {
    // The first pass has sprung its trap and left a message, so the second needs a clean world to
    // count exactly one.
    SetUp();
    auto rec = Trap_At(5050, 2);
    rec->Discovered = discovered;
    Player->AreaCheck();
    EXPECT_EQ(Count_Message("A trap has been sprung! [Bixby's Noxious Cloud]"), 1) << discovered;
    EXPECT_EQ(rec->Trap, 0) << "sprung traps are removed";
  }
}

TEST_F(Surroundings, TwoNeighbouringTrapsAreSpottedEachWithItsMessageButNotTwoCellsAway) {
  Player->NET_SKILL[SKILL_SPOT_HIDDEN] = 30;  // every roll succeeds
  auto east = Trap_At(5051, 3);
  auto west = Trap_At(5049, 6);
  // Two columns away and so not among the eight neighbours; even a certain success must leave it
  // alone.
  auto far = Trap_At(5052, 3);
  Map_Tile[5049].Obj = 40;
  // Set so that the check can be seen to end continuous walking when a trap is found.
  Sys.ConstWalk = 1;
  Player->AreaCheck();
  EXPECT_EQ(Count_Message("You have discovered a trap nearby!"), 2);
  EXPECT_EQ(east->Discovered, 1);
  EXPECT_EQ(west->Discovered, 1);
  EXPECT_EQ(far->Discovered, 0);
  EXPECT_TRUE(Map_Tile[5051].Flag & (1 << TFLAG_TRAP_SEEN));
  EXPECT_EQ(Map_Tile[5051].Base_Decal, 54) << "a bare plate is drawn armed";
  EXPECT_EQ(Map_Tile[5049].Base_Decal, 0) << "an object keeps its picture";
  EXPECT_EQ(Sys.ConstWalk, 0);
  // Known traps are not announced again.
  Player->AreaCheck();
  EXPECT_EQ(Count_Message("You have discovered a trap nearby!"), 2);
}

TEST_F(Surroundings, StepTriggersRunUnderFootAndNearScriptsBeside) {
  Trap_At(5050, 0)->Script = "under";
  Trap_At(5051, 0)->Script = "beside, but a step trigger";
  Trap_At(5049, 0, TC_NEAR_SCRIPT)->Script = "near";
  Trap_At(5050 - 200, 0, TC_NEAR_SCRIPT)->Script = "near too";
  Player->AreaCheck();
  std::vector<std::string> ran;
  for (const auto& call : Script_Log()) {
    ran.push_back(call.Script);
    EXPECT_EQ(call.AllowNarrative, 1);
  }
  // The own cell comes first, then the neighbours in clockwise order: north is 1 and west is 7,
  // although the west record was added earlier. A step trigger beside the player stays silent.
  EXPECT_EQ(ran, (std::vector<std::string>{"under", "near too", "near"}));
}

// North is visited before west, so the west trap shows whether the loop went on after the script.
// If the map has been replaced, the neighbour cells refer to the old one, and the check must end
// there.
TEST_F(Surroundings, AMapChangedByAScriptEndsTheCheck) {
  // The script in the north cell takes the player to a map that is not there; the
  // check goes on. Then one that is there: the later neighbours are not looked at.
  Player->NET_SKILL[SKILL_SPOT_HIDDEN] = 30;
  Trap_At(5050 - 200, 0, TC_NEAR_SCRIPT)->Script = "map nowhere";
  auto west = Trap_At(5049, 3);
  Player->AreaCheck();
  EXPECT_EQ(west->Discovered, 1);
  // Has to exist before the second script runs and live until the end of the test, so that the map
  // named fixture can be loaded.
  qtest::TScratchGame game;
  SetUp();
  Player->NET_SKILL[SKILL_SPOT_HIDDEN] = 30;
  Trap_At(5050 - 200, 0, TC_NEAR_SCRIPT)->Script = "map fixture";
  west = Trap_At(5049, 3);
  Player->AreaCheck();
  EXPECT_EQ(Map_Filename, "fixture");
  // The test's own pointer keeps the record alive even if loading the map empties the list.
  EXPECT_EQ(west->Discovered, 0);
}

struct THideCase {
  const char* What;
  int Skill, NetSkill, Light, Trees, Shader, BaseShader;
  int Hidden;
};
class Hiding : public Surroundings, public ::testing::WithParamInterface<THideCase> {};
// The base skill must be above 0 even where the net skill is 10. With that and two trees, a grey
// of 0x37 = 55 still hides and 0x38 = 56 does not. A torch, lantern or flame gives the player away
// even on a black cell. With cat's eyes alone BaseShader is judged in place of Shader: 0x10 = 16
// hides although the lit cell is white.
TEST_P(Hiding, HiddenWhenDarkEnoughForTheSkill) {
  const THideCase& c = GetParam();
  Player->SKILL[SKILL_HIDE_SHADOWS] = c.Skill;
  Player->NET_SKILL[SKILL_HIDE_SHADOWS] = c.NetSkill;
  Player->Light = c.Light;
  // Reads the neighbour cells of the starting position, so the trees have to be placed while
  // AreaTile still belongs to the player's cell.
  for (int d = 1; d <= c.Trees; ++d) Map_Tile[Player->AreaTile[d]].Obj = 110;
  Map_Tile[5050].Shader = c.Shader;
  Map_Tile[5050].BaseShader = c.BaseShader;
  // Starts from the opposite of the expected value, so the case fails if the check leaves the flag
  // untouched.
  Player->FLAG_HIDDEN = 1 - c.Hidden;
  Player->Check_HideInShadow();
  EXPECT_EQ(Player->FLAG_HIDDEN, c.Hidden) << c.What;
}
INSTANTIATE_TEST_SUITE_P(
    Table, Hiding,
    ::testing::Values(THideCase{"no skill, pitch dark", 0, 10, 0, 0, 0, 0, 0},
                      THideCase{"two trees, lum 55", 5, 10, 0, 2, 0x373737, 0, 1},
                      THideCase{"two trees, lum 56", 5, 10, 0, 2, 0x383838, 0, 0},
                      THideCase{"torch", 5, 10, 1 << LIGHT_TORCH, 2, 0, 0, 0},
                      THideCase{"lantern", 5, 10, 1 << LIGHT_LANTERN, 2, 0, 0, 0},
                      THideCase{"flame", 5, 10, 1 << LIGHT_FLAME, 2, 0, 0, 0},
                      THideCase{"cat's eyes glow left out", 5, 10, 1 << LIGHT_CATS_EYES, 0,
                                0xFFFFFF, 0x101010, 1},
                      THideCase{"cat's eyes and amulet: glow counts", 5, 10,
                                (1 << LIGHT_CATS_EYES) | (1 << 5), 0, 0xFFFFFF, 0x101010, 0}));

// Colour and falloff follow different rules when lights are combined. With torch and cat's eyes,
// red stays at 160, the same as for a torch alone in the test below. With no light at all a faint
// bluish glow remains.
TEST_F(Surroundings, CarriedLightTakesTheBrightestColourAndTheLastFalloff) {
  struct {
    int Light;
    int R, G, B;
    float Falloff;
  } cases[] = {
      {0, 8, 10, 20, 0.75f},
      {(1 << LIGHT_TORCH) | (1 << LIGHT_LANTERN), 230, 220, 210, 0.76f},
      {(1 << LIGHT_TORCH) | (1 << LIGHT_CATS_EYES), 160, 150, 125, 0.62f},
      {1 << LIGHT_FLAME, 240, 120, 60, 0.92f},
  };
  for (const auto& c : cases) {
    Player->Light = c.Light;
    Player->Adjust_Light();
    EXPECT_EQ(Player->LightR, c.R) << c.Light;
    EXPECT_EQ(Player->LightG, c.G) << c.Light;
    EXPECT_EQ(Player->LightB, c.B) << c.Light;
    EXPECT_FLOAT_EQ(Player->Light_Falloff, c.Falloff) << c.Light;
  }
}

// Lighting a torch twice leaves one torch bit; putting out an unlit torch changes no
// light but still sounds and shows a frame.
TEST_F(Surroundings, TorchesLightOnceAndGoOutQuietlyWhenUnlit) {
  Player->TorchOn();
  Player->TorchOn();
  EXPECT_EQ(Player->Light, 1 << LIGHT_TORCH);
  EXPECT_EQ(Player->LightR, 160);
  EXPECT_EQ(TScreenFX::Last_Created, 8) << "the flash of lighting";
  EXPECT_EQ(Sys.TGTicks, 2) << "one frame each";
  Player->TorchOff();
  EXPECT_EQ(Player->Light, 0);
  EXPECT_EQ(Player->LightR, 8);
  Player->TorchOff();
  EXPECT_EQ(Player->Light, 0);
  EXPECT_EQ(Sys.TGTicks, 4);
  bool on = false, off = false;
  // Both names are searched for in the whole cache, so neither order nor repeats matter.
  for (const TSoundElement& e : SoundCache) {
    on |= e.file == "SFX_TorchOn";
    off |= e.file == "SFX_TorchOff";
  }
  EXPECT_TRUE(on);
  EXPECT_TRUE(off);
  // No torch is lit here, yet TorchOff still runs the hiding check, and the lantern makes it clear
  // the flag.
  Player->Light = 1 << LIGHT_LANTERN;
  Player->SKILL[SKILL_HIDE_SHADOWS] = 5;
  Player->FLAG_HIDDEN = 1;
  Player->TorchOff();
  EXPECT_EQ(Player->FLAG_HIDDEN, 0) << "hiding is judged again";
}

}  // namespace

}  // namespace surroundings_test
