/*
 * Draws antialiased shapes into a canvas of packed 32-bit pixels, then combines, outlines and
 * exports the result. A shape walks the pixels near it, works out a cover from 0 to 1 for each,
 * and hands that to Blend or, for light, to Add; those two drop pixels off the canvas, so most
 * shapes do no clipping of their own. Ball and Rod shade through Lambert, which shares one light
 * direction. Text labels travel beside the pixels as rectangles, and Blit, Crop and Strip shift
 * and trim them to match the picture they land in.
 */
#include "canvas.h"

#include "rng.h"

namespace cg {

static inline float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
static inline uint8_t To8(float v) {
  return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// Alpha sits in the top byte, then red, green and blue, so opaque red packs to 0xFFFF0000. To8
// clamps and rounds, which lets callers pass channels that overshoot 0 to 255. Unpack must keep
// the same byte order.
uint32_t Pack(Col c) {
  return (uint32_t(To8(c.a)) << 24) | (uint32_t(To8(c.r)) << 16) | (uint32_t(To8(c.g)) << 8) |
         To8(c.b);
}
Col Unpack(uint32_t v) {
  return Col{float((v >> 16) & 255), float((v >> 8) & 255), float(v & 255), float(v >> 24)};
}

Vec3 LightDir() {
  float x = -0.55f, y = -0.65f, z = 0.55f;
  float l = std::sqrt(x * x + y * y + z * z);
  return Vec3{x / l, y / l, z / l};
}

// Expects a unit normal. A surface facing the light gets 1.2, one edge-on to it 0.55, and one
// facing directly away 0.45, so shadows never go black and lit faces come out brighter than the
// base colour.
float Lambert(float nx, float ny, float nz) {
  static const Vec3 L = LightDir();
  float d = nx * L.x + ny * L.y + nz * L.z;
  return 0.55f + 0.65f * std::max(0.0f, d) - 0.1f * std::max(0.0f, -d);
}

// Source-over blending with colour stored unmultiplied by alpha. Each side is weighted by its own
// alpha, and the sum is divided by the result alpha oa. Half-covering an empty pixel with opaque
// red therefore keeps full red and stores alpha 128, rather than darkening the colour.
void Canvas::Blend(int x, int y, Col c, float cover) {
  if (!In(x, y)) return;
  float sa = c.a / 255.0f * Clamp01(cover);
  if (sa <= 0) return;
  uint32_t& d = Px[std::size_t(y) * W + x];
  Col dc = Unpack(d);
  float da = dc.a / 255.0f;
  float oa = sa + da * (1 - sa);
  if (oa <= 0) return;
  Col o;
  o.r = (c.r * sa + dc.r * da * (1 - sa)) / oa;
  o.g = (c.g * sa + dc.g * da * (1 - sa)) / oa;
  o.b = (c.b * sa + dc.b * da * (1 - sa)) / oa;
  o.a = oa * 255;
  d = Pack(o);
}

void Canvas::Add(int x, int y, Col c, float cover) {
  if (!In(x, y)) return;
  uint32_t& d = Px[std::size_t(y) * W + x];
  Col dc = Unpack(d);
  float k = Clamp01(cover) * c.a / 255.0f;
  // Light on an empty pixel becomes a pixel of that light's colour and strength.
  float da = dc.a / 255.0f;
  Col o;
  o.r = dc.r * da + c.r * k;
  o.g = dc.g * da + c.g * k;
  o.b = dc.b * da + c.b * k;
  // The floor of 1 means very faint light can pass the overflow test below with no channel above
  // 255. The s < 1 check there stops such a pixel from being scaled up.
  float m = std::max({o.r, o.g, o.b, 1.0f});
  float na = std::min(1.0f, da + k * (1 - da));
  if (na > 0) {
    o.r /= na;
    o.g /= na;
    o.b /= na;
  }
  if (m > 255 * na && na > 0) {
    // All three channels shrink by one factor so that the hue survives overflow. On an opaque
    // pixel, a sum of 300, 200, 100 gives s = 0.85 and ends as 255, 170, 85; clamping each channel
    // separately would shift the colour.
    float s = 255.0f / std::max({o.r, o.g, o.b});
    if (s < 1) {
      o.r *= s;
      o.g *= s;
      o.b *= s;
    }
  }
  o.a = na * 255;
  d = Pack(o);
}

void Canvas::Clear(Col c) {
  std::fill(Px.begin(), Px.end(), Pack(c));
}

void Canvas::FillRect(float x, float y, float w, float h, Col c) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  int x1 = int(std::ceil(x + w)), y1 = int(std::ceil(y + h));
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      float cx = std::min(px + 1.0f, x + w) - std::max(float(px), x);
      float cy = std::min(py + 1.0f, y + h) - std::max(float(py), y);
      if (cx > 0 && cy > 0) Blend(px, py, c, cx * cy);
    }
}

