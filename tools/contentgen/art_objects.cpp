// Map objects. Each object number the game gives meaning to is drawn as what it
// means (doors shut and open, chests, the loot pile, the tent halves, levers,
// portcullis, plants, needle brush...); the rest fill out a village, a forest and
// a dungeon. Ground point of a cell: (26, h - 13) for a cell of height h.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <map>

#include "iso.h"
#include "numbering.h"
#include "objects.h"
#include "tools/mapc/roof_pieces.h"
#include "tools/mapc/solid_rock.h"
#include "tools/mapc/low_walls.h"
#include "tools/mapc/wall_pieces.h"

namespace cg {

namespace {

struct Obj {
  const char* name;
  std::function<void(Canvas&, float gx, float gy, Rng&)> draw;
};

// ---------- builders ----------

// A ring of runes flat on a floor: lit, its runes glow copper; cold, they are dark marks.
void RuneRing(Canvas& c, float x, float y, bool lit) {
  c.Ring(x, y, 17, 8.5f, 2.2f, lit ? C(120, 84, 52, 235) : C(96, 74, 56, 235));
  c.Ring(x, y, 12, 6, 1.2f, lit ? C(150, 104, 60, 220) : C(110, 86, 62, 220));
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * 0.785f;
    const float rx = x + 14.5f * std::cos(a), ry = y + 7.2f * std::sin(a);
    if (lit) c.Glow(rx, ry, 3, C(230, 150, 70, 150));
    c.Line(rx - 1.5f, ry - 1, rx + 1.5f, ry + 1, 1, lit ? C(240, 190, 110) : C(70, 60, 52));
  }
  if (lit) c.Glow(x, y, 7, C(200, 130, 60, 60));
}

void Rock(Canvas& c, float x, float y, float r, Col col, Rng& rng) {
  c.Ball(x, y - r * 0.5f, r, r * 0.75f, col, 0.05f);
  c.Ball(x + r * 0.4f, y - r * 0.3f, r * 0.6f, r * 0.45f, Lit(col, 0.9f), 0.03f);
  (void)rng;
}

// A block of rock standing on the ground point (cx, cy): half-extent a along the "\\"
// axis and b along the "/" axis, as IsoBox, but each corner of its top at a height of
// its own (north, east, south, west), so the top breaks into two tilted facets lit by
// their slope. Faces and facets carry the rock's grain.
void RockPrism(Canvas& c, float cx, float cy, float a, float b, std::array<float, 4> h, Col col,
               uint32_t seed) {
  // Ground corners by their place on the two axes (u along "\\", v along "/").
  const float us[4] = {-a, a, a, -a}, vs[4] = {b, b, -b, -b};  // N, E, S, W
  Pt g[4], t[4];
  for (int k = 0; k < 4; ++k) {
    g[k] = {cx + us[k] + vs[k], cy + us[k] / 2 - vs[k] / 2};
    t[k] = {g[k].x, g[k].y - h[std::size_t(k)]};
  }
  // The light from the upper left, a little toward the viewer, in (u, v, up).
  const float lu = -0.315f, lv = -0.495f, lz = 0.81f;
  const auto shade = [&](float nu, float nv, float nz) {
    const float len = std::sqrt(nu * nu + nv * nv + nz * nz);
    const float d = (nu * lu + nv * lv + nz * lz) / (len > 0 ? len : 1);
    return 0.55f + 0.6f * std::max(0.0f, d);
  };
  const auto tex = [&](float f) {
    return [col, f, seed](float x, float y) {
      const float n = float(Fbm(x * 0.25, y * 0.35, seed, 3)) * 0.75f +
                      float(Lattice(int(x), int(y), seed)) * 0.25f;
      return Lit(col, f * (1 + (n - 0.5f) * 0.7f));
    };
  };
  // The two faces toward the viewer: west-south (lit) and south-east (in shade).
  c.FillPolyFn({g[3], g[2], t[2], t[3]}, tex(shade(0, -1, 0)));
  c.FillPolyFn({g[2], g[1], t[1], t[2]}, tex(shade(1, 0, 0)));
  // The top as two facets split along north-south; each one's normal from its corners.
  const auto facet = [&](int i, int j, int k) {
    const float ax = us[j] - us[i], ay = vs[j] - vs[i], az = h[std::size_t(j)] - h[std::size_t(i)];
    const float bx = us[k] - us[i], by = vs[k] - vs[i], bz = h[std::size_t(k)] - h[std::size_t(i)];
    float nu = ay * bz - az * by, nv = az * bx - ax * bz, nz = ax * by - ay * bx;
    if (nz < 0) nu = -nu, nv = -nv, nz = -nz;
    c.FillPolyFn({t[i], t[j], t[k]}, tex(shade(nu, nv, nz)));
  };
  facet(0, 3, 2);
  facet(0, 2, 1);
  // A bright lip along the top's front edges, a dark seam down the front corner.
  c.Line(t[3].x, t[3].y, t[2].x, t[2].y, 1, Alpha(Lit(col, 1.3f), 140));
  c.Line(t[2].x, t[2].y, t[1].x, t[1].y, 1, Alpha(Lit(col, 1.1f), 110));
  c.Line(t[2].x, t[2].y + 0.5f, g[2].x, g[2].y, 1, Alpha(Lit(col, 0.5f), 150));
}

// A crag: a low, broken footing of rock over the whole cell, so that the crags beside
// it run into one mass with no ground showing between, and on it a few blocks of
// different heights and slopes, a crack or two down their faces. `slash` turns the
// tall blocks along the "/" axis rather than the "\\" one; `variant` picks the shapes.
// No block stands as high as a wall's 60 pixels, so whoever stands behind a crag shows
// about as much of himself as behind the wall slabs the cliffs were.
void Crag(Canvas& c, float x, float y, bool slash, int variant, Col col, Rng& r) {
  struct TBlock {
    float u, v, a, b;
    std::array<float, 4> h;  // north, east, south, west
  };
  // Footing first, then the blocks from the back to the front.
  static const std::vector<TBlock> kShapes[2] = {
      {{0, 0, 13, 13, {16, 13, 9, 14}},
       {-4, 2, 9, 9, {50, 46, 42, 48}},
       {4, -4, 8, 8, {34, 31, 27, 33}},
       {5, 5, 7, 7, {40, 37, 31, 36}}},
      {{0, 0, 13, 13, {14, 16, 11, 10}},
       {-3, 3, 10, 8, {46, 52, 47, 42}},
       {-4, -5, 8, 7, {38, 35, 30, 36}},
       {5, 1, 7, 8, {32, 35, 28, 27}}},
  };
  const std::vector<TBlock>& shape = kShapes[variant % 2];
  for (std::size_t k = 0; k < shape.size(); ++k) {
    TBlock b = shape[k];
    if (slash) {  // mirrored left to right: "\\" and "/" trade places, east and west too
      std::swap(b.u, b.v);
      std::swap(b.a, b.b);
      b.u = -b.u, b.v = -b.v;
      std::swap(b.h[1], b.h[3]);  // north and south stay: the mirror is left to right
    }
    const float tint = k == 0 ? 0.85f : 0.95f - 0.05f * float(k % 2);
    RockPrism(c, x + b.u + b.v, y + b.u / 2 - b.v / 2, b.a, b.b, b.h, Lit(col, tint),
              uint32_t(r.Next()));
  }
  // Cracks down the lit faces.
  for (int k = 0; k < 2; ++k) {
    const float cx = x + float(r.Range(-12, 4));
    const float top = y - float(r.Range(24, 40));
    const float len = float(r.Range(8, 16));
    const float lean = float(r.Range(-2, 2));
    c.Line(cx, top, cx + lean, top + len, 0.8f, Alpha(Lit(col, 0.45f), 170));
  }
}

void Chest(Canvas& c, float x, float y, bool open, Col wood, Col band, float scale = 1) {
  float a = 9 * scale, b = 5.5f * scale, h = 8 * scale;
  IsoBox(c, x, y, a, b, h, wood, 0.12f, 5);
  // Iron bands on the front face.
  for (float t : {0.25f, 0.75f}) {
    float px = x - a - b + (2 * a) * t + 0.0f, py0 = y - a / 2 + b / 2 + a * t;
    c.Line(px, py0, px, py0 - h, 1.5f, band);
  }
  if (open) {
    // The lid stands up at the back.
    Pt Nb{x - a + b, y - a / 2 - b / 2 - h}, Wb{x - a - b, y - a / 2 + b / 2 - h};
    Pt E{x + a + b, y + a / 2 - b / 2 - h};
    (void)E;
    Pt Nt{Nb.x, Nb.y - 10 * scale}, Wt{Wb.x, Wb.y - 10 * scale};
    Pt Nr{x + a - b + 2 * b, y + a / 2 - b / 2 - h - 0.0f};
    (void)Nr;
    Pt Ne{x - a + b + 2 * a, y - a / 2 - b / 2 + a - h};
    Pt Net{Ne.x, Ne.y - 10 * scale};
    c.FillPoly({Wb, Nb, Nt, Wt}, Lit(wood, 0.8f));
    c.FillPoly({Nb, Ne, Net, Nt}, Lit(wood, 0.65f));
    // Something glints inside.
    c.FillPoly(Diamond(x, y - h + 0.5f, a * 0.8f), C(30, 22, 16));
    c.FillEllipse(x - 2, y - h - 1, 2, 1, C(230, 200, 90));
    c.FillEllipse(x + 2, y - h, 1.5f, 1, C(220, 220, 230));
  } else {
    c.FillEllipse(x - 1, y + 2 - h * 0.5f, 1.5f, 2, Lit(band, 1.3f));  // lock plate
  }
}

void Barrel(Canvas& c, float x, float y, float r, float h, Col wood, bool open = false) {
  IsoCylinder(c, x, y, r, h, wood);
  for (float t : {0.2f, 0.8f}) c.Ring(x, y - h * t, r, r / 2, 1.2f, C(70, 70, 76));
  if (open) c.FillEllipse(x, y - h, r * 0.8f, r * 0.4f, C(40, 28, 18));
}

void Door(Canvas& c, float gx, float gy, int dir, bool open, Col wood, Col frameCol, bool iron) {
  // A door in a wall running along `dir`, hinged on its far side; open = swung back.
  float len = 24, h = 44;
  float x0 = gx - dir * len / 2, y0 = gy + len / 4;
  // Frame posts, slender, so that whoever stands in the doorway or just behind it
  // shows between them.
  IsoBox(c, x0, y0, 1.5f, 1.5f, h + 4, frameCol, 0.1f);
  IsoBox(c, x0 + dir * len, y0 - len / 2, 1.5f, 1.5f, h + 4, frameCol, 0.1f);
  if (!open) {
    IsoPanel(c, x0, y0, len, h, dir, wood, [&](float px, float py, Col f) {
      float along = dir > 0 ? (px - x0) : (x0 - px);
      Col o = f;
      if (int(along) % 6 == 0) o = Lit(f, 0.7f);
      if (iron && (std::fabs(py - (y0 - h * 0.25f - along / 2)) < 1 ||
                   std::fabs(py - (y0 - h * 0.75f - along / 2)) < 1))
        o = C(70, 70, 76);
      return Lit(o, 0.9f + 0.2f * float(Lattice(int(along), int(py / 3), 3)));
    });
    c.FillEllipse(x0 + dir * len * 0.75f, y0 - len * 0.375f - h * 0.45f, 1.3f, 1.3f,
                  C(200, 170, 80));
  } else {
    // Swung right back on its hinges, flat along the wall beyond the far post: the
    // opening stays clear, so whoever stands in it or just behind it shows through.
    const float hinge = len + 3;  // the outer face of the far post
    IsoPanel(c, x0 + dir * hinge, y0 - hinge / 2, 10, h, dir, Lit(wood, 1.05f));
    IsoPanel(c, x0, y0, len, 2, dir, C(60, 50, 40));  // threshold
  }
  IsoBox(c, x0 + dir * len / 2, y0 - len / 4 - h - 2, dir > 0 ? 3 : 13, dir > 0 ? 13 : 3, 4,
         frameCol, 0.1f);
}

void Wall(Canvas& c, float gx, float gy, int dir, float h, Col col, int style, Rng& rng) {
  // A wall filling the cell along one diagonal, with thickness.
  float a = dir < 0 ? 13 : 3.5f, b = dir < 0 ? 3.5f : 13;
  IsoBox(c, gx, gy, a, b, h, col, 0.18f, uint32_t(rng.Next()));
  // Courses of stone or timber lines on the two visible faces.
  for (float k = 6; k < h; k += (style == 1 ? 10 : 6)) {
    Pt S{gx + a - b, gy + a / 2 + b / 2 - k};
    Pt W{gx - a - b, gy - a / 2 + b / 2 - k}, E{gx + a + b, gy + a / 2 - b / 2 - k};
    c.Line(W.x, W.y, S.x, S.y, 0.8f, Alpha(Lit(col, 0.55f), 150));
    c.Line(S.x, S.y, E.x, E.y, 0.8f, Alpha(Lit(col, 0.45f), 150));
  }
  if (style == 1) {  // timber frame
    Pt S{gx + a - b, gy + a / 2 + b / 2};
    Pt W{gx - a - b, gy - a / 2 + b / 2}, E{gx + a + b, gy + a / 2 - b / 2};
    for (Pt p : {W, S, E}) c.Line(p.x, p.y, p.x, p.y - h, 2, C(70, 46, 26));
    c.Line(W.x, W.y - h / 2, S.x, S.y - h / 2, 2, C(70, 46, 26));
    c.Line(S.x, S.y - h / 2, E.x, E.y - h / 2, 2, C(70, 46, 26));
  }
}

void Plant(Canvas& c, float x, float y, Col leaf, int blades, float h, Rng& rng,
           bool thorny = false) {
  for (int i = 0; i < blades; ++i) {
    float ang = float(rng.Range(-1.2, 1.2)), len = h * float(rng.Range(0.6, 1.0));
    float ex = x + std::sin(ang) * len * 0.8f, ey = y - std::cos(ang) * len;
    const float shade = float(rng.Range(0.7, 1.2)), root = float(rng.Range(-3, 3));
    c.Line(x + root, y, ex, ey, thorny ? 1.0f : 1.6f, Lit(leaf, shade));
    if (thorny)
      for (int k = 1; k < 4; ++k) {
        float tx = x + (ex - x) * k / 4, ty = y + (ey - y) * k / 4;
        c.Line(tx, ty, tx + float(rng.Range(-3, 3)), ty - 2, 0.6f, C(200, 190, 150));
      }
    else
      c.Ball(ex, ey, 2.2f, 1.6f, Lit(leaf, 1.1f), 0);
  }
}

void Bush(Canvas& c, float x, float y, float r, Col leaf, Rng& rng) {
  for (int i = 0; i < 7; ++i) {
    const float shade = float(rng.Range(0.8, 1.15)), dy = float(rng.Range(-r * 0.3, r * 0.3)),
                dx = float(rng.Range(-r * 0.6, r * 0.6));
    c.Ball(x + dx, y - r * 0.6f + dy, r * 0.55f, r * 0.45f, Lit(leaf, shade), 0.02f);
  }
}

void Pile(Canvas& c, float x, float y, int n, float spread, const std::vector<Col>& cols,
          Rng& rng) {
  for (int i = 0; i < n; ++i) {
    float px = x + float(rng.Range(-spread, spread)),
          py = y + float(rng.Range(-spread / 2, spread / 3)) - i * 0.25f;
    float r = float(rng.Range(2, 4));
    c.Ball(px, py - r * 0.5f, r, r * 0.7f, cols[std::size_t(i) % cols.size()], 0.1f);
  }
}

void Bones(Canvas& c, float x, float y, Rng& rng, int n) {
  for (int i = 0; i < n; ++i) {
    float px = x + float(rng.Range(-9, 9)), py = y + float(rng.Range(-4, 3)) - i * 0.3f,
          a = float(rng.Range(0, 3.14));
    c.Rod(px - 5 * std::cos(a), py - 2.5f * std::sin(a) - 1, px + 5 * std::cos(a),
          py + 2.5f * std::sin(a) - 1, 1.2f, 1.2f, C(224, 216, 192));
  }
  c.Ball(x + float(rng.Range(-4, 4)), y - 5, 3.5f, 3.2f, C(230, 222, 198));
  c.FillEllipse(x - 1.2f, y - 5.5f, 0.9f, 1, C(30, 20, 16));
}

void Lever(Canvas& c, float gx, float gy, bool on) {
  IsoBox(c, gx, gy, 6, 6, 10, C(96, 92, 88), 0.15f);
  float ang = on ? -0.6f : 0.6f;
  c.Rod(gx, gy - 10, gx + 16 * std::sin(ang), gy - 10 - 16 * std::cos(ang), 1.3f, 1.3f,
        C(90, 90, 96));
  c.Ball(gx + 16 * std::sin(ang), gy - 10 - 16 * std::cos(ang), 2.5f, 2.5f,
         on ? C(60, 180, 70) : C(190, 50, 40));
}

void Portcullis(Canvas& c, float gx, float gy, int dir, bool raised) {
  float len = 26, h = 50;
  float x0 = gx - dir * len / 2, y0 = gy + len / 4;
  IsoBox(c, x0, y0, 3, 3, h + 6, C(110, 106, 100), 0.15f);
  IsoBox(c, x0 + dir * len, y0 - len / 2, 3, 3, h + 6, C(110, 106, 100), 0.15f);
  float drop = raised ? h * 0.8f : 0;
  for (int i = 1; i < 6; ++i) {
    float px = x0 + dir * len * i / 6, py = y0 - len / 2 * i / 6;
    c.Rod(px, py - drop, px, py - h, 0.9f, 0.9f, C(80, 80, 86));
  }
  for (float k : {0.2f, 0.5f, 0.8f}) {
    float yy = h * k + drop * (1 - k) * 0;
    if (raised && k < 0.8f) continue;
    c.Line(x0, y0 - yy, x0 + dir * len, y0 - len / 2 - yy, 1.3f, C(70, 70, 76));
  }
  IsoBox(c, gx, gy - len / 4 * 0 - h - 6, dir < 0 ? 14 : 3, dir < 0 ? 3 : 14, 5, C(110, 106, 100),
         0.15f);
}

// ---------- joined wall pieces (tools/mapc/wall_pieces.h) ----------
struct WallLook {
  Col body, top;
  float h;
};

WallLook Look(int material) {
  switch (material) {
    case walls::MAT_WOOD:
      return {C(214, 198, 164), pal::WoodDark, 44};
    case walls::MAT_STONE:
      return {Lit(pal::Stone, 1.12f), Lit(pal::Stone, 1.25f), 48};
    case walls::MAT_CITADEL:
      return {C(98, 94, 90), C(112, 108, 102), 54};
    default:
      return {C(208, 206, 216), pal::Brass, 54};
  }
}

// The colour of a wall face at height `up` above the ground and `along` pixels
// across the screen. Courses, beams and joints repeat every 13 px across, half a
// cell, so the pattern runs on unbroken from one cell into the next.
Col WallFace(int material, Col face, float along, float up, float h) {
  const float u = along + 1000.0f;  // keep the remainders positive
  switch (material) {
    case walls::MAT_WOOD: {
      const Col beam = Lit(pal::WoodDark, face.r / 214.0f);
      if (up < 3 || up > h - 3 || std::fabs(up - h * 0.5f) < 1.5f) return beam;
      if (std::fmod(u, 13.0f) < 2.0f) return beam;
      // Braces in the lower half between the posts.
      const float k = std::fmod(u, 13.0f) - 2, t = (up - 3) / (h * 0.5f - 4.5f);
      if (up < h * 0.5f && std::fabs(k - t * 11) < 1.2f) return beam;
      return Lit(face, 0.96f + 0.08f * float(Lattice(int(u), int(up), 3)));
    }
    case walls::MAT_STONE: {
      const int course = int(up / 8);
      const float off = (course % 2) ? 6.5f : 0.0f;
      if (std::fmod(up, 8.0f) < 1.0f || std::fmod(u + off, 13.0f) < 1.0f)
        return Lit(face, 0.68f);
      return Lit(face, 0.9f + 0.2f * float(Lattice(int(u / 13 + course * 7), course, 11)) +
                           0.05f * float(Lattice(int(u), int(up), 5)));
    }
    case walls::MAT_CITADEL: {
      const int course = int(up / 12);
      const float off = (course % 2) ? 6.5f : 0.0f;
      if (std::fmod(up, 12.0f) < 1.2f || std::fmod(u + off, 13.0f) < 1.2f)
        return Lit(face, 0.55f);
      return Lit(face, 0.82f + 0.22f * float(Fbm(u * 0.25, up * 0.25, 17, 3)) +
                           0.1f * float(Lattice(int(u), int(up), 9)));
    }
    default: {
      if (up > h - 5) return Lit(pal::Brass, face.r / 208.0f);  // gilt band
      if (up < 3) return Lit(face, 0.8f);
      if (std::fmod(u, 6.5f) < 0.8f) return Lit(face, 0.86f);  // fluting
      return Lit(face, 0.97f + 0.06f * float(Fbm(u * 0.4, up * 0.1, 23, 2)));
    }
  }
}

// One box of a wall: half-extent a along "\\", b along "/", height h, its faces
// painted by WallFace and lit as every box is (left face lit, right face in shade).
void WallBox(Canvas& c, int material, float cx, float cy, float a, float b, float h) {
  const WallLook look = Look(material);
  Pt S{cx + a - b, cy + a / 2 + b / 2}, N{cx - a + b, cy - a / 2 - b / 2};
  Pt E{cx + a + b, cy + a / 2 - b / 2}, W{cx - a - b, cy - a / 2 + b / 2};
  auto up = [h](Pt p) { return Pt{p.x, p.y - h}; };
  auto face = [&](Pt p0, Pt p1, float light) {
    const Col col = Lit(look.body, light);
    c.FillPolyFn({p0, p1, up(p1), up(p0)}, [&](float x, float y) {
      const float t = p1.x != p0.x ? (x - p0.x) / (p1.x - p0.x) : 0;
      const float ground = p0.y + (p1.y - p0.y) * t;
      return WallFace(material, col, x, ground - y, h);
    });
  };
  face(W, S, 0.9f);
  face(S, E, 0.62f);
  c.FillPoly({up(W), up(S), up(E), up(N)}, Lit(look.top, 1.05f));
  c.Line(up(W).x, up(W).y, up(S).x, up(S).y, 1, Alpha(Lit(look.top, 1.3f), 170));
  c.Line(up(S).x, up(S).y, up(E).x, up(E).y, 1, Alpha(Lit(look.top, 1.15f), 150));
}

void WallPiece(Canvas& c, float x, float y, int material, int shape) {
  const WallLook look = Look(material);
  const float t = 3.0f, half = 6.5f, over = 1.5f;
  const int arms = walls::kShapeArms[std::size_t(shape)];
  // An arm from the centre to the middle of one edge, a little past both ends so
  // the arms of two cells overlap where they meet.
  auto arm = [&](int bit) {
    if (!(arms & bit)) return;
    const float sx = (bit == walls::ARM_UR || bit == walls::ARM_DR) ? 1.0f : -1.0f;
    const float sy = (bit == walls::ARM_DR || bit == walls::ARM_DL) ? 1.0f : -1.0f;
    const float mx = x + sx * half, my = y + sy * half / 2;
    const bool slash = bit == walls::ARM_UR || bit == walls::ARM_DL;
    WallBox(c, material, mx, my, slash ? t : half + over, slash ? half + over : t, look.h);
  };
  // Back to front: the arms going up the screen, the centre, the arms coming down.
  arm(walls::ARM_UL);
  arm(walls::ARM_UR);
  if (shape == walls::SHAPE_POST)
    WallBox(c, material, x, y, 6, 6, look.h + 6);
  else if (shape == walls::SHAPE_CROSS)
    WallBox(c, material, x, y, t + 2, t + 2, look.h + 4);  // a pier at the corner
  else
    WallBox(c, material, x, y, t, t, look.h);
  arm(walls::ARM_DL);
  arm(walls::ARM_DR);
}

// ---------- low front walls (tools/mapc/low_walls.h) ----------
// The same piece as WallPiece, knee-high: the room behind it shows over its top.
void LowWallOn(Canvas& c, float x, float y, int material, int shape) {
  const float t = 3.0f, half = 6.5f, over = 1.5f, h = low_walls::HEIGHT;
  const int arms = walls::kShapeArms[std::size_t(shape)];
  auto arm = [&](int bit) {
    if (!(arms & bit)) return;
    const float sx = (bit == walls::ARM_UR || bit == walls::ARM_DR) ? 1.0f : -1.0f;
    const float sy = (bit == walls::ARM_DR || bit == walls::ARM_DL) ? 1.0f : -1.0f;
    const bool slash = bit == walls::ARM_UR || bit == walls::ARM_DL;
    WallBox(c, material, x + sx * half, y + sy * half / 2, slash ? t : half + over,
            slash ? half + over : t, h);
  };
  arm(walls::ARM_UL);
  arm(walls::ARM_UR);
  if (shape == walls::SHAPE_CROSS)
    WallBox(c, material, x, y, t + 2, t + 2, h + 4);  // the corner's pier, a little higher
  else
    WallBox(c, material, x, y, t, t, h);
  arm(walls::ARM_DL);
  arm(walls::ARM_DR);
}

Canvas LowWall(int material, int shape) {
  Canvas c(52, 78);
  LowWallOn(c, 26, 65, material, shape);
  return c;
}

// ---------- door frames (tools/mapc/wall_pieces.h) ----------
// A jamb is dressed work that stands apart from the wall's courses: an oak post and
// header on timber walls, pale quoins and a slab lintel on stone, iron-banded dark
// blocks on the citadel, a white pilaster with gilt base and capital on the Spire.
Col JambFace(int material, float light, float along, float up, float z0, float z1, bool lintel) {
  const float u = along + 1000.0f, k = up - z0;
  switch (material) {
    case walls::MAT_WOOD: {
      const Col oak = C(104, 70, 40);
      // Grain along the timber: up the post, across the header.
      const float g = lintel ? float(Lattice(int(u / 5), int(up), 31))
                             : float(Lattice(int(u), int(up / 6), 31));
      if (!lintel && std::fabs(up - (z1 - 8)) < 0.6f) return Lit(oak, light * 0.7f);  // peg
      return Lit(oak, light * (0.9f + 0.2f * g));
    }
    case walls::MAT_STONE: {
      const Col dressed = Lit(pal::Stone, 1.38f);
      if (lintel) {
        if (k < 1 || z1 - up < 1) return Lit(dressed, light * 0.7f);
        return Lit(dressed, light * (0.95f + 0.08f * float(Lattice(int(u), int(up), 13))));
      }
      // Quoins: blocks of 7 px, every other one a little darker.
      const int block = int(k / 7);
      if (std::fmod(k, 7.0f) < 1) return Lit(dressed, light * 0.62f);
      return Lit(dressed, light * ((block % 2) ? 0.9f : 1.0f) *
                              (0.95f + 0.08f * float(Lattice(int(u), int(up), 13))));
    }
    case walls::MAT_CITADEL: {
      const Col basalt = C(70, 66, 66), iron = C(58, 58, 64);
      const bool band = lintel ? (k > 1.5f && k < 3.5f)
                               : (std::fabs(up - (z1 - 9)) < 1.5f || std::fabs(up - 12) < 1.5f);
      if (band) {
        const bool rivet = std::fmod(u, 4.0f) < 1.2f;
        return rivet ? C(150 * light, 150 * light, 156 * light) : Lit(iron, light);
      }
      if (!lintel && std::fmod(k, 10.0f) < 1) return Lit(basalt, light * 0.6f);
      return Lit(basalt, light * (0.85f + 0.25f * float(Fbm(u * 0.3, up * 0.3, 41, 2))));
    }
    default: {
      const Col marble = C(238, 236, 244);
      if (lintel) {
        if (k < 1.2f || z1 - up < 1.2f) return Lit(pal::Brass, light * 1.1f);
        return Lit(pal::Brass, light * (0.95f + 0.1f * float(Lattice(int(u), int(up), 7))));
      }
      if (k < 4 || z1 - up < 6) return Lit(pal::Brass, light * (z1 - up < 2 ? 1.15f : 1.0f));
      if (std::fmod(u, 2.5f) < 0.7f) return Lit(marble, light * 0.84f);  // fluting
      return Lit(marble, light);
    }
  }
}

// A box of a jamb between heights z0 and z1 above the ground point (cx, cy); half
// extents a along "\\" and b along "/", lit as every box is.
void JambBox(Canvas& c, int material, float cx, float cy, float a, float b, float z0, float z1,
             bool lintel) {
  Pt S{cx + a - b, cy + a / 2 + b / 2}, N{cx - a + b, cy - a / 2 - b / 2};
  Pt E{cx + a + b, cy + a / 2 - b / 2}, W{cx - a - b, cy - a / 2 + b / 2};
  auto at = [](Pt p, float z) { return Pt{p.x, p.y - z}; };
  auto face = [&](Pt p0, Pt p1, float light) {
    c.FillPolyFn({at(p0, z0), at(p1, z0), at(p1, z1), at(p0, z1)}, [&](float x, float y) {
      const float t = p1.x != p0.x ? (x - p0.x) / (p1.x - p0.x) : 0;
      const float ground = p0.y + (p1.y - p0.y) * t;
      return JambFace(material, light, x, ground - y, z0, z1, lintel);
    });
  };
  face(W, S, 0.92f);
  face(S, E, 0.64f);
  const Col top = JambFace(material, 1.12f, cx, z1 - 0.5f, z0, z1, lintel);
  c.FillPoly({at(W, z1), at(S, z1), at(E, z1), at(N, z1)}, top);
  c.Line(at(W, z1).x, at(W, z1).y, at(S, z1).x, at(S, z1).y, 1, Alpha(Lit(top, 1.25f), 170));
  // Dark edges where the jamb stands off the wall, so it reads as its own piece.
  const Col edge = Alpha(pal::Ink, 140);
  c.Line(at(W, z0).x, at(W, z0).y, at(W, z1).x, at(W, z1).y, 1, edge);
  c.Line(at(E, z0).x, at(E, z0).y, at(E, z1).x, at(E, z1).y, 1, edge);
  if (z0 > 0) c.Line(at(W, z0).x, at(W, z0).y, at(S, z0).x, at(S, z0).y, 1, edge);
  if (z0 > 0) c.Line(at(S, z0).x, at(S, z0).y, at(E, z0).x, at(E, z0).y, 1, edge);
}

// The jamb of a wall cell whose doorway lies on the side `arm`: a post at the middle
// of that edge, where the cell's wall arm meets the door's own post, and the end of
// the lintel over the opening. Drawn over the cell's wall piece; ground point as for
// every 52 x 78 picture. A doorway up the screen is drawn before this cell, one down
// the screen after it, so the lintel goes behind or in front of the post to match,
// and it is cut short up the screen to stay inside the picture.
Canvas DoorJamb(int material, int arm) {
  Canvas c(52, 78);
  const float x = 26, y = 65;
  const WallLook look = Look(material);
  const float sx = (arm == walls::ARM_UR || arm == walls::ARM_DR) ? 1.0f : -1.0f;
  const float sy = (arm == walls::ARM_DR || arm == walls::ARM_DL) ? 1.0f : -1.0f;
  const bool slash = arm == walls::ARM_UR || arm == walls::ARM_DL;
  const bool below = sy > 0;                         // the doorway lies down the screen
  const float mx = x + sx * 13, my = y + sy * 6.5f;  // middle of the shared edge
  // A box along the wall line: `along` px of x either side of its centre, `across`
  // px either side of the line.
  auto box = [&](float cx, float cy, float along, float across, float z0, float z1, bool lintel) {
    JambBox(c, material, cx, cy, slash ? across : along, slash ? along : across, z0, z1, lintel);
  };
  const float post_along = 2.5f, post_across = 4.5f, back = below ? 2.5f : 3.0f;
  const float pcx = mx - sx * back, pcy = my - sy * back / 2;
  // Post and lintel share one flat top, above the door's own lintel and no lower
  // than the wall; their top faces must stay inside the picture.
  const float top = std::max(look.h, 52.0f), lintel_lo = 46, lintel_across = 3.5f;
  const float post_h = std::min(top, pcy - (post_along + post_across) / 2 - 0.5f);
  const float lintel_hi = post_h;
  const float reach = below ? 12.0f : std::clamp(2 * (my - 1.75f - lintel_hi - 0.5f), 0.0f, 12.0f);
  auto lintel = [&] {
    if (reach < 1) return;
    box(mx + sx * reach / 2, my + sy * reach / 4, reach / 2, lintel_across, lintel_lo, lintel_hi,
        true);
  };
  if (!below) lintel();
  box(pcx, pcy, post_along, post_across, 0, post_h, false);
  if (below) lintel();
  return c;
}

Col Tint(Rng& rng, Col c, float amt = 0.1f) {
  return Lit(c, 1 + float(rng.Range(-amt, amt)));
}

// ---------- house fronts (tools/mapc/wall_pieces.h) ----------
// The wall under a roof's front eave, carried down to the row below the roof, so the
// house stands on the cells it closes. It runs along the row from the cell's left point
// to its right one at the height where the eave of a three-row roof meets it on screen,
// so the cells of a front join into one wall under one eave; every front is that high,
// whatever it is built of, so none hides more of whoever walks behind the house. No
// door: nobody goes into the houses, so nothing on them reads as a door a player could
// try. Three builds: half-timbering with one shuttered window a cell; a townhouse of
// dressed stone over a dark plinth, two tall windows a cell under a cornice; and a
// limewashed upper floor jettied over boarding, a small window with green shutters
// off the cell's middle, so a row of them does not keep the timbered front's beat.
enum TFrontStyle { FRONT_TIMBERED, FRONT_STONE, FRONT_PLASTER };

void HouseFront(Canvas& c, float x, float y, TFrontStyle style) {
  // The eave stands over the centre of the roof's front row, 13 px up the screen from
  // this row's.
  const float h = roofs::Profile_Of(roofs::ROLE_FRONT3).Eave + 13, x0 = x - 26;
  for (int py = int(y - h); py < int(y); ++py)
    for (int px = 0; px < 52; ++px) {
      const float up = y - (py + 0.5f), along = px + 0.5f;
      Col col;
      switch (style) {
        case FRONT_TIMBERED: {
          const Col wall = Lit(C(206, 190, 156), 0.8f), timber = C(96, 64, 36);
          const Col glass = C(36, 42, 52), shutter = C(130, 90, 52);
          const bool post = along < 1.5f || std::fabs(along - 13) < 0.75f ||
                            std::fabs(along - 39) < 0.75f;
          const bool beam = up < 2 || up > h - 3 ||
                            (std::fabs(up - h * 0.5f) < 0.9f && (along < 13 || along > 39));
          col = post || beam ? timber : wall;
          if (along > 19 && along < 33 && up > 14 && up < 32) {
            col = glass;  // dark by day
            if (std::fabs(along - 26) < 0.7f || std::fabs(up - 23) < 0.6f) col = timber;
          } else if ((along > 15.5f && along <= 19) || (along >= 33 && along < 36.5f)) {
            if (up > 14 && up < 32) col = shutter;  // folded back
          }
          if (along > 17 && along < 35 && up > 12 && up <= 14) col = timber;  // sill
          break;
        }
        case FRONT_STONE: {
          // Courses 6 px high, the joints of each course halfway along the last's.
          const Col stone = C(150, 148, 142), dressed = C(184, 180, 170);
          const Col glass = C(40, 50, 66), plinth = C(104, 100, 96);
          const int course = int(up / 6.0f);
          const float u = along + (course % 2 ? 6.5f : 0.0f);
          const bool joint = std::fmod(up, 6.0f) < 0.8f || std::fmod(u, 13.0f) < 0.8f;
          col = Lit(up < 6 ? plinth : stone, joint ? 0.82f : 1.0f);
          if (up > h - 4) col = up > h - 1.5f ? Lit(dressed, 0.75f) : dressed;  // cornice
          else if (std::fabs(up - 24) < 1.0f) col = dressed;                     // string course
          for (const float wx : {11.0f, 37.0f}) {
            const float dx = std::fabs(along - wx);
            if (dx < 4 && up > 9 && up < 32) {
              col = glass;
              if (dx < 0.6f || std::fabs(up - 22) < 0.6f) col = C(200, 198, 190);  // glazing bars
              if (up > 22 && dx > 3.2f) col = Lit(glass, 0.7f);  // the reveal's shade
            }
            if (dx < 5 && ((up > 7.5f && up <= 9) || (up >= 32 && up < 34.5f))) col = dressed;
          }
          break;
        }
        case FRONT_PLASTER: {
          const Col plaster = C(214, 182, 120), board = C(112, 74, 50), beam = C(84, 56, 36);
          const Col shutter = C(70, 112, 78), glass = C(38, 42, 50);
          const float storey = 16;  // the upper floor juts out over the boards from here
          if (up < storey) {
            col = Lit(board, std::fmod(along + 1000.0f, 6.5f) < 1.0f ? 0.7f : 1.0f);
            if (up > storey - 2.5f) col = Lit(board, 0.55f);  // the jetty's shadow
          } else if (up < storey + 2 || up > h - 2.5f) {
            col = beam;
          } else {
            col = Lit(plaster, 0.97f + 0.06f * float(Lattice(px / 3, int(up) / 3, 5301)));
            if (along > 31 && along < 41 && up > 22 && up < 34) {
              col = glass;
              if (std::fabs(along - 36) < 0.6f) col = beam;
            } else if ((along > 26 && along <= 31) || (along >= 41 && along < 46)) {
              if (up > 22 && up < 34) col = Lit(shutter, along < 31 ? 1.0f : 0.8f);
            }
            if (along > 29 && along < 43 && up > 20.5f && up <= 22) col = beam;  // sill
          }
          break;
        }
      }
      c.Set(int(x0) + px, py, col);
    }
}

// ---------- the three object strips ----------
TNumbered<Obj> Catalogue() {
  TNumbered<Obj> m;
  auto add = [&m](int n, const char* name, std::function<void(Canvas&, float, float, Rng&)> fn) {
    m.Give(n, name, Obj{name, std::move(fn)});
  };
  // A door's shut picture at n, its open one at n + 1.
  auto add_door = [&add](int n, const char* shut, const char* open, int dir, Col wood, Col frameCol,
                         bool iron) {
    add(n, shut, [=](Canvas& c, float x, float y, Rng&) {
      Door(c, x, y, dir, false, wood, frameCol, iron);
    });
    add(n + 1, open,
        [=](Canvas& c, float x, float y, Rng&) { Door(c, x, y, dir, true, wood, frameCol, iron); });
  };
  // Set A: 52 x 52.
  add(1, "rocks", [](Canvas& c, float x, float y, Rng& r) {
    Rock(c, x - 6, y, 5, pal::Stone, r);
    Rock(c, x + 6, y + 2, 4, Lit(pal::Stone, 0.9f), r);
  });
  add(2, "boulder", [](Canvas& c, float x, float y, Rng& r) {
    Rock(c, x, y + 2, 13, Lit(pal::Stone, 0.95f), r);
  });
  add(3, "stone well", [](Canvas& c, float x, float y, Rng&) {
    IsoCylinder(c, x, y, 14, 10, pal::Stone);
    c.FillEllipse(x, y - 10, 10, 5, C(20, 30, 40));
    c.Line(x - 12, y - 10, x - 12, y - 30, 2, pal::WoodDark);
    c.Line(x + 12, y - 10, x + 12, y - 30, 2, pal::WoodDark);
    c.Line(x - 13, y - 29, x + 13, y - 29, 2, pal::Wood);
  });
  add(4, "stump", [](Canvas& c, float x, float y, Rng&) {
    IsoCylinder(c, x, y, 8, 7, C(100, 70, 44));
    c.Ring(x, y - 7, 5, 2.5f, 1, C(150, 120, 80));
  });
  add(5, "stone block",
      [](Canvas& c, float x, float y, Rng&) { IsoBox(c, x, y, 11, 11, 14, pal::Stone, 0.2f, 51); });
  add(6, "broken", [](Canvas& c, float x, float y, Rng& r) {
    for (int i = 0; i < 7; ++i) {
      float px = x + float(r.Range(-12, 12)), py = y + float(r.Range(-5, 4)),
            a = float(r.Range(0, 3.14));
      c.Rod(px - 6 * std::cos(a), py - 3 * std::sin(a), px + 6 * std::cos(a), py + 3 * std::sin(a),
            1.8f, 1.4f, pal::Wood);
    }
    IsoBox(c, x + 3, y - 1, 5, 4, 4, pal::WoodDark);
  });
  add_door(7, "rotten door shut", "rotten door open", 1, C(100, 86, 62), C(80, 66, 48), false);
  add(9, "crate", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 10, 10, 16, C(150, 112, 66), 0.15f, 9);
    c.Line(x - 20, y - 4, x, y + 6 - 16, 1.5f, pal::WoodDark);
  });
  add(10, "crate open", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 10, 10, 16, C(150, 112, 66), 0.15f, 9);
    c.FillPoly(Diamond(x, y - 16, 17), C(40, 30, 20));
  });
  add(11, "chest", [](Canvas& c, float x, float y, Rng&) {
    Chest(c, x, y, false, C(130, 84, 44), C(80, 80, 86));
  });
  add(12, "chest open", [](Canvas& c, float x, float y, Rng&) {
    Chest(c, x, y, true, C(130, 84, 44), C(80, 80, 86));
  });
  add(13, "strong chest", [](Canvas& c, float x, float y, Rng&) {
    Chest(c, x, y, false, C(104, 64, 36), C(190, 150, 70));
  });
  add(14, "strong chest open", [](Canvas& c, float x, float y, Rng&) {
    Chest(c, x, y, true, C(104, 64, 36), C(190, 150, 70));
  });
  add(15, "casket", [](Canvas& c, float x, float y, Rng&) {
    Chest(c, x, y, false, C(88, 86, 92), C(160, 150, 110), 1.25f);
  });
  add(16, "casket open", [](Canvas& c, float x, float y, Rng&) {
    Chest(c, x, y, true, C(88, 86, 92), C(160, 150, 110), 1.25f);
  });
  add(17, "iron chest", [](Canvas& c, float x, float y, Rng&) {
    Chest(c, x, y, false, C(96, 100, 110), C(200, 170, 80), 1.1f);
  });
  add(18, "iron chest open", [](Canvas& c, float x, float y, Rng&) {
    Chest(c, x, y, true, C(96, 100, 110), C(200, 170, 80), 1.1f);
  });
  add(19, "cracked idol", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 6, 6, 26, C(120, 112, 96), 0.2f);
    c.Ball(x, y - 30, 6, 6, C(120, 112, 96));
    c.Line(x - 2, y - 26, x + 2, y - 10, 1, C(40, 36, 30));
  });
  add(20, "gong", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x - 12, y, x - 12, y - 34, 2, pal::WoodDark);
    c.Line(x + 12, y, x + 12, y - 34, 2, pal::WoodDark);
    c.Line(x - 14, y - 33, x + 14, y - 33, 2.5f, pal::Wood);
    c.Ball(x, y - 18, 10, 10, pal::Brass, 0.4f);
  });
  add(21, "cracked stone", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 11, 11, 22, C(110, 104, 96), 0.25f, 21);
    c.Line(x - 4, y - 22, x + 2, y - 4, 1.2f, C(30, 26, 22));
  });
  add(22, "statue", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 9, 9, 6, pal::Stone, 0.2f);
    c.Rod(x, y - 6, x, y - 26, 5, 4, C(150, 148, 140));
    c.Ball(x, y - 30, 4, 4, C(150, 148, 140));
  });
  add(23, "barrel",
      [](Canvas& c, float x, float y, Rng&) { Barrel(c, x, y, 10, 20, C(128, 86, 46)); });
  add(24, "open barrel",
      [](Canvas& c, float x, float y, Rng&) { Barrel(c, x, y, 10, 20, C(128, 86, 46), true); });
  add(25, "powder keg", [](Canvas& c, float x, float y, Rng&) {
    Barrel(c, x, y, 8, 14, C(90, 60, 34));
    c.FillEllipse(x, y - 8, 4, 3, C(200, 40, 30));
    c.Line(x, y - 14, x + 4, y - 20, 1, C(40, 40, 40));
  });
  add(26, "ale keg", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y + 2, 10, 4, 6, pal::WoodDark);
    Barrel(c, x, y - 4, 8, 12, C(140, 96, 52));
    c.Line(x + 6, y - 10, x + 10, y - 8, 2, pal::Brass);
  });
  add(27, "urn", [](Canvas& c, float x, float y, Rng&) {
    c.Ball(x, y - 10, 9, 11, C(150, 96, 64));
    IsoCylinder(c, x, y - 19, 4, 4, C(150, 96, 64));
    c.Ring(x, y - 10, 8.5f, 2, 1, C(210, 180, 110));
  });
  add(28, "urn open", [](Canvas& c, float x, float y, Rng&) {
    c.Ball(x, y - 10, 9, 11, C(150, 96, 64));
    IsoCylinder(c, x, y - 19, 4, 4, C(150, 96, 64));
    c.FillEllipse(x, y - 23, 3.5f, 1.8f, C(30, 20, 14));
    c.Ball(x + 11, y, 4, 2, C(150, 96, 64));
  });
  add(29, "table", [](Canvas& c, float x, float y, Rng&) {
    for (float dx : {-10.0f, 10.0f}) c.Line(x + dx, y - 1, x + dx, y - 12, 2, pal::WoodDark);
    IsoBox(c, x, y - 12, 12, 8, 3, pal::Wood, 0.1f);
  });
  add(30, "table with food", [](Canvas& c, float x, float y, Rng&) {
    for (float dx : {-10.0f, 10.0f}) c.Line(x + dx, y - 1, x + dx, y - 12, 2, pal::WoodDark);
    IsoBox(c, x, y - 12, 12, 8, 3, pal::Wood, 0.1f);
    c.FillEllipse(x - 4, y - 17, 4, 2, C(230, 230, 220));
    c.Ball(x - 4, y - 19, 3, 2, C(180, 110, 50));
    IsoCylinder(c, x + 5, y - 15, 2, 4, C(160, 160, 170));
  });
  add(31, "chair", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y - 8, 5, 5, 2, pal::Wood);
    for (float dx : {-4.0f, 4.0f}) c.Line(x + dx, y, x + dx, y - 8, 1.5f, pal::WoodDark);
    c.FillPoly({{x - 8, y - 10}, {x, y - 14}, {x, y - 28}, {x - 8, y - 24}}, Lit(pal::Wood, 0.9f));
  });
  add(32, "bench", [](Canvas& c, float x, float y, Rng&) {
    for (float dx : {-12.0f, 12.0f}) c.Line(x + dx, y - 1, x + dx, y - 8, 2, pal::WoodDark);
    IsoBox(c, x, y - 8, 15, 3, 2.5f, pal::Wood, 0.1f);
  });
  add(33, "bed", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 14, 8, 7, pal::Wood, 0.1f);
    IsoBox(c, x + 1, y - 7, 12, 7, 2, C(200, 196, 180));
    IsoBox(c, x - 8, y - 11, 4, 6, 2, C(230, 228, 220));
    IsoBox(c, x + 4, y - 9, 7, 7, 1.5f, C(140, 40, 40));
  });
  add(34, "bookshelf", [](Canvas& c, float x, float y, Rng& r) {
    IsoBox(c, x, y, 13, 4, 34, pal::WoodDark, 0.1f);
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 8; ++k) {
        float px = x - 15 + k * 3.2f, py = y - 4 + k * 1.6f - row * 8;
        c.Line(px, py, px, py - 6, 2.2f,
               Tint(r, std::vector<Col>{C(140, 40, 40), C(40, 80, 120), C(60, 110, 50),
                                        C(150, 120, 60)}[std::size_t(r.Int(0, 3))]));
      }
  });
  // The goblins' little ring of runes on a floor, a step onto which carries the walker
  // away: flat on the cell, lit (35) its runes a dull copper glow; unfed (65), cold and
  // dark. The strip is full: the rings take the frames of a cupboard and of a fifth bone
  // pile that no map showed, both outside the numbers that break or that the game gives a
  // meaning, so nothing can strike a ring to pieces.
  add(35, "rune ring", [](Canvas& c, float x, float y, Rng&) { RuneRing(c, x, y, true); });
  add(36, "anvil", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 5, 4, 8, C(70, 60, 50));
    IsoBox(c, x, y - 8, 10, 4, 5, C(70, 72, 80), 0.1f);
    c.FillPoly({{x + 10, y - 13}, {x + 18, y - 14}, {x + 10, y - 10}}, C(80, 82, 90));
  });
  add(37, "cauldron", [](Canvas& c, float x, float y, Rng&) {
    c.Ball(x, y - 8, 12, 9, C(50, 50, 54), 0.3f);
    c.FillEllipse(x, y - 14, 10, 4, C(70, 140, 60));
    c.FillEllipse(x + 2, y - 15, 2, 1, C(160, 230, 120));
  });
  add(38, "altar", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 14, 7, 13, C(190, 186, 176), 0.1f);
    IsoBox(c, x, y - 13, 15, 8, 2, C(150, 40, 50));
    c.Glow(x, y - 20, 8, C(255, 220, 150, 120));
  });
  add(39, "display case", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 12, 7, 10, pal::Wood, 0.1f);
    IsoBox(c, x, y - 10, 11, 6, 8, C(170, 210, 230, 90));
    c.FillEllipse(x - 3, y - 12, 2, 1, pal::Gold);
    c.FillEllipse(x + 3, y - 11, 2, 1, C(100, 200, 140));
  });
  add(40, "warm glow",
      [](Canvas& c, float x, float y, Rng&) { c.Glow(x, y - 20, 25, C(255, 170, 90, 150), 1.6f); });
  add(41, "signpost", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x, y, x, y - 34, 2.5f, pal::WoodDark);
    c.FillPoly(
        {{x - 12, y - 30}, {x + 14, y - 34}, {x + 18, y - 30}, {x + 14, y - 26}, {x - 12, y - 23}},
        pal::Wood);
    c.Line(x - 8, y - 28, x + 10, y - 30, 0.8f, C(50, 30, 20));
  });
  add(42, "gravestone", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 9, 3, 16, C(140, 138, 132), 0.2f);
    c.Ball(x - 3, y - 17, 6, 3, C(150, 148, 140));
    c.Line(x - 6, y - 10, x + 0, y - 12, 1, C(60, 60, 60));
  });
  add(43, "fire idol", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 7, 7, 22, C(110, 60, 40), 0.2f);
    c.Ball(x, y - 26, 6, 5, C(160, 70, 30));
    c.FillEllipse(x - 2, y - 26, 1, 1, C(255, 200, 60));
    c.FillEllipse(x + 2, y - 27, 1, 1, C(255, 200, 60));
  });
  add(44, "crystal", [](Canvas& c, float x, float y, Rng&) {
    c.FillPoly({{x - 6, y}, {x + 6, y}, {x + 4, y - 24}, {x, y - 32}, {x - 4, y - 24}},
               C(120, 180, 230, 220));
    c.FillPoly({{x, y}, {x + 6, y}, {x + 4, y - 24}, {x, y - 32}}, C(80, 130, 200, 220));
    c.Glow(x, y - 16, 14, C(120, 180, 255, 90));
  });
  add(45, "standing slab", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 12, 4, 32, C(120, 116, 108), 0.25f, 45);
    c.Line(x - 10, y - 22, x - 4, y - 19, 1, C(80, 160, 200));
  });
  add(46, "gate slab", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 13, 6, 38, C(96, 92, 86), 0.25f, 46);
    for (int i = 0; i < 4; ++i)
      c.FillEllipse(x - 14 + i * 6.0f, y - 18 + i * 3.0f, 1.5f, 1.5f,
                    std::vector<Col>{pal::Gold, C(60, 90, 200), C(60, 170, 60),
                                     C(200, 50, 40)}[std::size_t(i)]);
  });
  add(47, "haystack", [](Canvas& c, float x, float y, Rng& r) {
    c.Ball(x, y - 10, 16, 12, C(206, 176, 90), 0);
    for (int i = 0; i < 30; ++i) {
      float px = x + float(r.Range(-13, 13)), py = y - 10 + float(r.Range(-9, 8));
      c.Line(px, py, px + 2, py + 1, 0.7f, C(170, 140, 60));
    }
  });
  add(48, "log pile", [](Canvas& c, float x, float y, Rng&) {
    for (int row = 0; row < 3; ++row)
      for (int k = 0; k < 3 - row; ++k) {
        float px = x - 10 + k * 7 + row * 3.5f, py = y - 3 - row * 6 + k * 0.0f;
        c.Rod(px - 6, py - 3, px + 6, py + 3, 3, 3, C(110, 74, 40));
        c.FillEllipse(px + 6, py + 3, 2.5f, 3, C(190, 150, 100));
      }
  });
  add(49, "shop window shut", [](Canvas& c, float x, float y, Rng& r) {
    Wall(c, x, y, 1, 30, C(170, 150, 120), 1, r);
    c.FillPoly({{x - 8, y - 12}, {x + 8, y - 20}, {x + 8, y - 34}, {x - 8, y - 26}},
               C(110, 76, 40));
  });
  add(50, "shop window open", [](Canvas& c, float x, float y, Rng& r) {
    Wall(c, x, y, 1, 30, C(170, 150, 120), 1, r);
    c.FillPoly({{x - 8, y - 12}, {x + 8, y - 20}, {x + 8, y - 34}, {x - 8, y - 26}}, C(30, 24, 20));
    c.FillPoly({{x - 8, y - 12}, {x + 8, y - 20}, {x + 12, y - 16}, {x - 4, y - 8}},
               C(140, 100, 60));
  });
  add(51, "fence", [](Canvas& c, float x, float y, Rng&) {
    for (int i = 0; i < 3; ++i)
      c.Line(x - 18 + i * 18, y + 9 - i * 9, x - 18 + i * 18, y - 9 - i * 9, 2, pal::WoodDark);
    c.Line(x - 22, y + 1, x + 22, y - 21, 2, pal::Wood);
    c.Line(x - 22, y + 7, x + 22, y - 15, 2, pal::Wood);
  });
  add(52, "cart", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y - 6, 12, 7, 8, pal::Wood, 0.1f);
    c.Ring(x - 8, y - 2, 5, 5, 1.5f, pal::WoodDark);
    c.Line(x + 10, y - 8, x + 22, y - 2, 1.5f, pal::WoodDark);
  });
  add(53, "sacks", [](Canvas& c, float x, float y, Rng&) {
    c.Ball(x - 5, y - 7, 7, 8, C(190, 170, 130), 0);
    c.Ball(x + 6, y - 5, 6, 7, C(176, 156, 120), 0);
  });
  add(54, "stacked crates", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x - 5, y + 2, 7, 7, 11, C(150, 112, 66), 0.15f);
    IsoBox(c, x + 6, y - 2, 7, 7, 11, C(140, 104, 60), 0.15f);
    IsoBox(c, x, y - 11, 7, 7, 11, C(160, 120, 72), 0.15f);
  });
  add(55, "pedestal", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 7, 7, 16, C(170, 166, 158), 0.1f);
    IsoBox(c, x, y - 16, 9, 9, 3, C(180, 176, 168));
  });
  add(56, "loot pile", [](Canvas& c, float x, float y, Rng& r) {
    Pile(c, x, y, 9, 10, {C(150, 110, 60), C(110, 110, 120), pal::Gold, C(120, 40, 40)}, r);
    c.Ball(x + 3, y - 7, 3, 2, pal::Gold, 0.6f);
  });
  add(57, "weapon pile", [](Canvas& c, float x, float y, Rng& r) {
    for (int i = 0; i < 4; ++i) {
      float a = float(r.Range(-0.4, 0.4));
      c.Line(x - 12 + i * 6, y + 2, x - 4 + i * 6 + a * 10, y - 14, 1.5f, C(190, 190, 200));
      c.Line(x - 11 + i * 6, y, x - 9 + i * 6, y - 1, 3, pal::WoodDark);
    }
  });
  add(58, "weapon rack", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 12, 3, 4, pal::WoodDark);
    for (int i = 0; i < 4; ++i)
      c.Line(x - 10 + i * 7, y + 3 - i * 3.5f, x - 10 + i * 7, y - 26 - i * 3.5f, 1.5f,
             C(196, 196, 206));
    c.Line(x - 14, y - 14, x + 14, y - 28, 2, pal::Wood);
  });
  add(59, "armour heap", [](Canvas& c, float x, float y, Rng& r) {
    Pile(c, x, y, 6, 8, {C(120, 124, 134), C(140, 100, 60)}, r);
    c.Ball(x, y - 9, 5, 4, C(150, 154, 164), 0.5f);
  });
  add(60, "rock pile", [](Canvas& c, float x, float y, Rng& r) {
    Pile(c, x, y, 10, 10, {pal::Stone, pal::StoneDark}, r);
  });
  add(61, "junk", [](Canvas& c, float x, float y, Rng& r) {
    Pile(c, x, y, 8, 10, {pal::Wood, C(100, 100, 100), C(160, 140, 100)}, r);
  });
  add(65, "rune ring, cold", [](Canvas& c, float x, float y, Rng&) { RuneRing(c, x, y, false); });
  for (int n : {62, 63, 64, 66})
    add(n, "bone pile", [n](Canvas& c, float x, float y, Rng& r) {
      if (n == 63) {
        for (int i = 0; i < 5; ++i)
          c.Ball(x - 8 + i * 4.0f, y - 3 - (i % 2) * 3.0f, 3.5f, 2.5f, C(230, 220, 170), 0.4f);
      }
      Bones(c, x, y, r, 3 + n % 3);
    });
  add(67, "campfire", [](Canvas& c, float x, float y, Rng&) {
    for (int i = 0; i < 7; ++i) {
      float a = i * 0.9f;
      c.Ball(x + 10 * std::cos(a), y + 5 * std::sin(a), 3, 2, pal::Stone);
    }
    c.Rod(x - 6, y - 2, x + 6, y + 1, 2, 2, C(90, 60, 30));
    c.Rod(x - 5, y + 2, x + 5, y - 3, 2, 2, C(80, 54, 28));
    c.FillEllipse(x, y, 5, 2, C(40, 30, 26));
  });
  add(68, "mushrooms", [](Canvas& c, float x, float y, Rng& r) {
    for (int i = 0; i < 5; ++i) {
      float px = x + float(r.Range(-10, 10)), py = y + float(r.Range(-4, 4));
      c.Line(px, py, px, py - 5, 1.5f, C(220, 210, 190));
      c.Ball(px, py - 6, 3.5f, 2, C(180, 50, 40));
    }
  });
  add(69, "flowers", [](Canvas& c, float x, float y, Rng& r) {
    Plant(c, x, y, C(60, 120, 50), 6, 10, r);
    for (int i = 0; i < 6; ++i) {
      const bool pink = r.Chance(0.5);
      const float up = float(r.Range(6, 11)), dx = float(r.Range(-8, 8));
      c.FillEllipse(x + dx, y - up, 2, 1.5f, pink ? C(230, 90, 120) : C(240, 220, 80));
    }
  });
  add(70, "tall grass", [](Canvas& c, float x, float y, Rng& r) {
    for (int i = 0; i < 16; ++i) {
      const float px = x + float(r.Range(-14, 14));
      const Col col = Tint(r, C(110, 140, 60), 0.2f);
      const float top = float(r.Range(8, 16)), lean = float(r.Range(-3, 3)),
                  foot = float(r.Range(-3, 3));
      c.Line(px, y + foot, px + lean, y - top, 1, col);
    }
  });
  add(71, "reeds", [](Canvas& c, float x, float y, Rng& r) {
    for (int i = 0; i < 10; ++i) {
      float px = x + float(r.Range(-12, 12));
      float top = y - float(r.Range(14, 24));
      c.Line(px, y, px + 1, top, 1, C(110, 130, 60));
      c.Rod(px + 1, top, px + 1, top + 5, 1.3f, 1.3f, C(110, 70, 40));
    }
  });
  add(72, "lily pads", [](Canvas& c, float x, float y, Rng& r) {
    for (int i = 0; i < 4; ++i) {
      const float dy = float(r.Range(-4, 4)), dx = float(r.Range(-12, 12));
      c.FillEllipse(x + dx, y + dy, 5, 2.5f, C(60, 130, 60));
    }
    c.FillEllipse(x, y - 1, 1.5f, 1, C(240, 200, 220));
  });
  add(73, "pillar stump",
      [](Canvas& c, float x, float y, Rng&) { IsoCylinder(c, x, y, 9, 12, C(170, 166, 156)); });
  add(74, "fallen column", [](Canvas& c, float x, float y, Rng&) {
    c.Rod(x - 16, y - 8, x + 14, y + 4, 6, 6, C(176, 170, 160));
    c.FillEllipse(x + 14, y + 4, 5, 6, C(150, 146, 138));
  });
  add(75, "lamp post", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x, y, x, y - 36, 2, C(50, 50, 54));
    c.FillPoly({{x - 4, y - 36}, {x + 4, y - 36}, {x + 3, y - 44}, {x - 3, y - 44}},
               C(250, 220, 140));
    c.Glow(x, y - 40, 10, C(255, 200, 120, 120));
  });
  add(76, "banner", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x, y, x, y - 40, 2, pal::WoodDark);
    c.FillPoly({{x, y - 38}, {x + 14, y - 42}, {x + 14, y - 22}, {x + 7, y - 26}, {x, y - 20}},
               C(30, 60, 130));
    c.FillEllipse(x + 7, y - 33, 2.5f, 2.5f, pal::Gold);
  });
  add(77, "beehive", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 5, 5, 8, pal::WoodDark);
    c.Ball(x, y - 16, 8, 9, C(200, 160, 70), 0.1f);
    for (int k = 0; k < 3; ++k) c.Ring(x, y - 12 - k * 4.0f, 7 - k, 2, 0.8f, C(150, 110, 40));
    c.FillEllipse(x, y - 10, 1.5f, 1.5f, C(30, 20, 10));
  });
  add(78, "bedroll", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 12, 5, 2, C(120, 70, 50));
    IsoBox(c, x - 9, y - 4, 3, 5, 3, C(180, 170, 150));
  });
  add(79, "tent (left half)", [](Canvas& c, float, float, Rng&) {
    // Frames 78 and 79 are drawn side by side at (260, 208) and (312, 208): one tent across 104 px.
    c.FillPoly({{10, 48}, {52, 48}, {52, 8}}, C(176, 156, 110));
    c.FillPoly({{10, 48}, {30, 48}, {52, 8}}, C(150, 130, 90));
    c.Line(52, 8, 52, 48, 1, C(90, 70, 50));
    c.Line(10, 48, 52, 8, 1.2f, C(110, 90, 60));
  });
  add(80, "tent (right half)", [](Canvas& c, float, float, Rng&) {
    c.FillPoly({{0, 48}, {42, 48}, {0, 8}}, C(140, 120, 84));
    c.FillPoly({{0, 48}, {12, 48}, {0, 22}}, C(40, 30, 24));  // the flap open toward the figure
    c.Line(0, 8, 42, 48, 1.2f, C(100, 80, 56));
    c.Line(0, 8, 0, 4, 1.5f, pal::WoodDark);
  });
  add(81, "sleeping bag",
      [](Canvas& c, float x, float y, Rng&) { IsoBox(c, x, y, 12, 5, 3, C(70, 90, 60)); });
  add(82, "bucket", [](Canvas& c, float x, float y, Rng&) {
    IsoCylinder(c, x, y, 5, 7, C(130, 90, 50));
    c.FillEllipse(x, y - 7, 4, 2, C(60, 100, 140));
  });
  add(83, "totem", [](Canvas& c, float x, float y, Rng&) {
    IsoCylinder(c, x, y, 5, 34, C(120, 80, 50));
    for (int k = 0; k < 3; ++k) {
      c.FillEllipse(x - 2, y - 10 - k * 10.0f, 1.2f, 1.2f, C(230, 40, 30));
      c.FillEllipse(x + 2, y - 10 - k * 10.0f, 1.2f, 1.2f, C(230, 40, 30));
    }
  });
  add(84, "spider web", [](Canvas& c, float x, float y, Rng&) {
    for (int k = 0; k < 8; ++k) {
      float a = k * 0.785f;
      c.Line(x, y - 20, x + 18 * std::cos(a), y - 20 + 18 * std::sin(a), 0.6f,
             C(230, 230, 230, 150));
    }
    for (int r = 4; r < 18; r += 4)
      c.Ring(x, y - 20, float(r), float(r), 0.5f, C(230, 230, 230, 120));
  });
  add(85, "cocoon", [](Canvas& c, float x, float y, Rng&) {
    c.Ball(x, y - 12, 7, 13, C(220, 216, 200), 0.1f);
    for (int k = 0; k < 5; ++k)
      c.Line(x - 7, y - 20 + k * 4.0f, x + 7, y - 18 + k * 4.0f, 0.6f, C(170, 166, 150));
  });
  add(86, "rune stone", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 10, 8, 18, C(100, 104, 110), 0.25f, 86);
    for (int i = 0; i < 4; ++i)
      c.FillEllipse(x - 14 + i * 5.0f, y - 10 + i * 2.5f, 1.6f, 1.6f,
                    std::vector<Col>{pal::Gold, C(60, 90, 220), C(60, 190, 60),
                                     C(220, 50, 40)}[std::size_t(i)]);
  });
  add(87, "display rack, empty", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 12, 5, 12, pal::Wood, 0.1f);
    for (int i = 0; i < 3; ++i)
      c.Ring(x - 9 + i * 8.0f, y - 14 + i * 0.0f - i * 2.0f, 3, 1.5f, 1, pal::WoodDark);
  });
  add(88, "display rack, filled", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 12, 5, 12, pal::Wood, 0.1f);
    for (int i = 0; i < 3; ++i)
      c.Ball(x - 9 + i * 8.0f, y - 16 - i * 2.0f, 3, 4,
             std::vector<Col>{C(230, 120, 160), C(120, 200, 230), C(240, 220, 90)}[std::size_t(i)],
             0.5f);
  });
  add(89, "chest of drawers", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 11, 6, 18, C(120, 80, 48), 0.1f);
    for (int k = 0; k < 3; ++k)
      c.Line(x - 16, y - 4 - k * 6.0f, x - 1, y + 3 - k * 6.0f, 0.8f, pal::WoodDark);
  });
  add(90, "potion shelf", [](Canvas& c, float x, float y, Rng& r) {
    IsoBox(c, x, y, 12, 4, 28, pal::WoodDark, 0.1f);
    for (int row = 0; row < 3; ++row)
      for (int k = 0; k < 5; ++k)
        c.Ball(x - 14 + k * 3.5f, y - 5 + k * 1.75f - row * 9.0f, 1.5f, 2.5f,
               std::vector<Col>{C(200, 40, 40), C(40, 80, 200), C(60, 180, 60),
                                C(200, 160, 40)}[std::size_t(r.Int(0, 3))],
               0.5f);
  });
  add(91, "fern",
      [](Canvas& c, float x, float y, Rng& r) { Plant(c, x, y, C(60, 130, 50), 9, 16, r); });
  add(92, "dry bush",
      [](Canvas& c, float x, float y, Rng& r) { Bush(c, x, y, 12, C(150, 130, 70), r); });
  add(93, "dry plant",
      [](Canvas& c, float x, float y, Rng& r) { Plant(c, x, y, C(170, 150, 80), 8, 14, r); });
  add(94, "shrub",
      [](Canvas& c, float x, float y, Rng& r) { Bush(c, x, y, 13, C(70, 120, 50), r); });
  add(95, "needle brush", [](Canvas& c, float x, float y, Rng& r) {
    Plant(c, x, y, C(110, 110, 60), 12, 16, r, true);
  });
  add(96, "dense needle brush", [](Canvas& c, float x, float y, Rng& r) {
    Plant(c, x - 5, y, C(100, 100, 56), 12, 18, r, true);
    Plant(c, x + 6, y + 2, C(120, 110, 60), 10, 14, r, true);
  });

  // Set B: 52 x 78.
  add_door(101, "door shut", "door open", 1, C(130, 90, 52), C(100, 96, 90), false);
  add_door(103, "door shut \\", "door open \\", -1, C(130, 90, 52), C(100, 96, 90), false);
  add_door(105, "iron door shut", "iron door open", 1, C(96, 98, 106), C(90, 88, 84), true);
  add_door(107, "iron-bound door shut", "iron-bound door open", -1, C(110, 74, 42), C(90, 88, 84),
           true);
  add(109, "tall bookcase", [](Canvas& c, float x, float y, Rng& r) {
    IsoBox(c, x, y, 13, 4, 50, pal::WoodDark, 0.1f);
    for (int row = 0; row < 6; ++row)
      for (int k = 0; k < 8; ++k) {
        float px = x - 15 + k * 3.2f, py = y - 4 + k * 1.6f - row * 8;
        c.Line(px, py, px, py - 6, 2.2f,
               std::vector<Col>{C(140, 40, 40), C(40, 80, 120), C(60, 110, 50),
                                C(150, 120, 60)}[std::size_t(r.Int(0, 3))]);
      }
  });
  add(110, "wardrobe", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 12, 6, 46, C(104, 66, 38), 0.1f);
    c.Line(x - 6, y - 2, x - 6, y - 44, 1, pal::WoodDark);
  });
  add(111, "stone wall \\",
      [](Canvas& c, float x, float y, Rng& r) { Wall(c, x, y, -1, 52, pal::Stone, 0, r); });
  add(112, "stone wall /",
      [](Canvas& c, float x, float y, Rng& r) { Wall(c, x, y, 1, 52, pal::Stone, 0, r); });
  add(113, "stone corner", [](Canvas& c, float x, float y, Rng& r) {
    IsoBox(c, x, y, 6, 6, 56, pal::Stone, 0.2f, r.Next());
  });
  add(114, "stone wall \\ window", [](Canvas& c, float x, float y, Rng& r) {
    Wall(c, x, y, -1, 52, pal::Stone, 0, r);
    c.FillPoly({{x - 10, y - 22}, {x - 2, y - 18}, {x - 2, y - 34}, {x - 10, y - 38}},
               C(30, 40, 60));
  });
  add(115, "stone wall / window", [](Canvas& c, float x, float y, Rng& r) {
    Wall(c, x, y, 1, 52, pal::Stone, 0, r);
    c.FillPoly({{x + 2, y - 18}, {x + 10, y - 22}, {x + 10, y - 38}, {x + 2, y - 34}},
               C(30, 40, 60));
  });
  add(116, "timber wall \\",
      [](Canvas& c, float x, float y, Rng& r) { Wall(c, x, y, -1, 50, C(206, 190, 156), 1, r); });
  add(117, "timber wall /",
      [](Canvas& c, float x, float y, Rng& r) { Wall(c, x, y, 1, 50, C(206, 190, 156), 1, r); });
  add(118, "timber corner",
      [](Canvas& c, float x, float y, Rng&) { IsoBox(c, x, y, 5, 5, 54, C(80, 52, 30), 0.1f); });
  add(119, "pillar", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 9, 9, 5, C(170, 166, 158));
    IsoCylinder(c, x, y - 5, 7, 48, C(180, 176, 168));
    IsoBox(c, x, y - 53, 9, 9, 4, C(170, 166, 158));
  });
  add(120, "wall torch, unlit", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x, y - 24, x, y - 40, 3, C(70, 50, 30));
    c.FillEllipse(x, y - 41, 3, 2, C(40, 30, 26));
    c.Line(x - 3, y - 30, x + 3, y - 30, 1.5f, C(60, 60, 64));
  });
  add(121, "wall torch", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x, y - 24, x, y - 40, 3, C(70, 50, 30));
    c.FillEllipse(x, y - 41, 3, 2, C(90, 40, 20));
    c.Line(x - 3, y - 30, x + 3, y - 30, 1.5f, C(60, 60, 64));
  });
  add(122, "torch on a pole", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x, y, x, y - 44, 2.5f, C(80, 56, 32));
    c.FillEllipse(x, y - 46, 4, 3, C(255, 190, 80));
    c.Glow(x, y - 48, 10, C(255, 160, 60, 160));
  });
  add(123, "tall statue", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 10, 10, 10, pal::Stone, 0.2f);
    c.Rod(x, y - 10, x, y - 44, 7, 5, C(160, 158, 150));
    c.Ball(x, y - 50, 5.5f, 6, C(160, 158, 150));
    c.Rod(x - 6, y - 38, x - 12, y - 54, 2, 2, C(160, 158, 150));
  });
  add(124, "obelisk", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 8, 8, 56, C(90, 88, 96), 0.2f);
    c.FillPoly({{x - 16, y - 56}, {x, y - 64}, {x + 16, y - 56}, {x, y - 48}}, C(110, 108, 116));
  });
  add(125, "great crystal", [](Canvas& c, float x, float y, Rng&) {
    c.FillPoly({{x - 9, y}, {x + 9, y}, {x + 6, y - 44}, {x, y - 60}, {x - 6, y - 44}},
               C(150, 110, 220, 220));
    c.FillPoly({{x, y}, {x + 9, y}, {x + 6, y - 44}, {x, y - 60}}, C(110, 70, 180, 220));
    c.Glow(x, y - 30, 20, C(180, 120, 255, 90));
  });
  add(126, "dead sapling", [](Canvas& c, float x, float y, Rng&) {
    c.Rod(x, y, x, y - 40, 2.5f, 1, C(90, 76, 60));
    c.Line(x, y - 26, x + 10, y - 38, 1, C(90, 76, 60));
    c.Line(x, y - 18, x - 9, y - 30, 1, C(90, 76, 60));
  });
  add(127, "tall lamp post", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x, y, x, y - 56, 2.5f, C(50, 50, 54));
    c.Line(x, y - 54, x + 8, y - 54, 2, C(50, 50, 54));
    c.FillPoly({{x + 4, y - 54}, {x + 12, y - 54}, {x + 11, y - 46}, {x + 5, y - 46}},
               C(250, 220, 140));
  });
  add(128, "roofed well", [](Canvas& c, float x, float y, Rng&) {
    IsoCylinder(c, x, y, 13, 9, pal::Stone);
    c.FillEllipse(x, y - 9, 9, 4.5f, C(20, 30, 40));
    c.Line(x - 12, y - 8, x - 12, y - 40, 2, pal::WoodDark);
    c.Line(x + 12, y - 8, x + 12, y - 40, 2, pal::WoodDark);
    c.FillPoly({{x - 18, y - 38}, {x, y - 52}, {x + 18, y - 38}}, C(120, 60, 40));
  });
  add(129, "shelf of books", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 12, 4, 40, C(110, 70, 40), 0.1f);
    for (int row = 0; row < 4; ++row)
      c.Line(x - 15, y - 6 - row * 9.0f, x - 1, y + 1 - row * 9.0f, 3, C(140, 50, 40));
  });
  add(130, "loom", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 11, 4, 2, pal::WoodDark);
    c.Line(x - 12, y, x - 12, y - 34, 2, pal::Wood);
    c.Line(x + 12, y - 10, x + 12, y - 44, 2, pal::Wood);
    c.FillPoly({{x - 11, y - 6}, {x + 11, y - 16}, {x + 11, y - 40}, {x - 11, y - 30}},
               C(170, 60, 60, 200));
  });
  add(131, "tall weapon rack", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 12, 3, 4, pal::WoodDark);
    for (int i = 0; i < 4; ++i)
      c.Line(x - 10 + i * 7, y + 3 - i * 3.5f, x - 10 + i * 7, y - 40 - i * 3.5f, 1.5f,
             C(196, 196, 206));
    c.Line(x - 14, y - 24, x + 14, y - 38, 2, pal::Wood);
  });
  add(132, "armour stand", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 6, 6, 3, pal::WoodDark);
    c.Line(x, y - 3, x, y - 44, 2, pal::Wood);
    c.Ball(x, y - 30, 9, 11, C(140, 144, 156), 0.5f);
    c.Ball(x, y - 46, 5, 5, C(140, 144, 156), 0.5f);
  });
  add(133, "tall cabinet",
      [](Canvas& c, float x, float y, Rng&) { IsoBox(c, x, y, 10, 6, 48, C(90, 60, 36), 0.1f); });
  add(134, "standard", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x, y, x, y - 60, 2, pal::WoodDark);
    c.FillPoly({{x, y - 58}, {x + 16, y - 62}, {x + 16, y - 36}, {x + 8, y - 40}, {x, y - 34}},
               C(130, 30, 30));
    c.FillEllipse(x + 8, y - 50, 3, 3, pal::Gold);
  });
  add(135, "hanging cage", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x, y - 62, x, y - 50, 1, C(60, 60, 64));
    for (int k = 0; k < 6; ++k)
      c.Line(x - 8 + k * 3.2f, y - 50, x - 8 + k * 3.2f, y - 30, 1, C(70, 70, 76));
    c.FillEllipse(x, y - 30, 9, 3, C(60, 60, 66));
  });
  add(136, "tomb marker", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 9, 4, 34, C(130, 128, 124), 0.2f);
    c.Line(x - 8, y - 24, x - 8, y - 10, 2, C(90, 88, 84));
    c.Line(x - 12, y - 20, x - 4, y - 18, 2, C(90, 88, 84));
  });
  // Fence rails (tools/mapc/rails.h): along a row the rails cross the whole cell, so
  // the rails of neighbouring cells meet in one straight line; down a column the fence
  // is seen end on, its run from the cell's top point to its bottom point, so cells two
  // rows apart join. Posts stand every half cell either way.
  add(137, "fence along a row", [](Canvas& c, float x, float y, Rng&) {
    for (const float px : {x - 13, x + 13}) {
      c.Line(px, y + 1, px, y - 27, 2.5f, pal::WoodDark);
      c.FillEllipse(px, y - 27, 1.6f, 0.8f, Lit(pal::Wood, 1.2f));
    }
    for (const float h : {11.0f, 21.0f}) {
      c.Line(x - 26, y - h, x + 26, y - h, 2, pal::Wood);
      c.Line(x - 26, y - h + 1.5f, x + 26, y - h + 1.5f, 0.8f, Lit(pal::WoodDark, 0.8f));
    }
  });
  add(138, "fence down a column", [](Canvas& c, float x, float y, Rng&) {
    // The rails run straight away from the viewer: each shows as an upright strip
    // from where it leaves the top point to where it reaches the bottom point.
    for (const float h : {11.0f, 21.0f})
      c.Line(x, y - 13 - h, x, y + 13 - h, 2.2f, pal::Wood);
    for (const float gy : {y - 6.5f, y + 6.5f}) {
      c.Line(x, gy + 1, x, gy - 27, 3, pal::WoodDark);
      c.FillEllipse(x, gy - 27, 1.8f, 0.9f, Lit(pal::Wood, 1.2f));
    }
  });
  add(139, "palisade \\", [](Canvas& c, float x, float y, Rng&) {
    for (int i = 0; i < 9; ++i) {
      float px = x - 20 + i * 5.0f, py = y - 10 + i * 2.5f;
      c.Rod(px, py, px, py - 46, 2.6f, 2.6f, C(120, 84, 50));
      c.FillPoly({{px - 2.6f, py - 46}, {px + 2.6f, py - 46}, {px, py - 52}}, C(140, 100, 60));
    }
  });
  add(140, "palisade /", [](Canvas& c, float x, float y, Rng&) {
    for (int i = 0; i < 9; ++i) {
      float px = x - 20 + i * 5.0f, py = y + 10 - i * 2.5f;
      c.Rod(px, py, px, py - 46, 2.6f, 2.6f, C(120, 84, 50));
      c.FillPoly({{px - 2.6f, py - 46}, {px + 2.6f, py - 46}, {px, py - 52}}, C(140, 100, 60));
    }
  });
  add(141, "hedge", [](Canvas& c, float x, float y, Rng& r) {
    for (int i = 0; i < 10; ++i) {
      const Col col = Tint(r, C(60, 110, 44), 0.15f);
      const float up = float(r.Range(6, 34)), dx = float(r.Range(-16, 16));
      c.Ball(x + dx, y - up, 8, 7, col, 0);
    }
  });
  add(142, "stalagmite", [](Canvas& c, float x, float y, Rng&) {
    c.FillPoly({{x - 9, y}, {x + 9, y}, {x + 2, y - 46}, {x - 1, y - 52}}, C(120, 110, 100));
    c.FillPoly({{x + 1, y}, {x + 9, y}, {x + 2, y - 46}}, C(90, 82, 76));
  });
  add(143, "rock column", [](Canvas& c, float x, float y, Rng& r) {
    for (int k = 0; k < 5; ++k)
      Rock(c, x + float(r.Range(-3, 3)), y - k * 10.0f, 10 - k, Lit(pal::Stone, 0.9f + k * 0.03f),
           r);
  });
  add(144, "ladder", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x - 6, y, x - 6, y - 56, 1.6f, pal::Wood);
    c.Line(x + 6, y - 3, x + 6, y - 59, 1.6f, pal::Wood);
    for (int k = 0; k < 8; ++k)
      c.Line(x - 6, y - 4 - k * 7.0f, x + 6, y - 7 - k * 7.0f, 1.3f, pal::WoodDark);
  });
  add(145, "stairs down", [](Canvas& c, float x, float y, Rng&) {
    for (int k = 0; k < 5; ++k)
      IsoBox(c, x - k * 2.0f, y - k * 1.0f, 12, 12 - k * 2.0f, float(10 - k * 2),
             Lit(pal::Stone, 1 - k * 0.12f));
    c.FillPoly(Diamond(x + 4, y - 2, 8), C(10, 8, 8));
  });
  add(146, "stairs up", [](Canvas& c, float x, float y, Rng&) {
    for (int k = 0; k < 6; ++k)
      IsoBox(c, x + k * 2.0f, y - k * 1.0f, 12, 12 - k * 2.0f, float(4 + k * 6),
             Lit(pal::Stone, 0.9f + k * 0.03f));
  });
  add(147, "cave wall \\", [](Canvas& c, float x, float y, Rng& r) {
    for (int k = 0; k < 9; ++k) {
      const float size = float(r.Range(7, 11)), up = float(r.Range(0, 40)),
                  dx = float(r.Range(-2, 2));
      Rock(c, x - 16 + k * 4.0f + dx, y - 8 + k * 2.0f - up, size, C(96, 88, 80), r);
    }
  });
  add(148, "cave wall /", [](Canvas& c, float x, float y, Rng& r) {
    for (int k = 0; k < 9; ++k) {
      const float size = float(r.Range(7, 11)), up = float(r.Range(0, 40)),
                  dx = float(r.Range(-2, 2));
      Rock(c, x - 16 + k * 4.0f + dx, y + 8 - k * 2.0f - up, size, C(96, 88, 80), r);
    }
  });
  add(149, "brick wall \\",
      [](Canvas& c, float x, float y, Rng& r) { Wall(c, x, y, -1, 52, C(150, 80, 60), 0, r); });
  add(150, "pedestal of ages", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 12, 12, 6, C(170, 166, 176));
    IsoCylinder(c, x, y - 6, 7, 20, C(180, 176, 190));
    c.FillEllipse(x, y - 27, 7, 3.5f, C(60, 60, 80));
  });
  add(151, "pedestal of ages, powered", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 12, 12, 6, C(170, 166, 176));
    IsoCylinder(c, x, y - 6, 7, 20, C(180, 176, 190));
    c.FillPoly({{x - 5, y - 28}, {x + 5, y - 28}, {x, y - 42}}, C(120, 220, 255));
    c.Glow(x, y - 34, 22, C(140, 220, 255, 160));
  });
  add(152, "throne", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 10, 9, 12, C(120, 30, 40));
    c.FillPoly(
        {{x - 18, y - 8}, {x - 2, y - 16}, {x - 2, y - 56}, {x - 10, y - 60}, {x - 18, y - 48}},
        pal::Gold);
    IsoBox(c, x + 2, y - 12, 8, 7, 2, C(160, 40, 50));
  });
  add(153, "great altar", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 14, 8, 16, C(60, 56, 64), 0.15f);
    c.Line(x - 4, y - 16, x - 4, y - 40, 2, pal::Gold);
    c.Line(x - 10, y - 32, x + 2, y - 32, 2, pal::Gold);
  });
  add(154, "umbral mirror", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 10, 4, 4, C(40, 36, 44));
    c.FillEllipse(x, y - 30, 11, 24, C(50, 40, 60));
    c.FillEllipse(x, y - 30, 8, 20, C(20, 10, 40));
    c.Glow(x - 2, y - 34, 10, C(120, 60, 200, 120));
  });
  add(155, "tapestry wall \\", [](Canvas& c, float x, float y, Rng& r) {
    Wall(c, x, y, -1, 52, pal::Stone, 0, r);
    c.FillPoly({{x - 14, y - 40}, {x - 2, y - 34}, {x - 2, y - 12}, {x - 14, y - 18}},
               C(120, 30, 40));
  });
  add(156, "tapestry wall /", [](Canvas& c, float x, float y, Rng& r) {
    Wall(c, x, y, 1, 52, pal::Stone, 0, r);
    c.FillPoly({{x + 2, y - 34}, {x + 14, y - 40}, {x + 14, y - 18}, {x + 2, y - 12}},
               C(30, 50, 120));
  });
  add(157, "market stall", [](Canvas& c, float x, float y, Rng& r) {
    IsoBox(c, x, y, 12, 7, 12, pal::Wood, 0.1f);
    Pile(c, x, y - 14, 6, 8, {C(200, 60, 40), C(230, 180, 60), C(90, 160, 50)}, r);
    c.Line(x - 16, y - 2, x - 16, y - 40, 1.5f, pal::WoodDark);
    c.Line(x + 16, y - 2, x + 16, y - 40, 1.5f, pal::WoodDark);
    c.FillPoly({{x - 20, y - 38}, {x, y - 48}, {x + 20, y - 38}, {x, y - 30}}, C(200, 60, 60));
  });
  add(158, "tent", [](Canvas& c, float x, float y, Rng&) {
    c.FillPoly({{x - 20, y}, {x + 4, y + 4}, {x, y - 36}}, C(180, 160, 110));
    c.FillPoly({{x + 4, y + 4}, {x + 22, y - 6}, {x, y - 36}}, C(140, 120, 80));
  });
  add(159, "scarecrow", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x, y, x, y - 50, 2, pal::WoodDark);
    c.Line(x - 14, y - 36, x + 14, y - 38, 2, pal::WoodDark);
    c.FillPoly({{x - 8, y - 38}, {x + 8, y - 38}, {x + 6, y - 18}, {x - 6, y - 18}},
               C(110, 90, 60));
    c.Ball(x, y - 44, 5, 5, C(200, 170, 100));
  });
  add(160, "tall signpost", [](Canvas& c, float x, float y, Rng&) {
    c.Line(x, y, x, y - 52, 2.5f, pal::WoodDark);
    c.FillPoly(
        {{x - 14, y - 46}, {x + 14, y - 50}, {x + 18, y - 46}, {x + 14, y - 42}, {x - 14, y - 38}},
        pal::Wood);
  });

  // Set C: 52 x 78, large things that turn see-through over the player.
  // Cliffs are crags, broken blocks of rock of two shapes (so a face of them has no
  // regular rows), not dressed walls: a mass of them reads as one rock.
  add(161, "cliff \\", [](Canvas& c, float x, float y, Rng& r) {
    Crag(c, x, y, false, 0, C(118, 104, 86), r);
  });
  add(162, "cliff /", [](Canvas& c, float x, float y, Rng& r) {
    Crag(c, x, y, true, 1, C(118, 104, 86), r);
  });
  add(163, "rock outcrop", [](Canvas& c, float x, float y, Rng& r) {
    Rock(c, x - 6, y, 13, C(120, 112, 100), r);
    Rock(c, x + 6, y - 14, 11, C(130, 122, 110), r);
    Rock(c, x - 2, y - 30, 8, C(138, 130, 118), r);
  });
  add(164, "great boulder",
      [](Canvas& c, float x, float y, Rng& r) { Rock(c, x, y + 2, 20, C(124, 118, 108), r); });
  add(165, "high stone wall \\",
      [](Canvas& c, float x, float y, Rng& r) { Wall(c, x, y, -1, 62, C(136, 132, 122), 0, r); });
  add(166, "high stone wall /",
      [](Canvas& c, float x, float y, Rng& r) { Wall(c, x, y, 1, 62, C(136, 132, 122), 0, r); });
  add(167, "high corner", [](Canvas& c, float x, float y, Rng& r) {
    IsoBox(c, x, y, 7, 7, 64, C(136, 132, 122), 0.2f, r.Next());
  });
  add(168, "ruined wall", [](Canvas& c, float x, float y, Rng& r) {
    Wall(c, x, y, -1, 30, C(130, 126, 116), 0, r);
    Pile(c, x + 6, y + 2, 6, 8, {pal::Stone}, r);
  });
  add(169, "house wall \\",
      [](Canvas& c, float x, float y, Rng& r) { Wall(c, x, y, -1, 60, C(206, 190, 156), 1, r); });
  // 172 was a second rock heap: the cairn shows 170 in its place, and its frame holds a
  // house front.
  for (int n : {170, 171, 173, 174, 175})
    add(n, n == 175 ? "spring rocks" : "rock heap", [n](Canvas& c, float x, float y, Rng& r) {
      Pile(c, x, y, 12 + n % 3 * 2, 11, {C(130, 124, 114), C(110, 104, 96), C(120, 126, 110)}, r);
      if (n == 175) {
        c.FillEllipse(x + 4, y + 2, 8, 3, C(60, 120, 170, 220));
        c.FillEllipse(x + 2, y + 1, 3, 1, C(200, 230, 250));
      }
    });
  add(176, "cave wall high \\", [](Canvas& c, float x, float y, Rng& r) {
    for (int k = 0; k < 12; ++k) {
      const float size = float(r.Range(7, 12)), up = float(r.Range(0, 50));
      Rock(c, x - 16 + k * 3.0f, y - 8 + k * 1.5f - up, size, C(92, 84, 76), r);
    }
  });
  add(177, "cave wall high /", [](Canvas& c, float x, float y, Rng& r) {
    for (int k = 0; k < 12; ++k) {
      const float size = float(r.Range(7, 12)), up = float(r.Range(0, 50));
      Rock(c, x - 16 + k * 3.0f, y + 8 - k * 1.5f - up, size, C(92, 84, 76), r);
    }
  });
  add(178, "cave pillar", [](Canvas& c, float x, float y, Rng& r) {
    for (int k = 0; k < 6; ++k)
      Rock(c, x + float(r.Range(-3, 3)), y - k * 10.0f, 11 - k * 0.5f, C(92, 84, 76), r);
  });
  add(179, "dungeon wall \\",
      [](Canvas& c, float x, float y, Rng& r) { Wall(c, x, y, -1, 60, C(90, 88, 86), 0, r); });
  add(180, "dungeon wall /",
      [](Canvas& c, float x, float y, Rng& r) { Wall(c, x, y, 1, 60, C(90, 88, 86), 0, r); });
  add(181, "dungeon corner", [](Canvas& c, float x, float y, Rng& r) {
    IsoBox(c, x, y, 7, 7, 62, C(90, 88, 86), 0.2f, r.Next());
  });
  add(183, "crypt wall", [](Canvas& c, float x, float y, Rng& r) {
    Wall(c, x, y, -1, 58, C(100, 98, 94), 0, r);
    for (int k = 0; k < 2; ++k)
      c.FillPoly({{x - 18 + k * 14.0f, y - 16 + k * 7.0f},
                  {x - 8 + k * 14.0f, y - 11 + k * 7.0f},
                  {x - 8 + k * 14.0f, y - 21 + k * 7.0f},
                  {x - 18 + k * 14.0f, y - 26 + k * 7.0f}},
                 C(30, 26, 24));
  });
  add(182, "archway", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x - 14, y + 7, 4, 4, 52, C(120, 116, 110), 0.2f);
    IsoBox(c, x + 14, y - 7, 4, 4, 52, C(120, 116, 110), 0.2f);
    c.Rod(x - 14, y - 48 + 7, x + 14, y - 48 - 7, 5, 5, C(130, 126, 120));
  });
  add(184, "great pillar", [](Canvas& c, float x, float y, Rng&) {
    IsoBox(c, x, y, 12, 12, 6, C(120, 116, 110));
    IsoCylinder(c, x, y - 6, 10, 56, C(136, 132, 126));
  });
  add(houses::STONE_FRONT, "townhouse front",
      [](Canvas& c, float x, float y, Rng&) { HouseFront(c, x, y, FRONT_STONE); });
  add(houses::PLASTER_FRONT, "limewashed front",
      [](Canvas& c, float x, float y, Rng&) { HouseFront(c, x, y, FRONT_PLASTER); });
  add(185, "lever, on", [](Canvas& c, float x, float y, Rng&) { Lever(c, x, y, true); });
  add(186, "lever, off", [](Canvas& c, float x, float y, Rng&) { Lever(c, x, y, false); });
  add(187, "great stump", [](Canvas& c, float x, float y, Rng&) {
    IsoCylinder(c, x, y, 16, 14, C(96, 66, 40));
    c.Ring(x, y - 14, 10, 5, 1, C(150, 120, 80));
  });
  add(188, "dead tree", [](Canvas& c, float x, float y, Rng&) {
    c.Rod(x, y, x + 2, y - 58, 5, 2, C(86, 72, 58));
    c.Line(x + 1, y - 36, x + 16, y - 52, 2, C(86, 72, 58));
    c.Line(x + 1, y - 28, x - 14, y - 44, 2, C(86, 72, 58));
  });
  add(189, "boat", [](Canvas& c, float x, float y, Rng&) {
    // The hull lies low in the water, bow to the right; from above the inside shows
    // within the gunwale, a thwart across it and the mast stepped through it.
    c.FillPoly({{x - 23, y - 13},
                {x + 25, y - 16},
                {x + 19, y - 6},
                {x + 7, y - 1},
                {x - 12, y - 1},
                {x - 21, y - 6}},
               pal::WoodDark);
    c.Line(x - 20, y - 7, x + 20, y - 10, 1, C(58, 40, 24));  // a strake
    c.FillEllipse(x + 1, y - 13.5f, 20, 3.2f, C(118, 86, 54));
    c.Line(x - 23, y - 13, x + 25, y - 16, 1.5f, pal::Wood);  // the gunwale
    c.Line(x - 8, y - 16, x - 6, y - 11, 2, pal::Wood);       // a thwart
    c.Line(x + 3, y - 13, x + 3, y - 66, 3, pal::WoodDark);
    c.Line(x - 11, y - 54, x + 17, y - 58, 2, pal::Wood);
    c.FillEllipse(x + 3, y - 55, 13, 2.5f, C(212, 202, 178));  // the sail, furled on its yard
  });
  add(190, "waterfall rocks", [](Canvas& c, float x, float y, Rng& r) {
    Rock(c, x, y - 10, 18, C(100, 96, 90), r);
    c.FillRect(x - 6, y - 60, 12, 50, C(190, 220, 240, 170));
  });
  for (int n = 191; n <= 200; ++n) {
    static const char* names[] = {"roof", "roof", "cottage window",  "chimney",
                                  "tower wall",     "battlement \\", "battlement /", "gate arch",
                                  "bridge post",    "watchtower leg"};
    add(n, names[n - 191], [n](Canvas& c, float x, float y, Rng& r) {
      switch (n) {
        case 191:
        case 192:
          // Plain roof: mapc hangs the roof's piece on the cell (RoofPiece).
          break;
        case 193:
          HouseFront(c, x, y, FRONT_TIMBERED);
          break;
        case 194:
          IsoBox(c, x, y, 7, 7, 66, C(150, 80, 60), 0.2f, 194);
          break;
        case 195:
          IsoCylinder(c, x, y, 18, 60, C(140, 136, 126));
          break;
        case 196:
        case 197:
          Wall(c, x, y, n == 196 ? -1 : 1, 50, pal::Stone, 0, r);
          for (int k = 0; k < 3; ++k)
            IsoBox(c, x - 14 + k * 14.0f, y + (n == 196 ? -7 : 7) * (1 - k) - 50, 3, 3, 6,
                   pal::Stone);
          break;
        case 198:
          IsoBox(c, x - 16, y + 8, 5, 5, 60, pal::Stone, 0.2f);
          IsoBox(c, x + 16, y - 8, 5, 5, 60, pal::Stone, 0.2f);
          c.Rod(x - 16, y - 52, x + 16, y - 68, 6, 6, pal::Stone);
          break;
        case 199:
          IsoCylinder(c, x, y, 6, 30, pal::WoodDark);
          break;
        default:
          c.Rod(x - 10, y, x, y - 64, 3, 3, pal::WoodDark);
          c.Rod(x + 10, y, x, y - 64, 3, 3, pal::WoodDark);
          c.Line(x - 6, y - 24, x + 6, y - 24, 2, pal::Wood);
          break;
      }
    });
  }
  // 209 was a goblins' totem; the totem 83 stands in its place, and its frame holds a
  // house front.
  for (int n : {201, 202, 203, 204, 205, 206, 207, 208, 210}) {
    static const char* names[] = {"palisade post", "wooden gate", "tall hedge", "thorn wall",
                                  "ice block",     "giant bones", "skull rock", "crystal cluster",
                                  "",              "web wall"};
    add(n, names[n - 201], [n](Canvas& c, float x, float y, Rng& r) {
      switch (n) {
        case 201:
          c.Rod(x, y, x, y - 56, 4, 4, C(120, 84, 50));
          break;
        case 202:
          for (int i = 0; i < 8; ++i) {
            float px = x - 18 + i * 5.0f, py = y + 9 - i * 2.5f;
            c.Rod(px, py, px, py - 48, 2.4f, 2.4f, C(130, 92, 56));
          }
          c.Line(x - 20, y - 10, x + 18, y - 29, 2, pal::WoodDark);
          break;
        case 203:
          for (int i = 0; i < 14; ++i) {
            const Col col = Tint(r, C(50, 100, 40), 0.15f);
            const float up = float(r.Range(6, 52)), dx = float(r.Range(-16, 16));
            c.Ball(x + dx, y - up, 9, 8, col, 0);
          }
          break;
        case 204:
          Plant(c, x, y, C(90, 90, 50), 20, 50, r, true);
          break;
        case 205:
          IsoBox(c, x, y, 12, 12, 30, C(190, 220, 240, 200), 0.1f);
          break;
        case 206:
          c.Rod(x - 16, y - 4, x + 14, y - 50, 4, 3, C(226, 218, 196));
          c.Rod(x + 14, y - 2, x - 10, y - 44, 4, 3, C(226, 218, 196));
          break;
        case 207:
          Rock(c, x, y, 18, C(200, 196, 180), r);
          c.FillEllipse(x - 6, y - 12, 3, 4, C(30, 20, 20));
          c.FillEllipse(x + 5, y - 13, 3, 4, C(30, 20, 20));
          break;
        case 208:
          for (int k = 0; k < 5; ++k) {
            const float px = x - 12 + k * 6.0f;
            const Col col = Tint(r, C(120, 200, 210, 220));
            const float lean = float(r.Range(-3, 3)), height = float(r.Range(20, 50));
            c.FillPoly({{px - 4, y}, {px + 4, y}, {px + lean, y - height}}, col);
          }
          c.Glow(x, y - 20, 22, C(120, 220, 230, 80));
          break;
        default:
          for (int k = 0; k < 12; ++k) {
            float a = k * 0.52f;
            c.Line(x, y - 34, x + 26 * std::cos(a), y - 34 + 30 * std::sin(a), 0.6f,
                   C(230, 230, 230, 150));
          }
          for (int rr = 5; rr < 26; rr += 5)
            c.Ring(x, y - 34, float(rr), float(rr), 0.6f, C(230, 230, 230, 120));
          break;
      }
    });
  }
  for (int n : {211, 212, 213, 214, 219, 220})
    add(n, "squeeze corner", [n](Canvas& c, float x, float y, Rng& r) {
      // A jutting corner of rock or masonry that narrows the way diagonally.
      float off = (n % 2 ? -6.0f : 6.0f);
      if (n >= 219) {
        IsoBox(c, x + off, y, 7, 7, 44, pal::Stone, 0.2f, uint32_t(n));
        return;
      }
      Rock(c, x + off, y, 12, C(110, 102, 92), r);
      Rock(c, x + off * 0.5f, y - 18, 9, C(120, 112, 100), r);
    });
  add(215, "portcullis lowered /",
      [](Canvas& c, float x, float y, Rng&) { Portcullis(c, x, y, 1, false); });
  add(216, "portcullis lowered \\",
      [](Canvas& c, float x, float y, Rng&) { Portcullis(c, x, y, -1, false); });
  add(217, "portcullis raised /",
      [](Canvas& c, float x, float y, Rng&) { Portcullis(c, x, y, 1, true); });
  add(218, "portcullis raised \\",
      [](Canvas& c, float x, float y, Rng&) { Portcullis(c, x, y, -1, true); });
  // The joined wall pieces take over their frames (the old single-cell walls among them).
  static const char* shapes[] = {"pier", "/", "\\", ">", "<", "v", "^", "corner"};
  for (std::size_t mat = 0; mat < walls::kMaterials.size(); ++mat)
    for (std::size_t s = 0; s < walls::SHAPE_COUNT; ++s) {
      static std::deque<std::string> names;  // keeps each name in place
      names.push_back(std::string(walls::kMaterials[mat].Name) + " wall " + shapes[s]);
      const char* name = names.back().c_str();
      m.Take_Over(walls::kMaterials[mat].Piece[s], name,
                  Obj{name, [mat, s](Canvas& c, float x, float y, Rng&) {
                        WallPiece(c, x, y, int(mat), int(s));
                      }});
    }
  // The low pieces of the citadel's and the Spire's walls (tools/mapc/low_walls.h).
  for (const low_walls::TLowObject& p : low_walls::kObjects) {
    static std::deque<std::string> names;
    names.push_back(std::string(walls::kMaterials[std::size_t(p.Material)].Name) + " low wall " +
                    shapes[p.Shape]);
    m.Take_Over(p.Obj, names.back(), Obj{names.back().c_str(), [p](Canvas& c, float x, float y, Rng&) {
                                            LowWallOn(c, x, y, p.Material, p.Shape);
                                          }});
  }
  return m;
}

