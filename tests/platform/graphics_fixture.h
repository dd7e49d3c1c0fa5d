// An offscreen 800 x 600 surface for drawing tests, and pixel helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics.h"

namespace gtest_gfx {

inline uint32_t Argb(int r, int g, int b, int a = 255) {
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
inline int Red(uint32_t p) {
  return int(p >> 16 & 255);
}
inline int Green(uint32_t p) {
  return int(p >> 8 & 255);
}
inline int Blue(uint32_t p) {
  return int(p & 255);
}

// A pixmap of one colour.
inline plat::PixmapPtr Solid(int w, int h, uint32_t argb) {
  auto p = plat::CreatePixmap(w, h);
  for (auto& px : p->Pixels) px = argb;
  return p;
}

class GfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::UseOffscreen(true);
    plat::ResetGraphics();
    ASSERT_TRUE(plat::Graphics(800, 600, 0, 0));
    plat::SetClsColor(0, 0, 0);
    plat::Cls();
  }
  void TearDown() override { plat::ResetGraphics(); }

  // One pixel of the frame being drawn.
  static uint32_t At(int x, int y) { return plat::GrabPixmap(x, y, 1, 1)->Pixels[0]; }
  static void Fill(int r, int g, int b) {
    plat::SetClsColor(r, g, b);
    plat::Cls();
  }
};

// Channels may differ by `tol` (the renderer's blending rounds).
inline ::testing::AssertionResult Near(uint32_t got, int r, int g, int b, int tol = 2) {
  if (std::abs(Red(got) - r) <= tol && std::abs(Green(got) - g) <= tol &&
      std::abs(Blue(got) - b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << Red(got) << ", " << Green(got) << ", " << Blue(got) << "), want (" << r
         << ", " << g << ", " << b << ")";
}

}  // namespace gtest_gfx
