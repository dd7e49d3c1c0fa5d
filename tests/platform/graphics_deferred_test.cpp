// A window drawn in memory keeps each frame's calls and rasterises them at Flip,
// skipping a frame that repeats the last one; an offscreen frame keeps them until it
// is read. Every frame must show exactly what drawing the same calls at once shows,
// and only true repeats may be skipped.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "graphics_fixture.h"
#include "platform/gfx_internal.h"
#include "support/test_support.h"

namespace graphics_deferred_test {

using namespace gtest_gfx;

namespace {

// What a case draws with, made afresh for each run so both runs start alike.
struct TScene {
  plat::ImagePtr Strip;  // 2 frames of 4 x 4, red then green
  plat::ImagePtr Grab;   // filled from the frame by GrabImage
  plat::PixmapPtr Pix;
  plat::FontPtr Font;
  plat::PixmapPtr Seen;  // read back in the middle of a frame
  plat::ImagePtr Late;   // loaded from a file: decoded when first drawn
};

TScene Make_Scene() {
  TScene s;
  auto strip = plat::CreatePixmap(8, 4);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 4; ++y) strip->WritePixel(x, y, x < 4 ? Argb(255, 0, 0) : Argb(0, 255, 0));
  s.Strip = plat::LoadAnimImage(strip, 4, 4, 0, 2);
  s.Grab = plat::CreateImage(6, 6);
  s.Pix = Solid(5, 5, Argb(0, 0, 255, 200));
  std::ifstream f(qtest::BinaryDir() + "/fonts/f1.ttf", std::ios::binary);
  const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(f), {});
  s.Font = plat::LoadImageFont(bytes, 16);
  static const qtest::TempDir dir;
  auto late = plat::CreatePixmap(5, 3);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 3; ++y) late->WritePixel(x, y, Argb(30 * x, 200, 60 * y));
  plat::SavePixmapPNG(late, dir / "late.png");
  s.Late = plat::LoadImage(dir / "late.png");
  return s;
}

void Clear_Grey() {
  plat::SetViewport(0, 0, 800, 600);
  plat::SetClsColor(40, 40, 40);
  plat::Cls();
}

struct TDeferCase {
  const char* Name;
  int Frames;
  // Frame f's drawing, and any change made after its Flip.
  std::function<void(TScene&, int)> Draw;
  // Per frame: R rasterised, S skipped as a repeat of the last frame, ? either.
  const char* Rastered;
};

const TDeferCase kCases[] = {
    {"RepeatedFrameIsSkipped", 4,
     [](TScene& s, int) {
       Clear_Grey();
       plat::SetColor(255, 255, 255);
       plat::DrawImage(s.Strip, 10, 10, 1);
       plat::SetScale(2, 2);
       plat::DrawImage(s.Strip, 30, 10, 0);
       plat::SetScale(1, 1);
       plat::DrawRect(50, 50, 10, 10);
     },
     "RSSS"},
    {"MovedOrRecolouredOrNewTextIsDrawn", 5,
     [](TScene& s, int f) {
       Clear_Grey();
       plat::SetColor(255, f == 2 ? 128 : 255, 255);
       plat::DrawImage(s.Strip, f == 1 ? 11.0f : 10.0f, 10, f == 3 ? 0 : 1);
       plat::SetImageFont(s.Font);
       plat::DrawText(f == 4 ? "Rain." : "Rain!", 100, 100);
     },
     "RRRRR"},
    // Drifting a tenth of a pixel a frame, the image lands on the same pixel five
    // times, then on the next; its alpha rounds to the same byte throughout.
    {"DriftWithinAPixelIsSkipped", 7,
     [](TScene& s, int f) {
       Clear_Grey();
       plat::SetAlpha(0.5f + 0.0005f * float(f));
       plat::DrawImage(s.Strip, 10.0f + 0.1f * float(f), 10, 1);
       plat::SetAlpha(1);
     },
     "RSSSSRS"},
    {"PixmapEditedBetweenFramesIsDrawn", 3,
     [](TScene& s, int f) {
       Clear_Grey();
       plat::DrawPixmap(s.Pix, 20, 20);
       if (f == 0) s.Pix->WritePixel(2, 2, Argb(255, 255, 0));  // after it was drawn
     },
     "RRS"},
    {"ImageEditedThroughLockIsDrawn", 3,
     [](TScene& s, int f) {
       Clear_Grey();
       plat::DrawImage(s.Strip, 10, 10, 0);
       if (f == 0) {
         plat::LockImage(s.Strip, 0)->WritePixel(1, 1, Argb(0, 0, 255));
         plat::UnlockImage(s.Strip, 0);
       }
     },
     "RRS"},
    {"ImageEditedInTheMiddleOfAFrame", 2,
     [](TScene& s, int f) {
       Clear_Grey();
       plat::DrawImage(s.Strip, 10, 10, 0);  // drawn red
       if (f == 0) {
         plat::LockImage(s.Strip, 0)->WritePixel(1, 1, Argb(0, 0, 255));
         plat::UnlockImage(s.Strip, 0);
       }
       plat::DrawImage(s.Strip, 40, 10, 0);  // drawn with the blue pixel
     },
     "RR"},
    {"HandleMovedBetweenFramesIsDrawn", 3,
     [](TScene& s, int f) {
       Clear_Grey();
       plat::DrawImage(s.Strip, 10, 10, 1);
       if (f == 0) plat::SetImageHandle(s.Strip, 2, 2);
     },
     "RRS"},
    // The picture's pixels arrive with its first drawing, in frame 1: a change of its
    // pixels, so frame 1 is not the last frame a repeat is told from, and frame 2 is
    // drawn too.
    {"PictureDecodedWhenFirstDrawnIsDrawn", 4,
     [](TScene& s, int f) {
       Clear_Grey();
       plat::DrawRect(50, 50, 10, 10);
       if (f >= 1) plat::DrawImage(s.Late, 10, 10);
     },
     "RRRS"},
    {"GrabbedImageIsDrawnWithItsNewPixels", 4,
     [](TScene& s, int f) {
       Clear_Grey();
       plat::SetColor(0, 200 + 20 * (f % 2), 0);
       plat::DrawRect(100, 100, 6, 6);
       plat::SetColor(255, 255, 255);
       if (f == 1) plat::GrabImage(s.Grab, 100, 100);  // reads this frame so far
       plat::DrawImage(s.Grab, 200, 200);
     },
     "RRRR"},
    {"ReadInTheMiddleOfAFrameSeesItsDrawing", 3,
     [](TScene& s, int) {
       Clear_Grey();
       plat::SetColor(0, 0, 250);
       plat::DrawRect(5, 5, 3, 3);
       s.Seen = plat::GrabPixmap(5, 5, 1, 1);
       plat::SetColor(250, 0, 0);
       plat::DrawRect(6, 6, 3, 3);
     },
     "RRR"},
    // No clear: each frame's translucent square darkens the last frame's until the
    // pixels stop changing; only then may a repeat be skipped.
    {"TranslucentLayerOverTheLastFrameSettlesFirst", 12,
     [](TScene&, int f) {
       if (f == 0) Clear_Grey();
       plat::SetColor(0, 0, 0);
       plat::SetAlpha(0.5f);
       plat::DrawRect(0, 0, 100, 100);
       plat::SetAlpha(1);
       plat::SetColor(255, 255, 255);
     },
     "RR???????SSS"},
};

