// Quick travel, camping and the start of a new game on the fixture start map.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/item.h"
#include "items/item_sheet.h"
#include "platform/audio.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "world/camp.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/new_game.h"
#include "world/quick_travel.h"
#include "world/tile.h"

namespace journey_test {

namespace {

// Puts each test on map "35" with a ready, healthy, peaceful player, an open travel menu and no
// creatures or log lines. googletest builds a new fixture object for every test, so what one test
// changes must be put back through the globals reset here.
class Journey : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Register_Embedded_Files(); }
  void SetUp() override {
    qtest::Reset_World(0);
    plat::AudioInit("null");
    Wire_Map_Hooks();
    Init_Player_Inventory();
    Player->Alignment = ALIGN_PEACEFUL;
    Player->Current_HP = Player->MAX_HP = 10;
    // A fatal failure here makes googletest skip the test body, so no test runs on a map that did
    // not load.
    ASSERT_EQ(Load_Dungeon_Level("35", 0), 1);
    // Both lists are emptied after the load: creatures from the map could trigger the refusal for
    // nearby enemies, and loading can add lines that a test would mistake for its own.
    Entity_List.clear();
    Message_List.clear();
    Sys.STAGE = 1;
    Player->Action = ACTION_READY;
    // 0x1FE sets bits 1 to 8. Bit n marks place n as discovered: clearing bit 2 leaves 0x1FA, and
    // QuickTravel(2) is then refused.
    Sys.QuickTravel = 0x1FE;
    Sys.QTMenu = 1;
  }
  void TearDown() override {
    Entity_List.clear();
    plat::Harness_Reset();
  }
  static std::string Newest() {
    return Message_List.empty() ? std::string() : Message_List.front()->TextLine;
  }
  qtest::TScratchGame game_;
};

struct TRefusal {
  const char* What;
  // Changes the globals just before the journey is tried, on top of a state in which nothing else
  // should refuse it.
  std::function<void()> Set;
  const char* Message;  // "" none
};

TEST_F(Journey, QuickTravelRefusesInItsOrder) {
  const TRefusal cases[] = {
      {"undiscovered", [] { Sys.QuickTravel = 0x1FE & ~(1 << 2); }, ""},
      {"city wins over poison and burden",
       [] {
         // Three reasons hold at once, yet only the city's message is expected, so the map has to
         // be checked before burden and poison.
         Map_Filename = "52";
         Player->FLAG_OVERBURD = 1;
         Player->Effect[EFFECT_POISONED] = 5;
       },
       "It is too dangerous to Quick Travel within Rerizuva. You must make your way to the "
       "Southern Gate or use a Goblin teleporter."},
      {"crucible in a quick slot",
       [] {
         Player_Inventory[88] = TItem::New();
         Player_Inventory[88]->Description = "Ceramic Crucible";
       },
       "You cannot Quick Travel while carrying the Ceramic Crucible."},
      {"indoors", [] { Sys.Map_Outdoors = 0; },
       "You cannot Quick Travel while inside a dungeon. Find the exit and then you may Quick "
       "Travel."},
      {"an angered person near",
       [] {
         auto e = qtest::Hand_Made_Creature(Player->Tile + 2);
         e->Alignment = ALIGN_ANGERED;
       },
       "You cannot Quick Travel when enemies are near!"},
      {"overburdened", [] { Player->FLAG_OVERBURD = 1; },
       "You cannot Quick Travel when you are overburdened!"},
      {"poisoned", [] { Player->Effect[EFFECT_POISONED] = 1; },
       "You cannot Quick Travel while poisoned! Seek aid before traveling."},
      {"mid-action", [] { Player->Action = 2; }, ""},
  };
  const int home = Player->Tile;
  for (const TRefusal& c : cases) {
    // The cases share one world, so everything a case may change is restored first. A crucible
    // left in slot 88, for example, would decide the outcome of later cases.
    Sys.Map_Outdoors = 1;
    Map_Filename = "35";
    Player->FLAG_OVERBURD = 0;
    Player->Effect[EFFECT_POISONED] = 0;
    Player->Action = ACTION_READY;
    Player_Inventory[88].reset();
    Entity_List.clear();
    Message_List.clear();
    Sys.QuickTravel = 0x1FE;
    Sys.QTMenu = 1;
    c.Set();
    QuickTravel(2);
    EXPECT_EQ(Sys.QTMenu, 0) << c.What;
    EXPECT_EQ(Newest(), c.Message) << c.What;
    EXPECT_EQ(Player->Tile, home) << c.What;
  }
}

