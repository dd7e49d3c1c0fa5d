// Drawing on the offscreen surface, checked pixel by pixel.
#include <algorithm>
#include <vector>

#include <SDL.h>

#include "graphics_fixture.h"
#include "platform/gfx_internal.h"

namespace graphics_draw_test {

using namespace gtest_gfx;
using plat::ImagePtr;

namespace {

// A 3 x 2 sheet of 10 x 8 cells; cell n is coloured (n * 40, 200 - n * 30, 77).
plat::PixmapPtr Sheet() {
  auto p = plat::CreatePixmap(30, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 30; ++x) {
      int n = (y / 8) * 3 + x / 10;
      p->WritePixel(x, y, Argb(n * 40, 200 - n * 30, 77));
    }
  return p;
}

// ---- Strips and handles ----

enum HandleKind { TopLeft, Centre, Offset };
struct StripCase {
  HandleKind Handle;
  int Frame;      // frame of the strip, which starts at sheet cell 1
  int Left, Top;  // where the frame's top-left corner must land for a draw at (200, 100)
};

class StripTest : public GfxTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(StripTest, FrameLandsWithItsHandleOnThePosition) {
  const StripCase& c = GetParam();
  ImagePtr img = plat::LoadAnimImage(Sheet(), 10, 8, 1, 4);
  ASSERT_TRUE(img);
  ASSERT_EQ(img->FrameCount(), 4);
  if (c.Handle == Centre) plat::MidHandleImage(img);
  if (c.Handle == Offset) plat::SetImageHandle(img, 3, 7);
  plat::SetBlend(plat::SOLIDBLEND);
  plat::DrawImage(img, 200, 100, c.Frame);
  int cell = c.Frame + 1;
  uint32_t want = Argb(cell * 40, 200 - cell * 30, 77);
  EXPECT_EQ(At(c.Left, c.Top), want);
  EXPECT_EQ(At(c.Left + 9, c.Top + 7), want);
  EXPECT_EQ(At(c.Left - 1, c.Top), Argb(0, 0, 0));
  EXPECT_EQ(At(c.Left + 10, c.Top + 7), Argb(0, 0, 0));
  EXPECT_EQ(At(c.Left, c.Top + 8), Argb(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Handles, StripTest,
                         ::testing::Values(StripCase{TopLeft, 0, 200, 100},
                                           StripCase{TopLeft, 3, 200, 100},
                                           StripCase{Centre, 1, 195, 96},
                                           StripCase{Offset, 2, 197, 93}));

TEST_F(GfxTest, AutoMidHandleCentresNewImagesOnly) {
  ImagePtr before = plat::LoadImage(Solid(10, 6, Argb(1, 2, 3)));
  plat::AutoMidHandle(true);
  ImagePtr after = plat::LoadAnimImage(Sheet(), 10, 8, 0, 2);
  plat::AutoMidHandle(false);
  EXPECT_EQ(before->HandleX, 0.0f);
  EXPECT_EQ(after->HandleX, 5.0f);
  EXPECT_EQ(after->HandleY, 4.0f);
}

struct BadStrip {
  int CellW, CellH, First, Count;
};
class BadStripTest : public ::testing::TestWithParam<BadStrip> {};

TEST_P(BadStripTest, IsRefusedWithAReason) {
  const BadStrip& b = GetParam();
  EXPECT_FALSE(plat::LoadAnimImage(Sheet(), b.CellW, b.CellH, b.First, b.Count));
  EXPECT_FALSE(plat::LastGraphicsError().empty());
}

INSTANTIATE_TEST_SUITE_P(Strips, BadStripTest,
                         ::testing::Values(BadStrip{10, 8, 0, 7},    // the sheet holds 6 cells
                                           BadStrip{10, 8, 5, 2},    // runs past the last cell
                                           BadStrip{0, 8, 0, 1},     // no cell width
                                           BadStrip{31, 8, 0, 1},    // cell wider than the sheet
                                           BadStrip{10, 8, -1, 2},   // before the first cell
                                           BadStrip{10, 8, 0, 0}));  // no frames

TEST_F(GfxTest, FrameOutsideTheStripDrawsNothing) {
  ImagePtr img = plat::LoadAnimImage(Sheet(), 10, 8, 0, 2);
  for (int frame : {-1, 2, 1000}) plat::DrawImage(img, 10, 10, frame);
  plat::DrawImage(nullptr, 10, 10);
  EXPECT_EQ(At(10, 10), Argb(0, 0, 0));
}

// ---- Blending: a (200, 100, 50) source over a (100, 150, 200) background ----

struct BlendCase {
  const char* Name;
  int Blend;
  float Alpha;
  int TexelAlpha;  // of the image's pixels
  int TintR;       // SetColor(TintR, 255, 255)
  int R, G, B;     // expected
};

class BlendTest : public GfxTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, ImagesAndRectanglesAgree) {
  const BlendCase& c = GetParam();
  Fill(100, 150, 200);
  ImagePtr img = plat::LoadImage(Solid(8, 8, Argb(200, 100, 50, c.TexelAlpha)));
  plat::SetBlend(c.Blend);
  plat::SetAlpha(c.Alpha);
  plat::SetColor(c.TintR, 255, 255);
  plat::DrawImage(img, 10, 10);
  EXPECT_TRUE(Near(At(13, 13), c.R, c.G, c.B)) << c.Name << " image";
  // Stretched, the image goes through the renderer's own blending: the same result.
  plat::DrawImageRect(img, 60, 10, 16, 16);
  EXPECT_TRUE(Near(At(67, 20), c.R, c.G, c.B)) << c.Name << " stretched image";
  if (c.TexelAlpha == 255) {
    // A rectangle in the source colour: the colour is the tint.
    plat::SetColor(200 * c.TintR / 255, 100, 50);
    plat::DrawRect(30, 10, 8, 8);
    EXPECT_TRUE(Near(At(33, 13), c.R, c.G, c.B)) << c.Name << " rectangle";
  }
  EXPECT_EQ(At(9, 9), Argb(100, 150, 200));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BlendTest,
    ::testing::Values(
        BlendCase{"alpha, full", plat::ALPHABLEND, 1.0f, 255, 255, 200, 100, 50},
        BlendCase{"alpha, half", plat::ALPHABLEND, 0.5f, 255, 255, 150, 125, 125},
        BlendCase{"alpha, half texels", plat::ALPHABLEND, 1.0f, 128, 255, 150, 125, 125},
        BlendCase{"alpha, tinted", plat::ALPHABLEND, 1.0f, 255, 128, 100, 100, 50},
        BlendCase{"light adds", plat::LIGHTBLEND, 0.5f, 255, 255, 200, 200, 225},
        BlendCase{"light saturates", plat::LIGHTBLEND, 1.0f, 255, 255, 255, 250, 250},
        BlendCase{"shade multiplies", plat::SHADEBLEND, 1.0f, 255, 255, 78, 59, 39},
        BlendCase{"shade ignores alpha", plat::SHADEBLEND, 0.3f, 255, 255, 78, 59, 39},
        BlendCase{"solid overwrites", plat::SOLIDBLEND, 0.3f, 128, 255, 200, 100, 50},
        BlendCase{"mask keeps strong texels", plat::MASKBLEND, 1.0f, 200, 255, 200, 100, 50},
        BlendCase{"mask drops weak texels", plat::MASKBLEND, 1.0f, 100, 255, 100, 150, 200}),
    [](const auto& info) {
      std::string n = info.param.Name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Every pixel of an alpha-blended image, tinted or not, faded or not, lands as the
// blend's rounding says: channel = round((s * sa + d * (255 - sa)) / 255), with
// sa = round(texel alpha * alpha / 255) and a tinted s = round(s * tint / 255). Rows of
// every length up to a few groups of pixels, with clear, solid and part-clear texels
// in runs and alone, over a background of every colour.
struct AlphaRowCase {
  int Width;
  bool Tint;
  float Alpha;
};

class AlphaRowTest : public GfxTest, public ::testing::WithParamInterface<AlphaRowCase> {};

TEST_P(AlphaRowTest, EveryPixelRoundsAsTheBlendSays) {
  const AlphaRowCase& c = GetParam();
  auto round255 = [](int x) { return (x + 127) / 255; };
  uint32_t seed = uint32_t(c.Width * 977 + (c.Tint ? 13 : 0) + int(c.Alpha * 100));
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return int(seed >> 8 & 255);
  };
  constexpr int ROWS = 24;
  auto back = plat::CreatePixmap(c.Width, ROWS), sprite = plat::CreatePixmap(c.Width, ROWS);
  for (int y = 0; y < ROWS; ++y)
    for (int x = 0; x < c.Width; ++x) {
      back->WritePixel(x, y, Argb(next(), next(), next()));
      // Rows of all-clear, all-solid and mixed texels; mixed ones from every kind.
      const int kind = y % 4 == 0 ? 0 : y % 4 == 1 ? 1 : next() % 3;
      const int a = kind == 0 ? 0 : kind == 1 ? 255 : next();
      sprite->WritePixel(x, y, Argb(next(), next(), next(), a));
    }
  const int tr = c.Tint ? 200 : 255, tg = c.Tint ? 77 : 255, tb = c.Tint ? 3 : 255;
  plat::SetBlend(plat::SOLIDBLEND);
  plat::DrawPixmap(back, 5, 7);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(c.Alpha);
  plat::SetColor(tr, tg, tb);
  plat::DrawImage(plat::LoadImage(sprite), 5, 7);
  const int am = int(c.Alpha * 255.0f + 0.5f);
  auto got = plat::GrabPixmap(5, 7, c.Width, ROWS);
  int wrong = 0;
  for (int y = 0; y < ROWS; ++y)
    for (int x = 0; x < c.Width; ++x) {
      const uint32_t s = sprite->ReadPixel(x, y), d = back->ReadPixel(x, y);
      const int sa = round255(int(s >> 24) * am);
      const int tint[3] = {tr, tg, tb};
      int want[3];
      for (int k = 0; k < 3; ++k) {
        const int sc = round255(int(s >> (16 - 8 * k) & 255) * tint[k]);
        const int dc = int(d >> (16 - 8 * k) & 255);
        want[k] = round255(sc * sa + dc * (255 - sa));
      }
      if (got->ReadPixel(x, y) != Argb(want[0], want[1], want[2]) && ++wrong <= 3)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") texel " << std::hex << s << " over "
                      << d << ": got " << got->ReadPixel(x, y) << ", want "
                      << Argb(want[0], want[1], want[2]);
    }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, AlphaRowTest,
                         ::testing::Values(AlphaRowCase{1, false, 1.0f}, AlphaRowCase{3, true, 1.0f},
                                           AlphaRowCase{4, false, 1.0f}, AlphaRowCase{5, true, 0.5f},
                                           AlphaRowCase{8, true, 1.0f}, AlphaRowCase{9, false, 0.3f},
                                           AlphaRowCase{13, true, 0.7f},
                                           AlphaRowCase{64, false, 1.0f},
                                           AlphaRowCase{67, true, 0.9f}));

// ---- Scale and rotation ----

// 20 x 10: the left half red, the right half blue.
ImagePtr Halves(int flags = 0) {
  auto p = plat::CreatePixmap(20, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) p->WritePixel(x, y, x < 10 ? Argb(255, 0, 0) : Argb(0, 0, 255));
  return plat::LoadImage(p, flags);
}

struct TransformCase {
  const char* Name;
  float ScaleX, ScaleY, Rotation;
  int RedX, RedY, BlueX, BlueY;  // a pixel of each half
  int EmptyX, EmptyY;            // a pixel the unturned image would cover, now empty
};

class TransformTest : public GfxTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(TransformTest, ImageTurnsAndStretchesAboutItsHandle) {
  const TransformCase& c = GetParam();
  ImagePtr img = Halves();
  plat::SetScale(c.ScaleX, c.ScaleY);
  plat::SetRotation(c.Rotation);
  plat::DrawImage(img, 400, 300);
  EXPECT_EQ(At(c.RedX, c.RedY), Argb(255, 0, 0)) << c.Name;
  EXPECT_EQ(At(c.BlueX, c.BlueY), Argb(0, 0, 255)) << c.Name;
  EXPECT_EQ(At(c.EmptyX, c.EmptyY), Argb(0, 0, 0)) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Transforms, TransformTest,
                         ::testing::Values(
                             // Twice as wide, three times as tall: 40 x 30 from (400, 300).
                             TransformCase{"stretched", 2, 3, 0, 401, 329, 439, 329, 440, 300},
                             // Mirrored: the red half now lies right of the blue, left of x 400.
                             TransformCase{"mirrored", -1, 1, 0, 395, 305, 385, 305, 405, 305},
                             // A quarter turn clockwise: the image's x axis points down the screen.
                             TransformCase{"quarter turn", 1, 1, 90, 395, 305, 395, 315, 405, 305},
                             // A half turn: up and to the left of the handle, red nearest it.
                             TransformCase{"half turn", 1, 1, 180, 395, 295, 385, 295, 405, 305}));

// A smoothly stretched image lands pixel for pixel where and as SDL's software
// renderer puts a filtered texture: partly off the frame on each side, inside the
// viewport or cut by it, up and down, under every blend, tinted and faded.
struct StretchCase {
  const char* Name;
  int X, Y, W, H;  // where the 37 x 23 image is stretched to
  int Blend;
  float Alpha;
  int TintR;
  int VX = 0, VY = 0, VW = 0, VH = 0;  // the viewport; VW 0 the whole frame
};

class StretchTest : public GfxTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(StretchTest, FilteredImageDrawsAsSdlStretchesIt) {
  const StretchCase& c = GetParam();
  uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return int(seed >> 8 & 255);
  };
  auto back = plat::CreatePixmap(800, 600), sprite = plat::CreatePixmap(37, 23);
  for (auto& px : back->Pixels) px = Argb(next(), next(), next());
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x)
      sprite->WritePixel(x, y, Argb(x * 7, y * 11, next(), x < 4 ? 0 : y < 3 ? 255 : next()));
  plat::SetAlpha(c.Alpha);
  plat::SetColor(c.TintR, 255, 255);
  ImagePtr img = plat::LoadImage(sprite, plat::FILTEREDIMAGE);
  // Twice: the second draw at the same size is the one a kept stretch would serve.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    plat::SetBlend(plat::SOLIDBLEND);
    plat::SetViewport(0, 0, 800, 600);
    plat::DrawPixmap(back, 0, 0);
    if (c.VW > 0) plat::SetViewport(c.VX, c.VY, c.VW, c.VH);
    plat::SetBlend(c.Blend);
    plat::DrawImageRect(img, float(c.X), float(c.Y), float(c.W), float(c.H));
    auto got = plat::GrabFrame();

