// Reports the edges of the world's maps where two grounds meet bare, with no seam of
// either ground on them (ground_edges.h says which).
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentcheck/ground_edges.h"
#include "tools/contentcheck/report.h"
#include "tools/contentcheck/straight_edges.h"

namespace cc {

void Check_Ground_Seams(const std::string& workDir, const std::vector<TMapFile>& maps,
                        TReport& report) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path world = fs::weakly_canonical(fs::path(workDir) / "data", ec);
  for (const TMapFile& m : maps) {
    if (fs::weakly_canonical(fs::path(m.path).parent_path(), ec) != world) continue;
    const auto bare = ground_edges::Bare_Edges(m.data.Cells);
    const int all = ground_edges::Count(bare);
    if (all == 0) continue;
    for (const auto& [pair, what] : bare)
      report.Fail(m.path, 0,
                  "map \"" + m.key + "\": " + std::to_string(what.first) + " edges where " + pair +
                      " meet carry no seam of either ground, the first at " + what.second +
                      ": the diamonds' outline shows as teeth (" + std::to_string(all) +
                      " bare edges on the map)");
  }
}

namespace {

// How many ruled road edges each outdoor map still has: a road laid as a ruler's line
// leaves the heath along two straight edges. The maps whose roads were redrawn to wind
// keep none; the others may not gain one, and each redrawn road lowers its map's count.
int Road_Edges_Allowed(const std::string& key) {
  static const std::pair<const char*, int> kLeft[] = {
      {"14", 0}, {"22", 6}, {"32", 3}, {"34", 6}, {"35", 0}, {"43", 4}, {"44", 5},
  };
  for (const auto& [k, n] : kLeft)
    if (key == k) return n;
  return 0;
}

std::string Run_Text(const straight_edges::TRun& run) {
  return std::string(ground_edges::kGroundName[run.A]) + " meets " +
         ground_edges::kGroundName[run.B] + " in a straight line " +
         straight_edges::kLineName[run.Line] + " from cell " +
         straight_edges::Cell_Text(run.First) + " to " + straight_edges::Cell_Text(run.Last) +
         ", " + std::to_string(run.Pixels()) + " pixels long";
}

}  // namespace

void Check_Straight_Edges(const std::string& workDir, const std::vector<TMapFile>& maps,
                          TReport& report, std::vector<std::string>* lines) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path world = fs::weakly_canonical(fs::path(workDir) / "data", ec);
  for (const TMapFile& m : maps) {
    if (fs::weakly_canonical(fs::path(m.path).parent_path(), ec) != world) continue;
    if (m.data.Header.Outdoors == 0) continue;
    const auto runs = straight_edges::Straight_Runs(m.data.Cells);
    const auto roads =
        straight_edges::Straight_Runs(m.data.Cells, straight_edges::kLongestPixels, true);
    if (lines)
      lines->push_back(m.key + " " + std::to_string(runs.size()) + " grounds, " +
                       std::to_string(roads.size()) + " road edges");
    for (const straight_edges::TRun& run : runs) {
      const std::string text = Run_Text(run);
      if (lines) lines->push_back(m.key + " " + text);
      report.Fail(m.path, 0,
                  "map \"" + m.key + "\": " + text + " (at most " +
                      std::to_string(straight_edges::kLongestPixels) +
                      " away from a wall, a fence or a building): the ground ends like a box");
    }
    const int allowed = Road_Edges_Allowed(m.key);
    for (const straight_edges::TRun& run : roads) {
      const std::string text = Run_Text(run);
      if (lines) lines->push_back(m.key + " " + text);
      if (int(roads.size()) > allowed)
        report.Fail(m.path, 0,
                    "map \"" + m.key + "\": the road's edge: " + text + " (" +
                        std::to_string(roads.size()) + " such edges on the map, at most " +
                        std::to_string(allowed) +
                        "): the road runs as a ruler's line, not a trodden way");
    }
  }
}

}  // namespace cc