TEST_F(Journey, NeighboursThatDoNotStopAJourney) {
  auto peaceful = qtest::Hand_Made_Creature(Player->Tile + 1);
  peaceful->Alignment = ALIGN_PEACEFUL;
  auto far = qtest::Hand_Made_Creature(Player->Tile + 9);  // exactly nine columns away
  far->Alignment = ALIGN_HOSTILE;
  const int turns = Sys.TGTurns;
  QuickTravel(3);
  // Tile numbers are column + 100 * row, so 2706 is column 6 on row 27.
  EXPECT_EQ(Player->Tile, 2706) << "same map: placed directly";
  EXPECT_EQ(Map_Tile[2706].Barrier, BARRIER_PLAYER);
  EXPECT_EQ(Sys.TGTurns, turns) << "no minute passes";
  EXPECT_EQ(Sys.QTMenu, 1) << "the menu stays open";
  EXPECT_EQ(Newest(), "Quick Traveling to Grimmhold East...");
}

TEST_F(Journey, AnotherMapIsEnteredOnThePlacesCellOrNotAtAll) {
  std::string error;
  TMapData other;
  ASSERT_TRUE(Load_Map_Data("fixture", other, error)) << error;
  const int turns = Sys.TGTurns;
  std::filesystem::remove(game_.Data("14.map"));  // Bordertown cannot be read
  QuickTravel(2);
  EXPECT_EQ(Map_Filename, "35");
  EXPECT_EQ(Sys.TGTurns, turns) << "a failed journey passes no time";
  EXPECT_EQ(Sys.QTMenu, 0);

  // Standing on another map makes "35" a real change of map, unlike the direct placement within
  // one map.
  ASSERT_EQ(Load_Dungeon_Level("fixture", 1), 1);
  // Set by hand after the load, since an indoor map would refuse the journey before any travel.
  Sys.Map_Outdoors = 1;
  Entity_List.clear();
  QuickTravel(1);
  EXPECT_EQ(Map_Filename, "35");
  EXPECT_EQ(Player->Tile, 4071);
  // The count was taken before the failed attempt, so the two journeys together cost one turn,
  // spent by the successful one.
  EXPECT_EQ(Sys.TGTurns, turns + 1);
}

TEST(CampEncounter, CellsFitForACreature) {
  qtest::Reset_World(5050);
  struct {
    int X, Y, Base;
    bool Fit;
  } cases[] = {{52, 50, 124, true}, {52, 50, 125, false}, {52, 50, 83, false},  {52, 50, 1, false},
               {52, 50, 82, true},  {-1, 51, 10, false},  {100, 49, 10, false}, {0, 0, 10, false}};
  for (const auto& c : cases) {
    // Every cell gets the same base, so the answer cannot depend on which cell is looked up.
    for (auto& t : Map_Tile) t.Base = c.Base;
    EXPECT_EQ(Camp_Encounter_Cell_Fit(c.X, c.Y), c.Fit) << c.X << "," << c.Y << " base " << c.Base;
  }
  // The levels sit at the edges of the encounter bands, and each is drawn 30 times because the
  // result may vary. The checks accept any permitted result without requiring that each one turns
  // up.
  for (int level : {1, 4, 5, 9, 12, 13, 40}) {
    for (int n = 0; n < 30; ++n) {
      // Zeroed for every draw, so a draw that sets no creature fails: id 0 is in none of the
      // accepted sets.
      int id = 0, count = 0;
      Camp_Encounter_Draw(level, id, count);
      if (level <= 2) {
        EXPECT_TRUE(id == 1 || id == 2);
      }
      if (level == 4) {
        EXPECT_TRUE((id == 2 || id == 4) && count >= 3 && count <= 4);
      }
      if (level == 5) {
        EXPECT_TRUE(id == 14 && count >= 1 && count <= 3);
      }
      if (level >= 9 && level <= 12) {
        EXPECT_TRUE(id == 9 || id == 10);
      }
      if (level >= 13) {
        EXPECT_TRUE(id == 22 && count >= 2 && count <= 3);
      }
    }
  }
}

TEST_F(Journey, CampingSitesAreRefusedWithTheirReasons) {
  Map_Tile[Player->Tile + 1].Obj = 5;
  Player_Camp();
  EXPECT_EQ(Newest(),
            "It seems you may not have enough room to pitch your tent here. Find a location with "
            "more free space before camping.");
  // The previous obstacle is removed first, otherwise the lack of room could hide the wet ground.
  Map_Tile[Player->Tile + 1].Obj = 0;
  Map_Tile[Player->Tile + 1].Barrier = 0;
  Map_Tile[Player->Tile + 1].Base = 125;
  Player_Camp();
  EXPECT_EQ(Newest(),
            "This area is a bit too wet to pitch your tent. Find a drier location for a campsite.");
  Map_Tile[Player->Tile + 1].Base = 124;
  // 300 tiles on is three rows down in the same column. Even a peaceful creature at that distance
  // prevents camping here.
  auto person = qtest::Hand_Made_Creature(Player->Tile + 300);
  person->Alignment = ALIGN_PEACEFUL;
  person->Mobility = 1;
  Player_Camp();
  EXPECT_NE(Newest().find("sense of uneasiness"), std::string::npos);
  EXPECT_EQ(GUI_Camping, 0);
}

}  // namespace

}  // namespace journey_test
