// Recording of drawing calls: kept with their state, rasterised only by a replay. A
// window drawn in memory keeps each frame's calls the same way and rasterises them
// at Flip, and not at all when they repeat the frame before.
#include <algorithm>
#include <cstring>

#include "platform/gfx_internal.h"

namespace plat {
namespace gfx {

bool g_Recording = false;

namespace {
bool g_Public = false;     // StartRecording's record is being kept
bool g_Deferring = false;  // a frame's calls are kept until Flip
// Offscreen: the kept calls are rasterised only when the frame buffer is read (a
// screenshot, a grab), never at Flip; a headless run reads few of its frames.
bool g_Lazy = false;
// Calls kept lazily beyond this many are rasterised at the next Flip, so a loop that
// never clears the surface keeps no more than a few frames of them.
constexpr std::size_t LAZY_KEEP = 20000;
std::vector<TDrawCall> g_Calls;

// One kept call of a frame, with what else decides its pixels.
struct TFrameCall {
  TFrameCall() = default;
  TFrameCall(TDrawCall&& call, PixmapPtr shown, float handleX, float handleY, int flags)
      : Call(std::move(call)), Shown(std::move(shown)), HandleX(handleX), HandleY(handleY),
        Flags(flags) {}
  TDrawCall Call;
  PixmapPtr Shown;  // the image's frame as it was (a grab replaces it)
  float HandleX = 0, HandleY = 0;
  int Flags = 0;
};
std::vector<TFrameCall> g_Pending, g_Last;
bool g_LastUsable = false;  // g_Last is a whole frame the frame buffer shows
bool g_Settled = false;     // rasterising g_Last again leaves the frame buffer as it is
bool g_Unsure = false;      // this frame can't be told from its calls alone
int g_Rasters = 0;
std::vector<uint8_t> g_Before;

void UpdateRecording() {
  g_Recording = g_Public || g_Deferring;
}

bool SamePixmap(const PixmapPtr& a, const PixmapPtr& b) {
  if (a == b) return true;
  return a && b && a->Width == b->Width && a->Height == b->Height && a->Pixels == b->Pixels;
}

// Whether two calls put their picture in the same place. An unscaled, unturned image
// is blitted at whole pixels: positions that round alike draw alike (fog that drifts
// a third of a pixel a frame moves on the screen only every third frame).
bool SamePlace(const TFrameCall& fa, const TFrameCall& fb) {
  const TDrawCall &a = fa.Call, &b = fb.Call;
  const bool blitted = a.Kind == TDrawCall::IMAGE && a.ScaleX == 1.0f && a.ScaleY == 1.0f &&
                       b.ScaleX == 1.0f && b.ScaleY == 1.0f && a.Rotation == 0.0f &&
                       b.Rotation == 0.0f;
  if (blitted)
    return Pix(a.X + a.OriginX - fa.HandleX) == Pix(b.X + b.OriginX - fb.HandleX) &&
           Pix(a.Y + a.OriginY - fa.HandleY) == Pix(b.Y + b.OriginY - fb.HandleY);
  return a.X == b.X && a.Y == b.Y && a.OriginX == b.OriginX && a.OriginY == b.OriginY &&
         a.ScaleX == b.ScaleX && a.ScaleY == b.ScaleY && a.Rotation == b.Rotation &&
         fa.HandleX == fb.HandleX && fa.HandleY == fb.HandleY;
}

// Whether two calls draw the same pixels. Every drawing path takes the alpha as a
// byte, so alphas that round to the same byte draw alike too.
bool SameCall(const TFrameCall& fa, const TFrameCall& fb) {
  const TDrawCall &a = fa.Call, &b = fb.Call;
  return a.Kind == b.Kind && a.Img == b.Img && SamePixmap(a.Pix, b.Pix) && a.Font == b.Font &&
         a.Text == b.Text && a.Frame == b.Frame && a.X2 == b.X2 && a.Y2 == b.Y2 &&
         a.LastPixel == b.LastPixel && a.R == b.R && a.G == b.G && a.B == b.B && a.ClsR == b.ClsR &&
         a.ClsG == b.ClsG && a.ClsB == b.ClsB && AlphaByte(a.Alpha) == AlphaByte(b.Alpha) &&
         a.Blend == b.Blend && a.VX == b.VX && a.VY == b.VY && a.VW == b.VW && a.VH == b.VH &&
         a.Shaded == b.Shaded && (!a.Shaded || a.Shade == b.Shade) && fa.Shown == fb.Shown &&
         fa.Flags == fb.Flags && SamePlace(fa, fb);
}

// Makes one kept call with its state through the ordinary drawing calls; `vp` holds
// the viewport last set, so a run of calls in one viewport sets it once.
void ReplayOne(const TDrawCall& c, int (&vp)[4]) {
  SetColor(c.R, c.G, c.B);
  if (c.Shaded)
    SetShade(c.Shade);
  else
    ClearShade();
  SetClsColor(c.ClsR, c.ClsG, c.ClsB);
  SetAlpha(c.Alpha);
  SetBlend(c.Blend);
  SetScale(c.ScaleX, c.ScaleY);
  SetRotation(c.Rotation);
  SetOrigin(c.OriginX, c.OriginY);
  if (c.VX != vp[0] || c.VY != vp[1] || c.VW != vp[2] || c.VH != vp[3]) {
    vp[0] = c.VX;
    vp[1] = c.VY;
    vp[2] = c.VW;
    vp[3] = c.VH;
    if (c.VW < 0)
      SetViewport(0, 0, GraphicsWidth(), GraphicsHeight());
    else
      SetViewport(c.VX, c.VY, c.VW, c.VH);
  }
  switch (c.Kind) {
    case TDrawCall::CLS:
      Cls();
      break;
    case TDrawCall::IMAGE:
      DrawImage(c.Img, c.X, c.Y, c.Frame);
      break;
    case TDrawCall::IMAGE_RECT:
      DrawImageRect(c.Img, c.X, c.Y, c.X2, c.Y2, c.Frame);
      break;
    case TDrawCall::RECT:
      DrawRect(c.X, c.Y, c.X2, c.Y2);
      break;
    case TDrawCall::LINE:
      DrawLine(c.X, c.Y, c.X2, c.Y2, c.LastPixel);
      break;
    case TDrawCall::PLOT:
      Plot(c.X, c.Y);
      break;
    case TDrawCall::OVAL:
      DrawOval(c.X, c.Y, c.X2, c.Y2);
      break;
    case TDrawCall::PIXMAP:
      DrawPixmap(c.Pix, int(c.X), int(c.Y));
      break;
    case TDrawCall::TEXT: {
      FontPtr keep = GetImageFont();
      SetImageFont(c.Font);
      DrawText(c.Text, c.X, c.Y);
      SetImageFont(keep);
      break;
    }
  }
}

// Rasterises the kept calls now, leaving the drawing state as the game set it.
void RasterisePending() {
  if (g_Pending.empty()) return;
  const TDrawState keep = State();
  const FontPtr keepFont = GetImageFont();
  const bool pub = g_Public, deferring = g_Deferring;
  g_Public = g_Deferring = false;
  UpdateRecording();
  int vp[4] = {0, 0, -2, -2};
  for (const TFrameCall& c : g_Pending) ReplayOne(c.Call, vp);
  g_Public = pub;
  g_Deferring = deferring;
  UpdateRecording();
  State() = keep;
  ApplyClip();
  SetImageFont(keepFont);
  if (Surface().Renderer) SDL_RenderFlush(Surface().Renderer);
}

// A clear whose viewport takes in the whole surface.
bool Covers_Surface(const TDrawCall& c) {
  return c.VW < 0 || (c.VX <= 0 && c.VY <= 0 && int64_t(c.VX) + c.VW >= Surface().Width &&
                      int64_t(c.VY) + c.VH >= Surface().Height);
}

// A frame that starts by clearing the whole surface draws the same pixels whatever
// the frame buffer held before.
bool StandsAlone(const std::vector<TFrameCall>& calls) {
  return !calls.empty() && calls.front().Call.Kind == TDrawCall::CLS &&
         Covers_Surface(calls.front().Call);
}

bool SameFrame(const std::vector<TFrameCall>& a, const std::vector<TFrameCall>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameCall(a[i], b[i])) return false;
  return true;
}

}  // namespace

namespace {

// The drawing state a call is made with.
void Take_State(TDrawCall& call) {
  const TDrawState& st = State();
  call.R = st.R;
  call.G = st.G;
  call.B = st.B;
  call.Shaded = st.Shaded;
  if (st.Shaded) call.Shade = st.Shade;
  call.ClsR = st.ClsR;
  call.ClsG = st.ClsG;
  call.ClsB = st.ClsB;
  call.Alpha = st.Alpha;
  call.Blend = st.Blend;
  call.ScaleX = st.ScaleX;
  call.ScaleY = st.ScaleY;
  call.Rotation = st.Rotation;
  call.OriginX = st.OriginX;
  call.OriginY = st.OriginY;
  if (st.FullViewport) {
    call.VW = call.VH = -1;
  } else {
    // Guard: a viewport of no area kept as a negative size would replay as the whole
    // surface (a negative width stands for it) and draw everywhere.
    call.VX = st.VX;
    call.VY = st.VY;
    call.VW = std::max(st.VW, 0);
    call.VH = std::max(st.VH, 0);
  }
}

}  // namespace

void Record(TDrawCall&& call) {
  Take_State(call);
  if (g_Public) {
    g_Calls.push_back(std::move(call));
    return;
  }
  // What the call will draw is fixed now: a pixmap edited later in the frame, or an
  // image's frame or handle changed later, must not change it.
  if (call.Kind == TDrawCall::PIXMAP && call.Pix) call.Pix = call.Pix->Copy();
  if (call.Kind == TDrawCall::TEXT && !call.Font) call.Font = GetDefaultFont();
  PixmapPtr shown;
  float handleX = 0, handleY = 0;
  int flags = 0;
  if ((call.Kind == TDrawCall::IMAGE || call.Kind == TDrawCall::IMAGE_RECT) && call.Img) {
    const TImage& img = *call.Img;
    if (call.Frame >= 0 && call.Frame < img.FrameCount()) {
      // Decoded now, before the call is kept: a picture decoded while its calls wait
      // would have them drawn without it. What was shown is compared only between
      // frames kept whole; lazy frames never are.
      const PixmapPtr& frame = img.Frames[std::size_t(call.Frame)];
      if (!g_Lazy) shown = frame;
    }
    handleX = img.HandleX;
    handleY = img.HandleY;
    flags = img.Flags;
  }
  // Nothing kept before a clear of the whole surface can show through it.
  if (g_Lazy && call.Kind == TDrawCall::CLS && Covers_Surface(call)) g_Pending.clear();
  g_Pending.emplace_back(std::move(call), std::move(shown), handleX, handleY, flags);
}

void RecordImage(TDrawCall::TKind kind, const ImagePtr& img, int frame, float x, float y,
                 float w, float h) {
  if (g_Public || !img) {
    TDrawCall c{kind, img};
    c.Frame = frame;
    c.X = x;
    c.Y = y;
    c.X2 = w;
    c.Y2 = h;
    return Record(std::move(c));
  }
  // The frames of a headless run are mostly pictures, each kept and soon dropped
  // unseen: the call is made where it is kept rather than moved there. The picture is
  // decoded first (as Record does), while nothing of this call is kept yet.
  PixmapPtr shown;
  if (frame >= 0 && frame < img->FrameCount()) {
    const PixmapPtr& pixels = img->Frames[std::size_t(frame)];
    if (!g_Lazy) shown = pixels;
  }
  TFrameCall& f = g_Pending.emplace_back();
  TDrawCall& c = f.Call;
  c.Kind = kind;
  c.Img = img;
  c.Frame = frame;
  c.X = x;
  c.Y = y;
  c.X2 = w;
  c.Y2 = h;
  Take_State(c);
  f.Shown = std::move(shown);
  f.HandleX = img->HandleX;
  f.HandleY = img->HandleY;
  f.Flags = img->Flags;
}

void BeginDeferring() {
  g_Pending.clear();
  g_Last.clear();
  g_LastUsable = g_Settled = g_Unsure = false;
  g_Deferring = true;
  g_Lazy = false;
  UpdateRecording();
}

void BeginLazyFrames() {
  BeginDeferring();
  g_Lazy = true;
}

bool LazyFrames() {
  return g_Deferring && g_Lazy;
}

void EndDeferring() {
  g_Deferring = g_Lazy = false;
  UpdateRecording();
  g_Pending.clear();
  g_Last.clear();
  g_Before.clear();
  g_Before.shrink_to_fit();
  g_LastUsable = g_Settled = g_Unsure = false;
}

bool Deferring() {
  return g_Deferring;
}

void FlushDeferred() {
  if (!g_Deferring || g_Pending.empty()) return;
  RasterisePending();
  g_Pending.clear();
  g_Unsure = true;
}

void ImageChanging() {
  if (!g_Deferring) return;
  FlushDeferred();
  g_Unsure = true;  // the same calls may now draw other pixels
}

void ImageDecoding() {
  // Keeping a call decodes its picture first, so no call a lazy frame keeps draws a
  // picture that is still waiting: they draw the same after the decoding.
  if (g_Lazy) return;
  ImageChanging();
}

bool FinishDeferredFrame() {
  if (!g_Deferring) return false;
  if (g_Lazy) {
    if (g_Pending.size() > LAZY_KEEP) FlushDeferred();
    return false;
  }
  SDL_Surface* fb = Surface().Frame;
  const bool same = !g_Unsure && g_LastUsable && SameFrame(g_Pending, g_Last);
  bool changed = true;
  if (same && (StandsAlone(g_Pending) || g_Settled)) {
    changed = false;
  } else {
    // The same calls over a frame buffer that did not start clear may still change it
    // (a translucent layer drawn again darkens it): they are rasterised until that stops.
    const bool check = same && fb && fb->pixels;
    const std::size_t bytes = fb ? std::size_t(fb->pitch) * std::size_t(fb->h) : 0;
    if (check) {
      g_Before.resize(bytes);
      std::memcpy(g_Before.data(), fb->pixels, bytes);
    }
    RasterisePending();
    ++g_Rasters;
    g_Settled = same && (StandsAlone(g_Pending) ||
                         (check && std::memcmp(g_Before.data(), fb->pixels, bytes) == 0));
    changed = !(check && g_Settled);
  }
  g_LastUsable = !g_Unsure;
  g_Unsure = false;
  std::swap(g_Last, g_Pending);
  g_Pending.clear();
  return changed;
}

int DeferredRasters() {
  return g_Rasters;
}

}  // namespace gfx

void StartRecording() {
  gfx::g_Calls.clear();
  gfx::g_Public = true;
  gfx::UpdateRecording();
}

std::vector<TDrawCall> StopRecording() {
  gfx::g_Public = false;
  gfx::UpdateRecording();
  return std::move(gfx::g_Calls);
}

bool IsRecording() {
  return gfx::g_Public;
}

void ReplayDrawCalls(const std::vector<TDrawCall>& calls) {
  int vp[4] = {0, 0, -2, -2};
  for (const TDrawCall& c : calls) gfx::ReplayOne(c, vp);
}

}  // namespace plat
