// What the world's maps lay down for a player to follow: roads, streets and the other
// made ways, the places where they part, and the signposts that stand there.
#pragma once
#include <string>
#include <vector>

#include "tools/contentcheck/report.h"

namespace cc {

// A road (base 21-28).
bool Road(const TMapCell& c);
// A road or a street a road goes on as, open to walk on.
bool Way(const TMapCell& c);
// Any made way a walker can follow, open to walk on (a bridge included): street, road,
// planks, paving (flagstones or tiles) or gravel, and the ford where a road wades water.
bool Made_Way(const TMapCell& c);

// Distance between two cells on screen, in cell widths across and cell heights down.
double Screen_Distance(int a, int b);

// Where a way parts: how many separate ways leave a disc of five cells round a cell.
class TForks {
 public:
  static constexpr double kRadius = 5.0;

  // `way`: the cells that count as way.
  TForks(const TMapFile& m, bool (*way)(const TMapCell&)) : m_(m), way_(way) {}
  int Ways(int centre) const;

 private:
  const TMapFile& m_;
  bool (*way_)(const TMapCell&);
};

// One arm of a signpost: the screen directions it points (1 up, 2 up-right ... 8
// up-left; "north and east" points two ways) and the words after them.
struct TArm {
  std::vector<int> dirs;
  std::string words;
};
// A signpost: a readable object (code 9 or 10) with a description and its words, in
// `description2` or a script.
bool Signpost(const TMapFile& m, const TTInfo& r);
// The arms its words name ("Its arms read: north, Aridell; east, the Vela Coast."):
// each part that starts with a direction and a comma.
std::vector<TArm> Signpost_Arms(const std::string& words);

}  // namespace cc
