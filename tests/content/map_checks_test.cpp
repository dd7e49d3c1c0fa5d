// The content checker's map rules: a folder of small world maps, each broken in its
// own way, and every fault reported with its map, its cell and the rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "items/item.h"
#include "support/test_support.h"
#include "world/mapfile.h"

namespace map_checks_test {

namespace {

TMapData Blank(const std::string& key) {
  TMapData d;
  d.Header.Key = key;
  d.Header.Name = "Test " + key;
  d.Header.Start_Column = 50;
  d.Header.Start_Row = 100;
  d.Header.Outdoors = 1;
  d.Cells.assign(MAP_CELLS, TMapCell{});
  for (TMapCell& c : d.Cells) c.Base = 81;
  return d;
}

TTInfo& Record(TMapData& d, int cell, int tc, const std::string& script = "",
               const std::vector<std::string>& items = {}) {
  auto r = std::make_shared<TTInfo>();
  r->Tile = cell;
  r->Script = script;
  r->Condition = 20;
  r->State = 1;
  for (std::size_t i = 0; i < r->Item.size(); ++i) {
    r->Item[i] = std::make_shared<TItem>();
    if (i < items.size()) r->Item[i]->Description = items[i];
  }
  d.Cells[std::size_t(cell)].Tile_Code = tc;
  d.Records.push_back(r);
  return *r;
}

void Creature(TMapData& d, int id, int cell) {
  TEntityRecord e;
  e.ID = id;
  e.X = cell % 100;
  e.Y = cell / 100;
  e.Facing = 4;
  d.Creatures.push_back(e);
}

struct TBrokenMap {
  const char* key;
  std::function<void(TMapData&)> Break;
};

// Each map carries the faults named in the expectations below; every other fixed cell
// of its key is left missing or broken only where an expectation says so.
const TBrokenMap kMaps[] = {
    {"35",
     [](TMapData& d) {
       Record(d, 17332, 3, "no_crime", {"Random"});
       d.Cells[4071].Barrier = 1;  // quick-travel place 1 lands on a wall
       Record(d, 4072, 16, "activate_qt 1").Condition = 0;
       d.Cells[4072].Barrier = 1;
       Record(d, 2706 + 500, 16, "activate_qt 3");  // far from its arrival 2706
       d.Cells[2706 + 500].Barrier = 1;
       Record(d, 1909, 16, "toggle_switch ; toggle_port 2604").State = 5;  // no lever picture
       d.Cells[2704].Obj = 215;  // a lowered portcullis one can walk through
       Record(d, 0, 10, "message (at the origin)");
       d.Header.West = "34";
       d.Cells[2 + 27 * 100].Barrier = 1;  // where the east exit of 34 lands
     }},
    {"34",
     [](TMapData& d) {
       Record(d, 6958, 3, "no_crime", {"Cloak of the Shadow"});
       d.Cells[2096].Tile_Code = 0;
       Record(d, 1896, 16, "activate_qt 4");
       d.Cells[1896].Barrier = 1;
       Creature(d, 79, 12344);
       Creature(d, 14, 12340);
       Creature(d, 14, 13240);  // 13044 stands empty
       Creature(d, 1, 5050);    // a salamander in sight of a bloodsipper
       Creature(d, 2, 5055);
       Creature(d, 59, 9060);  // Lilith, a hostile 12 rows off behind a wall: allowed
       Creature(d, 1, 10260);
       for (int c = 40; c <= 80; ++c)
         for (int r = 95; r <= 97; ++r) d.Cells[std::size_t(c + r * 100)].Barrier = 1;
       Creature(d, 77, 3040);  // Oolaseph in the open with a salamander 10 rows away
       Creature(d, 1, 3050 + 1000);
       // The east exit: walkable on 34, a wall where it lands on 35.
       d.Header.East = "35";
       d.Cells[99 + 27 * 100].Barrier = 0;
     }},
    {"22",
     [](TMapData& d) {
       Record(d, 10049, 16, "toggle_switch ; cond_special 14").State = 5;
       d.Cells[10049].Obj = 186;
       d.Cells[10150].Obj = 120;  // 10051 shows no brazier
       d.Cells[10248].Obj = 62;   // an ambush cell of event 16 holds bones
       Record(d, 7018, 6).Description = "shadowmirk_l1";
       d.Records.back()->Description2 = "18050";
       d.Cells[7018].Barrier = 1;
       Record(d, 7020, 6).Description = "shadowmirk_l1";  // a portal one simply walks over
       Record(d, 13284, 16, "activate_qt 6");
       d.Cells[13284].Barrier = 1;
     }},
    {"shadowmirk_l1",
     [](TMapData& d) {
       d.Header.Start_Column = 50;
       d.Header.Start_Row = 180;
       d.Header.Outdoors = 0;
       d.Cells[18050].Barrier = 1;  // the start and the portal's arrival are a wall
     }},
    {"14_basement",
     [](TMapData& d) {
       Record(d, 4215, 3, "", {"Random"});
       Record(d, 4316, 14, "map_port 51 ; move_player 15220");
     }},
    {"goblin_cit_l1",
     [](TMapData& d) {
       Record(d, 6742, 3, "no_crime", {"Executioner"});
       d.Cells[4235].Base = 90;  // stone that never burns
     }},
    {"goblin_cit_l2",
     [](TMapData& d) {
       Record(d, 2066, 11, "", {"Spider Silk"}).Condition = 0;
       d.Cells[2066].Obj = 27;
       Record(d, 2671, 11, "", {"Spider Silk"});
       d.Cells[2671].Obj = 200;  // stone: cannot be damaged
       Record(d, 3674, 11, "", {"Spider Silk"});
       d.Cells[3674].Obj = 27;
       Creature(d, 9, 5050);  // goblins only: nobody to see the crime
       Creature(d, 9, 6060);
       d.Cells[6060].Barrier = 1;  // and one of them inside a wall
     }},
    {"bs",
     [](TMapData& d) {
       Record(d, 9950, 16, "cond_item (Crux of Ages) ; cond_special 7");
       d.Cells[9950].Obj = 150;
       d.Cells[9750].Obj = 130;
       Record(d, 10154, 14, "message (home)");
       Creature(d, 90, 10229);  // stands where event 7 puts the revived Chancellor
     }},
    {"43",
     [](TMapData& d) {
       for (int cell : {6030, 6432, 6376, 6078, 6179}) Record(d, cell, 3, "no_crime", {"Empty"});
       Record(d, 6481, 3, "", {"Empty"}).Condition = 0;  // a crime to rob, yet unbreakable
       Record(d, 13772, 9, "book 43");                   // wall writing without its decal
       Record(d, 9078, 7, "message (burnt)");            // fire-struck, nothing to strike
       d.Cells[5555].Tile_Code = 5;                      // a door with no record behind it
       Record(d, 1814, 16, "activate_qt 7");
       d.Cells[1814].Barrier = 1;
     }},
    {"to",
     [](TMapData& d) {
       d.Header.Outdoors = 0;
       Record(d, 3472, 3, "no_crime", {"Ring of the Hawk"}).Lock = 20;
       Record(d, 14373, 13);  // no sconce decal; the other five are missing
     }},
    {"44",
     [](TMapData& d) {
       d.Header.Key = "ossuary";
       Creature(d, 18, 99 + 50 * 100);  // on the east exit line: dropped
       d.Cells[5151].Base_Decal = 193;  // one past the strip
       d.Cells[5152].Base_Decal = 192;  // the strip's last picture
     }},
};

// The checker's word on one map source, built through mapc alone in a working folder
// with the game's pictures (`flags` added to the checker's line); mapc's own word when it
// refuses the source.
qtest::TRun Check_Source(const std::string& key, const std::string& source,
                         const std::string& flags = "") {
  qtest::TempDir tmp;
  const std::string data = tmp / "data";
  std::filesystem::create_directories(data);
  std::filesystem::create_symlink(qtest::BinaryDir() + "/game/gfx.pak", tmp / "gfx.pak");
  qtest::WriteTextFile(tmp / (key + ".qmap"), source);
  const qtest::TRun built =
      qtest::RunCommand(qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " +
                        qtest::ShellQuote(tmp / (key + ".qmap")) + " " + qtest::ShellQuote(data));
  if (built.Status != 0) {
    ADD_FAILURE() << "mapc refused " << key << ":\n" << built.Out << built.Err;
    return built;
  }
  return qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/contentcheck/contentcheck") + " " +
      qtest::ShellQuote(tmp / "") + flags);
}

TEST(MapChecks, EveryBrokenWorldRuleIsReportedWithMapCellAndRule) {
  qtest::TempDir tmp;
  const std::string data = tmp / "data";
  std::filesystem::create_directories(data);
  for (const TBrokenMap& m : kMaps) {
    TMapData d = Blank(m.key);
    m.Break(d);
    std::string error;
    ASSERT_TRUE(Write_Map_Data(data + "/", d, error)) << m.key << ": " << error;
    if (d.Header.Key != m.key)
      for (const char* ext : {".map", ".ent", ".opq"})
        std::filesystem::rename(data + "/" + d.Header.Key + ext, data + "/" + m.key + ext);
  }
  // The game's writer never stores the player's mark: put one into the file by hand.
  {
    std::string bytes = qtest::ReadTextFile(data + "/44.map");
    std::size_t at = 0;
    for (int line = 0; line < 10; ++line) at = bytes.find('\n', at) + 1;
    bytes[at + 34 + 5050 * 7] = 4;
    qtest::WriteTextFile(data + "/44.map", bytes);
  }
  const qtest::TRun run =
      qtest::RunCommand(qtest::ShellQuote(qtest::BinaryDir() + "/tools/contentcheck/contentcheck") +
                        " " + qtest::ShellQuote(tmp / ""));
  EXPECT_EQ(run.Status, 1) << run.Out << run.Err;

  const char* const kWant[] = {
      // header, cell 0, creatures, Barrier 4
      "header line 1 is \"ossuary\", not the file's key \"44\"", "cell 0 holds a record",
      "1 creature(s) lie outside columns 1-98 and rows 1-198",
      "cell 5050 (50,50): Barrier 4 is the player's own mark",
      "cell 5151 (51,51): ground decal 193 has no picture (the strip holds 192)",
      "cell 5152 (52,51): ground decal",  // the last picture: not reported
      // fixed cells and their rules
      "map \"35\" cell 17332 (32,173): the kit chest's slot 0 must be an item or \"Empty\"",
      "map \"14_basement\" cell 4215 (15,42): the alembic starts \"Empty\"",
      "map \"14_basement\" cell 4215 (15,42): filling the alembic is no crime",
      "map \"14_basement\" cell 4316 (16,43): the rune pad must wait for the alembic",
      "map \"to\" cell 3472 (72,34): the quest-52 chest has a slider lock",
      "map \"to\" cell 13975 (75,139): a sconce of the wall-lights event (5) needs an object "
      "record",
      "map \"22\" cell 10051 (51,100): a lighthouse brazier (event 14) needs an object picture",
      "map \"32\"",  // absent: nothing about it
      "the world's maps lack \"32\"",
      "map \"14_basement\" cell 4316 (16,43): the pad leads to \"51\", which is not among the "
      "world's maps",
      "map \"goblin_cit_l1\" cell 4235 (35,42): the goblin curse (event 13) sets this floor alight",
      "map \"goblin_cit_l2\" cell 2066 (66,20): damaging a totem is a crime only while it is whole",
      "map \"goblin_cit_l2\" cell 2671 (71,26): a totem needs a picture of a breakable material",
      "map \"goblin_cit_l2\" the totems' crime needs a peaceful witness",
      "map \"goblin_cit_l2\" cell 6060 (60,60): creature 9 stands where nothing can (Barrier 1)",
      // free cells
      "map \"bs\" cell 10229 (29,102): the creatures of event 7 appear here",
      "map \"bs\" cell 10734 (34,107)",  // free: not reported
      "map \"22\" cell 10248 (48,102): the creatures of event 16 appear here",
      "map \"34\" cell 13044 (44,130): a toll cell of event 2 holds exactly one",
      // landings
      "map \"35\" cell 4071 (71,40): quick-travel place 1 lands here",
      "map \"35\" cell 3206 (6,32): the stone of place 3 must stand next to its arrival",
      "map \"22\" cell 7018 (18,70): the portal's arrival cell 18050 (50,180) on map "
      "\"shadowmirk_l1\" is not walkable (Barrier 1)",
      "map \"22\" cell 7020 (20,70): a portal on Barrier 0 is walked onto and does nothing",
      "map \"shadowmirk_l1\" cell 18050 (50,180): the start cell is not walkable",
      "map \"34\" cell 2799 (99,27): a step onto the east exit line lands on map \"35\" at cell "
      "2702 (2,27)",
      // record rules
      "map \"43\" cell 6481 (81,64): taking from this container is a crime, so it must be "
      "breakable",
      "map \"43\" cell 13772 (72,137): writing on a wall (code 9) needs a wall decal",
      "map \"43\" cell 5555 (55,55): tile code 5 needs an object record",
      "map \"43\" cell 9078 (78,90): a fire-struck object (code 7) needs an object picture",
      "map \"to\" cell 14373 (73,143): a sconce needs wall decal 15-18",
      "map \"35\" cell 1909 (9,19): a lever needs its off picture",
      "map \"35\" cell 1909 (9,19): its script raises a portcullis at 2604, which shows none",
      "map \"35\" cell 2704 (4,27): a lowered portcullis must be Barrier 1",
      // species
      "map \"34\" cell 5050 (50,50): creature 1 sees creature 2 at cell 5055 (55,50): hostiles "
      "of different species within 12 cells",
      "map \"34\" cell 3040 (40,30): creature 77 sees creature 1 at cell 4050 (50,40): a "
      "hostile within 20 cells of a peaceful person",
      "creature 59 sees",  // behind a wall: not reported
  };
  const std::set<std::string> absent = {"map \"32\"", "map \"bs\" cell 10734 (34,107)",
                                        "creature 59 sees", "cell 5152 (52,51): ground decal"};
  for (const char* want : kWant) {
    const bool found = run.Out.find(want) != std::string::npos;
    EXPECT_EQ(found, !absent.count(want)) << want << "\n" << run.Out;
  }
}

// A world map walked with the player's steps, built through mapc so that the decorative
// mark travels the way an author writes it. Walls cross the map at rows 60, 100 and 140
// (each with a door); the border columns are rock so nothing walks round the ends.
const char* const kWalkSource = R"(key walk
name Walking Test
start 50 150
outdoors 1
player_cell 666
brush grass base=79..82 barrier=0 obj=0
brush wall barrier=1 obj=165
rect grass 0 0 99 199
rect wall 0 0 0 199
rect wall 99 0 99 199

# A door that shuts the north away: the cells under its sides stay wall.
wall wall 0 60 99 60
object 30 60
  tile_code 5
  obj 101
  barrier 1
  state 1
  condition 30
end
# The cell between this door and the wall east of it is open: a step straight up the
# screen from it squeezes past the door.
wall wall 0 100 99 100
cell 50 101 barrier=0 obj=0
object 50 100
  tile_code 5
  obj 101
  barrier 1
  state 1
  condition 30
end
# The same leak, but the door is only for show.
wall wall 0 140 99 140
cell 20 141 barrier=0 obj=0
object 20 140
  tile_code 5
  obj 101
  barrier 1
  state 1
  condition 30
  decorative
end

# Behind the north door: reached once the door opens.
object 20 30
  tile_code 3
  obj 11
  barrier 1
  condition 20
  script no_crime
end
# Sealed in rock: nothing reaches it.
rect wall 77 24 83 36
object 80 30
  tile_code 3
  obj 11
  barrier 1
  condition 20
  script no_crime
end
# In a walled pocket (rows of wall two deep, so that no step up or down the screen
# squeezes in) whose west wall a lever's script takes away.
rect wall 10 158 20 172
rect grass 11 161 19 169
object 15 165
  tile_code 3
  obj 11
  barrier 1
  condition 20
  script no_crime
end
object 5 150
  tile_code 16
  obj 186
  barrier 1
  state 5
  script toggle_switch ; destroy_obj 16510
end
)";

