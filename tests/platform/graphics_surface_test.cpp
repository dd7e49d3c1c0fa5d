// PNG files, the surface's life and Flip.
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "graphics_fixture.h"
#include "platform/harness.h"
#include "platform/stream.h"
#include "support/test_support.h"

namespace graphics_surface_test {

using namespace gtest_gfx;

namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::string s = qtest::ReadTextFile(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

plat::PixmapPtr Gradient() {
  auto p = plat::CreatePixmap(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) p->WritePixel(x, y, Argb(x * 30, y * 50, 99, (x * 40 + y) & 255));
  return p;
}

TEST(Png, SavedPixmapLoadsBackExactly) {
  qtest::TempDir dir;
  auto p = Gradient();
  ASSERT_TRUE(plat::SavePixmapPNG(p, dir / "g.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "g.png.part"));
  auto back = plat::LoadPixmap(dir / "g.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width, 7);
  EXPECT_EQ(back->Pixels, p->Pixels);

  // The same bytes through the embedded-data protocol.
  static std::vector<uint8_t> bytes = FileBytes(dir / "g.png");
  plat::RegisterIncbin("gfxtest/g.png", bytes.data(), bytes.size());
  auto img = plat::LoadAnimImage("incbin::gfxtest/g.png", 1, 5, 2, 3);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->Frames[0]->ReadPixel(0, 4), p->ReadPixel(2, 4));
}

TEST(Png, DamagedFilesAreRefusedWithAReason) {
  qtest::TempDir dir;
  ASSERT_TRUE(plat::SavePixmapPNG(Gradient(), dir / "g.png"));
  std::vector<uint8_t> good = FileBytes(dir / "g.png");

  std::vector<std::vector<uint8_t>> bad = {
      {},
      {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'},
      std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)),  // cut short
  };
  // A well-formed header claiming a 100000 x 100000 image.
  std::vector<uint8_t> huge(good.begin(), good.end());
  auto put32 = [&](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) huge[at + i] = uint8_t(v >> (24 - 8 * i));
  };
  put32(16, 100000);
  put32(20, 100000);
  put32(29, uint32_t(crc32(0, huge.data() + 12, 17)));
  bad.push_back(huge);

  // Headers that ask for a large buffer, and chunks that claim more than the file
  // holds, are refused before anything is made at their size.
  auto chunk = [](std::vector<uint8_t>& png, const char* type, std::vector<uint8_t> body,
                  uint32_t claimed) {
    std::vector<uint8_t> c = {uint8_t(claimed >> 24), uint8_t(claimed >> 16), uint8_t(claimed >> 8),
                              uint8_t(claimed)};
    c.insert(c.end(), type, type + 4);
    c.insert(c.end(), body.begin(), body.end());
    const uint32_t crc = uint32_t(crc32(0, c.data() + 4, uInt(4 + body.size())));
    for (int i = 0; i < 4; ++i) c.push_back(uint8_t(crc >> (24 - 8 * i)));
    png.insert(png.end(), c.begin(), c.end());
  };
  const std::vector<uint8_t> signature(good.begin(), good.begin() + 8);
  auto header = [&](uint32_t w, uint32_t h) {
    std::vector<uint8_t> png = signature;
    chunk(png, "IHDR",
          {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 24),
           uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h), 8, 6, 0, 0, 0},
          13);
    return png;
  };
  std::vector<uint8_t> giant = header(16384, 16384);  // 1 GiB of pixels from a few bytes
  chunk(giant, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}, 8);
  chunk(giant, "IEND", {}, 0);
  EXPECT_LE(giant.size(), 68u);
  bad.push_back(giant);
  std::vector<uint8_t> text = header(1, 1);  // a text chunk claiming 2 GB
  chunk(text, "tEXt", {'a', 0}, 0x7FFFFFF0u);
  bad.push_back(text);
  std::vector<uint8_t> noEnd = header(1, 1);  // chunk list cut inside a chunk
  noEnd.resize(noEnd.size() - 3);
  bad.push_back(noEnd);

  for (std::size_t i = 0; i < bad.size(); ++i) {
    EXPECT_FALSE(plat::LoadPixmapPNG(bad[i].data(), bad[i].size())) << i;
    EXPECT_FALSE(plat::LastGraphicsError().empty()) << i;
  }
  // Refused by the sizes alone, before libpng makes any buffer.
  EXPECT_FALSE(plat::LoadPixmapPNG(giant.data(), giant.size()));
  EXPECT_NE(plat::LastGraphicsError().find("too little pixel data"), std::string::npos);
  EXPECT_FALSE(plat::LoadPixmapPNG(text.data(), text.size()));
  EXPECT_NE(plat::LastGraphicsError().find("runs past the end"), std::string::npos);
  EXPECT_FALSE(plat::LoadPixmap(dir / "missing.png"));
  EXPECT_FALSE(plat::LoadImage(dir / "missing.png"));
  EXPECT_FALSE(plat::SavePixmapPNG(Gradient(), dir / "no-folder/g.png"));
}

// A picture is checked when it is loaded and decoded when first drawn. One whose
// header and chunks pass but whose pixel data is damaged loads with its size and
// frames, draws nothing when its decoding fails, and is named with the reason.
struct LateDamage {
  const char* Case;
  bool BreakDeflate;  // the pixel data no longer inflates (its chunk's CRC made to match)
  bool Strip;         // loaded as a strip of three 1 x 5 cells
};

class PngDamagedInItsPixels : public GfxTest, public ::testing::WithParamInterface<LateDamage> {};

