#include "tools/mapc/map_source.h"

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
      if ((word == "key" || word == "north" || word == "east" || word == "south" ||
           word == "west") &&
          !Valid_Map_Key(rest)) {
        throw TSourceError(line, "'" + rest + "' is not a valid map key");
      }
      if (word == "key" && rest.empty()) throw TSourceError(line, "the map key is empty");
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
    const int tile = column + row * MAP_COLUMNS;
    if (tile == 0) throw TSourceError(line, "cell 0 cannot hold an object");
    if (!records_.insert(tile).second) {
      throw TSourceError(line, "cell (" + std::to_string(column) + "," + std::to_string(row) +
                                   ") already has an object record");
    }
    auto rec = std::make_shared<TTInfo>();
    rec->Tile = tile;
    for (auto& slot : rec->Item) slot = std::make_shared<TItem>();
    int items = 0;
    std::set<std::string> fields;
    Block(line, "the object", [&](int at, const std::string&, const std::string& t) {
      if (t.empty() || t[0] == '#') return;
      std::string word, rest;
      Split(t, word, rest);
      if (word == "item") {
        if (items == TTINFO_ITEMS) throw TSourceError(at, "an object holds at most 8 items");
        rec->Item[items++]->Description = rest;
        return;
      }
      if (!fields.insert(word).second) throw TSourceError(at, "'" + word + "' is given twice");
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
    out_.Records.push_back(rec);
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
