// Entering maps: where the files come from, where the player arrives, what the
// creatures of a map bring back with them, and what a failed load leaves alone.
#include "world/level.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "items/item.h"
#include "platform/audio.h"
#include "resources/archives.h"
#include "script/script.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "ui/messages.h"
#include "view/automap.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace level_test {

namespace fs = std::filesystem;

namespace {

// A plain open field with a few creatures and records, as a test map.
TMapData Field(const std::string& key, TMapVariant variant) {
  TMapData d;
  d.Variant = variant;
  d.Header.Key = key;
  d.Header.Name = "Field " + key;
  d.Header.Music1 = "aridell_vale.ogg";
  d.Header.Music2 = "heather_rain.ogg";
  d.Header.Parallax = "EMPTY";
  d.Header.Ambience = "atmos_meadow.wav";
  d.Header.Start_Column = 40;
  d.Header.Start_Row = 60;
  d.Header.Player_Cell = MAP_NO_PLAYER_CELL;
  d.Cells.assign(MAP_CELLS, TMapCell{});
  return d;
}

TEntityRecord Creature(int id, int x, int y, int hp = 0) {
  TEntityRecord r;
  r.ID = id;
  r.X = x;
  r.Y = y;
  r.Facing = 4;
  r.Alignment = 0;
  r.Mobility = 1;
  r.Current_HP = hp;
  r.HomeTile = x + 100 * y;
  return r;
}

TTInfoPtr Record(int tile, const std::string& description) {
  auto rec = std::make_shared<TTInfo>();
  rec->Tile = tile;
  rec->Description = description;
  for (auto& slot : rec->Item) slot = std::make_shared<TItem>();
  return rec;
}

class Level : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Register_Embedded_Files(); }
  void SetUp() override {
    qtest::Reset_World(0);
    plat::AudioInit("null");
    Sound_Folder = qtest::BinaryDir() + "/game/";
    Wire_Map_Hooks();
  }
  void TearDown() override {
    Entity_List.clear();
    Sound_Folder.clear();
  }
  void Write(const std::string& folder, const TMapData& d) {
    std::string error;
    ASSERT_TRUE(Write_Map_Data(folder, d, error)) << error;
  }
  void Write_Data(const TMapData& d) { Write(game_.Path() + "/data/", d); }
  void Write_Tmp(const TMapData& d) { Write(game_.Path() + "/save/tmp/", d); }
  static std::string Newest() {
    return Message_List.empty() ? std::string() : Message_List.front()->TextLine;
  }
  // What a completed death leaves: the creature off its cell and out of the list.
  static void Kill(int tile) {
    Map_Tile[tile].Flag &= ~(1 << TFLAG_ENTITY);
    Entity_List.remove_if([tile](const EntityPtr& e) { return e->Tile == tile; });
  }
  static EntityPtr Creature_On(int tile) {
    for (const EntityPtr& e : Entity_List)
      if (e->Tile == tile) return e;
    return nullptr;
  }
  qtest::TScratchGame game_;
};

TEST_F(Level, AShippedMapIsEnteredOnItsStartCell) {
  TMapData d = Field("meadow", TMapVariant::Data);
  d.Creatures = {Creature(1, 45, 60), Creature(2, 0, 60), Creature(10, 30, 199)};
  auto chest = Record(4550, "Old Chest");
  chest->Item[0]->Description = "Torch";
  d.Records = {chest};
  Write_Data(d);
  Add_Message("an earlier line", MSG_WHITE);

  EXPECT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  EXPECT_EQ(Map_Filename, "meadow");
  EXPECT_EQ(Player->Tile, 6040);
  EXPECT_EQ(Player->X, 40);
  EXPECT_EQ(Player->Y, 60);
  EXPECT_EQ(Player->Frame, 11);
  EXPECT_EQ(Player->AreaTile[3], 6041);
  EXPECT_EQ(Map_Tile[6040].Barrier, BARRIER_PLAYER);
  EXPECT_EQ(Global_Map_HandleX, 32);
  EXPECT_EQ(Global_Map_HandleY, 42);
  ASSERT_EQ(Entity_List.size(), 1u) << "creatures on the outer frame are left out";
  const EntityPtr e = Entity_List.front();
  EXPECT_EQ(e->Name, "Fanged Salamander");
  EXPECT_EQ(e->Facing, 4) << "the stored facing";
  EXPECT_EQ(e->Current_HP, e->MAX_HP);
  ASSERT_EQ(Ext_Tile_List.size(), 1u);
  EXPECT_EQ(Ext_Tile_List.front()->Item[0]->Description, "Torch");
  EXPECT_EQ(Ext_Tile_List.front()->Item[0]->Item_Category, 0) << "a bare name";
  ASSERT_TRUE(AutoMap_Pixmap) << "an unexplored automap";
  EXPECT_EQ(Newest(), "Entering 'Field meadow'");
  EXPECT_EQ(Message_List.back()->TextLine, "an earlier line");
  EXPECT_EQ(Player_Port_To, 0);
}

