// The window shows the frame letterboxed in whatever output it has at each Flip, and
// the pointer is mapped through the same rectangle (SDL's dummy video driver).
#include <cstdlib>

#include "graphics_fixture.h"
#include "platform/gfx_internal.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"

namespace graphics_letterbox_test {

using namespace gtest_gfx;

namespace {

class LetterboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::Harness_Reset();
    plat::Harness_Apply(plat::THarnessConfig{});
    plat::UseOffscreen(false);
    plat::ResetGraphics();
    plat::UseVirtualClock(0, 1000);
  }
  void TearDown() override {
    plat::ResetGraphics();
    plat::UseOffscreen(true);
    plat::Harness_Reset();
  }

  // A grey frame with a coloured pixel in each corner, then Flip.
  static void Draw_Corners() {
    plat::SetClsColor(90, 90, 90);
    plat::Cls();
    const struct {
      int X, Y, R, G, B;
    } corners[] = {
        {0, 0, 255, 0, 0}, {799, 0, 0, 255, 0}, {0, 599, 0, 0, 255}, {799, 599, 255, 255, 0}};
    for (const auto& c : corners) {
      plat::SetColor(c.R, c.G, c.B);
      plat::Plot(float(c.X), float(c.Y));
    }
    plat::SetColor(255, 255, 255);
    plat::Flip();
  }

  // A pixel of the window's output as shown by the last Flip.
  static uint32_t Shown(int x, int y) {
    SDL_Renderer* ren = SDL_GetRenderer(plat::gfx::Surface().Window);
    SDL_Texture* frame = SDL_GetRenderTarget(ren);
    SDL_SetRenderTarget(ren, nullptr);
    SDL_RenderSetViewport(ren, nullptr);
    uint32_t px = 0;
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(ren, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    if (frame) {
      SDL_SetRenderTarget(ren, frame);
      plat::gfx::ApplyClip();
    }
    return px | 0xFF000000u;
  }

  static void Move_Pointer(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(plat::gfx::Surface().Window);
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    plat::PollSystem();
  }
};

struct TOutputCase {
  const char* Why;
  int Depth;             // 0 a window, otherwise full screen
  int ResizeW, ResizeH;  // 0: keep the size it opened with
  plat::gfx::TWindowRaster How = plat::gfx::TWindowRaster::Renderer;
};

TEST_F(LetterboxTest, FrameAndPointerFollowTheOutputSize) {
  const TOutputCase cases[] = {
      {"window as opened", 0, 0, 0},
      {"window made wider", 0, 1000, 600},
      {"window made taller", 0, 800, 800},
      {"full screen on the desktop", 32, 0, 0},
      // Drawn in memory, the frame after a resize repeats the last one and is still
      // shown again at the new size.
      {"in memory: window as opened", 0, 0, 0, plat::gfx::TWindowRaster::Memory},
      {"in memory: window made wider", 0, 1000, 600, plat::gfx::TWindowRaster::Memory},
      {"in memory: window made taller", 0, 800, 800, plat::gfx::TWindowRaster::Memory},
      {"in memory: full screen", 32, 0, 0, plat::gfx::TWindowRaster::Memory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    plat::ResetGraphics();
    plat::gfx::SetWindowRaster(c.How);
    if (!plat::Graphics(800, 600, c.Depth, 0)) GTEST_SKIP() << plat::LastGraphicsError();
    SDL_Window* win = plat::gfx::Surface().Window;
    SDL_Renderer* ren = SDL_GetRenderer(win);
    ASSERT_TRUE(win && ren);
    if (c.ResizeW > 0) {
      Draw_Corners();  // shown at the old size
      SDL_SetWindowSize(win, c.ResizeW, c.ResizeH);
      plat::PollSystem();
    }
    Draw_Corners();
    int ow = 0, oh = 0;
    ASSERT_TRUE(plat::gfx::OutputSize(ren, ow, oh));
    if (c.ResizeW > 0) {
      EXPECT_EQ(ow, c.ResizeW);
      EXPECT_EQ(oh, c.ResizeH);
    }
    const SDL_Rect r = plat::gfx::LetterboxRect(ow, oh, 800, 600);
    EXPECT_EQ(plat::gfx::Surface().Shown.x, r.x);
    EXPECT_EQ(plat::gfx::Surface().Shown.w, r.w);
    const int x1 = r.x + r.w - 1, y1 = r.y + r.h - 1;
    EXPECT_TRUE(Near(Shown(r.x, r.y), 255, 0, 0, 0));
    EXPECT_TRUE(Near(Shown(x1, r.y), 0, 255, 0, 0));
    EXPECT_TRUE(Near(Shown(r.x, y1), 0, 0, 255, 0));
    EXPECT_TRUE(Near(Shown(x1, y1), 255, 255, 0, 0));
    EXPECT_TRUE(Near(Shown(r.x + r.w / 2, r.y + r.h / 2), 90, 90, 90, 0));
    if (r.x > 0) {
      EXPECT_TRUE(Near(Shown(r.x - 1, oh / 2), 0, 0, 0, 0)) << "bar on the left";
      EXPECT_TRUE(Near(Shown(x1 + 1, oh / 2), 0, 0, 0, 0)) << "bar on the right";
    }
    if (r.y > 0) {
      EXPECT_TRUE(Near(Shown(ow / 2, r.y - 1), 0, 0, 0, 0)) << "bar above";
      EXPECT_TRUE(Near(Shown(ow / 2, y1 + 1), 0, 0, 0, 0)) << "bar below";
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(win, &ww, &wh);
    auto to_window = [&](int px, int py) {
      return std::pair<int, int>{px * ww / ow, py * wh / oh};
    };
    auto [ax, ay] = to_window(r.x, r.y);
    Move_Pointer(ax, ay);
    EXPECT_EQ(plat::MouseX(), 0);
    EXPECT_EQ(plat::MouseY(), 0);
    auto [bx, by] = to_window(x1, y1);
    Move_Pointer(bx, by);
    EXPECT_EQ(plat::MouseX(), 799);
    EXPECT_EQ(plat::MouseY(), 599);
    Move_Pointer(0, 0);  // on a bar: held at the frame's edge
    EXPECT_EQ(plat::MouseX(), 0);
    EXPECT_EQ(plat::MouseY(), 0);
  }
}

TEST(Letterbox, RectangleKeepsTheFrameShape) {
  const struct {
    int OW, OH, X, Y, W, H;
  } cases[] = {
      {800, 600, 0, 0, 800, 600},       {1000, 600, 100, 0, 800, 600}, {800, 800, 0, 100, 800, 600},
      {1920, 1080, 240, 0, 1440, 1080}, {1024, 768, 0, 0, 1024, 768},  {0, 0, 0, 0, 800, 600},
  };
  for (const auto& c : cases) {
    const SDL_Rect r = plat::gfx::LetterboxRect(c.OW, c.OH, 800, 600);
    EXPECT_EQ(r.x, c.X) << c.OW << "x" << c.OH;
    EXPECT_EQ(r.y, c.Y) << c.OW << "x" << c.OH;
    EXPECT_EQ(r.w, c.W) << c.OW << "x" << c.OH;
    EXPECT_EQ(r.h, c.H) << c.OW << "x" << c.OH;
  }
}

}  // namespace

}  // namespace graphics_letterbox_test
