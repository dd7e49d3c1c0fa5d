// The endings' pictures as the screen shows them: where an ending's words stand in a
// frame, and the destroyer's clock in its corner.
#pragma once
#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace qtest {

// An ending's picture as the content generator made it.
plat::PixmapPtr Picture(const std::string& name);

inline int Channel(uint32_t p, int shift) {
  return int(p >> shift & 255);
}

// Where a text picture (drawn at x 100) stands in the shot: the top row, from `from` on,
// at which most of its solid letter pixels agree with the shot, and how many of those
// agree.
struct TFound {
  int Top = 0;
  double Agree = 0;
};
TFound Find_Text(const plat::TPixmap& shot, const plat::TPixmap& text, int from = 200);

// Light pixels in the top-left corner, where the destroyer's ending writes its clock.
int Clock_Pixels(const plat::TPixmap& shot);

}  // namespace qtest