    // The same draw by SDL's own software renderer on a copy of the background.
    SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(want);
    std::copy(back->Pixels.begin(), back->Pixels.end(), static_cast<uint32_t*>(want->pixels));
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(want);
    SDL_Texture* tex =
        SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 37, 23);
    ASSERT_TRUE(ren && tex);
    SDL_UpdateTexture(tex, nullptr, sprite->Pixels.data(), 37 * 4);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    const int a = int(c.Alpha * 255.0f + 0.5f);
    const SDL_BlendMode mode = c.Blend == plat::LIGHTBLEND   ? SDL_BLENDMODE_ADD
                               : c.Blend == plat::SHADEBLEND ? SDL_BLENDMODE_MOD
                               : c.Blend == plat::SOLIDBLEND ? SDL_BLENDMODE_NONE
                                                             : SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureAlphaMod(tex, uint8_t(mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD
                                            ? a
                                            : 255));
    SDL_SetTextureColorMod(tex, uint8_t(c.TintR), 255, 255);
    const SDL_Rect vp{c.VX, c.VY, c.VW, c.VH};
    if (c.VW > 0) SDL_RenderSetClipRect(ren, &vp);
    const SDL_Rect dst{c.X, c.Y, c.W, c.H};
    SDL_RenderCopy(ren, tex, nullptr, &dst);
    SDL_RenderFlush(ren);
    int wrong = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        const uint32_t w = static_cast<const uint32_t*>(want->pixels)[y * 800 + x] | 0xFF000000u;
        if (got->ReadPixel(x, y) != w && ++wrong <= 3)
          ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << std::hex
                        << got->ReadPixel(x, y) << ", SDL " << w;
      }
    EXPECT_EQ(wrong, 0);
    SDL_DestroyRenderer(ren);
    SDL_FreeSurface(want);
  }
  plat::ResetDrawState();
}