class DeferredFrameTest : public GfxTest, public ::testing::WithParamInterface<TDeferCase> {
 protected:
  void TearDown() override {
    plat::gfx::EndDeferring();
    GfxTest::TearDown();
  }
  enum TMode { AT_ONCE, KEPT, LAZY, LAZY_READ_LAST };
  // Every frame as Flip left it, drawn at once, kept until Flip, or kept until read
  // (offscreen; LAZY_READ_LAST reads only the last frame).
  std::vector<plat::PixmapPtr> Run(TMode mode, std::string* rastered,
                                   std::vector<plat::PixmapPtr>* seen) {
    const TDeferCase& c = GetParam();
    TScene scene = Make_Scene();
    plat::gfx::EndDeferring();
    plat::ResetDrawState();
    Fill(0, 0, 0);
    plat::ResetDrawState();
    if (mode == KEPT) plat::gfx::BeginDeferring();
    if (mode == LAZY || mode == LAZY_READ_LAST) plat::gfx::BeginLazyFrames();
    std::vector<plat::PixmapPtr> frames;
    for (int f = 0; f < c.Frames; ++f) {
      const int before = plat::gfx::DeferredRasters();
      c.Draw(scene, f);
      plat::Flip();
      if (mode == LAZY_READ_LAST && f + 1 < c.Frames) {
        frames.push_back(nullptr);
        seen->push_back(scene.Seen);
        continue;
      }
      frames.push_back(plat::GrabFrame());
      if (rastered) *rastered += plat::gfx::DeferredRasters() > before ? 'R' : 'S';
      seen->push_back(scene.Seen);
    }
    plat::gfx::EndDeferring();
    return frames;
  }
};

TEST_P(DeferredFrameTest, ShowsWhatDrawingAtOnceShowsAndSkipsOnlyRepeats) {
  const TDeferCase& c = GetParam();
  std::vector<plat::PixmapPtr> seenAtOnce, seenKept;
  const auto atOnce = Run(AT_ONCE, nullptr, &seenAtOnce);
  std::string rastered;
  const auto kept = Run(KEPT, &rastered, &seenKept);
  ASSERT_EQ(kept.size(), atOnce.size());
  for (std::size_t f = 0; f < kept.size(); ++f) {
    ASSERT_TRUE(kept[f] && atOnce[f]);
    EXPECT_EQ(kept[f]->Pixels, atOnce[f]->Pixels) << "frame " << f;
    if (seenAtOnce[f]) {
      ASSERT_TRUE(seenKept[f]);
      EXPECT_EQ(seenKept[f]->Pixels, seenAtOnce[f]->Pixels) << "read back in frame " << f;
    }
  }
  const std::string want = c.Rastered;
  ASSERT_EQ(rastered.size(), want.size());
  for (std::size_t f = 0; f < want.size(); ++f) {
    if (want[f] == '?') continue;
    EXPECT_EQ(rastered[f], want[f]) << "frame " << f << " of " << rastered;
  }
}

