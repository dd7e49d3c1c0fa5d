// Pixmaps and the PNG format.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

namespace {

// Everything LoadPixmapPNG checks before it decodes; `image` is left open on success.
bool BeginPng(const uint8_t* data, std::size_t size, png_image& image) {
  if (!data || size == 0) return Fail("empty image data"), false;
  TPngLayout layout;
  std::string why;
  if (!WalkPngChunks(data, size, layout, why)) return Fail(why), false;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size))
    return Fail(std::string("not a PNG image: ") + image.message), false;
  // Guard: the header's size is checked before the buffer is made, so a damaged
  // or hostile file cannot ask for gigabytes.
  if (image.width > uint32_t(MAX_PIXMAP_SIDE) || image.height > uint32_t(MAX_PIXMAP_SIDE) ||
      image.width == 0 || image.height == 0) {
    png_image_free(&image);
    return Fail("PNG image too large or empty"), false;
  }
  return true;
}

}  // namespace

namespace gfx {

bool CheckPng(const uint8_t* data, std::size_t size, int& w, int& h) {
  png_image image;
  if (!BeginPng(data, size, image)) return false;
  w = int(image.width);
  h = int(image.height);
  png_image_free(&image);
  return true;
}

}  // namespace gfx

PixmapPtr LoadPixmapPNG(const uint8_t* data, std::size_t size) {
  png_image image;
  if (!BeginPng(data, size, image)) return nullptr;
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

PixmapPtr LoadPixmap(TStream& s) {
  std::vector<uint8_t> bytes;
  try {
    if (!ReadAll(s, gfx::MAX_PICTURE_FILE_BYTES, bytes)) return Fail("too large to be a picture");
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

int64_t SizedPictureBound(int w, int h) {
  const int64_t raw = int64_t(std::max(h, 0)) * (1 + 4 * int64_t(std::max(w, 0)));
  return 2 * raw + 65536;
}

PixmapPtr LoadPixmapSized(const std::string& url, int w, int h) {
  if (!SizeOk(w, h)) return Fail("no picture is " + std::to_string(w) + " x " + std::to_string(h));
  StreamPtr s = ReadStream(url);
  if (!s) return Fail("can't open " + url);
  // Guard: the file of a picture of known size is read no further than such a picture
  // can fill: its rows stored without compression, with room for the framing of the
  // chunks and blocks. A valid picture followed by gigabytes was read whole.
  std::vector<uint8_t> bytes;
  try {
    if (!ReadAll(*s, std::size_t(SizedPictureBound(w, h)), bytes))
      return Fail(url + " is too large to be a " + std::to_string(w) + " x " + std::to_string(h) +
                  " picture");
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
