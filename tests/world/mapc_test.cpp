#include <gtest/gtest.h>

#include "items/item.h"
#include "platform/filesys.h"
#include "support/test_support.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace {

struct TRun {
  int Status;
  std::string Output;  // standard output and error together
};

TRun Run_Mapc(const std::string& args) {
  const std::string mapc = qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc");
  const qtest::TRun run = qtest::RunCommand(mapc + " " + args + " 2>&1");
  return {run.Status, run.Out};
}

class Mapc : public ::testing::Test {
 protected:
  std::string Build_Fixture() {
    const std::string source = qtest::SourceDir() + "/content/maps/fixture.qmap";
    const TRun run =
        Run_Mapc("build " + qtest::ShellQuote(source) + " " + qtest::ShellQuote(dir_.Path()));
    EXPECT_EQ(run.Status, 0) << run.Output;
    return dir_.Path() + "/";
  }
  qtest::TempDir dir_;
};

TEST_F(Mapc, BuildsTheFixtureMapThatTheGameReads) {
  const std::string folder = Build_Fixture();
  TMapData map;
  std::string error;
  ASSERT_TRUE(Load_Map_Data(folder, "fixture", TMapVariant::Data, map, error)) << error;
  EXPECT_EQ(map.Header.Name, "Stormwatch Cairn");
  EXPECT_EQ(map.Header.West, "35");
  EXPECT_EQ(map.Header.Map_Color, 200 << 16 | 190 << 8 | 170);
  EXPECT_EQ(map.Stored_Position(), 30 + 100 * 173);
  EXPECT_EQ(map.Records.size(), 6u);
  EXPECT_EQ(map.Creatures.size(), 3u);
  EXPECT_EQ(map.Creatures[2].Script, "drop_loot (Random)");

  const auto cell = [&](int column, int row) { return map.Cells[column + 100 * row]; };
  EXPECT_EQ(cell(0, 0).Base, 81) << "filled layer";
  EXPECT_EQ(cell(0, 0).Barrier, 1);
  EXPECT_EQ(cell(30, 173).Barrier, 0) << "the start cell is walkable";
  EXPECT_EQ(cell(26, 168).Tile_Code, TC_PORTAL);
  EXPECT_EQ(cell(34, 172).Obj, 101);
  EXPECT_EQ(cell(32, 169).Obj_Decal, 17);
  EXPECT_EQ(cell(30, 184).Base, 130);
  EXPECT_EQ(cell(30, 184).Barrier, 5);

  Reset_Map_State();
  Apply_Map_Data(std::move(map));
  const TTInfoPtr coffer = TTInfo::Get(32 + 100 * 176);
  ASSERT_NE(coffer, nullptr);
  EXPECT_EQ(coffer->Description, "Warden's Coffer");
  EXPECT_EQ(coffer->Item[3]->Description, "Empty");
  EXPECT_EQ(coffer->Item[4]->Description, "Random");
  EXPECT_EQ(coffer->Item[5]->Description, "");
  EXPECT_EQ(TTInfo::Get(34 + 100 * 172)->Script, "unlocked_with (Crypt Key)");
  EXPECT_EQ(Map_Tile[31 + 100 * 174].Flag, 1 << TFLAG_TRAP_SEEN);
  EXPECT_EQ(Map_Tile[32 + 100 * 169].Light, 1 << TLIGHT_WARM) << "lit sconce";
  Reset_Map_State();
  Reset_Map_Files();

  // The copy the build made is the same map.
  const std::string built = qtest::BinaryDir() + "/test-data/maps/";
  for (const char* ext : {".map", ".ent"}) {
    EXPECT_EQ(qtest::ReadTextFile(built + "fixture" + ext),
              qtest::ReadTextFile(folder + "fixture" + ext))
        << ext;
  }
}

