// The story's places: every place the story sends the player is joined to the ways
// onto its map and to the map's other story places by a made way (street, road, planks, paving or
// gravel) that ends within three cells of it, with a signpost naming it wherever that way parts;
// and every arm of a signpost points the way, on screen, to the places it names.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/text_tables.h"
#include "script/script.h"
#include "tools/contentcheck/report.h"
#include "tools/contentcheck/roads.h"
#include "world/geometry.h"
#include "world/quick_travel.h"
#include "world/tile.h"

namespace cc {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}
std::string Cell_Name(int cell) {
  return "(" + std::to_string(cell % MAP_COLUMNS) + "," + std::to_string(cell / MAP_COLUMNS) + ")";
}

const char* const kSides[] = {"north", "east", "south", "west"};

// The cells of a map's exit line on one side (0 north, 1 east, 2 south, 3 west).
bool On_Exit_Line(int cell, int side) {
  const int col = cell % MAP_COLUMNS, row = cell / MAP_COLUMNS;
  switch (side) {
    case 0:
      return row < 4;
    case 1:
      return col > 98;
    case 2:
      return row > 196;
    default:
      return col < 2;
  }
}

// A map's world maps by key, and where each is entered.
struct TEntry {
  std::string name;
  std::vector<int> cells;
};

std::vector<TEntry> Entries(const TMapFile& m) {
  std::vector<TEntry> out;
  const TMapHeader& h = m.data.Header;
  const std::string* keys[] = {&h.North, &h.East, &h.South, &h.West};
  for (int side = 0; side < 4; ++side) {
    if (keys[side]->empty()) continue;
    TEntry e{std::string("the ") + kSides[side] + " edge", {}};
    for (int i = 0; i < MAP_CELLS; ++i)
      if (On_Exit_Line(i, side) && m.data.Cells[std::size_t(i)].Barrier == 0) e.cells.push_back(i);
    if (!e.cells.empty()) out.push_back(std::move(e));
  }
  out.push_back({"the start", {h.Start_Column + h.Start_Row * MAP_COLUMNS}});
  return out;
}

// The made-way cells within three cells of `cell`.
std::vector<int> Ways_Near(const TMapFile& m, int cell) {
  std::vector<int> out;
  const int c0 = cell % MAP_COLUMNS, r0 = cell / MAP_COLUMNS;
  for (int r = std::max(0, r0 - 7); r <= std::min(MAP_ROWS - 1, r0 + 7); ++r)
    for (int c = std::max(0, c0 - 4); c <= std::min(MAP_COLUMNS - 1, c0 + 4); ++c) {
      const int t = c + r * MAP_COLUMNS;
      if (Made_Way(m.data.Cells[std::size_t(t)]) && Screen_Distance(t, cell) <= 3.0)
        out.push_back(t);
    }
  return out;
}

// The screen position of a place: its cell, or the middle of the open cells of the
// exit line on its side.
struct TPoint {
  double x = 0, y = 0;
};
TPoint Centre(int cell) {
  return {Tile_World_X(cell) + 26.0, Tile_World_Y(cell) + 13.0};
}

// The cells a made way carries on through besides the made ground: a door, or a gate a
// script opens.
std::vector<char> Openings(const TMapFile& m) {
  std::vector<char> opens(MAP_CELLS, 0);
  for (const TTInfoPtr& r : m.data.Records) {
    if (!r) continue;
    if (Tile_In_Map(r->Tile) && m.data.Cells[std::size_t(r->Tile)].Tile_Code == TC_DOOR)
      opens[std::size_t(r->Tile)] = 1;
    const std::vector<std::string> t = Tokenize_Script(r->Script);
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
      if ((t[i] == "destroy_obj" || t[i] == "toggle_port") && Tile_In_Map(Script_Number(t[i + 1])))
        opens[std::size_t(Script_Number(t[i + 1]))] = 1;
  }
  return opens;
}

