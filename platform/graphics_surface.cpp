// The drawing surface: a window drawn by SDL's OpenGL renderer into an off-window
// frame that Flip scales to the window, or (headless) an RGBA frame in memory
// drawn by SDL's software renderer. Where OpenGL itself draws on the CPU, the
// window's frame is drawn in memory too and scaled straight into the window's pixels.
// Images and fonts outlive any one surface.
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio.h"
#include "platform/gfx_internal.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"

namespace plat {
namespace gfx {

namespace {
TSurface g_Surface;
bool g_ForceOffscreen = false;
std::string g_Title;
bool g_MouseHidden = false;
int g_FlipCount = 0;
int g_Generation = 0;
TWindowRaster g_Raster = TWindowRaster::Auto;

// The window's pixels made writable: locked where SDL says they must be. False when
// they cannot be written now.
bool LockWhereNeeded(SDL_Surface* out) {
  return !SDL_MUSTLOCK(out) || SDL_LockSurface(out) == 0;
}
bool (*g_LockWindowPixels)(SDL_Surface*) = LockWhereNeeded;
// A frame drawn in memory is shown again after this many Flips even when nothing
// asked for it: a lost picture whose event never came does not stay lost for long.
constexpr int RESHOW_FLIPS = 60;

bool WantOffscreen() {
  return g_ForceOffscreen || Harness_Config().Offscreen;
}

void ApplyCursor() {
  if (g_Surface.Window) SDL_ShowCursor(g_MouseHidden ? SDL_DISABLE : SDL_ENABLE);
}

bool OpenOffscreen(int w, int h) {
  g_Surface.Frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!g_Surface.Frame) return false;
  SDL_FillRect(g_Surface.Frame, nullptr, 0xFF000000u);
  g_Surface.Renderer = SDL_CreateSoftwareRenderer(g_Surface.Frame);
  return g_Surface.Renderer != nullptr;
}

// The GL_RENDERER string of the renderer just made, when it draws through OpenGL.
std::string GlRendererName(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name ||
      std::string(info.name).rfind("opengl", 0) != 0)
    return "";
  if (!SDL_GL_GetCurrentContext()) return "";
  using TGetString = const GLubyte*(APIENTRY*)(GLenum);
  auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Anything that changes or loses the window's picture: it is presented again.
int SDLCALL WatchWindow(void*, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT || e->type == SDL_RENDER_TARGETS_RESET ||
      e->type == SDL_RENDER_DEVICE_RESET)
    g_Surface.MustShow = true;
  return 0;
}

// The frame in memory, scaled on Flip straight into the window's own pixels: no
// renderer, no texture, and no pass over the bars beside the frame until the window's
// picture is lost. OpenGL on the CPU would only add a pass of its own over the whole
// window (and a thread per core) to the copy.
bool OpenMemoryFrame(int w, int h) {
  SDL_DestroyRenderer(g_Surface.Renderer);
  g_Surface.Renderer = nullptr;
  // The window's own pixels, not a texture of another renderer behind them.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_GetWindowSurface(g_Surface.Window)) {
    // A driver that lends no pixels of the window: a renderer of it presents a copy.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_Renderer* r = SDL_CreateRenderer(g_Surface.Window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
      r = SDL_CreateRenderer(g_Surface.Window, -1, 0);
    }
    if (!r) return false;
    g_Surface.Presenter = r;
    SDL_RenderSetVSync(r, 0);
    g_Surface.Upload =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!g_Surface.Upload) return false;
    // The frame replaces the window's picture whatever its alpha.
    SDL_SetTextureBlendMode(g_Surface.Upload, SDL_BLENDMODE_NONE);
  }
  // No vertical blank to wait for on a driver that draws on the CPU: Flip paces by
  // the clock instead, also for the frames it does not present.
  g_Surface.VSync = false;
  if (!OpenOffscreen(w, h)) return false;
  // Copied into the window, the frame replaces what was there whatever its alpha.
  SDL_SetSurfaceBlendMode(g_Surface.Frame, SDL_BLENDMODE_NONE);
  g_Surface.MemoryWindow = true;
  g_Surface.MustShow = true;
  SDL_AddEventWatch(WatchWindow, nullptr);
  BeginDeferring();
  return true;
}

