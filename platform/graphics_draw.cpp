// The drawing state and the drawing operations. Positions are rounded to pixels
// here, and lines are stepped here, so both renderers put the same pixels down.
#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gfx_internal.h"

namespace plat {
namespace gfx {

namespace {
TDrawState g_State;

int Clamp255(int v) {
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// The part of the viewport that lies on the surface.
SDL_Rect ClipRect() {
  const TSurface& s = Surface();
  SDL_Rect full{0, 0, s.Width, s.Height};
  if (g_State.FullViewport) return full;
  SDL_Rect vp{g_State.VX, g_State.VY, std::max(g_State.VW, 0), std::max(g_State.VH, 0)}, out;
  if (!SDL_IntersectRect(&vp, &full, &out)) return SDL_Rect{0, 0, 0, 0};
  return out;
}

bool IsUnrotated(float degrees) {
  return std::fmod(degrees, 360.0f) == 0.0f;
}

// Carries a drawing offset through the current scale and rotation.
void Transform(float dx, float dy, float& ox, float& oy) {
  dx *= g_State.ScaleX;
  dy *= g_State.ScaleY;
  if (IsUnrotated(g_State.Rotation)) {
    ox = dx;
    oy = dy;
    return;
  }
  float rad = g_State.Rotation * float(M_PI) / 180.0f;
  float c = std::cos(rad), s = std::sin(rad);
  ox = dx * c - dy * s;
  oy = dx * s + dy * c;
}

// Rounded x / 255 for x up to 255 * 255.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// One row of a frame onto the frame buffer under one blend mode.
template <int Blend, bool Tint>
void BlitRow(const uint32_t* sp, uint32_t* dp, int n, uint32_t cr, uint32_t cg, uint32_t cb,
             uint32_t am) {
  for (int i = 0; i < n; ++i) {
    const uint32_t p = sp[i];
    const uint32_t a = p >> 24;
    if ((Blend == ALPHABLEND || Blend == LIGHTBLEND) && a == 0) continue;
    if (Blend == MASKBLEND && a < 128) continue;
    uint32_t sr = p >> 16 & 255, sg = p >> 8 & 255, sb = p & 255;
    if (Tint) {
      sr = Div255(sr * cr);
      sg = Div255(sg * cg);
      sb = Div255(sb * cb);
    }
    if (Blend == SOLIDBLEND) {
      dp[i] = a << 24 | sr << 16 | sg << 8 | sb;
      continue;
    }
    if (Blend == MASKBLEND) {
      dp[i] = 0xFF000000u | sr << 16 | sg << 8 | sb;
      continue;
    }
    const uint32_t sa = am == 255 ? a : Div255(a * am);
    if (Blend == ALPHABLEND && sa == 255) {
      dp[i] = 0xFF000000u | sr << 16 | sg << 8 | sb;
      continue;
    }
    const uint32_t d = dp[i];
    const uint32_t dr = d >> 16 & 255, dg = d >> 8 & 255, db = d & 255, da = d >> 24;
    if (Blend == SHADEBLEND) {
      dp[i] = da << 24 | Div255(dr * sr) << 16 | Div255(dg * sg) << 8 | Div255(db * sb);
    } else if (Blend == LIGHTBLEND) {
      uint32_t nr = std::min(255u, dr + Div255(sr * sa)), ng = std::min(255u, dg + Div255(sg * sa)),
               nb = std::min(255u, db + Div255(sb * sa));
      dp[i] = da << 24 | nr << 16 | ng << 8 | nb;
    } else {
      const uint32_t ia = 255 - sa;
      dp[i] = (sa + Div255(da * ia)) << 24 | Div255(sr * sa + dr * ia) << 16 |
              Div255(sg * sa + dg * ia) << 8 | Div255(sb * sa + db * ia);
    }
  }
}

#if defined(__SSE2__)
// x / 255 rounded, in each 16-bit lane, for x up to 255 * 255: Div255 four channels
// of two pixels at a time.
inline __m128i Div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels (as 16-bit channels) blended over two frame pixels, exactly as BlitRow's
// alpha blend does. Its branches fall out of the one formula: a pixel of alpha 0
// leaves the frame's pixel as it was, one of alpha 255 replaces it, and the frame's
// alpha becomes sa + da (255 - sa) / 255, which is the colour formula with a source
// channel of 255.
template <bool Tint>
inline __m128i AlphaBlend2(__m128i s, __m128i d, __m128i tint, __m128i am, bool fade) {
  if (Tint) s = Div255x8(_mm_mullo_epi16(s, tint));
  __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  if (fade) sa = Div255x8(_mm_mullo_epi16(sa, am));
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  s = _mm_or_si128(s, alphaLanes);
  const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), sa);
  return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s, sa), _mm_mullo_epi16(d, ia)));
}

