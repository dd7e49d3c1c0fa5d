/*
 * Builds maps in memory, passes them through the encoders and the loader, applies them to the
 * game's global map state and saves that state again, checking each stage. Full_Map supplies the
 * sample; a test alters the few fields it is about. A map exists in two variants: Data under
 * data/, as shipped, and Tmp under tmp/, a visited copy with full items and creature state.
 * Loading only fills a TMapData; the live map changes when Apply_Map_Data is called. The fixtures
 * point SavePath at a temporary folder and reset the globals around each test, since all tests
 * share them.
 */
#include "world/mapfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <utility>

#include "core/sound.h"
#include "core/sound_fixture.h"
#include "core/system.h"
#include "core/volumes.h"
#include "creatures/entity.h"
#include "items/item.h"
#include "platform/audio.h"
#include "platform/filesys.h"
#include "platform/system.h"
#include "support/item_fixture.h"
#include "support/test_support.h"
#include "ui/messages.h"
#include "view/automap.h"
#include "view/effects.h"
#include "view/projectiles.h"
#include "world/game_end.h"
#include "world/tile.h"

namespace mapfile_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Gives a file's content in the type the encoders' results are compared with, so that a file on
// disk can be checked against them directly.
Bytes Read_Bytes(const std::string& path) {
  const std::string text = qtest::ReadTextFile(path);
  return Bytes(text.begin(), text.end());
}
// Built from a pair of iterators, so zero bytes in the middle of a map file are written like any
// others.
void Write_Bytes(const std::string& path, const Bytes& bytes) {
  qtest::WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
}

// An item with every stored field in use, told apart by its seed.
std::shared_ptr<TItem> Full_Item(int seed) {
  // Starts from the shared sample item and overrides three fields. Full_Map passes record * 8 +
  // slot as the seed, so no two items of a map are alike and a mixed-up slot shows by name.
  auto item = std::make_shared<TItem>(qtest::Full_Item());
  item->Description = "Item " + std::to_string(seed);
  item->Quantity = seed;
  item->Value = 17 + seed;  // a stored ware of negative value is refused
  return item;
}

// A map with every field of every file in use.
TMapData Full_Map(TMapVariant variant, int records = 4, int creatures = 3) {
  TMapData d;
  d.Variant = variant;
  // The values follow the order of TMapHeader's fields; a field added in the middle shifts all
  // that come after it. Only the Tmp variant gets a player cell, 17233, which is the start
  // position 33 + 100 * 172.
  d.Header = TMapHeader{"fixture",
                        "The Test Vale",
                        "vale.ogg",
                        "rain.ogg",
                        "n1",
                        "e1",
                        "s1",
                        "w1",
                        "sky.png",
                        "atmos_meadow.wav",
                        33,
                        172,
                        1,
                        0xC8B4A0,
                        -12,
                        34,
                        1,
                        variant == TMapVariant::Tmp ? 17233 : MAP_NO_PLAYER_CELL,
                        MAP_NO_PLAYER_CELL,
                        MAP_NO_PLAYER_CELL};
  d.Cells.resize(MAP_CELLS);
  // Each value repeats with a different rhythm, so swapped fields or cells shifted by one give
  // different bytes. The object uses the full 16 bits: cell 19999 holds 739963 % 65536 = 19067.
  for (int i = 0; i < MAP_CELLS; ++i) {
    d.Cells[i] = TMapCell{i % 7, i % 149, (i / 3) % 80, (i * 37) % 65536, i % 19, (i / 11) % 39};
  }
  for (int r = 0; r < records; ++r) {
    auto rec = std::make_shared<TTInfo>();
    rec->Tile = 1000 + 37 * r;
    rec->Description = "Chest " + std::to_string(r);
    rec->Description2 = std::to_string(4071 + r);
    rec->Condition = 100 - r;
    // Multiples of 0.125 are exact in binary, so record 3 can be compared with 0.375 without a
    // tolerance.
    rec->Resistance = 0.125 * r;
    rec->Lock = 35 + r;
    rec->Trap = r % 9;
    rec->Value = 200 + r;
    rec->State = 1 + r % 5;
    rec->Discovered = r % 2;
    rec->Remove_if_Empty = 1;
    // The first record has no script, which sends an empty text through the format as well.
    rec->Script = r == 0 ? "" : "no_crime ; narrative 5";
    for (int s = 0; s < TTINFO_ITEMS; ++s) {
      // Visited maps get complete items. Shipped maps get blank ones with names in the first three
      // slots, "Empty", "Torch" and "Torch", because the values of a full item would not survive
      // that variant.
      rec->Item[s] = variant == TMapVariant::Tmp ? Full_Item(r * 8 + s) : std::make_shared<TItem>();
      if (variant == TMapVariant::Data && s < 3)
        rec->Item[s]->Description = s == 0 ? "Empty" : "Torch";
    }
    d.Records.push_back(rec);
  }
  // Creatures are given their full state in both variants, although only Tmp brings it back. The
  // round-trip test relies on this to show that a shipped map drops the hit points.
  for (int c = 0; c < creatures; ++c) {
    TEntityRecord e;
    e.ID = 10 + c;
    e.X = 20 + c;
    e.Y = 40 + c;
    e.Facing = 1 + c % 8;
    e.Script = c == 1 ? "drop_loot (Random)" : "";
    e.Alignment = c % 3;
    e.Mobility = 2;
    e.Current_HP = 300 + c;
    e.Frame = 11;
    e.HomeTile = e.X + 100 * e.Y;
    d.Creatures.push_back(e);
  }
  return d;
}

