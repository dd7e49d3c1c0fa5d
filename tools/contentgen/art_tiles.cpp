// Ground tiles, ground and wall decals, water and fire animations, the picking
// mask and the cell outlines.
#include <cmath>
#include <map>
#include <mutex>

#include "art.h"
#include "iso.h"
#include "objects.h"
#include "tools/mapc/edge_fade.h"
#include "tools/mapc/ground_seam.h"
#include "view/automap.h"

namespace cg {

namespace {

// Diamond-aligned coordinates of a pixel of a 52 x 26 cell: a pattern with
// period 1 in u and v continues seamlessly into every neighbouring cell.
inline void UV(int x, int y, float& u, float& v) {
  u = (x + 0.5f) / 52.0f + (y + 0.5f) / 26.0f;
  v = (x + 0.5f) / 52.0f - (y + 0.5f) / 26.0f;
}

// Distance to the nearest of a periodic scatter of points (stones, cobbles).
float Worley(float u, float v, int n, uint32_t seed, float* second = nullptr, int* id = nullptr) {
  float fu = u * n, fv = v * n;
  int iu = int(std::floor(fu)), iv = int(std::floor(fv));
  float best = 9, next = 9;
  int bid = 0;
  for (int du = -1; du <= 1; ++du)
    for (int dv = -1; dv <= 1; ++dv) {
      int cu = iu + du, cv = iv + dv;
      int wu = ((cu % n) + n) % n, wv = ((cv % n) + n) % n;
      float pu = cu + 0.15f + 0.7f * float(Lattice(wu, wv, seed)),
            pv = cv + 0.15f + 0.7f * float(Lattice(wu, wv, seed + 9));
      float d = std::sqrt((fu - pu) * (fu - pu) + (fv - pv) * (fv - pv));
      if (d < best) {
        next = best;
        best = d;
        bid = wu * 31 + wv;
      } else if (d < next) {
        next = d;
      }
    }
  if (second) *second = next;
  if (id) *id = bid;
  return best;
}

struct Ground {
  Col base;
  int kind;  // 0 soil, 1 grass, 2 cobble, 3 dirt road, 4 planks, 5 flagstone, 6 rock, 7 tiles, 8
             // gravel, 9 sand, 10 mud, 11 water, 12 carpet, 13 moss
  float rough;
};

Ground GroundFor(int base) {
  if (base <= 8) return {C(104, 78, 52), 0, 0.25f};
  if (base <= 12) return {C(88, 120, 52), 1, 0.25f};
  if (base <= 20) return {C(126, 120, 110), 2, 0.2f};
  if (base <= 28) return {C(132, 104, 72), 3, 0.2f};
  if (base <= 36) return {C(124, 88, 54), 4, 0.15f};
  if (base <= 44) return {C(118, 112, 100), 5, 0.18f};
  if (base <= 54) return {C(86, 82, 78), 5, 0.25f};
  if (base <= 60) return {C(76, 72, 67), 6, 0.3f};  // rock cut down (solid_rock::CUT)
  if (base <= 66) return {C(176, 170, 160), 7, 0.1f};
  if (base <= 72) return {C(128, 120, 108), 8, 0.3f};
  if (base <= 78) return {C(96, 108, 80), 13, 0.25f};
  if (base <= 82) return {C(64, 122, 46), 1, 0.3f};
  if (base <= 84) return {C(78, 70, 50), 10, 0.2f};
  if (base <= 94) return {C(94, 88, 82), 6, 0.3f};
  if (base <= 102) return {C(70, 70, 74), 6, 0.25f};
  if (base <= 112) return {C(210, 186, 130), 9, 0.12f};
  if (base <= 118) return {C(70, 92, 58), 13, 0.3f};
  if (base <= 123) return {C(120, 36, 34), 12, 0.1f};
  if (base == 124) return {C(176, 156, 112), 9, 0.15f};
  return {C(40, 86, 128), 11, 0.1f};
}

Canvas GroundTile(int base);

// Mean brightness of the diamond of a ground tile.
float MeanLight(const Canvas& c) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 52; ++x) {
      if (!InDiamond(x, y)) continue;
      const Col p = c.Get(x, y);
      sum += 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
      ++n;
    }
  return n ? float(sum / n) : 0.0f;
}

