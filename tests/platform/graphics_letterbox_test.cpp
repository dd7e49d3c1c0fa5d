// The window shows the frame letterboxed in whatever output it has at each Flip, and
// the pointer is mapped through the same rectangle (SDL's dummy video driver).
#include <cstdlib>

#include "graphics_fixture.h"
#include "platform/gfx_internal.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"
#include "window_pixels.h"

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
  // The window's picture painted white behind the game's back and reported exposed
  // before the frame: the bars must come back black, not only the frame.
  bool Lost = false;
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
      {"window made wider, its picture lost", 0, 1000, 600, plat::gfx::TWindowRaster::Renderer,
       true},
      {"in memory: window made wider, its picture lost", 0, 1000, 600,
       plat::gfx::TWindowRaster::Memory, true},
      {"in memory: window made taller, its picture lost", 0, 800, 800,
       plat::gfx::TWindowRaster::Memory, true},
      {"in memory: full screen, its picture lost", 32, 0, 0, plat::gfx::TWindowRaster::Memory,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    plat::ResetGraphics();
    plat::gfx::SetWindowRaster(c.How);
    if (!plat::Graphics(800, 600, c.Depth, 0)) GTEST_SKIP() << plat::LastGraphicsError();
    SDL_Window* win = plat::gfx::Surface().Window;
    ASSERT_TRUE(win);
    if (c.ResizeW > 0 || c.Lost) Draw_Corners();  // shown at the old size
    if (c.ResizeW > 0) {
      SDL_SetWindowSize(win, c.ResizeW, c.ResizeH);
      plat::PollSystem();
    }
    if (c.Lost) {
      Scribble(255, 255, 255);
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_EXPOSED;
      e.window.windowID = SDL_GetWindowID(win);
      SDL_PushEvent(&e);
      plat::PollSystem();
    }
    Draw_Corners();
    int ow = 0, oh = 0;
    // Drawn by a renderer, its output; drawn in memory, the window's own pixels.
    if (SDL_Renderer* ren = SDL_GetRenderer(win))
      ASSERT_TRUE(plat::gfx::OutputSize(ren, ow, oh));
    else
      SDL_GetWindowSizeInPixels(win, &ow, &oh);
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

// Drawn in memory, the frame goes into the window's pixels just as SDL's own
// nearest-neighbour scaled blit puts it there (the picture the window showed when SDL
// scaled it), at sizes up, down and odd.
TEST_F(LetterboxTest, MemoryFrameIsStretchedAsSdlStretchesIt) {
  const struct {
    int W, H;
  } sizes[] = {{800, 600}, {1280, 1024}, {1920, 1080}, {1000, 600}, {801, 599},
               {640, 480}, {333, 250}, {2, 1}, {1, 1}};
  auto pattern = plat::CreatePixmap(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      pattern->Pixels[std::size_t(y) * 800 + x] = Argb(x * 7 & 255, y * 5 & 255, (x ^ y) & 255);
  for (const auto& c : sizes) {
    SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
    plat::ResetGraphics();
    plat::gfx::SetWindowRaster(plat::gfx::TWindowRaster::Memory);
    if (!plat::Graphics(800, 600, 0, 0)) GTEST_SKIP() << plat::LastGraphicsError();
    SDL_SetWindowSize(plat::gfx::Surface().Window, c.W, c.H);
    plat::PollSystem();
    plat::SetBlend(plat::SOLIDBLEND);
    plat::DrawPixmap(pattern, 0, 0);
    plat::Flip();
    const SDL_Rect r = plat::gfx::Surface().Shown;
    ASSERT_EQ(r.w, plat::gfx::LetterboxRect(c.W, c.H, 800, 600).w);
    if (r.w < 1 || r.h < 1) {
      // No room for the frame: shown nowhere, nothing written, and the pointer still
      // lands on the frame.
      Move_Pointer(0, 0);
      EXPECT_GE(plat::MouseX(), 0);
      EXPECT_LT(plat::MouseX(), 800);
      EXPECT_GE(plat::MouseY(), 0);
      EXPECT_LT(plat::MouseY(), 600);
      continue;
    }
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(pattern->Pixels.data(), 800, 600, 32,
                                                          800 * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(src && want);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(src, nullptr, want, nullptr);
    long wrong = 0;
    std::string first;
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) {
        const uint32_t w =
            static_cast<const uint32_t*>(want->pixels)[std::size_t(y) * (want->pitch / 4) + x] |
            0xFF000000u;
        const uint32_t got = Shown(r.x + x, r.y + y);
        if (got != w && wrong++ == 0)
          first = "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    EXPECT_EQ(wrong, 0) << "pixels unlike SDL's stretch, the first " << first;
    SDL_FreeSurface(src);
    SDL_FreeSurface(want);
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