TEST(MapChecks, ShutDoorsPartTheirSidesAndEveryObjectIsReached) {
  const qtest::TRun run = Check_Source("walk", kWalkSource);

  const struct {
    const char* line;
    bool reported;
  } cases[] = {
      {"map \"walk\" cell 10050 (50,100): the shut door parts nothing", true},
      {"map \"walk\" cell 6030 (30,60): the shut door", false},
      {"map \"walk\" cell 14020 (20,140): the shut door", false},  // decorative
      {"map \"walk\" cell 3080 (80,30): no cell on or beside this object is reached", true},
      {"map \"walk\" cell 3020 (20,30): no cell", false},    // behind a door
      {"map \"walk\" cell 16515 (15,165): no cell", false},  // behind a scripted wall
      {"map \"walk\" cell 15005 (5,150): no cell", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(run.Out.find(c.line) != std::string::npos, c.reported) << c.line << "\n" << run.Out;
}

// What a player sees, built through mapc and judged by the game's own pictures: a
// T of roads with and without its signpost, a straight road and a bend with a boulder
// across it, creatures in
// front of and behind tree crowns and front walls, full or low, a road cell a tree
// hides, where the hero stands in a room behind its front wall, and a patch of sand
// whose edge nothing softens.
const char* const kSightSource = R"(key sight
name Sight Test
start 50 150
outdoors 1
player_cell 666
brush grass base=79..82 barrier=0 obj=0
brush road base=21..28 barrier=0 obj=0
brush stone barrier=1 obj=111
rect grass 0 0 99 199

# Two T junctions: the west one bare, the east one signed.
line road w3 20 20 20 60
line road w3 20 40 40 40
line road w3 60 20 60 60
line road w3 60 40 80 40
object 63 44
  tile_code 10
  obj 41
  barrier 1
  description a signpost.
  description2 Its arms read: north, the hills; east, the sea; south, home.
end
# A straight road turning once: one way in, one way out; a boulder fallen across it.
line road w3 10 80 10 120 30 140
cell 10 90 barrier=1 obj=2

# A road along a row with a pine four rows below it (its crown closed, where the leafy
# trees' let a figure through), and a bush.
line road w3 60 100 90 100
cell 80 104 barrier=1 obj=254
cell 86 103 barrier=1 obj=94

# A bloodsipper behind a crown; one with a tree beside it; one whose place is clear
# but whose walk two steps down the screen passes behind a crown.
creature 2 30 160 4
cell 30 164 barrier=1 obj=254
creature 2 50 160 4
cell 52 160 barrier=1 obj=254
creature 2 70 160 4
cell 70 168 barrier=1 obj=254

# A patch of sand in the grass with no seam on its edge.
brush sand base=103..112 barrier=0 obj=0
rect sand 70 120 80 130
# A patch of moss whose rim carries ragged patches of earth, which leave the edge
# itself bare, and a rock standing on the floor of a cave in the grass, which shows
# round its foot.
brush moss base=73..78 barrier=0 obj=0
rect moss 70 140 80 146
brush patches base_decal=164..167
fringe patches 70 140 80 146 if base=73..78 near base=79..82
cell 86 145 base=85 barrier=1 obj=2

# In the open: a closed cell with nothing on it, one with a shrub, one of water.
cell 40 60 barrier=1 obj=0
cell 44 60 barrier=1 obj=94
cell 48 60 base=130 barrier=5 obj=0

# A room whose south wall stands full height, and one whose south wall stands low.
frame stone 20 180 30 188
creature 52 25 186 4
frame stone 40 180 50 188
low_wall 40 188 50 189
creature 52 45 186 4
)";

// Closed ground but for a few cells where the hero stands, each with what stands in
// front of him down the screen; and seven long rows where a row of pines four rows
// below hides him wholly (a pine's crown is closed; the leafy trees' let him through).
const char* const kHeroSource = R"(key hero
name Hero Test
start 80 60
outdoors 1
player_cell 666
brush closed base=79..82 barrier=1 obj=0
brush open base=79..82 barrier=0 obj=0
brush street base=13..20 barrier=0 obj=0
brush tree barrier=1 obj=254
rect closed 0 0 99 199
# A pine four rows straight below: nothing of him shows.
cell 50 100 base=79 barrier=0 obj=0
cell 50 104 barrier=1 obj=254
# A crown two rows below: its trunk and the crown's foot hide half of him.
cell 50 60 base=79 barrier=0 obj=0
cell 50 62 barrier=1 obj=252
# A street cell with a cliff face two rows below: wholly hidden.
cell 20 60 base=13 barrier=0 obj=0
cell 20 62 barrier=1 obj=161
# In the open.
cell 80 60 base=79 barrier=0 obj=0
rect open 5 120 94 120
rect tree 5 124 94 124
rect open 5 130 94 130
rect tree 5 134 94 134
rect open 5 140 94 140
rect tree 5 144 94 144
rect open 5 150 94 150
rect tree 5 154 94 154
rect open 5 160 94 160
rect tree 5 164 94 164
rect open 5 170 94 170
rect tree 5 174 94 174
rect open 5 180 94 180
rect tree 5 184 94 184
)";

