/*
 * Loads the generated pictures and measures frames against them: how well a text picture agrees at
 * each height, and how many light pixels the corner holds.
 */
#include "support/ending_pictures.h"

#include <cstdlib>

#include "support/test_support.h"

namespace qtest {

plat::PixmapPtr Picture(const std::string& name) {
  return plat::LoadPixmap(qtest::BinaryDir() + "/content-gfx/" + name);
}

TFound Find_Text(const plat::TPixmap& shot, const plat::TPixmap& text, int from) {
  TFound best;
  for (int top = from; top < 600; ++top) {
    int solid = 0, same = 0;
    for (int y = 0; y < text.Height && top + y < 600; y += 2)
      for (int x = 0; x < text.Width; x += 2) {
        const uint32_t p = text.ReadPixel(x, y);
        // Pixels that are not fully opaque blend with the background, so their colour in the shot
        // says nothing.
        if ((p >> 24) != 255) continue;
        ++solid;
        const uint32_t q = shot.ReadPixel(100 + x, top + y);
        same += std::abs(Channel(p, 16) - Channel(q, 16)) < 8 &&
                std::abs(Channel(p, 8) - Channel(q, 8)) < 8 &&
                std::abs(Channel(p, 0) - Channel(q, 0)) < 8;
      }
    // Rows with under 200 solid samples are ignored, so text nearly cut off below cannot win on a
    // few pixels. 180 of 200 gives 0.9; a tie keeps the upper row.
    if (solid >= 200 && double(same) / solid > best.Agree) best = {top, double(same) / solid};
  }
  return best;
}

int Clock_Pixels(const plat::TPixmap& shot) {
  int n = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 60; ++x) {
      const uint32_t p = shot.ReadPixel(x, y);
      n += Channel(p, 16) > 150 && Channel(p, 8) > 150 && Channel(p, 0) > 150;
    }
  return n;
}

}  // namespace qtest