// Keeps the tests apart: the map, its files, the automap and Sys are globals that would otherwise
// carry over from one test to the next.
class MapFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Sys = TSystem{};
    Reset_Map_State();
    Reset_Map_Files();
    AutoMap_Pixmap.reset();
    // The slash at the end matters, as folder and file names are joined to SavePath without adding
    // one.
    SavePath = dir_.Path() + "/";
    plat::CreateDir(SavePath + "tmp");
    plat::CreateDir(SavePath + "data");
  }
  // Clears the globals again and empties SavePath, so that nothing run later still points into
  // this test's folder.
  void TearDown() override {
    Reset_Map_State();
    Reset_Map_Files();
    AutoMap_Pixmap.reset();
    SavePath.clear();
  }

  // The folder a variant lives in, again with its closing slash.
  std::string Folder(TMapVariant v) const {
    return SavePath + (v == TMapVariant::Tmp ? "tmp/" : "data/");
  }
  // Writes a map and reads it back; fails the test when either step fails.
  TMapData Round_Trip(const TMapData& d) {
    // Folder, key and variant come from the map itself, so the file is read under the same terms
    // as it was written. EXPECT does not stop the test: after a failure the caller receives
    // whatever was read so far.
    std::string error;
    EXPECT_TRUE(Write_Map_Data(Folder(d.Variant), d, error)) << error;
    TMapData back;
    EXPECT_TRUE(Load_Map_Data(Folder(d.Variant), d.Header.Key, d.Variant, back, error)) << error;
    return back;
  }

  qtest::TempDir dir_;
};

// Runs each TEST_P once for the shipped form and once for the visited one, on the same fixture.
class MapFilesByVariant : public MapFiles, public ::testing::WithParamInterface<TMapVariant> {};