const TNumbered<Obj>& Numbered_Objects() {
  static const TNumbered<Obj> m = Catalogue();
  return m;
}

const std::map<int, Obj>& Objects() {
  static const std::map<int, Obj> m = [] {
    std::map<int, Obj> out;
    for (const auto& [n, entry] : Numbered_Objects().Table()) out.emplace(n, entry.second);
    return out;
  }();
  return m;
}

Canvas DrawObject(int n, int w, int h) {
  Canvas c(w, h);
  auto it = Objects().find(n);
  Rng rng(uint64_t(n) * 1315423911ull);
  if (it != Objects().end()) it->second.draw(c, 26, float(h - 13), rng);
  // Wall pieces meet their neighbours edge to edge: an outline would draw a seam.
  int material = 0, shape = 0;
  if (!walls::Piece_Of(n, material, shape) && !low_walls::Low_Object_Of(n, material, shape) &&
      !houses::Is_Front(n))
    c.InnerOutline(pal::Ink, pal::Outline);
  return c;
}

// ---------- solid rock (tools/mapc/solid_rock.h) ----------
// The rock's top is one rough surface over every block: its grain is a function of
// the cells' lattice, along the diamonds' edges u = x / 52 + y / 26 and
// v = x / 52 - y / 26 (one cell is one unit of each), which every cell's frame shares,
// so where two tops meet or one reaches over its neighbour the pixels agree.
float RockGrain(float x, float y) {
  const double u = x / 52.0 + y / 26.0, v = x / 52.0 - y / 26.0;
  const double n = 0.6 * TileNoise(u * 3, v * 3, 3, 4301) + 0.4 * TileNoise(u * 7, v * 7, 7, 4302);
  return float(n);
}