void Canvas::FillRectV(float x, float y, float w, float h, Col top, Col bottom) {
  int y0 = int(std::floor(y)), y1 = int(std::ceil(y + h));
  for (int py = y0; py < y1; ++py) {
    // The gradient is sampled at the row's centre, so with y = 0 and h = 10 the first row has t =
    // 0.05. Heights of 1 or less use the top colour alone.
    float t = h > 1 ? (py + 0.5f - y) / h : 0;
    FillRect(x, float(py), w, 1, Mix(top, bottom, Clamp01(t)));
  }
}

// Scanline fill with the even-odd rule: crossings are sorted and filled in pairs, so areas where
// the outline overlaps itself twice are left empty. Each row averages four sample lines
// vertically, while horizontal cover is exact. The outline closes itself from the last point to
// the first.
void Canvas::FillPolyFn(const std::vector<Pt>& pts, const std::function<Col(float, float)>& fn) {
  if (pts.size() < 3) return;
  float minY = pts[0].y, maxY = pts[0].y, minX = pts[0].x, maxX = pts[0].x;
  for (auto& p : pts) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(H - 1, int(std::ceil(maxY)));
  int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(W - 1, int(std::ceil(maxX)));
  // A polygon wholly to one side of the canvas must leave here, since a negative width would turn
  // into a huge vector size below.
  if (x1 < x0) return;
  std::vector<float> cov(std::size_t(x1 - x0 + 2));
  std::vector<float> xs;
  const int S = 4;
  for (int py = y0; py <= y1; ++py) {
    std::fill(cov.begin(), cov.end(), 0.0f);
    bool any = false;
    for (int s = 0; s < S; ++s) {
      float sy = py + (s + 0.5f) / S;
      xs.clear();
      for (std::size_t i = 0; i < pts.size(); ++i) {
        Pt a = pts[i], b = pts[(i + 1) % pts.size()];
        // One end is inclusive and the other strict, so a vertex lying exactly on the sample line
        // counts once where the outline passes through it, keeping the crossings paired.
        // Horizontal edges never match, which also keeps the division by b.y - a.y away from zero.
        if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
          xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
        float xa = std::max(xs[i], float(x0)), xb = std::min(xs[i + 1], float(x1 + 1));
        if (xb <= xa) continue;
        any = true;
        int ia = int(std::floor(xa)), ib = int(std::floor(xb));
        if (ia == ib) {
          cov[std::size_t(ia - x0)] += (xb - xa) / S;
          continue;
        }
        // A span is split into a partial first pixel, whole middle pixels and a partial last one.
        // From 2.25 to 4.5, pixel 2 gains 0.75 / 4, pixel 3 gains 1 / 4 and pixel 4 gains 0.5 / 4.
        cov[std::size_t(ia - x0)] += (ia + 1 - xa) / S;
        for (int k = ia + 1; k < ib; ++k) cov[std::size_t(k - x0)] += 1.0f / S;
        // xb may equal x1 + 1, which puts ib one past the last drawn column with nothing left to
        // add.
        if (ib <= x1) cov[std::size_t(ib - x0)] += (xb - ib) / S;
      }
    }
    if (!any) continue;
    for (int px = x0; px <= x1; ++px) {
      float c = cov[std::size_t(px - x0)];
      if (c > 0.001f) Blend(px, py, fn(px + 0.5f, py + 0.5f), c);
    }
  }
}

void Canvas::FillPoly(const std::vector<Pt>& pts, Col c) {
  FillPolyFn(pts, [c](float, float) { return c; });
}