TEST_P(MapFilesByVariant, WriteReadWriteGivesIdenticalBytes) {
  const TMapData d = Full_Map(GetParam());
  const TMapData back = Round_Trip(d);
  // Comparing encoded bytes covers every stored field without listing them. It cannot notice a
  // field that the encoder leaves out on both sides, which is why values are also checked one by
  // one below.
  EXPECT_EQ(Encode_Map_File(back), Encode_Map_File(d));
  EXPECT_EQ(Encode_Ent_File(back), Encode_Ent_File(d));
  EXPECT_EQ(Read_Bytes(Folder(d.Variant) + "fixture.map"), Encode_Map_File(d));

  // Spot checks of the decoding itself.
  EXPECT_EQ(back.Header.Name, "The Test Vale");
  EXPECT_EQ(back.Header.Parallax_X, -12);
  EXPECT_EQ(back.Header.Map_Color, 0xC8B4A0);
  ASSERT_EQ(back.Cells.size(), size_t(MAP_CELLS));
  EXPECT_EQ(back.Cells[19999].Obj, (19999 * 37) % 65536);
  ASSERT_EQ(back.Records.size(), 4u);
  const TTInfo& r3 = *back.Records[3];
  // Record 3: its cell is 1000 + 37 * 3, its condition 100 - 3.
  EXPECT_EQ(r3.Tile, 1111);
  EXPECT_EQ(r3.Condition, 97);
  EXPECT_EQ(r3.Resistance, 0.375);
  EXPECT_EQ(r3.Value, 203);
  EXPECT_EQ(r3.Script, "no_crime ; narrative 5");
  ASSERT_EQ(back.Creatures.size(), 3u);
  EXPECT_EQ(back.Creatures[1].Script, "drop_loot (Random)");
  if (GetParam() == TMapVariant::Tmp) {
    // Record 3, slot 7 was made with the seed 3 * 8 + 7 = 31.
    EXPECT_EQ(r3.Item[7]->Description, "Item 31");
    EXPECT_EQ(r3.Item[7]->Charges, 500);
    EXPECT_EQ(back.Creatures[2].Current_HP, 302);
    EXPECT_EQ(back.Creatures[2].HomeTile, 4222);
  } else {
    EXPECT_EQ(r3.Item[0]->Description, "Empty");
    EXPECT_EQ(r3.Item[1]->Description, "Torch");
    // The creature was written with 302 hit points; a shipped file does not hold them, so they
    // come back as 0.
    EXPECT_EQ(back.Creatures[2].Current_HP, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, MapFilesByVariant,
                         ::testing::Values(TMapVariant::Data, TMapVariant::Tmp),
                         [](const auto& info) {
                           // GoogleTest appends this to the test's name and accepts only letters,
                           // digits and underscores there.
                           return std::string(info.param == TMapVariant::Tmp ? "Tmp" : "Data");
                         });

TEST_F(MapFiles, ValuesAreCutToTheirWidth) {
  TMapData d = Full_Map(TMapVariant::Tmp, 1, 0);
  d.Records[0]->Value = 300;
  d.Records[0]->Lock = -1;
  d.Cells[5].Obj = 70000;
  const TMapData back = Round_Trip(d);
  // Stored in one byte without a sign: 300 - 256 = 44, and -1 becomes 255. A cell's object has two
  // bytes, so 70000 wraps to 4464. Such values are cut silently, not refused.
  EXPECT_EQ(back.Records[0]->Value, 44);
  EXPECT_EQ(back.Records[0]->Lock, 255);
  EXPECT_EQ(back.Cells[5].Obj, 70000 - 65536);
}

TEST_F(MapFiles, FileEndingAfterTheCellsHasNoRecords) {
  TMapData d = Full_Map(TMapVariant::Data, 0, 0);
  const TMapData back = Round_Trip(d);
  EXPECT_TRUE(back.Records.empty());
  EXPECT_TRUE(back.Creatures.empty());
  // A leftover record in the live list shows that applying a map without records still empties the
  // list.
  Ext_Tile_List.push_back(std::make_shared<TTInfo>());
  TMapData copy = back;
  Apply_Map_Data(std::move(copy));
  EXPECT_TRUE(Ext_Tile_List.empty());
}

TEST_F(MapFiles, MissingCreatureFileMeansNoCreatures) {
  const TMapData d = Full_Map(TMapVariant::Data);
  std::string error;
  ASSERT_TRUE(Write_Map_Data(Folder(d.Variant), d, error));
  // Objects are stored in the .map file and creatures in the .ent file, so the four records remain
  // when the latter is gone.
  ASSERT_TRUE(plat::DeleteFile(Folder(d.Variant) + "fixture.ent"));
  TMapData back;
  ASSERT_TRUE(Load_Map_Data(Folder(d.Variant), "fixture", d.Variant, back, error)) << error;
  EXPECT_TRUE(back.Creatures.empty());
  EXPECT_EQ(back.Records.size(), 4u);
}

// Cells the loader derives marks from.
TEST_F(MapFiles, ApplyingSetsCellsLightsAndTrapMarks) {
  TMapData d = Full_Map(TMapVariant::Data, 2, 0);
  // Blank cells everywhere, so that a light mark can only come from the cases listed here.
  for (auto& c : d.Cells) c = TMapCell{};
  // A cell is lit warm by the tile code TC_LIGHT, by object decal 17 or 18, by object 121 or 122,
  // or by 52 in its third value. The dark cases sit right beside these numbers, 16, 123 and 53,
  // and so catch a range that is one too wide.
  struct {
    int Cell;
    TMapCell Stored;
    bool Warm;
  } cases[] = {
      {100, {0, 0, 0, 0, 0, TC_LIGHT}, true}, {101, {0, 0, 0, 0, 17, 0}, true},
      {102, {0, 0, 0, 0, 18, 0}, true},       {103, {0, 0, 0, 121, 0, 0}, true},
      {104, {0, 0, 0, 122, 0, 0}, true},      {105, {0, 0, 52, 0, 0, 0}, true},
      {106, {0, 0, 0, 0, 16, 0}, false},      {107, {0, 0, 0, 123, 0, 0}, false},
      {108, {0, 0, 53, 0, 0, 24}, false},     {109, {1, 125, 0, 0, 0, 0}, false},
  };
  for (const auto& c : cases) d.Cells[c.Cell] = c.Stored;
  d.Records[0]->Tile = 5000;
  d.Records[0]->Discovered = 1;
  d.Records[1]->Tile = 5001;
  // Discovered is not a yes or no: 1 marks the trap as seen, while 2 must leave the cell's flag at
  // 0.
  d.Records[1]->Discovered = 2;
  Sys.Map_Coloration = 0x808080;
  // Leftovers of an earlier map: every bit of flag and light on cell 7, a fire and a selected
  // record. Applying must clear them all, as cell numbers mean something else on the new map.
  Map_Tile[7].Flag = 0xFF;
  Map_Tile[7].Light = 0xF;
  Fire_List.push_back(std::make_shared<TFire_Tile>());
  Selected_Ext_Tile = std::make_shared<TTInfo>();

  // Apply_Map_Data takes its map by move, so a temporary copy is handed over and d stays whole.
  Apply_Map_Data(TMapData(d));
  for (const auto& c : cases) {
    EXPECT_EQ(Map_Tile[c.Cell].Light, c.Warm ? 1 << TLIGHT_WARM : 0) << "cell " << c.Cell;
    EXPECT_EQ(Map_Tile[c.Cell].Tile_Code, c.Stored.Tile_Code);
    EXPECT_EQ(Map_Tile[c.Cell].Barrier, c.Stored.Barrier);
  }
  EXPECT_EQ(Map_Tile[5000].Flag, 1 << TFLAG_TRAP_SEEN);
  EXPECT_EQ(Map_Tile[5001].Flag, 0);
  EXPECT_EQ(Map_Tile[7].Flag, 0);
  EXPECT_EQ(Map_Tile[7].Light, 0);
  // Each cell starts out with the colour held in Sys.Map_Coloration at the time the map is
  // applied.
  EXPECT_EQ(Map_Tile[7].Shader, 0x808080);
  EXPECT_TRUE(Fire_List.empty());
  EXPECT_EQ(Selected_Ext_Tile, nullptr);
  ASSERT_EQ(Ext_Tile_List.size(), 2u);
  EXPECT_EQ(Ext_Tile_List.front()->Tile, 5000);
  EXPECT_EQ(Map_Filename, "fixture");
  EXPECT_EQ(Map_Name, "The Test Vale");
  EXPECT_EQ(Border_Map_West, "w1");
  EXPECT_EQ(Parallax_Map_Name, "sky.png");
  // The music names wait for MUSIC_INIT, which loads what is not playing yet.
  EXPECT_EQ(Sys.Music_Track_Name[1], "");
  // Until MUSIC_INIT takes them over, the waiting names must still be part of a captured map, or
  // saving early would lose the music.
  EXPECT_EQ(Capture_Map_Data().Header.Music2, "rain.ogg");
  EXPECT_EQ(Sys.AtmosSound, "atmos_meadow.wav");
  EXPECT_EQ(Sys.Map_Color, 0xC8B4A0);
  EXPECT_EQ(Sys.Map_Outdoors, 1);
  EXPECT_EQ(Sys.Map_Fog, 1);
  EXPECT_EQ(PALX_OFFX, -12.0f);
}

// Cell codes 30..38 bring their local sound along, each loaded once; an entry that
// already holds a sound keeps it.
TEST_F(MapFiles, ApplyingLoadsTheLocalSoundsOfItsCells) {
  // Sounds can only be loaded while audio is running; the null driver needs no sound device.
  ASSERT_TRUE(plat::AudioInit("null"));
  Sound_Folder = dir_.Path();
  soundtest::WriteWav(dir_ / "sound/local_tavern.wav", 400);
  soundtest::WriteWav(dir_ / "sound/local_waterfall.wav", 400);
  soundtest::WriteWav(dir_ / "sound/local_river.wav", 400);
  const plat::SoundPtr kept = plat::LoadSound(dir_ / "sound/local_tavern.wav");
  ASSERT_NE(kept, nullptr);
  // Entry 4 belongs to tile code 33: the entry is the code less 29, so 30 goes to 1 and 38 to 9.
  Sys.LocalSound[4] = kept;

  TMapData d = Full_Map(TMapVariant::Data, 0, 0);
  for (auto& c : d.Cells) c = TMapCell{};
  d.Cells[500].Tile_Code = 30;
  d.Cells[501].Tile_Code = 30;
  d.Cells[502].Tile_Code = 38;
  d.Cells[503].Tile_Code = 33;  // its entry is already filled
  d.Cells[504].Tile_Code = 34;  // no file: nothing to load
  d.Cells[505].Tile_Code = 39;
  Apply_Map_Data(std::move(d));

  EXPECT_NE(Sys.LocalSound[1], nullptr) << "tavern, code 30";
  EXPECT_NE(Sys.LocalSound[9], nullptr) << "waterfall, code 38";
  EXPECT_EQ(Sys.LocalSound[4], kept);
  // Entry 5 stays empty because code 34 has no sound file here, and entry 10 because code 39 lies
  // past the last code that brings a sound.
  for (int i : {0, 2, 3, 5, 6, 7, 8, 10}) EXPECT_EQ(Sys.LocalSound[i], nullptr) << i;

  // Lets go of the loaded sounds while audio is still up, and only then shuts it down.
  Sys = TSystem{};
  Reset_Sound_Effects();
  plat::AudioShutdown();
}

TEST_F(MapFiles, CreaturesOnTheBorderAreDroppedBeforeBeingMade) {
  TMapData d = Full_Map(TMapVariant::Tmp, 0, 0);
  // Columns 1 to 98 and rows 1 to 198 are allowed. The first four lie on one edge each, (1,1) and
  // (98,198) are the outermost cells that count as inside, and (200,250) is off the map
  // altogether: five dropped, two kept.
  const int positions[][2] = {{0, 50}, {99, 50}, {50, 0}, {50, 199}, {1, 1}, {98, 198}, {200, 250}};
  for (const auto& p : positions) {
    TEntityRecord e;
    e.ID = 7;
    e.X = p[0];
    e.Y = p[1];
    d.Creatures.push_back(e);
  }
  std::vector<TEntityRecord> placed;
  // Stands in for the game's own placing of creatures. It marks the cell it is given, so a
  // creature placed on the border would leave a flag for the last loop to find.
  Map_Hooks.Place_Entity = [&](const TEntityRecord& e, TMapVariant v) {
    EXPECT_EQ(v, TMapVariant::Tmp);
    placed.push_back(e);
    Map_Tile[e.X + 100 * e.Y].Flag |= 1 << TFLAG_ENTITY;
  };
  TMapData back = Round_Trip(d);
  // Dropping happens while loading, and the count is kept in the loaded map.
  EXPECT_EQ(back.Creatures_Dropped, 5);
  Apply_Map_Data(std::move(back));
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].X, 1);
  EXPECT_EQ(placed[1].Y, 198);
  for (int cell : {50 + 100 * 0, 99 + 100 * 50, 0 + 100 * 50, 50 + 100 * 199}) {
    EXPECT_EQ(Map_Tile[cell].Flag, 0) << "cell " << cell;
  }
}