Canvas RockBlock(int sides, int variant) {
  Canvas c(52, 78);
  const Col top = C(76, 72, 67), face = C(64, 58, 52);
  for (int y = 0; y < c.H; ++y)
    for (int x = 0; x < c.W; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const int part = solid_rock::Part_At(px, py, sides);
      if (part == 0) continue;
      const float g = RockGrain(px, py);
      if (part == 1) {
        c.Set(x, y, Lit(top, 0.9f + 0.18f * g));
        continue;
      }
      // The faces: rough strata that run round the mass, lit from the left.
      const float up = (65.0f - py) - (part == 2 ? (26.0f - px) / 2 : (px - 26.0f) / 2);
      const float strata = float(TileNoise(px / 13.0, up / 5.0, 4, 4310));
      const float light = part == 2 ? 0.86f : 0.58f;
      c.Set(x, y, Lit(face, light * (0.82f + 0.3f * strata + 0.1f * g)));
    }
  // Breaks and hollows in the block's own top, well inside it, so the tops round it
  // run on unbroken; each variant has its own.
  const float ty = 65.0f - solid_rock::HEIGHT;
  if (variant > 0) {
    Rng rng(uint64_t(9100 + variant));
    auto inside = [&](float x, float y) {
      return std::fabs(x - 26) / 26 + std::fabs(y - (ty + 13)) / 13 < 0.7f;
    };
    for (int k = 0; k < 2 + variant; ++k) {
      const float x0 = float(rng.Range(10, 42)), y0 = ty + 13 + float(rng.Range(-6, 6));
      if (!inside(x0, y0)) continue;
      if (rng.Chance(0.5)) {
        // A hollow: a dark pocket with a lit far lip.
        const float rx = float(rng.Range(2.0, 4.5)), ry = rx * 0.5f;
        c.FillEllipse(x0, y0, rx, ry, Alpha(Lit(top, 0.82f), 120));
        c.FillEllipse(x0 + 0.6f, y0 + 0.5f, rx * 0.6f, ry * 0.6f, Alpha(Lit(top, 0.75f), 110));
        c.FillEllipse(x0 - 0.4f, y0 - ry * 0.7f, rx * 0.8f, 0.5f, Alpha(Lit(top, 1.15f), 90));
      } else {
        // A crack wandering across the stone.
        float x = x0, y = y0;
        for (int step = 0; step < 5; ++step) {
          const float nx = x + float(rng.Range(-5, 5)), ny = y + float(rng.Range(-2, 2));
          if (!inside(nx, ny)) break;
          c.Line(x, y, nx, ny, 0.7f, Alpha(Lit(top, 0.72f), 130));
          x = nx, y = ny;
        }
      }
    }
    for (int k = 0; k < 6; ++k) {  // pale flecks of harder stone
      const float x = float(rng.Range(6, 46)), y = ty + 13 + float(rng.Range(-9, 9));
      if (inside(x, y)) c.FillEllipse(x, y, 0.9f, 0.5f, Alpha(Lit(top, 1.3f), 160));
    }
  }
  // A pale lip along the top's edges that drop to a face in front, where no
  // neighbour's rock runs on.
  auto lip = [&](int side, Pt a, Pt b) {
    if (sides & side) return;
    c.Line(a.x, a.y, b.x, b.y, 1, Alpha(Lit(top, 1.25f), 170));
  };
  lip(solid_rock::SIDE_DL, {0, ty}, {26, ty + 13});
  lip(solid_rock::SIDE_DR, {26, ty + 13}, {52, ty});
  return c;
}