// Approximate signed distance to the rim, negative inside: the ellipse equation divided by the
// length of its gradient. It is accurate near the rim, where cover is decided, and drifts further
// out; a circle of radius 10 gives about 1.83 for a point 2 outside. The gradient vanishes at the
// centre, so that case returns the smaller radius.
static float EllipseDist(float dx, float dy, float rx, float ry) {
  float f = dx * dx / (rx * rx) + dy * dy / (ry * ry) - 1;
  float gx = 2 * dx / (rx * rx), gy = 2 * dy / (ry * ry);
  float g = std::sqrt(gx * gx + gy * gy);
  if (g < 1e-6f) return -std::min(rx, ry);
  return f / g;
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Col c) {
  if (rx <= 0 || ry <= 0) return;
  int x0 = int(std::floor(cx - rx - 1)), x1 = int(std::ceil(cx + rx + 1));
  int y0 = int(std::floor(cy - ry - 1)), y1 = int(std::ceil(cy + ry + 1));
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      float d = EllipseDist(px + 0.5f - cx, py + 0.5f - cy, rx, ry);
      float cover = Clamp01(0.5f - d);
      if (cover > 0) Blend(px, py, c, cover);
    }
}

void Canvas::Ball(float cx, float cy, float rx, float ry, Col c, float gloss) {
  if (rx <= 0 || ry <= 0) return;
  static const Vec3 L = LightDir();
  int x0 = int(std::floor(cx - rx - 1)), x1 = int(std::ceil(cx + rx + 1));
  int y0 = int(std::floor(cy - ry - 1)), y1 = int(std::ceil(cy + ry + 1));
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      float dx = px + 0.5f - cx, dy = py + 0.5f - cy;
      float d = EllipseDist(dx, dy, rx, ry);
      float cover = Clamp01(0.5f - d);
      if (cover <= 0) continue;
      float nx = dx / rx, ny = dy / ry;
      // Antialiased rim pixels can have centres just outside the ellipse; capping at 1 keeps the
      // square root below real.
      float nn = std::min(1.0f, nx * nx + ny * ny);
      float nz = std::sqrt(1 - nn);
      Col o = Lit(c, Lambert(nx, ny, nz));
      float spec = nx * L.x + ny * L.y + nz * L.z;
      // The highlight ramps from nothing at 0.85 to the full gloss at 1, so it shows only where
      // the normal nearly meets the light.
      if (gloss > 0 && spec > 0.85f)
        o = Mix(o, C(255, 250, 235, c.a), gloss * (spec - 0.85f) / 0.15f);
      Blend(px, py, o, cover);
    }
}

void Canvas::Ring(float cx, float cy, float rx, float ry, float width, Col c) {
  int x0 = int(std::floor(cx - rx - width)), x1 = int(std::ceil(cx + rx + width));
  int y0 = int(std::floor(cy - ry - width)), y1 = int(std::ceil(cy + ry + width));
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      float d = std::fabs(EllipseDist(px + 0.5f - cx, py + 0.5f - cy, rx, ry));
      float cover = Clamp01(width * 0.5f - d + 0.5f);
      if (cover > 0) Blend(px, py, c, cover);
    }
}