// BlitRow's alpha blend four pixels at a time; the same pixels to the last bit.
template <bool Tint>
void AlphaRow(const uint32_t* sp, uint32_t* dp, int n, uint32_t cr, uint32_t cg, uint32_t cb,
              uint32_t am) {
  const __m128i zero = _mm_setzero_si128(), alphaBytes = _mm_set1_epi32(int(0xFF000000u));
  const __m128i tint = _mm_set_epi16(255, short(cr), short(cg), short(cb), 255, short(cr),
                                     short(cg), short(cb));
  const __m128i amv = _mm_set1_epi16(short(am));
  const bool fade = am != 255;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + i));
    // Four clear pixels (the corners of a tile, the air around a figure) leave the frame.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, alphaBytes), zero)) == 0xFFFF)
      continue;
    auto* at = reinterpret_cast<__m128i*>(dp + i);
    const __m128i d = _mm_loadu_si128(at);
    const __m128i lo = AlphaBlend2<Tint>(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero),
                                         tint, amv, fade);
    const __m128i hi = AlphaBlend2<Tint>(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero),
                                         tint, amv, fade);
    _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
  }
  if (i < n) BlitRow<ALPHABLEND, Tint>(sp + i, dp + i, n - i, cr, cg, cb, am);
}
#endif

template <int Blend>
void BlitRows(const TPixmap& src, const SDL_Rect& r, int x0, int y0, bool tint) {
  SDL_Surface* f = Surface().Frame;
  const uint32_t cr = uint32_t(g_State.R), cg = uint32_t(g_State.G), cb = uint32_t(g_State.B);
  const uint32_t am = AlphaByte(g_State.Alpha);
  for (int j = 0; j < r.h; ++j) {
    const uint32_t* sp =
        &src.Pixels[std::size_t(r.y - y0 + j) * std::size_t(src.Width) + std::size_t(r.x - x0)];
    auto* dp = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(f->pixels) +
                                           std::ptrdiff_t(r.y + j) * f->pitch) +
               r.x;
#if defined(__SSE2__)
    if (Blend == ALPHABLEND) {
      if (tint)
        AlphaRow<true>(sp, dp, r.w, cr, cg, cb, am);
      else
        AlphaRow<false>(sp, dp, r.w, cr, cg, cb, am);
      continue;
    }
#endif
    if (tint)
      BlitRow<Blend, true>(sp, dp, r.w, cr, cg, cb, am);
    else
      BlitRow<Blend, false>(sp, dp, r.w, cr, cg, cb, am);
  }
}

// BlitRows under a shade: each pixel takes the shade's colour at its place.
template <int Blend>
void BlitRowsShaded(const TPixmap& src, const SDL_Rect& r, int x0, int y0) {
  SDL_Surface* f = Surface().Frame;
  const uint32_t am = AlphaByte(g_State.Alpha);
  const TShade& sh = g_State.Shade;
  for (int j = 0; j < r.h; ++j) {
    const uint32_t* sp =
        &src.Pixels[std::size_t(r.y - y0 + j) * std::size_t(src.Width) + std::size_t(r.x - x0)];
    auto* dp = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(f->pixels) +
                                           std::ptrdiff_t(r.y + j) * f->pitch) +
               r.x;
    for (int i = 0; i < r.w; ++i) {
      if ((Blend == ALPHABLEND || Blend == LIGHTBLEND) && (sp[i] >> 24) == 0) continue;
      int c[3];
      sh.At(r.x + i, r.y + j, c);
      BlitRow<Blend, true>(sp + i, dp + i, 1, uint32_t(c[0]), uint32_t(c[1]), uint32_t(c[2]), am);
    }
  }
}