TEST_F(Level, AVisitedMapIsReadFromTheWorkingFolderWithItsState) {
  TMapData shipped = Field("meadow", TMapVariant::Data);
  shipped.Creatures = {Creature(1, 45, 60)};
  Write_Data(shipped);
  TMapData visited = Field("meadow", TMapVariant::Tmp);
  visited.Header.Name = "Visited Meadow";
  visited.Header.Player_Cell = 5150;
  visited.Creatures = {Creature(2, 47, 61, 5)};
  Write_Tmp(visited);

  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  EXPECT_EQ(Map_Name, "Visited Meadow");
  EXPECT_EQ(Player->X, 50);
  EXPECT_EQ(Player->Y, 51);
  ASSERT_EQ(Entity_List.size(), 1u);
  EXPECT_EQ(Entity_List.front()->ID, 2);
  EXPECT_EQ(Entity_List.front()->Current_HP, 5) << "a loaded game keeps the stored points";

  visited.Header.Player_Cell = MAP_NO_PLAYER_CELL;
  Write_Tmp(visited);
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  EXPECT_EQ(Player->Tile, 6040) << "666: the start cell";
}

struct TEdgeCase {
  int Port, FromX, FromY, ToX, ToY;
};
class Edges : public Level, public ::testing::WithParamInterface<TEdgeCase> {};
TEST_P(Edges, TheRowParityAndTheOtherCoordinateSurvive) {
  const TEdgeCase& c = GetParam();
  Write_Data(Field("meadow", TMapVariant::Data));
  Player->X = c.FromX;
  Player->Y = c.FromY;
  Player_Port_To = c.Port;
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  EXPECT_EQ(Player->X, c.ToX);
  EXPECT_EQ(Player->Y, c.ToY);
  EXPECT_EQ(Player->Tile, c.ToX + 100 * c.ToY);
}
INSTANTIATE_TEST_SUITE_P(
    Table, Edges,
    ::testing::Values(TEdgeCase{-1, 30, 3, 30, 195}, TEdgeCase{-1, 30, 2, 30, 194},
                      TEdgeCase{-3, 31, 197, 31, 5}, TEdgeCase{-3, 31, 198, 31, 6},
                      TEdgeCase{-2, 99, 70, 2, 70}, TEdgeCase{-4, 1, 71, 98, 71},
                      TEdgeCase{1520, 5, 5, 20, 15}, TEdgeCase{-7, 12, 13, 12, 13}));

// Damaged creature records: a facing outside 1..8 and a home off the map.
TEST_F(Level, AStoredFacingOrHomeOutOfRangeIsReplaced) {
  TMapData visited = Field("meadow", TMapVariant::Tmp);
  TEntityRecord r = Creature(1, 45, 60, 5);
  r.Facing = 9;
  r.HomeTile = 25000;
  visited.Creatures = {r};
  Write_Tmp(visited);
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  ASSERT_EQ(Entity_List.size(), 1u);
  const EntityPtr e = Entity_List.front();
  EXPECT_EQ(e->Facing, 7) << "made facing the player to the west";
  EXPECT_EQ(e->HomeTile, 6045);
}