// The variants of one ground differ in detail, not in brightness: each is brought to
// the mean brightness of the first frame of its run, so a field of them shows no
// checkerboard of lighter and darker cells.
void Level(Canvas& c, int base) {
  int first = base;
  const Ground g = GroundFor(base);
  while (first > 1 && GroundFor(first - 1).kind == g.kind &&
         Pack(GroundFor(first - 1).base) == Pack(g.base))
    --first;
  static std::map<int, float> target;
  static std::mutex lock;
  float want = 0;
  {
    std::lock_guard<std::mutex> hold(lock);
    auto it = target.find(first);
    if (it != target.end()) want = it->second;
  }
  if (want == 0) {
    want = first == base ? MeanLight(c) : MeanLight(GroundTile(first));
    std::lock_guard<std::mutex> hold(lock);
    target[first] = want;
  }
  const float have = MeanLight(c);
  if (have <= 0) return;
  const float f = want / have;
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 52; ++x) {
      if (!InDiamond(x, y)) continue;
      Col p = c.Get(x, y);
      p.r = std::min(255.0f, p.r * f);
      p.g = std::min(255.0f, p.g * f);
      p.b = std::min(255.0f, p.b * f);
      c.Set(x, y, p);
    }
}

Canvas GroundTile(int base) {
  Ground g = GroundFor(base);
  uint32_t seed = uint32_t(base) * 7919u;
  const uint32_t detail = seed;
  if (g.kind == 11) {
    // Every water tile is one water: a lake or a brook painted from a run of them
    // shows its ripples, not a patchwork of deep and shallow cells.
    g.base = Mix(C(70, 120, 140), C(18, 44, 82), 0.42f);
  }
  Canvas c(52, 26);
  auto height = [&](float u, float v, Col& col) -> float {
    col = g.base;
    switch (g.kind) {
      case 0:
      case 10: {
        float n = float(TileFbm(u * 4, v * 4, 4, seed, 4));
        col = Lit(g.base, 0.8f + 0.4f * n);
        if (g.kind == 0 && Lattice(int(u * 40), int(v * 40), detail) > 0.97)
          col = C(140, 130, 110);  // pebbles
        return n * 2;
      }
      case 1:
      case 13: {
        float n = float(TileFbm(u * 4, v * 4, 4, seed, 4));
        float blade = float(Lattice(int(u * 52 * 2), int(v * 26 * 2), detail + 5));
        col = Lit(g.base, 0.75f + 0.35f * n + 0.25f * (blade - 0.5f));
        if (g.kind == 1 && blade > 0.985f)
          col = Lattice(int(u * 9), int(v * 9), detail) > 0.5 ? C(230, 220, 120) : C(220, 220, 230);
        if (g.kind == 13)
          col = Mix(col, C(110, 104, 96),
                    float(TileFbm(u * 3, v * 3, 3, seed + 3, 3)) > 0.55f ? 0.6f : 0.0f);
        return n + blade * 0.5f;
      }
      case 2: {  // cobbles
        float second;
        int id;
        float d = Worley(u, v, 5, seed, &second, &id);
        float edge = second - d;
        col = Lit(g.base, 0.8f + 0.35f * float(Lattice(id, 1, seed)));
        if (edge < 0.12f) {
          col = Lit(g.base, 0.45f);
          return 0;
        }
        return 1 - d * 0.8f;
      }
      case 3: {
        float n = float(TileFbm(u * 5, v * 5, 5, seed, 4));
        col = Lit(g.base, 0.85f + 0.3f * n);
        float rut = std::fabs(std::sin(float(M_PI) * 2 * (v * 2 + 0.25f)));
        if (rut < 0.15f) col = Lit(col, 0.85f);
        return n;
      }
      case 4: {  // planks along the "\" axis
        float p = v * 6;
        int plank = int(std::floor(p));
        float f = p - plank;
        float grainN = float(TileFbm(u * 2, (plank % 6 + 6) % 6 + f * 0.2f, 2,
                                     seed + uint32_t((plank % 6 + 6) % 6), 3));
        col = Lit(g.base,
                  0.8f + 0.2f * float(Lattice((plank % 6 + 6) % 6, 0, seed)) + 0.25f * grainN);
        if (f < 0.08f) {
          col = Lit(g.base, 0.4f);
          return 0;
        }
        float joint = u * 2 + float(Lattice((plank % 6 + 6) % 6, 1, seed));
        if (std::fabs(joint - std::floor(joint + 0.5f)) < 0.012f) col = Lit(g.base, 0.5f);
        return 1;
      }
      case 5:
      case 7: {  // flagstones / tiles on a grid
        int n = g.kind == 7 ? 4 : 2;
        float fu = u * n, fv = v * n;
        float du = fu - std::floor(fu), dv = fv - std::floor(fv);
        int id = (int(std::floor(fu)) % n + n) % n * 7 + (int(std::floor(fv)) % n + n) % n;
        float nse = float(TileFbm(u * 6, v * 6, 6, seed, 3));
        col = Lit(g.base, 0.82f + 0.22f * float(Lattice(id, 2, seed)) + 0.2f * (nse - 0.5f));
        if (g.kind == 7 && ((int(std::floor(fu)) + int(std::floor(fv))) & 1)) col = Lit(col, 0.85f);
        float m = std::min({du, 1 - du, dv, 1 - dv});
        if (m < 0.05f) {
          col = Lit(g.base, 0.5f);
          return 0;
        }
        return 1 + nse * 0.3f;
      }
      case 6:
      case 8: {
        float n = float(TileFbm(u * (g.kind == 8 ? 10 : 4), v * (g.kind == 8 ? 10 : 4),
                                g.kind == 8 ? 10 : 4, seed, 4));
        float second;
        float d = Worley(u, v, g.kind == 8 ? 9 : 3, seed + 1, &second);
        col = Lit(g.base, 0.75f + 0.45f * n);
        if (g.kind == 6 && second - d < 0.05f) col = Lit(g.base, 0.55f);  // cracks
        return n * 2 + (g.kind == 8 ? (1 - d) : 0);
      }
      case 9: {
        float n = float(TileFbm(u * 3, v * 3, 3, seed, 4));
        float ripple = 0.5f + 0.5f * std::sin(float(M_PI) * 2 * (u * 5 + n * 1.5f));
        col = Lit(g.base,
                  0.9f + 0.12f * ripple + 0.1f * float(Lattice(int(u * 60), int(v * 60), seed)));
        if (base == 124)
          col = Mix(col, C(120, 110, 90), 0.35f * float(TileFbm(u * 2, v * 2, 2, seed + 4, 3)));
        return ripple * 0.5f;
      }
      case 11: {
        float n = float(TileFbm(u * 3, v * 3, 3, seed % 7, 4));
        col = Lit(g.base, 0.9f + 0.2f * n);
        return n;
      }
      case 12: {  // carpet with a border pattern
        float du = u - std::floor(u), dv = v - std::floor(v);
        float m = std::min({du, 1 - du, dv, 1 - dv});
        col = g.base;
        if (m < 0.12f)
          col = C(200, 160, 70);
        else if (int((du + dv) * 8) % 2)
          col = Lit(g.base, 0.85f);
        col = Lit(col, 0.95f + 0.1f * float(Lattice(int(u * 80), int(v * 80), seed)));
        return 0;
      }
    }
    return 0;
  };
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 52; ++x) {
      if (!InDiamond(x, y)) continue;
      float u, v;
      UV(x, y, u, v);
      Col col, tmp;
      float h = height(u, v, col);
      float ux, vx, uy, vy;
      UV(x + 1, y, ux, vx);
      UV(x, y + 1, uy, vy);
      float hx = height(ux, vx, tmp) - h, hy = height(uy, vy, tmp) - h;
      float k = g.rough * 3;
      float nl = std::sqrt(hx * hx * k * k + hy * hy * k * k + 1);
      c.Set(x, y, Lit(col, Lambert(-hx * k / nl, -hy * k / nl, 1 / nl) / Lambert(0, 0, 1)));
    }
  Level(c, base);
  return c;
}