bool OpenWindow(int w, int h, int depth, int hz) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  Uint32 wflags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  wflags |= depth != 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
  int wx = SDL_WINDOWPOS_CENTERED, wy = SDL_WINDOWPOS_CENTERED, ww = w, wh = h;
  SDL_Rect desk{};
  if (depth != 0 && SDL_GetDisplayBounds(0, &desk) == 0 && desk.w > 0 && desk.h > 0) {
    // Guard: full screen is only a request to the window manager; with none (a bare
    // X server, a kiosk) nobody grants it and the window stayed 800 x 600 in the
    // middle of the screen while SDL reported the desktop's size, so the letterboxed
    // frame was cropped. Made at the display's own place and size, the window fills
    // the screen whether or not the request is granted.
    wx = desk.x;
    wy = desk.y;
    ww = desk.w;
    wh = desk.h;
  }
  g_Surface.Window = SDL_CreateWindow(g_Title.c_str(), wx, wy, ww, wh, wflags);
  if (!g_Surface.Window) return false;
  g_Surface.VSync = depth != 0 && hz != 0;
  Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                  (g_Surface.VSync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  g_Surface.Renderer = SDL_CreateRenderer(g_Surface.Window, -1, rflags);
  if (!g_Surface.Renderer) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    g_Surface.Renderer =
        SDL_CreateRenderer(g_Surface.Window, -1, g_Surface.VSync ? SDL_RENDERER_PRESENTVSYNC : 0);
  }
  if (!g_Surface.Renderer) return false;
  g_Surface.PaceTarget = MilliSecs();
  g_Surface.PaceLeftover = 0;
  TWindowRaster how = g_Raster;
  if (how == TWindowRaster::Auto) {
    // Runs on a real X server choose either way from outside (QUENDRAL_RASTER).
    const char* env = SDL_getenv("QUENDRAL_RASTER");
    const std::string want = env ? env : "";
    if (want == "renderer") how = TWindowRaster::Renderer;
    if (want == "memory") how = TWindowRaster::Memory;
  }
  bool memory = how == TWindowRaster::Memory;
  if (how == TWindowRaster::Auto) {
    SDL_RendererInfo info{};
    const std::string sdlName =
        SDL_GetRendererInfo(g_Surface.Renderer, &info) == 0 && info.name ? info.name : "";
    memory = IsSoftwareDriver(sdlName, GlRendererName(g_Surface.Renderer));
  }
  // Drawn through OpenGL on the CPU, a frame of a few hundred sprites cost several
  // cores; drawn in memory it costs a few milliseconds, and nothing when it repeats.
  if (memory) return OpenMemoryFrame(w, h);
  // Guard: a renderer's logical size is fixed at open from the window it had then;
  // a full-screen window that stays 800 x 600 (no window manager) was scaled as if it
  // filled the desktop and cropped. Flip letterboxes from the real output size instead.
  g_Surface.Target = SDL_CreateTexture(g_Surface.Renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, w, h);
  if (g_Surface.Target) {
    // The frame replaces the window's picture whatever its alpha (solid blending
    // leaves clear texels in it); some SDL versions would blend it by default.
    SDL_SetTextureBlendMode(g_Surface.Target, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(g_Surface.Renderer, g_Surface.Target);
    SDL_SetRenderDrawColor(g_Surface.Renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_Surface.Renderer);
  }
  return true;
}

// Which source pixel each of `dst` pixels samples when `src` pixels are stretched
// over them: the one under its centre, stepped in 16.16 fixed point as SDL's own
// scaled blits step, so the picture is the one SDL's renderer showed.
void SampleMap(int src, int dst, std::vector<int>& map) {
  map.resize(std::size_t(dst));
  const uint64_t step = (uint64_t(src) << 16) / uint64_t(dst);
  uint64_t pos = step / 2;
  for (int i = 0; i < dst; ++i, pos += step) map[std::size_t(i)] = std::min(int(pos >> 16), src - 1);
}

