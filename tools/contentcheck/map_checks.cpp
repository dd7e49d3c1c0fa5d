// Map rules: what the game hard-wires about the world's maps (the cells its rules act
// on, the quick-travel places, portals, pads and map edges that must land on ground a
// player can stand on) and what keeps the world's creatures where the author put them.
//
// The world-only rules run over the maps of the working folder's data/; the test maps
// of --maps folders get only the rules every map file must keep.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "creatures/creation.h"
#include "items/item.h"
#include "script/script.h"
#include "tools/contentcheck/report.h"
#include "tools/contentcheck/story.h"
#include "world/geometry.h"
#include "world/tile.h"

namespace cc {

namespace {

// Header() compares each world map's Player_Cell with this number, and a map saved with any other
// value there fails.
constexpr int kPlayerCell = 666;

// Cells are numbered row by row, cell = column + row * MAP_COLUMNS. This and Row_Of undo that sum,
// so both expect a cell that is not negative.
int Column_Of(int cell) {
  return cell % MAP_COLUMNS;
}
int Row_Of(int cell) {
  return cell / MAP_COLUMNS;
}
bool Is_Odd(int n) {
  return (n & 1) != 0;
}

struct TQuickPlace {
  // The number that must follow activate_qt in the stone's script; Quick_Travel finds the place's
  // stones by it.
  int n;
  const char* key;
  int arrival;
};
// The quick-travel places of the game's menu: where each one lands.
const TQuickPlace kQuickPlaces[] = {{1, "35", 4071}, {2, "14", 12242}, {3, "35", 2706},
                                    {4, "34", 2096}, {5, "32", 14779}, {6, "22", 13484},
                                    {7, "43", 2014}, {8, "44", 13722}};

// A cell whose record the game looks up by number; tc 0 takes any code.
struct TFixedRecord {
  const char* key;
  int cell;
  // Fixed() compares this with the cell's Tile_Code only when it is not 0. The record itself is
  // needed either way.
  int tc;
  const char* what;
};
// Each row ties a rule of the game to one cell, so moving such an object on the map means changing
// its row too. A row whose map is not among the world's maps is passed over by Fixed(); Run()
// reports the maps that World_Map_Keys lists and the folder lacks.
const TFixedRecord kFixedRecords[] = {
    {"35", 17332, TC_CONTAINER, "the class-kit chest"},
    {"34", 6958, TC_CONTAINER, "the ranger's chest of quest 23"},
    {"to", 3472, TC_CONTAINER, "the slider-locked chest of quest 52"},
    {"goblin_cit_l1", 6742, TC_CONTAINER, "the chest of quest 59"},
    {"goblin_cit_l2", 2066, 0, "a spider totem (a crime to damage)"},
    {"goblin_cit_l2", 2671, 0, "a spider totem (a crime to damage)"},
    {"goblin_cit_l2", 3674, 0, "a spider totem (a crime to damage)"},
    {"14_basement", 4215, TC_CONTAINER, "the alembic"},
    {"14_basement", 4316, TC_STEP_TRIGGER, "the rune pad the alembic powers"},
    {"43", 6030, TC_CONTAINER, "a chest of the twin offerings (event 1)"},
    {"43", 6432, TC_CONTAINER, "a chest of the twin offerings (event 1)"},
    {"43", 6376, TC_CONTAINER, "a box of the orchard puzzle (event 3)"},
    {"43", 6078, TC_CONTAINER, "a box of the orchard puzzle (event 3)"},
    {"43", 6179, TC_CONTAINER, "a box of the orchard puzzle (event 3)"},
    {"43", 6481, TC_CONTAINER, "a box of the orchard puzzle (event 3)"},
    {"to", 14373, TC_SCONCE, "a sconce of the wall-lights event (5)"},
    {"to", 13975, TC_SCONCE, "a sconce of the wall-lights event (5)"},
    {"to", 14576, TC_SCONCE, "a sconce of the wall-lights event (5)"},
    {"to", 14374, TC_SCONCE, "a sconce of the wall-lights event (5)"},
    {"to", 13976, TC_SCONCE, "a sconce of the wall-lights event (5)"},
    {"to", 14577, TC_SCONCE, "a sconce of the wall-lights event (5)"},
    {"22", 10049, 16, "the lighthouse lever (event 14)"},
    {"32", 14048, 0, "the egg cradles (event 10)"},
    {"bs", 9950, 16, "the pedestal (event 7)"},
    {"bs", 10154, TC_STEP_TRIGGER, "the return pad (event 7)"},
};

// A cell whose object an event swaps: it must show one.
struct TFixedObject {
  const char* key;
  int cell;
  const char* what;
};
// Only the object picture is tested for these, not a record. Cell 14048 of map 32 and cell 9950 of
// map bs stand in the table above as well, so they need both.
const TFixedObject kFixedObjects[] = {
    {"22", 10150, "a lighthouse brazier (event 14)"},
    {"22", 10051, "a lighthouse brazier (event 14)"},
    {"32", 14048, "the egg cradles (event 10)"},
    {"bs", 9950, "the pedestal (event 7)"},
    {"bs", 9750, "the crystal canopy (event 7)"},
};

// Cells where events put creatures: free floor, nobody standing there.
struct TSpawnCells {
  const char* key;
  const char* event;
  std::vector<int> cells;
};
// Each cell must pass TMapView::Free: Barrier 0, no object, no tile code and no creature. One bad
// cell gives one report, so an event may be reported several times.
const TSpawnCells kSpawnCells[] = {
    {"bs", "event 7", {10229}},
    {"bs",
     "event 9",
     {10734, 11035, 11235, 11434, 11431, 11432, 11332, 11533, 11436, 11535, 11635, 11834, 12134,
      12035, 11735, 11536}},
    {"goblin_cit_l1", "event 13", {3732, 3837, 5139}},
    {"22", "event 16", {10248, 10349, 10350, 9747, 11051, 10752, 9646, 9344}},
};

// The toll of event 2: exactly these cells hold Vidar (79) and his thugs (14).
const char* const kTollMap = "34";
// Fixed() asks for exactly one creature on each of these cells, 79 or 14, and for exactly one 79
// among them all. Two creatures on a cell fail even when both are of the right kind.
const int kTollCells[] = {12340, 12344, 13240, 13044};

std::string CellName(int cell) {
  return "cell " + std::to_string(cell) + " (" + std::to_string(Column_Of(cell)) + "," +
         std::to_string(Row_Of(cell)) + ")";
}

// Whole tokens are compared, so a longer token that merely contains the word does not count.
bool Has_Word(const std::string& script, const std::string& word) {
  for (const std::string& t : Tokenize_Script(script))
    if (t == word) return true;
  return false;
}

// The numbers following each `word` in a script ("toggle_port 2604").
std::vector<int> Args_Of(const std::string& script, const std::string& word) {
  std::vector<int> out;
  const std::vector<std::string> t = Tokenize_Script(script);
  // Writing i + 1 < size keeps an empty script out of the loop, where size - 1 would wrap round to
  // a huge number. A word that ends the script has no argument and adds nothing. Only the one
  // token after the word is taken: "cond_quest 26 2" gives {26}.
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i] == word) out.push_back(Script_Number(t[i + 1]));
  return out;
}
// Takes the first occurrence only. The result is empty both when the word is absent and when it is
// the last token, so a caller that must tell these apart asks Has_Word first, and even then an
// empty text means a missing argument.
std::string Arg_Text(const std::string& script, const std::string& word) {
  const std::vector<std::string> t = Tokenize_Script(script);
  for (std::size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i] == word) return t[i + 1];
  return "";
}