Canvas WaterPhase(int frame) {
  Canvas c(52, 26);
  float t = frame / 20.0f;
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 52; ++x) {
      if (!InDiamond(x, y)) continue;
      float u, v;
      UV(x, y, u, v);
      // Two wave trains drifting along the diamond axes; whole periods per cycle.
      float w1 = std::sin(float(M_PI) * 2 * (u * 3 + t));
      float w2 = std::sin(float(M_PI) * 2 * (v * 2 - t * 2 + 0.3f * std::sin(float(M_PI) * 2 * u)));
      float s = w1 * 0.6f + w2 * 0.4f;
      if (s > 0.55f)
        c.Set(x, y, C(200, 230, 245, 90 * (s - 0.55f) / 0.45f + 20));
      else if (s < -0.7f)
        c.Set(x, y, C(10, 30, 60, 40));
    }
  return c;
}

Canvas FirePhase(int frame) {
  Canvas c(52, 52);
  Rng rng(uint64_t(4000 + frame));
  float t = frame / 10.0f;
  for (int k = 0; k < 9; ++k) {
    float bx = 10 + k * 4.0f, phase = float(Lattice(k, 0, 99)) + t;
    float hgt = 14 + 12 * float(0.5 + 0.5 * std::sin(phase * 6.283f)) + (k % 3) * 3;
    float sway = 2.5f * std::sin(phase * 6.283f * 2);
    float base = 44 - std::fabs(k - 4.0f) * 1.5f;
    std::vector<Pt> tongue = {{bx - 4, base},
                              {bx + 4, base},
                              {bx + 2 + sway, base - hgt * 0.55f},
                              {bx + sway * 1.6f, base - hgt},
                              {bx - 2 + sway, base - hgt * 0.5f}};
    c.FillPoly(tongue, C(220, 70, 20, 220));
    std::vector<Pt> inner = {{bx - 2, base}, {bx + 2, base}, {bx + sway, base - hgt * 0.6f}};
    c.FillPoly(inner, C(255, 200, 60, 240));
  }
  c.Glow(26, 40, 14, C(255, 180, 60, 120));
  for (int s = 0; s < 5; ++s) {
    float sy = 30 - float(std::fmod(t * 30 + s * 7, 28.0));
    c.FillEllipse(16 + float(Lattice(s, frame, 3)) * 20, sy, 0.8f, 0.8f, C(255, 220, 120, 220));
  }
  return c;
}