// ---------- joined roofs (tools/mapc/roof_pieces.h) ----------
// Thatch: straw running down the slope in courses laid along the ridge. The strands
// repeat every 26 px across (half a cell, the shift of odd rows) and the courses are
// counted from the ridge, so the thatch runs on from one cell's piece to the next.
Col Thatch(float x, float below_ridge) {
  const Col straw = C(178, 150, 82);
  const float strands = float(TileNoise(x / 26.0 * 8, below_ridge / 3.0, 8, 5101));
  const float course = std::fmod(below_ridge + 100.0f, 4.5f);
  float f = 0.88f + 0.22f * strands;
  if (course < 0.9f) f *= 0.8f;  // the shadow under each course's edge
  return Lit(straw, f);
}

// Slate: grey-blue slates in courses laid along the ridge, each course's joints halfway
// between the last one's. The slates are a quarter of half a cell wide, so the courses
// run on from one cell's piece to the next as the thatch does; each slate its own shade.
Col Slate(float x, float below_ridge) {
  const Col slate = C(104, 112, 126);
  const float b = below_ridge + 100.0f;
  const int course = int(b / 4.5f);
  const float u = x + (course % 2 ? 3.25f : 0.0f) + 1000.0f;
  const int piece = int(u / 6.5f);
  float f = 0.9f + 0.16f * float(Lattice(piece % 4, course, 5201));
  f *= 0.95f + 0.08f * float(TileNoise(x / 26.0 * 6, below_ridge / 4.0, 6, 5202));
  if (std::fmod(b, 4.5f) < 0.8f) f *= 0.7f;   // the shadow under each course's edge
  if (std::fmod(u, 6.5f) < 0.7f) f *= 0.8f;   // the joint between two slates
  return Lit(slate, f);
}