// An unscaled, unturned frame straight into the offscreen frame buffer. SDL's
// software blitter takes a slow general path as soon as a colour tint is set,
// which the lit map layers do for every tile; this gives the same blends.
void BlitDirect(const TPixmap& src, int x0, int y0) {
  SDL_Rect clip = ClipRect(), dst{x0, y0, src.Width, src.Height}, r;
  if (!SDL_IntersectRect(&dst, &clip, &r)) return;
  SDL_RenderFlush(Surface().Renderer);  // anything SDL still holds goes underneath
  if (g_State.Shaded) {
    switch (g_State.Blend) {
      case SOLIDBLEND:
        return BlitRowsShaded<SOLIDBLEND>(src, r, x0, y0);
      case MASKBLEND:
        return BlitRowsShaded<MASKBLEND>(src, r, x0, y0);
      case SHADEBLEND:
        return BlitRowsShaded<SHADEBLEND>(src, r, x0, y0);
      case LIGHTBLEND:
        return BlitRowsShaded<LIGHTBLEND>(src, r, x0, y0);
      default:
        return BlitRowsShaded<ALPHABLEND>(src, r, x0, y0);
    }
  }
  const bool tint = (g_State.R & g_State.G & g_State.B) != 255;
  switch (g_State.Blend) {
    case SOLIDBLEND:
      BlitRows<SOLIDBLEND>(src, r, x0, y0, tint);
      break;
    case MASKBLEND:
      BlitRows<MASKBLEND>(src, r, x0, y0, tint);
      break;
    case SHADEBLEND:
      BlitRows<SHADEBLEND>(src, r, x0, y0, tint);
      break;
    case LIGHTBLEND:
      BlitRows<LIGHTBLEND>(src, r, x0, y0, tint);
      break;
    default:
      BlitRows<ALPHABLEND>(src, r, x0, y0, tint);
      break;
  }
}

SDL_Texture* g_Scratch = nullptr;  // DrawPixmap's texture
int g_ScratchGen = -1, g_ScratchW = 0, g_ScratchH = 0;

}  // namespace

TDrawState& State() {
  return g_State;
}

void ResetState() {
  g_State = TDrawState{};
  ApplyClip();
}

void ApplyClip() {
  TSurface& s = Surface();
  if (!s.Renderer) return;
  SDL_Rect r = ClipRect();
  if (r.x == 0 && r.y == 0 && r.w == s.Width && r.h == s.Height)
    SDL_RenderSetClipRect(s.Renderer, nullptr);
  else
    SDL_RenderSetClipRect(s.Renderer, &r);
}

bool CanDraw() {
  if (!Surface().Renderer) return false;
  SDL_Rect r = ClipRect();
  return r.w > 0 && r.h > 0;
}

