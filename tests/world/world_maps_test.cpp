// The world's maps as the game loads them: every map enters, quick travel lands beside
// its stone, and every edge band and portal lands where the next map is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/harness.h"
#include "resources/archives.h"
#include "script/script.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "ui/messages.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/quick_travel.h"
#include "world/tile.h"

namespace world_maps_test {

namespace {

namespace fs = std::filesystem;

// The keys of the world's map sources: every map that is authored is checked.
std::vector<std::string> World_Keys() {
  std::vector<std::string> keys;
  for (const auto& f : fs::directory_iterator(qtest::SourceDir() + "/content/maps/world")) {
    if (f.path().extension() == ".qmap") keys.push_back(f.path().stem().string());
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

class WorldMaps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Register_Embedded_Files(); }
  void SetUp() override {
    // The world's maps in place of the test maps of the same keys.
    for (const auto& f : fs::directory_iterator(qtest::WorkDir() + "/data")) {
      const std::string ext = f.path().extension().string();
      if (ext == ".map" || ext == ".ent" || ext == ".opq") {
        fs::copy_file(f.path(), game_.Data(f.path().filename().string()),
                      fs::copy_options::overwrite_existing);
      }
    }
    qtest::Reset_World(0);
    plat::AudioInit("null");
    Wire_Map_Hooks();
    Init_Player_Inventory();
    Player->Alignment = ALIGN_PEACEFUL;
    Player->Current_HP = Player->MAX_HP = 10;
  }
  void TearDown() override {
    Entity_List.clear();
    plat::Harness_Reset();
  }
  static bool Built(const std::string& key) {
    return fs::exists(qtest::WorkDir() + "/data/" + key + ".map");
  }
  // Enters a map with the player on `tile` (0: the start cell), as in play.
  static void Enter(const std::string& key, int tile) {
    ASSERT_EQ(Load_Dungeon_Level(key, 0), 1) << key;
    Entity_List.clear();
    if (tile) Parse_Script("move_player " + std::to_string(tile), 0, 0, 0);
    ASSERT_EQ(Player->Tile, tile ? tile : Player->Tile);
  }
  qtest::TScratchGame game_;
};

TEST_F(WorldMaps, EveryMapLoadsOntoItsWalkableStart) {
  const std::vector<std::string> keys = World_Keys();
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(Built(key)) << "the build compiles every world source";
    Message_List.clear();
    ASSERT_EQ(Load_Dungeon_Level(key, 0), 1);
    EXPECT_EQ(Map_Filename, key) << "the header's key is the file name";
    EXPECT_EQ(Map_Tile[Player->Tile].Barrier, BARRIER_PLAYER);
    for (const auto& m : Message_List) EXPECT_NE(m->style, MSG_RED) << m->TextLine;
    // Nothing may stand on cell 0 and every creature of the file was placed.
    EXPECT_EQ(TTInfo::Get(0), nullptr);
    for (const EntityPtr& e : Entity_List) {
      EXPECT_TRUE(e->X >= 1 && e->X <= 98 && e->Y >= 1 && e->Y <= 198) << e->ID;
    }
  }
}

TEST_F(WorldMaps, QuickTravelLandsBesideEachStone) {
  int checked = 0;
  for (int n = 1; n <= 8; ++n) {
    const TQuickTravelPlace& place = QT_Places[n];
    SCOPED_TRACE(place.Name);
    if (!Built(place.Map)) continue;  // a map still to be authored
    // Set out from the start of the first world map, by day, with every place known.
    Enter("35", 0);
    Sys.Map_Outdoors = 1;
    Sys.QuickTravel = 0x1FE;
    Sys.QTMenu = 1;
    Sys.STAGE = 1;
    Player->Action = ACTION_READY;
    Message_List.clear();
    QuickTravel(n);
    ASSERT_EQ(Map_Filename, place.Map)
        << (Message_List.empty() ? "" : Message_List.front()->TextLine);
    ASSERT_EQ(Player->Tile, place.Cell)
        << (Message_List.empty() ? "" : Message_List.front()->TextLine);
    EXPECT_EQ(Map_Tile[place.Cell].Obj, 0);
    EXPECT_EQ(Map_Tile[place.Cell].Tile_Code, 0);
    int stones = 0;
    for (int d = 1; d <= 8; ++d) {
      const TTInfoPtr rec = TTInfo::Get(Neighbour_Tile(place.Cell, d));
      if (rec && rec->Script == "activate_qt " + std::to_string(n) &&
          Map_Tile[rec->Tile].Tile_Code == 16 && Map_Tile[rec->Tile].Barrier == BARRIER_SOLID) {
        ++stones;
      }
    }
    EXPECT_EQ(stones, 1) << "its stone stands next to the arrival cell";
    ++checked;
  }
  EXPECT_EQ(checked, 8);
}

// An edge band: where the player can leave one map and where he arrives on the other.
struct TEdge {
  const char* From;
  int Dir;     // -1 north, -2 east, -3 south, -4 west (the arrival rule)
  int Lo, Hi;  // the band: columns (north, south) or rows (east, west)
  const char* To;
};

TEST_F(WorldMaps, EdgeBandsLandOnOpenGroundAndNothingElseLeaves) {
  const TEdge edges[] = {
      {"35", -4, 26, 28, "34"},   {"34", -2, 26, 28, "35"},   {"35", -1, 60, 66, "14"},
      {"14", -3, 60, 66, "35"},   {"35", -2, 60, 66, "22"},   {"22", -4, 60, 66, "35"},
      {"14", -2, 110, 116, "32"}, {"32", -4, 110, 116, "14"}, {"14", -1, 46, 52, "52"},
      {"52", -3, 46, 52, "14"},   {"34", -1, 20, 26, "43"},   {"43", -3, 20, 26, "34"},
      {"34", -3, 40, 46, "44"},   {"44", -1, 40, 46, "34"},   {"32", -3, 60, 66, "22"},
      {"22", -1, 60, 66, "32"},
  };
  for (const TEdge& e : edges) {
    SCOPED_TRACE(std::string(e.From) + " -> " + e.To);
    if (!Built(e.From) || !Built(e.To)) continue;
    ASSERT_EQ(Load_Dungeon_Level(e.From, 0), 1);
    const bool across = e.Dir == -1 || e.Dir == -3;  // the band runs along a row
    // The exit lines of that side: only band cells are open there.
    std::vector<int> lines;
    if (e.Dir == -1) lines = {0, 1, 2, 3};
    if (e.Dir == -3) lines = {197, 198, 199};
    if (e.Dir == -4) lines = {0, 1};
    if (e.Dir == -2) lines = {99};
    const std::string neighbour = e.Dir == -1   ? Border_Map_North
                                  : e.Dir == -2 ? Border_Map_East
                                  : e.Dir == -3 ? Border_Map_South
                                                : Border_Map_West;
    EXPECT_EQ(neighbour, e.To);
    for (int line : lines) {
      for (int i = 0; i < (across ? MAP_COLUMNS : MAP_ROWS); ++i) {
        const int tile = across ? i + line * MAP_COLUMNS : line + i * MAP_COLUMNS;
        const bool band = i >= e.Lo && i <= e.Hi;
        if (!band && tile != Player->Tile) {
          EXPECT_NE(Map_Tile[tile].Barrier, BARRIER_NONE) << "open exit cell " << tile;
        }
      }
    }
    // Each band cell on the last line leads onto open ground on the other side.
    for (int i = e.Lo; i <= e.Hi; ++i) {
      const int line = lines.front();
      const int leave = across ? i + line * MAP_COLUMNS : line + i * MAP_COLUMNS;
      ASSERT_EQ(Load_Dungeon_Level(e.From, 0), 1);
      Entity_List.clear();
      EXPECT_EQ(Map_Tile[leave].Barrier, BARRIER_NONE) << "band cell " << leave;
      Parse_Script("move_player " + std::to_string(leave), 0, 0, 0);
      Player_Port_To = e.Dir;
      ASSERT_EQ(Load_Dungeon_Level(e.To, 1), 1) << "from " << leave;
      const int col = Player->Tile % MAP_COLUMNS, row = Player->Tile / MAP_COLUMNS;
      if (e.Dir == -4) {
        EXPECT_EQ(col, 98);
      }
      if (e.Dir == -2) {
        EXPECT_EQ(col, 2);
      }
      if (e.Dir == -1) {
        EXPECT_TRUE(row == 194 || row == 195) << row;
      }
      if (e.Dir == -3) {
        EXPECT_TRUE(row == 5 || row == 6) << row;
      }
      EXPECT_EQ(across ? col : row, i) << "the other coordinate is kept";
      EXPECT_EQ(Map_Tile[Player->Tile].Obj, 0) << "arrived on " << Player->Tile;
    }
  }
}

// A portal: its cell, the map and cell it leads to (0: that map's start), and the
// cell a script must clear before it can be reached (0: none).
struct TPortal {
  const char* Map;
  int Cell;
  const char* To;
  int Arrival;
  int Opens = 0;
};

TEST_F(WorldMaps, PortalsLeadWhereTheyShould) {
  const TPortal portals[] = {
      {"14", 13935, "14_basement", 7030},
      {"14_basement", 7230, "14", 13735},
      {"44", 15030, "to", 0},
      {"to", 18775, "44", 15230},
      {"44", 4872, "goblin_cit_l1", 18050, 5072},  // behind the Four-Lock Stone's slab
      {"goblin_cit_l1", 18250, "44", 5272},
      {"goblin_cit_l1", 2050, "goblin_cit_l2", 2520},
      {"goblin_cit_l2", 2320, "goblin_cit_l1", 2250},
      {"goblin_cit_l2", 7048, "bs", 10354},
      {"22", 7018, "shadowmirk_l1", 18050},
      {"shadowmirk_l1", 18250, "22", 7218},
  };
  for (const TPortal& p : portals) {
    SCOPED_TRACE(std::string(p.Map) + " @ " + std::to_string(p.Cell));
    if (!Built(p.Map) || !Built(p.To)) continue;
    ASSERT_EQ(Load_Dungeon_Level(p.Map, 0), 1);
    const TTInfoPtr rec = TTInfo::Get(p.Cell);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(Map_Tile[p.Cell].Tile_Code, TC_PORTAL);
    EXPECT_NE(Map_Tile[p.Cell].Barrier, BARRIER_NONE) << "a portal is entered from beside it";
    EXPECT_EQ(rec->Description, p.To);
    EXPECT_EQ(rec->Description2, p.Arrival ? std::to_string(p.Arrival) : "");
    if (p.Opens) {
      EXPECT_EQ(Map_Tile[p.Opens].Barrier, BARRIER_SOLID) << "shut until its script runs";
      Parse_Script("destroy_obj " + std::to_string(p.Opens), 0, 0, 0);
    }
    // Some neighbour is open ground to step from.
    bool approach = false;
    for (int d = 1; d <= 8; ++d) {
      approach |= Map_Tile[Neighbour_Tile(p.Cell, d)].Barrier == BARRIER_NONE;
    }
    EXPECT_TRUE(approach);
    Player_Port_To = p.Arrival;
    ASSERT_EQ(Load_Dungeon_Level(p.To, 1), 1);
    if (p.Arrival) {
      EXPECT_EQ(Player->Tile, p.Arrival);
    }
    EXPECT_EQ(Map_Tile[Player->Tile].Barrier, BARRIER_PLAYER);
    EXPECT_EQ(Map_Tile[Player->Tile].Obj, 0);
  }
}

}  // namespace

}  // namespace world_maps_test