// The frame into the rectangle `r` of 32-bit pixels laid out as 0x??RRGGBB, made
// opaque. A destination row that samples the same source row as the one above is
// copied from it.
void StretchFrame(const SDL_Surface* frame, SDL_Surface* out, const SDL_Rect& r) {
  std::vector<int>&mapX = g_Surface.MapX, &mapY = g_Surface.MapY;
  SampleMap(frame->w, r.w, mapX);
  SampleMap(frame->h, r.h, mapY);
  const auto* src = static_cast<const uint8_t*>(frame->pixels);
  auto* dst = static_cast<uint8_t*>(out->pixels) + std::ptrdiff_t(r.y) * out->pitch +
              std::ptrdiff_t(r.x) * 4;
  const bool sameWidth = r.w == frame->w;
  for (int j = 0; j < r.h; ++j, dst += out->pitch) {
    auto* d = reinterpret_cast<uint32_t*>(dst);
    if (j > 0 && mapY[std::size_t(j)] == mapY[std::size_t(j) - 1]) {
      std::memcpy(d, dst - out->pitch, std::size_t(r.w) * 4);
      continue;
    }
    const auto* s =
        reinterpret_cast<const uint32_t*>(src + std::ptrdiff_t(mapY[std::size_t(j)]) * frame->pitch);
    if (sameWidth) {
      for (int i = 0; i < r.w; ++i) d[i] = s[i] | 0xFF000000u;
    } else {
      const int* m = mapX.data();
      for (int i = 0; i < r.w; ++i) d[i] = s[m[i]] | 0xFF000000u;
    }
  }
}

// Pixels whose layout StretchFrame writes: 32 bits, red, green and blue bytes in
// that order from the top, the fourth byte unused or alpha.
bool IsXrgb(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
         f->Bmask == 0x000000FFu;
}

// The bars beside the frame's rectangle, black.
void FillBars(SDL_Surface* out, const SDL_Rect& r) {
  const Uint32 black = SDL_MapRGB(out->format, 0, 0, 0);
  const SDL_Rect bars[] = {{0, 0, out->w, r.y},
                           {0, r.y + r.h, out->w, out->h - r.y - r.h},
                           {0, r.y, r.x, r.h},
                           {r.x + r.w, r.y, out->w - r.x - r.w, r.h}};
  for (const SDL_Rect& b : bars)
    if (b.w > 0 && b.h > 0) SDL_FillRect(out, &b, black);
}