// The made-way cells within three cells of a place.
std::vector<int> Goal(const TMapFile& m, const TPlace& p) {
  std::vector<int> goal;
  for (int i = 0; i < MAP_CELLS; ++i)
    if (p.cell >= 0 ? i == p.cell
                    : On_Exit_Line(i, p.side) && m.data.Cells[std::size_t(i)].Barrier == 0)
      for (int w : Ways_Near(m, i)) goal.push_back(w);
  return goal;
}

// The shortest made way from the ways near `from` to a goal cell: its last cell, or -1;
// `parent` leads back from each cell reached (-1 at a start, -2 where the way never came).
int Follow_Way(const TMapFile& m, const std::vector<char>& opens, const std::vector<int>& from,
               const std::vector<char>& isGoal, std::vector<int>& parent) {
  parent.assign(MAP_CELLS, -2);
  std::deque<int> queue;
  for (int c : from)
    for (int w : Ways_Near(m, c))
      if (parent[std::size_t(w)] == -2) {
        parent[std::size_t(w)] = -1;
        queue.push_back(w);
      }
  while (!queue.empty()) {
    const int t = queue.front();
    queue.pop_front();
    if (isGoal[std::size_t(t)]) return t;
    for (int d = 1; d <= 8; ++d) {
      const int n = Neighbour_On_Grid(t, d);
      if (n < 0 || parent[std::size_t(n)] != -2 ||
          !(opens[std::size_t(n)] || Made_Way(m.data.Cells[std::size_t(n)])))
        continue;
      parent[std::size_t(n)] = t;
      queue.push_back(n);
    }
  }
  return -1;
}

}  // namespace

namespace {

// "NAME[; NAME...] [-- NOTE]": the names and the note.
void Read_Names(std::string rest, std::vector<std::string>& names, std::vector<std::string>* within,
                std::string& note) {
  if (const std::size_t at = rest.find(" -- "); at != std::string::npos) {
    note = Trim(rest.substr(at + 4));
    rest.resize(at);
  }
  std::size_t at = 0;
  while (at <= rest.size()) {
    const std::size_t semi = rest.find(';', at);
    const std::string name =
        Trim(rest.substr(at, semi == std::string::npos ? std::string::npos : semi - at));
    if (within && name.rfind("in ", 0) == 0)
      within->push_back(Trim(name.substr(3)));
    else if (!name.empty())
      names.push_back(name);
    at = semi == std::string::npos ? rest.size() + 1 : semi + 1;
  }
}

}  // namespace

std::vector<TPlace> Read_Places(const std::string& file, const std::string& text, TReport& report,
                                std::vector<TJournalStep>* steps) {
  std::vector<TPlace> out;
  std::istringstream in(text);
  std::string line;
  int row = 0;
  while (std::getline(in, line)) {
    ++row;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    const auto fail = [&](const std::string& why) { report.Fail(file, row, why); };
    std::istringstream words(t);
    TPlace p;
    p.line = row;
    std::string where;
    words >> p.kind;
    if (p.kind == "journal") {
      TJournalStep step;
      step.line = row;
      std::string quest, rest;
      words >> quest;
      std::getline(words, rest);
      char* end = nullptr;
      const long q = std::strtol(quest.c_str(), &end, 10);
      if (quest.empty() || *end != '\0' || q < 1 || q > QUEST_TOTAL) {
        fail("\"" + quest + "\" is not a quest number, 1 to " + std::to_string(QUEST_TOTAL));
        continue;
      }
      step.quest = int(q);
      Read_Names(rest, step.targets, nullptr, step.note);
      if (step.targets.empty()) {
        fail("the step names no place its journal text leads to");
        continue;
      }
      if (steps) steps->push_back(std::move(step));
      continue;
    }
    words >> p.map >> where;
    if (p.kind != "story" && p.kind != "place") {
      fail("a line starts with \"story\", \"place\" or \"journal\", not \"" + p.kind + "\"");
      continue;
    }
    for (int s = 0; s < 4; ++s)
      if (where == kSides[s]) p.side = s;
    if (p.side < 0) {
      int c = -1, r = -1;
      char comma = 0, extra = 0;
      std::istringstream cr(where);
      if (!(cr >> c >> comma >> r) || comma != ',' || (cr >> extra) || c < 0 || c >= MAP_COLUMNS ||
          r < 0 || r >= MAP_ROWS) {
        fail("\"" + where + "\" is neither COLUMN,ROW on the map nor north, east, south or west");
        continue;
      }
      p.cell = c + r * MAP_COLUMNS;
    }
    std::string rest;
    std::getline(words, rest);
    Read_Names(rest, p.names, &p.within, p.note);
    if (p.names.empty()) {
      fail("the place has no name (the words a signpost names it by)");
      continue;
    }
    out.push_back(std::move(p));
  }
  return out;
}