Canvas RoofPiece(int role, int end, bool slate) {
  Canvas c(52, 78);
  roofs::TProfile pr = roofs::Profile_Of(role);
  const bool lone = role == roofs::ROLE_LONE;
  if (lone) pr = {40, 24, 13, 0};
  const float cy = 65, ym = cy + pr.Ridge_Y, k = (pr.Ridge - pr.Eave) / pr.Run;
  auto in_cell = [&](float x, float gy) {
    return std::fabs(x - 26) / 26 + std::fabs(gy - cy) / 13 <= 1.03f;
  };
  // Roof height over a ground point, or -1 beyond the eaves.
  auto height = [&](float gy) {
    const float d = std::fabs(gy - ym);
    return d <= pr.Run ? pr.Ridge - k * d : -1.0f;
  };
  // Under thatch the walls are plaster on timber; under slate, dressed stone with a
  // pale coping along the gable's edge.
  const Col wall = slate ? C(176, 172, 162) : C(206, 190, 156);
  const Col timber = slate ? C(196, 192, 182) : C(96, 64, 36);
  // The gables: the end wall under the roof, along the cell's lower-left edge (lit)
  // at the left end and its lower-right edge (in shade) at the right end.
  auto gable = [&](bool left) {
    for (int x = left ? 0 : 26; x < (left ? 26 : 52); ++x) {
      const float px = x + 0.5f;
      const float gy = left ? cy + px / 2 : cy + 13 - (px - 26) / 2;
      const float h = height(gy);
      if (h < 0) continue;
      for (int y = int(gy - h); y <= int(gy); ++y) {
        const bool edge = y < int(gy - h) + 2;
        Col col = Lit(wall, left ? 0.9f : 0.62f);
        // Courses of stone, 6 px high, along the gable.
        if (slate && std::fmod(gy - (y + 0.5f) + 100.0f, 6.0f) < 0.8f) col = Lit(col, 0.85f);
        c.Set(x, y, edge ? Lit(timber, left ? 1.0f : 0.7f) : col);
      }
    }
  };
  if (end == roofs::END_LEFT || lone) gable(true);
  if (end == roofs::END_RIGHT || lone) gable(false);
  // The wall under the front eave, along the cell's centre.
  if (role == roofs::ROLE_FRONT2 || role == roofs::ROLE_FRONT3) {
    for (int x = 0; x < 52; ++x)
      for (int y = int(cy - pr.Eave); y < int(cy); ++y) {
        const float up = cy - (y + 0.5f);
        if (slate) {
          // Ashlar: courses 6 px high, the joints of each course halfway along the last's.
          const int course = int(up / 6.0f);
          const float u = x + 0.5f + (course % 2 ? 6.5f : 0.0f) + 1000.0f;
          const bool joint = std::fmod(up, 6.0f) < 0.8f || std::fmod(u, 13.0f) < 0.8f;
          const bool cornice = up > pr.Eave - 3;
          c.Set(x, y, cornice ? Lit(timber, 0.9f) : Lit(wall, joint ? 0.68f : 0.8f));
          continue;
        }
        const bool beam = up < 2 || up > pr.Eave - 3 || std::fmod(x + 1000.0f, 13.0f) < 1.5f;
        c.Set(x, y, beam ? timber : Lit(wall, 0.8f));
      }
  }
  // The front slope, from the ridge down to the front eave, over the cell.
  for (int y = 0; y < c.H; ++y)
    for (int x = 0; x < c.W; ++x) {
      const float px = x + 0.5f, sy = y + 0.5f;
      const float gy = (sy + pr.Ridge + k * ym) / (1 + k);
      if (gy < ym || gy > ym + pr.Run || !in_cell(px, gy)) continue;
      const float below = gy - ym;
      Col col = slate ? Slate(px, below * 3.2f) : Thatch(px, below * 3.2f);
      if (below < 1.2f) col = slate ? C(70, 74, 84) : Lit(C(120, 92, 50), 1.0f);  // the ridge's cap
      else if (below > pr.Run - 0.9f)
        col = slate ? C(62, 66, 76) : Lit(C(150, 124, 66), 0.7f);  // the eave's edge
      c.Set(x, y, col);
    }
  return c;
}

