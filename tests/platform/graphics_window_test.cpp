// A real window (on SDL's dummy video driver, so no display is needed): the frame
// survives Flip for screenshots, and Flip paces by the surface's refresh rate.
#include <cstdlib>

#include "graphics_fixture.h"
#include "platform/gfx_internal.h"
#include "platform/harness.h"
#include "platform/system.h"

using namespace gtest_gfx;

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::Harness_Reset();
    plat::Harness_Apply(plat::THarnessConfig{});  // no offscreen switch from the environment
    plat::UseOffscreen(false);
    plat::ResetGraphics();
    plat::UseVirtualClock(0, 1000);  // moves only when Flip waits
  }
  void TearDown() override {
    plat::ResetGraphics();
    plat::UseOffscreen(true);
    plat::Harness_Reset();
  }
};

TEST_F(WindowTest, FrameIsKeptForScreenshotsAfterFlip) {
  if (!plat::Graphics(800, 600, 0, 0)) GTEST_SKIP() << "no window: " << plat::LastGraphicsError();
  EXPECT_FALSE(plat::IsOffscreen());
  plat::SetClsColor(10, 20, 30);
  plat::Cls();
  plat::SetColor(200, 100, 0);
  plat::DrawRect(100, 100, 10, 10);
  plat::Flip();
  auto frame = plat::GrabFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->ReadPixel(105, 105), Argb(200, 100, 0));
  EXPECT_EQ(frame->ReadPixel(0, 0), Argb(10, 20, 30));
  // Drawing goes on into the same frame, clipped as before.
  plat::SetViewport(0, 0, 50, 50);
  plat::DrawRect(0, 0, 800, 600);
  EXPECT_EQ(plat::GrabPixmap(49, 49, 1, 1)->Pixels[0], Argb(200, 100, 0));
  EXPECT_EQ(plat::GrabPixmap(50, 49, 1, 1)->Pixels[0], Argb(10, 20, 30));
}

// A pixel as the window shows it after Flip, read from the window itself.
uint32_t Shown(int x, int y) {
  SDL_Renderer* ren = plat::gfx::Surface().Renderer;
  SDL_Texture* frame = SDL_GetRenderTarget(ren);
  SDL_SetRenderTarget(ren, nullptr);
  uint32_t px = 0;
  SDL_Rect one{x, y, 1, 1};
  SDL_RenderReadPixels(ren, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
  SDL_SetRenderTarget(ren, frame);
  plat::gfx::ApplyClip();
  return px | 0xFF000000u;
}

TEST_F(WindowTest, WindowShowsTheFrameWhateverItsAlpha) {
  if (!plat::Graphics(800, 600, 0, 0)) GTEST_SKIP() << "no window: " << plat::LastGraphicsError();
  plat::SetClsColor(10, 20, 30);
  plat::Cls();
  // Solid blending copies texels whole, clear ones included: the frame holds
  // colour with no alpha there, and the window must still show that colour.
  plat::SetBlend(plat::SOLIDBLEND);
  plat::DrawImage(plat::LoadImage(Solid(4, 4, Argb(200, 100, 0, 0))), 100, 100);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(0.5f);
  plat::DrawRect(200, 100, 4, 4);
  plat::Flip();
  EXPECT_EQ(plat::GrabFrame()->ReadPixel(101, 101), Argb(200, 100, 0));
  EXPECT_EQ(Shown(101, 101), Argb(200, 100, 0));
  EXPECT_TRUE(Near(Shown(201, 101), 133, 138, 143));
  EXPECT_EQ(Shown(0, 0), Argb(10, 20, 30));
}

struct PaceCase {
  int Depth, Hz, Sync, Flips;
  int Waited;  // milliseconds the clock moved
};
class PaceTest : public WindowTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PaceTest, FlipWaitsForTheFramesTurn) {
  const PaceCase& c = GetParam();
  if (!plat::Graphics(800, 600, c.Depth, c.Hz))
    GTEST_SKIP() << "no window: " << plat::LastGraphicsError();
  for (int i = 0; i < c.Flips; ++i) plat::Flip(c.Sync);
  EXPECT_EQ(plat::MilliSecs() - 1000, c.Waited);
  EXPECT_EQ(plat::FlipCount(), c.Flips);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, PaceTest,
    ::testing::Values(PaceCase{0, 60, -1, 60, 1000},  // 16 or 17 ms, 1000 per 60
                      PaceCase{0, 60, -1, 3, 50},     // 16 + 17 + 17
                      PaceCase{0, 50, -1, 5, 100}, PaceCase{0, 0, -1, 10, 0},  // no rate: no pacing
                      PaceCase{0, 60, 0, 10, 0},                               // asked not to wait
                      PaceCase{32, 60, -1, 10, 0}));  // full screen waits for the display

TEST_F(WindowTest, LateFrameRestartsThePacing) {
  if (!plat::Graphics(800, 600, 0, 50)) GTEST_SKIP() << "no window: " << plat::LastGraphicsError();
  plat::Flip();             // waits until 1020
  plat::AdvanceClock(100);  // a slow frame: 1120
  plat::Flip();             // late: no wait, the count starts again from now
  EXPECT_EQ(plat::MilliSecs(), 1120);
  plat::Flip();
  EXPECT_EQ(plat::MilliSecs(), 1140);
}

}  // namespace
