// Pixmaps and the PNG format.
#include <libdeflate.h>
#include <png.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/gfx_internal.h"

namespace plat {

namespace gfx {
std::string LastError;
}

const std::string& LastGraphicsError() {
  return gfx::LastError;
}

namespace {

bool SizeOk(int w, int h) {
  return w >= 1 && h >= 1 && w <= MAX_PIXMAP_SIDE && h <= MAX_PIXMAP_SIDE;
}

PixmapPtr Fail(const std::string& why) {
  gfx::LastError = why;
  return nullptr;
}

}  // namespace

uint32_t TPixmap::ReadPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
  return Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)];
}

void TPixmap::WritePixel(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return;
  Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)] = argb;
}

std::shared_ptr<TPixmap> TPixmap::Copy() const {
  return std::make_shared<TPixmap>(*this);
}

std::shared_ptr<TPixmap> TPixmap::Window(int x, int y, int w, int h) const {
  auto out = std::make_shared<TPixmap>(w, h);
  // Cutting a creature's sheet into its cells is a large part of entering a map: a
  // window inside the pixmap is copied row by row.
  if (x >= 0 && y >= 0 && out->Width == w && out->Height == h && int64_t(x) + w <= Width &&
      int64_t(y) + h <= Height) {
    for (int j = 0; j < h; ++j) {
      const uint32_t* from = Pixels.data() + std::size_t(y + j) * std::size_t(Width) + x;
      std::copy(from, from + w, out->Pixels.data() + std::size_t(j) * std::size_t(w));
    }
    return out;
  }
  for (int j = 0; j < out->Height; ++j)
    for (int i = 0; i < out->Width; ++i)
      out->Pixels[std::size_t(j) * out->Width + i] = ReadPixel(x + i, y + j);
  return out;
}

PixmapPtr CreatePixmap(int w, int h) {
  if (!SizeOk(w, h)) return nullptr;
  return std::make_shared<TPixmap>(w, h);
}

uint32_t ReadPixel(const PixmapPtr& p, int x, int y) {
  return p ? p->ReadPixel(x, y) : 0u;
}

void WritePixel(const PixmapPtr& p, int x, int y, uint32_t argb) {
  if (p) p->WritePixel(x, y, argb);
}

namespace {

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// What the chunk walk learns before libpng sees the file.
struct TPngLayout {
  uint32_t Width = 0, Height = 0;
  uint64_t CompressedPixels = 0;  // bytes of every IDAT chunk
  int BitsPerPixel = 0;
};

// Guard: libpng makes a chunk's buffer at the length the file claims before reading
// it (a 42-byte file could ask for 700 MB), and the pixel buffer is made from the
// header's size alone (a 68-byte file could ask for 1 GiB). Every chunk must lie
// inside the data, and the image must be one the compressed data present could
// produce: deflate never expands more than 1032 to 1.
bool WalkPngChunks(const uint8_t* data, std::size_t size, TPngLayout& out, std::string& why) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) {
    why = "not a PNG image: no PNG signature";
    return false;
  }
  std::size_t pos = 8;
  bool haveHeader = false;
  while (true) {
    if (size - pos < 12) {
      why = "damaged PNG image: cut short";
      return false;
    }
    const uint64_t len = Be32(data + pos);
    const uint8_t* type = data + pos + 4;
    if (len > 0x7FFFFFFFu || len > size - pos - 12) {
      why = "damaged PNG image: a chunk runs past the end of the data";
      return false;
    }
    const uint8_t* body = data + pos + 8;
    if (!haveHeader) {
      if (std::memcmp(type, "IHDR", 4) != 0 || len != 13) {
        why = "damaged PNG image: no header";
        return false;
      }
      out.Width = Be32(body);
      out.Height = Be32(body + 4);
      const int depth = body[8];
      const int channels[] = {1, 0, 3, 1, 2, 0, 4};
      const int colour = body[9];
      out.BitsPerPixel = colour <= 6 ? depth * channels[colour] : 0;
      haveHeader = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      out.CompressedPixels += len;
    }
    pos += std::size_t(len) + 12;
    if (std::memcmp(type, "IEND", 4) == 0) break;
  }
  if (out.BitsPerPixel <= 0) return true;  // libpng names the fault
  const uint64_t rowBytes = (uint64_t(out.Width) * uint64_t(out.BitsPerPixel) + 7) / 8;
  const uint64_t rawBytes = uint64_t(out.Height) * (rowBytes + 1);
  if (rawBytes > out.CompressedPixels * 1032 + 1024) {
    why = "damaged PNG image: too little pixel data for its size";
    return false;
  }
  return true;
}

}  // namespace

