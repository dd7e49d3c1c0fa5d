// The real program, headless, on Tangletree, the Loneloft Highlands, the Ossuary's road and
// in Rerizuva by day and then at night: the signposts, the doorway and the Hive's mouth a
// walker must find stand by a torch on a pole, so that by night the ground about them is
// lit warm instead of sinking into the dark blue of the night.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "support/world_fixture.h"

namespace night_light_run_test {

namespace {

constexpr int Cell(int col, int row) {
  return col + 100 * row;
}

// The day tints of Tangletree and of the Loneloft Highlands, and the night's, as a cell's
// light before any source.
constexpr std::array<int, 3> kTangletree = {170, 190, 160};
constexpr std::array<int, 3> kLoneloft = {190, 195, 205};
constexpr std::array<int, 3> kOssuary = {170, 170, 180};
constexpr std::array<int, 3> kUpperCity = {208, 204, 196};
constexpr std::array<int, 3> kLowerCity = {200, 196, 188};
constexpr std::array<int, 3> kNight = {0, 25, 50};

struct TPlace {
  const char* Name;
  const char* Map;
  int Stand;   // where the player stands, off the lit cells, torch unlit
  int Target;  // the signpost, the doorway or the mouth that must be found
  int Light;   // the torch nearest to it
  std::array<int, 3> Day;
};

const TPlace kPlaces[] = {
    // The signpost by the ring of stones about Lilith's hut, and the hut's doorway.
    {"lilith_signpost", "34", Cell(54, 91), Cell(52, 85), Cell(53, 84), kTangletree},
    {"lilith_doorway", "34", Cell(54, 91), Cell(56, 89), Cell(55, 87), kTangletree},
    // The first fork west of the Grimmhold gate.
    {"gate_road_signpost", "34", Cell(72, 30), Cell(71, 34), Cell(72, 34), kTangletree},
    // The Hive's mouth in its rampart, and the signpost where its path leaves the road:
    // whoever waits there for the day sees what comes out.
    {"hive_mouth", "43", Cell(50, 119), Cell(48, 113), Cell(47, 113), kLoneloft},
    {"hive_signpost", "43", Cell(46, 120), Cell(42, 115), Cell(43, 115), kLoneloft},
    // The road from the Ossuary's stone north to the goblins' road, where it parts from
    // it, and halfway between.
    {"ossuary_stone_signpost", "44", Cell(24, 141), Cell(21, 139), Cell(20, 138), kOssuary},
    {"ossuary_halfway_signpost", "44", Cell(34, 102), Cell(37, 100), Cell(38, 100), kOssuary},
    {"goblin_road_signpost", "44", Cell(43, 50), Cell(45, 47), Cell(45, 48), kOssuary},
    // The ways out of Rerizuva: the Upper City's avenue down to the Lantern Arch, the
    // Lower City's high street from the arch to the Southern Gate.
    {"lantern_arch_signpost", "51", Cell(50, 184), Cell(47, 188), Cell(46, 188), kUpperCity},
    {"vault_signpost", "51", Cell(48, 158), Cell(45, 156), Cell(44, 156), kUpperCity},
    {"high_street_north_signpost", "52", Cell(48, 15), Cell(45, 12), Cell(44, 12), kLowerCity},
    {"high_street_south_signpost", "52", Cell(48, 176), Cell(45, 178), Cell(44, 178),
     kLowerCity},
};

constexpr std::array<int, 3> kWarm = {155, 140, 130};

// The light of `target` at night when a warm source stands on `light`: each channel the
// larger of the night's and the source's, which loses 0.78 a pixel of distance, the
// distance down the screen counted twice.
std::array<int, 3> Lit_At(int target, int light, int stand) {
  int tx, ty, lx, ly;
  qtest::Cell_In_View(target, stand, tx, ty);
  qtest::Cell_In_View(light, stand, lx, ly);
  const int d = int(std::sqrt(double((tx - lx) * (tx - lx)) + 4.0 * (ty - ly) * (ty - ly)));
  std::array<int, 3> out{};
  for (int c = 0; c < 3; ++c) out[c] = std::max(kNight[c], int(kWarm[c] - d * 0.78));
  return out;
}

double Sum(const std::array<int, 3>& a) {
  return a[0] + a[1] + a[2];
}

// Mean brightness of the ground diamond of `cell` in the view.
double Diamond_Lum(const plat::TPixmap& shot, int cell, int stand) {
  int x0, y0;
  qtest::Cell_In_View(cell, stand, x0, y0);
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y0 + 26; ++y)
    for (int x = x0; x < x0 + 52; ++x) {
      if (std::abs(x - (x0 + 26)) / 26.0 + std::abs(y - (y0 + 13)) / 13.0 > 0.9) continue;
      if (x < 0 || y < 0 || x >= 570 || y >= 448) continue;
      const uint32_t p = shot.ReadPixel(x, y);
      sum += (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3.0;
      ++n;
    }
  return n ? sum / n : 0;
}

std::string Console(int& f, const std::string& line) {
  std::string s = qtest::Console_Lines(f, line);
  f += 20;
  return s;
}

class NightLightRun : public ::testing::Test {
 protected:
  // One run: each place by day, then after a wait into the night, then on into the
  // next morning for the next place.
  static void SetUpTestSuite() {
    work_ = new qtest::TempDir;
    home_ = new qtest::TempDir;
    out_ = new qtest::TempDir;
    qtest::Make_World_Folder(work_->Path());
    std::ostringstream script;
    script << "1 move 165 400\n2 down 1\n3 up 1\n";
    int f = 30;
    for (const TPlace& p : kPlaces) {
      script << Console(f, std::string("map_port ") + p.Map + " ; move_player " +
                               std::to_string(p.Stand));
      script << f << " move 700 520\n";
      f += 10;
      script << f << " shot day_" << p.Name << "\n" << f << " state day_" << p.Name << "\n";
      f += 5;
      script << Console(f, "delay 900");
      f += 10;
      script << f << " shot night_" << p.Name << "\n" << f << " state night_" << p.Name << "\n";
      f += 5;
      script << Console(f, "delay 540");
    }
    qtest::WriteTextFile(work_->Path() + "/run.txt", script.str());
    run_ = new qtest::TRun(qtest::Run_Headless(*work_, *home_, *out_, {.Frames = f + 2}));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete out_;
    delete home_;
    delete work_;
  }
  static qtest::TempDir *work_, *home_, *out_;
  static qtest::TRun* run_;
};

qtest::TempDir* NightLightRun::work_ = nullptr;
qtest::TempDir* NightLightRun::home_ = nullptr;
qtest::TempDir* NightLightRun::out_ = nullptr;
qtest::TRun* NightLightRun::run_ = nullptr;

TEST_F(NightLightRun, TheWaysSignpostsAndDoorsAreLitAtNight) {
  ASSERT_EQ(run_->Status, 0) << run_->Err;
  for (const TPlace& p : kPlaces) {
    SCOPED_TRACE(p.Name);
    for (const char* when : {"day_", "night_"}) {
      const std::string report = qtest::ReadTextFile(out_->Path() + "/" + when + p.Name + ".txt");
      ASSERT_EQ(qtest::ReportValue(report, "map"), p.Map) << report;
      ASSERT_EQ(qtest::ReportValue(report, "player_cell"), std::to_string(p.Stand)) << report;
    }
    plat::PixmapPtr day = plat::LoadPixmap(out_->Path() + "/day_" + p.Name + ".png");
    plat::PixmapPtr night = plat::LoadPixmap(out_->Path() + "/night_" + p.Name + ".png");
    ASSERT_TRUE(day && night);
    const double ratio = Diamond_Lum(*night, p.Target, p.Stand) /
                         std::max(1.0, Diamond_Lum(*day, p.Target, p.Stand));
    // Every picture is drawn in its cell's light, so the night's picture stands to the
    // day's about as the two lights do: with the torch near, about as its light at that
    // distance stands to the day's; without it, as the night's blue does (under a sixth).
    // Half-way between the two tells them apart.
    const double lit = Sum(Lit_At(p.Target, p.Light, p.Stand)) / Sum(p.Day);
    const double dark = Sum(kNight) / Sum(p.Day);
    EXPECT_GT(ratio, (lit + dark) / 2) << "lit by the torch " << lit << ", unlit " << dark;
  }
}

}  // namespace

}  // namespace night_light_run_test