namespace {

class TPlaceCheck {
 public:
  TPlaceCheck(const std::string& file, const std::map<std::string, const TMapFile*>& maps,
              std::vector<TPlace> places, std::vector<TJournalStep> steps, TReport& report)
      : file_(file),
        maps_(maps),
        places_(std::move(places)),
        steps_(std::move(steps)),
        report_(report) {}

  void Run() {
    std::map<std::string, std::map<std::string, int>> seen;  // map, lower name -> line
    for (const TPlace& p : places_) {
      auto it = maps_.find(p.map);
      if (it == maps_.end()) {
        report_.Fail(file_, p.line, "\"" + p.map + "\" is not among the world's maps");
        continue;
      }
      if (p.kind == "story" && it->second->data.Header.Outdoors == 0) {
        report_.Fail(file_, p.line,
                     "map \"" + p.map +
                         "\" lies indoors, where the walking rule holds every object: list "
                         "the ways outdoors");
        continue;
      }
      for (const std::string& n : p.names) {
        const auto [at, fresh] = seen[p.map].emplace(Lower(n), p.line);
        if (!fresh)
          report_.Fail(file_, p.line,
                       "\"" + n + "\" names a place of map \"" + p.map + "\" already (line " +
                           std::to_string(at->second) + ")");
      }
    }
    for (const auto& [key, m] : maps_) {
      Signposts(*m);
      if (m->data.Header.Outdoors != 0)
        for (const TPlace& p : places_)
          if (p.kind == "story" && p.map == key) Joined(*m, p);
    }
    Lay_Out_World();
    for (const TJournalStep& step : steps_) Journal(step);
  }

  // How long the made way is to each place of an outdoor map from each way onto it, from
  // each other place of it with a cell and from where its Wayfarer's Stones set a
  // traveller down: the cells walked, first and last counted.
  void Ways(std::vector<std::string>& out) const {
    for (const auto& [key, m] : maps_) {
      if (m->data.Header.Outdoors == 0) continue;
      const std::vector<char> opens = Openings(*m);
      std::vector<TEntry> from = Entries(*m);
      for (const TPlace& q : places_)
        if (q.map == key && q.cell >= 0) from.push_back({q.names.front(), {q.cell}});
      // Where a Wayfarer's Stone sets a traveller down.
      for (const TQuickTravelPlace& s : QT_Places)
        if (key == s.Map) from.push_back({std::string("the stone of ") + s.Name, {s.Cell}});
      for (const TPlace& p : places_) {
        if (p.map != key) continue;
        std::vector<char> isGoal(MAP_CELLS, 0);
        for (int g : Goal(*m, p)) isGoal[std::size_t(g)] = 1;
        for (const TEntry& e : from) {
          if (e.name == p.names.front()) continue;
          std::vector<int> parent;
          int cells = 0;
          for (int t = Follow_Way(*m, opens, e.cells, isGoal, parent); t >= 0;
               t = parent[std::size_t(t)])
            ++cells;
          out.push_back("map " + key + ": to " + p.names.front() + " from " + e.name + ": " +
                        (cells > 0 ? std::to_string(cells) + " cells" : std::string("no way")));
        }
      }
    }
  }

 private:
  void Fail(const TMapFile& m, int cell, const std::string& rule) {
    report_.Fail(m.path, 0,
                 "map \"" + m.key + "\" " +
                     (cell >= 0 ? "cell " + std::to_string(cell) + " " + Cell_Name(cell) + ": "
                                : std::string()) +
                     rule);
  }