// Shows the frame drawn in memory in the window's own pixels: the frame's rectangle
// when the frame changed; the whole window, bars and all, when its picture was lost
// or resized, and now and then when nothing asked for it.
void ShowInWindowPixels(bool changed) {
  TSurface& s = g_Surface;
  SDL_Surface* out = SDL_GetWindowSurface(s.Window);
  if (!out) {
    s.MustShow = true;  // tried again next Flip
    return;
  }
  // A resized window hands out new pixels: nothing of the old picture is in them.
  if (out != s.Out || out->w != s.OutW || out->h != s.OutH) s.MustShow = true;
  if (!changed && !s.MustShow && ++s.SinceShown < RESHOW_FLIPS) return;
  const bool whole = s.MustShow || s.SinceShown >= RESHOW_FLIPS;
  s.MustShow = false;
  s.SinceShown = 0;
  s.Out = out;
  s.OutW = out->w;
  s.OutH = out->h;
  s.Shown = LetterboxRect(out->w, out->h, s.Width, s.Height);
  // A window squeezed to a sliver leaves the frame no room at all.
  if (s.Shown.w < 1 || s.Shown.h < 1 || s.Shown.w > out->w || s.Shown.h > out->h) return;
  // Guard: pixels that must be locked and could not be are not the window's to write:
  // writing through them anyway wrote into memory SDL may have moved or freed. The
  // frame is shown whole at the next Flip instead.
  if (!g_LockWindowPixels(out)) {
    s.MustShow = true;
    return;
  }
  if (whole) FillBars(out, s.Shown);
  if (IsXrgb(out->format) && s.Frame->pitch >= s.Width * 4) {
    StretchFrame(s.Frame, out, s.Shown);
  } else {
    SDL_Rect to = s.Shown;  // SDL clips the rectangle it is given
    SDL_BlitScaled(s.Frame, nullptr, out, &to);
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  if (whole)
    SDL_UpdateWindowSurface(s.Window);
  else
    SDL_UpdateWindowSurfaceRects(s.Window, &s.Shown, 1);
}

// Shows the frame drawn in memory through a renderer of the window: copied to the
// window's texture when it changed, presented when it changed or the window's
// picture needs it.
void ShowThroughRenderer(bool changed) {
  TSurface& s = g_Surface;
  if (changed) {
    SDL_UpdateTexture(s.Upload, nullptr, s.Frame->pixels, s.Frame->pitch);
    s.MustShow = true;
  }
  if (!s.MustShow && ++s.SinceShown < RESHOW_FLIPS) return;
  s.MustShow = false;
  s.SinceShown = 0;
  SDL_SetRenderDrawColor(s.Presenter, 0, 0, 0, 255);
  SDL_RenderClear(s.Presenter);
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(s.Presenter, &ow, &oh) != 0) ow = oh = 0;
  s.Shown = LetterboxRect(ow, oh, s.Width, s.Height);
  SDL_RenderCopy(s.Presenter, s.Upload, nullptr, &s.Shown);
  SDL_RenderPresent(s.Presenter);
}

void ShowMemoryFrame(bool changed) {
  if (g_Surface.Presenter)
    ShowThroughRenderer(changed);
  else
    ShowInWindowPixels(changed);
}

// Waits for the frame's turn under a window's software pacing.
void Pace(int hz) {
  TSurface& s = g_Surface;
  s.PaceTarget += 1000 / hz;
  s.PaceLeftover += 1000 - (1000 / hz) * hz;
  if (s.PaceLeftover >= hz) {
    s.PaceTarget += 1;
    s.PaceLeftover -= hz;
  }
  int now = MilliSecs();
  if (s.PaceTarget > now)
    Delay(s.PaceTarget - now);
  else
    s.PaceTarget = now;
}

}  // namespace

TSurface& Surface() {
  return g_Surface;
}

void SetWindowRaster(TWindowRaster how) {
  g_Raster = how;
}

void SetWindowPixelsLock(bool (*lock)(SDL_Surface*)) {
  g_LockWindowPixels = lock ? lock : LockWhereNeeded;
}

bool IsSoftwareDriver(const std::string& sdlRenderer, const std::string& glRenderer) {
  if (sdlRenderer == "software") return true;
  std::string gl;
  for (char c : glRenderer) gl += char(std::tolower(static_cast<unsigned char>(c)));
  // Mesa's llvmpipe, softpipe and classic swrast ("Software Rasterizer"), Google's
  // SwiftShader, the generic GL of Windows and Apple's fallback.
  for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader",
                           "gdi generic", "apple software renderer"})
    if (gl.find(name) != std::string::npos) return true;
  return false;
}