namespace png_detail {

namespace {

// The libdeflate decompressor of this thread, made on first use.
libdeflate_decompressor* Decompressor() {
  struct Holder {
    libdeflate_decompressor* D = libdeflate_alloc_decompressor();
    ~Holder() {
      if (D) libdeflate_free_decompressor(D);
    }
  };
  thread_local Holder holder;
  return holder.D;
}

// The predictor of filter 4: the one of left, up and up-left nearest to
// left + up - up-left, ties in that order.
inline uint8_t Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  const int ab = pa <= pb ? a : b;
  const int pab = pa <= pb ? pa : pb;
  return uint8_t(pab <= pc ? ab : c);
}

// Undoes one row's filter in place against the row above (zeros above the first);
// false on a filter type above 4. BPP is bytes per pixel, so the loops over a
// pixel's samples unroll.
template <int BPP>
bool UnfilterRow(int filter, uint8_t* x, const uint8_t* up, std::size_t n) {
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (std::size_t i = BPP; i < n; ++i) x[i] = uint8_t(x[i] + x[i - BPP]);
      return true;
    case 2:
      for (std::size_t i = 0; i < n; ++i) x[i] = uint8_t(x[i] + up[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < BPP; ++i) x[i] = uint8_t(x[i] + (up[i] >> 1));
      for (std::size_t i = BPP; i < n; ++i) x[i] = uint8_t(x[i] + ((x[i - BPP] + up[i]) >> 1));
      return true;
    case 4:
      for (std::size_t i = 0; i < BPP; ++i) x[i] = uint8_t(x[i] + up[i]);
      for (std::size_t i = BPP; i < n; ++i)
        x[i] = uint8_t(x[i] + Paeth(x[i - BPP], up[i], up[i - BPP]));
      return true;
    default:
      return false;
  }
}

#if defined(__SSE2__)
// Four-byte pixels, the game's own pictures: the samples of a pixel side by side in
// 16-bit lanes, one pixel after another (each depends on the one to its left).
inline __m128i Load4(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
}
inline void Store4(uint8_t* p, __m128i v) {
  const int32_t w = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
  std::memcpy(p, &w, 4);
}
inline __m128i Abs16(__m128i v) {
  return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}
inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

template <>
bool UnfilterRow<4>(int filter, uint8_t* x, const uint8_t* up, std::size_t n) {
  const __m128i low = _mm_set1_epi16(0xFF);
  switch (filter) {
    case 0:
      return true;
    case 1: {
      __m128i left = _mm_setzero_si128();
      for (std::size_t i = 0; i < n; i += 4) {
        left = _mm_and_si128(_mm_add_epi16(Load4(x + i), left), low);
        Store4(x + i, left);
      }
      return true;
    }
    case 2: {
      std::size_t i = 0;
      for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(x + i), _mm_add_epi8(v, u));
      }
      for (; i < n; ++i) x[i] = uint8_t(x[i] + up[i]);
      return true;
    }
    case 3: {
      __m128i left = _mm_setzero_si128();
      for (std::size_t i = 0; i < n; i += 4) {
        const __m128i avg = _mm_srli_epi16(_mm_add_epi16(left, Load4(up + i)), 1);
        left = _mm_and_si128(_mm_add_epi16(Load4(x + i), avg), low);
        Store4(x + i, left);
      }
      return true;
    }
    case 4: {
      __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
      for (std::size_t i = 0; i < n; i += 4) {
        const __m128i b = Load4(up + i);
        const __m128i pa0 = _mm_sub_epi16(b, c), pb0 = _mm_sub_epi16(a, c);
        const __m128i pa = Abs16(pa0), pb = Abs16(pb0), pc = Abs16(_mm_add_epi16(pa0, pb0));
        const __m128i least = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i pred =
            Select(_mm_cmpeq_epi16(pa, least), a, Select(_mm_cmpeq_epi16(pb, least), b, c));
        a = _mm_and_si128(_mm_add_epi16(Load4(x + i), pred), low);
        Store4(x + i, a);
        c = b;
      }
      return true;
    }
    default:
      return false;
  }
}
#endif