INSTANTIATE_TEST_SUITE_P(
    Places, StretchTest,
    ::testing::Values(
        StretchCase{"doubled, off the right", 780, 300, 74, 46, plat::ALPHABLEND, 1.0f, 255},
        StretchCase{"doubled, off the left and top", -30, -10, 74, 46, plat::ALPHABLEND, 0.6f, 90},
        StretchCase{"a backdrop wider than the frame", -100, 0, 1000, 600, plat::ALPHABLEND,
                    1.0f, 255},
        StretchCase{"inside, enlarged", 100, 100, 111, 69, plat::ALPHABLEND, 1.0f, 200},
        StretchCase{"inside, shrunk", 100, 100, 20, 11, plat::ALPHABLEND, 0.5f, 255},
        StretchCase{"added, off the bottom", 300, 580, 74, 46, plat::LIGHTBLEND, 0.7f, 255},
        StretchCase{"shaded, inside", 300, 200, 74, 46, plat::SHADEBLEND, 1.0f, 120},
        StretchCase{"solid, inside", 300, 200, 74, 46, plat::SOLIDBLEND, 1.0f, 255},
        StretchCase{"inside the viewport", 210, 210, 74, 46, plat::ALPHABLEND, 1.0f, 255, 200, 200,
                    100, 100},
        StretchCase{"cut by the viewport", 180, 180, 74, 46, plat::ALPHABLEND, 1.0f, 255, 200, 200,
                    100, 100},
        StretchCase{"off the frame, cut by the viewport", -20, 180, 74, 46, plat::ALPHABLEND, 1.0f,
                    255, 0, 200, 30, 100}),
    [](const auto& info) {
      std::string n = info.param.Name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A smooth stretch is kept while frames draw it, whatever its size: a backdrop wider
// than the frame drawn every frame (the menu's foreground) is made once, not at each
// draw. The first frame that does not draw a stretch lets it go though the image lives
// on, and a new stretch past the bound first lets go of those the frame being drawn
// has not drawn, so that a screen's stretches are not held beside the next screen's.
TEST_F(GfxTest, KeptStretchesLiveWhileFramesDrawThem) {
  using plat::gfx::KeptStretchBytes;
  const ImagePtr img = plat::LoadImage(Solid(37, 23, Argb(200, 100, 0)), plat::FILTEREDIMAGE);
  const ImagePtr next = plat::LoadImage(Solid(37, 23, Argb(0, 90, 180)), plat::FILTEREDIMAGE);
  const std::size_t one = 74 * 46 * 4;
  // Drawn at once, as in a window: an offscreen frame nobody reads makes no stretch.
  plat::gfx::EndDeferring();
  plat::Flip();  // whatever an earlier test left drawn is let go
  ASSERT_EQ(KeptStretchBytes(), 0u);
  for (int frame = 0; frame < 2; ++frame) {
    plat::DrawImageRect(img, 100, 100, 74, 46);
    EXPECT_EQ(KeptStretchBytes(), one) << "frame " << frame;
    plat::Flip();
  }
  EXPECT_EQ(KeptStretchBytes(), one) << "drawn by the frame just shown";
  plat::Flip();
  EXPECT_EQ(KeptStretchBytes(), 0u) << "a frame that did not draw it";

  // A backdrop far larger than the frame, off it on the left, drawn twice a frame.
  const int w = 2000, h = 900;
  const std::size_t big = std::size_t(w) * h * 4;
  ASSERT_GT(big, plat::gfx::KEPT_STRETCH_LIMIT);
  const SDL_Surface* made = nullptr;
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    plat::Cls();
    plat::DrawImageRect(img, -600, -100, float(w), float(h));
    plat::DrawImageRect(img, -700, -100, float(w), float(h));
    EXPECT_EQ(KeptStretchBytes(), big) << "not kept: stretched again at each draw";
    const SDL_Surface* kept = plat::gfx::StretchedFrame(*img, 0, w, h);
    if (frame == 0) made = kept;
    EXPECT_EQ(kept, made) << "made again";
    EXPECT_EQ(At(400, 300), Argb(200, 100, 0));
    plat::Flip();
  }

  // The next screen's backdrop: the last screen's goes before it is made.
  plat::DrawImageRect(next, -600, -100, float(w), float(h));
  EXPECT_EQ(KeptStretchBytes(), big) << "held beside the last screen's";
  EXPECT_EQ(At(400, 300), Argb(0, 90, 180));
  // Both drawn by one frame: both kept, in this frame and the next.
  for (int frame = 0; frame < 2; ++frame) {
    plat::DrawImageRect(img, -600, -100, float(w), float(h));
    plat::DrawImageRect(next, -600, -100, float(w), float(h));
    EXPECT_EQ(KeptStretchBytes(), 2 * big) << "frame " << frame;
    plat::Flip();
  }
  plat::Flip();
  EXPECT_EQ(KeptStretchBytes(), 0u);
}

TEST_F(GfxTest, RotatedRectangleCoversTheTurnedArea) {
  plat::SetColor(0, 255, 0);
  plat::SetRotation(90);
  plat::DrawRect(400, 300, 40, 10);  // turns to 10 wide, 40 tall, left of x 400
  EXPECT_EQ(At(395, 330), Argb(0, 255, 0));
  EXPECT_EQ(At(405, 305), Argb(0, 0, 0));
  EXPECT_EQ(At(395, 345), Argb(0, 0, 0));
}

// ---- Viewport ----

TEST_F(GfxTest, ViewportClipsEveryKindOfDrawing) {
  Fill(10, 10, 10);
  plat::SetViewport(100, 100, 50, 40);
  plat::SetClsColor(0, 0, 0);
  plat::Cls();
  EXPECT_EQ(At(100, 100), Argb(0, 0, 0));
  EXPECT_EQ(At(99, 100), Argb(10, 10, 10)) << "Cls stays inside the viewport";

  plat::SetColor(255, 255, 255);
  plat::DrawRect(0, 0, 800, 600);
  EXPECT_EQ(At(149, 139), Argb(255, 255, 255));
  EXPECT_EQ(At(150, 139), Argb(10, 10, 10));
  EXPECT_EQ(At(149, 140), Argb(10, 10, 10));

  plat::SetViewport(200, 200, 5, 5);
  plat::DrawImage(Halves(), 198, 198);
  plat::DrawLine(190, 210, 220, 210);
  EXPECT_EQ(At(204, 204), Argb(255, 0, 0));
  EXPECT_EQ(At(205, 204), Argb(10, 10, 10));
  EXPECT_EQ(At(199, 199), Argb(10, 10, 10));
  EXPECT_EQ(At(210, 210), Argb(10, 10, 10));

  // A viewport with no area draws nothing at all.
  plat::SetViewport(300, 300, -5, 10);
  plat::DrawRect(0, 0, 800, 600);
  EXPECT_EQ(At(300, 300), Argb(10, 10, 10));

  plat::ResetDrawState();
  int x, y, w, h;
  plat::GetViewport(x, y, w, h);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, 800, 600}));
}