TEST(MapChecks, TheHeroIsMeasuredOnEveryWalkableOutdoorCellAndHeldToTheBudgets) {
  qtest::TempDir tmp;
  const std::string data = tmp / "data";
  std::filesystem::create_directories(data);
  std::filesystem::create_symlink(qtest::BinaryDir() + "/game/gfx.pak", tmp / "gfx.pak");
  const std::string mapc = qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc");
  const std::string check =
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/contentcheck/contentcheck") + " " +
      qtest::ShellQuote(tmp / "") + " --sight --hidden";
  const auto build = [&](const std::string& source) {
    qtest::WriteTextFile(tmp / "hero.qmap", source);
    const qtest::TRun built = qtest::RunCommand(mapc + " build " +
                                                qtest::ShellQuote(tmp / "hero.qmap") + " " +
                                                qtest::ShellQuote(data));
    ASSERT_EQ(built.Status, 0) << built.Out << built.Err;
  };

  // The four cells alone: three hide half of him or more, two wholly, one of them the
  // street's only cell. Nowhere may a street hide him wholly: that one cell is over the
  // budget, the rest within theirs.
  std::string few = kHeroSource;
  few = few.substr(0, few.find("rect open 5 120"));
  ASSERT_NO_FATAL_FAILURE(build(few));
  qtest::TRun run = qtest::RunCommand(check);
  EXPECT_NE(run.Out.find("sight: map hero | walkable 4 | half hidden 3 | four fifths hidden 2 | "
                         "nothing shows 2 | street cells half hidden 1 of 1, nothing shows 1 | "
                         "nothing shows behind a building 0, a cliff or rock 0, anything else "
                         "but leaves 0 | what covers him: trees 2, cliffs 1"),
            std::string::npos)
      << run.Out;
  for (const char* line : {"hidden: hero 10050 ", "hidden: hero 6050 ", "hidden: hero 6020 "})
    EXPECT_NE(run.Out.find(line), std::string::npos) << line << "\n" << run.Out;
  EXPECT_EQ(run.Out.find("hidden: hero 6080 "), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("the hero is wholly hidden (nothing of him shows) on a street on 1 "
                         "cells of the outdoor maps, more than the 0 allowed; 1 on hero: 6020"),
            std::string::npos)
      << run.Out;
  EXPECT_EQ(run.Out.find("the hero is wholly hidden (nothing of him shows) on 2 cells"),
            std::string::npos)
      << run.Out;
  EXPECT_EQ(run.Out.find("is half hidden or more on a street on"), std::string::npos) << run.Out;

  // Seven rows of 90 cells wholly hidden besides: past the budget, and the report names
  // where.
  ASSERT_NO_FATAL_FAILURE(build(kHeroSource));
  run = qtest::RunCommand(check);
  EXPECT_NE(run.Out.find("four fifths hidden 632 | nothing shows 632 |"), std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("the hero is wholly hidden (nothing of him shows) on 632 cells of the "
                         "outdoor maps, more than the"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("; 632 on hero: 6020 10050 12005 12006"), std::string::npos)
      << run.Out;
}

// A shut house on open grass with its roof along the back wall, and the same house on
// an island nobody reaches. The roof's picture covers the strip straight behind it, and
// whoever stood there would vanish: on the grass a player walks onto it, unless the strip
// is the house's back yard; on the island nobody comes.
const char* const kRoofSource = R"(key roofs
name Roof Test
start 20 100
outdoors 1
player_cell 666
brush grass base=79..82 barrier=0 obj=0
brush cobble base=13..20 barrier=0 obj=0
brush sea base=136..147 barrier=5 obj=0
brush timber barrier=1 obj=118
brush roof barrier=1 obj=191|192
brush yard barrier=1 obj=0
rect grass 0 0 99 199
rect cobble 41 103 46 105
frame timber 40 102 47 106
wall roof 40 102 47 102
rect sea 55 90 85 93
rect sea 55 115 85 118
rect sea 55 90 57 118
rect sea 83 90 85 118
rect cobble 66 103 71 105
frame timber 65 102 72 106
wall roof 65 102 72 102
)";