template <int BPP>
bool Unfilter(uint8_t* raw, std::size_t rowBytes, uint32_t height) {
  const std::vector<uint8_t> zeros(rowBytes, 0);
  const uint8_t* up = zeros.data();
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = raw + std::size_t(y) * (rowBytes + 1);
    if (!UnfilterRow<BPP>(row[0], row + 1, up, rowBytes)) return false;
    up = row + 1;
  }
  return true;
}

}  // namespace

PixmapPtr DecodeCommon(const uint8_t* data, std::size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0) return nullptr;
  uint32_t width = 0, height = 0;
  int channels = 0;
  std::vector<std::pair<const uint8_t*, std::size_t>> idat;
  bool idatClosed = false;
  std::size_t pos = 8;
  for (bool first = true;; first = false) {
    if (size - pos < 12) return nullptr;
    const uint32_t len = Be32(data + pos);
    if (len > 0x7FFFFFFFu || len > size - pos - 12) return nullptr;
    const uint8_t* type = data + pos + 4;
    const uint8_t* body = type + 4;
    if (libdeflate_crc32(0, type, std::size_t(len) + 4) != Be32(body + len)) return nullptr;
    pos += std::size_t(len) + 12;
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || len != 13) return nullptr;
      width = Be32(body);
      height = Be32(body + 4);
      // 8 bits per sample, RGB or RGBA, standard compression and filtering, not interlaced.
      if (body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] != 0 || body[11] != 0 ||
          body[12] != 0)
        return nullptr;
      channels = body[9] == 6 ? 4 : 3;
      if (width < 1 || height < 1 || width > uint32_t(MAX_PIXMAP_SIDE) ||
          height > uint32_t(MAX_PIXMAP_SIDE))
        return nullptr;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      if (idatClosed) return nullptr;
      idat.emplace_back(body, len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      if (len != 0) return nullptr;
      break;
    } else {
      // Any other chunk might change what libpng makes of the pixels (gamma, colour
      // profiles, transparency): those files take libpng's path.
      return nullptr;
    }
    if (!idat.empty() && std::memcmp(type, "IDAT", 4) != 0) idatClosed = true;
  }
  if (idat.empty()) return nullptr;

  std::vector<uint8_t> joined;
  const uint8_t* packed = idat[0].first;
  std::size_t packedSize = idat[0].second;
  if (idat.size() > 1) {
    std::size_t total = 0;
    for (const auto& [p, n] : idat) total += n;
    joined.reserve(total);
    for (const auto& [p, n] : idat) joined.insert(joined.end(), p, p + n);
    packed = joined.data();
    packedSize = joined.size();
  }
  // Only the full 32 KiB window: zlib refuses a stream that reaches back further than
  // a smaller window its header declares, and libdeflate would not.
  if (packedSize < 2 || (packed[0] >> 4) != 7) return nullptr;

  const std::size_t rowBytes = std::size_t(width) * std::size_t(channels);
  const std::size_t rawSize = std::size_t(height) * (rowBytes + 1);
  // The same bound as the chunk walk: deflate never expands more than 1032 to 1.
  if (rawSize > uint64_t(packedSize) * 1032 + 1024) return nullptr;
  // One buffer kept for the thread and reused: pictures come in runs (start-up loads
  // dozens), and fresh memory for each would be faulted in and cleared every time.
  // Its old contents never show: the inflate below must fill it exactly. A picture
  // larger than any of the game's gets a buffer of its own that goes with it.
  constexpr std::size_t kKeptBytes = std::size_t(16) << 20;
  thread_local std::unique_ptr<uint8_t[]> scratch;
  thread_local std::size_t scratchSize = 0;
  std::unique_ptr<uint8_t[]> own;
  uint8_t* raw = nullptr;
  if (rawSize > kKeptBytes) {
    own.reset(new uint8_t[rawSize]);
    raw = own.get();
  } else {
    if (scratchSize < rawSize) {
      scratch.reset(new uint8_t[rawSize]);
      scratchSize = rawSize;
    }
    raw = scratch.get();
  }
  libdeflate_decompressor* d = Decompressor();
  if (!d) return nullptr;
  std::size_t usedIn = 0, madeOut = 0;
  if (libdeflate_zlib_decompress_ex(d, packed, packedSize, raw, rawSize, &usedIn, &madeOut) !=
          LIBDEFLATE_SUCCESS ||
      usedIn != packedSize || madeOut != rawSize)
    return nullptr;
  if (!(channels == 4 ? Unfilter<4>(raw, rowBytes, height) : Unfilter<3>(raw, rowBytes, height)))
    return nullptr;

  auto pix = std::make_shared<TPixmap>(int(width), int(height));
  uint32_t* out = pix->Pixels.data();
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* s = raw + std::size_t(y) * (rowBytes + 1) + 1;
    if (channels == 4) {
      uint32_t x = 0;
#if defined(__SSE2__)
      // R, G, B, A in the file; B, G, R, A in memory (0xAARRGGBB words).
      const __m128i keep = _mm_set1_epi32(int32_t(0xFF00FF00u)), one = _mm_set1_epi32(0xFF);
      for (; x + 4 <= width; x += 4, s += 16, out += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i swapped = _mm_or_si128(
            _mm_and_si128(v, keep), _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), one),
                                                 _mm_slli_epi32(_mm_and_si128(v, one), 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), swapped);
      }
