// The story's events on the world's own maps, from the scripts the maps carry: the
// pedestal in the Crux Hall, the guards the slain Chancellor calls, and the goblin
// rune pad under Bordertown. A map the world has not built yet skips its test.
#include <filesystem>

#include "../script/script_fixture.h"
#include "creatures/creation.h"
#include "script/special.h"
#include "support/world_fixture.h"
#include "world/level.h"
#include "world/mapfile.h"

namespace world_events_test {

namespace fs = std::filesystem;

namespace {

class WorldEvents : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    std::string error;
    ASSERT_TRUE(Load_Creature_Table(&error)) << error;
    Sys.Quest.fill(0);
    Sys.Narrative_Exp.fill(0);
    Wire_Map_Hooks();
    game_ = std::make_unique<qtest::TScratchGame>();
  }
  void TearDown() override {
    Entity_List.clear();
    game_.reset();
    ScriptTest::TearDown();
  }
  // Copies the world's built maps into the scratch game; false when one is missing.
  bool World_Maps(std::initializer_list<const char*> keys) {
    const std::string built = qtest::BinaryDir() + "/game/data/";
    for (const char* key : keys)
      for (const char* ext : {".map", ".ent", ".opq"}) {
        const std::string from = built + key + ext;
        if (!fs::exists(from)) return false;
        fs::copy_file(from, game_->Data(std::string(key) + ext),
                      fs::copy_options::overwrite_existing);
      }
    return true;
  }
  static int Count_ID(int id) {
    int n = 0;
    for (const EntityPtr& e : Entity_List) n += e->ID == id;
    return n;
  }
  std::unique_ptr<qtest::TScratchGame> game_;
};

TEST_F(WorldEvents, PedestalThenTheSixteenGuardsOnTheSpire) {
  if (!World_Maps({"bs"})) GTEST_SKIP() << "the Spire's map is not built yet";
  ASSERT_EQ(Load_Dungeon_Level("bs", 0), 1);
  ASSERT_EQ(Count_ID(90), 1);
  const TTInfoPtr pedestal = TTInfo::Get(9950);
  ASSERT_TRUE(pedestal);
  // Without the Crux the pedestal does nothing.
  Parse_Script(pedestal->Script, 9950, 0, 1);
  EXPECT_EQ(Count_ID(89), 0);
  Put(1, "Crux of Ages");
  Sys.Quest[56] = 1;
  Parse_Script(pedestal->Script, 9950, 0, 1);
  EXPECT_EQ(Sys.Quest[56], 9);
  EXPECT_EQ(Player_Inventory[1]->Description, "");
  EXPECT_EQ(Count_ID(90), 0);
  ASSERT_EQ(Count_ID(89), 1);
  EXPECT_EQ(Map_Tile[9950].Obj, 151);
  ASSERT_TRUE(TTInfo::Get(10154));
  EXPECT_EQ(TTInfo::Get(10154)->Script, "message(This portal has become inactive.)");

  // The sixteen cells the guards come to are free on the map as built.
  const int cells[] = {10734, 11035, 11235, 11434, 11431, 11432, 11332, 11533,
                       11436, 11535, 11635, 11834, 12134, 12035, 11735, 11536};
  for (int c : cells) {
    EXPECT_EQ(Map_Tile[c].Barrier, 0) << c;
    EXPECT_EQ(Map_Tile[c].Flag & (1 << TFLAG_ENTITY), 0) << c;
  }
  EXPECT_EQ(Special_Condition(9), 0);
  ASSERT_EQ(Count_ID(23), 16);
  for (int c : cells) {
    int here = 0;
    for (const EntityPtr& e : Entity_List) here += e->ID == 23 && e->Tile == c;
    EXPECT_EQ(here, 1) << c;
  }
}

TEST_F(WorldEvents, RunePadCarriesThePlayerToTheUpperCityOnceTheAlembicWakes) {
  if (!World_Maps({"14_basement", "51"})) GTEST_SKIP() << "the cellar or the city is not built yet";
  ASSERT_EQ(Load_Dungeon_Level("14_basement", 0), 1);
  const TTInfoPtr pad = TTInfo::Get(4316);
  ASSERT_TRUE(pad);
  // Cold runes: nothing happens.
  Parse_Script(pad->Script, 4316, 0, 1);
  EXPECT_EQ(Map_Filename, "14_basement");
  // The alembic's four ingredients set quest 26 to 2; the pad then carries the player.
  Sys.Quest[26] = 2;
  Input("", 200);
  Parse_Script(pad->Script, 4316, 0, 1);
  EXPECT_EQ(Map_Filename, "51");
  EXPECT_EQ(Player->Tile, 15220);
  EXPECT_EQ(Sys.Narrative_Exp[47], 1);
}

// The dark ending from the Umbral Mirror as the abbey's map carries it: stepping back
// keeps the Crux, "Do it" gives it to the mirror and ends the game.
TEST_F(WorldEvents, UmbralMirrorTakesTheCruxAndEndsTheGame) {
  if (!World_Maps({"shadowmirk_l1"})) GTEST_SKIP() << "the abbey's map is not built yet";
  ASSERT_EQ(Load_Dungeon_Level("shadowmirk_l1", 0), 1);
  const TTInfoPtr mirror = TTInfo::Get(5250);
  ASSERT_TRUE(mirror);
  Parse_Script(mirror->Script, 5250, 0, 1);  // without the Crux: no question at all
  EXPECT_EQ(plat::Harness_FrameCount(), 0);
  Put(1, "Crux of Ages");
  Input("1 char s\n", 50);  // "Step back"
  Parse_Script(mirror->Script, 5250, 0, 1);
  EXPECT_EQ(Player_Inventory[1]->Description, "Crux of Ages");
  Input("1 char d\n", 400);  // "Do it"
  plat::UseVirtualClock(16);
  EXPECT_THROW(Parse_Script(mirror->Script, 5250, 0, 1), plat::TQuitRequest);
  EXPECT_EQ(Player_Inventory[1]->Description, "");
  EXPECT_GE(Played("insanity"), 1);
  plat::UseRealClock();
}

}  // namespace

}  // namespace world_events_test