TEST_F(MapFiles, UnopenedContainersKeepTheirPlaceholderNames) {
  TMapData d = Full_Map(TMapVariant::Data, 1, 0);
  // Turns the sample's first two slots into the two placeholders; record 0 stands on cell 1000.
  d.Records[0]->Item[0]->Description = "Empty";
  d.Records[0]->Item[1]->Description = "Random";
  Apply_Map_Data(Round_Trip(d));
  const TTInfoPtr rec = TTInfo::Get(1000);
  ASSERT_NE(rec, nullptr);
  for (const auto& item : rec->Item) ASSERT_NE(item, nullptr);
  EXPECT_EQ(rec->Item[1]->Description, "Random");
  // The category is still 0: applying the map has not put a real item in the placeholder's place.
  EXPECT_EQ(rec->Item[1]->Item_Category, 0);

  Save_World();
  TMapData saved;
  std::string error;
  // This form of Load_Map_Data takes only the key and looks for the visited copy first, so it
  // finds what Save_World has just written.
  ASSERT_TRUE(Load_Map_Data("fixture", saved, error)) << error;
  EXPECT_EQ(saved.Variant, TMapVariant::Tmp);
  ASSERT_EQ(saved.Records.size(), 1u);
  EXPECT_EQ(saved.Records[0]->Item[0]->Description, "Empty");
  EXPECT_EQ(saved.Records[0]->Item[1]->Description, "Random");
  // Saving must not fill the placeholder in either: the visited form has room for quantity and
  // weight, and both stay 0.
  EXPECT_EQ(saved.Records[0]->Item[1]->Quantity, 0);
  EXPECT_EQ(saved.Records[0]->Item[1]->Weight, 0.0);
  EXPECT_EQ(saved.Records[0]->Item[7]->Description, "");
}

