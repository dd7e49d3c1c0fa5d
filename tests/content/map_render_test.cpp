// mapc draws a map's overview from the game's own tiles, and an atlas of a folder.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/graphics.h"
#include "support/test_support.h"

namespace {

std::string Mapc() {
  return qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc");
}

// The test green: ground of grass with a pond at columns 28-31 of rows 180-181.
TEST(MapRender, OverviewShowsTheGroundAndWaterWhereTheMapHasThem) {
  qtest::TempDir tmp;
  const std::string maps = qtest::BinaryDir() + "/test-data/maps";
  const std::string pak = qtest::WorkDir() + "/gfx.pak";
  const qtest::TRun run =
      qtest::RunCommand(Mapc() + " render " + qtest::ShellQuote(maps) + " 35 " +
                        qtest::ShellQuote(pak) + " " + qtest::ShellQuote(tmp / "35.png") + " 2");
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  plat::PixmapPtr pic = plat::LoadPixmap(tmp / "35.png");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Width, (100 * 52 + 26) / 2);
  // The centre of cell (29,180) and of a grass cell (35,170), halved.
  auto at = [&](int column, int row) {
    const uint32_t p = pic->ReadPixel((column * 52 + 26) / 2, (104 + row * 13 + 6) / 2);
    return std::array<int, 3>{int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
  };
  const auto water = at(29, 180), grass = at(35, 170);
  EXPECT_GT(water[2], water[1]) << "the pond is blue";
  EXPECT_GT(grass[1], grass[2]) << "the green is green";

  const qtest::TRun bad =
      qtest::RunCommand(Mapc() + " render " + qtest::ShellQuote(maps) + " nowhere " +
                        qtest::ShellQuote(pak) + " " + qtest::ShellQuote(tmp / "x.png"));
  EXPECT_EQ(bad.Status, 1) << "a missing map is refused";
}

TEST(MapRender, AtlasHoldsEveryMapOfTheFolder) {
  qtest::TempDir tmp;
  const qtest::TRun run = qtest::RunCommand(
      Mapc() + " atlas " + qtest::ShellQuote(qtest::BinaryDir() + "/test-data/maps") + " " +
      qtest::ShellQuote(qtest::WorkDir() + "/gfx.pak") + " " +
      qtest::ShellQuote(tmp / "atlas.png") + " " + qtest::ShellQuote(tmp / "each"));
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  int maps = 0;
  for (const auto& e : std::filesystem::directory_iterator(qtest::BinaryDir() + "/test-data/maps"))
    maps += e.path().extension() == ".map";
  EXPECT_NE(run.Out.find(": " + std::to_string(maps) + " maps"), std::string::npos) << run.Out;
  plat::PixmapPtr atlas = plat::LoadPixmap(tmp / "atlas.png");
  plat::PixmapPtr one = plat::LoadPixmap(tmp / "each/fixture.png");
  ASSERT_TRUE(atlas && one);
  EXPECT_GE(atlas->Width, 2 * one->Width);
}

}  // namespace