Canvas TorchFlame(int frame) {
  Canvas c(18, 30);
  int seq = frame / 5, k = frame % 5;
  float t = k / 5.0f + seq * 0.37f;
  float h = 22 + 5 * std::sin(t * 6.283f) + seq * 2;
  float sway = 2.0f * std::sin(t * 6.283f * 2 + seq);
  c.FillPoly({{4, 29},
              {14, 29},
              {13 + sway * 0.5f, 29 - h * 0.5f},
              {9 + sway, 29 - h},
              {5 + sway * 0.5f, 29 - h * 0.5f}},
             C(230, 90, 20, 230));
  c.FillPoly({{6, 29},
              {12, 29},
              {11 + sway * 0.4f, 29 - h * 0.45f},
              {9 + sway * 0.7f, 29 - h * 0.75f},
              {7, 29 - h * 0.4f}},
             C(255, 190, 60, 245));
  c.FillEllipse(9, 26, 2.5f, 3, C(255, 250, 200, 250));
  return c;
}

// The chasm: its depth, the rock face its far rim hangs down toward the viewer, the lip
// of its near rim and the log bridge across it. Decals 76 and 77 darken the chasm's
// floor (77 also carries the face on under the point where two rim cells meet), 55-57
// are the bridge over the chasm (its axis through the cell's middle, its right point,
// its left point), 1 and 2 the same points on cells of the far rim, 73 and 75 on cells
// of the near rim, 60 and 61 its near and far ends on the floor of the rims.
constexpr int kChasmDepth = 76, kChasmFaceBelow = 77, kBridge = 55, kBridgeLandingBelow = 60,
              kBridgeLandingAbove = 61;
constexpr int kBridgeOnRim[4] = {1, 2, 73, 75};
constexpr float kFaceDrop = 18;  // pixels from the rim down to where the face is lost

Col Over(Col dst, Col src) {
  const float a = src.a / 255, da = dst.a / 255;
  const float oa = a + da * (1 - a);
  if (oa <= 0) return C(0, 0, 0, 0);
  auto ch = [&](float s, float t) { return (s * a + t * da * (1 - a)) / oa; };
  return C(ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), oa * 255);
}

// The dark of the depth over the chasm's rock: even, so no cell outline shows.
Col ChasmDark(int, int) {
  return C(4, 4, 8, 190);
}

// The face of rock below the far rim, `drop` pixels under it: lit at the top, lost in
// the dark below. Its ribs repeat every 13 pixels across, so neighbouring cells and the
// cell under their meeting point carry one face.
Col RockFace(float x, float drop) {
  const float f = std::clamp(drop / kFaceDrop, 0.0f, 1.0f);
  const float rib = 0.5f + 0.5f * std::sin(float(M_PI) * 2 * (x / 13.0f + 0.15f * std::sin(drop * 0.7f)));
  const float ledge = std::fmod(drop + 0.6f * std::sin(float(M_PI) * 2 * x / 26.0f), 4.0f) < 0.9f ? 0.78f : 1.0f;
  // Pale stone, brightest at the lip: in the halls' dim light a darker face was lost
  // against the depth.
  Col rock = Lit(C(146, 134, 118), (1.4f - 0.75f * f) * (0.84f + 0.2f * rib) * ledge);
  return Alpha(rock, 255 * std::clamp((1 - f) * 2.2f, 0.0f, 1.0f));
}

