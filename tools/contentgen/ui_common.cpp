/*
 * Paints bevelled panels, paper sheets, slots, buttons, skies and hills onto a Canvas. Bodies are
 * painted first, and edges, studs and labels go over them, so the order of the calls decides what
 * shows. Noise is sampled at canvas coordinates, not from a shape's own corner, so moving a shape
 * changes the part of the pattern it shows. Sky covers the whole canvas, and Hills fills each
 * column down to the bottom, so distant layers have to be drawn before near ones.
 */
#include "ui_common.h"

#include <cmath>

namespace cg {

void Panel(Canvas& c, float x, float y, float w, float h, Col body, uint32_t seed) {
  c.FillRect(x, y, w, h, Lit(body, 0.6f));
  for (int yy = int(y) + 3; yy < int(y + h) - 3; ++yy)
    for (int xx = int(x) + 3; xx < int(x + w) - 3; ++xx) {
      // The noise runs over 12 times slower across than down, which stretches it into horizontal
      // grain. The 3-pixel inset leaves a rim of the base fill.
      float grain = float(Fbm(xx * 0.02, yy * 0.25, seed, 3));
      c.Set(xx, yy, Lit(body, 0.85f + 0.3f * grain));
    }
  c.FillRect(x, y, w, 2, Lit(body, 1.7f));
  c.FillRect(x, y, 2, h, Lit(body, 1.5f));
  c.FillRect(x, y + h - 2, w, 2, Lit(body, 0.35f));
  c.FillRect(x + w - 2, y, 2, h, Lit(body, 0.4f));
  for (Pt p :
       {Pt{x + 6, y + 6}, Pt{x + w - 6, y + 6}, Pt{x + 6, y + h - 6}, Pt{x + w - 6, y + h - 6}})
    c.Ball(p.x, p.y, 2.5f, 2.5f, C(150, 140, 120), 0.6f);
}

void Parchment(Canvas& c, float x, float y, float w, float h, uint32_t seed, float burn) {
  for (int yy = int(y); yy < int(y + h); ++yy)
    for (int xx = int(x); xx < int(x + w); ++xx) {
      float ex = std::min(xx - x, x + w - 1 - xx), ey = std::min(yy - y, y + h - 1 - yy);
      // Noise shifts the distance to the nearest edge and makes the outline ragged: for noise from
      // 0 to 1 and a burn of 8, by up to 5 pixels either way.
      float edge = std::min(ex, ey) + (float(Fbm(xx * 0.08, yy * 0.08, seed, 3)) * 10 - 5) * burn / 8;
      // Pixels outside the ragged outline keep what was already on the canvas. With a burn of 0
      // this also means the division by burn below is never reached.
      if (edge < 0) continue;
      float n = float(Fbm(xx * 0.03, yy * 0.03, seed + 1, 4));
      Col col = Lit(pal::Parch, 0.85f + 0.25f * n);
      if (edge < burn) col = Mix(C(110, 70, 36), col, edge / burn);
      c.Set(xx, yy, col);
    }
}

void Page(Canvas& c, float x, float y, float w, float h, uint32_t seed) {
  for (int yy = int(y); yy < int(y + h); ++yy)
    for (int xx = int(x); xx < int(x + w); ++xx) {
      float edge = std::min(std::min(xx - x, x + w - 1 - xx), std::min(yy - y, y + h - 1 - yy));
      float n = float(Fbm(xx * 0.03, yy * 0.03, seed, 4));
      Col col = Lit(pal::Parch, 0.92f + 0.16f * n);
      // The sheet's own colour has a weight of 0.35 at the very edge, 0.675 at 5 pixels in, and is
      // unmixed from 10.
      if (edge < 10) col = Mix(pal::ParchDark, col, 0.35f + 0.65f * edge / 10);
      c.Set(xx, yy, col);
    }
}

// Dark lines at the top and left with light ones opposite make the box look sunken, the reverse of
// Button.
void Slot(Canvas& c, float x, float y, float w, float h) {
  c.FillRect(x, y, w, h, C(22, 18, 16, 230));
  c.FillRect(x, y, w, 1, C(8, 6, 6));
  c.FillRect(x, y, 1, h, C(8, 6, 6));
  c.FillRect(x, y + h - 1, w, 1, C(120, 104, 84));
  c.FillRect(x + w - 1, y, 1, h, C(120, 104, 84));
}

void Button(Canvas& c, float x, float y, float w, float h, const std::string& label, bool lit,
            Face face, int px) {
  Col base = lit ? C(120, 96, 58) : C(78, 62, 44);
  c.FillRectV(x, y, w, h, Lit(base, 1.25f), Lit(base, 0.75f));
  c.FillRect(x, y, w, 1, Lit(base, 1.8f));
  c.FillRect(x, y, 1, h, Lit(base, 1.6f));
  c.FillRect(x, y + h - 1, w, 1, Lit(base, 0.4f));
  c.FillRect(x + w - 1, y, 1, h, Lit(base, 0.4f));
  if (!label.empty()) {
    int th = px;
    // Centres the label by taking a line as 1.25 times px: with h 40 and px 16 the text starts 10
    // below the top.
    DrawCentred(c, face, px, x + w / 2, y + (h - th * 1.25f) / 2, label,
                lit ? C(255, 236, 160) : pal::Text);
  }
}

void Sky(Canvas& c, Col top, Col bottom, uint32_t seed, int stars) {
  c.FillRectV(0, 0, float(c.W), float(c.H), top, bottom);
  Rng rng{uint64_t(seed)};
  for (int i = 0; i < stars; ++i) {
    float x = float(rng.Range(0, c.W)), y = float(rng.Range(0, c.H * 0.7));
    c.Add(int(x), int(y), C(255, 255, 240), float(rng.Range(0.3, 1.0)));
  }
  for (int y = 0; y < c.H; ++y)
    for (int x = 0; x < c.W; ++x) {
      float n = float(TileFbm(x * 0.01, y * 0.03, std::max(1, int(c.W * 0.01)), seed + 5, 4));
      // Only noise above 0.55 shows as cloud, growing from nothing at the threshold to 0.2 opacity
      // at 0.8. Coming after the stars, it veils them.
      if (n > 0.55f) c.Blend(x, y, C(230, 220, 240), (n - 0.55f) * 0.8f);
    }
}

void Hills(Canvas& c, float base, float amp, Col col, uint32_t seed, bool wrap, float scale) {
  // A wrapping outline spans a whole number of noise periods across the picture, so
  // its right end meets its left one when the picture is drawn side by side.
  const int period = std::max(1, int(std::lround(c.W / 100.0 / scale)));
  for (int x = 0; x < c.W; ++x) {
    const double u = wrap ? double(x) * period / c.W : x / 100.0 / scale;
    float n =
        wrap ? float(TileFbm(u * 1.0 * 1, 0.5, period, seed, 5)) : float(Fbm(u, 0.5, seed, 5));
    float top = base - amp * n;
    // Rows count downwards, so more noise means a higher hill. The lower limit of 0 skips rows
    // above the canvas.
    for (int y = int(std::max(0.0f, top)); y < c.H; ++y) {
      float d = (y - top) / std::max(1.0f, float(c.H) - top);
      // The slopes' light varies smoothly, and wraps with the outline where it does.
      constexpr double kCell = 8;
      const int tp = std::max(1, int(std::lround(c.W / kCell)));
      const float tex = wrap ? float(TileFbm(double(x) * tp / c.W, y / kCell, tp, seed + 17, 3))
                             : float(Fbm(x / kCell, y / kCell, seed + 17, 3));
      // The first row is partly covered, which softens the outline: with top at 260.25, row 260
      // gets 0.75 and the rows below get 1.
      c.Blend(x, y, Lit(col, 1.0f - 0.35f * d + 0.1f * tex), std::min(1.0f, y - top + 1));
    }
  }
}

}  // namespace cg