// ---- Lines and points ----

struct LineCase {
  int X1, Y1, X2, Y2;
  int Pixels;  // lit with the last pixel included
};
class LineTest : public GfxTest, public ::testing::WithParamInterface<LineCase> {
 protected:
  static int Lit() {
    auto f = plat::GrabPixmap(0, 0, 800, 600);
    int n = 0;
    for (uint32_t p : f->Pixels) n += (p & 0xFFFFFF) != 0;
    return n;
  }
};

TEST_P(LineTest, IncludesItsLastPixelUnlessAskedNotTo) {
  const LineCase& c = GetParam();
  plat::DrawLine(float(c.X1), float(c.Y1), float(c.X2), float(c.Y2));
  EXPECT_EQ(Lit(), c.Pixels);
  EXPECT_EQ(At(c.X1, c.Y1), Argb(255, 255, 255));
  EXPECT_EQ(At(c.X2, c.Y2), Argb(255, 255, 255));
  plat::Cls();
  plat::DrawLine(float(c.X1), float(c.Y1), float(c.X2), float(c.Y2), false);
  EXPECT_EQ(Lit(), c.Pixels - 1);
  if (c.Pixels > 1) {
    EXPECT_EQ(At(c.X2, c.Y2), Argb(0, 0, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTest,
                         ::testing::Values(LineCase{10, 10, 20, 10, 11},
                                           LineCase{20, 10, 10, 10, 11}, LineCase{5, 5, 5, 0, 6},
                                           LineCase{0, 0, 7, 7, 8}, LineCase{30, 30, 20, 25, 11},
                                           LineCase{50, 50, 50, 50, 1},
                                           LineCase{0, 599, 3, 596, 4}));

TEST_F(GfxTest, LinesMeetingAtACornerBlendEachPixelOnce) {
  Fill(200, 200, 200);
  plat::SetColor(0, 0, 0);
  plat::SetAlpha(0.5f);
  // A ring drawn as four lines that share no pixel.
  plat::DrawLine(10, 10, 20, 10);
  plat::DrawLine(20, 11, 20, 20);
  plat::DrawLine(19, 20, 10, 20);
  plat::DrawLine(10, 19, 10, 11);
  for (auto [x, y] : {std::pair{10, 10}, {15, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 15}})
    EXPECT_TRUE(Near(At(x, y), 100, 100, 100)) << x << "," << y;
  EXPECT_EQ(At(15, 15), Argb(200, 200, 200));
}

TEST_F(GfxTest, PlotAndOvalUseTheColour) {
  plat::SetColor(1, 2, 3);
  plat::Plot(7, 8);
  EXPECT_EQ(At(7, 8), Argb(1, 2, 3));
  EXPECT_EQ(At(8, 8), Argb(0, 0, 0));
  plat::DrawOval(100, 100, 20, 10);
  EXPECT_EQ(At(110, 105), Argb(1, 2, 3));
  EXPECT_EQ(At(100, 100), Argb(0, 0, 0)) << "the box's corner lies outside the oval";
}

// ---- Collisions ----

// 10 x 10, opaque only in the 4 x 4 square at (3, 3).
ImagePtr Dot() {
  auto p = plat::CreatePixmap(10, 10);
  for (int y = 3; y < 7; ++y)
    for (int x = 3; x < 7; ++x) p->WritePixel(x, y, Argb(255, 255, 255, 40));
  return plat::LoadImage(p);
}

struct CollideCase {
  int Bx, By;
  bool MidB;  // b's handle at its centre
  bool Hit;
};
class CollideTest : public ::testing::TestWithParam<CollideCase> {};

TEST_P(CollideTest, OnlyOpaquePixelsTouch) {
  const CollideCase& c = GetParam();
  ImagePtr a = Dot(), b = Dot();
  if (c.MidB) plat::MidHandleImage(b);
  EXPECT_EQ(plat::ImagesCollide(a, 100, 100, 0, b, c.Bx, c.By, 0), c.Hit);
  EXPECT_EQ(plat::ImagesCollide(b, c.Bx, c.By, 0, a, 100, 100, 0), c.Hit);
}

INSTANTIATE_TEST_SUITE_P(Positions, CollideTest,
                         ::testing::Values(CollideCase{100, 100, false, true},  // on top
                                           CollideCase{103, 103, false, true},  // corners touch
                                           CollideCase{104, 100, false,
                                                       false},  // boxes overlap, dots don't
                                           CollideCase{100, 106, false, false},
                                           CollideCase{200, 100, false, false},  // far apart
                                           CollideCase{105, 105, true, true},    // centre handle
                                           CollideCase{109, 105, true, false}));

TEST(Collide, MissingImageOrFrameNeverCollides) {
  ImagePtr a = Dot();
  EXPECT_FALSE(plat::ImagesCollide(a, 0, 0, 0, nullptr, 0, 0, 0));
  EXPECT_FALSE(plat::ImagesCollide(a, 0, 0, 1, a, 0, 0, 0));
}

// ---- Pixmaps ----

TEST_F(GfxTest, GrabbedPixmapDrawsBackTheSame) {
  ImagePtr img = plat::LoadAnimImage(Sheet(), 10, 8, 0, 6);
  for (int f = 0; f < 6; ++f) plat::DrawImage(img, float(50 + f * 10), 60, f);
  auto grab = plat::GrabPixmap(50, 60, 60, 8);
  ASSERT_TRUE(grab);
  EXPECT_EQ(grab->ReadPixel(25, 3), Argb(2 * 40, 200 - 2 * 30, 77));
  plat::DrawPixmap(grab, 300, 400);
  EXPECT_EQ(plat::GrabPixmap(300, 400, 60, 8)->Pixels, grab->Pixels);
  EXPECT_EQ(At(300, 408), Argb(0, 0, 0));

  // Outside the surface there is nothing to grab.
  auto edge = plat::GrabPixmap(795, 595, 10, 10);
  EXPECT_EQ(edge->ReadPixel(0, 0), Argb(0, 0, 0));
  EXPECT_EQ(edge->ReadPixel(9, 9), 0u);
  EXPECT_FALSE(plat::GrabPixmap(0, 0, 0, 5));
}

TEST(Pixmap, EditsStayInsideAndImagesKeepTheirOwnCopy) {
  auto p = plat::CreatePixmap(3, 2);
  plat::WritePixel(p, 2, 1, 0x12345678u);
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}})
    plat::WritePixel(p, x, y, 0xFFFFFFFFu);
  EXPECT_EQ(plat::ReadPixel(p, 2, 1), 0x12345678u);
  EXPECT_EQ(plat::ReadPixel(p, 3, 1), 0u);
  EXPECT_EQ(std::count(p->Pixels.begin(), p->Pixels.end(), 0xFFFFFFFFu), 0);
  ImagePtr img = plat::LoadImage(p);
  plat::WritePixel(p, 2, 1, 0);
  EXPECT_EQ(img->Frames[0]->ReadPixel(2, 1), 0x12345678u);
  EXPECT_FALSE(plat::CreatePixmap(-4, 10));
  EXPECT_FALSE(plat::CreatePixmap(1, plat::MAX_PIXMAP_SIDE + 1));
  EXPECT_EQ(plat::TPixmap(-4, 10).Pixels.size(), 0u);
}

TEST_F(GfxTest, LockedImageShowsEditsAfterUnlock) {
  ImagePtr img = plat::LoadImage(Solid(4, 4, Argb(10, 20, 30)));
  plat::DrawImage(img, 0, 0);
  plat::LockImage(img)->WritePixel(1, 1, Argb(40, 50, 60));
  plat::UnlockImage(img);
  plat::DrawImage(img, 0, 0);
  EXPECT_EQ(At(1, 1), Argb(40, 50, 60));
}

}  // namespace

}  // namespace graphics_draw_test