TEST(MapChecks, NoCellAPlayerReachesBehindAHouseHidesTheHeroWholly) {
  struct Case {
    const char* name;
    const char* extra;  // added to the source
    const char* tally;  // the map's counts in the sight table
    bool over;          // the cells behind the house are reported
  };
  const Case cases[] = {
      {"the strip behind the roof open", "",
       "nothing shows 14 | street cells half hidden 24 of 24, nothing shows 0 | nothing shows "
       "behind a building 7, a cliff or rock 0, anything else but leaves 0 |",
       true},
      {"the strip the house's back yard", "rect yard 40 101 47 101\n",
       "nothing shows 7 | street cells half hidden 24 of 24, nothing shows 0 | nothing shows "
       "behind a building 0, a cliff or rock 0, anything else but leaves 0 |",
       false},
  };
  for (const Case& c : cases) {
    const qtest::TRun run = Check_Source("roofs", std::string(kRoofSource) + c.extra, " --sight");
    EXPECT_NE(run.Out.find(std::string("sight: map roofs | ")), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find(c.tally), std::string::npos) << c.name << "\n" << run.Out;
    EXPECT_EQ(run.Out.find("the hero is wholly hidden (nothing of him shows) behind a building, "
                           "where a player walks, on 7 cells of the outdoor maps, more than the 0 "
                           "allowed; 7 on roofs: 10140 10141 10142 10143 10144 10145 10146") !=
                  std::string::npos,
              c.over)
        << c.name << "\n"
        << run.Out;
    EXPECT_EQ(run.Out.find("behind a building, where a player walks") != std::string::npos, c.over)
        << c.name << "\n"
        << run.Out;
  }
}