// Ground 0, 55-60 and 85-102 does not burn and every other number does: 60 gives false, 61 gives
// true.
bool Burns(int base) {
  return base != 0 && !(base >= 55 && base <= 60) && !(base >= 85 && base <= 102);
}

// What the creature table says of each ID.
struct TKind {
  int species = 0;
  // 0 makes the creature a hostile for the checks below; any other value makes it peaceful.
  int alignment = 0;
};

// Reads the ID from field 1, the species from field 2 and the alignment from field 9, counting
// from 0. The first line is skipped whatever it holds. When an ID comes twice the later line wins,
// and a field that is not a number reads as 0, which for the alignment means hostile.
std::map<int, TKind> Kinds(const std::string& text) {
  std::map<int, TKind> out;
  std::size_t at = 0;
  bool header = true;
  while (at < text.size()) {
    std::size_t lf = text.find('\n', at);
    // A last line without a line feed runs to the end of the text; at then becomes size + 1 and
    // the loop ends.
    if (lf == std::string::npos) lf = text.size();
    std::string line = text.substr(at, lf - at);
    at = lf + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (header || line.empty()) {
      header = false;
      continue;
    }
    const std::vector<std::string> f = Split_Creature_Line(line);
    // The fixed field numbers below rely on a full line, so a line with another number of fields
    // is left out without a report. Its ID then counts as unknown: not hostile, and of species -1.
    if (f.size() != CREATURE_FIELDS) continue;
    out[std::atoi(f[1].c_str())] = {std::atoi(f[2].c_str()), std::atoi(f[9].c_str())};
  }
  return out;
}

