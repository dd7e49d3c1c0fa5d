/*
 * Writes a Canvas to disk as an 8-bit RGBA PNG and reads one back into a Canvas, with both sides
 * holding a pixel as 0xAARRGGBB. Saving opens the file, sets up libpng and writes row by row;
 * loading uses libpng's simplified reader and changes the caller's Canvas only once the whole read
 * has worked.
 */
#include "pngio.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace cg {

bool SavePng(const Canvas& c, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  std::vector<uint8_t> row(std::size_t(c.W) * 4);
  // A libpng error while writing jumps back to here, so the file and structs are released in one
  // place. The row buffer is made before this point, so the jump skips no destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, png_uint_32(c.W), png_uint_32(c.H), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < c.H; ++y) {
    for (int x = 0; x < c.W; ++x) {
      uint32_t v = c.Px[std::size_t(y) * c.W + x];
      // Fully transparent pixels are stored as zero so that hidden colour never varies.
      if (!(v >> 24)) v = 0;
      row[std::size_t(x) * 4 + 0] = uint8_t(v >> 16);
      row[std::size_t(x) * 4 + 1] = uint8_t(v >> 8);
      row[std::size_t(x) * 4 + 2] = uint8_t(v);
      row[std::size_t(x) * 4 + 3] = uint8_t(v >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at this close, so its result counts as part of the
  // save.
  return std::fclose(f) == 0;
}

bool LoadPng(const std::string& path, Canvas& out) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> px(std::size_t(img.width) * img.height);
  if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  out.W = int(img.width);
  out.H = int(img.height);
  out.Px = std::move(px);  // BGRA bytes read little-endian are 0xAARRGGBB
  return true;
}

}  // namespace cg