// The SDL blend mode and alpha byte of the current blend. A masked texture carries
// its own cut-out alpha, so only shapes draw solid under the mask blend.
SDL_BlendMode CurrentBlend(uint8_t& alpha, bool shape) {
  alpha = AlphaByte(g_State.Alpha);
  switch (g_State.Blend) {
    case MASKBLEND:
      alpha = 255;
      return shape ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    case SOLIDBLEND:
      alpha = 255;
      return SDL_BLENDMODE_NONE;
    case LIGHTBLEND:
      return SDL_BLENDMODE_ADD;
    case SHADEBLEND:
      alpha = 255;
      return SDL_BLENDMODE_MOD;
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

bool PrepareShapeDraw() {
  if (!CanDraw()) return false;
  if (g_State.Blend == MASKBLEND && AlphaByte(g_State.Alpha) < 128) return false;
  SDL_Renderer* ren = Surface().Renderer;
  uint8_t a = 255;
  SDL_SetRenderDrawBlendMode(ren, CurrentBlend(a, true));
  SDL_SetRenderDrawColor(ren, uint8_t(g_State.R), uint8_t(g_State.G), uint8_t(g_State.B), a);
  return true;
}

// SDL's software renderer stretches a filtered texture into a new surface of the
// destination's size, blends that in and frees it again: megabytes allocated and
// cleared on every draw of a backdrop scaled up. The frame in memory keeps the stretch
// instead and blends it in by the same call, where SDL takes that road: the
// destination partly off the frame, or whole inside the viewport (a stretch the
// viewport cuts is sampled otherwise, and stays with SDL). False when it is SDL's.
static bool DrawStretchedInMemory(TImage& img, int frame, const SDL_Rect& dst) {
  TSurface& s = Surface();
  const SDL_Rect clip = ClipRect();
  const bool offFrame =
      dst.x < 0 || dst.y < 0 || dst.x + dst.w > s.Width || dst.y + dst.h > s.Height;
  const bool inClip = dst.x >= clip.x && dst.y >= clip.y && dst.x + dst.w <= clip.x + clip.w &&
                      dst.y + dst.h <= clip.y + clip.h;
  if (!offFrame && !inClip) return false;
  const TPixmap& pix = *img.Frames[std::size_t(frame)];
  if (dst.w == pix.Width && dst.h == pix.Height) return false;  // not stretched
  const SDL_Rect full{0, 0, s.Width, s.Height};
  if (!SDL_HasIntersection(&dst, &full)) return true;  // SDL draws nothing either
  SDL_Surface* st = StretchedFrame(img, frame, dst.w, dst.h);
  if (!st) return false;
  uint8_t a = 255;
  const SDL_BlendMode mode = CurrentBlend(a, false);
  SDL_SetSurfaceColorMod(st, uint8_t(g_State.R), uint8_t(g_State.G), uint8_t(g_State.B));
  SDL_SetSurfaceAlphaMod(st, a);
  SDL_SetSurfaceBlendMode(st, mode);
  SDL_RenderFlush(s.Renderer);  // anything SDL still holds goes underneath
  SDL_Rect keep{};
  SDL_GetClipRect(s.Frame, &keep);
  SDL_SetClipRect(s.Frame, &clip);
  SDL_Rect to = dst;
  SDL_BlitSurface(st, nullptr, s.Frame, &to);
  SDL_SetClipRect(s.Frame, &keep);
  return true;
}

// A shaded frame by the window's renderer: the box cut at the diamond's points and
// middle into triangles whose corners carry the shade's colours (each quarter of the
// diamond cut along its edge), which the renderer mixes between them.
static void DrawShadedGeometry(SDL_Renderer* ren, SDL_Texture* tex, const SDL_Rect& dst) {
  const TShade& sh = g_State.Shade;
  const float x0 = float(dst.x), x1 = float(dst.x + dst.w), y0 = float(dst.y),
              y1 = float(dst.y + dst.h);
  std::vector<float> xs{x0, x1}, ys{y0, y1};
  for (float v : {sh.CX - sh.HalfW, sh.CX, sh.CX + sh.HalfW})
    if (v > x0 && v < x1) xs.push_back(v);
  if (sh.HalfH > 0)
    for (float v : {sh.CY - sh.HalfH, sh.CY, sh.CY + sh.HalfH})
      if (v > y0 && v < y1) ys.push_back(v);
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  const uint8_t a = AlphaByte(g_State.Alpha);
  auto vertex = [&](float px, float py) {
    int c[3];
    sh.At(int(std::floor(px)), int(std::floor(py)), c);
    SDL_Vertex v;
    v.position = SDL_FPoint{px, py};
    v.color = SDL_Color{uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), a};
    v.tex_coord = SDL_FPoint{(px - x0) / float(dst.w), (py - y0) / float(dst.h)};
    return v;
  };
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  for (std::size_t j = 0; j + 1 < ys.size(); ++j)
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const int base = int(verts.size());
      verts.push_back(vertex(xs[i], ys[j]));
      verts.push_back(vertex(xs[i + 1], ys[j]));
      verts.push_back(vertex(xs[i + 1], ys[j + 1]));
      verts.push_back(vertex(xs[i], ys[j + 1]));
      // The cut that follows the diamond's edge: top-left to bottom-right in the
      // quarters up and right or down and left of the middle.
      const bool right = (xs[i] + xs[i + 1]) * 0.5f > sh.CX,
                 down = (ys[j] + ys[j + 1]) * 0.5f > sh.CY;
      if (right != down) {
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
      } else {
        for (int k : {0, 1, 3, 1, 2, 3}) idx.push_back(base + k);
      }
    }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderGeometry(ren, tex, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
}

void DrawFrame(TImage& img, int frame, float x, float y, float extraSX, float extraSY) {
  if (!CanDraw()) return;
  const bool mask = g_State.Blend == MASKBLEND;
  if (mask && AlphaByte(g_State.Alpha) < 128) return;
  // Blended or added at alpha 0, an image leaves every pixel as it was: the layers of
  // the title still faded out (most of its first frames) cost nothing to draw.
  if ((g_State.Blend == ALPHABLEND || g_State.Blend == LIGHTBLEND) && AlphaByte(g_State.Alpha) == 0)
    return;
  if (Surface().Frame && g_State.ScaleX == 1.0f && g_State.ScaleY == 1.0f && extraSX == 1.0f &&
      extraSY == 1.0f && IsUnrotated(g_State.Rotation)) {
    if (frame < 0 || frame >= img.FrameCount() || !img.Frames[std::size_t(frame)]) return;
    BlitDirect(*img.Frames[std::size_t(frame)], Pix(x + g_State.OriginX - img.HandleX),
               Pix(y + g_State.OriginY - img.HandleY));
    return;
  }
  SDL_Texture* tex = FrameTexture(img, frame, mask);
  if (!tex) return;
  uint8_t a = 255;
  const SDL_BlendMode mode = CurrentBlend(a, false);
  SDL_SetTextureBlendMode(tex, mode);
  SDL_SetTextureColorMod(tex, uint8_t(g_State.R), uint8_t(g_State.G), uint8_t(g_State.B));
  SDL_SetTextureAlphaMod(tex, a);

  const float sx = g_State.ScaleX * extraSX, sy = g_State.ScaleY * extraSY;
  const float w = float(img.Width), h = float(img.Height);
  const float hx = img.HandleX, hy = img.HandleY;
  const float px = x + g_State.OriginX, py = y + g_State.OriginY;
  SDL_Renderer* ren = Surface().Renderer;
  int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);

  if (IsUnrotated(g_State.Rotation)) {
    int x0 = Pix(px - hx * sx), x1 = Pix(px + (w - hx) * sx);
    int y0 = Pix(py - hy * sy), y1 = Pix(py + (h - hy) * sy);
    SDL_Rect dst{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    if (dst.w == 0 || dst.h == 0) return;
    if (!flip && !mask && Surface().Frame && (img.Flags & FILTEREDIMAGE) &&
        DrawStretchedInMemory(img, frame, dst))
      return;
    if (flip)
      SDL_RenderCopyEx(ren, tex, nullptr, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
    else if (g_State.Shaded && sx == 1.0f && sy == 1.0f)
      DrawShadedGeometry(ren, tex, dst);
    else
      SDL_RenderCopy(ren, tex, nullptr, &dst);
    return;
  }
  const float ax = std::fabs(sx), ay = std::fabs(sy);
  // The handle's place inside the (possibly mirrored) destination rectangle.
  float cx = (sx >= 0 ? hx : w - hx) * ax, cy = (sy >= 0 ? hy : h - hy) * ay;
  SDL_FRect dst{px - cx, py - cy, w * ax, h * ay};
  SDL_FPoint centre{cx, cy};
  SDL_RenderCopyExF(ren, tex, nullptr, &dst, double(g_State.Rotation), &centre,
                    SDL_RendererFlip(flip));
}

PixmapPtr ReadFramePixels(int x, int y, int w, int h) {
  TSurface& s = Surface();
  if (!s.Renderer || w < 1 || h < 1 || w > MAX_PIXMAP_SIDE || h > MAX_PIXMAP_SIDE) return nullptr;
  FlushDeferred();
  auto out = std::make_shared<TPixmap>(w, h);
  SDL_Rect want{x, y, w, h}, full{0, 0, s.Width, s.Height}, r;
  if (!SDL_IntersectRect(&want, &full, &r)) return out;
  std::vector<uint32_t> buf(std::size_t(r.w) * std::size_t(r.h));
  if (s.Frame) {
    SDL_RenderFlush(s.Renderer);
    const auto* base = static_cast<const uint8_t*>(s.Frame->pixels);
    for (int j = 0; j < r.h; ++j) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(base + std::ptrdiff_t(r.y + j) * s.Frame->pitch);
      std::copy(row + r.x, row + r.x + r.w, buf.begin() + std::ptrdiff_t(j) * r.w);
    }
  } else if (SDL_RenderReadPixels(s.Renderer, &r, SDL_PIXELFORMAT_ARGB8888, buf.data(), r.w * 4) !=
             0) {
    return out;
  }
  for (int j = 0; j < r.h; ++j)
    for (int i = 0; i < r.w; ++i)
      out->Pixels[std::size_t(r.y - y + j) * w + std::size_t(r.x - x + i)] =
          buf[std::size_t(j) * r.w + i] | 0xFF000000u;
  return out;
}

}  // namespace gfx