// Visits every pixel within `reach` of the segment with its nearest point's
// position t along it and its offset (ex, ey) and distance d from that point.
template <typename Fn>
static void ForSegment(float x0, float y0, float x1, float y1, float reach, Fn&& fn) {
  // The box also holds pixels farther away than reach, so each callback has to reject those by
  // testing d itself.
  int bx0 = int(std::floor(std::min(x0, x1) - reach - 1)),
      bx1 = int(std::ceil(std::max(x0, x1) + reach + 1));
  int by0 = int(std::floor(std::min(y0, y1) - reach - 1)),
      by1 = int(std::ceil(std::max(y0, y1) + reach + 1));
  float dx = x1 - x0, dy = y1 - y0, ll = dx * dx + dy * dy;
  for (int py = by0; py <= by1; ++py)
    for (int px = bx0; px <= bx1; ++px) {
      float qx = px + 0.5f - x0, qy = py + 0.5f - y0;
      // Clamping t makes pixels past an end measure to that end, which gives round caps. A
      // zero-length segment uses t = 0 and draws a dot.
      float t = ll > 0 ? std::clamp((qx * dx + qy * dy) / ll, 0.0f, 1.0f) : 0;
      float ex = qx - t * dx, ey = qy - t * dy;
      fn(px, py, t, ex, ey, std::sqrt(ex * ex + ey * ey));
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, Col c) {
  float r = width * 0.5f;
  ForSegment(x0, y0, x1, y1, r, [&](int px, int py, float, float, float, float d) {
    // The edge fades over one pixel centred on the radius: a width of 3 is solid up to d = 1 and
    // gone at d = 2.
    float cover = Clamp01(r - d + 0.5f);
    if (cover > 0) Blend(px, py, c, cover);
  });
}

void Canvas::Rod(float x0, float y0, float x1, float y1, float r0, float r1, Col c) {
  ForSegment(
      x0, y0, x1, y1, std::max(r0, r1), [&](int px, int py, float t, float ex, float ey, float d) {
        float r = r0 + (r1 - r0) * t;
        float cover = Clamp01(r - d + 0.5f);
        if (cover <= 0) return;
        // The offset from the axis, divided by the local radius, serves as the surface normal. The
        // 0.5 floor stops very thin rods from producing oversized normals.
        float nx = r > 0 ? ex / std::max(r, 0.5f) : 0, ny = r > 0 ? ey / std::max(r, 0.5f) : 0;
        float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
        Blend(px, py, Lit(c, Lambert(nx, ny, nz)), cover);
      });
}

void Canvas::Glow(float cx, float cy, float r, Col c, float power) {
  int x0 = int(std::floor(cx - r)), x1 = int(std::ceil(cx + r));
  int y0 = int(std::floor(cy - r)), y1 = int(std::ceil(cy + r));
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      float dx = px + 0.5f - cx, dy = py + 0.5f - cy;
      float d = std::sqrt(dx * dx + dy * dy) / r;
      // Skipping d >= 1 also keeps the base of pow positive. With a power of 2, light halfway out
      // has a quarter of its central strength.
      if (d >= 1) continue;
      Add(px, py, c, std::pow(1 - d, power));
    }
}

void Canvas::Blit(const Canvas& src, int dx, int dy, float alpha) {
  for (int y = 0; y < src.H; ++y)
    for (int x = 0; x < src.W; ++x) {
      uint32_t v = src.Px[std::size_t(y) * src.W + x];
      if (v >> 24) Blend(dx + x, dy + y, Unpack(v), alpha);
    }
  for (TextLabel l : src.Labels) {
    l.X += dx;
    l.Y += dy;
    AddLabel(l);
  }
}

// The corners are worked out before l is changed, so trimming the left side also shortens the
// label: X = -5 with W = 20 becomes X = 0 with W = 15, given enough canvas. Labels with nothing
// left inside are dropped.
void Canvas::AddLabel(TextLabel l) {
  // Only the part inside the picture is lettering the picture carries.
  const int x0 = std::max(0, l.X), y0 = std::max(0, l.Y), x1 = std::min(W, l.X + l.W),
            y1 = std::min(H, l.Y + l.H);
  if (x1 <= x0 || y1 <= y0) return;
  l.X = x0;
  l.Y = y0;
  l.W = x1 - x0;
  l.H = y1 - y0;
  Labels.push_back(std::move(l));
}

void Canvas::BlitScaled(const Canvas& src, float dx, float dy, float sx, float sy) {
  int w = int(std::ceil(src.W * sx)), h = int(std::ceil(src.H * sy));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Box filter over the source pixels this destination pixel covers.
      float fx0 = x / sx, fx1 = (x + 1) / sx, fy0 = y / sy, fy1 = (y + 1) / sy;
      float r = 0, g = 0, b = 0, a = 0, n = 0;
      // The lower bound of one row, and likewise one column, ensures that enlarging still samples
      // a source pixel when the covered box is smaller than one.
      for (int yy = int(fy0); yy < std::min(src.H, std::max(int(fy0) + 1, int(std::ceil(fy1))));
           ++yy)
        for (int xx = int(fx0); xx < std::min(src.W, std::max(int(fx0) + 1, int(std::ceil(fx1))));
             ++xx) {
          Col c = src.Get(xx, yy);
          float k = c.a / 255.0f;
          r += c.r * k;
          g += c.g * k;
          b += c.b * k;
          a += k;
          n += 1;
        }
      if (a <= 0 || n <= 0) continue;
      // Colour is averaged by alpha, while alpha is averaged over all n samples. Two opaque and
      // two empty pixels give half alpha with undiluted colour.
      Blend(int(dx) + x, int(dy) + y, C(r / a, g / a, b / a, 255 * a / n), 1);
    }
}