TEST_F(MapFiles, SavingKeepsMapBarriersAndStoresThePlayerCellAsFree) {
  TMapData d = Full_Map(TMapVariant::Data, 2, 2);
  // Open ground everywhere but in five cells, each with a different map barrier that must survive
  // the save.
  for (auto& c : d.Cells) c.Barrier = 0;
  d.Cells[300].Barrier = 2;
  d.Cells[301].Barrier = 3;
  d.Cells[302].Barrier = 5;
  d.Cells[303].Barrier = 6;
  d.Cells[304].Barrier = 1;
  Apply_Map_Data(Round_Trip(d));
  // The mark of the player standing there, cell 33 + 100 * 172. It belongs to the moment and not
  // to the map: stored as it is, it would leave a blocked cell behind once the player has moved
  // on.
  Map_Tile[17233].Barrier = BARRIER_PLAYER;
  std::vector<TEntityRecord> creatures = d.Creatures;
  // Saving asks the game for its creatures and the player's position through these hooks. Neither
  // is kept in the map state itself.
  Map_Hooks.Collect_Entities = [&] { return creatures; };
  Map_Hooks.Player_Position = [](int& x, int& y, int& tile) {
    x = 33;
    y = 172;
    tile = 17233;
  };

  Save_World();
  const std::string base = SavePath + "tmp/fixture";
  const Bytes first = Read_Bytes(base + ".map");
  // The player's cell is freed in the saved copy only. Were it cleared in the live grid, the game
  // would go on with the player's own cell open.
  EXPECT_EQ(Map_Tile[300].Barrier, 2) << "the live grid is left alone";
  EXPECT_EQ(Map_Tile[301].Barrier, 3);
  EXPECT_EQ(Map_Tile[17233].Barrier, BARRIER_PLAYER);

  TMapData saved;
  std::string error;
  ASSERT_TRUE(Load_Map_Data("fixture", saved, error)) << error;
  const int want[][2] = {{300, 2}, {301, 3}, {302, 5}, {303, 6}, {304, 1}, {17233, 0}};
  for (const auto& w : want) EXPECT_EQ(saved.Cells[w[0]].Barrier, w[1]) << "cell " << w[0];
  EXPECT_EQ(saved.Header.Player_Cell, 17233);
  EXPECT_EQ(saved.Creatures.size(), 2u);
  // Creature 1 has 300 + 1 hit points. They come from the hook's list, since the shipped file it
  // was loaded from carries none.
  EXPECT_EQ(saved.Creatures[1].Current_HP, 301);

  Save_World();
  EXPECT_EQ(Read_Bytes(base + ".map"), first) << "saving twice gives the same files";
  // Files are written under a staging name first; one left lying here would mean that the last
  // step did not finish.
  EXPECT_FALSE(plat::FileType(base + ".map.tmpw")) << "no staging file is left behind";
  EXPECT_EQ(plat::FileType(base + ".opq"), plat::FILETYPE_FILE);
}

TEST_F(MapFiles, MapIsSavedUnderItsHeaderKey) {
  TMapData d = Full_Map(TMapVariant::Data, 0, 0);
  std::string error;
  ASSERT_TRUE(Write_Map_Data(Folder(d.Variant), d, error));
  // The file says "fixture" inside but is named "other".
  for (const char* ext : {".map", ".ent", ".opq"}) {
    ASSERT_TRUE(
        plat::RenameFile(Folder(d.Variant) + "fixture" + ext, Folder(d.Variant) + "other" + ext));
  }
  TMapData back;
  ASSERT_TRUE(Load_Map_Data(Folder(d.Variant), "other", d.Variant, back, error)) << error;
  Apply_Map_Data(std::move(back));
  // The key inside the file wins over the file's name, so a renamed map is saved under its own key
  // again and "other" never appears in tmp/.
  EXPECT_EQ(Map_Filename, "fixture");
  Save_World();
  EXPECT_EQ(plat::FileType(SavePath + "tmp/fixture.map"), plat::FILETYPE_FILE);
  EXPECT_EQ(plat::FileType(SavePath + "tmp/other.map"), plat::FILETYPE_NONE);
}

TEST_F(MapFiles, StoredPosition) {
  struct {
    const char* Name;
    TMapVariant Variant;
    int PlayerCell;
    int Want;
  } cases[] = {
      {"shipped map starts at its start cell", TMapVariant::Data, 4071, 33 + 100 * 172},
      {"visited map reopens on the stored cell", TMapVariant::Tmp, 4071, 4071},
      {"visited map without a stored cell", TMapVariant::Tmp, MAP_NO_PLAYER_CELL, 33 + 100 * 172},
  };
  for (const auto& c : cases) {
    TMapData d = Full_Map(c.Variant, 0, 0);
    // Every map is given a player cell, but only a visited one may use it: the shipped map holds
    // 4071 and still opens at 17233. MAP_NO_PLAYER_CELL sends a visited map back to its start cell
    // too.
    d.Header.Player_Cell = c.PlayerCell;
    EXPECT_EQ(Round_Trip(d).Stored_Position(), c.Want) << c.Name;
  }
}

TEST_F(MapFiles, VisitedCopyIsPreferredAndKeepsItsAutomap) {
  // The working folder belongs to the whole process, so it is remembered here and put back at the
  // end of the test.
  const std::string old_dir = plat::CurrentDir();
  ASSERT_TRUE(plat::ChangeDir(SavePath));  // "data/" is relative to the working folder
  TMapData shipped = Full_Map(TMapVariant::Data, 1, 0);
  TMapData visited = Full_Map(TMapVariant::Tmp, 2, 0);
  // Two pixels across per map column, one row per map row: what the game paints and saves.
  visited.Automap = plat::CreatePixmap(200, 200);
  ASSERT_NE(visited.Automap, nullptr);
  visited.Automap->WritePixel(3, 5, 0xFF123456u);
  std::string error;
  ASSERT_TRUE(Write_Map_Data("data/", shipped, error)) << error;

  TMapData got;
  // No visited copy exists yet, so the loader falls back to the shipped file in data/.
  ASSERT_TRUE(Load_Map_Data("fixture", got, error)) << error;
  EXPECT_EQ(got.Variant, TMapVariant::Data);
  EXPECT_EQ(got.Records.size(), 1u);
  EXPECT_EQ(got.Automap, nullptr) << "a shipped map starts with a blank automap";

  ASSERT_TRUE(Write_Map_Data(SavePath + "tmp/", visited, error)) << error;
  ASSERT_TRUE(Load_Map_Data("fixture", got, error)) << error;
  EXPECT_EQ(got.Variant, TMapVariant::Tmp);
  // got still held the shipped map. Two records, not three, show that a load replaces the old
  // content instead of adding to it.
  EXPECT_EQ(got.Records.size(), 2u);
  ASSERT_NE(got.Automap, nullptr);
  EXPECT_EQ(got.Automap->ReadPixel(3, 5), 0xFF123456u);

  // A picture of any other size than the game writes starts blank.
  for (auto [w, h] : {std::pair{200, 400}, std::pair{200, 201}, std::pair{199, 200}}) {
    // A picture of the wrong size does not make the load fail: the map is still read, and only the
    // automap is left out. The three sizes miss by a factor of two, by one row and by one column.
    visited.Automap = plat::CreatePixmap(w, h);
    ASSERT_TRUE(Write_Map_Data(SavePath + "tmp/", visited, error)) << error;
    ASSERT_TRUE(Load_Map_Data("fixture", got, error)) << error;
    EXPECT_EQ(got.Automap, nullptr) << w << " x " << h;
  }

  EXPECT_FALSE(Load_Map_Data("nowhere", got, error));
  EXPECT_EQ(error, "Critical error... 'nowhere.map' was not found!");
  plat::ChangeDir(old_dir);
}

