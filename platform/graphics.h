// 2D drawing: pixmaps, images and strips, image fonts, the drawing state and the
// 800 x 600 surface (a window through SDL2's OpenGL renderer, or an RGBA frame in
// memory drawn by the software renderer: headless, and in a window where OpenGL
// itself draws on the CPU).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace plat {

// ---- Pixmaps: CPU pixel buffers, 0xAARRGGBB per pixel ----
class TPixmap {
 public:
  // Guard: a negative size from a bad file or caller would ask for an enormous
  // buffer; it makes an empty pixmap instead.
  TPixmap(int w, int h)
      : Width(w > 0 && h > 0 ? w : 0),
        Height(w > 0 && h > 0 ? h : 0),
        Pixels(std::size_t(Width) * std::size_t(Height), 0u) {}
  int Width, Height;
  std::vector<uint32_t> Pixels;
  uint32_t ReadPixel(int x, int y) const;        // 0 outside
  void WritePixel(int x, int y, uint32_t argb);  // ignored outside
  std::shared_ptr<TPixmap> Copy() const;
  std::shared_ptr<TPixmap> Window(int x, int y, int w, int h) const;  // a copied region
};
using PixmapPtr = std::shared_ptr<TPixmap>;
PixmapPtr CreatePixmap(int w, int h);  // nullptr for a size below 1 or too large
// The largest pixmap or image frame side accepted from files and callers.
constexpr int MAX_PIXMAP_SIDE = 16384;
uint32_t ReadPixel(const PixmapPtr& p, int x, int y);
void WritePixel(const PixmapPtr& p, int x, int y, uint32_t argb);
PixmapPtr LoadPixmap(const std::string& url);  // PNG; nullptr on failure
PixmapPtr LoadPixmap(TStream& s);
PixmapPtr LoadPixmapPNG(const uint8_t* data, std::size_t size);
// Only a PNG of exactly w x h, refused before anything is decoded.
PixmapPtr LoadPixmapSized(const std::string& url, int w, int h);
// The most bytes LoadPixmapSized reads for a w x h picture: its rows stored without
// compression, with room for the framing of the chunks and blocks.
int64_t SizedPictureBound(int w, int h);
// Written to a staging file next to `path`, then renamed into place.
bool SavePixmapPNG(const PixmapPtr& p, const std::string& path, int compression = 5);
bool SavePixmapPNG(const PixmapPtr& p, TStream& s, int compression = 5);
// Why the last load or save of the drawing layer failed ("" after a success).
const std::string& LastGraphicsError();

// ---- Images: drawable, possibly several frames of equal size ----
// FILTEREDIMAGE smooths scaled and rotated drawing; the others are accepted and kept.
enum { MASKEDIMAGE = 0x1, FILTEREDIMAGE = 0x2, MIPMAPPEDIMAGE = 0x4, DYNAMICIMAGE = 0x8 };
// Flags used when a loader is given -1.
constexpr int DEFAULT_IMAGE_FLAGS = MASKEDIMAGE | FILTEREDIMAGE;

// The frames of an image. A picture loaded from a file is checked when it is loaded
// (its header, its size, its chunks) but decoded only when its frames are first used
// (drawn, locked, read): most of the pictures start-up loads are not shown for a long
// while, and decoding them all at once was most of start-up's time. Their number is
// known without decoding. A picture that fails to decode then is named once on the
// standard error stream and keeps its frames, fully transparent.
class TFrameList {
 public:
  struct TPending;  // the file's bytes and how to cut them (graphics_image.cpp)

  std::size_t size() const { return pending_ ? count_ : frames_.size(); }
  bool empty() const { return size() == 0; }
  PixmapPtr& operator[](std::size_t i) { return Ready()[i]; }
  const PixmapPtr& operator[](std::size_t i) const { return Ready()[i]; }
  std::vector<PixmapPtr>::iterator begin() { return Ready().begin(); }
  std::vector<PixmapPtr>::iterator end() { return Ready().end(); }
  void push_back(PixmapPtr p) { Ready().push_back(std::move(p)); }
  void reserve(std::size_t n) { frames_.reserve(n); }
  // The frames, decoded first when they wait for it.
  std::vector<PixmapPtr>& Ready() const;
  bool Waiting() const { return pending_ != nullptr; }
  // The file's pixel data could not be decoded: the frames are blank.
  bool Damaged() const { return damaged_; }
  void SetPending(std::shared_ptr<TPending> pending, std::size_t count);