using gfx::g_State;

void SetColor(int r, int g, int b) {
  g_State.R = gfx::Clamp255(r);
  g_State.G = gfx::Clamp255(g);
  g_State.B = gfx::Clamp255(b);
}
void GetColor(int& r, int& g, int& b) {
  r = g_State.R;
  g = g_State.G;
  b = g_State.B;
}
void SetClsColor(int r, int g, int b) {
  g_State.ClsR = gfx::Clamp255(r);
  g_State.ClsG = gfx::Clamp255(g);
  g_State.ClsB = gfx::Clamp255(b);
}
void SetAlpha(float a) {
  g_State.Alpha = a;
}
float GetAlpha() {
  return g_State.Alpha;
}
void SetBlend(int mode) {
  if (mode >= MASKBLEND && mode <= SHADEBLEND) g_State.Blend = mode;
}
int GetBlend() {
  return g_State.Blend;
}
void SetScale(float sx, float sy) {
  g_State.ScaleX = sx;
  g_State.ScaleY = sy;
}
void GetScale(float& sx, float& sy) {
  sx = g_State.ScaleX;
  sy = g_State.ScaleY;
}
void SetRotation(float degrees) {
  g_State.Rotation = degrees;
}
float GetRotation() {
  return g_State.Rotation;
}
void SetOrigin(float x, float y) {
  g_State.OriginX = x;
  g_State.OriginY = y;
}
void SetViewport(int x, int y, int w, int h) {
  g_State.VX = x;
  g_State.VY = y;
  g_State.VW = w;
  g_State.VH = h;
  g_State.FullViewport = false;
  gfx::ApplyClip();
}
void GetViewport(int& x, int& y, int& w, int& h) {
  if (g_State.FullViewport) {
    x = y = 0;
    w = gfx::Surface().Width;
    h = gfx::Surface().Height;
    return;
  }
  x = g_State.VX;
  y = g_State.VY;
  w = g_State.VW;
  h = g_State.VH;
}
bool TShade::operator==(const TShade& o) const {
  auto same = [](const int a[3], const int b[3]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
  };
  return CX == o.CX && CY == o.CY && HalfW == o.HalfW && HalfH == o.HalfH && same(Mid, o.Mid) &&
         same(Left, o.Left) && same(Right, o.Right) && same(Top, o.Top) &&
         same(Bottom, o.Bottom);
}