TEST_F(MapFiles, MapKeysMayNotLeaveTheirFolder) {
  // Keys become file names under SavePath. Single dots, spaces and '~' are fine, but two dots in a
  // row are refused wherever they stand, even in "x..y". The key with a NUL is given its length,
  // as a plain literal would end at the NUL and test "fi" instead.
  const struct {
    std::string Key;
    bool Valid;
  } cases[] = {{"35", true},
               {"goblin_cit_l1", true},
               {"a.b", true},
               {"a b~", true},
               {"../35", false},
               {"..", false},
               {"a/b", false},
               {"a\\b", false},
               {"/etc/x", false},
               {"x..y", false},
               // A NUL cuts the path, control characters are no file name, and an empty
               // key names no map: the next save would not load, or would fail.
               {"", false},
               {std::string("fi\0ld", 5), false},
               {"fi\x01ld", false},
               {"field\x7f", false},
               {"\xf4"
                "field",
                false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Valid_Map_Key(c.Key), c.Valid) << c.Key;
    if (c.Valid) continue;
    TMapData out;
    std::string error;
    // An invalid key must be stopped in both directions: reading reports an error, and writing
    // refuses a map whose header carries it.
    EXPECT_FALSE(Load_Map_Data(c.Key, out, error)) << c.Key;
    EXPECT_FALSE(error.empty());
    TMapData d = Full_Map(TMapVariant::Data, 0, 0);
    d.Header.Key = c.Key;
    EXPECT_FALSE(Write_Map_Data(Folder(d.Variant), d, error)) << c.Key;
  }
}

// A damaged file is refused whole and the map in play stays as it was.
class DamagedFiles : public MapFiles {
 protected:
  void SetUp() override {
    // The base class resets the globals, so it has to run before the map in play is applied.
    MapFiles::SetUp();
    TMapData current = Full_Map(TMapVariant::Data, 2, 0);
    current.Header.Key = "current";
    Apply_Map_Data(std::move(current));
    // Captured from the live state, not copied from the source map, so that it can be compared
    // with a later capture of the same kind.
    before_ = Capture_Map_Data();
    // A stored cell has no flags, so the encoded maps could not show a change in them; they are
    // remembered separately.
    for (int i = 0; i < MAP_CELLS; ++i) flags_[i] = Map_Tile[i].Flag;
  }
  void Expect_Unchanged() {
    const TMapData now = Capture_Map_Data();
    EXPECT_EQ(Encode_Map_File(now), Encode_Map_File(before_));
    EXPECT_EQ(Map_Filename, "current");
    for (int i = 0; i < MAP_CELLS; ++i) {
      if (Map_Tile[i].Flag != flags_[i]) {
        ADD_FAILURE() << "cell " << i << " was marked";
        // One report is enough; without the break a wrong load could print a line for every cell
        // of the map.
        break;
      }
    }
  }
  // Loads the map from `bytes` (and `ent` for its creatures); false when refused.
  bool Load(TMapVariant v, const Bytes& map, const Bytes* ent, std::string& error) {
    // Without ent no creature file is written, and one from an earlier call would stay in place.
    Write_Bytes(Folder(v) + "bad.map", map);
    if (ent) Write_Bytes(Folder(v) + "bad.ent", *ent);
    // The result is thrown away: these tests look at the answer, at the message and at whether the
    // live map was touched.
    TMapData out;
    return Load_Map_Data(Folder(v), "bad", v, out, error);
  }
  TMapData before_;
  std::array<int, MAP_CELLS> flags_{};
};