// A creature left behind recovers half its missing points when the player comes back;
// one stored dying comes back dying so that its death completes.
TEST_F(Level, HalfTheMissingPointsComeBack) {
  const std::string big =
      "Name,ID,Spec,Dirs,Frame,Xoff,Yoff,Port,Gfx,Align,Move,HP,AR,2H,Dam,XP,Spd,Rate,Abil,Res "
      "E,Res T,Res M,Res D,Attack Action,Rng,Door,Fly,Snd Idle,Snd Move,Attack Yelp,Snd "
      "Hurt,Snd Weapon,Snd Hit/Miss,Snd Death\r\n"
      "Ogre,1,1,8,15,0,0,-1,1,0,1,30,4,4,3,8,0.5,5,0,0,20,5,0,ACTION_MELEE,60,0,0,*,*,*,*,*,1,*"
      "\r\n";
  Set_Creature_Table(big);
  struct {
    int Stored, Transition, Now;
    int Action;
  } cases[] = {{10, 1, 20, ACTION_READY},
               {11, 1, 20, ACTION_READY},
               {10, 0, 10, ACTION_READY},
               {0, 1, 0, ACTION_DEAD},
               {-4, 1, -4, ACTION_DEAD}};
  for (const auto& c : cases) {
    TMapData visited = Field("meadow", TMapVariant::Tmp);
    visited.Creatures = {Creature(1, 45, 60, c.Stored)};
    Write_Tmp(visited);
    Reset_Map_Files();  // arriving from no map: nothing is stored over the file
    Wire_Map_Hooks();
    Sys.TGTicks = 500;
    ASSERT_EQ(Load_Dungeon_Level("meadow", c.Transition), 1);
    const EntityPtr e = Entity_List.front();
    EXPECT_EQ(e->Current_HP, c.Now) << c.Stored << "/30, transition " << c.Transition;
    EXPECT_EQ(e->Action, c.Action) << c.Stored;
    if (c.Action == ACTION_DEAD) {
      EXPECT_EQ(e->Event_Point, 500) << "dies from the arrival on";
    }
  }
  // A creature that came back dying and has died is gone from the map's next copy.
  TMapData visited = Field("meadow", TMapVariant::Tmp);
  visited.Creatures = {Creature(1, 45, 60, 0), Creature(1, 47, 60, 12)};
  Write_Tmp(visited);
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  Kill(6045);
  Save_World();
  TMapData stored;
  std::string error;
  ASSERT_TRUE(Load_Map_Data("meadow", stored, error)) << error;
  ASSERT_EQ(stored.Creatures.size(), 1u);
  EXPECT_EQ(stored.Creatures[0].X, 47);
}

TEST_F(Level, AMapNotFoundChangesNothingButTheLog) {
  TMapData d = Field("meadow", TMapVariant::Data);
  d.Creatures = {Creature(1, 45, 60)};
  Write_Data(d);
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  const EntityPtr creature = Entity_List.front();
  const std::size_t lines = Message_List.size();
  Player_Port_To = 4071;

  EXPECT_EQ(Load_Dungeon_Level("nowhere", 1), 0);
  EXPECT_EQ(Newest(), "Critical error... 'nowhere.map' was not found!");
  EXPECT_EQ(Message_List.front()->style, MSG_RED);
  EXPECT_EQ(Message_List.size(), lines + 1);
  EXPECT_EQ(Player_Port_To, 0) << "not left armed for the next load";
  EXPECT_EQ(Map_Filename, "meadow");
  EXPECT_EQ(Player->Tile, 6040);
  ASSERT_EQ(Entity_List.size(), 1u);
  EXPECT_EQ(Entity_List.front(), creature);
  EXPECT_FALSE(fs::exists(game_.Tmp("meadow.map"))) << "the map left is not stored";
}

TEST_F(Level, ADamagedMapOrAnArrivalOffTheGridIsRefusedWithItsReason) {
  Write_Data(Field("meadow", TMapVariant::Data));
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  qtest::WriteTextFile(game_.Data("broken.map"), "broken\r\nonly a name\r\n");
  EXPECT_EQ(Load_Dungeon_Level("broken", 1), 0);
  EXPECT_NE(Newest().find("broken.map ends inside"), std::string::npos) << Newest();
  EXPECT_EQ(Message_List.front()->style, MSG_RED);

  Write_Data(Field("other", TMapVariant::Data));
  for (int port : {20000, 123456}) {
    Player_Port_To = port;
    EXPECT_EQ(Load_Dungeon_Level("other", 1), 0) << port;
    EXPECT_EQ(Message_List.front()->style, MSG_RED);
    EXPECT_EQ(Map_Filename, "meadow");
    EXPECT_EQ(Player_Port_To, 0);
  }
  Player_Port_To = 19999;
  EXPECT_EQ(Load_Dungeon_Level("other", 1), 1);
  EXPECT_EQ(Player->Tile, 19999);

  // A portal into the map in play that cannot arrive stores nothing.
  Player_Port_To = 20000;
  EXPECT_EQ(Load_Dungeon_Level("other", 1), 0);
  EXPECT_FALSE(fs::exists(game_.Tmp("other.map")));
}