void Canvas::InnerOutline(Col c, float strength) {
  std::vector<uint32_t> out = Px;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint32_t v = Px[std::size_t(y) * W + x];
      if ((v >> 24) < 128) continue;
      bool edge = false;
      const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
      for (int k = 0; k < 4 && !edge; ++k) {
        int nx = x + dx[k], ny = y + dy[k];
        // The canvas border counts as empty, so a shape cut off by it is outlined there too.
        if (!In(nx, ny) || (Px[std::size_t(ny) * W + nx] >> 24) < 128) edge = true;
      }
      if (edge) {
        Col o = Unpack(v);
        Col m = Mix(o, Alpha(c, o.a), strength);
        out[std::size_t(y) * W + x] = Pack(m);
      }
    }
  Px.swap(out);
}

void Canvas::OuterOutline(Col c) {
  // Neighbours are read from the untouched pixels while results go to the copy; writing in place
  // would let fresh outline pixels spread the outline further.
  std::vector<uint32_t> out = Px;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if ((Px[std::size_t(y) * W + x] >> 24) >= 64) continue;
      const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        int nx = x + dx[k], ny = y + dy[k];
        if (In(nx, ny) && (Px[std::size_t(ny) * W + nx] >> 24) >= 160) {
          out[std::size_t(y) * W + x] = Pack(c);
          break;
        }
      }
    }
  Px.swap(out);
}

void Canvas::Grain(uint32_t seed, float amount, float scale) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint32_t v = Px[std::size_t(y) * W + x];
      if (!(v >> 24)) continue;
      float n = float(Fbm(x / scale * 0.35, y / scale * 0.35, seed, 3)) * 0.6f +
                float(Lattice(x, y, seed + 7)) * 0.4f;
      // Noise of 0.5 leaves a pixel unchanged; 0.75 with an amount of 0.2 gives a factor of 1.1.
      Px[std::size_t(y) * W + x] = Pack(Lit(Unpack(v), 1 + (n - 0.5f) * 2 * amount));
    }
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
  Canvas c(w, h);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) c.Px[std::size_t(yy) * w + xx] = Raw(x + xx, y + yy);
  for (TextLabel l : Labels) {
    l.X -= x;
    l.Y -= y;
    c.AddLabel(l);
  }
  return c;
}

// Only pixels cross over, so a caller that needs the labels must take them from the canvas.
plat::TPixmap Canvas::ToPixmap() const {
  plat::TPixmap p(W, H);
  p.Pixels = Px;
  return p;
}

// Frames are copied raw, not blended, into equal cells from left to right, and anything beyond
// cellW or cellH is cut off.
Canvas Strip(const std::vector<Canvas>& frames, int cellW, int cellH) {
  Canvas out(cellW * int(frames.size()), cellH);
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (int y = 0; y < std::min(cellH, frames[i].H); ++y)
      for (int x = 0; x < std::min(cellW, frames[i].W); ++x)
        out.Px[std::size_t(y) * out.W + i * cellW + x] =
            frames[i].Px[std::size_t(y) * frames[i].W + x];
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (TextLabel l : frames[i].Labels) {
      // A label is cut at its own cell's edges, as the frame's pixels are.
      const int x1 = std::min(l.X + l.W, cellW), y1 = std::min(l.Y + l.H, cellH);
      l.X = std::max(0, l.X);
      l.Y = std::max(0, l.Y);
      if (x1 <= l.X || y1 <= l.Y) continue;
      l.W = x1 - l.X;
      l.H = y1 - l.Y;
      // The shift comes last because the trimming above works in the frame's own coordinates. With
      // 32-wide cells, the third frame's labels move by 64.
      l.X += int(i) * cellW;
      out.Labels.push_back(std::move(l));
    }
  return out;
}

}  // namespace cg
