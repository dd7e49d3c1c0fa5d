#include "tools/mapc/map_source.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "items/item.h"
#include "tools/mapc/cover.h"
#include "world/geometry.h"
#include "tools/mapc/edge_fade.h"
#include "tools/mapc/ground_seam.h"
#include "tools/mapc/ground_wander.h"
#include "tools/mapc/roof_pieces.h"
#include "tools/mapc/solid_rock.h"
#include "tools/mapc/low_walls.h"
#include "tools/mapc/rails.h"
#include "tools/mapc/seam_mend.h"
#include "tools/mapc/wall_pieces.h"

namespace {

class TSourceError : public std::runtime_error {
 public:
  TSourceError(int line, const std::string& text) : std::runtime_error(text), Line(line) {}
  int Line;
};

struct TLayer {
  const char* Name;
  int TMapCell::*Field;
  int Max;
};
const TLayer Layers[] = {
    {"barrier", &TMapCell::Barrier, 255},       {"base", &TMapCell::Base, 255},
    {"base_decal", &TMapCell::Base_Decal, 255}, {"obj", &TMapCell::Obj, 65535},
    {"obj_decal", &TMapCell::Obj_Decal, 255},   {"tile_code", &TMapCell::Tile_Code, 255},
};

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// First word and the rest of a line.
void Split(const std::string& line, std::string& word, std::string& rest) {
  const std::string t = Trim(line);
  const std::size_t sp = t.find_first_of(" \t");
  word = t.substr(0, sp);
  rest = sp == std::string::npos ? "" : Trim(t.substr(sp));
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

class TParser {
 public:
  TParser(const std::string& text, TMapData& out) : out_(out) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines_.push_back(l);
  }

  void Run() {
    out_ = TMapData{};
    out_.Variant = TMapVariant::Data;
    out_.Cells.assign(MAP_CELLS, TMapCell{});
    while (next_ < lines_.size()) {
      const int at = int(next_) + 1;
      std::string word, rest;
      Split(lines_[next_++], word, rest);
      if (word.empty() || word[0] == '#') continue;
      Statement(at, word, rest);
    }
    if (!seen_.count("key")) throw TSourceError(int(lines_.size()), "the header has no 'key' line");
    Bury_Walls();
    Join_Walls();
    Frame_Doorways();
    Join_Roofs();
    Lay_Rock();
    Lower_Walls();
    rails::Straighten(out_.Cells, [](int tile, int dir) { return Step(tile, dir); });
    if (mend_seams_) seam_mend::Mend(out_.Cells, [](int tile, int dir) { return Step(tile, dir); });
    Edge_Fade();
  }

 private:
  long Number(int line, const std::string& text, long lo, long hi, const std::string& what) {
    const std::string t = Trim(text);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, 0);
    if (t.empty() || *end != '\0' || errno == ERANGE) {
      throw TSourceError(line, what + " must be a whole number, not '" + t + "'");
    }
    if (v < lo || v > hi) {
      throw TSourceError(line, what + " must lie from " + std::to_string(lo) + " to " +
                                   std::to_string(hi) + ", not " + std::to_string(v));
    }
    return v;
  }

  void Header_Once(int line, const std::string& word) {
    if (!seen_.insert(word).second) throw TSourceError(line, "'" + word + "' is given twice");
  }

  const TLayer& Layer(int line, const std::string& name) {
    for (const TLayer& l : Layers) {
      if (name == l.Name) return l;
    }
    throw TSourceError(line, "unknown layer '" + name +
                                 "' (barrier, base, base_decal, obj, obj_decal, tile_code)");
  }

