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

void Check_Straight_Edges(const std::string& workDir, const std::vector<TMapFile>& maps,
                          TReport& report, std::vector<std::string>* lines) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path world = fs::weakly_canonical(fs::path(workDir) / "data", ec);
  for (const TMapFile& m : maps) {
    if (fs::weakly_canonical(fs::path(m.path).parent_path(), ec) != world) continue;
    if (m.data.Header.Outdoors == 0) continue;
    const auto runs = straight_edges::Straight_Runs(m.data.Cells);
    if (lines) lines->push_back(m.key + " " + std::to_string(runs.size()));
    for (const straight_edges::TRun& run : runs) {
      const std::string text = std::string(ground_edges::kGroundName[run.A]) + " meets " +
                               ground_edges::kGroundName[run.B] + " in a straight line " +
                               straight_edges::kLineName[run.Line] + " from cell " +
                               straight_edges::Cell_Text(run.First) + " to " +
                               straight_edges::Cell_Text(run.Last) + ", " +
                               std::to_string(run.Pixels()) + " pixels long";
      if (lines) lines->push_back(m.key + " " + text);
      report.Fail(m.path, 0,
                  "map \"" + m.key + "\": " + text + " (at most " +
                      std::to_string(straight_edges::kLongestPixels) +
                      " away from a wall, a fence or a building): the ground ends like a box");
    }
  }
}

}  // namespace cc