 private:
  mutable std::vector<PixmapPtr> frames_;
  mutable std::shared_ptr<TPending> pending_;
  mutable bool damaged_ = false;
  std::size_t count_ = 0;
};

class TImage {
 public:
  int Width = 0, Height = 0;       // one frame
  float HandleX = 0, HandleY = 0;  // the pixel placed on the drawing position
  int Flags = 0;
  TFrameList Frames;
  int FrameCount() const { return int(Frames.size()); }
  // Renderer-side cache, rebuilt when the surface changes.
  struct Cache;
  std::shared_ptr<Cache> Tex;
  ~TImage();
};
using ImagePtr = std::shared_ptr<TImage>;
void AutoMidHandle(bool on);  // new images get a centred handle
ImagePtr LoadImage(const std::string& url, int flags = -1);
ImagePtr LoadImage(const PixmapPtr& pixmap, int flags = -1);
// A strip: frames of cellW x cellH read left to right, top to bottom.
ImagePtr LoadAnimImage(const std::string& url, int cellW, int cellH, int first, int count,
                       int flags = -1);
ImagePtr LoadAnimImage(const PixmapPtr& pixmap, int cellW, int cellH, int first, int count,
                       int flags = -1);
ImagePtr CreateImage(int w, int h, int frames = 1, int flags = -1);
void SetImageHandle(const ImagePtr& img, float x, float y);
void MidHandleImage(const ImagePtr& img);
int ImageWidth(const ImagePtr& img);
int ImageHeight(const ImagePtr& img);
// Decodes a picture loaded from a file now, when it still waits to be decoded, and
// makes the textures its drawing needs. False when there is no image or its pixel data
// could not be decoded (it then draws nothing).
bool ReadyImage(const ImagePtr& img);
PixmapPtr LockImage(const ImagePtr& img, int frame = 0);  // edits show after UnlockImage
void UnlockImage(const ImagePtr& img, int frame = 0);

// ---- Image fonts (FreeType) ----
// A TrueType face rendered at a pixel size; each byte of a text is one character
// (Latin-1). A size the face can't take steps down until one fits; nullptr for
// a size below 1 or bytes that are not a font.
class TImageFont;
using FontPtr = std::shared_ptr<TImageFont>;
FontPtr LoadImageFont(const std::string& url, int size, bool smooth = true);
FontPtr LoadImageFont(const std::vector<uint8_t>& ttfBytes, int size, bool smooth = true);
int FontHeight(const FontPtr& font);  // line height in pixels
int FontAscender(const FontPtr& font);
int FontDescender(const FontPtr& font);  // negative below the baseline
// With no font selected DrawText and the measures use the default face; with
// neither, DrawText draws nothing and the measures are 0.
void SetImageFont(const FontPtr& font);
FontPtr GetImageFont();
// The drawing layer's built-in face, used while no font is selected.
void SetDefaultFont(const FontPtr& font);
FontPtr GetDefaultFont();
// The text's top-left at (x, y), in the current colour, alpha, blend, scale and rotation.
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);   // the sum of the characters' advances
int TextHeight(const std::string& text);  // the font's line height