// A map left that cannot be stored is reported; the journey goes on.
TEST_F(Level, AMapLeftThatCannotBeStoredIsReported) {
  Write_Data(Field("meadow", TMapVariant::Data));
  Write_Data(Field("other", TMapVariant::Data));
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  fs::create_directories(game_.Tmp("meadow.map"));
  EXPECT_EQ(Load_Dungeon_Level("other", 1), 1);
  EXPECT_EQ(Map_Filename, "other");
  bool told = false;
  for (const TextLinePtr& line : Message_List)
    told |= line->TextLine == "ERROR WHEN ATTEMPTING TO SAVE THE MAP LEFT! Its changes are lost." &&
            line->style == MSG_RED;
  EXPECT_TRUE(told);
}

// Travel stores the map left: its creatures and the player's cell, the player's mark
// not as a wall.
TEST_F(Level, TravelStoresTheMapLeftWithoutThePlayersMark) {
  TMapData d = Field("meadow", TMapVariant::Data);
  d.Creatures = {Creature(1, 45, 60)};
  Write_Data(d);
  Write_Data(Field("other", TMapVariant::Data));
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  Entity_List.front()->Current_HP = 3;
  ASSERT_EQ(Map_Tile[6040].Barrier, BARRIER_PLAYER);

  ASSERT_EQ(Load_Dungeon_Level("other", 1), 1);
  TMapData stored;
  std::string error;
  ASSERT_TRUE(Load_Map_Data(game_.Path() + "/save/tmp/", "meadow", TMapVariant::Tmp, stored, error))
      << error;
  EXPECT_EQ(stored.Header.Player_Cell, 6040);
  EXPECT_EQ(stored.Cells[6040].Barrier, 0);
  ASSERT_EQ(stored.Creatures.size(), 1u);
  EXPECT_EQ(stored.Creatures[0].Current_HP, 3);
  EXPECT_EQ(Map_Tile[6040].Barrier, BARRIER_PLAYER) << "the arrival cell on the new map";
}

// Nothing of the map left lives on: not even two creatures that were each other's
// targets, nor the player's target.
TEST_F(Level, NoCreatureOfTheMapLeftSurvives) {
  TMapData d = Field("meadow", TMapVariant::Data);
  d.Creatures = {Creature(1, 45, 60), Creature(2, 47, 60)};
  Write_Data(d);
  Write_Data(Field("other", TMapVariant::Data));
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  ASSERT_EQ(Entity_List.size(), 2u);
  std::weak_ptr<TEntity> a = Entity_List.front(), b = Entity_List.back();
  a.lock()->Attk_Entity = b.lock();
  b.lock()->Attk_Entity = a.lock();
  Player->Attk_Entity = a.lock();
  Selected_Ext_Tile = Record(4000, "x");
  HL_Entity = b.lock();

  ASSERT_EQ(Load_Dungeon_Level("other", 1), 1);
  EXPECT_TRUE(a.expired());
  EXPECT_TRUE(b.expired());
  EXPECT_EQ(Player->Attk_Entity, nullptr);
  EXPECT_EQ(Selected_Ext_Tile, nullptr);
  EXPECT_EQ(HL_Entity, nullptr);
  EXPECT_TRUE(Entity_List.empty());
}

// A portal into the map in play keeps what happened there since it was last stored.
TEST_F(Level, APortalIntoTheSameMapKeepsItsState) {
  TMapData d = Field("meadow", TMapVariant::Data);
  d.Creatures = {Creature(1, 45, 60), Creature(2, 47, 60)};
  auto chest = Record(4550, "Old Chest");
  chest->State = STATE_SHUT;
  d.Records = {chest};
  Write_Data(d);
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  TTInfo::Get(4550)->State = STATE_OPEN;
  Kill(6045);

  Player_Port_To = 7070;
  ASSERT_EQ(Load_Dungeon_Level("meadow", 1), 1);
  EXPECT_EQ(Player->Tile, 7070);
  EXPECT_EQ(TTInfo::Get(4550)->State, STATE_OPEN);
  ASSERT_EQ(Entity_List.size(), 1u);
  EXPECT_EQ(Entity_List.front()->Tile, 6047);
  EXPECT_EQ(Map_Tile[6040].Barrier, 0) << "the cell left is free again";
}