// Offscreen, frames are rasterised only when read: read after every Flip, or only
// at the end (the frames before, unread, count only where no clear covers them).
TEST_P(DeferredFrameTest, LazyFramesShowWhatDrawingAtOnceShows) {
  std::vector<plat::PixmapPtr> seenAtOnce, seenEach, seenLast;
  const auto atOnce = Run(AT_ONCE, nullptr, &seenAtOnce);
  const auto each = Run(LAZY, nullptr, &seenEach);
  const auto last = Run(LAZY_READ_LAST, nullptr, &seenLast);
  ASSERT_EQ(each.size(), atOnce.size());
  ASSERT_EQ(last.size(), atOnce.size());
  for (std::size_t f = 0; f < atOnce.size(); ++f) {
    ASSERT_TRUE(each[f] && atOnce[f]);
    EXPECT_EQ(each[f]->Pixels, atOnce[f]->Pixels) << "frame " << f;
    if (seenAtOnce[f]) {
      ASSERT_TRUE(seenEach[f] && seenLast[f]);
      EXPECT_EQ(seenEach[f]->Pixels, seenAtOnce[f]->Pixels) << "read back in frame " << f;
      EXPECT_EQ(seenLast[f]->Pixels, seenAtOnce[f]->Pixels) << "read back in frame " << f;
    }
  }
  ASSERT_TRUE(last.back());
  EXPECT_EQ(last.back()->Pixels, atOnce.back()->Pixels) << "the last frame, read alone";
}

INSTANTIATE_TEST_SUITE_P(Frames, DeferredFrameTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The game's drawing state is its own: a frame rasterised at Flip leaves colour,
// alpha, blend, scale, viewport and font as the game last set them.
class DeferredStateTest : public GfxTest {};

TEST_F(DeferredStateTest, FrameRasterisedAtFlipLeavesTheDrawingStateAsSet) {
  TScene scene = Make_Scene();
  plat::gfx::BeginDeferring();
  plat::SetImageFont(scene.Font);
  plat::SetColor(1, 2, 3);
  plat::SetAlpha(0.25f);
  plat::SetBlend(plat::LIGHTBLEND);
  plat::SetScale(2, 3);
  plat::SetViewport(5, 6, 7, 8);
  plat::SetImageFont(nullptr);
  plat::DrawText("x", 0, 0);
  plat::SetImageFont(scene.Font);
  plat::Flip();
  plat::gfx::EndDeferring();
  int r, g, b, x, y, w, h;
  float sx, sy;
  plat::GetColor(r, g, b);
  plat::GetScale(sx, sy);
  plat::GetViewport(x, y, w, h);
  EXPECT_EQ(r * 10000 + g * 100 + b, 10203);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.25f);
  EXPECT_EQ(plat::GetBlend(), plat::LIGHTBLEND);
  EXPECT_FLOAT_EQ(sx * 10 + sy, 23.0f);
  EXPECT_EQ(x * 1000000 + y * 10000 + w * 100 + h, 5060708);
  EXPECT_EQ(plat::GetImageFont(), scene.Font);
}

// Drivers that rasterise on the CPU get the frame drawn in memory; GPUs keep theirs.
struct TDriverCase {
  const char* Sdl;
  const char* Gl;
  bool Software;
};

class DriverTest : public ::testing::TestWithParam<TDriverCase> {};

TEST_P(DriverTest, SoftwareDriversAreKnownByName) {
  const TDriverCase& c = GetParam();
  EXPECT_EQ(plat::gfx::IsSoftwareDriver(c.Sdl, c.Gl), c.Software) << c.Sdl << " / " << c.Gl;
}

INSTANTIATE_TEST_SUITE_P(
    Names, DriverTest,
    ::testing::Values(TDriverCase{"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
                      TDriverCase{"opengl", "softpipe", true},
                      TDriverCase{"opengl", "Software Rasterizer", true},
                      TDriverCase{"opengles2", "Google SwiftShader", true},
                      TDriverCase{"opengl", "GDI Generic", true},
                      TDriverCase{"opengl", "Apple Software Renderer", true},
                      TDriverCase{"software", "", true},
                      TDriverCase{"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                      TDriverCase{"opengl", "NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
                      TDriverCase{"opengl", "AMD Radeon RX 580 (polaris10, LLVM 15.0.6)", false},
                      TDriverCase{"opengl", "virgl (Mesa)", false},
                      TDriverCase{"opengl", "", false}, TDriverCase{"direct3d11", "", false}));

}  // namespace

}  // namespace graphics_deferred_test