// Cutting a file anywhere but between two records is a clear error.
TEST_F(DamagedFiles, TruncatedFilesAreRefused) {
  for (TMapVariant v : {TMapVariant::Data, TMapVariant::Tmp}) {
    const char* name = v == TMapVariant::Tmp ? "tmp" : "data";
    // The same sample under the key "bad", the name the files are written under. Maps with fewer
    // records begin with the same bytes as longer ones, which the boundaries below rely on.
    auto bad_map = [v](int records, int creatures) {
      TMapData d = Full_Map(v, records, creatures);
      d.Header.Key = "bad";
      return d;
    };
    const Bytes map = Encode_Map_File(bad_map(3, 3));
    const Bytes ent = Encode_Ent_File(bad_map(3, 3));
    std::vector<size_t> record_ends, creature_ends;
    // The sizes of files with 0 to 3 entries are the places where a cut leaves a complete, shorter
    // file. Measuring them with the encoder spares the test any knowledge of the record's layout.
    for (int n = 0; n <= 3; ++n) {
      record_ends.push_back(Encode_Map_File(bad_map(n, 0)).size());
      creature_ends.push_back(Encode_Ent_File(bad_map(0, n)).size());
    }
    // Every byte of the header, a sample of the cells, and the records closely around
    // each boundary.
    std::set<size_t> cuts;
    for (size_t c = 0; c < 120; c += 3) cuts.insert(c);
    for (size_t c = 120; c < record_ends[0]; c += 9973) cuts.insert(c);
    for (size_t c = record_ends[0]; c < map.size(); c += 37) cuts.insert(c);
    for (size_t end : record_ends) {
      // Two bytes to either side of each boundary catch a check that is off by one. The full
      // length is left out, since nothing would be cut off there.
      for (size_t c = end - 2; c <= end + 2 && c < map.size(); ++c) cuts.insert(c);
    }
    // An empty creature file is valid and means no creatures, so a refusal in the next loop can
    // only come from the map.
    const Bytes empty;
    for (size_t cut : cuts) {
      std::string error;
      const bool boundary =
          std::find(record_ends.begin(), record_ends.end(), cut) != record_ends.end();
      // Works both ways: a cut on a boundary must load, and any other must be refused.
      EXPECT_EQ(Load(v, Bytes(map.begin(), map.begin() + cut), &empty, error), boundary)
          << name << " map cut at " << cut << ": " << error;
      if (!boundary) {
        EXPECT_NE(error.find("ends inside"), std::string::npos) << error;
      }
    }
    // The creature file is small enough to be cut at every byte.
    for (size_t cut = 0; cut < ent.size(); ++cut) {
      std::string error;
      const bool boundary =
          std::find(creature_ends.begin(), creature_ends.end(), cut) != creature_ends.end();
      const Bytes part(ent.begin(), ent.begin() + cut);
      EXPECT_EQ(Load(v, map, &part, error), boundary) << name << " ent cut at " << cut;
    }
  }
  Expect_Unchanged();
}

TEST_F(DamagedFiles, ImpossibleValuesAreRefused) {
  struct TCase {
    const char* Name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*Damage)(TMapData&);
    const char* Says;
  };
  const TCase cases[] = {
      {"record below the map", [](TMapData& d) { d.Records[1]->Tile = -1; }, "outside the map"},
      {"record past the map", [](TMapData& d) { d.Records[0]->Tile = MAP_CELLS; },
       "outside the map"},
      {"start column off the map", [](TMapData& d) { d.Header.Start_Column = 100; },
       "outside the map"},
      {"start row off the map", [](TMapData& d) { d.Header.Start_Row = 200; }, "outside the map"},
      {"player cell off the map", [](TMapData& d) { d.Header.Player_Cell = 20000; },
       "outside the map"},
      {"key climbing out of its folder", [](TMapData& d) { d.Header.Key = "../../x"; },
       "not a valid map key"},
      {"key holding a NUL",
       [](TMapData& d) {
         // The length 9 is given because the text starts with NULs: four bytes and the five of
         // "field". The literal is split after \xf4, as a hex escape would otherwise swallow the
         // 'f' that follows.
         d.Header.Key = std::string(
             "\0\0\0\xf4"
             "field",
             9);
       },
       "not a valid map key"},
  };
  for (const auto& c : cases) {
    TMapData d = Full_Map(TMapVariant::Data, 2, 1);
    // The damage is done before encoding, and the encoder lets it through; refusing it is the
    // loader's task.
    c.Damage(d);
    std::string error;
    EXPECT_FALSE(Load(TMapVariant::Data, Encode_Map_File(d), nullptr, error)) << c.Name;
    EXPECT_NE(error.find(c.Says), std::string::npos) << c.Name << ": " << error;
  }
  // A visited map's ware of negative value would sell at a negative price.
  {
    TMapData d = Full_Map(TMapVariant::Tmp, 2, 1);
    // The Tmp variant is needed here, because an item's value would not be stored in a shipped
    // map.
    d.Records[0]->Item[1]->Value = -2000;
    std::string error;
    EXPECT_FALSE(Load(TMapVariant::Tmp, Encode_Map_File(d), nullptr, error));
    EXPECT_NE(error.find("negative value"), std::string::npos) << error;
  }
  // A condition that is no number at all (written into the stored double directly).
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300}) {
    TMapData d = Full_Map(TMapVariant::Data, 1, 0);
    Bytes map = Encode_Map_File(d);
    // Where record 0 keeps its condition: the length of a map without records, 4 bytes, then both
    // texts with 2 more bytes each. For "Chest 0" and "4071" that is 4 + 7 + 2 + 4 + 2 = 19 bytes
    // past the cells. A field added before the condition moves this place.
    const size_t at = Encode_Map_File(Full_Map(TMapVariant::Data, 0, 0)).size() + 4 +
                      d.Records[0]->Description.size() + 2 + d.Records[0]->Description2.size() + 2;
    std::memcpy(&map[at], &bad, 8);
    std::string error;
    EXPECT_FALSE(Load(TMapVariant::Data, map, nullptr, error)) << bad;
    EXPECT_NE(error.find("condition"), std::string::npos) << error;
  }
  Expect_Unchanged();
}

// Runs on the virtual clock, starting at 0, and goes back to the real one afterwards so that later
// tests are not left on it.
class WorkingFolder : public MapFiles {
 protected:
  void SetUp() override {
    MapFiles::SetUp();
    plat::UseVirtualClock(0);
  }
  void TearDown() override {
    plat::UseRealClock();
    MapFiles::TearDown();
  }
};

TEST_F(WorkingFolder, ClearingEmptiesTmpWhetherOrNotItIsThere) {
  qtest::WriteTextFile(SavePath + "tmp/35.map", "x");
  // A folder inside tmp must go as well as a file; tmp itself has to be there again afterwards.
  plat::CreateDir(SavePath + "tmp/inner");
  EXPECT_EQ(Clear_TMP_Cache(), 0);
  EXPECT_EQ(plat::FileType(SavePath + "tmp"), plat::FILETYPE_DIR);
  EXPECT_TRUE(plat::LoadDir(SavePath + "tmp").empty());

  ASSERT_TRUE(plat::DeleteDir(SavePath + "tmp"));
  EXPECT_EQ(Clear_TMP_Cache(), 0);
  EXPECT_EQ(plat::FileType(SavePath + "tmp"), plat::FILETYPE_DIR);
}