// A visited map whose picture cannot be read starts unexplored instead of with none.
TEST_F(Level, AWorkingCopyWithoutItsPictureStartsUnexplored) {
  Write_Tmp(Field("meadow", TMapVariant::Tmp));
  qtest::WriteTextFile(game_.Tmp("meadow.opq"), "not a picture");
  AutoMap_Pixmap = nullptr;
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  ASSERT_TRUE(AutoMap_Pixmap);
  EXPECT_EQ(AutoMap_Pixmap->Width, 200);
}

// A blank picture of another size than the maps' pictures is not used: what was painted
// on it would be refused when the map is read back. A plain picture of the right size
// stands in, and what is painted on it comes back with the map.
TEST_F(Level, ABlankPictureOfAnotherSizeIsReplaced) {
  qtest::TempDir gfx;
  const std::string old_gfx = GFXpath;
  GFXpath = gfx.Path() + "/";
  ASSERT_TRUE(plat::SavePixmapPNG(plat::CreatePixmap(240, 300), GFXpath + "Automap_Window.png"));
  Write_Data(Field("meadow", TMapVariant::Data));
  Write_Data(Field("hills", TMapVariant::Data));
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  ASSERT_TRUE(AutoMap_Pixmap);
  // Two pixels across per map column, one row per map row.
  EXPECT_EQ(AutoMap_Pixmap->Width, 200);
  EXPECT_EQ(AutoMap_Pixmap->Height, 200);
  AutoMap_Pixmap->WritePixel(81, 60, 0xFF41A93Cu);
  ASSERT_EQ(Load_Dungeon_Level("hills", 1), 1);
  ASSERT_EQ(Load_Dungeon_Level("meadow", 1), 1);
  GFXpath = old_gfx;
  ASSERT_TRUE(AutoMap_Pixmap);
  EXPECT_EQ(AutoMap_Pixmap->ReadPixel(81, 60), 0xFF41A93Cu);
}

// Backdrop and fog come with the map that has them; the backdrop's place follows the
// view, half a cell further left on odd view rows (negative ones too).
TEST_F(Level, BackdropAndFogFollowTheMap) {
  struct {
    const char* Parallax;
    int Fog, Column, Row;
    bool Backdrop;
    float X, Y;
  } cases[] = {
      {"", 0, 40, 60, false, 10 - 26 * 32, 20 - (26 * 42) / 4},
      {"EMPTY", 1, 40, 61, false, 10 - 26 * 32 - 13, 20 - (26 * 43) / 4},
      {"ATMOS_Fog.png", 0, 5, 17, true, 10 + 26 * 3 - 13, 20 - (26 * -1) / 4},
  };
  for (const auto& c : cases) {
    TMapData d = Field("meadow", TMapVariant::Data);
    d.Header.Parallax = c.Parallax;
    d.Header.Fog = c.Fog;
    d.Header.Parallax_X = 10;
    d.Header.Parallax_Y = 20;
    d.Header.Start_Column = c.Column;
    d.Header.Start_Row = c.Row;
    Write_Data(d);
    Parallax_Image = Fog_Map = nullptr;
    ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
    EXPECT_EQ(Parallax_Image != nullptr, c.Backdrop) << c.Parallax;
    EXPECT_EQ(Fog_Map != nullptr, c.Fog != 0) << c.Parallax;
    EXPECT_FLOAT_EQ(PALX_X, c.X) << c.Parallax;
    EXPECT_FLOAT_EQ(PALX_Y, c.Y) << c.Parallax;
  }
}

TEST_F(Level, TrapsKnownInTheFileAreMarkedAtOnce) {
  TMapData d = Field("meadow", TMapVariant::Data);
  auto known = Record(4550, "Plate");
  known->Discovered = 1;
  auto odd = Record(4552, "Plate");
  odd->Discovered = 2;
  d.Records = {known, odd};
  Write_Data(d);
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  EXPECT_TRUE(Map_Tile[4550].Flag & (1 << TFLAG_TRAP_SEEN));
  EXPECT_FALSE(Map_Tile[4552].Flag & (1 << TFLAG_TRAP_SEEN));
}