// One map with its cells looked up by number.
class TMapView {
 public:
  // The view keeps a reference to the map, not a copy, so the TMapFile must outlive it and must
  // not move. emplace leaves an existing entry alone, which is how the first of two records on one
  // cell stays the one found.
  explicit TMapView(const TMapFile& m) : m_(m) {
    for (const TTInfoPtr& r : m.data.Records)
      if (r) records_.emplace(r->Tile, r);  // the game takes the first
    for (const TEntityRecord& c : m.data.Creatures)
      standing_[c.X + c.Y * MAP_COLUMNS].push_back(c.ID);
  }
  // The index is not checked, so it must lie in 0 to MAP_CELLS - 1. A number taken from a script
  // or a portal's text has to be tested before it comes here.
  const TMapCell& Cell(int i) const { return m_.data.Cells[std::size_t(i)]; }
  const TTInfo* Record(int i) const {
    auto it = records_.find(i);
    return it == records_.end() ? nullptr : it->second.get();
  }
  // Gives null, never an empty list, for a cell with nobody on it, so the bare pointer can serve
  // as the test for somebody standing there.
  const std::vector<int>* Standing(int i) const {
    auto it = standing_.find(i);
    return it == standing_.end() ? nullptr : &it->second;
  }
  // Free the way a free-cell search sees it, and nobody standing there.
  bool Free(int i) const {
    const TMapCell& c = Cell(i);
    return c.Barrier == 0 && c.Obj == 0 && c.Tile_Code == 0 && !Standing(i);
  }
  // Somewhere the player may be put down: open ground, nobody on it, and no trigger of
  // its own beyond a narrative (a pad or trap there would fire on every arrival).
  bool Landing(int i, std::string& why) const {
    // Looser than Free: an object picture or another tile code does not matter here. On failure,
    // why receives the end of a sentence that callers put after the cell's name, so its wording
    // must fit there; on success it is left untouched.
    const TMapCell& c = Cell(i);
    if (c.Barrier != 0) {
      why = "is not walkable (Barrier " + std::to_string(c.Barrier) + ")";
      return false;
    }
    if (Standing(i)) {
      why = "has a creature standing on it";
      return false;
    }
    if (c.Tile_Code == TC_STEP_TRIGGER || c.Tile_Code == TC_NEAR_SCRIPT) {
      const TTInfo* r = Record(i);
      // Starts true only when the cell has a record without a trap. Any token that begins with a
      // letter, other than the two allowed words, then clears it, while numbers pass as arguments.
      // So "narrative 12" is accepted and "narrative 12 move_player 300" is not. A trigger code
      // without a record fails too.
      bool narrativeOnly = r && r->Trap == 0;
      if (r)
        for (const std::string& t : Tokenize_Script(r->Script))
          if (!t.empty() && std::isalpha(static_cast<unsigned char>(t[0])) && t != "narrative" &&
              t != "destroy_script")
            narrativeOnly = false;
      if (!narrativeOnly) {
        why = "holds a trigger (code " + std::to_string(c.Tile_Code) + ") of its own";
        return false;
      }
    }
    return true;
  }
  // Sight between two cells as the game tests it: a line from centre to centre in
  // pixels, every fifteenth pixel of it looked up, and only Barrier 1 blocks.
  bool Clear_Sight(int a, int b) const {
    // Adding 26 and 13 moves from the tile's corner to the centre of its diamond, the same centre
    // that Cell_At measures from.
    int x0 = Tile_World_X(a) + 26, y0 = Tile_World_Y(a) + 13;
    int x1 = Tile_World_X(b) + 26, y1 = Tile_World_Y(b) + 13;
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    // The loop below moves one pixel along x each time, so x must be the longer axis. For a steep
    // line the two axes trade places here and are traded back when Cell_At is called; without
    // that, rows of pixels would be skipped.
    if (steep) {
      std::swap(x0, y0);
      std::swap(x1, y1);
    }
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int xstep = x0 < x1 ? 1 : -1, ystep = y0 < y1 ? 1 : -1;
    int error = 0, x = x0, y = y0, count = 0;
    while (x != x1) {
      ++count;
      // The error grows by dy at each step, and y moves once it passes half of dx. With dx 4 and
      // dy 1 it runs 1, 2, 3: at 3, 6 > 4 moves y and leaves -1, and the fourth step brings it to
      // 0 with the line exactly on its end.
      x += xstep;
      error += dy;
      if (2 * error > dx) {
        y += ystep;
        error -= dx;
      }
      // Looks at pixels 1, 16, 31 and so on, so a wall that the line crosses between two of them
      // does not block. The first look falls beside the centre of cell a, so the starting cell's
      // own barrier counts.
      if (count % 15 != 1) continue;
      const int cell = steep ? Cell_At(y, x) : Cell_At(x, y);
      // The target's own cell cannot hide it, and a pixel that belongs to no cell has no barrier
      // to look up.
      if (cell == b || cell < 0) continue;
      if (Cell(cell).Barrier == BARRIER_SOLID) return false;
    }
    return true;
  }
  const TMapFile& File() const { return m_; }