void TShade::At(int px, int py, int out[3]) const {
  // Measured from the pixel's corner: the pixel at (CX, CY) takes Mid itself.
  float a = HalfW > 0 ? (float(px) - CX) / HalfW : 0.0f;
  float b = HalfH > 0 ? (float(py) - CY) / HalfH : 0.0f;
  a = std::clamp(a, -1.0f, 1.0f);
  b = std::clamp(b, -1.0f, 1.0f);
  // Beyond the diamond's edge a pixel takes the colour of the edge's nearest place on
  // the line to the middle, so the colour runs on unbroken past the edge.
  const float sum = std::fabs(a) + std::fabs(b);
  if (sum > 1.0f) {
    a /= sum;
    b /= sum;
  }
  const int* across = a < 0 ? Left : Right;
  const int* down = b < 0 ? Top : Bottom;
  const float fa = std::fabs(a), fb = std::fabs(b);
  for (int k = 0; k < 3; ++k) {
    const float v = float(Mid[k]) + fa * float(across[k] - Mid[k]) + fb * float(down[k] - Mid[k]);
    out[k] = gfx::Clamp255(int(v + 0.5f));
  }
}

void SetShade(const TShade& shade) {
  g_State.Shade = shade;
  g_State.Shaded = true;
}
void ClearShade() {
  g_State.Shaded = false;
}
bool Shaded() {
  return g_State.Shaded;
}

void ResetDrawState() {
  int cr = g_State.ClsR, cg = g_State.ClsG, cb = g_State.ClsB;
  gfx::ResetState();
  SetClsColor(cr, cg, cb);
}

void Cls() {
  if (gfx::g_Recording) return gfx::Record(TDrawCall{TDrawCall::CLS});
  if (!gfx::CanDraw()) return;
  SDL_Renderer* ren = gfx::Surface().Renderer;
  // Clears the viewport only, like every other drawing operation.
  SDL_Rect r = gfx::ClipRect();
  SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(ren, uint8_t(g_State.ClsR), uint8_t(g_State.ClsG), uint8_t(g_State.ClsB),
                         255);
  SDL_RenderFillRect(ren, &r);
}