// A rim cell of the chasm: the dark of the depth, the face under the line where the
// floor lies up the screen, the floor itself up to the line, and a lit lip along it.
void ChasmRim(Canvas& c, const Canvas& floor, int dir, int shape) {
  const bool far_rim = dir == 0 || dir == 1 || dir == 7;
  for (int x = 0; x < 52; ++x) {
    // Where the line crosses this column: the lowest pixel of the floor's side.
    float line = -1;
    for (int y = 0; y < 26; ++y)
      if (InDiamond(x, y) && ground_seam::Cover(dir, shape, x + 0.5f, y + 0.5f) >= 0.5f) line = y + 0.5f;
    for (int y = 0; y < 26; ++y) {
      if (!InDiamond(x, y)) continue;
      const float a = ground_seam::Cover(dir, shape, x + 0.5f, y + 0.5f);
      Col p = ChasmDark(x, y);
      if (far_rim && line >= 0 && y + 0.5f > line) p = Over(p, RockFace(float(x), y + 0.5f - line));
      Col g = floor.Get(x, y);
      if (a > 0.25f && a < 0.75f) g = Lit(g, 1.3f);  // the lip catches the light
      p = Over(p, Alpha(g, 255 * a));
      c.Set(x, y, p);
    }
  }
}

// The log bridge: two logs running down the screen with planks across them, on a cell
// whose middle (0), right point (1) or left point (2) the bridge's axis passes, drawn
// from row `top` to row `bottom` of the cell.
void LogBridge(Canvas& c, int at, int top, int bottom) {
  const float axis = at == 0 ? 26 : at == 1 ? 52 : 0;
  const Col wood = C(132, 96, 60), log = C(104, 74, 46);
  for (int y = std::max(0, top); y < std::min(26, bottom); ++y)
    for (int x = 0; x < 52; ++x) {
      if (!InDiamond(x, y)) continue;
      const float dx = x + 0.5f - axis, ax = std::fabs(dx);
      // Three planks to a row of cells, so the pattern runs on from row to row.
      const float p = (y + 0.5f) * 3 / 13.0f;
      const int plank = int(std::floor(p)) % 3;
      const float in = p - std::floor(p);
      const float reach = 11.0f + 1.6f * float(Lattice(plank, at == 0 ? 0 : 1, 4242));
      Col px = c.Get(x, y);
      if (ax < reach) {
        Col w = Lit(wood, 0.82f + 0.2f * float(Lattice(plank, 7, 4243)) +
                              0.1f * std::sin(dx * 0.9f + float(plank) * 2.1f));
        if (in < 0.2f) w = Lit(wood, 0.42f);  // the gap between planks
        px = Over(px, w);
      }
      if (ax >= 10.5f && ax < 15.0f) {  // the logs, round: lit on their upper-left flank
        const float r = (ax - 12.75f) / 2.25f;
        const float shade = dx < 0 ? 1.15f - 0.35f * (r + 1) : 1.0f - 0.3f * (r + 1);
        Col l = Lit(log, shade * (0.9f + 0.1f * std::sin(float(y) * 1.7f + dx)));
        px = Over(px, l);
      } else if (ax >= 15.0f && ax < 18.0f) {  // their shadow on what lies below
        px = Over(px, C(0, 0, 0, 110 * (18.0f - ax) / 3.0f));
      }
      c.Set(x, y, px);
    }
}