// ---- Drawing state ----
enum { MASKBLEND = 1, SOLIDBLEND = 2, ALPHABLEND = 3, LIGHTBLEND = 4, SHADEBLEND = 5 };
void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetClsColor(int r, int g, int b);
void SetAlpha(float a);
float GetAlpha();
void SetBlend(int mode);
int GetBlend();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetRotation(float degrees);  // clockwise on the screen
float GetRotation();
void SetOrigin(float x, float y);
void SetViewport(int x, int y, int w, int h);
void GetViewport(int& x, int& y, int& w, int& h);
void ResetDrawState();  // colour white, alpha 1, alpha blend, scale 1, rotation 0, full viewport
// A colour that changes across a picture, used by DrawImage in place of the colour of
// SetColor while set: Mid at the middle of a diamond of HalfW x HalfH about (CX, CY)
// (surface pixels), each point's own colour at that point, mixed straight in between.
// HalfH 0 mixes across only (left, middle, right), the same down the whole picture.
// Other drawing, a scaled or turned picture and a recording's colour keep SetColor's.
struct TShade {
  float CX = 0, CY = 0, HalfW = 0, HalfH = 0;
  int Mid[3] = {255, 255, 255}, Left[3] = {255, 255, 255}, Right[3] = {255, 255, 255},
      Top[3] = {255, 255, 255}, Bottom[3] = {255, 255, 255};
  bool operator==(const TShade& o) const;
  // The colour at surface pixel (px, py), each channel 0 to 255.
  void At(int px, int py, int out[3]) const;
};
void SetShade(const TShade& shade);
void ClearShade();
bool Shaded();

// ---- Drawing ----
void Cls();
void DrawImage(const ImagePtr& img, float x, float y, int frame = 0);
void DrawImageRect(const ImagePtr& img, float x, float y, float w, float h, int frame = 0);
void DrawRect(float x, float y, float w, float h);
void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel = true);
void Plot(float x, float y);
void DrawOval(float x, float y, float w, float h);
void DrawPixmap(const PixmapPtr& p, int x, int y);
PixmapPtr GrabPixmap(int x, int y, int w, int h);
void GrabImage(const ImagePtr& img, int x, int y, int frame = 0);
// Pixel-exact test on the frames' alpha.
bool ImagesCollide(const ImagePtr& a, int ax, int ay, int aframe, const ImagePtr& b, int bx, int by,
                   int bframe);

// ---- Recording ----
// While recording, every drawing call is kept with the drawing state it was made in
// and nothing is rasterised (measuring the game's own drawing work, and tests of what
// a frame draws). A replay makes the same calls with the same state.
struct TDrawCall {
  enum TKind { CLS, IMAGE, IMAGE_RECT, RECT, LINE, PLOT, OVAL, PIXMAP, TEXT } Kind = CLS;
  ImagePtr Img;
  PixmapPtr Pix;
  FontPtr Font;
  std::string Text;
  int Frame = 0;
  float X = 0, Y = 0, X2 = 0, Y2 = 0;  // second point, or width and height
  bool LastPixel = true;
  int R = 255, G = 255, B = 255, ClsR = 0, ClsG = 0, ClsB = 0;
  float Alpha = 1;
  int Blend = ALPHABLEND;
  float ScaleX = 1, ScaleY = 1, Rotation = 0, OriginX = 0, OriginY = 0;
  int VX = 0, VY = 0, VW = -1, VH = -1;  // VW < 0: the whole surface
  bool Shaded = false;  // Shade in place of R, G, B for a picture
  TShade Shade;
};
void StartRecording();  // forgets any earlier record
std::vector<TDrawCall> StopRecording();
bool IsRecording();
// Makes the recorded calls with their state through the ordinary drawing calls.
void ReplayDrawCalls(const std::vector<TDrawCall>& calls);

// ---- Surface ----
// depth 0 opens a window, otherwise the full screen; hz 0 means no pacing.
bool Graphics(int width, int height, int depth = 0, int hz = 60);
void EndGraphics();
bool GraphicsOpen();
int GraphicsWidth();
int GraphicsHeight();
// Ends a frame: shows it, paces it, then runs the harness (input script, virtual
// clock, screenshots, frame limit) and polls the system's events.
// sync -1: default (vertical blank in full screen, software timer in a window).
void Flip(int sync = -1);
int FlipCount();  // calls of Flip since start (or the last ResetGraphics)
void AppTitle(const std::string& title);
void ShowMouse();
void HideMouse();
bool IsOffscreen();
// The last frame shown (offscreen: the frame buffer), as a pixmap.
PixmapPtr GrabFrame();
bool SaveScreenshot(const std::string& path);
// Tests: force the offscreen surface and forget surface state.
void UseOffscreen(bool on);
void ResetGraphics();

}  // namespace plat
