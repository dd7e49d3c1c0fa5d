// Reports the edges of the world's maps where two grounds meet bare, with no seam of
// either ground on them (ground_edges.h says which).
#include <filesystem>
#include <string>
#include <vector>

#include "tools/contentcheck/ground_edges.h"
#include "tools/contentcheck/report.h"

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

}  // namespace cc