Canvas BaseDecal(int frame) {
  int d = frame + 1;  // the decal number the map stores
  Canvas c(52, 26);
  Rng rng(uint64_t(9000 + d));
  auto blood = [&](int size) {
    for (int i = 0; i < 3 + size * 2; ++i) {
      float x = 26 + float(rng.Range(-4.0 - size * 3, 4.0 + size * 3)),
            y = 13 + float(rng.Range(-2.0 - size, 2.0 + size));
      float r = float(rng.Range(1.5, 2.5 + size));
      c.FillEllipse(x, y, r, r * 0.5f, C(120, 10, 10, 210));
    }
  };
  auto bones = [&](bool skull, int n) {
    for (int i = 0; i < n; ++i) {
      float x = 26 + float(rng.Range(-12, 12)), y = 13 + float(rng.Range(-5, 5)),
            a = float(rng.Range(0, 3.14));
      float dx = 5 * std::cos(a), dy = 2.5f * std::sin(a);
      c.Rod(x - dx, y - dy, x + dx, y + dy, 1.1f, 1.1f, C(222, 214, 190));
      c.FillEllipse(x - dx, y - dy, 1.5f, 1.2f, C(230, 224, 200));
      c.FillEllipse(x + dx, y + dy, 1.5f, 1.2f, C(230, 224, 200));
    }
    if (skull) {
      c.Ball(26 + float(rng.Range(-6, 6)), 11, 3.5f, 3, C(226, 218, 194));
    }
  };
  if (d == 3) {  // the shadow under the player and creatures
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 52; ++x) {
        float dx = (x + 0.5f - 26) / 17, dy = (y + 0.5f - 13) / 8.5f;
        float r = dx * dx + dy * dy;
        if (r < 1) c.Set(x, y, C(0, 0, 0, 110 * (1 - r * r)));
      }
  } else if (d >= 13 && d <= 15) {
    blood(d - 12);
  } else if (d == 23) {  // scorch
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 52; ++x) {
        if (!InDiamond(x, y)) continue;
        float dx = (x + 0.5f - 26) / 24, dy = (y + 0.5f - 13) / 12;
        float r = std::sqrt(dx * dx + dy * dy) + 0.3f * float(Fbm(x * 0.2, y * 0.4, 5, 3));
        if (r < 1) c.Set(x, y, C(20, 16, 14, 200 * std::min(1.0f, (1 - r) * 2.5f)));
      }
  } else if (d == 52) {  // torch stand: an iron tripod (the flame is drawn by the game)
    c.Line(26, 13, 20, 20, 1.5f, C(60, 58, 56));
    c.Line(26, 13, 32, 20, 1.5f, C(60, 58, 56));
    c.Line(26, 13, 26, 22, 1.5f, C(70, 68, 66));
    c.Line(26, 2, 26, 14, 2, C(80, 76, 70));
    c.FillEllipse(26, 3, 4, 2, C(50, 40, 30));
  } else if (d == 53 || d == 54) {  // trap plates: disarmed (grey) and armed (rusty, with spikes)
    std::vector<Pt> plate = Diamond(26, 13, 13);
    c.FillPoly(plate, d == 53 ? C(110, 110, 110, 230) : C(130, 80, 50, 240));
    c.FillPoly(Diamond(26, 13, 10), d == 53 ? C(90, 90, 92, 230) : C(100, 56, 36, 240));
    if (d == 54)
      for (int i = -2; i <= 2; ++i)
        c.FillEllipse(26 + i * 4.0f, 13 + (i % 2) * 2.0f, 1.2f, 1.2f, C(200, 200, 210));
    else
      c.Line(18, 13, 34, 13, 1, C(60, 60, 60));
  } else if (d == 62) {  // broken barrel
    for (int i = 0; i < 6; ++i) {
      float x = 26 + float(rng.Range(-12, 12)), y = 13 + float(rng.Range(-5, 5)),
            a = float(rng.Range(0, 3.14));
      c.Rod(x - 5 * std::cos(a), y - 2.5f * std::sin(a), x + 5 * std::cos(a),
            y + 2.5f * std::sin(a), 1.6f, 1.6f, C(120, 82, 46));
    }
    c.Ring(28, 14, 7, 3.5f, 1.2f, C(70, 70, 74));
  } else if (d == 78) {  // door debris
    for (int i = 0; i < 8; ++i) {
      float x = 26 + float(rng.Range(-15, 15)), y = 13 + float(rng.Range(-6, 6)),
            a = float(rng.Range(0, 3.14));
      c.Rod(x - 6 * std::cos(a), y - 3 * std::sin(a), x + 6 * std::cos(a), y + 3 * std::sin(a),
            1.8f, 1.5f, C(110, 76, 44));
    }
    c.FillEllipse(30, 12, 2, 1, C(80, 80, 84));
  } else if (d >= 19 && d <= 30) {  // remains of the dead
    blood(1);
    bones(d % 2 == 1, 2 + d % 3);
  } else if (d == 63) {
    bones(true, 4);
  } else if (int dir, shape;
             const ground_seam::TBlock* seam = ground_seam::Block_Of(d, &dir, &shape)) {
    // Seams (tools/mapc/ground_seam.h): the neighbouring ground itself, in its own
    // texture, over the part of the cell facing it, up to a ragged line.
    const Canvas ground = GroundTile(seam->Ground);
    if (seam->Rim) {
      ChasmRim(c, ground, dir, shape);
    } else {
      for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 52; ++x) {
          if (!InDiamond(x, y)) continue;
          const float a = ground_seam::Cover(dir, shape, x + 0.5f, y + 0.5f);
          if (a > 0) c.Set(x, y, Alpha(ground.Get(x, y), 255 * a));
        }
    }
  } else if (int mask; const ground_seam::TBlock* seam = ground_seam::Multi_Of(d, &mask)) {
    // A seam of several sides: the neighbouring ground along each of them.
    const Canvas ground = GroundTile(seam->Ground);
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 52; ++x) {
        if (!InDiamond(x, y)) continue;
        const float a = ground_seam::Multi_Cover(mask, x + 0.5f, y + 0.5f);
        if (a > 0) c.Set(x, y, Alpha(ground.Get(x, y), 255 * a));
      }
  } else if (d == kChasmDepth || d == kChasmFaceBelow) {
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 52; ++x)
        if (InDiamond(x, y)) c.Set(x, y, ChasmDark(x, y));
    // Under the point where two cells of the rim meet, the face they hang down goes on.
    if (d == kChasmFaceBelow)
      for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 52; ++x)
          if (InDiamond(x, y) && y < kFaceDrop) c.Set(x, y, Over(ChasmDark(x, y), RockFace(x, y + 0.5f)));
  } else if (d >= kBridge && d < kBridge + 3) {
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 52; ++x)
        if (InDiamond(x, y)) c.Set(x, y, ChasmDark(x, y));
    LogBridge(c, d - kBridge, 0, 26);
  } else if (d == kBridgeOnRim[0] || d == kBridgeOnRim[1] || d == kBridgeOnRim[2] ||
             d == kBridgeOnRim[3]) {
    const bool far_rim = d == kBridgeOnRim[0] || d == kBridgeOnRim[1];
    ChasmRim(c, GroundTile(85), far_rim ? 0 : 4, 0);
    LogBridge(c, d == kBridgeOnRim[0] || d == kBridgeOnRim[2] ? 1 : 2, 0, 26);
  } else if (d == kBridgeLandingBelow) {
    LogBridge(c, 0, 0, 11);
  } else if (d == kBridgeLandingAbove) {
    LogBridge(c, 0, 12, 26);
  } else if (edge_fade::Is_Edge_Fade(d)) {
    // The dark along the map's edges (tools/mapc/edge_fade.h): black whose alpha
    // follows one ramp across the cells, so neighbouring decals meet without a step.
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 52; ++x)
        if (InDiamond(x, y))
          c.Set(x, y, C(0, 0, 0, 255 * edge_fade::Darkness(d, x + 0.5f, y + 0.5f)));
  } else {
    // Everything else: small ground details in turn (cracks, leaves, pebbles, puddles, moss, straw,
    // flowers, rubble).
    int kind = d % 8;
    if (kind == 0) {
      float x = 14, y = 10;
      for (int i = 0; i < 6; ++i) {
        float nx = x + float(rng.Range(2, 6)), ny = y + float(rng.Range(-2, 3));
        c.Line(x, y, nx, ny, 1, C(40, 36, 32, 170));
        x = nx;
        y = ny;
      }
    } else if (kind == 1) {
      for (int i = 0; i < 10; ++i) {
        const bool light = rng.Chance(0.5);
        const float dy = float(rng.Range(-5, 5)), dx = float(rng.Range(-14, 14));
        c.FillEllipse(26 + dx, 13 + dy, 1.8f, 1,
                      light ? C(170, 110, 40, 230) : C(140, 70, 30, 230));
      }
    } else if (kind == 2) {
      for (int i = 0; i < 9; ++i) {
        const float ry = float(rng.Range(0.8, 1.5)), rx = float(rng.Range(1, 2.2)),
                    dy = float(rng.Range(-5, 5)), dx = float(rng.Range(-14, 14));
        c.Ball(26 + dx, 13 + dy, rx, ry, C(140, 136, 128));
      }
    } else if (kind == 3) {
      const float ry = float(rng.Range(3, 5)), rx = float(rng.Range(8, 13)),
                  dx = float(rng.Range(-4, 4));
      c.FillEllipse(26 + dx, 13, rx, ry, C(50, 80, 110, 150));
      c.FillEllipse(23, 12, 4, 1.2f, C(180, 210, 230, 90));
    } else if (kind == 4) {
      for (int i = 0; i < 5; ++i) {
        const float ry = float(rng.Range(1.5, 3)), rx = float(rng.Range(3, 6)),
                    dy = float(rng.Range(-4, 4)), dx = float(rng.Range(-12, 12));
        c.FillEllipse(26 + dx, 13 + dy, rx, ry, C(60, 100, 40, 160));
      }
    } else if (kind == 5) {
      for (int i = 0; i < 14; ++i) {
        float x = 26 + float(rng.Range(-14, 14)), y = 13 + float(rng.Range(-5, 5)),
              a = float(rng.Range(0, 3.14));
        c.Line(x, y, x + 4 * std::cos(a), y + 2 * std::sin(a), 0.8f, C(210, 180, 90, 220));
      }
    } else if (kind == 6) {
      for (int i = 0; i < 6; ++i) {
        float x = 26 + float(rng.Range(-14, 14)), y = 13 + float(rng.Range(-5, 5));
        Col petal = rng.Chance(0.5)   ? C(220, 80, 90)
                    : rng.Chance(0.5) ? C(240, 220, 90)
                                      : C(200, 200, 240);
        c.Line(x, y, x, y + 3, 0.8f, C(50, 100, 40));
        c.FillEllipse(x, y, 1.5f, 1.2f, petal);
      }
    } else {
      for (int i = 0; i < 6; ++i) {
        const float h = float(rng.Range(1, 3)), across = float(rng.Range(1.5, 3)),
                    along = float(rng.Range(1.5, 3)), dy = float(rng.Range(-4, 4)),
                    dx = float(rng.Range(-12, 12));
        IsoBox(c, 26 + dx, 13 + dy, along, across, h, C(120, 116, 108));
      }
    }
  }
  return c;
}

