// Shared state of the drawing layer's source files (not for game code).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace plat {

// Per-image renderer textures, one per frame (and a second, hard-edged one per
// frame for mask blending). Textures belong to the renderer that made them: a
// cache made under another surface is dropped, never freed twice.
struct TImage::Cache {
  int Generation = 0;
  std::vector<SDL_Texture*> Tex;
  std::vector<SDL_Texture*> Mask;
  // Per frame, the frame smoothly stretched to the size it was last drawn at, for a
  // frame drawn in memory (plain surfaces: they outlive any renderer). Kept only while
  // frames draw it, and within a bound on all images' stretches together.
  struct TStretched {
    PixmapPtr From;  // the frame's pixels it was made from
    int W = 0, H = 0;
    SDL_Surface* Pixels = nullptr;
    int Drawn = 0;  // the frame (ReleaseIdleStretches) that last drew it
  };
  std::vector<TStretched> Stretched;
  bool Listed = false;  // among the caches ReleaseIdleStretches looks at
  void DropStretched(std::size_t frame);
  ~Cache();
  void Clear();
};

namespace gfx {

// No picture or font file of the game comes near this; a bigger one is not one.
constexpr std::size_t MAX_PICTURE_FILE_BYTES = std::size_t(64) << 20;

struct TSurface {
  SDL_Window* Window = nullptr;
  SDL_Renderer* Renderer = nullptr;  // draws the frame
  SDL_Surface* Frame = nullptr;      // offscreen or drawn in memory: the frame buffer itself
  SDL_Texture* Target = nullptr;     // window drawn by its renderer: the frame, scaled on Flip
  // A window whose frame is drawn in memory: on Flip the frame is scaled straight into
  // the window's own pixels when it changed or the window's picture needs it. Where
  // SDL gives no such pixels, a renderer of the window presents a copy of the frame.
  bool MemoryWindow = false;
  SDL_Renderer* Presenter = nullptr;
  SDL_Texture* Upload = nullptr;
  SDL_Surface* Out = nullptr;  // the window's pixels at the last present (SDL owns them)
  int OutW = 0, OutH = 0;      // their size then
  std::vector<int> MapX, MapY;  // the frame's pixel under each of theirs
  bool MustShow = true;  // the window's picture is stale or lost (exposed, resized)
  int SinceShown = 0;    // Flips since the window's picture was last presented
  int Width = 0, Height = 0;
  int Depth = 0, Hz = 0;
  bool Offscreen = false;
  bool VSync = false;
  int Generation = 0;  // advances whenever a renderer goes away
  // Software pacing of a window.
  int PaceTarget = 0, PaceLeftover = 0;
  // Where the last Flip put the frame in the window's output (bars around it).
  SDL_Rect Shown{0, 0, 0, 0};
};

// How a window's frame is drawn: by the window's renderer (on a GPU), or in memory
// by the software renderer as offscreen and scaled into the window's own pixels
// (where the driver rasterises on the CPU anyway). Auto chooses by the driver.
enum class TWindowRaster { Auto, Renderer, Memory };
void SetWindowRaster(TWindowRaster how);  // tests; Auto after ResetGraphics
// Tests: stands in for the step that makes a window's pixels writable (locking them
// where SDL needs it), false when they cannot be written; nullptr (and ResetGraphics)
// gives back SDL's own.
void SetWindowPixelsLock(bool (*lock)(SDL_Surface*));
// True when the window renderer's driver draws on the CPU: SDL's own software
// renderer, or OpenGL whose GL_RENDERER names a software rasteriser.
bool IsSoftwareDriver(const std::string& sdlRenderer, const std::string& glRenderer);

// The largest rectangle of the frame's shape centred in an output of outW x outH.
SDL_Rect LetterboxRect(int outW, int outH, int frameW, int frameH);
// The renderer's real output size in pixels, whatever target is set.
bool OutputSize(SDL_Renderer* r, int& w, int& h);
// The window point (x, y) as a frame pixel, through the rectangle of the last Flip
// (or of the present output before the first), clamped to the frame.
void WindowToFrame(SDL_Window* w, int& x, int& y);

struct TDrawState {
  int R = 255, G = 255, B = 255;
  float Alpha = 1.0f;
  int Blend = ALPHABLEND;
  float ScaleX = 1.0f, ScaleY = 1.0f;
  float Rotation = 0.0f;
  float OriginX = 0.0f, OriginY = 0.0f;
  int VX = 0, VY = 0, VW = 0, VH = 0;  // viewport; VW < 0 means the whole surface
  bool FullViewport = true;
  int ClsR = 0, ClsG = 0, ClsB = 0;
  bool Shaded = false;
  TShade Shade;
};

TSurface& Surface();
TDrawState& State();
void ResetState();

// Rounds a drawing coordinate to a pixel (half up), the same in both renderers.
inline int Pix(float v) {
  float f = v + 0.5f;
  int i = int(f);
  return (float(i) > f) ? i - 1 : i;
}
inline uint8_t AlphaByte(float a) {
  if (!(a > 0.0f)) return 0;
  if (a >= 1.0f) return 255;
  return uint8_t(a * 255.0f + 0.5f);
}

// Applies the viewport to the renderer (after a surface or render target change).
void ApplyClip();
// False when nothing can be drawn (no surface, empty viewport).
bool CanDraw();
// Sets the renderer's draw colour and blend mode from the drawing state; false
// when the state draws nothing (mask blending below half alpha).
bool PrepareShapeDraw();
// The texture of one frame (made on first use); nullptr when it can't be made.
SDL_Texture* FrameTexture(TImage& img, int frame, bool mask);
// One frame smoothly stretched to w x h as SDL's software renderer stretches a
// filtered texture, kept until the frame changes or is drawn at another size, and
// while frames draw it. nullptr when it cannot be made: SDL then stretches it for that
// draw alone.
SDL_Surface* StretchedFrame(TImage& img, int frame, int w, int h);
// The bytes past which making a stretch first lets go of those the frame being drawn
// has not drawn (yet): one frame's worth. What the frame has drawn is kept whatever
// its size, so a stretch drawn every frame, larger than the bound (the menu's
// foreground, twice the frame's width), is made once and not at each draw.
constexpr std::size_t KEPT_STRETCH_LIMIT = std::size_t(800) * 600 * 4;
// At each Flip, after the frame is drawn: lets go of every stretch that frame did not
// draw (its screen closed, or the picture moved on to another size).
void ReleaseIdleStretches();
// The bytes the kept stretches take now (tests).
std::size_t KeptStretchBytes();
// Reads the current frame's pixels into a pixmap (alpha forced opaque); the
// region may lie partly outside the surface (those pixels are 0).
PixmapPtr ReadFramePixels(int x, int y, int w, int h);

// Draws one frame of an image with the whole drawing state, at (x, y) plus an
// extra scale (DrawImageRect); the image's handle sits on (x, y).
void DrawFrame(TImage& img, int frame, float x, float y, float extraSX, float extraSY);

// Recording: true while drawing calls are kept instead of rasterised.
extern bool g_Recording;
// Keeps one call with the present drawing state.
void Record(TDrawCall&& call);
// The same for a picture (IMAGE, or IMAGE_RECT of w x h), without a call to move.
void RecordImage(TDrawCall::TKind kind, const ImagePtr& img, int frame, float x, float y,
                 float w = 0, float h = 0);

// Deferred frames (a window drawn in memory): each frame's calls are kept and
// rasterised at Flip, and not at all when they repeat the last frame's.
void BeginDeferring();
void EndDeferring();
bool Deferring();
// Lazy frames (offscreen): the calls are kept as when deferring, and rasterised only
// when the frame buffer is read or an image they draw is about to change; those a
// clear of the whole surface covers are dropped unseen. EndDeferring ends them.
void BeginLazyFrames();
bool LazyFrames();
// Rasterises the calls kept so far: before the frame buffer is read.
void FlushDeferred();
// Before an image's pixels or handle change: the calls kept so far are drawn with
// the old ones, and this frame is never taken for the last one.
void ImageChanging();
// Before a picture loaded from a file is decoded: as ImageChanging, except that lazy
// frames need nothing (no call they keep draws a picture still waiting).
void ImageDecoding();
// At Flip: rasterises the frame's calls unless they repeat the last frame's over a
// frame buffer they leave as it is; true when the frame buffer may have changed.
bool FinishDeferredFrame();
int DeferredRasters();  // frames rasterised so far (tests)

// Checks a PNG as LoadPixmapPNG does before it decodes (its chunks, its header, its
// size) and gives its size; false, with LastError set, when it would be refused.
bool CheckPng(const uint8_t* data, std::size_t size, int& w, int& h);

void ResetImages();
void ResetFonts();
void DropScratch();  // before the renderer goes

extern std::string LastError;

}  // namespace gfx
}  // namespace plat
