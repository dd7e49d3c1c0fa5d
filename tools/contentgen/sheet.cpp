/*
 * Draws two kinds of overview page and saves them as PNG. The contact sheet loads each asset's
 * picture, has Layout turn it into a tile of labelled frames, places the tiles on shelves and only
 * then makes the page, since its height depends on where the last shelf ends. The screens sheet
 * sorts a folder's PNG names and fills a fixed grid of four columns.
 */
#include "sheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "pngio.h"
#include "text.h"

namespace cg {

namespace {
const int kPage = 2400;

struct Entry {
  Canvas tile;
  std::string title;
};

Entry Layout(const Asset& a, const Canvas& img, const ImageRegistry& reg) {
  Entry e;
  // A frame size of 0 means the whole picture is one frame.
  int fw = a.FrameW ? a.FrameW : img.W, fh = a.FrameH ? a.FrameH : img.H;
  int frames = a.Kind == "strip" ? a.Frames : 1;
  int cols = frames;
  if (frames >= 64 && frames % 8 == 0)
    cols = frames / 8;  // one row per facing
  else if (frames > 20)
    cols = std::max(1, std::min(frames, 24));
  int rows = (frames + cols - 1) / cols;
  bool labels = frames > 1 && fw >= 40;
  int lab = labels ? 12 : 0;
  float scale = 1;
  int gw = cols * (fw + 2);
  // The sum includes the 2 pixel gap round each frame. Twelve columns of 300 pixel frames need
  // 3624, so the scale becomes 2380 / 3624, about 0.66.
  if (gw > kPage - 20) scale = float(kPage - 20) / gw;
  if (frames == 1 && std::max(fw, fh) > 420) scale = std::min(scale, 420.0f / std::max(fw, fh));
  int cw = int(std::ceil((fw + 2) * scale)), ch = int(std::ceil((fh + 2) * scale)) + lab;
  e.tile = Canvas(std::max(cols * cw, 140), rows * ch);
  for (int i = 0; i < frames; ++i) {
    int cx = (i % cols) * cw, cy = (i / cols) * ch;
    // A strip may wrap over several rows in its picture. With 100 pixel frames in a picture 400
    // wide, frame 5 starts at 500, which gives x 100 in the second row; this relies on the width
    // being a whole number of frames.
    Canvas f = img.Crop(i * fw % std::max(1, img.W), (i * fw / std::max(1, img.W)) * fh, fw, fh);
    // A checker shows what is transparent.
    for (int y = 0; y < int(fh * scale) + 1; ++y)
      for (int x = 0; x < int(fw * scale) + 1; ++x)
        e.tile.Set(cx + 1 + x, cy + 1 + y, ((x / 6 + y / 6) & 1) ? C(70, 74, 78) : C(58, 62, 66));
    if (scale == 1)
      e.tile.Blit(f, cx + 1, cy + 1);
    else
      e.tile.BlitScaled(f, float(cx + 1), float(cy + 1), scale, scale);
    if (labels) {
      std::string l = std::to_string(i);
      std::string extra = reg.FrameLabel(a.Name, i);
      if (!extra.empty()) l += " " + extra;
      DrawString(e.tile, Face::Text, 9, float(cx + 1), float(cy + ch - lab), l, C(200, 200, 190),
                 false);
    }
  }
  e.title = a.Name + "  " + std::to_string(img.W) + "x" + std::to_string(img.H) +
            (frames > 1 ? "  " + std::to_string(frames) + " x " + std::to_string(fw) + "x" +
                              std::to_string(fh)
                        : "");
  return e;
}
}  // namespace

bool DrawContactSheet(const std::vector<Asset>& pictures, const std::string& gfxDir,
                      const ImageRegistry& reg, const std::string& outPath) {
  std::vector<Entry> entries;
  for (const Asset& a : pictures) {
    Canvas img;
    // A picture that cannot be loaded is left off the sheet and does not fail it.
    if (!LoadPng(gfxDir + "/" + OutputName(a), img)) continue;
    entries.push_back(Layout(a, img, reg));
  }
  // Shelf packing: left to right, a new shelf when the page is full.
  struct Place {
    int x, y;
  };
  std::vector<Place> at;
  int x = 10, y = 40, shelf = 0;
  for (auto& e : entries) {
    int w = std::max(e.tile.W, StringWidth(Face::Text, 11, e.title)) + 14, h = e.tile.H + 20;
    // The test on x keeps a tile wider than the page from opening a new shelf when it already
    // stands first on one.
    if (x + w > kPage && x > 10) {
      x = 10;
      y += shelf;
      shelf = 0;
    }
    at.push_back({x, y});
    x += w;
    shelf = std::max(shelf, h);
  }
  Canvas page(kPage, y + shelf + 10);
  page.Clear(C(30, 32, 36));
  DrawString(page, Face::Text, 20, 10, 8, "Quendral Book 1 - contact sheet of every picture",
             C(240, 230, 200));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    page.Blit(entries[i].tile, at[i].x, at[i].y);
    DrawString(page, Face::Text, 11, float(at[i].x), float(at[i].y + entries[i].tile.H + 3),
               entries[i].title, C(250, 220, 150), false);
  }
  return SavePng(page, outPath);
}

bool DrawScreensSheet(const std::string& dir, const std::string& outPath) {
  std::vector<std::string> names;
  std::error_code ec;
  // With ec passed, a folder that cannot be opened gives an empty list instead of an exception,
  // and the page then holds only its title.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".png") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  const int cols = 4, cw = 400, ch = 300, pad = 12, lab = 20;
  const int rows = (int(names.size()) + cols - 1) / cols;
  Canvas page(cols * (cw + pad) + pad, 44 + std::max(1, rows) * (ch + lab + pad));
  page.Clear(C(30, 32, 36));
  DrawString(page, Face::Text, 20, 10, 8, "Quendral Book 1 - every screen, played headless",
             C(240, 230, 200));
  for (std::size_t i = 0; i < names.size(); ++i) {
    Canvas shot;
    if (!LoadPng(dir + "/" + names[i] + ".png", shot)) continue;
    // Shot 5 falls in column 1, row 1: x is 12 + 412 = 424 and y is 44 + 332 = 376. A shot that
    // fails to load leaves its cell empty, as places follow the index.
    const int x = pad + int(i % cols) * (cw + pad), y = 44 + int(i / cols) * (ch + lab + pad);
    page.BlitScaled(shot, float(x), float(y), float(cw) / float(std::max(1, shot.W)),
                    float(ch) / float(std::max(1, shot.H)));
    DrawString(page, Face::Text, 13, float(x), float(y + ch + 3), names[i], C(250, 220, 150),
               false);
  }
  return SavePng(page, outPath);
}

}  // namespace cg