Canvas Outline(Col col, float width) {
  Canvas c(52, 26);
  std::vector<Pt> d = {{26, 0.5f}, {51.5f, 13}, {26, 25.5f}, {0.5f, 13}};
  for (int i = 0; i < 4; ++i)
    c.Line(d[i].x, d[i].y, d[(i + 1) % 4].x, d[(i + 1) % 4].y, width, col);
  return c;
}

}  // namespace

void AddTileArt(ImageRegistry& r) {
  r.Add("iso_tileset_base.png", [](const Asset& a) {
    std::vector<Canvas> f;
    for (int i = 0; i < a.Frames; ++i) f.push_back(GroundTile(i + 1));
    return Strip(f, 52, 26);
  });
  r.Label("iso_tileset_base.png", [](int i) {
    int b = i + 1;
    static const char* names[] = {"soil",  "grass",  "cobble", "road", "planks", "flags",  "rock",
                                  "tiles", "gravel", "sand",   "mud",  "water",  "carpet", "moss"};
    return std::string(names[GroundFor(b).kind]);
  });
  r.Add("Water_Phase.png", [](const Asset& a) {
    std::vector<Canvas> f;
    for (int i = 0; i < a.Frames; ++i) f.push_back(WaterPhase(i));
    return Strip(f, 52, 26);
  });
  r.Add("Fire_Phase.png", [](const Asset& a) {
    std::vector<Canvas> f;
    for (int i = 0; i < a.Frames; ++i) f.push_back(FirePhase(i));
    return Strip(f, 52, 52);
  });
  r.Add("Torch_Flame3.png", [](const Asset& a) {
    std::vector<Canvas> f;
    for (int i = 0; i < a.Frames; ++i) f.push_back(TorchFlame(i));
    return Strip(f, 18, 30);
  });
  r.Add("iso_tileset_base_decals.png", [](const Asset& a) {
    std::vector<Canvas> f;
    for (int i = 0; i < a.Frames; ++i) f.push_back(BaseDecal(i));
    return Strip(f, 52, 26);
  });
  r.Add("grid.png", [](const Asset&) { return Outline(C(255, 255, 255, 70), 1); });
  r.Add("Pointer_Reticle.png", [](const Asset&) { return Outline(C(120, 200, 255, 220), 1.6f); });
  r.Add("reticle.png", [](const Asset& a) {
    std::vector<Canvas> f;
    for (int i = 0; i < a.Frames; ++i) {
      Canvas c(52, 25);
      for (int k = 0; k < 8; ++k) {
        float ang = (k / 8.0f + i / 40.0f) * 6.2832f;
        float a0 = ang, a1 = ang + 0.45f;
        c.Line(26 + 20 * std::cos(a0), 13 + 9 * std::sin(a0), 26 + 20 * std::cos(a1),
               13 + 9 * std::sin(a1), 1.6f, C(255, 70, 50, 230));
      }
      f.push_back(c);
    }
    return Strip(f, 52, 25);
  });
  r.Add("iso_mousemap.png", [](const Asset&) {
    // The red channel is data: 50 up-left, 100 up-right, 150 down-right, 200
    // down-left neighbour; white is the cell's own diamond.
    Canvas c(52, 26);
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 52; ++x) {
        if (InDiamond(x, y))
          c.SetRaw(x, y, 0xFFFFFFFFu);
        else
          c.SetRaw(
              x, y,
              0xFF000000u | (uint32_t(x < 26 ? (y < 13 ? 50 : 200) : (y < 13 ? 100 : 150)) << 16));
      }
    return c;
  });
  r.Add("Automap_Window.png", [](const Asset&) {
    Canvas c(AUTOMAP_WIDTH, AUTOMAP_HEIGHT);
    for (int y = 0; y < AUTOMAP_HEIGHT; ++y)
      for (int x = 0; x < AUTOMAP_WIDTH; ++x)
        c.Set(x, y, Lit(C(22, 20, 18), 0.85f + 0.3f * float(Fbm(x * 0.05, y * 0.05, 31, 4))));
    return c;
  });
  AddObjectArt(r);
}

}  // namespace cg
