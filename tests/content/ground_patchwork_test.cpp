// A field of one ground shows no patchwork: each cell is as bright as its neighbours of
// the same ground, on every world map, water included. The measure is taken cell by
// cell against the cell's own neighbours, so a ground whose light and dark tiles only
// average out over the field does not pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "resources/pakfile.h"
#include "support/test_support.h"
#include "world/mapfile.h"

namespace ground_patchwork_test {

namespace {

// The grounds as a player tells them apart: one kind, however many tiles draw it.
const struct {
  int First, Last;
  const char* Name;
} kKinds[] = {
    {1, 8, "soil"},        {9, 12, "meadow"},     {13, 20, "cobbles"},  {21, 28, "road"},
    {29, 36, "planks"},    {37, 54, "flagstones"}, {55, 60, "rock"},    {61, 66, "tiles"},
    {67, 72, "gravel"},    {73, 78, "moss"},      {79, 82, "grass"},    {83, 84, "mud"},
    {85, 94, "cave floor"}, {95, 102, "chasm"},   {103, 112, "sand"},   {113, 118, "forest floor"},
    {119, 123, "carpet"},  {124, 124, "shore"},   {125, 148, "water"},
};
int Kind_Of(int base) {
  for (int k = 0; k < int(std::size(kKinds)); ++k)
    if (base >= kKinds[k].First && base <= kKinds[k].Last) return k;
  return -1;
}

// Mean brightness (0-255) of each ground tile over its diamond, index base - 1.
std::vector<double> Tile_Light() {
  std::unique_ptr<TPakFile> pak = TPakFile::Create(qtest::WorkDir() + "/gfx.pak");
  if (!pak) return {};
  for (const TPakItemPtr& item : pak->Items) {
    if (PakKey(item->Name) != PakKey("iso_tileset_base.png")) continue;
    const std::vector<uint8_t> bytes = item->GetBinary();
    const plat::PixmapPtr sheet = plat::LoadPixmapPNG(bytes.data(), bytes.size());
    if (!sheet || sheet->Width < 52 * 148) return {};
    std::vector<double> light;
    for (int f = 0; f < 148; ++f) {
      double sum = 0;
      int n = 0;
      for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 52; ++x) {
          if (std::fabs(x + 0.5 - 26) / 26 + std::fabs(y + 0.5 - 13) / 13 > 1) continue;
          const uint32_t p = sheet->ReadPixel(52 * f + x, y);
          if ((p >> 24) == 0) continue;
          sum += 0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255);
          ++n;
        }
      light.push_back(n ? sum / n : 0);
    }
    return light;
  }
  return {};
}

struct TPatchwork {
  double Mean = 0;  // the mean over the kind's cells of their contrast
  int Cells = 0;    // cells of the kind with at least one neighbour of it
};

// For each ground kind of the map: each cell's contrast is the difference between its
// tile's brightness and the mean of its edge neighbours of the same kind.
std::map<int, TPatchwork> Patchwork(const TMapData& map, const std::vector<double>& light) {
  std::map<int, TPatchwork> out;
  for (int r = 0; r < 200; ++r)
    for (int c = 0; c < 100; ++c) {
      const int base = map.Cells[std::size_t(c + 100 * r)].Base;
      const int kind = Kind_Of(base);
      if (kind < 0) continue;
      double sum = 0;
      int n = 0;
      // Up-right, down-right, down-left, up-left: odd rows sit half a cell right.
      for (const int dr : {-1, 1})
        for (const int nc : {c - 1 + (r & 1), c + (r & 1)}) {
          const int nr = r + dr;
          if (nr < 0 || nr > 199 || nc < 0 || nc > 99) continue;
          const int nb = map.Cells[std::size_t(nc + 100 * nr)].Base;
          if (Kind_Of(nb) != kind) continue;
          sum += light[std::size_t(nb - 1)];
          ++n;
        }
      if (n == 0) continue;
      TPatchwork& p = out[kind];
      p.Mean += std::fabs(light[std::size_t(base - 1)] - sum / n);
      ++p.Cells;
    }
  for (auto& [kind, p] : out) p.Mean /= p.Cells;
  return out;
}

// A few cells of a kind are too few to call a patchwork.
constexpr int kFewestCells = 12;
// The levelled grass measures 0.04 (its tiles differ only by rounding); levelled
// tiles of a texture with more light and shade in it, such as sand or road, a few
// tenths. One step of brightness from cell to cell is the most a levelled ground may
// show; the flagstones of two runs measured 9.8, the water of one lake 13.9.
constexpr double kBound = 1.0;

