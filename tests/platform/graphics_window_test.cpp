// A real window (on SDL's dummy video driver, so no display is needed), drawn by its
// renderer or in memory: the frame survives Flip for screenshots, the window shows
// it, and Flip paces by the surface's refresh rate.
#include <cstdlib>

#include "graphics_fixture.h"
#include "platform/gfx_internal.h"
#include "platform/harness.h"
#include "platform/system.h"
#include "window_pixels.h"

namespace graphics_window_test {

using namespace gtest_gfx;

namespace {

using plat::gfx::TWindowRaster;
constexpr TWindowRaster kRasters[] = {TWindowRaster::Renderer, TWindowRaster::Memory};

const char* RasterName(TWindowRaster how) {
  return how == TWindowRaster::Memory ? "drawn in memory" : "drawn by the window's renderer";
}

// Opens the window drawn the given way.
bool Open(TWindowRaster how, int depth, int hz) {
  plat::ResetGraphics();
  plat::gfx::SetWindowRaster(how);
  return plat::Graphics(800, 600, depth, hz);
}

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
  for (TWindowRaster how : kRasters) {
    SCOPED_TRACE(RasterName(how));
    if (!Open(how, 0, 0)) GTEST_SKIP() << "no window: " << plat::LastGraphicsError();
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
}

TEST_F(WindowTest, WindowShowsTheFrameWhateverItsAlpha) {
  for (TWindowRaster how : kRasters) {
    SCOPED_TRACE(RasterName(how));
    if (!Open(how, 0, 0)) GTEST_SKIP() << "no window: " << plat::LastGraphicsError();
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
    plat::ResetDrawState();
  }
}

// Drawn in memory, a frame that repeats the last is not shown again, but a changed
// one is, and so is the same frame once the window's picture was lost.
TEST_F(WindowTest, MemoryFrameIsShownWhenChangedOrLost) {
  if (!Open(TWindowRaster::Memory, 0, 0))
    GTEST_SKIP() << "no window: " << plat::LastGraphicsError();
  auto frame = [](int r) {
    plat::SetClsColor(r, 20, 30);
    plat::Cls();
    plat::Flip();
  };
  frame(10);
  EXPECT_EQ(Shown(5, 5), Argb(10, 20, 30));
  // Paint over the window's picture behind the game's back: a repeated frame leaves
  // it, as it leaves a window whose picture the screen keeps.
  Scribble(0, 255, 0);
  frame(10);
  EXPECT_EQ(Shown(5, 5), Argb(0, 255, 0)) << "a repeat is not presented";
  frame(11);
  EXPECT_EQ(Shown(5, 5), Argb(11, 20, 30)) << "a changed frame is";
  Scribble(0, 255, 0);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  e.window.windowID = SDL_GetWindowID(plat::gfx::Surface().Window);
  SDL_PushEvent(&e);
  frame(11);
  EXPECT_EQ(Shown(5, 5), Argb(11, 20, 30)) << "an exposed window is shown again";
}

// Drawn in memory, a window whose pixels cannot be made writable (a lock that failed)
// is not written to; the frame is shown whole at the next Flip that can, repeat or not.
TEST_F(WindowTest, UnwritableWindowPixelsAreLeftAlone) {
  if (!Open(TWindowRaster::Memory, 0, 0))
    GTEST_SKIP() << "no window: " << plat::LastGraphicsError();
  if (plat::gfx::Surface().Presenter) GTEST_SKIP() << "this window is shown by a renderer";
  auto frame = [](int r) {
    plat::SetClsColor(r, 20, 30);
    plat::Cls();
    plat::Flip();
  };
  frame(10);
  ASSERT_EQ(Shown(5, 5), Argb(10, 20, 30));
  Scribble(0, 255, 0);
  plat::gfx::SetWindowPixelsLock([](SDL_Surface*) { return false; });
  frame(11);
  EXPECT_EQ(Shown(5, 5), Argb(0, 255, 0)) << "written though the lock failed";
  plat::gfx::SetWindowPixelsLock(nullptr);
  frame(11);
  EXPECT_EQ(Shown(5, 5), Argb(11, 20, 30)) << "the frame the lock kept out is shown next";
}

struct PaceCase {
  int Depth, Hz, Sync, Flips;
  int Waited;  // milliseconds the clock moved
  TWindowRaster How = TWindowRaster::Renderer;
};
class PaceTest : public WindowTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PaceTest, FlipWaitsForTheFramesTurn) {
  const PaceCase& c = GetParam();
  if (!Open(c.How, c.Depth, c.Hz)) GTEST_SKIP() << "no window: " << plat::LastGraphicsError();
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
                      PaceCase{32, 60, -1, 10, 0},  // full screen waits for the display
                      PaceCase{0, 60, -1, 60, 1000, TWindowRaster::Memory},
                      PaceCase{0, 60, 0, 10, 0, TWindowRaster::Memory},
                      // Drawn in memory there is no vertical blank: the clock stands in.
                      PaceCase{32, 60, -1, 10, 166, TWindowRaster::Memory},
                      PaceCase{32, 0, -1, 10, 0, TWindowRaster::Memory}));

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

}  // namespace graphics_window_test