void DrawImage(const ImagePtr& img, float x, float y, int frame) {
  if (gfx::g_Recording) return gfx::RecordImage(TDrawCall::IMAGE, img, frame, x, y);
  // Guard: a frame number outside the strip (bad map or item data) draws nothing
  // instead of reading past the strip.
  if (!img || frame < 0 || frame >= img->FrameCount()) return;
  gfx::DrawFrame(*img, frame, x, y, 1.0f, 1.0f);
}

void DrawImageRect(const ImagePtr& img, float x, float y, float w, float h, int frame) {
  if (gfx::g_Recording) return gfx::RecordImage(TDrawCall::IMAGE_RECT, img, frame, x, y, w, h);
  if (!img || frame < 0 || frame >= img->FrameCount() || img->Width < 1 || img->Height < 1) return;
  gfx::DrawFrame(*img, frame, x, y, w / float(img->Width), h / float(img->Height));
}

namespace {

// Keeps a shape call: a point and a second point (or width and height).
void RecordShape(TDrawCall::TKind kind, float x, float y, float x2 = 0, float y2 = 0,
                 bool lastPixel = true) {
  TDrawCall c{kind};
  c.X = x;
  c.Y = y;
  c.X2 = x2;
  c.Y2 = y2;
  c.LastPixel = lastPixel;
  gfx::Record(std::move(c));
}

}  // namespace

void DrawRect(float x, float y, float w, float h) {
  if (gfx::g_Recording) return RecordShape(TDrawCall::RECT, x, y, w, h);
  if (!gfx::PrepareShapeDraw()) return;
  SDL_Renderer* ren = gfx::Surface().Renderer;
  float px = x + g_State.OriginX, py = y + g_State.OriginY;
  if (gfx::IsUnrotated(g_State.Rotation)) {
    int x0 = gfx::Pix(px), x1 = gfx::Pix(px + w * g_State.ScaleX);
    int y0 = gfx::Pix(py), y1 = gfx::Pix(py + h * g_State.ScaleY);
    SDL_Rect r{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    if (r.w > 0 && r.h > 0) SDL_RenderFillRect(ren, &r);
    return;
  }
  SDL_Color col{};
  SDL_GetRenderDrawColor(ren, &col.r, &col.g, &col.b, &col.a);
  const float corner[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    float ox, oy;
    gfx::Transform(corner[i][0], corner[i][1], ox, oy);
    v[i].position = SDL_FPoint{px + ox, py + oy};
    v[i].color = col;
    v[i].tex_coord = SDL_FPoint{0, 0};
  }
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(ren, nullptr, v, 4, idx, 6);
}

void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel) {
  if (gfx::g_Recording) return RecordShape(TDrawCall::LINE, x1, y1, x2, y2, lastPixel);
  if (!gfx::PrepareShapeDraw()) return;
  float px = x1 + g_State.OriginX, py = y1 + g_State.OriginY;
  float dx, dy;
  gfx::Transform(x2 - x1, y2 - y1, dx, dy);
  int ax = gfx::Pix(px), ay = gfx::Pix(py), bx = gfx::Pix(px + dx), by = gfx::Pix(py + dy);
  // Stepped here: each pixel once (alpha stays even) and the end point included.
  int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int ddx = std::abs(bx - ax), ddy = -std::abs(by - ay), err = ddx + ddy;
  std::vector<SDL_Point> pts;
  pts.reserve(std::size_t(std::max(ddx, -ddy)) + 1);
  for (;;) {
    if (ax == bx && ay == by) {
      if (lastPixel) pts.push_back(SDL_Point{ax, ay});
      break;
    }
    pts.push_back(SDL_Point{ax, ay});
    int e2 = 2 * err;
    if (e2 >= ddy) {
      err += ddy;
      ax += sx;
    }
    if (e2 <= ddx) {
      err += ddx;
      ay += sy;
    }
  }
  if (!pts.empty()) SDL_RenderDrawPoints(gfx::Surface().Renderer, pts.data(), int(pts.size()));
}