TEST(GroundPatchwork, TheMeasureSeesACheckerboardButNotAnEvenField) {
  std::vector<double> light(148, 100.0);
  light[36] = 98;  // flagstone tiles 37 and 45, as bright as two runs of them once were
  light[44] = 78;
  TMapData checker, halves;
  checker.Cells.resize(20000);
  halves.Cells.resize(20000);
  for (int r = 0; r < 200; ++r)
    for (int c = 0; c < 100; ++c) {
      // Cell by cell: every edge neighbour of a light cell is dark.
      checker.Cells[std::size_t(c + 100 * r)].Base = (r % 2) ? 37 : 45;
      // The same two tiles in equal shares, but as two fields side by side.
      halves.Cells[std::size_t(c + 100 * r)].Base = c < 50 ? 37 : 45;
    }
  const int flags = Kind_Of(37);
  EXPECT_NEAR(Patchwork(checker, light)[flags].Mean, 20, 0.01);
  EXPECT_LT(Patchwork(halves, light)[flags].Mean, kBound);
}

TEST(GroundPatchwork, EveryWorldMapsGroundsAreLevelCellByCell) {
  const std::vector<double> light = Tile_Light();
  ASSERT_EQ(light.size(), 148u) << "the ground strip of gfx.pak";
  const std::string data = qtest::WorkDir() + "/data/";
  std::vector<std::string> keys;
  for (const auto& e : std::filesystem::directory_iterator(
           std::filesystem::path(QUENDRAL_SOURCE_DIR) / "content/maps/world"))
    if (e.path().extension() == ".qmap") keys.push_back(e.path().stem().string());
  std::sort(keys.begin(), keys.end());
  ASSERT_FALSE(keys.empty());
  std::ostringstream over, grass, worst;
  for (const std::string& key : keys) {
    TMapData map;
    std::string error;
    ASSERT_TRUE(Load_Map_Data(data, key, TMapVariant::Data, map, error)) << error;
    double most = 0;
    const char* most_name = "";
    for (const auto& [kind, p] : Patchwork(map, light)) {
      if (p.Cells < kFewestCells) continue;
      if (p.Mean > most) {
        most = p.Mean;
        most_name = kKinds[kind].Name;
      }
      if (kKinds[kind].Name == std::string("grass"))
        grass << " " << key << ":" << std::round(p.Mean * 100) / 100;
      if (p.Mean >= kBound)
        over << " " << key << " " << kKinds[kind].Name << " " << std::round(p.Mean * 10) / 10
             << " (" << p.Cells << " cells);";
    }
    worst << " " << key << ":" << most_name << " " << std::round(most * 100) / 100;
  }
  EXPECT_TRUE(over.str().empty()) << "patchworks:" << over.str() << "\nlevelled grass:"
                                  << grass.str();
  std::cout << "levelled grass:" << grass.str() << "\nthe least level ground of each map:"
            << worst.str() << "\n";
}

}  // namespace

namespace {

// A door or a portcullis stands on the floor it opens onto: with no ground under it,
// the open door shows the black of the void.
TEST(WorldGround, EveryDoorStandsOnGround) {
  const std::string data = qtest::WorkDir() + "/data/";
  std::ostringstream bare;
  for (const auto& e : std::filesystem::directory_iterator(
           std::filesystem::path(QUENDRAL_SOURCE_DIR) / "content/maps/world")) {
    if (e.path().extension() != ".qmap") continue;
    const std::string key = e.path().stem().string();
    TMapData map;
    std::string error;
    ASSERT_TRUE(Load_Map_Data(data, key, TMapVariant::Data, map, error)) << error;
    for (int i = 0; i < 20000; ++i) {
      const TMapCell& c = map.Cells[std::size_t(i)];
      const bool door = (c.Obj >= 7 && c.Obj <= 8) || (c.Obj >= 101 && c.Obj <= 108) ||
                        (c.Obj >= 215 && c.Obj <= 218);
      if (door && c.Base == 0) bare << " " << key << " (" << i % 100 << "," << i / 100 << ")";
    }
  }
  EXPECT_TRUE(bare.str().empty()) << "doors on no ground:" << bare.str();
}

}  // namespace

}  // namespace ground_patchwork_test
