// Runs the drawing demo headless with an input script and reads its screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/graphics.h"
#include "support/test_support.h"

namespace demo_test {

namespace {

struct DemoCase {
  const char* Name;
  const char* Script;
  const char* Frames;  // QUENDRAL_FRAMES, "" for none
  const char* Shot;    // the screenshot to read
  int MouseX, MouseY;
};

class DemoTest : public ::testing::TestWithParam<DemoCase> {};

int Channel(uint32_t p, int shift) {
  return int(p >> shift & 255);
}
bool Near(uint32_t p, int r, int g, int b, int tol) {
  return std::abs(Channel(p, 16) - r) <= tol && std::abs(Channel(p, 8) - g) <= tol &&
         std::abs(Channel(p, 0) - b) <= tol;
}

TEST_P(DemoTest, ScreenshotShowsPointerTextAndImage) {
  const DemoCase& c = GetParam();
  const std::string demo = qtest::BinaryDir() + "/tools/demo/demo";
  ASSERT_TRUE(std::filesystem::exists(demo)) << demo;
  qtest::TempDir dir;
  qtest::WriteTextFile(dir / "script.txt", c.Script);
  std::string cmd = "env -u QUENDRAL_FRAMES QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null";
  cmd += " QUENDRAL_INPUT=" + qtest::ShellQuote(dir / "script.txt");
  cmd += " QUENDRAL_SHOTS=" + qtest::ShellQuote(dir / "shots") + " ";
  if (*c.Frames) cmd += std::string("QUENDRAL_FRAMES=") + c.Frames + " ";
  const qtest::TRun run = qtest::RunCommand(cmd + qtest::ShellQuote(demo));
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;

  plat::PixmapPtr shot = plat::LoadPixmap(dir / "shots" + "/" + c.Shot);
  ASSERT_TRUE(shot) << plat::LastGraphicsError();
  ASSERT_EQ(shot->Width, 800);
  const uint32_t background = 0xFF141828u;
  auto at = [&](int x, int y) { return shot->ReadPixel(x, y); };

  // The pointer: its tip on the mouse, pink inside a black edge.
  EXPECT_EQ(at(c.MouseX, c.MouseY), 0xFF000000u);
  EXPECT_EQ(at(c.MouseX + 2, c.MouseY + 5), 0xFFFF40C8u);
  EXPECT_EQ(at(c.MouseX + 5, c.MouseY + 2), background);

  // The picture at (500, 200): a checkerboard inside a clear border.
  EXPECT_EQ(at(505, 205), 0xFF006400u);
  EXPECT_EQ(at(512, 205), 0xFF00C800u);
  EXPECT_EQ(at(502, 202), background);

  // The text line at (40, 40) in (255, 230, 120): ink in its band, none above it.
  int ink = 0, stray = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 480; ++x) {
      bool lit = Near(at(x, y), 255, 230, 120, 3);
      if (y >= 40 && y < 64 && x >= 40)
        ink += lit;
      else
        stray += lit;
    }
  EXPECT_GT(ink, 100);
  EXPECT_EQ(stray, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DemoTest,
    ::testing::Values(DemoCase{"FrameLimit", "0 move 300 400\n2 shot demo\n", "5", "demo.png", 300,
                               400},
                      // Closing the window ends the loop; the last frame is kept at exit.
                      DemoCase{"WindowClosed", "0 move 10 10\n1 move 620 450\n3 quit\n", "",
                               "last.png", 620, 450}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace demo_test