// A pillar on open grass, and another on an island nobody reaches. The pillar covers
// whoever stands two rows straight up the screen from it: on the grass a player walks
// there and vanishes, unless the pillar stands broken to its stump; on the island nobody
// comes. A pine or a cliff face standing there hides him too, but leaves are the forest's
// to answer for, and a cliff is the land's own face: both are only counted.
const char* const kStandingSource = R"(key standing
name Standing Test
start 20 100
outdoors 1
player_cell 666
brush grass base=79..82 barrier=0 obj=0
brush sea base=136..147 barrier=5 obj=0
brush pillar barrier=1 obj=119
rect grass 0 0 99 199
cells pillar 40 102
rect sea 55 90 85 93
rect sea 55 115 85 118
rect sea 55 90 57 118
rect sea 83 90 85 118
cells pillar 70 102
)";

TEST(MapChecks, NoCellAPlayerReachesBehindAPillarOrAPostHidesTheHeroWholly) {
  struct Case {
    const char* name;
    const char* extra;  // added to the source
    const char* tally;  // the map's counts in the sight table
    bool over;          // the cell behind the pillar is reported
  };
  const Case cases[] = {
      {"a pillar on the grass", "",
       "nothing shows 2 | street cells half hidden 0 of 0, nothing shows 0 | nothing shows "
       "behind a building 0, a cliff or rock 0, anything else but leaves 1 |",
       true},
      {"the pillar broken to its stump", "cell 40 102 obj=73\n",
       "nothing shows 1 | street cells half hidden 0 of 0, nothing shows 0 | nothing shows "
       "behind a building 0, a cliff or rock 0, anything else but leaves 0 |",
       false},
      {"a pine in its place", "cell 40 102 obj=254\n",
       "| nothing shows behind a building 0, a cliff or rock 0, anything else but leaves 0 |",
       false},
      {"a cliff face in its place", "cell 40 102 obj=161\n",
       "| nothing shows behind a building 0, a cliff or rock 1, anything else but leaves 0 |",
       false},
  };
  for (const Case& c : cases) {
    const qtest::TRun run =
        Check_Source("standing", std::string(kStandingSource) + c.extra, " --sight");
    EXPECT_NE(run.Out.find("sight: map standing | "), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find(c.tally), std::string::npos) << c.name << "\n" << run.Out;
    EXPECT_EQ(run.Out.find("the hero is wholly hidden (nothing of him shows) behind a pillar, a "
                           "post or a stone, where a player walks, on 1 cells of the outdoor "
                           "maps, more than the 0 allowed; 1 on standing: 10040") !=
                  std::string::npos,
              c.over)
        << c.name << "\n"
        << run.Out;
    EXPECT_EQ(run.Out.find("behind a pillar, a post or a stone") != std::string::npos, c.over)
        << c.name << "\n"
        << run.Out;
  }
}