 private:
  // The cell whose diamond holds a world pixel.
  static int Cell_At(double x, double y) {
    // Odd rows are shifted sideways and the diamonds of neighbouring rows interlock, so a pixel's
    // height alone does not tell its row. Three rows are tried, each with its nearest column.
    const int r0 = int(std::floor(y / ROW_STEP)) - 1;
    int best = -1;
    double bestD = 1e9;
    for (int r = r0; r <= r0 + 2; ++r) {
      if (r < 0 || r >= MAP_ROWS) continue;
      const double cx = x - 26.0 - (Is_Odd(r) ? ODD_ROW_SHIFT : 0);
      const int c = int(std::lround(cx / TILE_W));
      if (c < 0 || c >= MAP_COLUMNS) continue;
      const int cell = c + r * MAP_COLUMNS;
      // Distance measured in half-diamonds: 0 at the centre, 1 on the edge. A pixel 13 to the
      // right and 6.5 down gives 0.5 + 0.5 = 1, just on the edge. The smallest value wins, and -1
      // is returned when no candidate lies on the map.
      const double d = std::abs(x - (Tile_World_X(cell) + 26.0)) / 26.0 +
                       std::abs(y - (Tile_World_Y(cell) + 13.0)) / 13.0;
      if (d < bestD) {
        bestD = d;
        best = cell;
      }
    }
    return best;
  }
  const TMapFile& m_;
  std::map<int, TTInfoPtr> records_;
  std::map<int, std::vector<int>> standing_;
};

// The rules every map file keeps, test maps included.
void Check_Any_Map(const TMapView& v, TReport& report) {
  const TMapFile& m = v.File();
  auto fail = [&](const std::string& rule) { report.Fail(m.path, 0, rule); };
  if (m.data.Header.Key != m.key)
    fail("header line 1 is \"" + m.data.Header.Key + "\", not the file's key \"" + m.key + "\"");
  // Goes through the raw list and not through Record(), which would hide a second record on the
  // same cell.
  for (const TTInfoPtr& r : m.data.Records)
    if (r && r->Tile == 0) fail("cell 0 holds a record (cell 0 means \"none\" to the game)");
  if (m.data.Creatures_Dropped > 0)
    fail(std::to_string(m.data.Creatures_Dropped) +
         " creature(s) lie outside columns 1-98 and rows 1-198 and are dropped");
  // The count above speaks of creatures no longer in the list; this loop tests the ones still in
  // it against the same limits.
  for (const TEntityRecord& c : m.data.Creatures)
    if (c.X < 1 || c.X > 98 || c.Y < 1 || c.Y > 198)
      fail("creature " + std::to_string(c.ID) + " at " + CellName(c.X + c.Y * MAP_COLUMNS) +
           ": lies outside columns 1-98 and rows 1-198");
  for (int i = 0; i < MAP_CELLS; ++i) {
    if (v.Cell(i).Barrier == BARRIER_PLAYER)
      fail(CellName(i) + ": Barrier 4 is the player's own mark and is never authored");
    // The ground decals' strip ends at 192: a higher number draws nothing at all.
    if (v.Cell(i).Base_Decal > 192)
      fail(CellName(i) + ": ground decal " + std::to_string(v.Cell(i).Base_Decal) +
           " has no picture (the strip holds 192)");
  }
}

class TWorldCheck {
 public:
  TWorldCheck(const std::string& workDir, const std::vector<TMapFile>& maps,
              const std::map<int, TKind>& kinds, TReport& report)
      : workDir_(workDir), kinds_(kinds), report_(report) {
    // Of two maps with the same key only the first gets a view. The views point into maps, and
    // kinds and report are kept as references too, so all three must live as long as this object.
    for (const TMapFile& m : maps) views_.emplace(m.key, std::make_unique<TMapView>(m));
  }

  // Complete only after Run(), since the checks themselves collect the entries.
  const TEntries& Entries() const { return entries_; }

  void Run() {
    for (const auto& [key, v] : views_) {
      Header(*v);
      Records(*v);
      Edges(*v);
      Species(*v);
    }
    Fixed();
    Quick_Travel();
    // Must come after the loop above, Fixed and Quick_Travel. A portal, pad or edge of any map can
    // add an arrival to any other, so Check_Walking would start from too few cells if it ran while
    // the maps were still being gone through.
    for (const auto& [key, v] : views_) {
      const TMapHeader& h = v->File().data.Header;
      std::vector<int>& in = entries_[key];
      in.push_back(h.Start_Column + h.Start_Row * MAP_COLUMNS);
      Check_Walking(v->File(), in, report_);
    }
    // The checks that look up a map by key pass over a missing one in silence; this is where its
    // absence is reported.
    for (const std::string& key : World_Map_Keys())
      if (!View(key)) report_.Fail(workDir_ + "/data", 0, "the world's maps lack \"" + key + "\"");
  }

 private:
  // A cell of -1 stands for the map as a whole and leaves the cell's name out of the message.
  void Fail(const TMapView& v, int cell, const std::string& rule) {
    report_.Fail(v.File().path, 0,
                 "map \"" + v.File().key + "\" " + (cell >= 0 ? CellName(cell) + ": " : "") + rule);
  }
  const TMapView* View(const std::string& key) const {
    auto it = views_.find(key);
    return it == views_.end() ? nullptr : it->second.get();
  }