TEST_F(Mapc, DumpListsTheHeaderAndCounts) {
  const std::string folder = Build_Fixture();
  const TRun run = Run_Mapc("dump " + qtest::ShellQuote(folder + "fixture.map"));
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(run.Output,
            "map file key: fixture\n"
            "map name: Stormwatch Cairn\n"
            "music track 1: aridell_vale.ogg\n"
            "music track 2: heather_rain.ogg\n"
            "north neighbour: \n"
            "east neighbour: \n"
            "south neighbour: \n"
            "west neighbour: 35\n"
            "parallax backdrop: EMPTY\n"
            "ambience: atmos_meadow.wav\n"
            "start column: 30\n"
            "start row: 173\n"
            "outdoors: 1\n"
            "map colour: 13156010\n"
            "parallax offset X: 0\n"
            "parallax offset Y: 0\n"
            "fog: 0\n"
            "player cell: 666\n"
            "reserved: 666\n"
            "reserved: 666\n"
            "objects: 6\n"
            "creatures: 3\n");

  // A damaged file gives the load error and a failure status.
  const std::string text = qtest::ReadTextFile(folder + "fixture.map");
  qtest::WriteTextFile(folder + "fixture.map", text.substr(0, text.size() - 5));
  const TRun bad = Run_Mapc("dump " + qtest::ShellQuote(folder + "fixture.map"));
  EXPECT_NE(bad.Status, 0);
  EXPECT_NE(bad.Output.find("fixture.map ends inside object record 6"), std::string::npos)
      << bad.Output;
  EXPECT_NE(Run_Mapc("dump " + qtest::ShellQuote(folder + "missing.map")).Status, 0);
}

TEST_F(Mapc, BadSourcesNameTheLine) {
  const struct {
    const char* Name;
    const char* Source;
    const char* Says;
  } cases[] = {
      {"no key", "name Nowhere\n", "bad.qmap:1: the header has no 'key' line"},
      {"key with a path", "key ../up\n", "bad.qmap:1: '../up' is not a valid map key"},
      {"unknown statement", "key k\n\ncolour 1\n", "bad.qmap:3: unknown statement 'colour'"},
      {"header twice", "key k\nname a\nname b\n", "bad.qmap:3: 'name' is given twice"},
      {"start off the map", "key k\nstart 100 5\n", "bad.qmap:2: the start column must lie"},
      {"character not in the legend", "key k\nlegend base\n. 1\nend\ngrid base 0 0\n..x\nend\n",
       "bad.qmap:6: 'x' is not in the base legend (column 2)"},
      {"grid without a legend", "key k\ngrid obj 0 0\n.\nend\n",
       "bad.qmap:2: the obj layer has no legend yet"},
      {"grid past the last column", "key k\nlegend obj\n. 0\nend\ngrid obj 98 0\n...\nend\n",
       "bad.qmap:6: the grid runs past the map's last column"},
      {"object value too wide", "key k\nobject 5 5\n  lock 300\nend\n",
       "bad.qmap:3: the lock must lie from 0 to 255"},
      {"nine items",
       "key k\nobject 5 5\nitem a\nitem a\nitem a\nitem a\nitem a\nitem a\nitem "
       "a\nitem a\nitem a\nend\n",
       "bad.qmap:11: an object holds at most 8 items"},
      {"object without end", "key k\nobject 5 5\n", "bad.qmap:2: the object has no 'end'"},
      {"two objects on a cell", "key k\nobject 5 5\nend\nobject 5 5\nend\n",
       "bad.qmap:4: cell (5,5) already has an object record"},
      {"object on cell 0", "key k\nobject 0 0\nend\n", "bad.qmap:2: cell 0 cannot hold an object"},
      {"creature on the edge", "key k\ncreature 3 0 40 1\n",
       "bad.qmap:2: the creature's column must lie from 1 to 98"},
      {"creature facing", "key k\ncreature 3 10 40 9\n", "bad.qmap:2: the facing must lie"},
  };
  for (const auto& c : cases) {
    const std::string src = dir_ / "bad.qmap";
    qtest::WriteTextFile(src, c.Source);
    const TRun run =
        Run_Mapc("build " + qtest::ShellQuote(src) + " " + qtest::ShellQuote(dir_ / "out"));
    EXPECT_NE(run.Status, 0) << c.Name;
    EXPECT_NE(run.Output.find(c.Says), std::string::npos) << c.Name << ": " << run.Output;
  }
  EXPECT_EQ(plat::FileType(dir_ / "out/k.map"), plat::FILETYPE_NONE);
}

}  // namespace