// Wall decals: hung on a wall running "/" (odd) or "\" (even), 52 x 78.
Canvas WallDecal(int frame) {
  int d = frame + 1;
  int jamb_material = 0, jamb_arm = 0;
  if (walls::Jamb_Of(d, jamb_material, jamb_arm)) return DoorJamb(jamb_material, jamb_arm);
  if (solid_rock::Is_Rock(d)) return RockBlock(solid_rock::Sides_Of(d), solid_rock::Variant_Of(d));
  int roof_role = 0, roof_end = 0;
  bool slate = false;
  if (roofs::Piece_Of(d, roof_role, roof_end, &slate)) return RoofPiece(roof_role, roof_end, slate);
  int low_material = 0, low_shape = 0;
  if (low_walls::Low_Of(d, low_material, low_shape)) return LowWall(low_material, low_shape);
  Canvas c(52, 78);
  Rng rng(uint64_t(777 + d));
  int dir = (d % 2) ? 1 : -1;
  float x = 26 + dir * 0.0f, y = 78 - 13 - 30;  // a point on the wall face, mid-height
  auto onWall = [&](float along, float up) {
    return Pt{x + along, y - along * 0.5f * dir * 1.0f - up};
  };
  if (d >= 15 && d <= 18) {
    // Sconces: an iron bracket, empty (15/16) or holding a torch (17/18; the game adds the flame).
    Pt p = onWall(0, 4);
    c.Line(p.x, p.y, p.x + (d % 2 ? 4 : -4), p.y + 2, 2, C(60, 60, 64));
    c.FillPoly({{p.x - 3, p.y}, {p.x + 3, p.y}, {p.x + 2, p.y + 4}, {p.x - 2, p.y + 4}},
               C(70, 70, 74));
    if (d >= 17) {
      c.Line(p.x, p.y, p.x, p.y - 10, 2.5f, C(90, 60, 30));
      c.FillEllipse(p.x, p.y - 11, 2.5f, 1.5f, C(120, 50, 20));
    }
  } else if (d == 20) {
    // Writing on the wall.
    for (int k = 0; k < 4; ++k) {
      Pt p = onWall(-10 + k * 5.0f, 6);
      c.Line(p.x, p.y, p.x + 2, p.y - 6, 1, C(60, 40, 30, 220));
      c.Line(p.x + 2, p.y - 6, p.x + 4, p.y - 1, 1, C(60, 40, 30, 220));
    }
  } else {
    int kind = d % 10;
    Pt p = onWall(float(rng.Range(-6, 6)), 2);
    switch (kind) {
      case 0:
        c.FillPoly({{p.x - 8, p.y - 8 + dir * 4},
                    {p.x + 8, p.y - 8 - dir * 4},
                    {p.x + 8, p.y + 6 - dir * 4},
                    {p.x - 8, p.y + 6 + dir * 4}},
                   C(110, 70, 40));
        c.FillPoly({{p.x - 6, p.y - 6 + dir * 3},
                    {p.x + 6, p.y - 6 - dir * 3},
                    {p.x + 6, p.y + 4 - dir * 3},
                    {p.x - 6, p.y + 4 + dir * 3}},
                   C(70, 100, 130));
        break;  // painting
      case 1:
        c.FillPoly({{p.x - 5, p.y - 14},
                    {p.x + 5, p.y - 14 - dir * 5},
                    {p.x + 5, p.y + 8 - dir * 5},
                    {p.x, p.y + 4 - dir * 2},
                    {p.x - 5, p.y + 8}},
                   C(130, 30, 30));
        break;  // banner
      case 2:
        c.Ball(p.x, p.y, 6, 7, C(130, 130, 140), 0.5f);
        c.Line(p.x - 4, p.y, p.x + 4, p.y, 1.5f, C(190, 150, 60));
        break;  // shield
      case 3:
        for (int i = 0; i < 5; ++i)
          c.Line(p.x - 6 + i * 3.0f, p.y - 10, p.x - 8 + i * 3.5f, p.y + 8, 0.6f,
                 C(230, 230, 230, 130));
        break;  // cobweb
      case 4:
        c.FillEllipse(p.x, p.y + 6, 9, 5, C(60, 100, 40, 150));
        break;  // moss
      case 5: {
        float cx = p.x, cy = p.y - 8;
        for (int i = 0; i < 5; ++i) {
          float nx = cx + float(rng.Range(-3, 3)), ny = cy + 4;
          c.Line(cx, cy, nx, ny, 1, C(30, 26, 22, 200));
          cx = nx;
          cy = ny;
        }
        break;
      }  // crack
      case 6:
        c.Line(p.x - 3, p.y - 10, p.x - 3, p.y + 6, 1, C(90, 90, 96));
        c.Line(p.x + 3, p.y - 12, p.x + 3, p.y + 4, 1, C(90, 90, 96));
        c.Ring(p.x, p.y + 6, 4, 2, 1, C(90, 90, 96));
        break;  // chains
      case 7:
        c.FillEllipse(p.x, p.y, 6, 4, C(130, 20, 20, 170));
        c.Line(p.x, p.y, p.x + 1, p.y + 10, 1.5f, C(130, 20, 20, 170));
        break;  // blood smear
      case 8:
        for (int i = 0; i < 3; ++i)
          c.FillEllipse(p.x - 6 + i * 6.0f, p.y - i * 3.0f * dir, 1.8f, 1.8f,
                        C(120, 220, 255, 230));
        c.Glow(p.x, p.y, 8, C(100, 200, 255, 90));
        break;  // glowing runes
      default:
        c.Line(p.x - 9, p.y + dir * 4, p.x + 9, p.y - dir * 4, 2, pal::Wood);
        for (int i = 0; i < 3; ++i)
          c.Ball(p.x - 6 + i * 6.0f, p.y - 3 - dir * (i - 1) * 3.0f, 1.5f, 2.5f,
                 C(200, 60 + i * 60.0f, 60));
        break;  // shelf
    }
  }
  return c;
}