  void Statement(int line, const std::string& word, const std::string& rest) {
    TMapHeader& h = out_.Header;
    const std::map<std::string, std::string*> texts = {
        {"key", &h.Key},          {"name", &h.Name},   {"music1", &h.Music1},
        {"music2", &h.Music2},    {"north", &h.North}, {"east", &h.East},
        {"south", &h.South},      {"west", &h.West},   {"parallax", &h.Parallax},
        {"ambience", &h.Ambience}};
    if (auto it = texts.find(word); it != texts.end()) {
      Header_Once(line, word);
      *it->second = rest;
      if (word == "key" && rest.empty()) throw TSourceError(line, "the map key is empty");
      // An empty neighbour key means no map on that side.
      if ((word == "key" || word == "north" || word == "east" || word == "south" ||
           word == "west") &&
          !rest.empty() && !Valid_Map_Key(rest)) {
        throw TSourceError(line, "'" + rest + "' is not a valid map key");
      }
      return;
    }
    const std::vector<std::string> w = Words(rest);
    auto want = [&](std::size_t n) {
      if (w.size() != n) {
        throw TSourceError(
            line, "'" + word + "' takes " + std::to_string(n) + " value" + (n == 1 ? "" : "s"));
      }
    };
    if (word == "start") {
      Header_Once(line, word);
      want(2);
      h.Start_Column = int(Number(line, w[0], 0, MAP_COLUMNS - 1, "the start column"));
      h.Start_Row = int(Number(line, w[1], 0, MAP_ROWS - 1, "the start row"));
    } else if (word == "outdoors" || word == "fog") {
      Header_Once(line, word);
      want(1);
      (word == "fog" ? h.Fog : h.Outdoors) = int(Number(line, w[0], INT32_MIN, INT32_MAX, word));
    } else if (word == "color") {
      Header_Once(line, word);
      if (w.size() == 3) {
        h.Map_Color =
            int(Number(line, w[0], 0, 255, "red") << 16 | Number(line, w[1], 0, 255, "green") << 8 |
                Number(line, w[2], 0, 255, "blue"));
      } else {
        want(1);
        h.Map_Color = int(Number(line, w[0], 0, 0xFFFFFF, "the map colour"));
      }
    } else if (word == "parallax_offset") {
      Header_Once(line, word);
      want(2);
      h.Parallax_X = int(Number(line, w[0], INT32_MIN, INT32_MAX, "the parallax offset X"));
      h.Parallax_Y = int(Number(line, w[1], INT32_MIN, INT32_MAX, "the parallax offset Y"));
    } else if (word == "player_cell") {
      Header_Once(line, word);
      want(1);
      h.Player_Cell = int(Number(line, w[0], 0, MAP_CELLS - 1, "the player cell"));
    } else if (word == "fill") {
      want(2);
      const TLayer& l = Layer(line, w[0]);
      const int v = int(Number(line, w[1], 0, l.Max, std::string("a ") + l.Name + " value"));
      for (TMapCell& c : out_.Cells) c.*l.Field = v;
    } else if (word == "legend") {
      want(1);
      Legend(line, Layer(line, w[0]));
    } else if (word == "grid") {
      want(3);
      const TLayer& l = Layer(line, w[0]);
      Grid(line, l, int(Number(line, w[1], 0, MAP_COLUMNS - 1, "the grid's column")),
           int(Number(line, w[2], 0, MAP_ROWS - 1, "the grid's row")));
    } else if (word == "object") {
      want(2);
      Object(line, int(Number(line, w[0], 0, MAP_COLUMNS - 1, "the object's column")),
             int(Number(line, w[1], 0, MAP_ROWS - 1, "the object's row")));
    } else if (word == "creature") {
      Creature(line, rest);
    } else if (word == "brush") {
      Brush_Statement(line, w);
    } else if (word == "rect" || word == "frame") {
      if (w.size() != 5) throw TSourceError(line, "'" + word + "' takes BRUSH C0 R0 C1 R1");
      const TBrush& b = Brush(line, w[0]);
      int c0, r0, c1, r1;
      Box(line, w, 1, c0, r0, c1, r1);
      if (word == "rect") {
        for (int r = r0; r <= r1; ++r) {
          for (int c = c0; c <= c1; ++c) Paint(b, c, r);
        }
      } else {
        // As four walls, so that the rows leave no gap.
        const std::vector<std::string> around = {w[0],
                                                 std::to_string(c0),
                                                 std::to_string(r0),
                                                 std::to_string(c1),
                                                 std::to_string(r0),
                                                 std::to_string(c1),
                                                 std::to_string(r1),
                                                 std::to_string(c0),
                                                 std::to_string(r1),
                                                 std::to_string(c0),
                                                 std::to_string(r0)};
        Wall_Statement(line, around);
      }
    } else if (word == "wall") {
      Wall_Statement(line, w);
    } else if (word == "iso") {
      want(5);
      const TBrush& b = Brush(line, w[0]);
      const int dir = int(Number(line, w[3], 1, 8, "the direction"));
      const int n = int(Number(line, w[4], 1, MAP_ROWS, "the run's length"));
      int tile = Column(line, w[1]) + Row(line, w[2]) * MAP_COLUMNS;
      for (int i = 0; i < n && tile >= 0 && tile < MAP_CELLS; ++i) {
        Paint(b, tile % MAP_COLUMNS, tile / MAP_COLUMNS);
        tile = Step(tile, dir);
      }
    } else if (word == "isofill") {
      want(5);
      const TBrush& b = Brush(line, w[0]);
      const int n = int(Number(line, w[3], 1, MAP_ROWS, "the length down-right"));
      const int m = int(Number(line, w[4], 1, MAP_ROWS, "the length down-left"));
      int edge = Column(line, w[1]) + Row(line, w[2]) * MAP_COLUMNS;
      for (int i = 0; i < n && edge >= 0 && edge < MAP_CELLS; ++i, edge = Step(edge, 4)) {
        int tile = edge;
        for (int j = 0; j < m && tile >= 0 && tile < MAP_CELLS; ++j, tile = Step(tile, 6)) {
          Paint(b, tile % MAP_COLUMNS, tile / MAP_COLUMNS);
        }
      }
    } else if (word == "poly") {
      Poly(line, w);
    } else if (word == "line") {
      Line_Statement(line, w);
    } else if (word == "stamp") {
      want(1);
      Stamp_Definition(line, w[0]);
    } else if (word == "place") {
      want(3);
      const auto it = stamps_.find(w[0]);
      if (it == stamps_.end()) throw TSourceError(line, "no stamp named '" + w[0] + "'");
      Place(line, it->second, Column(line, w[1]), Row(line, w[2]));
    } else if (word == "draw") {
      want(2);
      const TStamp st = Read_Stamp(line, "the drawing");
      Place(line, st, Column(line, w[0]), Row(line, w[1]));
    } else if (word == "scatter") {
      Scatter(line, w);
    } else if (word == "fringe") {
      Fringe(line, w);
    } else if (word == "seam") {
      Seam(line, w);
    } else if (word == "mend_seams") {
      // Every edge between two grounds gets a seam of its own (tools/mapc/seam_mend.h).
      want(0);
      mend_seams_ = true;
    } else if (word == "clear") {
      Clear(line, w);
    } else if (word == "wander") {
      // The straight lines where two open grounds meet in the box wander
      // (tools/mapc/ground_wander.h).
      if (w.size() != 4) throw TSourceError(line, "'wander' takes C0 R0 C1 R1");
      int c0, r0, c1, r1;
      Box(line, w, 0, c0, r0, c1, r1);
      ground_wander::Wander(out_.Cells, c0, r0, c1, r1);
    } else if (word == "low_wall") {
      if (w.size() != 4) throw TSourceError(line, "'low_wall' takes C0 R0 C1 R1");
      std::array<int, 4> box{};
      Box(line, w, 0, box[0], box[1], box[2], box[3]);
      low_boxes_.push_back(box);
    } else if (word == "cell") {
      if (w.size() < 3) throw TSourceError(line, "'cell' takes COLUMN ROW LAYER=VALUE...");
      const int c = Column(line, w[0]), r = Row(line, w[1]);
      const TBrush b = Parse_Brush(line, w, 2, "cell");
      Paint(b, c, r);
    } else if (word == "cells") {
      if (w.size() < 3 || w.size() % 2 != 1) throw TSourceError(line, "'cells' takes BRUSH C R C R ...");
      const TBrush& b = Brush(line, w[0]);
      for (std::size_t k = 1; k + 1 < w.size(); k += 2) Paint(b, Column(line, w[k]), Row(line, w[k + 1]));
    } else if (word == "trigger") {
      Trigger(line, rest);
    } else if (word == "portal") {
      if (w.size() != 3 && w.size() != 4) {
        throw TSourceError(line, "'portal' takes COLUMN ROW KEY [ARRIVAL]");
      }
      if (!Valid_Map_Key(w[2]) || w[2].empty()) {
        throw TSourceError(line, "'" + w[2] + "' is not a valid map key");
      }
      TTInfoPtr rec = New_Record(line, Column(line, w[0]), Row(line, w[1]));
      rec->Description = w[2];
      if (w.size() == 4) {
        rec->Description2 =
            std::to_string(Number(line, w[3], 1, MAP_CELLS - 1, "the arrival cell"));
      }
      TMapCell& cell = out_.Cells[std::size_t(rec->Tile)];
      cell.Tile_Code = 6;
      cell.Barrier = 1;
    } else if (word == "stone") {
      want(4);
      TTInfoPtr rec = New_Record(line, Column(line, w[0]), Row(line, w[1]));
      const long place = Number(line, w[2], 1, 8, "the quick-travel place");
      rec->Description = "a Wayfarer's Stone.";
      rec->Description2 = "Its rune warms under your palm.";
      rec->Script = "activate_qt " + std::to_string(place);
      TMapCell& cell = out_.Cells[std::size_t(rec->Tile)];
      cell.Tile_Code = 16;
      cell.Barrier = 1;
      cell.Obj = int(Number(line, w[3], 1, 65535, "the stone's image"));
    } else if (word == "edge_fade") {
      Header_Once(line, word);
      if (w.empty()) {
        throw TSourceError(line, "'edge_fade' takes one or more of north, south, west, east");
      }
      for (const std::string& side : w) {
        if (side == "north") fade_sides_.push_back(edge_fade::NORTH);
        else if (side == "south") fade_sides_.push_back(edge_fade::SOUTH);
        else if (side == "west") fade_sides_.push_back(edge_fade::WEST);
        else if (side == "east") fade_sides_.push_back(edge_fade::EAST);
        else throw TSourceError(line, "'" + side + "' is not north, south, west or east");
      }
    } else {
      throw TSourceError(line, "unknown statement '" + word + "'");
    }
  }

  // Reads body lines up to "end"; gives each non-comment line with its number.
  template <class F>
  void Block(int line, const std::string& what, F&& each) {
    while (next_ < lines_.size()) {
      const int at = int(next_) + 1;
      const std::string raw = lines_[next_++];
      const std::string t = Trim(raw);
      if (t == "end") return;
      each(at, raw, t);
    }
    throw TSourceError(line, what + " has no 'end'");
  }

  void Legend(int line, const TLayer& l) {
    auto& legend = legends_[l.Name];
    // Every character may be a legend entry, '#' included: no comments here.
    Block(line, "the legend", [&](int at, const std::string&, const std::string& t) {
      if (t.empty()) return;
      std::string word, rest;
      Split(t, word, rest);
      if (word.size() != 1) {
        throw TSourceError(at, "a legend entry is one character and its value, not '" + t + "'");
      }
      legend[word[0]] = int(Number(at, rest, 0, l.Max, std::string("a ") + l.Name + " value"));
    });
  }

