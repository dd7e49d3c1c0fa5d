// Images: frames cut from pixmaps, handles, textures per surface, collisions.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gfx_internal.h"

namespace plat {

namespace {

bool g_AutoMid = false;

int ResolveFlags(int flags) {
  return flags == -1 ? DEFAULT_IMAGE_FLAGS : flags;
}

ImagePtr MakeImage(int w, int h, int flags) {
  auto img = std::make_shared<TImage>();
  img->Width = w;
  img->Height = h;
  img->Flags = ResolveFlags(flags);
  if (g_AutoMid) {
    img->HandleX = float(w) * 0.5f;
    img->HandleY = float(h) * 0.5f;
  }
  return img;
}

void Invalidate(TImage& img, int frame) {
  if (!img.Tex) return;
  auto& c = *img.Tex;
  if (frame >= 0) c.DropStretched(std::size_t(frame));
  if (c.Generation != gfx::Surface().Generation) return;
  for (auto* list : {&c.Tex, &c.Mask}) {
    if (frame >= 0 && std::size_t(frame) < list->size() && (*list)[std::size_t(frame)]) {
      SDL_DestroyTexture((*list)[std::size_t(frame)]);
      (*list)[std::size_t(frame)] = nullptr;
    }
  }
}

// The cells of a strip must lie on the sheet.
bool CellsFit(int sheetW, int sheetH, int cellW, int cellH, int first, int count) {
  // Guard: a strip asking for cells the sheet doesn't have (a wrong cell size or
  // count in the data) fails here instead of reading past the sheet later.
  if (cellW < 1 || cellH < 1 || first < 0 || count < 1 || cellW > sheetW || cellH > sheetH) {
    gfx::LastError = "bad cell size or count for the sheet";
    return false;
  }
  const int across = sheetW / cellW;
  const int down = sheetH / cellH;
  if (int64_t(first) + count > int64_t(across) * down) {
    gfx::LastError = "the sheet holds fewer cells than asked for";
    return false;
  }
  return true;
}

void CutCells(const TPixmap& sheet, int cellW, int cellH, int first, int count,
              std::vector<PixmapPtr>& out) {
  const int across = sheet.Width / cellW;
  out.reserve(out.size() + std::size_t(count));
  for (int n = first; n < first + count; ++n)
    out.push_back(sheet.Window((n % across) * cellW, (n / across) * cellH, cellW, cellH));
}

}  // namespace

// A picture read and checked, waiting to be decoded.
struct TFrameList::TPending {
  std::string Url;
  std::vector<uint8_t> Png;
  int Width = 0, Height = 0;            // the whole picture
  int CellW = 0, CellH = 0, First = 0;  // a strip's cells; CellW 0 for one frame
};

void TFrameList::SetPending(std::shared_ptr<TPending> pending, std::size_t count) {
  frames_.clear();
  damaged_ = false;
  pending_ = std::move(pending);
  count_ = count;
}

std::vector<PixmapPtr>& TFrameList::Ready() const {
  if (!pending_) return frames_;
  // Taken first: anything the decoding below draws sees no frames rather than decoding
  // this picture a second time.
  const std::shared_ptr<TPending> p = std::move(pending_);
  pending_.reset();
  // The image's pixels change now, from none to the picture's: the frame being kept
  // must not be taken for a repeat of the last one.
  gfx::ImageDecoding();
  const std::string keepError = gfx::LastError;
  const PixmapPtr sheet = LoadPixmapPNG(p->Png.data(), p->Png.size());
  const int w = p->CellW ? p->CellW : p->Width, h = p->CellW ? p->CellH : p->Height;
  frames_.clear();
  if (sheet && sheet->Width == p->Width && sheet->Height == p->Height) {
    if (p->CellW)
      CutCells(*sheet, p->CellW, p->CellH, p->First, int(count_), frames_);
    else
      frames_.push_back(sheet);
  } else {
    // Guard: the file passed every check when it was loaded but its pixel data is
    // damaged; the image keeps its size and frames, drawing nothing, and says why.
    std::fprintf(stderr, "The picture %s cannot be decoded: %s\n", p->Url.c_str(),
                 sheet ? "its size changed" : gfx::LastError.c_str());
    for (std::size_t i = 0; i < count_; ++i) frames_.push_back(std::make_shared<TPixmap>(w, h));
    damaged_ = true;
  }
  gfx::LastError = keepError;
  return frames_;
}

void TImage::Cache::Clear() {
  // Textures of a renderer that has gone were freed with it.
  if (Generation == gfx::Surface().Generation && gfx::Surface().Renderer) {
    for (SDL_Texture* t : Tex)
      if (t) SDL_DestroyTexture(t);
    for (SDL_Texture* t : Mask)
      if (t) SDL_DestroyTexture(t);
  }
  Tex.clear();
  Mask.clear();
  for (std::size_t i = 0; i < Stretched.size(); ++i) DropStretched(i);
  Stretched.clear();
}

namespace gfx {
namespace {
// The caches that keep a stretch, the frame being drawn and the bytes kept.
std::vector<TImage::Cache*> g_Stretching;
int g_StretchFrame = 0;
std::size_t g_StretchBytes = 0;

std::size_t Bytes(int w, int h) {
  return std::size_t(w) * std::size_t(h) * 4;
}
}  // namespace
}  // namespace gfx

void TImage::Cache::DropStretched(std::size_t frame) {
  if (frame >= Stretched.size()) return;
  TStretched& st = Stretched[frame];
  if (st.Pixels) gfx::g_StretchBytes -= gfx::Bytes(st.W, st.H);
  SDL_FreeSurface(st.Pixels);
  st = TStretched{};
}

TImage::Cache::~Cache() {
  Clear();
  if (Listed) std::erase(gfx::g_Stretching, this);
}

TImage::~TImage() = default;

void AutoMidHandle(bool on) {
  g_AutoMid = on;
}

namespace gfx {

// Lets go of every kept stretch last drawn before the given frame.
static void DropStretchesBut(int frame) {
  std::erase_if(g_Stretching, [frame](TImage::Cache* c) {
    bool any = false;
    for (std::size_t i = 0; i < c->Stretched.size(); ++i) {
      if (!c->Stretched[i].Pixels) continue;
      if (c->Stretched[i].Drawn != frame)
        c->DropStretched(i);
      else
        any = true;
    }
    c->Listed = any;
    return !any;
  });
}

void ResetImages() {
  g_AutoMid = false;
}

SDL_Texture* FrameTexture(TImage& img, int frame, bool mask) {
  TSurface& surf = Surface();
  if (!surf.Renderer || frame < 0 || frame >= img.FrameCount() || !img.Frames[std::size_t(frame)])
    return nullptr;
  if (!img.Tex) img.Tex = std::make_shared<TImage::Cache>();
  TImage::Cache& c = *img.Tex;
  if (c.Generation != surf.Generation) {
    c.Clear();
    c.Generation = surf.Generation;
  }
  auto& list = mask ? c.Mask : c.Tex;
  if (list.size() < img.Frames.size()) list.resize(img.Frames.size(), nullptr);
  SDL_Texture*& tex = list[std::size_t(frame)];
  if (tex) return tex;
  const TPixmap& pix = *img.Frames[std::size_t(frame)];
  if (pix.Width < 1 || pix.Height < 1) return nullptr;
  tex = SDL_CreateTexture(surf.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          pix.Width, pix.Height);
  if (!tex) return nullptr;
  if (mask) {
    // Mask blending draws a texel whole or not at all.
    std::vector<uint32_t> hard(pix.Pixels);
    for (uint32_t& p : hard) p = (p >> 24) >= 128 ? (p | 0xFF000000u) : 0u;
    SDL_UpdateTexture(tex, nullptr, hard.data(), pix.Width * 4);
  } else {
    SDL_UpdateTexture(tex, nullptr, pix.Pixels.data(), pix.Width * 4);
  }
  SDL_SetTextureScaleMode(tex,
                          (img.Flags & FILTEREDIMAGE) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return tex;
}

SDL_Surface* StretchedFrame(TImage& img, int frame, int w, int h) {
  if (frame < 0 || frame >= img.FrameCount() || !img.Frames[std::size_t(frame)] || w < 1 || h < 1)
    return nullptr;
  const PixmapPtr& frameRef = img.Frames[std::size_t(frame)];
  const TPixmap& pix = *frameRef;
  if (pix.Width < 1 || pix.Height < 1) return nullptr;
  if (!img.Tex) img.Tex = std::make_shared<TImage::Cache>();
  TImage::Cache& c = *img.Tex;
  if (c.Stretched.size() < img.Frames.size()) c.Stretched.resize(img.Frames.size());
  TImage::Cache::TStretched& st = c.Stretched[std::size_t(frame)];
  if (st.Pixels && st.From == frameRef && st.W == w && st.H == h) {
    st.Drawn = g_StretchFrame;
    return st.Pixels;
  }
  c.DropStretched(std::size_t(frame));
  // Guard: past the bound a new stretch used to be refused and made again at every draw,
  // so the menu's foreground, drawn twice a frame, was stretched twice a frame and the
  // menu cost double; keeping every stretch instead would hold the last screen's beside
  // the new one's. Over the bound, what this frame has not drawn yet goes first: the last
  // screen's stretches (the title's, at the menu's first frame) are not held beside the
  // new screen's. What this frame drew stays, whatever its size: a stretch drawn every
  // frame (the menu's foreground) is made once, not at each draw.
  if (g_StretchBytes + Bytes(w, h) > KEPT_STRETCH_LIMIT) DropStretchesBut(g_StretchFrame);
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(pix.Pixels.data()), pix.Width, pix.Height, 32, pix.Width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
    st = TImage::Cache::TStretched{frameRef, w, h, to, g_StretchFrame};
    g_StretchBytes += Bytes(w, h);
    to = nullptr;
    if (!c.Listed) {
      g_Stretching.push_back(&c);
      c.Listed = true;
    }
  }
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  return st.Pixels;
}

void ReleaseIdleStretches() {
  DropStretchesBut(g_StretchFrame);
  ++g_StretchFrame;
}

std::size_t KeptStretchBytes() {
  return g_StretchBytes;
}

}  // namespace gfx

ImagePtr LoadImage(const PixmapPtr& pixmap, int flags) {
  if (!pixmap || pixmap->Width < 1 || pixmap->Height < 1) {
    gfx::LastError = "no pixmap";
    return nullptr;
  }
  ImagePtr img = MakeImage(pixmap->Width, pixmap->Height, flags);
  img->Frames.push_back(pixmap->Copy());  // later edits of the pixmap don't show through
  return img;
}

namespace {

// The file read whole and checked as a decode would check it; nullptr (with LastError
// set) when it would be refused.
std::shared_ptr<TFrameList::TPending> ReadPicture(const std::string& url) {
  StreamPtr s = ReadStream(url);
  if (!s) {
    gfx::LastError = "can't open " + url;
    return nullptr;
  }
  auto p = std::make_shared<TFrameList::TPending>();
  try {
    if (!ReadAll(*s, gfx::MAX_PICTURE_FILE_BYTES, p->Png)) {
      gfx::LastError = url + " is too large to be a picture";
      return nullptr;
    }
  } catch (const std::exception& e) {
    gfx::LastError = e.what();
    return nullptr;
  }
  if (!gfx::CheckPng(p->Png.data(), p->Png.size(), p->Width, p->Height)) return nullptr;
  p->Url = url;
  gfx::LastError.clear();
  return p;
}

}  // namespace

ImagePtr LoadImage(const std::string& url, int flags) {
  std::shared_ptr<TFrameList::TPending> p = ReadPicture(url);
  if (!p) return nullptr;
  ImagePtr img = MakeImage(p->Width, p->Height, flags);
  img->Frames.SetPending(std::move(p), 1);
  return img;
}

ImagePtr LoadAnimImage(const PixmapPtr& pixmap, int cellW, int cellH, int first, int count,
                       int flags) {
  if (!pixmap) {
    gfx::LastError = "no pixmap";
    return nullptr;
  }
  if (!CellsFit(pixmap->Width, pixmap->Height, cellW, cellH, first, count)) return nullptr;
  ImagePtr img = MakeImage(cellW, cellH, flags);
  std::vector<PixmapPtr> frames;
  CutCells(*pixmap, cellW, cellH, first, count, frames);
  for (PixmapPtr& f : frames) img->Frames.push_back(std::move(f));
  gfx::LastError.clear();
  return img;
}

ImagePtr LoadAnimImage(const std::string& url, int cellW, int cellH, int first, int count,
                       int flags) {
  std::shared_ptr<TFrameList::TPending> p = ReadPicture(url);
  if (!p) return nullptr;
  if (!CellsFit(p->Width, p->Height, cellW, cellH, first, count)) return nullptr;
  p->CellW = cellW;
  p->CellH = cellH;
  p->First = first;
  ImagePtr img = MakeImage(cellW, cellH, flags);
  img->Frames.SetPending(std::move(p), std::size_t(count));
  return img;
}

ImagePtr CreateImage(int w, int h, int frames, int flags) {
  if (w < 1 || h < 1 || w > MAX_PIXMAP_SIDE || h > MAX_PIXMAP_SIDE || frames < 1 || frames > 65536)
    return nullptr;
  ImagePtr img = MakeImage(w, h, flags);
  for (int i = 0; i < frames; ++i) img->Frames.push_back(std::make_shared<TPixmap>(w, h));
  return img;
}

void SetImageHandle(const ImagePtr& img, float x, float y) {
  if (!img) return;
  if (img->HandleX != x || img->HandleY != y) gfx::ImageChanging();
  img->HandleX = x;
  img->HandleY = y;
}

void MidHandleImage(const ImagePtr& img) {
  if (img) SetImageHandle(img, float(img->Width) * 0.5f, float(img->Height) * 0.5f);
}

int ImageWidth(const ImagePtr& img) {
  return img ? img->Width : 0;
}
int ImageHeight(const ImagePtr& img) {
  return img ? img->Height : 0;
}

bool ReadyImage(const ImagePtr& img) {
  if (!img) return false;
  img->Frames.Ready();
  // The textures scaled and turned drawing needs are made now as well.
  if (gfx::Surface().Renderer)
    for (int f = 0; f < img->FrameCount(); ++f) gfx::FrameTexture(*img, f, false);
  return !img->Frames.Damaged();
}

PixmapPtr LockImage(const ImagePtr& img, int frame) {
  if (!img || frame < 0 || frame >= img->FrameCount()) return nullptr;
  gfx::ImageChanging();
  return img->Frames[std::size_t(frame)];
}

void UnlockImage(const ImagePtr& img, int frame) {
  if (img) Invalidate(*img, frame);
}

void GrabImage(const ImagePtr& img, int x, int y, int frame) {
  if (!img || frame < 0 || frame >= img->FrameCount()) return;
  PixmapPtr p =
      gfx::ReadFramePixels(x - int(img->HandleX), y - int(img->HandleY), img->Width, img->Height);
  if (!p) return;
  img->Frames[std::size_t(frame)] = p;
  Invalidate(*img, frame);
}

bool ImagesCollide(const ImagePtr& a, int ax, int ay, int aframe, const ImagePtr& b, int bx, int by,
                   int bframe) {
  if (!a || !b || aframe < 0 || bframe < 0 || aframe >= a->FrameCount() ||
      bframe >= b->FrameCount())
    return false;
  const TPixmap& pa = *a->Frames[std::size_t(aframe)];
  const TPixmap& pb = *b->Frames[std::size_t(bframe)];
  // Top-left corners on the screen: the handle sits on the given position.
  int a0x = ax - int(std::floor(a->HandleX)), a0y = ay - int(std::floor(a->HandleY));
  int b0x = bx - int(std::floor(b->HandleX)), b0y = by - int(std::floor(b->HandleY));
  int x0 = std::max(a0x, b0x), y0 = std::max(a0y, b0y);
  int x1 = std::min(a0x + pa.Width, b0x + pb.Width),
      y1 = std::min(a0y + pa.Height, b0y + pb.Height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if ((pa.ReadPixel(x - a0x, y - a0y) >> 24) != 0 &&
          (pb.ReadPixel(x - b0x, y - b0y) >> 24) != 0)
        return true;
  return false;
}

}  // namespace plat