// One clump of leaves at the end of a bough: an uneven cloud of small balls round
// (cx, cy), wider than it is tall.
void Leaf_Clump(Canvas& c, float cx, float cy, float size, Col leaf, Rng& rng) {
  for (int i = 0; i < 8; ++i) {
    const float dx = float(rng.Range(-size * 0.6, size * 0.6)),
                dy = float(rng.Range(-size * 0.35, size * 0.35)),
                r = float(rng.Range(size * 0.28, size * 0.42));
    // Lit from above: the balls at the top of the clump lighter than those below.
    const float light = 1.08f - 0.25f * (dy / size);
    c.Ball(cx + dx, cy + dy, r, r * 0.85f, Lit(Tint(rng, leaf, 0.1f), light), 0.04f);
  }
}

// A crown of separate clumps on crooked boughs from the trunk's top, with sky between
// them: whoever walks behind the tree shows through it. Each clump is (dx, up, size)
// from the ground point.
void Open_Crown(Canvas& c, float x, float y, float top, Col bark, Col leaf,
                std::initializer_list<std::array<float, 3>> clumps, Rng& rng) {
  for (const auto& k : clumps) {
    const float ex = x + k[0] * 0.85f, ey = y - k[1] + k[2] * 0.2f;
    const float mx = x + k[0] * 0.4f + float(rng.Range(-3, 3)),
                my = (y - top + ey) * 0.5f + float(rng.Range(-3, 2));
    c.Rod(x, y - top, mx, my, 1.8f, 1.3f, bark);
    c.Rod(mx, my, ex, ey, 1.3f, 0.8f, bark);
  }
  for (const auto& k : clumps) Leaf_Clump(c, x + k[0], y - k[1], k[2], leaf, rng);
}

