// Isometric building blocks shared by the tiles, objects and figures: the 52 x 26
// diamond of a cell (the same diamond the picking mask marks), boxes, cylinders
// and walls shaded by the one light from the upper left.
#pragma once
#include "canvas.h"
#include "rng.h"

namespace cg {

// Is pixel (x, y) of a 52 x 26 rectangle inside the cell's diamond? Neighbouring
// diamonds tile the plane without gaps or overlaps with this rule.
inline bool InDiamond(int x, int y) {
  return std::fabs(x + 0.5f - 26) / 26 + std::fabs(y + 0.5f - 13) / 13 <= 1.0f;
}

// Ground-plane diamond of half-width hw around (cx, cy), 2:1.
inline std::vector<Pt> Diamond(float cx, float cy, float hw) {
  return {{cx, cy - hw / 2}, {cx + hw, cy}, {cx, cy + hw / 2}, {cx - hw, cy}};
}

// A box centred on the ground point (cx, cy): half-extent a along the "\\" axis
// (screen direction (1, 0.5)) and b along the "/" axis ((1, -0.5)), height h.
// A whole cell is a = b = 13. Top lightest, left face lit, right face in shade.
inline void IsoBox(Canvas& c, float cx, float cy, float a, float b, float h, Col col,
                   float grain = 0.0f, uint32_t seed = 1) {
  Pt S{cx + a - b, cy + a / 2 + b / 2}, N{cx - a + b, cy - a / 2 - b / 2};
  Pt E{cx + a + b, cy + a / 2 - b / 2}, W{cx - a - b, cy - a / 2 + b / 2};
  auto up = [h](Pt p) { return Pt{p.x, p.y - h}; };
  auto tex = [&](Col base, float x, float y) {
    if (grain <= 0) return base;
    float n2 =
        float(Fbm(x * 0.3, y * 0.3, seed, 3)) * 0.7f + float(Lattice(int(x), int(y), seed)) * 0.3f;
    return Lit(base, 1 + (n2 - 0.5f) * 2 * grain);
  };
  Col left = Lit(col, 0.9f), right = Lit(col, 0.62f), top = Lit(col, 1.1f);
  c.FillPolyFn({W, S, up(S), up(W)}, [&](float x, float y) { return tex(left, x, y); });
  c.FillPolyFn({S, E, up(E), up(S)}, [&](float x, float y) { return tex(right, x, y); });
  c.FillPolyFn({up(W), up(S), up(E), up(N)}, [&](float x, float y) { return tex(top, x, y); });
  c.Line(up(W).x, up(W).y, up(S).x, up(S).y, 1, Alpha(Lit(col, 1.35f), 160));
  c.Line(up(S).x, up(S).y + 0.5f, S.x, S.y, 1, Alpha(Lit(col, 0.75f), 160));
}

// An upright cylinder (barrels, columns, trunks) on the ground centre (cx, cy).
inline void IsoCylinder(Canvas& c, float cx, float cy, float r, float h, Col col,
                        bool topFace = true) {
  float ry = r / 2;
  for (int yy = int(cy - h - ry) - 1; yy <= int(cy + ry) + 1; ++yy)
    for (int xx = int(cx - r) - 1; xx <= int(cx + r) + 1; ++xx) {
      float dx = (xx + 0.5f - cx) / r;
      if (std::fabs(dx) > 1) continue;
      float cover = std::min(1.0f, (1 - std::fabs(dx)) * r);
      float ybot = cy + ry * std::sqrt(1 - dx * dx), ytop = cy - h;
      float py = yy + 0.5f;
      if (py < ytop || py > ybot) continue;
      float nz = std::sqrt(std::max(0.0f, 1 - dx * dx));
      c.Blend(xx, yy, Lit(col, Lambert(dx, 0, nz)), cover);
    }
  if (topFace) c.FillEllipse(cx, cy - h, r, ry, Lit(col, 1.15f));
}

// A vertical panel along one diagonal: dir +1 runs "/" (up-right), -1 runs "\".
// (x0, y0) is its lower end at the ground; length along the diagonal in px of x.
inline void IsoPanel(Canvas& c, float x0, float y0, float len, float h, int dir, Col col,
                     const std::function<Col(float, float, Col)>& paint = nullptr) {
  float x1 = x0 + len * dir, y1 = y0 - len / 2;
  Col face = dir > 0 ? Lit(col, 0.7f) : Lit(col, 0.95f);
  std::vector<Pt> p = {{x0, y0}, {x1, y1}, {x1, y1 - h}, {x0, y0 - h}};
  c.FillPolyFn(p, [&](float x, float y) { return paint ? paint(x, y, face) : face; });
}

}  // namespace cg