void Plot(float x, float y) {
  if (gfx::g_Recording) return RecordShape(TDrawCall::PLOT, x, y);
  if (!gfx::PrepareShapeDraw()) return;
  SDL_RenderDrawPoint(gfx::Surface().Renderer, gfx::Pix(x + g_State.OriginX),
                      gfx::Pix(y + g_State.OriginY));
}

// A filled ellipse in the box (x, y, w, h), scaled; rotation is not applied.
void DrawOval(float x, float y, float w, float h) {
  if (gfx::g_Recording) return RecordShape(TDrawCall::OVAL, x, y, w, h);
  if (!gfx::PrepareShapeDraw()) return;
  float rx = std::fabs(w * g_State.ScaleX) * 0.5f, ry = std::fabs(h * g_State.ScaleY) * 0.5f;
  if (rx <= 0 || ry <= 0) return;
  float left = x + g_State.OriginX + std::min(0.0f, w * g_State.ScaleX);
  float top = y + g_State.OriginY + std::min(0.0f, h * g_State.ScaleY);
  float cx = left + rx, cy = top + ry;
  std::vector<SDL_Rect> spans;
  for (int j = gfx::Pix(cy - ry); j < gfx::Pix(cy + ry); ++j) {
    float t = (float(j) + 0.5f - cy) / ry;
    if (t * t >= 1.0f) continue;
    float half = rx * std::sqrt(1.0f - t * t);
    int a = gfx::Pix(cx - half), b = gfx::Pix(cx + half);
    if (b > a) spans.push_back(SDL_Rect{a, j, b - a, 1});
  }
  if (!spans.empty()) SDL_RenderFillRects(gfx::Surface().Renderer, spans.data(), int(spans.size()));
}

// Pixels as they are: no colour, scale or rotation, but the blend and viewport.
void DrawPixmap(const PixmapPtr& p, int x, int y) {
  if (gfx::g_Recording) {
    TDrawCall c{TDrawCall::PIXMAP};
    c.Pix = p;
    c.X = float(x);
    c.Y = float(y);
    return gfx::Record(std::move(c));
  }
  if (!p || p->Width < 1 || p->Height < 1 || !gfx::CanDraw()) return;
  if (g_State.Blend == MASKBLEND && gfx::AlphaByte(g_State.Alpha) < 128) return;
  gfx::TSurface& s = gfx::Surface();
  using gfx::g_Scratch;
  if (g_Scratch && (gfx::g_ScratchGen != s.Generation || gfx::g_ScratchW != p->Width ||
                    gfx::g_ScratchH != p->Height)) {
    if (gfx::g_ScratchGen == s.Generation) SDL_DestroyTexture(g_Scratch);
    g_Scratch = nullptr;
  }
  if (!g_Scratch) {
    g_Scratch = SDL_CreateTexture(s.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  p->Width, p->Height);
    if (!g_Scratch) return;
    gfx::g_ScratchGen = s.Generation;
    gfx::g_ScratchW = p->Width;
    gfx::g_ScratchH = p->Height;
  }
  if (g_State.Blend == MASKBLEND) {
    std::vector<uint32_t> hard(p->Pixels);
    for (uint32_t& px : hard) px = (px >> 24) >= 128 ? (px | 0xFF000000u) : 0u;
    SDL_UpdateTexture(g_Scratch, nullptr, hard.data(), p->Width * 4);
  } else {
    SDL_UpdateTexture(g_Scratch, nullptr, p->Pixels.data(), p->Width * 4);
  }
  uint8_t unused = 255;  // a pixmap is drawn with its own alpha, untinted
  SDL_SetTextureBlendMode(g_Scratch, gfx::CurrentBlend(unused, false));
  SDL_SetTextureColorMod(g_Scratch, 255, 255, 255);
  SDL_SetTextureAlphaMod(g_Scratch, 255);
  SDL_Rect dst{x, y, p->Width, p->Height};
  SDL_RenderCopy(s.Renderer, g_Scratch, nullptr, &dst);
}

PixmapPtr GrabPixmap(int x, int y, int w, int h) {
  return gfx::ReadFramePixels(x, y, w, h);
}

namespace gfx {
void DropScratch() {
  if (g_Scratch && g_ScratchGen == Surface().Generation && Surface().Renderer)
    SDL_DestroyTexture(g_Scratch);
  g_Scratch = nullptr;
}
}  // namespace gfx

}  // namespace plat