// Coming from the title (or any map with other music), the map's own tracks load.
TEST_F(Level, EnteringAMapLoadsItsTracks) {
  Sys.Music_Track_Name = {"title.ogg", ""};
  Write_Data(Field("meadow", TMapVariant::Data));
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  EXPECT_EQ(Sys.Music_Track_Name[0], "aridell_vale.ogg");
  EXPECT_EQ(Sys.Music_Track_Name[1], "heather_rain.ogg");
  EXPECT_TRUE(Sys.Music_Track[0]);
  EXPECT_TRUE(Sys.Music_Track[1]);
  EXPECT_EQ(Capture_Map_Data().Header.Music1, "aridell_vale.ogg");
}

TEST_F(Level, CreatureSoundsAreReadyBeforePlay) {
  TMapData d = Field("meadow", TMapVariant::Data);
  d.Creatures = {Creature(10, 45, 60)};
  Write_Data(d);
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  std::vector<std::string> names;
  for (const TSoundElement& s : SoundCache) names.push_back(s.file);
  const std::vector<std::string> expected = {"MO9_IDLE",    "MO9_MOVE", "MO9_ATTACK",
                                             "SFX_NPC_bow", "1",        "MO9_DIE"};
  EXPECT_EQ(names, expected);
}

// Decoding sheets is most of entering a map: entering decodes none, a creature's sheet
// is decoded when first drawn, a sheet both maps draw with stays decoded across the
// change, one the next map does not use is let go, and a creature brought in later (a
// script, a summons) still draws.
TEST_F(Level, SpriteSheetsSharedByTheNextMapStayDecoded) {
  TMapData meadow = Field("meadow", TMapVariant::Data);
  meadow.Creatures = {Creature(1, 45, 60), Creature(10, 46, 62)};
  Write_Data(meadow);
  TMapData wood = Field("wood", TMapVariant::Data);
  wood.Creatures = {Creature(1, 30, 60), Creature(9, 31, 62)};
  Write_Data(wood);

  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  EXPECT_FALSE(Entity_Sprite[1]) << "nothing decoded before it is drawn";
  Parse_Script("drop_ent 3 5050", 0, 0, 0);  // a raptor summoned on the meadow
  const plat::ImagePtr salamander = Entity_Sheet(1);
  ASSERT_TRUE(salamander);
  ASSERT_TRUE(Entity_Sheet(10));
  ASSERT_TRUE(Entity_Sheet(3));

  ASSERT_EQ(Load_Dungeon_Level("nowhere", 1), 0);
  EXPECT_TRUE(Entity_Sprite[10] && Entity_Sprite[3]) << "a failed load keeps the map's sheets";

  ASSERT_EQ(Load_Dungeon_Level("wood", 1), 1);
  EXPECT_EQ(Entity_Sheet(1), salamander) << "shared: not decoded again";
  EXPECT_FALSE(Entity_Sheet(10)) << "no archer in the wood";
  EXPECT_FALSE(Entity_Sheet(3)) << "the summoned raptor stayed behind";
  EXPECT_FALSE(Entity_Sprite[9]);
  ASSERT_TRUE(Entity_Sheet(9));

  Parse_Script("drop_ent 10 6050", 0, 0, 0);
  ASSERT_TRUE(Creature_On(6050));
  ASSERT_TRUE(Entity_Sheet(10)) << "an archer brought into the wood draws";
  EXPECT_EQ(Entity_Sprite[10]->FrameCount(), 120);

  // Back on the meadow from its stored copy: the archer's sheet is kept, the hackers'
  // goes, and the raptor stored with the meadow draws again.
  ASSERT_EQ(Load_Dungeon_Level("meadow", 1), 1);
  EXPECT_EQ(Entity_Sheet(1), salamander);
  EXPECT_TRUE(Entity_Sprite[10]);
  EXPECT_FALSE(Entity_Sprite[9]);
  EXPECT_FALSE(Entity_Sprite[3]);
  EXPECT_TRUE(Entity_Sheet(3));
}

}  // namespace

}  // namespace level_test