SDL_Rect LetterboxRect(int outW, int outH, int frameW, int frameH) {
  if (outW <= 0 || outH <= 0 || frameW <= 0 || frameH <= 0) return SDL_Rect{0, 0, frameW, frameH};
  // The smaller of the two scales, in whole pixels, so the frame keeps its shape.
  int w = outW, h = int(int64_t(outW) * frameH / frameW);
  if (h > outH) {
    h = outH;
    w = int(int64_t(outH) * frameW / frameH);
  }
  return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

// The renderer's real output in pixels (with a target set, SDL reports the target's).
bool OutputSize(SDL_Renderer* r, int& w, int& h) {
  SDL_Texture* target = SDL_GetRenderTarget(r);
  if (target) SDL_SetRenderTarget(r, nullptr);
  const bool ok = SDL_GetRendererOutputSize(r, &w, &h) == 0;
  if (target) {
    SDL_SetRenderTarget(r, target);
    ApplyClip();
  }
  return ok;
}

void WindowToFrame(SDL_Window* w, int& x, int& y) {
  const TSurface& s = g_Surface;
  if (!w || s.Width <= 0 || s.Height <= 0) return;
  SDL_Renderer* r = SDL_GetRenderer(w);
  int ow = 0, oh = 0, ww = 0, wh = 0;
  if (r) {
    if (!OutputSize(r, ow, oh)) return;
  } else if (s.OutW > 0) {
    // The frame went into the window's own pixels: their size at that present.
    ow = s.OutW;
    oh = s.OutH;
  } else {
    SDL_GetWindowSizeInPixels(w, &ow, &oh);
  }
  SDL_GetWindowSize(w, &ww, &wh);
  if (ww <= 0 || wh <= 0 || ow <= 0 || oh <= 0) return;
  const SDL_Rect rect = s.Shown.w > 0 ? s.Shown : LetterboxRect(ow, oh, s.Width, s.Height);
  // Guard: a window squeezed to a pixel or two high letterboxes the frame to no height
  // at all, and the pointer moved over it divided by zero and ended the game. It is
  // held on the frame instead.
  if (rect.w < 1 || rect.h < 1) {
    x = std::clamp(x, 0, s.Width - 1);
    y = std::clamp(y, 0, s.Height - 1);
    return;
  }
  // Window points to output pixels (they differ on high-density screens).
  const int64_t px = int64_t(x) * ow / ww, py = int64_t(y) * oh / wh;
  x = int(std::clamp<int64_t>((px - rect.x) * s.Width / rect.w, 0, s.Width - 1));
  y = int(std::clamp<int64_t>((py - rect.y) * s.Height / rect.h, 0, s.Height - 1));
}

}  // namespace gfx

using gfx::g_Surface;

bool Graphics(int width, int height, int depth, int hz) {
  if (width < 1 || height < 1 || width > MAX_PIXMAP_SIDE || height > MAX_PIXMAP_SIDE) return false;
  EndGraphics();
  g_Surface.Generation = ++gfx::g_Generation;
  g_Surface.Width = width;
  g_Surface.Height = height;
  g_Surface.Depth = depth;
  g_Surface.Hz = hz < 0 ? 0 : hz;
  g_Surface.Offscreen = gfx::WantOffscreen();
  bool ok = g_Surface.Offscreen ? gfx::OpenOffscreen(width, height)
                                : gfx::OpenWindow(width, height, depth, g_Surface.Hz);
  if (!ok) {
    gfx::LastError = std::string("can't open the drawing surface: ") + SDL_GetError();
    EndGraphics();
    return false;
  }
  gfx::State().FullViewport = true;
  gfx::ApplyClip();
  gfx::ApplyCursor();
  // Nothing shows an offscreen frame: it is drawn only when something reads it.
  if (g_Surface.Offscreen) gfx::BeginLazyFrames();
  return true;
}

void EndGraphics() {
  gfx::DropScratch();
  gfx::EndDeferring();  // calls kept for a surface that goes are dropped with it
  if (g_Surface.MemoryWindow) SDL_DelEventWatch(gfx::WatchWindow, nullptr);
  if (g_Surface.Renderer && g_Surface.Target) {
    // Let go of the frame first: SDL leaks the commands it queues when the
    // renderer destroys its own current target.
    SDL_RenderSetClipRect(g_Surface.Renderer, nullptr);
    SDL_SetRenderTarget(g_Surface.Renderer, nullptr);
    SDL_DestroyTexture(g_Surface.Target);
  }
  if (g_Surface.Renderer) SDL_DestroyRenderer(g_Surface.Renderer);  // frees its textures
  if (g_Surface.Frame) SDL_FreeSurface(g_Surface.Frame);
  if (g_Surface.Presenter) SDL_DestroyRenderer(g_Surface.Presenter);  // frees the upload
  if (g_Surface.Window) SDL_DestroyWindow(g_Surface.Window);
  gfx::TSurface fresh;
  fresh.Generation = ++gfx::g_Generation;
  g_Surface = fresh;
}