TEST_P(PngDamagedInItsPixels, LoadsThenDrawsNothingAndSaysWhy) {
  const LateDamage& c = GetParam();
  qtest::TempDir dir;
  ASSERT_TRUE(plat::SavePixmapPNG(Gradient(), dir / "g.png"));
  std::vector<uint8_t> png = FileBytes(dir / "g.png");
  std::size_t at = 8;  // the IDAT chunk
  while (at + 8 <= png.size() && std::memcmp(png.data() + at + 4, "IDAT", 4) != 0)
    at += 12 + (std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16 |
                std::size_t(png[at + 2]) << 8 | png[at + 3]);
  ASSERT_LT(at + 8, png.size());
  const std::size_t len = std::size_t(png[at + 2]) << 8 | png[at + 3];
  uint8_t* data = png.data() + at + 8;
  if (c.BreakDeflate) {
    for (std::size_t i = 2; i < len; ++i) data[i] = 0xFF;  // block type 3 does not exist
    const uint32_t crc = uint32_t(crc32(0, png.data() + at + 4, uInt(4 + len)));
    for (int i = 0; i < 4; ++i) data[len + i] = uint8_t(crc >> (24 - 8 * i));
  } else {
    data[len] ^= 0x5A;  // the chunk's CRC
  }
  const std::string path = dir / "bad.png";
  std::filesystem::remove(dir / "g.png");
  qtest::WriteTextFile(path, std::string(png.begin(), png.end()));

  const plat::ImagePtr img = c.Strip ? plat::LoadAnimImage(path, 1, 5, 2, 3) : plat::LoadImage(path);
  ASSERT_TRUE(img) << plat::LastGraphicsError();
  EXPECT_EQ(img->Width, c.Strip ? 1 : 7);
  EXPECT_EQ(img->Height, 5);
  EXPECT_EQ(img->FrameCount(), c.Strip ? 3 : 1);

  Fill(40, 50, 60);
  testing::internal::CaptureStderr();
  plat::SetScale(3, 3);  // through a texture
  plat::DrawImage(img, 100, 100, c.Strip ? 2 : 0);
  plat::SetScale(1, 1);  // and blitted
  plat::DrawImage(img, 10, 10, 0);
  plat::Flip();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("The picture " + path + " cannot be decoded: "), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "named once: " << err;
  EXPECT_TRUE(Near(At(10, 10), 40, 50, 60));
  EXPECT_TRUE(Near(At(101, 101), 40, 50, 60));
  ASSERT_EQ(img->Frames.size(), c.Strip ? 3u : 1u);
  for (std::size_t f = 0; f < img->Frames.size(); ++f) {
    EXPECT_EQ(img->Frames[f]->Width, img->Width);
    EXPECT_EQ(img->Frames[f]->ReadPixel(0, 0), 0u) << "frame " << f << " is transparent";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PngDamagedInItsPixels,
                         ::testing::Values(LateDamage{"BrokenDeflate", true, false},
                                           LateDamage{"BrokenDeflateStrip", true, true},
                                           LateDamage{"WrongChecksum", false, false},
                                           LateDamage{"WrongChecksumStrip", false, true}),
                         [](const auto& info) { return std::string(info.param.Case); });

TEST(Surface, ImagesOutliveTheSurfaceThatDrewThem) {
  plat::UseOffscreen(true);
  plat::ResetGraphics();
  // Loaded before any surface exists.
  auto img = plat::LoadImage(Solid(4, 4, Argb(10, 200, 30)));
  plat::DrawImage(img, 0, 0);  // no surface: nothing happens
  EXPECT_FALSE(plat::GrabFrame());

  ASSERT_TRUE(plat::Graphics(320, 200));  // the launcher's window
  plat::DrawImage(img, 5, 5);
  EXPECT_EQ(plat::GrabPixmap(5, 5, 1, 1)->Pixels[0], Argb(10, 200, 30));
  ASSERT_TRUE(plat::Graphics(800, 600));  // the game's, in its place
  EXPECT_EQ(plat::GraphicsWidth(), 800);
  EXPECT_EQ(plat::GrabPixmap(5, 5, 1, 1)->Pixels[0], Argb(0, 0, 0));
  plat::DrawImage(img, 700, 500);
  EXPECT_EQ(plat::GrabPixmap(703, 503, 1, 1)->Pixels[0], Argb(10, 200, 30));

  plat::EndGraphics();
  EXPECT_FALSE(plat::GraphicsOpen());
  img.reset();  // its textures went with the old renderers
  EXPECT_FALSE(plat::Graphics(0, 600));
  plat::ResetGraphics();
}

TEST(Surface, OffscreenFlipCountsFramesWithoutWaiting) {
  plat::Harness_Reset();
  plat::UseOffscreen(true);
  plat::ResetGraphics();
  ASSERT_TRUE(plat::Graphics(800, 600, 0, 60));
  EXPECT_TRUE(plat::IsOffscreen());
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 30; ++i) {
    plat::SetClsColor(i, 0, 0);
    plat::Cls();
    plat::Flip();
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  start);
  EXPECT_EQ(plat::FlipCount(), 30);
  EXPECT_LT(ms.count(), 400) << "30 frames at 60 Hz would take 500 ms if paced";
  EXPECT_EQ(plat::GrabFrame()->ReadPixel(400, 300), Argb(29, 0, 0));

  qtest::TempDir dir;
  ASSERT_TRUE(plat::SaveScreenshot(dir / "shot.png"));
  EXPECT_EQ(plat::LoadPixmap(dir / "shot.png")->ReadPixel(0, 0), Argb(29, 0, 0));
  plat::ResetGraphics();
  EXPECT_EQ(plat::FlipCount(), 0);
  plat::Harness_Reset();
}

}  // namespace

}  // namespace graphics_surface_test