  void Header(const TMapView& v) {
    const TMapHeader& h = v.File().data.Header;
    if (h.Name.empty()) Fail(v, -1, "the header has no display name");
    if (h.Outdoors != 0 && h.Outdoors != 1) Fail(v, -1, "the outdoors flag is not 0 or 1");
    if (h.Player_Cell != kPlayerCell)
      Fail(v, -1, "the header's player cell must be 666 in a shipped map");
    const auto media = [&](const std::string& folder, const std::string& name,
                           const std::string& what) {
      // An empty name means no track and passes. When the whole folder is absent nothing is
      // reported, so a working folder without music or sound can still be checked.
      if (name.empty() || !std::filesystem::is_directory(workDir_ + "/" + folder)) return;
      if (!std::filesystem::exists(workDir_ + "/" + folder + "/" + name))
        Fail(v, -1, what + " \"" + name + "\" is not in the working folder's " + folder + "/");
    };
    media("music", h.Music1, "music track 1");
    media("music", h.Music2, "music track 2");
    media("sound", h.Ambience, "the ambience");
    const int start = h.Start_Column + h.Start_Row * MAP_COLUMNS;
    std::string why;
    if (!v.Landing(start, why)) Fail(v, start, "the start cell " + why);
  }

  void Records(const TMapView& v) {
    // Each record is tested against the cell it names, also a second record on the same cell that
    // Record() would not return.
    for (const TTInfoPtr& rp : v.File().data.Records) {
      if (!rp) continue;
      const TTInfo& r = *rp;
      const TMapCell& c = v.Cell(r.Tile);
      if (c.Tile_Code == TC_CONTAINER && !Has_Word(r.Script, "no_crime") && r.Condition <= 0)
        Fail(v, r.Tile,
             "taking from this container is a crime, so it must be breakable (Condition > 0)");
      if (c.Tile_Code == TC_SCONCE && (c.Obj_Decal < 15 || c.Obj_Decal > 18))
        Fail(v, r.Tile, "a sconce needs wall decal 15-18");
      if (c.Tile_Code == 9 && c.Obj_Decal == 0)
        Fail(v, r.Tile, "writing on a wall (code 9) needs a wall decal to be clicked");
      if (c.Tile_Code == 7 && c.Obj == 0)
        Fail(v, r.Tile, "a fire-struck object (code 7) needs an object picture");
      if (c.Tile_Code == TC_PORTAL) Portal(v, r);
      if (Has_Word(r.Script, "toggle_switch")) {
        if (r.State != 4 && r.State != 5)
          Fail(v, r.Tile, "a lever must be State 4 (on) or 5 (off)");
        // The on picture is Obj - 1, so a lever with Obj 1 would switch to 0, which is no object
        // at all.
        if (c.Obj < 2)
          Fail(v, r.Tile, "a lever needs its off picture (the on picture is one less)");
      }
      for (int port : Args_Of(r.Script, "toggle_port"))
        if (!Tile_In_Map(port) || v.Cell(port).Obj < 215 || v.Cell(port).Obj > 218)
          Fail(v, r.Tile,
               "its script raises a portcullis at " + std::to_string(port) +
                   ", which shows none (Obj 215-218)");
      if (c.Tile_Code == TC_STEP_TRIGGER && Has_Word(r.Script, "map_port")) {
        const std::string key = Arg_Text(r.Script, "map_port");
        // Only the first move_player counts as the arrival. Without one the target map must still
        // exist, but no cell is tested or added to the entries.
        const std::vector<int> to = Args_Of(r.Script, "move_player");
        const TMapView* target = Target(v, r.Tile, key, "the pad");
        if (target && !to.empty()) Arrival(v, r.Tile, *target, to.front(), "the pad's arrival");
      }
    }
    // Goes by cells because the loop over records cannot notice a cell that has a code and no
    // record.
    for (int i = 0; i < MAP_CELLS; ++i) {
      const TMapCell& c = v.Cell(i);
      if (c.Tile_Code >= 1 && c.Tile_Code <= 24 && !v.Record(i))
        Fail(v, i, "tile code " + std::to_string(c.Tile_Code) + " needs an object record");
      if ((c.Obj == 215 || c.Obj == 216) && c.Barrier != BARRIER_SOLID)
        Fail(v, i, "a lowered portcullis must be Barrier 1");
      if ((c.Obj == 217 || c.Obj == 218) && c.Barrier != 0)
        Fail(v, i, "a raised portcullis must be Barrier 0");
    }
  }