#endif
      for (; x < width; ++x, s += 4)
        *out++ = uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
    } else {
      for (uint32_t x = 0; x < width; ++x, s += 3)
        *out++ = 0xFF000000u | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
    }
  }
  return pix;
}

PixmapPtr DecodeLibpng(const uint8_t* data, std::size_t size) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size))
    return Fail(std::string("not a PNG image: ") + image.message);
  // Guard: the header's size is checked before the buffer is made, so a damaged
  // or hostile file cannot ask for gigabytes.
  if (image.width > uint32_t(MAX_PIXMAP_SIDE) || image.height > uint32_t(MAX_PIXMAP_SIDE) ||
      image.width == 0 || image.height == 0) {
    png_image_free(&image);
    return Fail("PNG image too large or empty");
  }
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  auto pix = std::make_shared<TPixmap>(int(image.width), int(image.height));
  if (!png_image_finish_read(&image, nullptr, pix->Pixels.data(), int(image.width) * 4, nullptr)) {
    std::string why = image.message;
    png_image_free(&image);
    return Fail("damaged PNG image: " + why);
  }
  gfx::LastError.clear();
  return pix;
}

}  // namespace png_detail

PixmapPtr LoadPixmapPNG(const uint8_t* data, std::size_t size) {
  if (!data || size == 0) return Fail("empty image data");
  TPngLayout layout;
  std::string why;
  if (!WalkPngChunks(data, size, layout, why)) return Fail(why);
  // Pictures as the game's tools write them take a path several times faster than
  // libpng's. It accepts a file only once every check libpng makes has passed, and
  // gives the same pixels; anything else, damage included, goes to libpng, which
  // decodes or refuses it as it always has.
  if (PixmapPtr pix = png_detail::DecodeCommon(data, size)) {
    gfx::LastError.clear();
    return pix;
  }
  return png_detail::DecodeLibpng(data, size);
}

