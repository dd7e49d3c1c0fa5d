// A software canvas for the generator: straight-alpha ARGB pixels drawn with
// anti-aliased shapes, one palette and one light direction (from the upper left).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace cg {

struct Col {
  float r = 0, g = 0, b = 0, a = 0;  // 0..255 each
};
inline Col C(float r, float g, float b, float a = 255) {
  return Col{r, g, b, a};
}
inline Col Hex(uint32_t rgb, float a = 255) {
  return Col{float((rgb >> 16) & 255), float((rgb >> 8) & 255), float(rgb & 255), a};
}
inline Col Mix(Col x, Col y, float t) {
  return Col{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
             x.a + (y.a - x.a) * t};
}
// Brightness: 1 leaves the colour, below darkens, above lightens toward white.
inline Col Lit(Col c, float f) {
  if (f <= 1) return Col{c.r * f, c.g * f, c.b * f, c.a};
  float t = std::min(1.0f, (f - 1) * 0.8f);
  return Col{c.r + (255 - c.r) * t, c.g + (255 - c.g) * t, c.b + (255 - c.b) * t, c.a};
}
inline Col Alpha(Col c, float a) {
  return Col{c.r, c.g, c.b, a};
}
uint32_t Pack(Col c);
Col Unpack(uint32_t argb);

// The one light of every picture: from the upper left, a little toward the viewer.
struct Vec3 {
  float x, y, z;
};
Vec3 LightDir();
// Diffuse factor for a screen-space normal (x right, y down, z toward the viewer).
float Lambert(float nx, float ny, float nz);

struct Pt {
  float x, y;
};

// The rectangle of one text painted into a picture (its inked pixels, shadow included),
// kept with the picture so the build can list where every picture carries lettering.
struct TextLabel {
  int X = 0, Y = 0, W = 0, H = 0;
  std::string Text;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h) : W(w), H(h), Px(std::size_t(w) * std::size_t(h), 0u) {}
  int W = 0, H = 0;
  std::vector<uint32_t> Px;
  std::vector<TextLabel> Labels;  // follow the pixels through Blit, Crop and Strip

  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
  Col Get(int x, int y) const { return In(x, y) ? Unpack(Px[std::size_t(y) * W + x]) : Col{}; }
  uint32_t Raw(int x, int y) const { return In(x, y) ? Px[std::size_t(y) * W + x] : 0u; }
  void Set(int x, int y, Col c) {
    if (In(x, y)) Px[std::size_t(y) * W + x] = Pack(c);
  }
  void SetRaw(int x, int y, uint32_t v) {
    if (In(x, y)) Px[std::size_t(y) * W + x] = v;
  }
  // Source-over with coverage 0..1.
  void Blend(int x, int y, Col c, float cover = 1);
  // Additive light.
  void Add(int x, int y, Col c, float cover = 1);

  void Clear(Col c);
  void FillRect(float x, float y, float w, float h, Col c);
  // Vertical gradient.
  void FillRectV(float x, float y, float w, float h, Col top, Col bottom);
  void FillPoly(const std::vector<Pt>& pts, Col c);
  // Polygon with a colour chosen per pixel.
  void FillPolyFn(const std::vector<Pt>& pts, const std::function<Col(float, float)>& fn);
  void FillEllipse(float cx, float cy, float rx, float ry, Col c);
  // An ellipsoid shaded by the light (a ball, a pebble, a head).
  void Ball(float cx, float cy, float rx, float ry, Col c, float gloss = 0.15f);
  void Ring(float cx, float cy, float rx, float ry, float width, Col c);
  void Line(float x0, float y0, float x1, float y1, float width, Col c);
  // A rounded stick shaded across its width (limbs, handles, logs).
  void Rod(float x0, float y0, float x1, float y1, float r0, float r1, Col c);
  void Glow(float cx, float cy, float r, Col c, float power = 2);  // additive soft glow
  void Blit(const Canvas& src, int dx, int dy, float alpha = 1);
  // Keeps a label's rectangle, cut to the picture.
  void AddLabel(TextLabel l);
  void BlitScaled(const Canvas& src, float dx, float dy, float sx, float sy);
  // Darkens the edge pixels of the opaque shape (an outline inside the silhouette).
  void InnerOutline(Col c, float strength = 0.8f);
  // Draws c on every transparent pixel next to an opaque one.
  void OuterOutline(Col c);
  // Multiplies every opaque pixel by 1 +- amount of noise (texture instead of flat colour).
  void Grain(uint32_t seed, float amount, float scale = 1.0f);
  Canvas Crop(int x, int y, int w, int h) const;
  plat::TPixmap ToPixmap() const;
};

// A strip of frames laid left to right in one row.
Canvas Strip(const std::vector<Canvas>& frames, int cellW, int cellH);

}  // namespace cg