  void Portal(const TMapView& v, const TTInfo& r) {
    if (v.Cell(r.Tile).Barrier == 0)
      Fail(v, r.Tile, "a portal on Barrier 0 is walked onto and does nothing");
    if (!Valid_Map_Key(r.Description)) {
      Fail(v, r.Tile, "the portal's target \"" + r.Description + "\" is not a map key");
      // Stops here so that a malformed key is not reported a second time as a missing map.
      return;
    }
    const TMapView* target = Target(v, r.Tile, r.Description, "the portal");
    if (!target) return;
    if (r.Description2.empty()) return;  // the target's start cell, checked there
    char* end = nullptr;
    const long cell = std::strtol(r.Description2.c_str(), &end, 10);
    // The text must be a number to its last character: "120x" leaves end at the x and is refused,
    // as is a text with no digits. The range is tested while the value is still a long, so a huge
    // number cannot shrink into a valid cell in the cast below.
    if (*end != 0 || cell <= 0 || cell >= MAP_CELLS) {
      Fail(v, r.Tile, "the portal's arrival \"" + r.Description2 + "\" is not a cell");
      return;
    }
    Arrival(v, r.Tile, *target, int(cell), "the portal's arrival");
  }

  // The map a way out leads to; none, reported, when the world's folder lacks it.
  const TMapView* Target(const TMapView& from, int cell, const std::string& key,
                         const std::string& what) {
    // Callers must stop on null; the report has been made here already.
    const TMapView* target = View(key);
    if (!target)
      Fail(from, cell, what + " leads to \"" + key + "\", which is not among the world's maps");
    return target;
  }

  void Arrival(const TMapView& from, int cell, const TMapView& target, int arrival,
               const std::string& what) {
    std::string why;
    if (!Tile_In_Map(arrival) || arrival == 0) {
      Fail(from, cell, what + " " + std::to_string(arrival) + " is not a cell");
      return;
    }
    // Added before the landing test, so a cell that is in the map but bad to land on is still an
    // entry for the walking check and for the caller of Check_Maps.
    entries_[target.File().key].push_back(arrival);
    if (!target.Landing(arrival, why))
      Fail(from, cell,
           what + " " + CellName(arrival) + " on map \"" + target.File().key + "\" " + why);
  }

  // Where a completed step onto an exit line carries the player, and whether it lands.
  void Edges(const TMapView& v) {
    const TMapHeader& h = v.File().data.Header;
    struct TEdge {
      const std::string& key;
      const char* name;
    };
    // The order matters: the loop's index e picks the rule for the arrival below, 0 north, 1
    // south, 2 west, 3 east.
    const TEdge edges[] = {
        {h.North, "north"}, {h.South, "south"}, {h.West, "west"}, {h.East, "east"}};
    for (int e = 0; e < 4; ++e) {
      const TMapView* target =
          edges[e].key.empty()
              ? nullptr
              : Target(v, -1, edges[e].key, std::string("the ") + edges[e].name + " edge");
      if (!target) continue;
      for (int i = 0; i < MAP_CELLS; ++i) {
        const int col = Column_Of(i), row = Row_Of(i);
        int arrival = -1;
        // The column is kept and the arrival row has the same parity as the row left, so the
        // sideways shift of odd rows does not change. Going north from column 40, row 2 leads to
        // row 194 and row 3 leads to row 195, both in column 40.
        if (e == 0 && row < 4) arrival = col + (Is_Odd(row) ? 195 : 194) * MAP_COLUMNS;
        if (e == 1 && row > 196) arrival = col + (Is_Odd(row) ? 5 : 6) * MAP_COLUMNS;
        if (e == 2 && col < 2) arrival = 98 + row * MAP_COLUMNS;
        if (e == 3 && col > 98) arrival = 2 + row * MAP_COLUMNS;
        // Only walkable cells can be stepped on, so a walled border needs no landing behind it.
        // Each open cell adds its own arrival, so one may appear in the entries more than once. A
        // corner cell is tested for both of its edges when both lead somewhere.
        if (arrival < 0 || v.Cell(i).Barrier != 0) continue;
        entries_[target->File().key].push_back(arrival);
        std::string why;
        if (!target->Landing(arrival, why))
          Fail(v, i,
               std::string("a step onto the ") + edges[e].name + " exit line lands on map \"" +
                   target->File().key + "\" at " + CellName(arrival) + ", which " + why);
      }
    }
  }

  // An ID that the creature table lacks is not hostile.
  bool Hostile(int id) const {
    auto it = kinds_.find(id);
    return it != kinds_.end() && it->second.alignment == 0;
  }
  int Species_Of(int id) const {
    auto it = kinds_.find(id);
    return it == kinds_.end() ? -1 : it->second.species;
  }