PixmapPtr LoadPixmap(TStream& s) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadAll(s);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return LoadPixmapPNG(bytes.data(), bytes.size());
}

PixmapPtr LoadPixmap(const std::string& url) {
  StreamPtr s = ReadStream(url);
  if (!s) return Fail("can't open " + url);
  return LoadPixmap(*s);
}

PixmapPtr LoadPixmapSized(const std::string& url, int w, int h) {
  StreamPtr s = ReadStream(url);
  if (!s) return Fail("can't open " + url);
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadAll(*s);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  TPngLayout layout;
  std::string why;
  if (!WalkPngChunks(bytes.data(), bytes.size(), layout, why)) return Fail(why);
  if (layout.Width != uint32_t(w) || layout.Height != uint32_t(h))
    return Fail(url + " is not a " + std::to_string(w) + " x " + std::to_string(h) + " picture");
  return LoadPixmapPNG(bytes.data(), bytes.size());
}

namespace {

struct TPngWriter {
  TStream* Out;
  bool Failed = false;
};

void PngWrite(png_structp png, png_bytep data, png_size_t n) {
  auto* w = static_cast<TPngWriter*>(png_get_io_ptr(png));
  bool ok = false;
  try {
    ok = w->Out->Write(data, n) == n;
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    w->Failed = true;
    png_error(png, "write failed");  // does not return
  }
}

void PngFlush(png_structp) {}

// Kept free of C++ objects with destructors: libpng leaves it by longjmp.
bool WritePng(png_structp png, png_infop info, TPngWriter* w, const TPixmap* p, png_bytep* rows,
              int compression) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, w, PngWrite, PngFlush);
  png_set_compression_level(png, compression);
  png_set_IHDR(png, info, png_uint_32(p->Width), png_uint_32(p->Height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);  // our words are B, G, R, A in memory
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool SavePixmapPNG(const PixmapPtr& p, TStream& s, int compression) {
  if (!p || p->Width < 1 || p->Height < 1) {
    gfx::LastError = "no pixmap to save";
    return false;
  }
  if (compression < 0 || compression > 9) compression = 5;
  std::vector<png_bytep> rows(std::size_t(p->Height));
  for (int y = 0; y < p->Height; ++y)
    rows[std::size_t(y)] =
        reinterpret_cast<png_bytep>(const_cast<uint32_t*>(&p->Pixels[std::size_t(y) * p->Width]));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  TPngWriter w{&s};
  bool ok = info && WritePng(png, info, &w, p.get(), rows.data(), compression);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  gfx::LastError = ok ? "" : "PNG write failed";
  return ok;
}

bool SavePixmapPNG(const PixmapPtr& p, const std::string& path, int compression) {
  auto bank = std::make_shared<TBank>();
  StreamPtr mem = CreateBankStream(bank);
  if (!SavePixmapPNG(p, *mem, compression)) return false;
  // A crash or full disk part-way leaves the old file whole.
  std::string staging = path + ".part";
  std::FILE* f = std::fopen(staging.c_str(), "wb");
  if (!f) {
    gfx::LastError = "can't create " + staging;
    return false;
  }
  bool ok = std::fwrite(bank->Buf(), 1, bank->Size(), f) == bank->Size();
  ok = (std::fclose(f) == 0) && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(staging, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(staging, ec);
    gfx::LastError = "can't write " + path;
    return false;
  }
  gfx::LastError.clear();
  return true;
}

}  // namespace plat