TEST_F(WorkingFolder, FolderThatCannotBeCreatedEndsTheProgram) {
  // The parent folder does not exist, so tmp cannot be created in it. The space in the name also
  // has to come through whole in the message.
  SavePath = dir_.Path() + "/no such folder/";
  try {
    Clear_TMP_Cache();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    // rfind with position 0 asks whether the message starts with this text, so that more may
    // follow, such as the path checked next.
    EXPECT_EQ(what.rfind("ERROR 102: couldn't initialize cache directory.", 0), 0u) << what;
    EXPECT_NE(what.find(SavePath + "tmp"), std::string::npos) << "names the path: " << what;
  }
}

// Something that is not the working folder where it goes: it is cleared away and the
// folder made, and a link goes without what it points to.
TEST_F(WorkingFolder, WhateverStandsInTheWayOfTmpIsCleared) {
  namespace fs = std::filesystem;
  const std::string tmp = SavePath + "tmp", outside = dir_.Path() + "/outside";
  // A folder outside SavePath's tmp with one file in it: whatever is done to a link, this file
  // must survive.
  fs::create_directories(outside);
  qtest::WriteTextFile(outside + "/keep", "kept");
  const struct {
    const char* What;
    std::function<void()> Put;
  } cases[] = {
      {"a plain file", [&] { qtest::WriteTextFile(tmp, "stray"); }},
      {"a named pipe", [&] { ASSERT_EQ(mkfifo(tmp.c_str(), 0644), 0); }},
      {"a dangling link", [&] { fs::create_symlink(dir_.Path() + "/gone", tmp); }},
      {"a link to a folder", [&] { fs::create_symlink(outside, tmp); }},
  };
  for (const auto& c : cases) {
    // Takes away what the case before left, so that each one starts with nothing at that path.
    fs::remove_all(tmp);
    c.Put();
    EXPECT_NO_THROW(Clear_TMP_Cache()) << c.What;
    // symlink_status does not follow links, so a link to a folder left in place would fail here
    // although it leads to a folder.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(tmp))) << c.What;
    EXPECT_TRUE(plat::LoadDir(tmp).empty()) << c.What;
    EXPECT_EQ(qtest::ReadTextFile(outside + "/keep"), "kept") << c.What;
  }
}

TEST_F(WorkingFolder, EndingAGameForgetsTheStoryAndTheMap) {
  Apply_Map_Data(Full_Map(TMapVariant::Data));
  Selected_Ext_Tile = Ext_Tile_List.front();
  Fire_List.push_back(std::make_shared<TFire_Tile>());
  // Puts files into tmp, so that the last check has something to see removed.
  Save_World();
  // fill sets index 0 as well, which is how the test can tell that clearing starts at 1.
  Sys.Quest.fill(3);
  Sys.Narrative_Exp.fill(1);
  Sys.NPCHistory.fill(1);
  Sys.TotalSecs = 500;
  Sys.QuickTravel = 5;
  Sys.QTMenu = 1;
  Sys.Level_Notify = 1;
  Sys.MilliStart = 77;
  Sys.TGTurns = 99;
  Player = TEntity::New();
  // The two creatures hold shared pointers to each other, a ring that would never be freed by
  // emptying Entity_List alone. The local pointers keep both alive so that they can still be
  // examined afterwards.
  const EntityPtr wolf = TEntity::New(), bear = TEntity::New();
  Player->Attk_Entity = wolf;
  wolf->Attk_Entity = bear;
  bear->Attk_Entity = wolf;
  Entity_List = {wolf, bear};
  Message_List.push_back(std::make_shared<TTextLine>());
  FX_List.push_back(Tfx::NewFX());
  Projectile_List.push_back(std::make_shared<TLinePlot>());

  EXPECT_EQ(Clear_Game(), 0);
  EXPECT_EQ(Player, nullptr);
  EXPECT_TRUE(Entity_List.empty());
  EXPECT_EQ(wolf->Attk_Entity, nullptr) << "creatures no longer keep each other alive";
  EXPECT_EQ(bear->Attk_Entity, nullptr);
  EXPECT_TRUE(Message_List.empty()) << "the message log goes too";
  EXPECT_TRUE(FX_List.empty());
  EXPECT_TRUE(Projectile_List.empty());
  EXPECT_EQ(Sys.Quest[0], 3) << "index 0 is not touched";
  for (int i = 1; i <= 100; ++i) EXPECT_EQ(Sys.Quest[i], 0);
  for (int i = 1; i <= 255; ++i) EXPECT_EQ(Sys.Narrative_Exp[i], 0);
  for (int i = 1; i <= 49; ++i) EXPECT_EQ(Sys.NPCHistory[i], 0);
  EXPECT_EQ(Sys.TotalSecs, 0);
  EXPECT_EQ(Sys.QuickTravel, 0);
  EXPECT_EQ(Sys.QTMenu, 0);
  EXPECT_EQ(Sys.Level_Notify, 0);
  EXPECT_EQ(Sys.MilliStart, 0);
  EXPECT_EQ(Sys.TGTurns, 99) << "the clock is left for the next game to set";
  EXPECT_TRUE(Ext_Tile_List.empty());
  EXPECT_TRUE(Fire_List.empty());
  EXPECT_EQ(Selected_Ext_Tile, nullptr);
  EXPECT_EQ(Map_Filename, "");
  EXPECT_EQ(Map_Name, "");
  // The sample map is the same each time it is made, so the expected value can be worked out anew:
  // 1000 % 149 = 106.
  EXPECT_EQ(Map_Tile[1000].Base, Full_Map(TMapVariant::Data).Cells[1000].Base) << "the cells stay";
  EXPECT_TRUE(plat::LoadDir(SavePath + "tmp").empty());
}

}  // namespace

}  // namespace mapfile_test