  TPoint Where(const TMapFile& m, const TPlace& p) const {
    if (p.cell >= 0) return Centre(p.cell);
    TPoint sum;
    int n = 0;
    for (int i = 0; i < MAP_CELLS; ++i)
      if (On_Exit_Line(i, p.side) && m.data.Cells[std::size_t(i)].Barrier == 0) {
        const TPoint c = Centre(i);
        sum.x += c.x;
        sum.y += c.y;
        ++n;
      }
    if (n == 0) {
      // No way off that side: the middle of the side.
      const int mid[] = {50, 99 + 100 * MAP_COLUMNS, 50 + 199 * MAP_COLUMNS, 100 * MAP_COLUMNS};
      return Centre(mid[p.side]);
    }
    return {sum.x / n, sum.y / n};
  }

  // The places of a map the words name, longest names first, each stretch of the
  // words read once.
  std::vector<const TPlace*> Named(const std::string& mapKey, const std::string& words) const {
    std::vector<std::pair<std::string, const TPlace*>> names;
    for (const TPlace& p : places_)
      if (p.map == mapKey)
        for (const std::string& n : p.names) names.push_back({Lower(n), &p});
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::string text = Lower(words);
    std::vector<const TPlace*> out;
    for (const auto& [n, p] : names) {
      std::size_t at = 0;
      bool found = false;
      while ((at = text.find(n, at)) != std::string::npos) {
        const bool startOk = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
        const std::size_t end = at + n.size();
        const bool endOk =
            end >= text.size() || !std::isalnum(static_cast<unsigned char>(text[end]));
        if (startOk && endOk) {
          found = true;
          std::fill(text.begin() + long(at), text.begin() + long(end), '\x01');
        }
        at = end;
      }
      if (found && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
  }

  // Each arm points, on screen, within a direction and a half of every place it names.
  void Signposts(const TMapFile& m) {
    static const char* const kWords[] = {"north", "north-east", "east", "south-east",
                                         "south", "south-west", "west", "north-west"};
    for (const TTInfoPtr& r : m.data.Records) {
      if (!r || !Signpost(m, *r)) continue;
      for (const TArm& arm : Signpost_Arms(r->Description2)) {
        std::string dirs;
        for (int d : arm.dirs) dirs += (dirs.empty() ? "" : " and ") + std::string(kWords[d - 1]);
        const std::vector<const TPlace*> named = Named(m.key, arm.words);
        if (named.empty()) {
          Fail(m, r->Tile,
               "the signpost's arm \"" + dirs + ", " + arm.words +
                   "\" names no place of the places list (" + file_ + ")");
          continue;
        }
        const TPoint from = Centre(r->Tile);
        for (const TPlace* p : named) {
          const TPoint to = Where(m, *p);
          // Degrees clockwise from up the screen.
          const double bearing =
              std::atan2(to.x - from.x, -(to.y - from.y)) * 180.0 / 3.14159265358979;
          double best = 360;
          for (int d : arm.dirs) {
            double off = std::fmod(std::abs(bearing - (d - 1) * 45.0), 360.0);
            best = std::min(best, std::min(off, 360.0 - off));
          }
          if (best > 67.5) {
            int toward = int(std::lround((bearing < 0 ? bearing + 360 : bearing) / 45.0)) % 8;
            Fail(m, r->Tile,
                 "the signpost's arm \"" + dirs + "\" names " + p->names.front() + ", which lies " +
                     kWords[toward] + " of it on screen (" +
                     (p->cell >= 0 ? "cell " + Cell_Name(p->cell)
                                   : std::string("the ") + kSides[p->side] + " edge") +
                     ", " + file_ + " line " + std::to_string(p->line) + ")");
          }
        }
      }
    }
  }

  // A made way runs from each way onto the map (its edges, its start, its Wayfarer's
  // Stones) and from each other story place of it to within three cells of the place, and a
  // signpost names the place wherever that way parts.
  void Joined(const TMapFile& m, const TPlace& p) {
    const TMapData& data = m.data;
    const std::vector<int> goal = Goal(m, p);
    std::vector<char> isGoal(MAP_CELLS, 0);
    for (int g : goal) isGoal[std::size_t(g)] = 1;
    const std::vector<char> opens = Openings(m);
    const TForks forks(m, Way);
    std::vector<signed char> fork(MAP_CELLS, -1);
    const auto isFork = [&](int t) {
      // A parting of roads and streets, as the rule of signposts at forks counts them: a
      // bridge's planks or a yard's gravel beside a road part nothing.
      if (fork[std::size_t(t)] < 0)
        fork[std::size_t(t)] = Road(data.Cells[std::size_t(t)]) &&
                                       data.Cells[std::size_t(t)].Barrier == 0 && forks.Ways(t) >= 3
                                   ? 1
                                   : 0;
      return fork[std::size_t(t)] == 1;
    };
    std::vector<int> signs;
    for (const TTInfoPtr& r : data.Records)
      if (r && Signpost(m, *r) && !Named(m.key, r->Description2).empty()) {
        bool names = false;
        for (const TArm& arm : Signpost_Arms(r->Description2))
          for (const TPlace* q : Named(m.key, arm.words)) {
            names |= q == &p;
            for (const std::string& w : p.within)
              for (const std::string& n : q->names) names |= Lower(n) == Lower(w);
          }
        if (names) signs.push_back(r->Tile);
      }
    std::set<int> reported;
    // A player sets out from wherever the story left them: each way onto the map (its
    // edges, its start, where its Wayfarer's Stones set a traveller down) and each other
    // story place of it.
    std::vector<TEntry> from = Entries(m);
    for (const TQuickTravelPlace& s : QT_Places)
      if (m.key == s.Map) from.push_back({std::string("the stone of ") + s.Name, {s.Cell}});
    for (const TPlace& q : places_)
      if (q.kind == "story" && q.map == m.key && q.cell >= 0 && &q != &p)
        from.push_back({q.names.front(), {q.cell}});
    for (const TEntry& e : from) {
      if (p.cell < 0 && e.name == std::string("the ") + kSides[p.side] + " edge") continue;
      std::vector<int> parent;
      const int end = Follow_Way(m, opens, e.cells, isGoal, parent);
      const std::string what = p.names.front() + (p.note.empty() ? "" : " (" + p.note + ")");
      if (end < 0) {
        // Where the way from this entry comes nearest to the place.
        int nearest = -1;
        double best = 1e9;
        for (int t = 0; t < MAP_CELLS; ++t)
          if (parent[std::size_t(t)] != -2)
            for (int g : p.cell >= 0 ? std::vector<int>{p.cell} : goal)
              if (Screen_Distance(t, g) < best) {
                best = Screen_Distance(t, g);
                nearest = t;
              }
        Fail(m, p.cell,
             "no street, road, planks, paving or gravel runs from " + e.name +
                 " to within "
                 "three cells of " +
                 what +
                 (nearest >= 0 ? ": the way from there comes nearest at " + Cell_Name(nearest) +
                                     ", " + std::to_string(int(std::lround(best))) + " cells off"
                               : ": no way starts there") +
                 " (" + file_ + " line " + std::to_string(p.line) + ")");
        continue;
      }
      // The places on the way where it parts, each with a signpost naming the place.
      for (int t = end; t >= 0; t = parent[std::size_t(t)]) {
        if (!isFork(t) || reported.count(t)) continue;
        std::vector<int> place = {t}, todo = {t};
        std::set<int> in = {t};
        while (!todo.empty()) {
          const int c = todo.back();
          todo.pop_back();
          for (int d = 1; d <= 8; ++d) {
            const int n = Neighbour_On_Grid(c, d);
            if (n < 0 || in.count(n) || !isFork(n)) continue;
            in.insert(n);
            place.push_back(n);
            todo.push_back(n);
          }
        }
        reported.insert(place.begin(), place.end());
        bool signed_ = false;
        for (int c : place)
          for (int s : signs) signed_ |= Screen_Distance(s, c) <= 3.0;
        if (!signed_)
          Fail(
              m, t,
              "the way from " + e.name + " to " + what +
                  " parts here, and no signpost within three cells names it (as " +
                  [&] {
                    std::string all;
                    for (const std::string& n : p.names)
                      all += (all.empty() ? "\"" : " or \"") + n + "\"";
                    return all;
                  }() +
                  ", " + file_ + " line " + std::to_string(p.line) + ")");
      }
    }
  }

  // Where each world map lies when the maps are laid side by side as their edges join
  // them, in screen pixels from the first outdoor map; maps no edge joins to it (the
  // indoor ones) have no place in the world.
  void Lay_Out_World() {
    constexpr double kWidth = MAP_COLUMNS * TILE_W, kHeight = MAP_ROWS * ROW_STEP;
    const TPoint step[] = {{0, -kHeight}, {kWidth, 0}, {0, kHeight}, {-kWidth, 0}};
    std::vector<std::string> todo;
    for (const auto& [key, m] : maps_)
      if (m->data.Header.Outdoors != 0) {
        origin_[key] = {};
        todo.push_back(key);
        break;
      }
    while (!todo.empty()) {
      const std::string key = todo.back();
      todo.pop_back();
      const TMapHeader& h = maps_.at(key)->data.Header;
      const std::string* sides[] = {&h.North, &h.East, &h.South, &h.West};
      for (int s = 0; s < 4; ++s) {
        if (sides[s]->empty() || !maps_.count(*sides[s]) || origin_.count(*sides[s])) continue;
        origin_[*sides[s]] = {origin_[key].x + step[s].x, origin_[key].y + step[s].y};
        todo.push_back(*sides[s]);
      }
    }
  }

  // Where a named place lies: in the world when its map has a place there, else on its
  // own map (`frame` names which). A place with a cell wins over a way off a map, which
  // stands for the whole map beyond that edge.
  bool Locate(const std::string& name, TPoint& at, std::string& frame) const {
    const TPlace* edge = nullptr;
    for (int pass = 0; pass < 2; ++pass)
      for (const TPlace& p : places_)
        for (const std::string& n : p.names) {
          if (Lower(n) != Lower(name) || (pass == 0) != (p.cell >= 0) || !maps_.count(p.map))
            continue;
          if (pass == 1 && !edge) edge = &p;
          if (pass == 0) return Place_Point(p, Centre(p.cell), at, frame);
        }
    if (!edge) return false;
    const TMapFile& m = *maps_.at(edge->map);
    const TMapHeader& h = m.data.Header;
    const std::string* sides[] = {&h.North, &h.East, &h.South, &h.West};
    const std::string& beyond = *sides[edge->side];
    if (!beyond.empty() && origin_.count(beyond) && origin_.count(edge->map)) {
      const TPoint o = origin_.at(beyond);
      at = {o.x + MAP_COLUMNS * TILE_W / 2.0, o.y + MAP_ROWS * ROW_STEP / 2.0};
      frame = "world";
      return true;
    }
    return Place_Point(*edge, Where(m, *edge), at, frame);
  }
  bool Place_Point(const TPlace& p, TPoint local, TPoint& at, std::string& frame) const {
    if (const auto o = origin_.find(p.map); o != origin_.end()) {
      at = {o->second.x + local.x, o->second.y + local.y};
      frame = "world";
    } else {
      at = local;
      frame = p.map;
    }
    return true;
  }

  // The step's journal text says where the first of its places lies: a compass word,
  // "of" and another place of the list, the direction holding on the world's map; and no
  // such words of it point away from every place of the step.
  void Journal(const TJournalStep& step) {
    static const char* const kWords[] = {"north", "north-east", "east", "south-east",
                                         "south", "south-west", "west", "north-west"};
    const std::string text = Quest_TX[std::size_t(step.quest)];
    const std::string quest = "quest " + std::to_string(step.quest) + ": ";
    const auto fail = [&](const std::string& why) { report_.Fail(file_, step.line, quest + why); };
    if (text.empty()) {
      fail("the quest has no journal text to lead the player");
      return;
    }
    struct TTarget {
      std::string name;
      TPoint at;
      std::string frame;
    };
    std::vector<TTarget> targets;
    for (const std::string& n : step.targets) {
      TTarget t{n, {}, {}};
      if (!Locate(n, t.at, t.frame))
        fail("\"" + n + "\" names no place of the list");
      else
        targets.push_back(t);
    }
    if (targets.size() != step.targets.size()) return;
    // Every place name of the list, longest first, to read the words after "of" by.
    std::vector<std::string> names;
    for (const TPlace& p : places_)
      for (const std::string& n : p.names) names.push_back(Lower(n));
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    const std::string lower = Lower(text);
    const auto letter = [&](std::size_t i) {
      return i < lower.size() &&
             (std::isalnum(static_cast<unsigned char>(lower[i])) || lower[i] == '-');
    };
    bool led = false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
      if (i > 0 && letter(i - 1)) continue;
      int dir = -1;
      std::size_t len = 0;
      for (int d = 0; d < 8; ++d) {
        const std::size_t n = std::strlen(kWords[d]);
        if (lower.compare(i, n, kWords[d]) == 0 && !letter(i + n) && n > len) {
          dir = d;
          len = n;
        }
      }
      if (dir < 0 || lower.compare(i + len, 4, " of ") != 0) continue;
      const std::size_t at = i + len + 4;
      std::string named;
      for (const std::string& n : names)
        if (lower.compare(at, n.size(), n) == 0 && !letter(at + n.size())) {
          named = n;
          break;
        }
      if (named.empty()) continue;
      const std::string words = text.substr(i, at + named.size() - i);
      TPoint from;
      std::string frame;
      Locate(named, from, frame);
      bool holds = false;
      std::string wrong;
      for (std::size_t k = 0; k < targets.size(); ++k) {
        const TTarget& t = targets[k];
        if (t.frame != frame) {
          if (k == 0) wrong = t.name + " and " + named + " lie on maps no edge joins";
          continue;
        }
        // A place is no way to itself.
        if (std::hypot(t.at.x - from.x, t.at.y - from.y) < TILE_W) {
          if (k == 0) wrong = named + " is " + t.name + " itself";
          continue;
        }
        const double bearing =
            std::atan2(t.at.x - from.x, -(t.at.y - from.y)) * 180.0 / 3.14159265358979;
        double off = std::fmod(std::abs(bearing - dir * 45.0), 360.0);
        off = std::min(off, 360.0 - off);
        if (off <= 67.5) {
          holds = true;
          led |= k == 0;
        } else if (k == 0) {
          const int toward = int(std::lround((bearing < 0 ? bearing + 360 : bearing) / 45.0)) % 8;
          wrong = t.name + " lies " + kWords[toward] + " of it";
        }
      }
      if (!holds) fail("\"" + words + "\" leads to no place of the step: " + wrong);
      i = at + named.size() - 1;
    }
    if (!led)
      fail("the journal text says nowhere which way " + targets.front().name +
           " lies, as \"DIRECTION of PLACE\" by a place of the list");
  }

  std::string file_;
  const std::map<std::string, const TMapFile*>& maps_;
  std::vector<TPlace> places_;
  std::vector<TJournalStep> steps_;
  std::map<std::string, TPoint> origin_;
  TReport& report_;
};

}  // namespace

void Check_Places(const std::string& placesFile, const std::string& workDir,
                  const std::vector<TMapFile>& maps, TReport& report,
                  std::vector<std::string>* ways) {
  namespace fs = std::filesystem;
  std::ifstream f(placesFile, std::ios::binary);
  if (!f) {
    report.Fail(placesFile, 0, "the list of the story's places does not read");
    return;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  std::error_code ec;
  const fs::path world = fs::weakly_canonical(fs::path(workDir) / "data", ec);
  std::map<std::string, const TMapFile*> worldMaps;
  for (const TMapFile& m : maps)
    if (fs::weakly_canonical(fs::path(m.path).parent_path(), ec) == world) worldMaps[m.key] = &m;
  if (worldMaps.empty()) return;  // no world to hold the places to
  std::vector<TJournalStep> steps;
  std::vector<TPlace> places = Read_Places(placesFile, ss.str(), report, &steps);
  TPlaceCheck check(placesFile, worldMaps, std::move(places), std::move(steps), report);
  check.Run();
  if (ways) check.Ways(*ways);
}

}  // namespace cc
