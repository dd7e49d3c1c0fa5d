// The two PNG decoders: the quick one for pictures as the game's tools write them,
// and libpng for everything else. Files are built byte by byte here, so every row
// filter, colour type and kind of damage can be chosen; libpng is the reference.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx_internal.h"
#include "platform/graphics.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (24 - 8 * i)));
}

void Chunk(Bytes& png, const char* type, const Bytes& body) {
  Put32(png, uint32_t(body.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, uint32_t(crc32(0, png.data() + start, uInt(4 + body.size()))));
}

Bytes Deflate(const Bytes& raw, int windowBits = 15) {
  z_stream zs{};
  deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&zs, uLong(raw.size())));
  zs.next_in = const_cast<Bytef*>(raw.data());
  zs.avail_in = uInt(raw.size());
  zs.next_out = out.data();
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// How a test file differs from a plain, valid one.
struct Shape {
  int Colour = 6;          // 6 RGBA, 2 RGB
  int Filter = -1;         // every row's filter type; -1: row y uses y % 5
  int Pieces = 1;          // IDAT chunks the stream is split into
  int WindowBits = 15;     // the zlib window the stream declares
  int ExtraRows = 0;       // raw rows beyond the image (negative: missing)
  int BadFilterRow = -1;   // that row gets filter type 5
  bool BadCrc = false;     // the first IDAT's CRC is wrong
  bool BadAdler = false;   // the stream's Adler-32 is wrong
  const char* Extra = "";  // an ancillary chunk before IDAT
};

// A 61 x 23 picture of varied bytes (so every filter has work to do).
Bytes MakePng(const Shape& shape) {
  const uint32_t w = 61, h = 23;
  const int channels = shape.Colour == 6 ? 4 : 3;
  Bytes raw;
  uint32_t seed = 7;
  for (int y = 0; y < int(h) + shape.ExtraRows; ++y) {
    int filter = shape.Filter >= 0 ? shape.Filter : y % 5;
    if (y == shape.BadFilterRow) filter = 5;
    raw.push_back(uint8_t(filter));
    for (uint32_t i = 0; i < w * uint32_t(channels); ++i) {
      seed = seed * 1103515245u + 12345u;
      raw.push_back(uint8_t((i * 3 + uint32_t(y) * 7) ^ ((seed >> 16) & 0x1F)));
    }
  }
  Bytes stream = Deflate(raw, shape.WindowBits);
  if (shape.BadAdler) stream.back() ^= 0x01;

  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  Put32(ihdr, w);
  Put32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, uint8_t(shape.Colour), 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  if (*shape.Extra) Chunk(png, shape.Extra, {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1});
  const std::size_t piece = stream.size() / std::size_t(shape.Pieces) + 1;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    const std::size_t first = png.size();
    Chunk(png, "IDAT",
          Bytes(stream.begin() + long(at),
                stream.begin() + long(std::min(stream.size(), at + piece))));
    if (shape.BadCrc && at == 0) png.back() ^= 0x01;
    (void)first;
  }
  Chunk(png, "IEND", {});
  return png;
}

struct Case {
  const char* Name;
  Shape Png;
  bool Quick;  // the quick decoder takes it
};

const Case kCases[] = {
    {"rgba_every_filter", {}, true},
    {"rgba_none", {.Filter = 0}, true},
    {"rgba_sub", {.Filter = 1}, true},
    {"rgba_up", {.Filter = 2}, true},
    {"rgba_average", {.Filter = 3}, true},
    {"rgba_paeth", {.Filter = 4}, true},
    {"rgb_every_filter", {.Colour = 2}, true},
    {"rgb_paeth", {.Colour = 2, .Filter = 4}, true},
    {"stream_over_three_chunks", {.Pieces = 3}, true},
    // Left to libpng, which still decodes them.
    {"small_window", {.WindowBits = 9}, false},
    {"physical_size_chunk", {.Extra = "pHYs"}, false},
    // Damaged: libpng refuses them as it always has.
    {"rows_missing", {.ExtraRows = -1}, false},
    {"rows_left_over", {.ExtraRows = 1}, false},
    {"unknown_filter", {.BadFilterRow = 9}, false},
    {"chunk_crc", {.BadCrc = true}, false},
    {"stream_checksum", {.BadAdler = true}, false},
};

class PngDecode : public ::testing::TestWithParam<Case> {};
INSTANTIATE_TEST_SUITE_P(Files, PngDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(PngDecode, GivesWhatLibpngGives) {
  const Bytes png = MakePng(GetParam().Png);
  const plat::PixmapPtr quick = plat::png_detail::DecodeCommon(png.data(), png.size());
  const plat::PixmapPtr reference = plat::png_detail::DecodeLibpng(png.data(), png.size());
  const std::string referenceError = plat::LastGraphicsError();
  EXPECT_EQ(quick != nullptr, GetParam().Quick);
  if (quick) {
    ASSERT_TRUE(reference) << referenceError;
    EXPECT_EQ(quick->Width, reference->Width);
    EXPECT_EQ(quick->Height, reference->Height);
    EXPECT_EQ(quick->Pixels, reference->Pixels);
  }
  // The loaders' entry gives libpng's answer, its reason included, whichever path runs.
  const plat::PixmapPtr loaded = plat::LoadPixmapPNG(png.data(), png.size());
  ASSERT_EQ(loaded != nullptr, reference != nullptr) << plat::LastGraphicsError();
  if (loaded) {
    EXPECT_EQ(loaded->Pixels, reference->Pixels);
    EXPECT_EQ(plat::LastGraphicsError(), "");
  } else {
    EXPECT_EQ(plat::LastGraphicsError(), referenceError);
    EXPECT_NE(referenceError.find("damaged PNG image"), std::string::npos) << referenceError;
  }
}

TEST(PngDecode, SavedPixmapsTakeTheQuickPath) {
  // What the game's own writer makes of a picture large enough for the full window.
  plat::PixmapPtr p = plat::CreatePixmap(300, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 300; ++x)
      p->WritePixel(x, y, uint32_t((x * 7 + y) & 255) << 24 | uint32_t(x * y) & 0xFFFFFF);
  auto bank = std::make_shared<plat::TBank>();
  plat::StreamPtr s = plat::CreateBankStream(bank);
  ASSERT_TRUE(plat::SavePixmapPNG(p, *s));
  const plat::PixmapPtr quick = plat::png_detail::DecodeCommon(bank->Buf(), bank->Size());
  ASSERT_TRUE(quick);
  EXPECT_EQ(quick->Pixels, p->Pixels);
}

}  // namespace
