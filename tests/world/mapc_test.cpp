/*
 * Runs the mapc program as a child process on small map sources and judges it by its exit status,
 * its printed text and the files it writes. Sources that should build go into the fixture's
 * temporary folder and are read back through Load_Map_Data, so cells and records are checked as a
 * loaded map holds them. Faulty sources must end with a failure status and a message that names
 * the file and line. Cell (c, r) has the number c + 100 * r throughout. One test also applies its
 * map to the game's global state, and resets that state before and after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "items/item.h"
#include "platform/filesys.h"
#include "support/test_support.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace mapc_test {

namespace {

// Status 0 means mapc succeeded. Error text lands in Output too, because Run_Mapc joins the two
// streams in the shell.
struct TRun {
  int Status;
  std::string Output;  // standard output and error together
};

// Goes through a shell, and args is pasted in as it stands: a caller must pass each path through
// qtest::ShellQuote itself, or a space in the temporary folder's name would split the path in two.
TRun Run_Mapc(const std::string& args) {
  const std::string mapc = qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc");
  // Without 2>&1 the tests that look for an error message could miss it, since they search only
  // the captured text.
  const qtest::TRun run = qtest::RunCommand(mapc + " " + args + " 2>&1");
  return {run.Status, run.Out};
}

// GoogleTest makes a new fixture object for each test, so every test builds into a temporary
// folder of its own and may overwrite or damage the files there.
class Mapc : public ::testing::Test {
 protected:
  // Returns the output folder with a slash at its end, because callers put the file name straight
  // after it, as in folder + "fixture.map".
  std::string Build_Fixture() {
    const std::string source = qtest::SourceDir() + "/content/maps/fixture.qmap";
    const TRun run =
        Run_Mapc("build " + qtest::ShellQuote(source) + " " + qtest::ShellQuote(dir_.Path()));
    // EXPECT rather than ASSERT: an ASSERT returns without a value, which a function returning a
    // string cannot do. After a failed build the caller goes on and fails at its own load.
    EXPECT_EQ(run.Status, 0) << run.Output;
    return dir_.Path() + "/";
  }
  qtest::TempDir dir_;
};

TEST_F(Mapc, BuildsTheFixtureMapThatTheGameReads) {
  const std::string folder = Build_Fixture();
  TMapData map;
  std::string error;
  // The map is loaded as the Data variant, the form of a shipped map, which is what mapc writes.
  ASSERT_TRUE(Load_Map_Data(folder, "fixture", TMapVariant::Data, map, error)) << error;
  EXPECT_EQ(map.Header.Name, "Stormwatch Cairn");
  EXPECT_EQ(map.Header.West, "35");
  // Red, green and blue are packed from the high byte down: 200 * 65536 + 190 * 256 + 170 =
  // 13156010, the same number the dump test expects in its text.
  EXPECT_EQ(map.Header.Map_Color, 200 << 16 | 190 << 8 | 170);
  // Column 30, row 173 gives cell 17330. A Data map has no visited position to return to, so this
  // is its start cell.
  EXPECT_EQ(map.Stored_Position(), 30 + 100 * 173);
  EXPECT_EQ(map.Records.size(), 6u);
  EXPECT_EQ(map.Creatures.size(), 3u);
  EXPECT_EQ(map.Creatures[2].Script, "drop_loot (Random)");

  // Hands out a copy of the cell but looks into map by reference, so it must not be used once map
  // has been moved into Apply_Map_Data below.
  const auto cell = [&](int column, int row) { return map.Cells[column + 100 * row]; };
  EXPECT_EQ(cell(0, 0).Base, 81) << "filled layer";
  EXPECT_EQ(cell(0, 0).Barrier, 1);
  EXPECT_EQ(cell(30, 173).Barrier, 0) << "the start cell is walkable";
  EXPECT_EQ(cell(26, 168).Tile_Code, TC_PORTAL);
  EXPECT_EQ(cell(34, 172).Obj, 101);
  EXPECT_EQ(cell(32, 169).Obj_Decal, 17);
  EXPECT_EQ(cell(30, 184).Base, 130);
  EXPECT_EQ(cell(30, 184).Barrier, 5);

  // Clears what an earlier test in the same process may have left in the globals. The map is then
  // moved in, so from here on the checks read the live records and Map_Tile.
  Reset_Map_State();
  Apply_Map_Data(std::move(map));
  const TTInfoPtr coffer = TTInfo::Get(32 + 100 * 176);
  ASSERT_NE(coffer, nullptr);
  EXPECT_EQ(coffer->Description, "Warden's Coffer");
  // Placeholder names must come through the build and the load as plain text: neither "Empty" nor
  // "Random" is turned into a real item when the map is applied.
  EXPECT_EQ(coffer->Item[3]->Description, "Empty");
  EXPECT_EQ(coffer->Item[4]->Description, "Random");
  EXPECT_EQ(coffer->Item[5]->Description, "");
  EXPECT_EQ(TTInfo::Get(34 + 100 * 172)->Script, "unlocked_with (Crypt Key)");
  // The whole flag word is compared, so the test also fails if another bit is set beside the trap
  // mark.
  EXPECT_EQ(Map_Tile[31 + 100 * 174].Flag, 1 << TFLAG_TRAP_SEEN);
  // Nothing in the stored cell says "light": the mark is derived from object decal 17, which was
  // checked on this same cell (32, 169) above.
  EXPECT_EQ(Map_Tile[32 + 100 * 169].Light, 1 << TLIGHT_WARM) << "lit sconce";
  Reset_Map_State();
  Reset_Map_Files();

  // The copy the build made is the same map.
  const std::string built = qtest::BinaryDir() + "/test-data/maps/";
  // Compared byte for byte, which also requires mapc to give the same output each time it builds
  // the same source.
  for (const char* ext : {".map", ".ent"}) {
    EXPECT_EQ(qtest::ReadTextFile(built + "fixture" + ext),
              qtest::ReadTextFile(folder + "fixture" + ext))
        << ext;
  }
}

// The whole text is compared, so a renamed label, a changed order or an added line fails here. The
// empty neighbours keep the space after their colon.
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
  // Five bytes off the end cut into the sixth and last object record. A cut exactly between two
  // records would not do: such a file still loads, only with fewer records.
  qtest::WriteTextFile(folder + "fixture.map", text.substr(0, text.size() - 5));
  const TRun bad = Run_Mapc("dump " + qtest::ShellQuote(folder + "fixture.map"));
  EXPECT_NE(bad.Status, 0);
  EXPECT_NE(bad.Output.find("fixture.map ends inside object record 6"), std::string::npos)
      << bad.Output;
  // A file that does not exist must fail as well, not print an empty header.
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
      {"slider lock without its pin", "key k\nobject 5 5\n  lock 99\nend\n",
       "bad.qmap:3: a slider lock (lock 99) needs a value from 1 to 200, not 0"},
      {"slider lock's pin past 200", "key k\nobject 5 5\n  value 201\n  lock 99\nend\n",
       "bad.qmap:3: a slider lock (lock 99) needs a value from 1 to 200, not 201"},
      {"nine items",
       "key k\nobject 5 5\nitem a\nitem a\nitem a\nitem a\nitem a\nitem a\nitem "
       "a\nitem a\nitem a\nend\n",
       "bad.qmap:11: an object holds at most 8 items"},
      {"object without end", "key k\nobject 5 5\n", "bad.qmap:2: the object has no 'end'"},
      {"decorative chest", "key k\nobject 5 5\n  tile_code 3\n  decorative\nend\n",
       "bad.qmap:4: only a door (tile_code 5) is decorative"},
      {"decorative door with a resistance",
       "key k\nobject 5 5\n  tile_code 5\n  decorative\n  resistance 2\nend\n",
       "bad.qmap:4: a decorative door carries no resistance"},
      {"two objects on a cell", "key k\nobject 5 5\nend\nobject 5 5\nend\n",
       "bad.qmap:4: cell (5,5) already has an object record"},
      {"object on cell 0", "key k\nobject 0 0\nend\n", "bad.qmap:2: cell 0 cannot hold an object"},
      {"creature on the edge", "key k\ncreature 3 0 40 1\n",
       "bad.qmap:2: the creature's column must lie from 1 to 98"},
      {"creature facing", "key k\ncreature 3 10 40 9\n", "bad.qmap:2: the facing must lie"},
      {"unknown brush", "key k\nrect grass 0 0 5 5\n", "bad.qmap:2: no brush named 'grass'"},
      {"brush without values", "key k\nbrush grass g\n", "bad.qmap:2: no LAYER=VALUE given"},
      {"brush value off its layer", "key k\nbrush grass base=1..300\n",
       "bad.qmap:2: a base value must lie from 1 to 255"},
      {"brush character twice", "key k\nbrush a x base=1\nbrush b x base=2\n",
       "bad.qmap:3: 'x' already draws brush 'a'"},
      {"stamp character without a brush", "key k\nbrush a x base=1\nstamp s\nxx\nxy\nend\n",
       "bad.qmap:5: 'y' draws no brush (column 1)"},
      {"unknown stamp", "key k\nplace hut 3 3\n", "bad.qmap:2: no stamp named 'hut'"},
      {"stamp off the map", "key k\nbrush a x base=1\nstamp s\nxxx\nend\nplace s 98 0\n",
       "bad.qmap:6: the stamp runs off the map"},
      {"polygon of two corners", "key k\nbrush a base=1\npoly a 1 1 5 5\n",
       "bad.qmap:3: 'poly' takes BRUSH and three or more"},
      {"line of one corner", "key k\nbrush a base=1\nline a w2 1 1\n",
       "bad.qmap:3: 'line' takes BRUSH"},
      {"fringe without near", "key k\nbrush a base=1\nfringe a 0 0 9 9 if base=0\n",
       "bad.qmap:3: 'fringe' needs a 'near' condition"},
      {"condition without if", "key k\nbrush a base=1\nscatter a 3 1 0 0 9 9 base=0\n",
       "bad.qmap:3: expected 'if', not 'base=0'"},
      {"stone of no place", "key k\nstone 5 5 9 170\n",
       "bad.qmap:2: the quick-travel place must lie from 1 to 8"},
      {"portal to a path", "key k\nportal 5 5 ../x 200\n", "bad.qmap:2: '../x' is not a valid"},
      {"trigger on a record", "key k\ntrigger 5 5 narrative 1\nportal 5 5 x\n",
       "bad.qmap:3: cell (5,5) already has an object record"},
      {"trigger without a script", "key k\ntrigger 5 5\n",
       "bad.qmap:2: 'trigger' takes COLUMN ROW SCRIPT"},
  };
  // Each case overwrites the same bad.qmap, since the expected messages carry that name.
  for (const auto& c : cases) {
    const std::string src = dir_ / "bad.qmap";
    qtest::WriteTextFile(src, c.Source);
    const TRun run =
        Run_Mapc("build " + qtest::ShellQuote(src) + " " + qtest::ShellQuote(dir_ / "out"));
    EXPECT_NE(run.Status, 0) << c.Name;
    EXPECT_NE(run.Output.find(c.Says), std::string::npos) << c.Name << ": " << run.Output;
  }
  // A refused source must leave no map behind. One look after the loop covers all the cases with
  // the key k, because any of them would have written this same file.
  EXPECT_EQ(plat::FileType(dir_ / "out/k.map"), plat::FILETYPE_NONE);
}

// The drawing statements of a large map: every one lands on the cells it names.
TEST_F(Mapc, DrawingStatementsPaintTheirCells) {
  // Statements take effect from top to bottom and later paint covers earlier paint: the sea is
  // laid over the grass, and the fringe finds its shore only because both are already there.
  // Moving a statement can therefore change what the checks below should expect.
  const std::string src = dir_ / "draw.qmap";
  qtest::WriteTextFile(src, R"(key draw
fill barrier 1
brush grass , base=79..82 barrier=0
brush sea ~ base=130 barrier=5
brush shore base=124
brush wall # barrier=1 obj=101
brush floor . base=90 barrier=0 obj=0
brush road base=60 barrier=0
rect grass 10 10 60 60
poly sea 40 40 60 40 60 60
frame wall 12 12 16 15
isofill floor 70 20 3 2
iso wall 80 20 4 4
line road 20 20 24 23
line road w3 30 50 30 56
fringe shore 10 10 60 60 if base=79..82 near base=130
stamp hut
#.#
 . 
end
place hut 20 30
draw 25 30
~~
end
cell 11 11 obj=251 barrier=1
trigger 13 13 narrative 4
portal 14 14 elsewhere 7030
stone 15 13 3 170
object 18 18
  tile_code 3
  obj 11
  barrier 1
  item Torch
end
)");
  const TRun run =
      Run_Mapc("build " + qtest::ShellQuote(src) + " " + qtest::ShellQuote(dir_.Path()));
  ASSERT_EQ(run.Status, 0) << run.Output;
  TMapData map;
  std::string error;
  ASSERT_TRUE(Load_Map_Data(dir_.Path() + "/", "draw", TMapVariant::Data, map, error)) << error;
  const auto cell = [&](int c, int r) { return map.Cells[std::size_t(c + 100 * r)]; };

  // A ranged brush varies the ground and stays within its range.
  std::set<int> grounds;
  // These 100 cells lie inside the grass rectangle and clear of everything painted later.
  // Comparing the whole set demands that each of the four values turns up and that no other does.
  for (int r = 20; r < 30; ++r) {
    for (int c = 40; c < 50; ++c) grounds.insert(cell(c, r).Base);
  }
  EXPECT_EQ(grounds, (std::set<int>{79, 80, 81, 82}));
  EXPECT_EQ(cell(9, 10).Barrier, 1) << "outside the rectangle";
  EXPECT_EQ(cell(10, 10).Barrier, 0);

  // The triangle: inside, on its edges, and outside past the diagonal.
  EXPECT_EQ(cell(58, 42).Base, 130);
  // The corners (40,40), (60,40) and (60,60) put the long edge where column equals row. Inside,
  // the column is the larger, as at (58,42); cells on the edge count as painted; (42,58) lies on
  // the far side.
  EXPECT_EQ(cell(50, 50).Base, 130) << "on the diagonal edge";
  EXPECT_EQ(cell(60, 60).Barrier, 5) << "a corner";
  EXPECT_NE(cell(42, 58).Base, 130) << "beyond the diagonal";
  // The shore rings the water on the grass side only.
  EXPECT_EQ(cell(45, 39).Base, 124);
  // The ring is one cell thick: (39,40) touches the water's corner at (40,40), while (38,40) is
  // one cell further out and keeps its grass.
  EXPECT_EQ(cell(39, 40).Base, 124);
  EXPECT_NE(cell(38, 40).Base, 124);
  // Base 130 fails the fringe's own condition, if base=79..82, so the water is never repainted
  // although it lies near water.
  EXPECT_EQ(cell(50, 50).Base, 130) << "the water itself is no shore";

  // The frame is an outline with an open middle. Cells of a row touch only at their
  // points, so each wall along a row also fills the cells between them.
  EXPECT_EQ(cell(12, 12).Obj, 101);
  EXPECT_EQ(cell(16, 14).Barrier, 1);
  // Odd rows sit half a cell to the right. The cell joining columns c and c+1 from below is
  // therefore column c under an even row, but column c+1 under an odd one. The bottom wall on row
  // 15 so reaches down into row 16, outside the corners given to 'frame'.
  EXPECT_EQ(cell(14, 13).Obj, 101) << "between (14,12) and (15,12) on an even row";
  EXPECT_EQ(cell(16, 16).Obj, 101) << "between (15,15) and (16,15) on an odd row";
  EXPECT_EQ(cell(14, 14).Obj, 0) << "inside the frame is untouched";

  // Runs and fills along the screen's diagonals of the staggered grid.
  for (auto [c, r] : {std::pair{70, 20}, {69, 21}, {70, 21}, {70, 22}, {71, 22}, {70, 23}}) {
    // Three cells down to the right are (70,20), (70,21) and (71,22), the column growing only when
    // an odd row is left. The second run starts one step down to the left at (69,21) and goes on
    // to (70,22) and (70,23), which makes 3 * 2 = 6 cells.
    EXPECT_EQ(cell(c, r).Base, 90) << c << "," << r;
  }
  EXPECT_NE(cell(69, 22).Base, 90);
  // The same stepping down to the right, four cells long; a fifth would be (82,24), which must
  // stay as it was.
  for (auto [c, r] : {std::pair{80, 20}, {80, 21}, {81, 22}, {81, 23}}) {
    EXPECT_EQ(cell(c, r).Obj, 101) << c << "," << r;
  }
  EXPECT_NE(cell(82, 24).Obj, 101) << "four cells long";

  // A line steps one column or one row at a time: 4 + 3 steps make 8 cells, each
  // touching the next along a side.
  std::vector<std::pair<int, int>> path;
  // The window is one cell wider than the line on every side, so a stray road cell beside it would
  // be counted too. The wide road lies far below, from row 50.
  for (int r = 19; r <= 24; ++r) {
    for (int c = 19; c <= 25; ++c) {
      if (cell(c, r).Base == 60) path.emplace_back(c, r);
    }
  }
  EXPECT_EQ(path.size(), 8u);
  for (const auto& [c, r] : path) {
    int sides = 0;
    // Two cells share a side here when their columns and rows differ by 1 in total. A cell
    // compared with itself gives 0 and is not counted, and a step along both axes gives 2.
    for (const auto& [c2, r2] : path) sides += std::abs(c - c2) + std::abs(r - r2) == 1;
    EXPECT_GE(sides, 1) << c << "," << r;
  }
  EXPECT_EQ(cell(20, 20).Base, 60);
  EXPECT_EQ(cell(24, 23).Base, 60);
  // A wide line covers its width.
  for (int c = 29; c <= 31; ++c) EXPECT_EQ(cell(c, 53).Base, 60) << c;
  // w3 means three cells across: the centre column 30 and one on each side, so column 32 is the
  // first one outside.
  EXPECT_NE(cell(32, 53).Base, 60);

  // Stamps and drawings: a space leaves the cell alone.
  EXPECT_EQ(cell(20, 30).Obj, 101);
  EXPECT_EQ(cell(21, 30).Base, 90);
  EXPECT_EQ(cell(21, 31).Base, 90);
  EXPECT_EQ(cell(20, 31).Obj, 0);
  EXPECT_GE(cell(20, 31).Base, 79) << "under the stamp's blank";
  // The second '~' of the drawing at (25,30) lands here and brings the sea brush's barrier.
  EXPECT_EQ(cell(26, 30).Barrier, 5);

  // Fixed cells and their records.
  EXPECT_EQ(cell(11, 11).Obj, 251);
  // The source names no tile code for the trigger or the portal: mapc supplies 14 and 6. The
  // portal's barrier comes from its statement as well, since the grass beneath was open.
  EXPECT_EQ(cell(13, 13).Tile_Code, 14);
  EXPECT_EQ(cell(14, 14).Tile_Code, 6);
  EXPECT_EQ(cell(14, 14).Barrier, 1);
  EXPECT_EQ(cell(15, 13).Obj, 170);
  EXPECT_EQ(cell(18, 18).Tile_Code, 3);
  EXPECT_EQ(cell(18, 18).Obj, 11);
  std::map<int, TTInfoPtr> records;
  // Indexed by cell number so that the checks do not depend on the order in the file: 1313 is the
  // trigger at (13,13) and 1315 the stone at (15,13).
  for (const TTInfoPtr& r : map.Records) records[r->Tile] = r;
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1313]->Script, "narrative 4");
  EXPECT_EQ(records[1414]->Description, "elsewhere");
  EXPECT_EQ(records[1414]->Description2, "7030");
  EXPECT_EQ(records[1315]->Script, "activate_qt 3");
  EXPECT_EQ(records[1315]->Description, "a Wayfarer's Stone.");
  EXPECT_EQ(records[1818]->Item[0]->Description, "Torch");
}

// Scattering is fixed by its seed, keeps to open ground (or to its condition) and
// places what it can.
TEST_F(Mapc, ScatterIsSeededAndKeepsToItsGround) {
  // The name serves as file name and map key, which keeps the three builds apart in one folder.
  // Besides it only the seed of the tree scatter changes, so any difference between the maps'
  // cells comes from that seed.
  const auto build = [&](const std::string& name, int seed) {
    const std::string src = dir_ / (name + ".qmap");
    qtest::WriteTextFile(src, "key " + name + R"(
fill barrier 1
brush grass base=80 barrier=0
brush rock base=80 barrier=1
brush tree barrier=1 obj=251..255
brush flower base_decal=30
rect grass 10 10 40 40
line rock 25 10 25 40
brush leaf L barrier=1 obj=252
stamp clump
LL
 L
end
scatter tree 40 )" + std::to_string(seed) +
                                  R"( 0 0 99 99
scatter clump 5 9 10 10 40 40
scatter flower 30 4 10 10 40 40 if barrier=1
)");
    const TRun run =
        Run_Mapc("build " + qtest::ShellQuote(src) + " " + qtest::ShellQuote(dir_.Path()));
    EXPECT_EQ(run.Status, 0) << run.Output;
    TMapData map;
    std::string error;
    EXPECT_TRUE(Load_Map_Data(dir_.Path() + "/", name, TMapVariant::Data, map, error)) << error;
    return map;
  };
  // The first two share seed 1 under different keys. Their files differ in the header, so the
  // comparison further down goes cell by cell.
  const TMapData a = build("a", 1), again = build("b", 1), other = build("c", 2);
  int trees = 0, leaves = 0, flowers = 0, flowersOnOpen = 0;
  for (int t = 0; t < MAP_CELLS; ++t) {
    const TMapCell& c = a.Cells[std::size_t(t)];
    // Leaves use object 252, which lies within the trees' range 251 to 255, so a tree that drew
    // 252 is counted as a leaf. Only the sum of the two counts is held to a lower bound.
    if (c.Obj >= 251) {
      const int col = t % 100, row = t / 100;
      // The trees may go anywhere on columns and rows 0 to 99, but the fill closed the whole map
      // and only the grass rectangle opened cells 10 to 40 again.
      EXPECT_TRUE(col >= 10 && col <= 40 && row >= 10 && row <= 40) << t;
      EXPECT_NE(col, 25) << "never on the rock";
      c.Obj == 252 ? ++leaves : ++trees;
    }
    if (c.Base_Decal == 30) {
      ++flowers;
      flowersOnOpen += c.Barrier == 0;
    }
  }
  // 40 trees and 5 clumps of 3 leaves make 55 at most. Clumps are laid after the trees and may
  // cover some, so 10 are allowed for and 45 must remain.
  EXPECT_GE(trees + leaves, 40 + 5 * 3 - 10) << "a few trees may be overgrown by clumps";
  EXPECT_GT(leaves, 0);
  // All 30 find a place: the rock line alone offers 31 closed cells, and trees and leaves,
  // scattered earlier, close more. Two flowers on one cell would show as a lower count.
  EXPECT_EQ(flowers, 30);
  // The flower brush sets no barrier, so the barrier read here is still the one the condition saw.
  EXPECT_EQ(flowersOnOpen, 0) << "the condition holds for every flower";
  bool same = true, differs = false;
  for (std::size_t t = 0; t < std::size_t(MAP_CELLS); ++t) {
    const TMapCell &x = a.Cells[t], &y = again.Cells[t];
    // Both results are gathered over the whole map and reported once after the loop, instead of
    // one failure for each cell.
    same &= x.Barrier == y.Barrier && x.Base == y.Base && x.Base_Decal == y.Base_Decal &&
            x.Obj == y.Obj && x.Obj_Decal == y.Obj_Decal && x.Tile_Code == y.Tile_Code;
    differs |= x.Obj != other.Cells[t].Obj;
  }
  EXPECT_TRUE(same) << "the same seed makes the same map";
  EXPECT_TRUE(differs) << "another seed, another forest";
}

}  // namespace

}  // namespace mapc_test