  void Grid(int line, const TLayer& l, int column, int row) {
    const auto legend = legends_.find(l.Name);
    if (legend == legends_.end()) {
      throw TSourceError(line, std::string("the ") + l.Name + " layer has no legend yet");
    }
    int r = row;
    Block(line, "the grid", [&](int at, const std::string& raw, const std::string&) {
      std::string cells = raw;
      while (!cells.empty() && cells.back() == '\r') cells.pop_back();
      if (r >= MAP_ROWS) throw TSourceError(at, "the grid runs past the map's last row");
      if (column + int(cells.size()) > MAP_COLUMNS) {
        throw TSourceError(at, "the grid runs past the map's last column");
      }
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto v = legend->second.find(cells[i]);
        if (v == legend->second.end()) {
          throw TSourceError(at, std::string("'") + cells[i] + "' is not in the " + l.Name +
                                     " legend (column " + std::to_string(column + i) + ")");
        }
        out_.Cells[std::size_t(column + int(i) + r * MAP_COLUMNS)].*l.Field = v->second;
      }
      ++r;
    });
  }

  void Object(int line, int column, int row) {
    TTInfoPtr rec = New_Record(line, column, row);
    TMapCell& cell = out_.Cells[std::size_t(rec->Tile)];
    int items = 0;
    std::set<std::string> fields;
    std::map<std::string, int> field_line;
    Block(line, "the object", [&](int at, const std::string&, const std::string& t) {
      if (t.empty() || t[0] == '#') return;
      std::string word, rest;
      Split(t, word, rest);
      if (word == "decorative") {
        if (!rest.empty()) throw TSourceError(at, "'decorative' takes nothing after it");
        if (!fields.insert(word).second) throw TSourceError(at, "'decorative' is given twice");
        field_line[word] = at;
        rec->Resistance = RECORD_DECORATIVE_DOOR;
        return;
      }
      if (word == "item") {
        if (items == TTINFO_ITEMS) throw TSourceError(at, "an object holds at most 8 items");
        rec->Item[items++]->Description = rest;
        return;
      }
      if (!fields.insert(word).second) throw TSourceError(at, "'" + word + "' is given twice");
      field_line[word] = at;
      // The cell under the record, so that an object and its picture stand together.
      for (const TLayer& l : Layers) {
        if (word == l.Name) {
          cell.*l.Field = int(Number(at, rest, 0, l.Max, std::string("a ") + l.Name + " value"));
          return;
        }
      }
      if (word == "description") {
        rec->Description = rest;
      } else if (word == "description2") {
        rec->Description2 = rest;
      } else if (word == "script") {
        rec->Script = rest;
      } else if (word == "condition") {
        rec->Condition = int(Number(at, rest, INT32_MIN, INT32_MAX, "the condition"));
      } else if (word == "resistance") {
        char* end = nullptr;
        rec->Resistance = std::strtod(rest.c_str(), &end);
        if (rest.empty() || *end != '\0') {
          throw TSourceError(at, "the resistance must be a number, not '" + rest + "'");
        }
      } else {
        const std::map<std::string, int*> bytes = {{"lock", &rec->Lock},
                                                   {"trap", &rec->Trap},
                                                   {"value", &rec->Value},
                                                   {"state", &rec->State},
                                                   {"discovered", &rec->Discovered},
                                                   {"remove_if_empty", &rec->Remove_if_Empty}};
        const auto it = bytes.find(word);
        if (it == bytes.end()) throw TSourceError(at, "unknown object field '" + word + "'");
        *it->second = int(Number(at, rest, 0, 255, "the " + word));
      }
    });
    if (fields.count("decorative")) {
      if (fields.count("resistance"))
        throw TSourceError(field_line["decorative"], "a decorative door carries no resistance");
      if (cell.Tile_Code != TC_DOOR)
        throw TSourceError(field_line["decorative"], "only a door (tile_code 5) is decorative");
    }
    // The slider lock's pin selector runs from 0 to 200 and gives 0 when cancelled: a
    // right pin outside 1..200 could never be chosen, or would open on a cancel.
    if (rec->Lock == LOCK_SLIDER && (rec->Value < 1 || rec->Value > 200)) {
      const int at = field_line.count("value") ? field_line["value"] : field_line["lock"];
      throw TSourceError(at, "a slider lock (lock 99) needs a value from 1 to 200, not " +
                                 std::to_string(rec->Value));
    }
  }

  // A record on a free cell, already in the map's list.
  TTInfoPtr New_Record(int line, int column, int row) {
    const int tile = column + row * MAP_COLUMNS;
    if (tile == 0) throw TSourceError(line, "cell 0 cannot hold an object");
    if (!records_.insert(tile).second) {
      throw TSourceError(line, "cell (" + std::to_string(column) + "," + std::to_string(row) +
                                   ") already has an object record");
    }
    auto rec = std::make_shared<TTInfo>();
    rec->Tile = tile;
    for (auto& slot : rec->Item) slot = std::make_shared<TItem>();
    out_.Records.push_back(rec);
    return rec;
  }

  // trigger COLUMN ROW SCRIPT: a step trigger (tile code 14) running SCRIPT.
  void Trigger(int line, const std::string& rest) {
    std::istringstream in(rest);
    std::string c, r;
    in >> c >> r;
    std::string script;
    std::getline(in, script);
    script = Trim(script);
    if (script.empty()) throw TSourceError(line, "'trigger' takes COLUMN ROW SCRIPT");
    TTInfoPtr rec = New_Record(line, Column(line, c), Row(line, r));
    rec->Script = script;
    out_.Cells[std::size_t(rec->Tile)].Tile_Code = 14;
  }

  int Column(int line, const std::string& t) {
    return int(Number(line, t, 0, MAP_COLUMNS - 1, "a column"));
  }
  int Row(int line, const std::string& t) { return int(Number(line, t, 0, MAP_ROWS - 1, "a row")); }

  // Words [from, from + 4) as a box, corners in any order.
  void Box(int line, const std::vector<std::string>& w, std::size_t from, int& c0, int& r0, int& c1,
           int& r1) {
    c0 = Column(line, w[from]);
    r0 = Row(line, w[from + 1]);
    c1 = Column(line, w[from + 2]);
    r1 = Row(line, w[from + 3]);
    if (c0 > c1) std::swap(c0, c1);
    if (r0 > r1) std::swap(r0, r1);
  }

  // ---- brushes: named sets of layer values painted together ----

  struct TValue {
    std::size_t Layer;         // index into Layers
    std::vector<int> Choices;  // one is picked per cell, by the cell
  };
  struct TBrush {
    std::string Name;
    std::vector<TValue> Values;
  };

  // LAYER=N, LAYER=A..B (one of A to B per cell), LAYER=A|B|C or a mix (1..8|79..82).
  TValue Parse_Value(int line, const std::string& text) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) {
      throw TSourceError(line, "'" + text + "' is not LAYER=VALUE");
    }
    TValue v;
    const TLayer& l = Layer(line, text.substr(0, eq));
    v.Layer = std::size_t(&l - Layers);
    const std::string spec = text.substr(eq + 1);
    const std::string what = std::string("a ") + l.Name + " value";
    // Parts between bars, each one value or a range A..B.
    std::size_t at = 0;
    for (;;) {
      const std::size_t bar = spec.find('|', at);
      const std::string part = spec.substr(at, bar == std::string::npos ? bar : bar - at);
      if (const std::size_t dots = part.find(".."); dots != std::string::npos) {
        const long a = Number(line, part.substr(0, dots), 0, l.Max, what);
        const long b = Number(line, part.substr(dots + 2), a, l.Max, what);
        for (long x = a; x <= b; ++x) v.Choices.push_back(int(x));
      } else {
        v.Choices.push_back(int(Number(line, part, 0, l.Max, what)));
      }
      if (bar == std::string::npos) break;
      at = bar + 1;
    }
    return v;
  }

  TBrush Parse_Brush(int line, const std::vector<std::string>& w, std::size_t from,
                     const std::string& name) {
    TBrush b;
    b.Name = name;
    for (std::size_t i = from; i < w.size(); ++i) b.Values.push_back(Parse_Value(line, w[i]));
    if (b.Values.empty()) throw TSourceError(line, "no LAYER=VALUE given");
    return b;
  }

  // brush NAME [CHARACTER] LAYER=VALUE...
  void Brush_Statement(int line, const std::vector<std::string>& w) {
    if (w.size() < 2) throw TSourceError(line, "'brush' takes NAME [CHARACTER] LAYER=VALUE...");
    if (brushes_.count(w[0])) throw TSourceError(line, "brush '" + w[0] + "' is given twice");
    std::size_t from = 1;
    if (w[1].find('=') == std::string::npos) {
      if (w[1].size() != 1) {
        throw TSourceError(line, "a brush's character is one character, not '" + w[1] + "'");
      }
      const char ch = w[1][0];
      if (const auto it = chars_.find(ch); it != chars_.end()) {
        throw TSourceError(line,
                           std::string("'") + ch + "' already draws brush '" + it->second + "'");
      }
      chars_[ch] = w[0];
      from = 2;
    }
    brushes_[w[0]] = Parse_Brush(line, w, from, w[0]);
  }

  const TBrush& Brush(int line, const std::string& name) {
    const auto it = brushes_.find(name);
    if (it == brushes_.end()) throw TSourceError(line, "no brush named '" + name + "'");
    return it->second;
  }

  // A fixed mix of the cell, the layer and the brush: the same source always makes the
  // same map, whatever order the cells are painted in.
  static uint32_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((x ^ (x >> 31)) >> 16);
  }
  static uint64_t Name_Hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
    return h;
  }

  void Paint(const TBrush& b, int c, int r) {
    if (c < 0 || c >= MAP_COLUMNS || r < 0 || r >= MAP_ROWS) return;
    const int tile = c + r * MAP_COLUMNS;
    TMapCell& cell = out_.Cells[std::size_t(tile)];
    for (const TValue& v : b.Values) {
      int value = v.Choices[0];
      if (v.Choices.size() > 1) {
        value =
            v.Choices[Mix(Name_Hash(b.Name) ^ (uint64_t(tile) << 8 | v.Layer)) % v.Choices.size()];
      }
      cell.*Layers[v.Layer].Field = value;
    }
  }

  // poly BRUSH C R C R C R...: the cells inside the outline and on it.
  void Poly(int line, const std::vector<std::string>& w) {
    if (w.size() < 7 || (w.size() - 1) % 2 != 0) {
      throw TSourceError(line, "'poly' takes BRUSH and three or more COLUMN ROW corners");
    }
    const TBrush& b = Brush(line, w[0]);
    std::vector<std::pair<int, int>> pts;
    for (std::size_t i = 1; i < w.size(); i += 2) {
      pts.emplace_back(Column(line, w[i]), Row(line, w[i + 1]));
    }
    int c0 = MAP_COLUMNS, c1 = 0, r0 = MAP_ROWS, r1 = 0;
    for (auto [c, r] : pts) {
      c0 = std::min(c0, c), c1 = std::max(c1, c), r0 = std::min(r0, r), r1 = std::max(r1, r);
    }
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        // Even-odd rule on the cell's point, nudged off the corners' lines.
        const double x = c + 0.001, y = r + 0.0007;
        bool inside = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
          const double xi = pts[i].first, yi = pts[i].second, xj = pts[j].first, yj = pts[j].second;
          if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        if (inside) Paint(b, c, r);
      }
    }
    for (std::size_t i = 0; i < pts.size(); ++i) {
      Segment(b, pts[i], pts[(i + 1) % pts.size()], 1);
    }
  }

  // A line that steps one column or one row at a time, so that a wall drawn with it
  // leaves no diagonal gap and a path no diagonal-only joint.
  void Segment(const TBrush& b, std::pair<int, int> from, std::pair<int, int> to, int width) {
    Segment(b, from, to, width, [](int, int, int) {});
  }
  // `along_row(c0, c1, r)` is told of every step along a row.
  template <class F>
  void Segment(const TBrush& b, std::pair<int, int> from, std::pair<int, int> to, int width,
               F&& along_row) {
    auto [c, r] = from;
    const auto [tc, tr] = to;
    const int dc = std::abs(tc - c), dr = std::abs(tr - r);
    const int sc = c < tc ? 1 : -1, sr = r < tr ? 1 : -1;
    const int lo = -(width - 1) / 2, hi = width / 2;
    auto dab = [&](int x, int y) {
      for (int oy = lo; oy <= hi; ++oy) {
        for (int ox = lo; ox <= hi; ++ox) Paint(b, x + ox, y + oy);
      }
    };
    int err = 0;  // (cells stepped in column) * dr - (cells stepped in row) * dc
    dab(c, r);
    while (c != tc || r != tr) {
      // Step along whichever axis keeps the line nearest the straight one.
      if (r == tr || (c != tc && std::abs(err + dr) <= std::abs(err - dc))) {
        along_row(c, c + sc, r);
        c += sc;
        err += dr;
      } else {
        r += sr;
        err -= dc;
      }
      dab(c, r);
    }
  }

  // The neighbour in screen direction 1..8 (1 up, clockwise) on the staggered grid,
  // where odd rows sit half a cell to the right; -1 off the map's sides.
  static int Step(int tile, int dir) { return Neighbour_On_Grid(tile, dir); }

  // The darkening decals along the edges `edge_fade` names, laid when the whole source
  // has run so that no later ground or scatter clears them. Decals the game reads a
  // rule from (shadow, blood, remains, scorch, torch stand, trap plates, debris) and
  // cells of lootable remains keep theirs.
  void Edge_Fade() {
    auto keeps = [](const TMapCell& c) {
      const int d = c.Base_Decal;
      return c.Tile_Code == 2 || d == 3 || (d >= 13 && d <= 15) || (d >= 19 && d <= 30) ||
             (d >= 52 && d <= 54) || d == 62 || d == 63 || d == 78;
    };
    for (const edge_fade::TSide side : fade_sides_)
      for (int tile = 0; tile < MAP_CELLS; ++tile) {
        TMapCell& c = out_.Cells[std::size_t(tile)];
        const int decal = edge_fade::Decal_For(side, tile % MAP_COLUMNS, tile / MAP_COLUMNS);
        if (decal == 0 || keeps(c)) continue;
        // Where two edges meet, a cell keeps the first edge's ramp unless the second
        // is fully dark there.
        if (edge_fade::Is_Edge_Fade(c.Base_Decal) && decal != edge_fade::FLAT) continue;
        c.Base_Decal = decal;
      }
  }

  // ---- joined roofs (tools/mapc/roof_pieces.h) ----

  // Every roof cell takes the piece of its place in its roof: its row (back, ridge,
  // front, of a roof two or three rows deep) from the roof cells above and below it,
  // and a gable where the roof's row ends to its left or right. A decal the source put
  // there, or a tile code, stays. A roof any of whose cells the source painted slate
  // is slated all over, its chimneys' feet too.
  void Join_Roofs() {
    std::vector<char> roof(MAP_CELLS, 0);
    for (int tile = 0; tile < MAP_CELLS; ++tile)
      roof[std::size_t(tile)] = roofs::In_Roof(out_.Cells[std::size_t(tile)].Obj) ? 1 : 0;
    auto in_roof = [&](int tile) { return tile >= 0 && roof[std::size_t(tile)] != 0; };
    std::vector<char> slate(MAP_CELLS, 0);
    for (int start = 0; start < MAP_CELLS; ++start) {
      if (out_.Cells[std::size_t(start)].Obj != roofs::SLATE || slate[std::size_t(start)]) continue;
      std::vector<int> todo{start};
      slate[std::size_t(start)] = 1;
      while (!todo.empty()) {
        const int tile = todo.back();
        todo.pop_back();
        for (int dir : {2, 3, 4, 6, 7, 8}) {
          const int n = Step(tile, dir);
          if (!in_roof(n) || slate[std::size_t(n)]) continue;
          slate[std::size_t(n)] = 1;
          todo.push_back(n);
        }
      }
    }
    auto above = [&](int tile) { return in_roof(Step(tile, 8)) || in_roof(Step(tile, 2)); };
    auto below = [&](int tile) { return in_roof(Step(tile, 6)) || in_roof(Step(tile, 4)); };
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      if (!roof[std::size_t(tile)]) continue;
      bool above_above = false, below_below = false;
      for (int dir : {8, 2}) {
        const int n = Step(tile, dir);
        above_above = above_above || (in_roof(n) && above(n));
      }
      for (int dir : {6, 4}) {
        const int n = Step(tile, dir);
        below_below = below_below || (in_roof(n) && below(n));
      }
      const int role = roofs::Role_For(above(tile), below(tile), above_above, below_below);
      const int end = !in_roof(Step(tile, 7))   ? roofs::END_LEFT
                      : !in_roof(Step(tile, 3)) ? roofs::END_RIGHT
                                                : roofs::END_NONE;
      TMapCell& c = out_.Cells[std::size_t(tile)];
      if (roofs::Is_Plain(c.Obj)) c.Obj = roofs::PLAIN;
      if (slate[std::size_t(tile)] && !roofs::Has_Slate(role))
        throw TSourceError(int(lines_.size()),
                           "the slate roof over cell " + std::to_string(tile % MAP_COLUMNS) + " " +
                               std::to_string(tile / MAP_COLUMNS) +
                               " is not two rows deep (slate comes only for such roofs)");
      if (c.Obj_Decal == 0 && c.Tile_Code == 0)
        c.Obj_Decal = slate[std::size_t(tile)] ? roofs::Slate_Decal_For(role, end)
                                               : roofs::Decal_For(role, end);
    }
  }

  // ---- solid rock (tools/mapc/solid_rock.h) ----

  // A closed cell with no ground, nothing on it and no rule attached: the rock an
  // indoor map is cut from.
  static bool Is_Rock_Cell(const TMapCell& c) {
    return c.Barrier == 1 && c.Base == 0 && c.Obj == 0 && c.Tile_Code == 0 && c.Obj_Decal == 0;
  }

  // A wall painted deep in the rock, with rock or wall on all eight sides, faces no
  // room: it is rock. Walls that any open cell touches, even at a point, stay, so
  // every cell one can stand on keeps the cover round it.
  void Bury_Walls() {
    const std::vector<TMapCell> before = out_.Cells;
    auto solid = [&](int tile) {
      if (tile < 0) return true;
      const TMapCell& c = before[std::size_t(tile)];
      return Is_Rock_Cell(c) || (c.Barrier == 1 && c.Base == 0 && c.Tile_Code == 0 &&
                                 c.Obj_Decal == 0 && walls::Material_Of_Plain(c.Obj) >= 0);
    };
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      const TMapCell& c = before[std::size_t(tile)];
      if (walls::Material_Of_Plain(c.Obj) < 0 || !solid(tile)) continue;
      bool buried = true;
      for (int dir = 1; dir <= 8 && buried; ++dir) buried = solid(Step(tile, dir));
      if (buried) out_.Cells[std::size_t(tile)].Obj = 0;
    }
  }

  // Every rock cell takes its block, reaching into the walls and rock beside it; and a
  // wall standing on no ground takes the floor of the room it faces, so no void shows
  // at its foot.
  void Lay_Rock() {
    std::vector<char> rock(MAP_CELLS, 0);
    for (int tile = 0; tile < MAP_CELLS; ++tile)
      rock[std::size_t(tile)] = Is_Rock_Cell(out_.Cells[std::size_t(tile)]) ? 1 : 0;
    // Indoors the rock within two cells in front of a floor is cut down to the floor's
    // level, as the walls there are (Lower_Walls): a block as high as a wall would hide
    // whoever stands behind it. The cut shows the rock's own face (solid_rock::CUT).
    if (out_.Header.Outdoors == 0) {
      std::vector<char> cut(MAP_CELLS, 0);
      for (int tile = 0; tile < MAP_CELLS; ++tile) {
        const TMapCell& c = out_.Cells[std::size_t(tile)];
        if (c.Barrier != 0 || c.Base == 0) continue;
        for (int t : cover::In_Front(tile, 4))
          if (rock[std::size_t(t)]) cut[std::size_t(t)] = 1;
      }
      for (int tile = 0; tile < MAP_CELLS; ++tile)
        if (cut[std::size_t(tile)]) {
          rock[std::size_t(tile)] = 0;
          out_.Cells[std::size_t(tile)].Base =
              solid_rock::CUT + int(Mix(uint64_t(tile) * 0x2F1Bu + 5u) % solid_rock::CUT_COUNT);
        }
    }
    static const std::array<std::pair<int, int>, 4> kSides = {{{2, solid_rock::SIDE_UR},
                                                               {4, solid_rock::SIDE_DR},
                                                               {6, solid_rock::SIDE_DL},
                                                               {8, solid_rock::SIDE_UL}}};
    // Rock runs on into walls and other fixed things that stand in it, but not over a
    // doorway, an arch or an open cell.
    auto reach = [&](int tile) {
      if (tile < 0) return true;
      const TMapCell& c = out_.Cells[std::size_t(tile)];
      if (rock[std::size_t(tile)]) return true;
      return c.Barrier == 1 && c.Obj != 0 && !walls::Joins_Walls(c.Obj);
    };
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      TMapCell& c = out_.Cells[std::size_t(tile)];
      if (!rock[std::size_t(tile)]) continue;
      int sides = 0;
      for (const auto& [dir, side] : kSides)
        if (reach(Step(tile, dir))) sides |= side;
      c.Obj_Decal = solid_rock::Decal_For(sides, Mix(uint64_t(tile) * 0x51EDu + 3u));
    }
    // Twice: a pillar in the corner of a room may touch only walls that stand on no
    // ground until this pass gives them theirs, and its foot would show the void.
    for (int round = 0; round < 2; ++round) {
      const std::vector<TMapCell> ground = out_.Cells;  // walls take ground from this
      for (int tile = 0; tile < MAP_CELLS; ++tile) {
        TMapCell& c = out_.Cells[std::size_t(tile)];
        if (rock[std::size_t(tile)] || c.Barrier != 1 || c.Obj == 0 || c.Base != 0) continue;
        // The room in front first: the foot of the wall shows on that side; then the
        // rooms it touches only at a point; then ground under a thing standing there.
        int take = 0;
        for (int open = 1; open >= 0 && take == 0; --open)
          for (int dir : {4, 6, 2, 8, 5, 3, 7, 1}) {
            const int n = Step(tile, dir);
            if (n < 0) continue;
            const TMapCell& f = ground[std::size_t(n)];
            if (f.Base != 0 && (f.Barrier == 0 || !open)) {
              take = f.Base;
              break;
            }
          }
        c.Base = take;
      }
    }
  }

  // Every cell painted with a plain wall number becomes the piece of its material that
  // joins it to the wall cells it shares an edge with (tools/mapc/wall_pieces.h).
  // Only the picture changes: barrier, tile code and records stay as painted.
  // The joined pieces of the walls `low_wall` names that run along a row, taken down
  // to a knee-high decal (tools/mapc/low_walls.h); corners and ends stay whole.
  void Lower_Walls() {
    // A piece taken down: to its decal where it has one, else to its low object.
    const std::vector<TMapCell> before = out_.Cells;
    auto lower = [&](int tile, bool keep_decals) {
      TMapCell& cell = out_.Cells[std::size_t(tile)];
      int material = 0, shape = 0;
      if (!walls::Piece_Of(cell.Obj, material, shape)) return;
      if (low_walls::Low_Only_At_Its_End(shape)) {
        // A door straight up the screen is a floor too once it stands open, and whoever
        // waits in it would be hidden by the end.
        const int up = Step(tile, 1);
        if (up < 0) return;
        const TMapCell& above = before[std::size_t(up)];
        const bool floor = above.Barrier == 0 && above.Base != 0;
        if (!floor && above.Tile_Code != TC_DOOR) return;
      }
      // Writing and sconces are found by their decal: those cells keep theirs.
      if (cell.Tile_Code == 9 || cell.Tile_Code == 13) return;
      const int decal = low_walls::Decal_For(material, shape);
      const int obj = low_walls::Object_For(material, shape);
      if (decal == 0 && obj == 0) return;
      // A doorway in a low wall needs no frame standing above it: its jambs go down too.
      int jamb_material = 0, jamb_arm = 0;
      const bool jamb = walls::Jamb_Of(cell.Obj_Decal, jamb_material, jamb_arm);
      if (keep_decals && cell.Obj_Decal != 0 && !jamb) return;
      if (decal != 0) {
        cell.Obj = 0;
        cell.Obj_Decal = decal;
      } else {
        cell.Obj = obj;
        if (keep_decals) cell.Obj_Decal = 0;
      }
    };
    for (const std::array<int, 4>& b : low_boxes_)
      for (int r = b[1]; r <= b[3]; ++r)
        for (int c = b[0]; c <= b[2]; ++c) lower(c + r * MAP_COLUMNS, false);
    if (out_.Header.Outdoors != 0) {
      // Outdoors a foe waiting in a doorway, or just behind a door, is one the player
      // walks into: the pieces standing in front of it, two cells down the screen,
      // stand low where they have a low form, their jambs with them.
      std::vector<char> front(MAP_CELLS, 0);
      for (int tile : Doorways())
        for (int t : cover::In_Front(tile, 2)) front[std::size_t(t)] = 1;
      for (int tile = 0; tile < MAP_CELLS; ++tile)
        if (front[std::size_t(tile)]) lower(tile, true);
      return;
    }
    // Indoors every wall in front of a floor stands low (tools/mapc/low_walls.h): two
    // cells down the screen, a full wall still hides most of whoever stands there.
    std::vector<char> front(MAP_CELLS, 0);
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      const TMapCell& c = out_.Cells[std::size_t(tile)];
      if (c.Barrier != 0 || c.Base == 0) continue;
      for (int t : cover::In_Front(tile, 4)) front[std::size_t(t)] = 1;
    }
    for (int tile = 0; tile < MAP_CELLS; ++tile)
      if (front[std::size_t(tile)]) lower(tile, true);
  }

  // The cells of every doorway and the open cells just behind it up the screen: a
  // door's cell, and the open cell each jamb faces.
  std::vector<int> Doorways() const {
    std::vector<int> doorway;
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      const TMapCell& c = out_.Cells[std::size_t(tile)];
      if (c.Tile_Code == TC_DOOR || walls::Is_Doorway(c.Obj)) doorway.push_back(tile);
      int material = 0, arm = 0;
      if (walls::Jamb_Of(c.Obj_Decal, material, arm)) {
        const int d = Step(tile, Dir_Of(arm));
        if (d >= 0 && out_.Cells[std::size_t(d)].Barrier == 0) doorway.push_back(d);
      }
    }
    std::vector<int> out = doorway;
    for (int d : doorway)
      for (int dir : {8, 1, 2}) {
        const int n = Step(d, dir);
        if (n >= 0 && out_.Cells[std::size_t(n)].Barrier == 0) out.push_back(n);
      }
    return out;
  }

  void Join_Walls() {
    const std::vector<TMapCell> before = out_.Cells;
    static const std::array<std::pair<int, int>, 4> kArms = {{{2, walls::ARM_UR},
                                                              {4, walls::ARM_DR},
                                                              {6, walls::ARM_DL},
                                                              {8, walls::ARM_UL}}};
    // Two wall cells side by side in a row touch only at their points. Where the
    // closed cell between them (above or below) shows nothing, it takes the wall
    // too, so a wall drawn one row thick (a fringe round a hall) still runs on.
    std::vector<int> material_of(MAP_CELLS, -1);
    for (int tile = 0; tile < MAP_CELLS; ++tile)
      material_of[std::size_t(tile)] = walls::Material_Of_Plain(before[std::size_t(tile)].Obj);
    const std::vector<int> painted = material_of;  // fillers do not breed fillers
    auto plain = [&](int tile) { return tile < 0 ? -1 : painted[std::size_t(tile)]; };
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      const TMapCell& c = before[std::size_t(tile)];
      if (c.Barrier == 0 || c.Obj != 0 || c.Tile_Code != 0) continue;
      for (const auto& [a, b] : {std::pair{8, 2}, std::pair{6, 4}}) {
        const int m = plain(Step(tile, a));
        if (m >= 0 && m == plain(Step(tile, b))) {
          material_of[std::size_t(tile)] = m;
          break;
        }
      }
    }
    auto wall_at = [&](int tile) {
      if (tile < 0) return false;
      return material_of[std::size_t(tile)] >= 0 || walls::Joins_Walls(before[std::size_t(tile)].Obj);
    };
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      const int material = material_of[std::size_t(tile)];
      if (material < 0) continue;
      int arms = 0;
      for (const auto& [dir, bit] : kArms)
        if (wall_at(Step(tile, dir))) arms |= bit;
      out_.Cells[std::size_t(tile)].Obj =
          walls::kMaterials[std::size_t(material)].Piece[walls::Shape_For(arms)];
    }
  }

  // Every wall piece beside a door or a portcullis takes its material's jamb on the
  // doorway's side (tools/mapc/wall_pieces.h), and so do the two wall ends of an open
  // doorway. A decal the source put there stays.
  void Frame_Doorways() {
    static const std::array<std::pair<int, int>, 4> kToward = {
        {{2, walls::ARM_DL}, {4, walls::ARM_UL}, {6, walls::ARM_UR}, {8, walls::ARM_DR}}};
    auto frame = [&](int tile, int arm) {
      TMapCell& c = out_.Cells[std::size_t(tile)];
      int material = 0, shape = 0;
      if (c.Obj_Decal != 0 || c.Tile_Code != 0 || !walls::Piece_Of(c.Obj, material, shape))
        return false;
      c.Obj_Decal = walls::Jamb_Decal(material, arm);
      return true;
    };
    // The wall ends as the wall joins left them, before any doorway is framed.
    std::vector<int> ends;
    for (int tile = 0; tile < MAP_CELLS; ++tile)
      if (Wall_End(tile) != 0) ends.push_back(tile);
    for (int tile : ends) Frame_Opening(tile, frame);
    for (int tile = 0; tile < MAP_CELLS; ++tile) {
      if (walls::Is_Doorway(out_.Cells[std::size_t(tile)].Obj)) {
        for (const auto& [dir, arm] : kToward) {
          const int wall = Step(tile, dir);
          if (wall >= 0) frame(wall, arm);
        }
      }
    }
  }

  // The diagonal direction (2, 4, 6, 8) of an arm bit.
  static int Dir_Of(int arm) {
    return arm == walls::ARM_UR ? 2 : arm == walls::ARM_DR ? 4 : arm == walls::ARM_DL ? 6 : 8;
  }

  // A wall cell's wall neighbours (walls, doors, arches) as arm bits.
  int Wall_Arms(int tile) const {
    int arms = 0;
    for (int arm : walls::kSideArms) {
      const int n = Step(tile, Dir_Of(arm));
      int material = 0, shape = 0;
      if (n >= 0 && (walls::Piece_Of(out_.Cells[std::size_t(n)].Obj, material, shape) ||
                     walls::Joins_Walls(out_.Cells[std::size_t(n)].Obj)))
        arms |= arm;
    }
    return arms;
  }

  // The one arm of a wall piece that joins a single neighbour (a wall's end), or 0.
  int Wall_End(int tile) const {
    int material = 0, shape = 0;
    if (!walls::Piece_Of(out_.Cells[std::size_t(tile)].Obj, material, shape)) return 0;
    const int arms = Wall_Arms(tile);
    return (arms != 0 && (arms & (arms - 1)) == 0) ? arms : 0;
  }

  // An open doorway: a wall end whose wall, carried on past it, crosses one to three
  // open cells and meets another wall. A wall runs on straight ("/", "\\"), down a
  // column (turning left and right) or along a row (turning up and down), so each of
  // the three is tried. Each of the two walls then draws its piece on to the doorway
  // (one that already joins two others keeps its piece) and takes its jamb.
  template <class F>
  void Frame_Opening(int tile, F&& frame) {
    const int arm = Wall_End(tile);
    auto flip_v = [](int a) {  // up <-> down
      return a == walls::ARM_UR   ? walls::ARM_DR
             : a == walls::ARM_DR ? walls::ARM_UR
             : a == walls::ARM_DL ? walls::ARM_UL
                                  : walls::ARM_DL;
    };
    auto flip_h = [](int a) {  // left <-> right
      return a == walls::ARM_UR   ? walls::ARM_UL
             : a == walls::ARM_UL ? walls::ARM_UR
             : a == walls::ARM_DR ? walls::ARM_DL
                                  : walls::ARM_DR;
    };
    auto open = [&](int t) {
      const TMapCell& c = out_.Cells[std::size_t(t)];
      return c.Barrier == 0 && c.Obj == 0;
    };
    auto is_piece = [&](int t) {
      int material = 0, shape = 0;
      return walls::Piece_Of(out_.Cells[std::size_t(t)].Obj, material, shape);
    };
    // Draws `t` up to the doorway on `side` when it joins one other wall at most.
    auto reach = [&](int t, int side) {
      const int arms = Wall_Arms(t) | side;
      int material = 0, shape = 0;
      TMapCell& c = out_.Cells[std::size_t(t)];
      if (c.Obj_Decal != 0 || c.Tile_Code != 0 || !walls::Piece_Of(c.Obj, material, shape)) return;
      if (Shape_Arms(arms) <= 2)
        c.Obj = walls::kMaterials[std::size_t(material)].Piece[walls::Shape_For(arms)];
      frame(t, side);
    };
    // First step of the doorway, and how each later step turns from the one before.
    const std::array<std::pair<int, int>, 3> kWays = {
        {{flip_h(flip_v(arm)), 0}, {flip_v(arm), 1}, {flip_h(arm), 2}}};
    for (const auto& [first, turn] : kWays) {
      int at = tile, side = first, crossed = 0;
      for (int k = 0; k < 4; ++k) {
        at = Step(at, Dir_Of(side));
        if (at < 0) break;
        if (is_piece(at)) {
          if (crossed == 0) break;
          reach(tile, first);
          reach(at, flip_h(flip_v(side)));
          return;
        }
        if (!open(at)) break;
        ++crossed;
        side = turn == 0 ? side : turn == 1 ? flip_h(side) : flip_v(side);
      }
    }
  }

  static int Shape_Arms(int arms) {
    int n = 0;
    for (int b = 1; b <= 8; b <<= 1) n += (arms & b) ? 1 : 0;
    return n;
  }

  // wall BRUSH C R C R...: a line that nothing walks or sees through. Two cells of a
  // row touch only at their points, so a step along a row also fills the cell that
  // sits between them below.
  void Wall_Statement(int line, const std::vector<std::string>& w) {
    if (w.size() < 5 || (w.size() - 1) % 2 != 0) {
      throw TSourceError(line, "'wall' takes BRUSH COLUMN ROW COLUMN ROW...");
    }
    const TBrush& b = Brush(line, w[0]);
    for (std::size_t i = 1; i + 3 < w.size(); i += 2) {
      std::pair<int, int> at{Column(line, w[i]), Row(line, w[i + 1])};
      const std::pair<int, int> to{Column(line, w[i + 2]), Row(line, w[i + 3])};
      Segment(b, at, to, 1,
              [&](int c0, int c1, int r) { Paint(b, std::min(c0, c1) + (r & 1), r + 1); });
    }
  }

  // line BRUSH [wN] C R C R...: from corner to corner, N cells wide.
  void Line_Statement(int line, const std::vector<std::string>& w) {
    if (w.empty()) throw TSourceError(line, "'line' takes BRUSH [wWIDTH] COLUMN ROW COLUMN ROW...");
    const TBrush& b = Brush(line, w[0]);
    std::size_t at = 1;
    int width = 1;
    if (w.size() > 1 && w[1].size() > 1 && w[1][0] == 'w') {
      width = int(Number(line, w[1].substr(1), 1, 20, "the line's width"));
      at = 2;
    }
    if (w.size() < at + 4 || (w.size() - at) % 2 != 0) {
      throw TSourceError(line, "'line' takes BRUSH [wWIDTH] COLUMN ROW COLUMN ROW...");
    }
    for (std::size_t i = at; i + 3 < w.size(); i += 2) {
      Segment(b, {Column(line, w[i]), Row(line, w[i + 1])},
              {Column(line, w[i + 2]), Row(line, w[i + 3])}, width);
    }
  }

  // ---- stamps: blocks of brush characters, a space leaves the cell as it is ----

  struct TStamp {
    std::vector<std::string> Rows;
  };

  TStamp Read_Stamp(int line, const std::string& what) {
    TStamp st;
    Block(line, what, [&](int at, const std::string& raw, const std::string&) {
      std::string row = raw;
      while (!row.empty() && (row.back() == '\r' || row.back() == ' ')) row.pop_back();
      for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] != ' ' && !chars_.count(row[i])) {
          throw TSourceError(at, std::string("'") + row[i] + "' draws no brush (column " +
                                     std::to_string(i) + ")");
        }
      }
      st.Rows.push_back(row);
    });
    return st;
  }

  void Stamp_Definition(int line, const std::string& name) {
    if (stamps_.count(name)) throw TSourceError(line, "stamp '" + name + "' is given twice");
    stamps_[name] = Read_Stamp(line, "the stamp");
  }

  bool Stamp_Fits(const TStamp& st, int c, int r) const {
    if (r + int(st.Rows.size()) > MAP_ROWS) return false;
    for (const std::string& row : st.Rows) {
      if (c + int(row.size()) > MAP_COLUMNS) return false;
    }
    return true;
  }

  void Place(int line, const TStamp& st, int c, int r) {
    if (!Stamp_Fits(st, c, r)) throw TSourceError(line, "the stamp runs off the map");
    for (std::size_t y = 0; y < st.Rows.size(); ++y) {
      for (std::size_t x = 0; x < st.Rows[y].size(); ++x) {
        const char ch = st.Rows[y][x];
        if (ch != ' ') Paint(brushes_.at(chars_.at(ch)), c + int(x), r + int(y));
      }
    }
  }

  // ---- conditions on the cells painted so far ----

  using TCondition = std::vector<TValue>;

  bool Holds(const TCondition& cond, int c, int r) const {
    if (c < 0 || c >= MAP_COLUMNS || r < 0 || r >= MAP_ROWS) return false;
    const TMapCell& cell = out_.Cells[std::size_t(c + r * MAP_COLUMNS)];
    for (const TValue& v : cond) {
      const int have = cell.*Layers[v.Layer].Field;
      if (std::find(v.Choices.begin(), v.Choices.end(), have) == v.Choices.end()) return false;
    }
    return true;
  }

  // Reads "if L=V..." and "near L=V..." groups from word `from` on.
  void Conditions(int line, const std::vector<std::string>& w, std::size_t from, TCondition& when,
                  TCondition* near) {
    TCondition* into = nullptr;
    for (std::size_t i = from; i < w.size(); ++i) {
      if (w[i] == "if") {
        into = &when;
      } else if (w[i] == "near" && near) {
        into = near;
      } else if (!into) {
        throw TSourceError(
            line, "expected 'if'" + std::string(near ? " or 'near'" : "") + ", not '" + w[i] + "'");
      } else {
        into->push_back(Parse_Value(line, w[i]));
      }
    }
  }

  // scatter BRUSH-OR-STAMP COUNT SEED C0 R0 C1 R1 [if L=V...]: COUNT placements at
  // cells picked by SEED, each only where the condition holds (for a stamp: under
  // every character). Without a condition, only on open ground (barrier, obj and
  // tile code all 0).
  void Scatter(int line, const std::vector<std::string>& w) {
    if (w.size() < 7)
      throw TSourceError(line, "'scatter' takes NAME COUNT SEED C0 R0 C1 R1 [if ...]");
    const int count = int(Number(line, w[1], 0, MAP_CELLS, "the count"));
    const long seed = Number(line, w[2], 0, INT32_MAX, "the seed");
    int c0, r0, c1, r1;
    Box(line, w, 3, c0, r0, c1, r1);
    TCondition when;
    Conditions(line, w, 7, when, nullptr);
    if (when.empty()) {
      for (const char* open : {"barrier=0", "obj=0", "tile_code=0"}) {
        when.push_back(Parse_Value(line, open));
      }
    }
    const TBrush* brush = nullptr;
    const TStamp* stamp = nullptr;
    if (const auto it = stamps_.find(w[0]); it != stamps_.end()) {
      stamp = &it->second;
    } else {
      brush = &Brush(line, w[0]);
    }
    const int spanC = c1 - c0 + 1, spanR = r1 - r0 + 1;
    uint64_t state = uint64_t(seed) * 0x100000001B3ull + 7;
    int placed = 0;
    std::set<int> used;  // each cell at most once
    for (long tries = 0; placed < count && tries < long(count) * 64; ++tries) {
      const int c = c0 + int(Mix(state++) % uint32_t(spanC));
      const int r = r0 + int(Mix(state++) % uint32_t(spanR));
      if (!used.insert(c + r * MAP_COLUMNS).second) continue;
      if (brush) {
        if (!Holds(when, c, r)) continue;
        Paint(*brush, c, r);
      } else {
        if (!Stamp_Fits(*stamp, c, r)) continue;
        bool fits = true;
        for (std::size_t y = 0; fits && y < stamp->Rows.size(); ++y) {
          for (std::size_t x = 0; fits && x < stamp->Rows[y].size(); ++x) {
            if (stamp->Rows[y][x] != ' ') fits = Holds(when, c + int(x), r + int(y));
          }
        }
        if (!fits) continue;
        Place(line, *stamp, c, r);
      }
      ++placed;
    }
  }

  // fringe BRUSH C0 R0 C1 R1 if L=V... near L=V...: paints the cells of the box that
  // meet the first condition and touch (8 ways) a cell meeting the second: shores,
  // the foot of a cliff.
  void Fringe(int line, const std::vector<std::string>& w) {
    if (w.size() < 5) throw TSourceError(line, "'fringe' takes BRUSH C0 R0 C1 R1 if ... near ...");
    const TBrush& b = Brush(line, w[0]);
    int c0, r0, c1, r1;
    Box(line, w, 1, c0, r0, c1, r1);
    TCondition when, near;
    Conditions(line, w, 5, when, &near);
    if (near.empty()) throw TSourceError(line, "'fringe' needs a 'near' condition");
    std::vector<int> hits;
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        if (!Holds(when, c, r)) continue;
        bool touches = false;
        for (int dy = -1; dy <= 1 && !touches; ++dy) {
          for (int dx = -1; dx <= 1 && !touches; ++dx) {
            touches = (dx || dy) && Holds(near, c + dx, r + dy);
          }
        }
        if (touches) hits.push_back(c + r * MAP_COLUMNS);
      }
    }
    // Painted after the look, so the fringe does not feed on itself.
    for (int t : hits) Paint(b, t % MAP_COLUMNS, t / MAP_COLUMNS);
  }

  // clear BRUSH ROWS C0 R0 C1 R1 if L=V... before L=V...: paints BRUSH on the cells of
  // the box meeting `if` that stand in front of a cell meeting `before` on screen (up
  // to ROWS rows below it, at most half a cell aside), so that nothing tall drawn there
  // hides who walks on that cell. `before creatures N` keeps in sight every cell within
  // N steps of the creatures placed so far: where they stand and where they wander.
  void Clear(int line, const std::vector<std::string>& w) {
    const char* usage = "'clear' takes BRUSH ROWS C0 R0 C1 R1 if ... before ...";
    if (w.size() < 8) throw TSourceError(line, usage);
    const TBrush& b = Brush(line, w[0]);
    const int rows = int(Number(line, w[1], 1, 20, "the rows a picture rises"));
    int c0, r0, c1, r1;
    Box(line, w, 2, c0, r0, c1, r1);
    const auto before = std::find(w.begin() + 6, w.end(), "before");
    if (before == w.end() || before + 1 == w.end()) throw TSourceError(line, usage);
    TCondition when;
    Conditions(line, std::vector<std::string>(w.begin(), before), 6, when, nullptr);
    std::vector<char> kept(MAP_CELLS, 0);
    if (*(before + 1) == "creatures") {
      if (before + 3 != w.end()) throw TSourceError(line, "'before creatures' takes the steps N");
      const int steps = int(Number(line, *(before + 2), 0, 20, "the steps"));
      for (const TEntityRecord& e : out_.Creatures) {
        std::vector<int> ring = {e.X + e.Y * MAP_COLUMNS};
        kept[std::size_t(ring.front())] = 1;
        for (int s = 0; s < steps; ++s) {
          std::vector<int> next;
          for (int t : ring) {
            for (int d = 1; d <= 8; ++d) {
              const int n = Step(t, d);
              if (n >= 0 && !kept[std::size_t(n)]) {
                kept[std::size_t(n)] = 1;
                next.push_back(n);
              }
            }
          }
          ring = next;
        }
      }
    } else {
      TCondition seen;
      for (auto it = before + 1; it != w.end(); ++it) seen.push_back(Parse_Value(line, *it));
      for (int i = 0; i < MAP_CELLS; ++i)
        kept[std::size_t(i)] = Holds(seen, i % MAP_COLUMNS, i / MAP_COLUMNS);
    }
    std::vector<char> hit(MAP_CELLS, 0);
    for (int i = 0; i < MAP_CELLS; ++i) {
      if (!kept[std::size_t(i)]) continue;
      for (int t : cover::In_Front(i, rows)) {
        const int c = t % MAP_COLUMNS, r = t / MAP_COLUMNS;
        if (c >= c0 && c <= c1 && r >= r0 && r <= r1 && Holds(when, c, r)) hit[std::size_t(t)] = 1;
      }
    }
    for (int t = 0; t < MAP_CELLS; ++t)
      if (hit[std::size_t(t)]) Paint(b, t % MAP_COLUMNS, t / MAP_COLUMNS);
  }

  // seam DECALS C0 R0 C1 R1 if L=V... near L=V...: each cell of the box that meets the
  // first condition and shares an edge with cells meeting the second takes the decal of
  // DECALS for the screen direction of those cells (tools/mapc/ground_seam.h): eight,
  // 0 up .. 7 up-left, then second ones for up, right, down and left, of which the
  // cell picks one. The decal draws that ground over its side of the cell.
  void Seam(int line, const std::vector<std::string>& w) {
    if (w.size() < 5) throw TSourceError(line, "'seam' takes DECALS C0 R0 C1 R1 if ... near ...");
    const TValue decals = Parse_Value(line, "base_decal=" + w[0]);
    if (decals.Choices.size() != std::size_t(ground_seam::FRAMES)) {
      throw TSourceError(line, "'seam' takes " + std::to_string(ground_seam::FRAMES) +
                                   " decals, not " + std::to_string(decals.Choices.size()));
    }
    int c0, r0, c1, r1;
    Box(line, w, 1, c0, r0, c1, r1);
    TCondition when, near;
    Conditions(line, w, 5, when, &near);
    if (near.empty()) throw TSourceError(line, "'seam' needs a 'near' condition");
    auto other = [&](int tile, int dir) {
      const int n = Step(tile, dir);
      return n >= 0 && Holds(near, n % MAP_COLUMNS, n / MAP_COLUMNS);
    };
    std::vector<std::pair<int, int>> hits;
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        if (!Holds(when, c, r)) continue;
        const int tile = c + r * MAP_COLUMNS;
        const int dir =
            ground_seam::Direction(other(tile, 2), other(tile, 4), other(tile, 6), other(tile, 8));
        if (dir < 0) continue;
        const int shape = int(Mix(uint64_t(tile) * 0x9E37u + 17u) & 1u);
        hits.emplace_back(tile, decals.Choices[std::size_t(ground_seam::Index(dir, shape))]);
      }
    }
    // Laid after the look, so one seam does not move the next.
    for (const auto& [tile, decal] : hits) out_.Cells[std::size_t(tile)].Base_Decal = decal;
  }

  void Creature(int line, const std::string& rest) {
    std::istringstream in(rest);
    std::string id, x, y, facing;
    in >> id >> x >> y >> facing;
    if (facing.empty()) throw TSourceError(line, "'creature' takes ID COLUMN ROW FACING [SCRIPT]");
    std::string script;
    std::getline(in, script);
    TEntityRecord e;
    e.ID = int(Number(line, id, 1, 255, "the creature ID"));
    // A creature on the outer frame of the map would never appear.
    e.X = int(Number(line, x, 1, MAP_COLUMNS - 2, "the creature's column"));
    e.Y = int(Number(line, y, 1, MAP_ROWS - 2, "the creature's row"));
    e.Facing = int(Number(line, facing, 1, 8, "the facing"));
    e.Script = Trim(script);
    out_.Creatures.push_back(e);
  }

  TMapData& out_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::set<std::string> seen_;
  std::map<std::string, std::map<char, int>> legends_;
  std::set<int> records_;
  std::map<std::string, TBrush> brushes_;
  std::map<char, std::string> chars_;  // brush characters of stamps and drawings
  std::map<std::string, TStamp> stamps_;
  std::vector<edge_fade::TSide> fade_sides_;
  std::vector<std::array<int, 4>> low_boxes_;
  bool mend_seams_ = false;
};

}  // namespace

bool Parse_Map_Source(const std::string& text, const std::string& name, TMapData& out,
                      std::string& error) {
  TMapData data;
  try {
    TParser(text, data).Run();
  } catch (const TSourceError& e) {
    error = name + ":" + std::to_string(e.Line) + ": " + e.what();
    return false;
  }
  out = std::move(data);
  return true;
}