bool GraphicsOpen() {
  return g_Surface.Renderer != nullptr;
}
int GraphicsWidth() {
  return g_Surface.Width;
}
int GraphicsHeight() {
  return g_Surface.Height;
}
bool IsOffscreen() {
  return g_Surface.Renderer ? g_Surface.Offscreen : gfx::WantOffscreen();
}

void Flip(int sync) {
  gfx::TSurface& s = g_Surface;
  const bool changed = gfx::FinishDeferredFrame();
  gfx::ReleaseIdleStretches();
  if (s.Renderer && s.Offscreen) {
    // Headless frames are never paced on the real clock.
    SDL_RenderFlush(s.Renderer);
  } else if (s.Renderer && s.MemoryWindow) {
    // Full screen's wait for the vertical blank falls to the clock as well: a driver
    // drawing on the CPU has none, and a frame not presented would not wait at all.
    if (sync != 0 && s.Hz > 0) gfx::Pace(s.Hz);
    gfx::ShowMemoryFrame(changed);
  } else if (s.Renderer) {
    bool vsync = sync > 0 || (sync < 0 && s.Depth != 0 && s.Hz != 0);
    if (vsync != s.VSync && SDL_RenderSetVSync(s.Renderer, vsync ? 1 : 0) == 0) s.VSync = vsync;
    if (sync < 0 && s.Depth == 0 && s.Hz > 0) gfx::Pace(s.Hz);
    if (s.Target) {
      SDL_SetRenderTarget(s.Renderer, nullptr);
      SDL_SetRenderDrawColor(s.Renderer, 0, 0, 0, 255);
      SDL_RenderClear(s.Renderer);
      int ow = 0, oh = 0;
      if (SDL_GetRendererOutputSize(s.Renderer, &ow, &oh) != 0) ow = oh = 0;
      s.Shown = gfx::LetterboxRect(ow, oh, s.Width, s.Height);
      SDL_RenderCopy(s.Renderer, s.Target, nullptr, &s.Shown);
      SDL_RenderPresent(s.Renderer);
      SDL_SetRenderTarget(s.Renderer, s.Target);  // keeps the frame for GrabFrame
      gfx::ApplyClip();
    } else {
      SDL_RenderPresent(s.Renderer);
    }
  }
  int index = gfx::g_FlipCount++;
  Harness_OnFlip(index);
  PollSystem();
  // The silent device has no thread pulling sound: the frame's time runs it here,
  // so sounds and music end on time in every loop that flips.
  static int lastPump = MilliSecs();
  int now = MilliSecs();
  if (now > lastPump) AudioPump(now - lastPump);
  lastPump = now;
}

int FlipCount() {
  return gfx::g_FlipCount;
}

void AppTitle(const std::string& title) {
  gfx::g_Title = title;
  if (g_Surface.Window) SDL_SetWindowTitle(g_Surface.Window, title.c_str());
}

void ShowMouse() {
  gfx::g_MouseHidden = false;
  gfx::ApplyCursor();
}

void HideMouse() {
  gfx::g_MouseHidden = true;
  gfx::ApplyCursor();
}

PixmapPtr GrabFrame() {
  return gfx::ReadFramePixels(0, 0, g_Surface.Width, g_Surface.Height);
}

bool SaveScreenshot(const std::string& path) {
  PixmapPtr p = GrabFrame();
  if (!p) {
    gfx::LastError = "no surface to save";
    return false;
  }
  return SavePixmapPNG(p, path);
}

void UseOffscreen(bool on) {
  gfx::g_ForceOffscreen = on;
}

void ResetGraphics() {
  StopRecording();
  EndGraphics();
  gfx::g_FlipCount = 0;
  gfx::g_MouseHidden = false;
  gfx::g_Raster = gfx::TWindowRaster::Auto;
  gfx::SetWindowPixelsLock(nullptr);
  gfx::g_Title.clear();
  gfx::ResetState();
  gfx::ResetImages();
  gfx::ResetFonts();
}

}  // namespace plat