Canvas Tree(int frame) {
  // Five kinds: 0 oak, 1 pine, 2 birch, 3 willow, 4 old gnarled tree. Ground point (26, 117).
  Canvas c(52, 130);
  Rng rng(uint64_t(5150 + frame));
  float x = 26, y = 117;
  c.FillEllipse(x + 6, y + 1, 16, 6, C(0, 0, 0, 60));
  switch (frame) {
    case 1:  // pine: its lowest boughs well above the ground, the bare trunk under them
      c.Rod(x, y, x, y - 56, 3.5f, 2.5f, C(90, 60, 36));
      for (int k = 0; k < 5; ++k) {
        float top = y - 114 + k * 11.0f, half = 5 + k * 3.2f;
        c.FillPolyFn(
            {{x, top}, {x + half, top + 22}, {x - half, top + 22}}, [&](float px, float py) {
              return Lit(C(40, 86, 52), Lambert((px - x) / half * 0.8f, -0.3f, 0.6f) *
                                            (0.9f + 0.2f * float(Lattice(int(px), int(py), 5))));
            });
      }
      break;
    case 2:  // birch: a slender white stem, small clumps high on thin boughs
      c.Rod(x, y, x + 1, y - 96, 2.5f, 1.2f, C(220, 220, 210));
      for (int k = 0; k < 10; ++k)
        c.Line(x - 2, y - 12 - k * 8.0f, x + 2, y - 12 - k * 8.0f, 1, C(40, 40, 40));
      Open_Crown(c, x, y, 74, C(200, 200, 190), C(120, 170, 70),
                 {{-14, 80, 10}, {14, 86, 10}, {-11, 100, 10}, {11, 104, 10}, {1, 110, 9}},
                 rng);
      break;
    case 3:  // willow: clumps on arching boughs and a few strands hanging from them
      c.Rod(x, y, x - 2, y - 70, 4, 2.5f, C(96, 76, 50));
      Open_Crown(c, x - 2, y, 70, C(96, 76, 50), C(90, 130, 60),
                 {{-15, 80, 12}, {14, 84, 12}, {-7, 102, 13}, {11, 106, 11}}, rng);
      for (int i = 0; i < 6; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        float sx = x + side * float(rng.Range(18, 24)), sy = y - float(rng.Range(74, 86));
        const Col col = Tint(rng, C(100, 140, 64), 0.15f);
        const float drop = float(rng.Range(12, 22)), lean = float(rng.Range(-2, 2));
        c.Line(sx, sy, sx + lean, sy + drop, 1.0f, col);
      }
      break;
    case 4:  // old gnarled tree: bare crooked boughs, a clump at each end
      c.Rod(x, y, x - 3, y - 60, 5, 3, C(80, 64, 50));
      Open_Crown(c, x - 3, y, 58, C(80, 64, 50), C(70, 90, 50),
                 {{-13, 86, 11}, {17, 90, 11}, {-2, 106, 13}}, rng);
      break;
    default:  // oak: a stout trunk, its boughs spread under clumps of leaves
      c.Rod(x, y, x, y - 68, 4.5f, 3, C(100, 70, 42));
      Open_Crown(c, x, y, 66, C(100, 70, 42), C(62, 112, 48),
                 {{-14, 80, 13}, {14, 84, 13}, {-8, 100, 14}, {9, 104, 13}}, rng);
      break;
  }
  c.InnerOutline(pal::Ink, pal::Outline);
  return c;
}

}  // namespace

std::vector<std::string> ObjectNumberFaults() {
  return Numbered_Objects().Faults();
}

void AddObjectArt(ImageRegistry& r) {
  auto strip = [&r](const char* name, int first, int h) {
    r.Add(name, [first, h](const Asset& a) {
      std::vector<Canvas> f;
      for (int i = 0; i < a.Frames; ++i) f.push_back(DrawObject(first + i, 52, h));
      return Strip(f, 52, h);
    });
    r.Label(name, [first](int i) {
      auto it = Objects().find(first + i);
      return "#" + std::to_string(first + i) +
             (it == Objects().end() ? std::string() : std::string(" ") + it->second.name);
    });
  };
  strip("iso_tileset_obj_a.png", 1, 52);
  strip("iso_tileset_obj_b.png", 101, 78);
  strip("iso_tileset_obj_c.png", 161, 78);
  r.Add("iso_tileset_obj_decals.png", [](const Asset& a) {
    std::vector<Canvas> f;
    for (int i = 0; i < a.Frames; ++i) f.push_back(WallDecal(i));
    return Strip(f, 52, 78);
  });
  r.Add("iso_trees.png", [](const Asset& a) {
    std::vector<Canvas> f;
    for (int i = 0; i < a.Frames; ++i) f.push_back(Tree(i));
    return Strip(f, 52, 130);
  });
}

}  // namespace cg