  // Hostiles attack any other species they see, and peaceful folk attack hostiles they
  // see: the world places them apart so nobody fights before the player arrives.
  void Species(const TMapView& v) {
    const std::vector<TEntityRecord>& cs = v.File().data.Creatures;
    for (const TEntityRecord& c : cs)
      if (v.Cell(c.X + c.Y * MAP_COLUMNS).Barrier != 0)
        Fail(v, c.X + c.Y * MAP_COLUMNS,
             "creature " + std::to_string(c.ID) + " stands where nothing can (Barrier " +
                 std::to_string(v.Cell(c.X + c.Y * MAP_COLUMNS).Barrier) + ")");
    for (std::size_t a = 0; a < cs.size(); ++a)
      for (std::size_t b = a + 1; b < cs.size(); ++b) {
        const TEntityRecord &x = cs[a], &y = cs[b];
        if (Species_Of(x.ID) == Species_Of(y.ID)) continue;
        const bool hx = Hostile(x.ID), hy = Hostile(y.ID);
        if (!hx && !hy) continue;
        // Columns and rows are measured apart, so the reach is a square: a hostile at (10,10) and
        // a peaceful creature at (30,30) are 20 apart both ways and go on to the sight test, while
        // (31,10) is out of reach. Testing this first spares most of the walking along sight
        // lines.
        const int reach = hx && hy ? 12 : 20;
        if (std::abs(x.X - y.X) > reach || std::abs(x.Y - y.Y) > reach) continue;
        const int tx = x.X + x.Y * MAP_COLUMNS, ty = y.X + y.Y * MAP_COLUMNS;
        if (!v.Clear_Sight(tx, ty)) continue;
        Fail(v, tx,
             "creature " + std::to_string(x.ID) + " sees creature " + std::to_string(y.ID) +
                 " at " + CellName(ty) +
                 (hx && hy ? ": hostiles of different species within 12 cells"
                           : ": a hostile within 20 cells of a peaceful person"));
      }
  }

  void Fixed() {
    for (const TFixedRecord& f : kFixedRecords) {
      const TMapView* v = View(f.key);
      if (!v) continue;
      const TTInfo* r = v->Record(f.cell);
      if (!r) {
        Fail(*v, f.cell, std::string(f.what) + " needs an object record here");
        continue;
      }
      if (f.tc != 0 && v->Cell(f.cell).Tile_Code != f.tc)
        Fail(*v, f.cell, std::string(f.what) + " needs tile code " + std::to_string(f.tc));
    }
    for (const TFixedObject& f : kFixedObjects)
      if (const TMapView* v = View(f.key); v && v->Cell(f.cell).Obj == 0)
        Fail(*v, f.cell, std::string(f.what) + " needs an object picture here");
    for (const TSpawnCells& s : kSpawnCells)
      if (const TMapView* v = View(s.key))
        for (int cell : s.cells)
          if (!v->Free(cell))
            Fail(
                *v, cell,
                std::string("the creatures of ") + s.event + " appear here: it must be free floor");

    if (const TMapView* v = View(kTollMap)) {
      int vidar = 0;
      for (int cell : kTollCells) {
        const std::vector<int>* on = v->Standing(cell);
        // The null and size tests must stand before front(), which needs a list with something in
        // it.
        if (!on || on->size() != 1 || (on->front() != 79 && on->front() != 14))
          Fail(*v, cell, "a toll cell of event 2 holds exactly one of Vidar (79) or a thug (14)");
        else
          vidar += on->front() == 79;
      }
      if (vidar != 1) Fail(*v, -1, "Vidar (79) must stand on one of the toll cells of event 2");
    }
    if (const TMapView* v = View("35")) Kit_Chest(*v);
    if (const TMapView* v = View("14_basement")) Alembic(*v);
    if (const TMapView* v = View("goblin_cit_l1"); v && !Burns(v->Cell(4235).Base))
      Fail(*v, 4235, "the goblin curse (event 13) sets this floor alight: its ground must burn");
    if (const TMapView* v = View("goblin_cit_l2")) Totems(*v);
    if (const TMapView* v = View("to")) {
      const TTInfo* r = v->Record(3472);
      if (r && (r->Lock != 99 || r->Value < 1 || r->Value > 200))
        Fail(*v, 3472, "the quest-52 chest has a slider lock (Lock 99) with its pin (Value 1-200)");
    }
  }

  void Kit_Chest(const TMapView& v) {
    const TTInfo* r = v.Record(17332);
    // A missing chest is already reported through kFixedRecords, so there is nothing to add here;
    // Alembic and Totems leave in the same way.
    if (!r) return;
    // An empty slot pointer reads as "", which the next test refuses just like "Random".
    const std::string slot0 = r->Item[0] ? r->Item[0]->Description : "";
    if (slot0 == "Random" || slot0.empty())
      Fail(
          v, 17332,
          "the kit chest's slot 0 must be an item or \"Empty\" (\"Random\" or \"\" loses the kit)");
    if (r->Lock != 0 || r->Trap != 0) Fail(v, 17332, "the kit chest is neither locked nor trapped");
    if (r->Remove_if_Empty != 0) Fail(v, 17332, "the kit chest stays when emptied");
    if (!Has_Word(r->Script, "no_crime")) Fail(v, 17332, "taking the kit is no crime (no_crime)");
  }

