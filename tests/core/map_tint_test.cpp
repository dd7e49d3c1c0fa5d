/*
 * Checks how Sys.Update_Map_Color turns a map's colour and the minute of the day into a tint, and
 * what else that call does: restart the ambience and light sconces. The tests set the inputs and
 * run one update through Tint, then look at the result, the log of started sounds or the tiles.
 * Reading the log empties it, so a read covers only what began since the last one. The tiles and
 * the tile list are globals, hence the reset before and after a test.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "core/sound_fixture.h"
#include "core/system.h"
#include "world/tile.h"

namespace map_tint_test {

namespace {

int Pack(int r, int g, int b) {
  return r * 65536 + g * 256 + b;
}

class MapTintTest : public soundtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    Reset_Map_State();
    Long("sound/day.wav");
    Long("sound/ATMOS_Night.wav");
    Sys.AtmosSound = "day.wav";
  }
  void TearDown() override {
    Reset_Map_State();
    SoundTest::TearDown();
  }
  int Tint(int color, int cycle, int outdoors = 1) {
    Sys.Map_Outdoors = outdoors;
    Sys.Map_Color = color;
    Sys.Cycle = cycle;
    Sys.TGTurns = cycle;  // the ambience restart recomputes Cycle from the turns
    Sys.Update_Map_Color();
    return Sys.Map_Coloration;
  }
  TTInfoPtr Sconce(int tile, int code, int value, int decal) {
    Map_Tile[tile].Tile_Code = code;
    Map_Tile[tile].Obj_Decal = decal;
    auto rec = std::make_shared<TTInfo>();
    rec->Tile = tile;
    rec->Value = value;
    Ext_Tile_List.push_back(rec);
    return rec;
  }
};

struct TTintCase {
  int Color, Cycle, Want;
};

TEST_F(MapTintTest, OutdoorFadesAsWritten) {
  const int white = Pack(255, 255, 255), odd = Pack(100, 10, 200);
  // Outdoors the colour moves in a straight line to Pack(0, 25, 50) from minute 700 to 800 and
  // back from 1340 to 1440, cut down to whole numbers. White at 750 is halfway: red 127.5 gives
  // 127, green 140, blue 152.5 gives 152.
  const TTintCase cases[] = {
      {white, 699, white},
      {white, 700, white},
      {white, 750, Pack(127, 140, 152)},
      {white, 799, Pack(2, 27, 52)},
      {white, 800, Pack(0, 25, 50)},
      {white, 1339, Pack(0, 25, 50)},
      {white, 1340, Pack(0, 25, 50)},
      {white, 1400, Pack(153, 163, 173)},
      {white, 1439, Pack(252, 252, 252)},
      {white, 0, white},
      {odd, 750, Pack(50, 17, 125)},
      {odd, 799, Pack(1, 24, 51)},
      // Whole parts of the exact value, never one short.
      {Pack(14, 0, 0), 750, Pack(7, 12, 25)},
      {Pack(58, 0, 0), 1390, Pack(29, 12, 25)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Tint(c.Color, c.Cycle), c.Want)
        << std::hex << c.Color << std::dec << " at " << c.Cycle;
}

TEST_F(MapTintTest, IndoorsKeepsTheMapColourAndDoesNothingElse) {
  auto rec = Sconce(1234, TC_SCONCE, 1, 15);
  // Includes the minutes that outdoors restart the ambience (751 and 1391) and light the sconces
  // (760).
  for (int cycle : {0, 700, 751, 760, 900, 1391}) {
    EXPECT_EQ(Tint(Pack(9, 8, 7), cycle, 0), Pack(9, 8, 7)) << cycle;
  }
  EXPECT_TRUE(Started().empty()) << "no ambience restart indoors";
  EXPECT_EQ(Map_Tile[1234].Obj_Decal, 15);
}

TEST_F(MapTintTest, ChannelsOutsideAByteDoNotSpill) {
  // A header value with bits above the three channels and a full blue.
  EXPECT_EQ(Tint(0x7F00FFFF, 100), Pack(0, 255, 255));
  // With all bits of -1 set, each channel reads 255, so the result is that of white at 750.
  EXPECT_EQ(Tint(-1, 750), Pack(127, 140, 152));
}

TEST_F(MapTintTest, AmbienceRestartsAtDuskAndDawnOnly) {
  // Runs through the whole day in order, because a restart belongs to one exact minute and must
  // not repeat on the next.
  for (int cycle = 0; cycle < 1440; ++cycle) {
    Tint(Pack(200, 200, 200), cycle);
    const auto names = StartedNames();
    if (cycle == 751) {
      EXPECT_EQ(names, std::vector<std::string>{"ATMOS_Night.wav"});
    } else if (cycle == 1391) {
      EXPECT_EQ(names, std::vector<std::string>{"day.wav"});
    } else {
      EXPECT_TRUE(names.empty()) << cycle;
    }
  }
}

TEST_F(MapTintTest, MarkedSconcesAreLitAt760) {
  Sconce(1000, TC_SCONCE, 1, 15);  // lit: 17
  Sconce(1001, TC_SCONCE, 1, 16);  // lit: 18
  Sconce(1002, TC_SCONCE, 0, 15);  // not marked
  Sconce(1003, TC_DOOR, 1, 15);    // marked but not a sconce
  Sconce(1004, TC_SCONCE, 1, 17);  // already lit
  // Lighting adds 2 to the decal and sets Light to 1, so lighting this one again would show as 19
  // and 1.
  Map_Tile[1004].Light = 0;
  Tint(Pack(255, 255, 255), 759);
  EXPECT_EQ(Map_Tile[1000].Obj_Decal, 15) << "only the minute 760 lights them";
  Tint(Pack(255, 255, 255), 760);
  const std::tuple<int, int, int> want[] = {
      {1000, 17, 1}, {1001, 18, 1}, {1002, 15, 0}, {1003, 15, 0}, {1004, 17, 0}};
  for (const auto& [tile, decal, light] : want) {
    EXPECT_EQ(Map_Tile[tile].Obj_Decal, decal) << tile;
    EXPECT_EQ(Map_Tile[tile].Light, light) << tile;
  }
  Tint(Pack(255, 255, 255), 1000);
  EXPECT_EQ(Map_Tile[1000].Obj_Decal, 17) << "night never puts a sconce out";
}

}  // namespace

}  // namespace map_tint_test