// A stone wall down the screen with one opening of two cells: whoever stands in it is
// behind the wall's next piece, two rows further down, and one such doorway on any map
// breaks the rule. And a room's side wall open just above its corner, where the corner
// in front of the opening stands low, and a door in a house's low front wall: whoever
// stands in them shows.
TEST(MapChecks, DoorwaysThatHideWhoeverStandsInThemAreReported) {
  std::string source =
      "key door\nname Door Test\nstart 20 100\noutdoors 1\nplayer_cell 666\n"
      "brush grass base=79..82 barrier=0 obj=0\nbrush stone barrier=1 obj=111\n"
      "rect grass 0 0 99 199\n"
      "frame stone 10 140 20 148\ncell 10 145 barrier=0 obj=0\ncell 10 146 barrier=0 obj=0\n"
      // A timber house with a door in its low front wall.
      "brush timber barrier=1 obj=118\nframe timber 60 140 70 148\nlow_wall 60 148 70 149\n"
      "object 65 148\n  tile_code 5\n  obj 101\n  barrier 1\n  state 1\n"
      "  description a door.\nend\n";
  source += "wall stone 50 10 50 14\nwall stone 50 17 50 21\n";
  const qtest::TRun run = Check_Source("door", source);
  EXPECT_NE(run.Out.find("map \"door\" cell 1550 (50,15): whoever stands in this doorway is "
                         "half hidden or more by the pictures drawn in front of it (most of them "
                         "on cell 1750 (50,17))"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("map \"door\" cell 1650 (50,16): whoever stands in this doorway"),
            std::string::npos)
      << run.Out;
  // The door stands open flat against its wall, between slender posts: whoever waits in
  // its doorway or just behind it shows.
  EXPECT_EQ(run.Out.find("cell 14865 (65,148): whoever"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("cell 14665 (65,146): whoever"), std::string::npos) << run.Out;
  // Open ground away from the wall is no doorway.
  EXPECT_EQ(run.Out.find("cell 1520 (20,15): whoever"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("cell 14510 (10,145): whoever"), std::string::npos) << run.Out;
}

TEST(MapChecks, RoadsPartAtSignpostsAndNobodyStandsBehindWhatIsDrawnInFront) {
  const qtest::TRun run = Check_Source("sight", kSightSource);

  // Every place the road parts without a signpost, as (column, row).
  std::vector<std::pair<int, int>> forks;
  for (std::size_t at = run.Out.find("the road parts here"); at != std::string::npos;
       at = run.Out.find("the road parts here", at + 1)) {
    const std::size_t open = run.Out.rfind('(', at);
    int c = 0, r = 0;
    ASSERT_EQ(std::sscanf(run.Out.c_str() + open, "(%d,%d)", &c, &r), 2);
    forks.push_back({c, r});
  }
  ASSERT_EQ(forks.size(), 1u) << run.Out;  // the bare T only
  EXPECT_NEAR(forks[0].first, 20, 4) << run.Out;
  EXPECT_NEAR(forks[0].second, 40, 8) << run.Out;

  const struct {
    const char* line;
    bool reported;
  } cases[] = {
      {"map \"sight\" cell 16030 (30,160): creature 2 stands behind the pictures drawn in front "
       "of it (most of them on cell 16430 (30,164))",
       true},
      {"cell 16050 (50,160): creature 2", false},
      {"cell 16070 (70,160): creature 2 stands", false},
      {"creature 2 from cell 16070 (70,160) wanders here", true},
      {"map \"sight\" cell 18625 (25,186): creature 52 stands behind", true},
      {"cell 18645 (45,186): creature 52", false},
      {"creature 52 from cell 18645 (45,186)", false},
      {"map \"sight\" cell 10080 (80,100): this road cell lies behind the pictures drawn in "
       "front of it (most of them on cell 10480 (80,104))",
       true},
      {"map \"sight\" cell 9010 (10,90): something stands across the road here (Barrier 1)", true},
      {"cell 10086 (86,100): this road cell", false},  // a bush stands low
      {"cell 10186 (86,101): this road cell", false},
      // The hero: in the room behind the full wall only his head would show; behind
      // the low wall all of him does.
      {"map \"sight\" cell 18725 (25,187): the hero standing here is half hidden or more by "
       "the pictures drawn in front of him (most of them on cell 18925 (25,189))",
       true},
      // A wall nobody sees: closed, nothing on it, its grass in full view.
      {"map \"sight\" cell 6040 (40,60): nothing stands on this closed cell and 100 % of its "
       "ground shows: a step there stops at a wall nobody sees",
       true},
      {"cell 6044 (44,60): nothing stands", false},
      {"cell 6048 (48,60): nothing stands", false},
      {"cell 18745 (45,187): the hero standing here", false},
      {"cell 18445 (45,184): the hero standing here", false},
      {"cell 18425 (25,184): the hero standing here", false},  // two cells clear of the wall
      // Where two grounds meet, the diamonds' outline shows unless a seam of one of
      // them softens it: ragged patches that leave the edge bare do not, and the floor
      // under a rock counts where it meets open ground.
      {" edges where grass/sand meet carry no seam of either ground, the first at "
       "(69,119)-(70,120)",
       true},
      {" edges where moss/grass meet carry no seam of either ground, the first at "
       "(69,139)-(70,140)",
       true},
      {"4 edges where grass/cave floor meet carry no seam of either ground, the first at "
       "(86,144)-(86,145)",
       true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(run.Out.find(c.line) != std::string::npos, c.reported) << c.line << "\n" << run.Out;
}

}  // namespace

}  // namespace map_checks_test