  void Alembic(const TMapView& v) {
    const TTInfo* r = v.Record(4215);
    if (!r) return;
    const std::string slot0 = r->Item[0] ? r->Item[0]->Description : "";
    if (slot0 != "Empty") Fail(v, 4215, "the alembic starts \"Empty\"");
    if (r->Remove_if_Empty != 0) Fail(v, 4215, "the alembic stays when emptied");
    if (!Has_Word(r->Script, "no_crime"))
      Fail(v, 4215, "filling the alembic is no crime (no_crime)");
    if (const TTInfo* pad = v.Record(4316);
        pad && Args_Of(pad->Script, "cond_quest") != std::vector<int>{26})
      Fail(v, 4316, "the rune pad must wait for the alembic (cond_quest 26 2)");
  }

  void Totems(const TMapView& v) {
    bool witness = false;
    // One creature that is not hostile anywhere on the map is enough; its distance from the totems
    // is not considered.
    for (const TEntityRecord& c : v.File().data.Creatures) witness |= !Hostile(c.ID);
    for (int cell : {2066, 2671, 3674}) {
      const TTInfo* r = v.Record(cell);
      if (!r) continue;
      if (r->Condition <= 0 || r->State == 3)
        Fail(v, cell,
             "damaging a totem is a crime only while it is whole (Condition > 0, State not 3)");
      const int obj = v.Cell(cell).Obj;
      const bool breakable = obj == 3 || obj == 5 || (obj >= 7 && obj <= 18) || obj == 27 ||
                             obj == 28 || obj == 39 || obj == 49 || obj == 50 ||
                             (obj >= 101 && obj <= 108);
      if (!breakable) Fail(v, cell, "a totem needs a picture of a breakable material");
    }
    if (!witness) Fail(v, -1, "the totems' crime needs a peaceful witness on the map");
  }

  void Quick_Travel() {
    for (const TQuickPlace& q : kQuickPlaces) {
      const TMapView* v = View(q.key);
      if (!v) continue;
      const TMapCell& c = v->Cell(q.arrival);
      entries_[q.key].push_back(q.arrival);
      // Stricter than Landing: any object or tile code fails here, even a trigger that only tells
      // a narrative.
      if (c.Barrier != 0 || c.Obj != 0 || c.Tile_Code != 0 || v->Standing(q.arrival))
        Fail(*v, q.arrival,
             "quick-travel place " + std::to_string(q.n) +
                 " lands here: it must be bare floor (Barrier 0, no object, no code, nobody)");
      std::vector<const TTInfo*> stones;
      // The script's full list of activate_qt numbers must be just this one. A stone that runs it
      // for both 3 and 5 gives {3, 5} and counts for neither place.
      for (const TTInfoPtr& r : v->File().data.Records)
        if (r && Args_Of(r->Script, "activate_qt") == std::vector<int>{q.n})
          stones.push_back(r.get());
      if (stones.empty()) {
        Fail(*v, q.arrival, "no stone runs activate_qt " + std::to_string(q.n));
        continue;
      }
      for (const TTInfo* s : stones) {
        bool next = false;
        // Tries all eight directions from the arrival, and one match is enough. Every stone found
        // for the place must pass, not just the nearest.
        for (int d = 1; d <= 8; ++d) next |= Neighbour_Tile(q.arrival, d) == s->Tile;
        if (!next)
          Fail(*v, s->Tile,
               "the stone of place " + std::to_string(q.n) + " must stand next to its arrival " +
                   CellName(q.arrival));
        if (v->Cell(s->Tile).Tile_Code != 16 || v->Cell(s->Tile).Barrier != BARRIER_SOLID)
          Fail(*v, s->Tile, "a quick-travel stone is code 16 on Barrier 1");
      }
    }
  }

  std::string workDir_;
  const std::map<int, TKind>& kinds_;
  TReport& report_;
  // Being an ordered map, it makes the checks run, and report, in the order of the map keys.
  std::map<std::string, std::unique_ptr<TMapView>> views_;
  // Where each map is entered: arrivals of portals, pads, edges and quick travel.
  TEntries entries_;
};

}  // namespace

void Check_Maps(const std::string& workDir, const std::vector<TMapFile>& maps,
                const std::string& creatureText, TReport& report, TEntries* entries) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Both this folder and each map's folder are put in canonical form, so different spellings of
  // one path compare equal. The error_code overload keeps a path that cannot be resolved from
  // throwing.
  const fs::path world = fs::weakly_canonical(fs::path(workDir) / "data", ec);
  std::vector<TMapFile> worldMaps;
  for (const TMapFile& m : maps) {
    Check_Any_Map(TMapView(m), report);
    if (fs::weakly_canonical(fs::path(m.path).parent_path(), ec) == world) worldMaps.push_back(m);
  }
  const std::map<int, TKind> kinds = Kinds(creatureText);
  // worldMaps must be complete by now: the views point at its elements, and a later push_back
  // could move them.
  TWorldCheck check(workDir, worldMaps, kinds, report);
  check.Run();
  // Replaces whatever the caller's table held; a null pointer means the entries are not wanted.
  if (entries) *entries = check.Entries();
}

}  // namespace cc
