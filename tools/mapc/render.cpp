/*
 * Draws parsed map data into one still picture, and sets several pictures out on a captioned
 * sheet. Tile art has to be loaded from a pak first, since the drawing looks up its frames by the
 * numbers stored in the map's cells. A map is painted at full size on a canvas, ground before
 * standing things, then cut to the wanted part and averaged down. Missing pictures travel as null
 * pointers and draw nothing, so the lookups need no error path.
 */
#include "tools/mapc/render.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "resources/pakfile.h"
#include "world/tile.h"

namespace {

// Rows step by 13, half the height of a 26 pixel ground tile, and odd rows shift by half a cell,
// so the diamonds interlock.
constexpr int kCellW = 52, kRowStep = 13, kOddShift = 26;
constexpr int kTop = 104;  // room above row 0 for the tallest pictures (trees)

// One sheet to load: its name in the pak, the size and number of its frames, and the member of the
// tile art that receives them.
struct TStrip {
  const char* name;
  int w, h, count;
  std::vector<plat::PixmapPtr> TTileArt::*frames;
};
const TStrip kStrips[] = {
    {"iso_tileset_base.png", 52, 26, 148, &TTileArt::Base},
    {"iso_tileset_base_decals.png", 52, 26, 192, &TTileArt::Base_Decal},
    {"iso_tileset_obj_a.png", 52, 52, 96, &TTileArt::Obj_A},
    {"iso_tileset_obj_b.png", 52, 78, 60, &TTileArt::Obj_B},
    {"iso_tileset_obj_c.png", 52, 78, 60, &TTileArt::Obj_C},
    {"iso_tileset_obj_decals.png", 52, 78, 60, &TTileArt::Obj_Decal},
    {"iso_trees.png", 52, 130, 5, &TTileArt::Trees},
    {"Water_Phase.png", 52, 26, 20, &TTileArt::Water},
    {"player.png", 52, 52, 216, &TTileArt::Player},
};

// Lays one 0xAARRGGBB pixel over another, with colour not premultiplied by alpha. Red 200 at alpha
// 128 over red 100 gives (200 * 128 + 100 * 127) / 255 = 150. The result keeps the greater alpha,
// so an opaque canvas stays opaque.
uint32_t Over(uint32_t dst, uint32_t src) {
  const uint32_t a = src >> 24;
  if (a == 0) return dst;
  if (a == 255) return src;
  auto mix = [a](uint32_t d, uint32_t s) { return (s * a + d * (255 - a)) / 255; };
  const uint32_t r = mix((dst >> 16) & 255, (src >> 16) & 255);
  const uint32_t g = mix((dst >> 8) & 255, (src >> 8) & 255);
  const uint32_t b = mix(dst & 255, src & 255);
  const uint32_t da = std::max(dst >> 24, a);
  return (da << 24) | (r << 16) | (g << 8) | b;
}

// Clips pixel by pixel, so a picture may hang over any edge of the canvas.
void Draw(plat::TPixmap& canvas, const plat::PixmapPtr& pic, int x, int y) {
  if (!pic) return;
  for (int py = 0; py < pic->Height; ++py) {
    const int cy = y + py;
    if (cy < 0 || cy >= canvas.Height) continue;
    for (int px = 0; px < pic->Width; ++px) {
      const int cx = x + px;
      if (cx < 0 || cx >= canvas.Width) continue;
      uint32_t& d = canvas.Pixels[std::size_t(cy) * std::size_t(canvas.Width) + std::size_t(cx)];
      d = Over(d, pic->Pixels[std::size_t(py) * std::size_t(pic->Width) + std::size_t(px)]);
    }
  }
}

// Returns a reference, so the fallback must be static to outlive the call. An index outside the
// strip gives that null picture.
const plat::PixmapPtr& Frame(const std::vector<plat::PixmapPtr>& strip, int index) {
  static const plat::PixmapPtr none;
  return index >= 0 && index < int(strip.size()) ? strip[std::size_t(index)] : none;
}

}  // namespace

// An object picture and how far above its cell it is drawn, as the map view does.
std::pair<plat::PixmapPtr, int> Object_Picture(const TTileArt& art, int obj) {
  // Tree numbers don't follow the sheet's order: object 251 takes frame 3, 253 takes frame 0.
  static const int kTreeFrames[] = {3, 4, 0, 1, 2};
  // Each lift is the picture's height less the 26 of a ground tile (52 - 26 here, 130 - 26 for
  // trees), which puts its bottom edge level with the cell's.
  if (obj >= 1 && obj <= 100) return {Frame(art.Obj_A, obj - 1), 26};
  if (obj >= 101 && obj <= 160) return {Frame(art.Obj_B, obj - 101), 52};
  if (obj >= 161 && obj <= 250) return {Frame(art.Obj_C, obj - 161), 52};
  if (obj >= 251 && obj <= 255) return {Frame(art.Trees, kTreeFrames[obj - 251]), 104};
  return {nullptr, 0};
}

namespace {

// Hostile creatures of the world's table: the beasts (but the peaceful giant) and the two
// hostile persons.
bool Hostile_Id(int id) {
  return (id <= 50 && id != 8) || id == 79 || id == 88;
}

// A 3 x 5 letter for each character the keys use; '#' marks a lit pixel.
const std::map<char, const char*>& Glyphs() {
  // Fifteen marks read row by row, three to a row: '1' is .#. then ##. then .#. then .#. then ###.
  // Letters are stored in lower case only, and the lookup lowers its text to match.
  static const std::map<char, const char*> g = {
      {'a', ".#.#.#####.##.#"}, {'b', "##.#.###.#.###."},  {'c', ".###..#..#...##"},
      {'d', "##.#.##.##.###."}, {'e', "####..##.#..###"},  {'f', "####..##.#..#.."},
      {'g', ".###..#.##.#.##"}, {'h', "#.##.#####.##.#"},  {'i', "###.#..#..#.###"},
      {'j', "..#..#..##.#.#."}, {'k', "#.##.###.#.##.#"},  {'l', "#..#..#..#..###"},
      {'m', "#.########.##.#"}, {'n', "##.#.##.##.##.#"},  {'o', ".#.#.##.##.#.#."},
      {'p', "##.#.###.#..#.."}, {'q', ".#.#.##.###..##"},  {'r', "##.#.###.#.##.#"},
      {'s', ".###...#...###."}, {'t', "###.#..#..#..#."},  {'u', "#.##.##.##.####"},
      {'v', "#.##.##.##.#.#."}, {'w', "#.##.########.#"},  {'x', "#.##.#.#.#.##.#"},
      {'y', "#.##.#.#..#..#."}, {'z', "###..#.#.#..###"},  {'0', "####.##.##.####"},
      {'1', ".#.##..#..#.###"}, {'2', "##...#.#.#..###"},  {'3', "##...#.#...###."},
      {'4', "#.##.####..#..#"}, {'5', "####..##...###."},  {'6', ".###..####.####"},
      {'7', "###..#.#..#..#."}, {'8', "####.#####.####"},  {'9', "####.####..###."},
      {'_', "............###"}, {'-', "......###......"},  {'"', "#.##.#........."},
      {':', "....#.....#...."}, {'\'', ".#..#.........."},
  };
  return g;
}

void Letter(plat::TPixmap& p, const std::string& text, int x, int y, int scale, uint32_t color) {
  for (char ch : text) {
    // The cast matters because tolower is undefined for a negative char.
    auto it = Glyphs().find(char(std::tolower(static_cast<unsigned char>(ch))));
    if (it != Glyphs().end()) {
      const std::string bits = it->second;
      for (int i = 0; i < 15 && i < int(bits.size()); ++i) {
        if (bits[std::size_t(i)] != '#') continue;
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx)
            p.WritePixel(x + (i % 3) * scale + dx, y + (i / 3) * scale + dy, color);
      }
    }
    // Three columns and a blank one. Characters without a glyph, such as a space, advance too and
    // leave a gap.
    x += 4 * scale;
  }
}

}  // namespace

// Stops at the first strip that fails and says why in the error text. The art may by then hold the
// strips loaded before it.
bool Load_Tile_Art(const std::string& pakPath, TTileArt& art, std::string& error) {
  std::unique_ptr<TPakFile> pak;
  try {
    pak = TPakFile::Create(pakPath);
  } catch (const std::exception& e) {
    error = pakPath + ": " + e.what();
    return false;
  }
  if (!pak) {
    error = "cannot read " + pakPath;
    return false;
  }
  std::map<std::string, const TPakItemPtr*> byKey;
  // Both sides of the lookup go through PakKey, so names compare in the same form. The map points
  // into the pak's item list, and of items with equal keys the last one wins.
  for (const TPakItemPtr& item : pak->Items) byKey[PakKey(item->Name)] = &item;
  for (const TStrip& s : kStrips) {
    auto it = byKey.find(PakKey(s.name));
    if (it == byKey.end()) {
      error = std::string(s.name) + " is not in " + pakPath;
      return false;
    }
    const std::vector<uint8_t> bytes = (*it->second)->GetBinary();
    plat::PixmapPtr sheet = plat::LoadPixmapPNG(bytes.data(), bytes.size());
    // A sheet that doesn't decode leaves the strip null as well, so both failures end in the
    // message below.
    plat::ImagePtr strip = sheet ? plat::LoadAnimImage(sheet, s.w, s.h, 0, s.count, 0) : nullptr;
    if (!strip) {
      error = std::string(s.name) + " does not cut into " + std::to_string(s.count) + " frames";
      return false;
    }
    art.*s.frames = strip->Frames.Ready();
  }
  return true;
}

plat::PixmapPtr Render_Map(const TMapData& map, const TTileArt& art, int shrink, bool crop) {
  const int width = MAP_COLUMNS * kCellW + kOddShift, height = kTop + MAP_ROWS * kRowStep + 26;
  plat::TPixmap canvas(width, height);
  // Opaque black, which shows wherever a cell has no ground.
  std::fill(canvas.Pixels.begin(), canvas.Pixels.end(), 0xFF000000u);
  auto cellX = [](int cell) {
    // Column 2 of row 3 lands at x = 2 * 52 + 26 = 130, and by the next function at y = 104 + 39 =
    // 143.
    return (cell % MAP_COLUMNS) * kCellW + ((cell / MAP_COLUMNS) & 1 ? kOddShift : 0);
  };
  auto cellY = [](int cell) { return kTop + (cell / MAP_COLUMNS) * kRowStep; };
  // The ground first, all of it, as the view lays it before anything standing.
  for (int i = 0; i < MAP_CELLS; ++i) {
    const TMapCell& c = map.Cells[std::size_t(i)];
    if (c.Base <= 0) continue;
    // Layer values count from 1 and frames from 0; a value of 0 means nothing is drawn.
    Draw(canvas, Frame(art.Base, c.Base - 1), cellX(i), cellY(i));
    // Ground above 124 gets the first water frame laid over it, beneath any decal.
    if (c.Base > 124) Draw(canvas, Frame(art.Water, 0), cellX(i), cellY(i));
    if (c.Base_Decal > 0) Draw(canvas, Frame(art.Base_Decal, c.Base_Decal - 1), cellX(i), cellY(i));
  }
  std::map<int, bool> creatures;
  // Keyed by cell index, so of two creatures on one cell the later record sets the marker's
  // colour.
  for (const TEntityRecord& e : map.Creatures)
    creatures[e.X + e.Y * MAP_COLUMNS] = Hostile_Id(e.ID);
  // Then row by row, back to front: objects, the wall decals hung on them (as the
  // game draws them, over the cell's object) and creatures.
  for (int i = 0; i < MAP_CELLS; ++i) {
    const TMapCell& c = map.Cells[std::size_t(i)];
    const auto [pic, lift] = Object_Picture(art, c.Obj);
    Draw(canvas, pic, cellX(i), cellY(i) - lift);
    if (c.Obj_Decal > 0)
      Draw(canvas, Frame(art.Obj_Decal, c.Obj_Decal - 1), cellX(i), cellY(i) - 52);
    if (auto it = creatures.find(i); it != creatures.end()) {
      const uint32_t color = it->second ? 0xFFE02020u : 0xFF30A0FFu;
      // A block 17 wide and 21 high about the tile's centre (26, 13), reaching further up than
      // down. Objects in later rows can cover it.
      for (int dy = -14; dy <= 6; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
          canvas.WritePixel(cellX(i) + 26 + dx, cellY(i) + 13 + dy, color);
    }
  }
  // The part to keep: all of it, or the cells that show something, with a margin.
  int x0 = 0, y0 = 0, x1 = width, y1 = height;
  if (crop) {
    // The bounds start inside out, so the first shown cell sets all four. If none shows, c1 stays
    // -1 and the whole map is kept.
    int c0 = MAP_COLUMNS, c1 = -1, r0 = MAP_ROWS, r1 = -1;
    for (int i = 0; i < MAP_CELLS; ++i) {
      const TMapCell& c = map.Cells[std::size_t(i)];
      if (c.Base == 0 && c.Obj == 0) continue;
      c0 = std::min(c0, i % MAP_COLUMNS), c1 = std::max(c1, i % MAP_COLUMNS);
      r0 = std::min(r0, i / MAP_COLUMNS), r1 = std::max(r1, i / MAP_COLUMNS);
    }
    if (c1 >= 0) {
      x0 = std::max(0, c0 * kCellW - kCellW);
      x1 = std::min(width, (c1 + 2) * kCellW + kOddShift);
      // Leaves 104 pixels above the first shown row, enough for a tree standing on it: row 20
      // starts at y 364 and the cut at 260. Clamping to the canvas keeps the averaging below
      // within its pixels.
      y0 = std::max(0, kTop + r0 * kRowStep - kTop);
      y1 = std::min(height, kTop + (r1 + 3) * kRowStep);
    }
  }
  // Shrink by averaging each block of pixels.
  shrink = std::max(1, shrink);
  // Division drops the odd pixels at the right and bottom, so each block is whole: 1000 pixels
  // shrunk by 3 give 333 and lose one.
  plat::PixmapPtr out = plat::CreatePixmap((x1 - x0) / shrink, (y1 - y0) / shrink);
  if (!out) return nullptr;
  for (int y = 0; y < out->Height; ++y)
    for (int x = 0; x < out->Width; ++x) {
      uint32_t r = 0, g = 0, b = 0, n = 0;
      for (int sy = 0; sy < shrink; ++sy)
        for (int sx = 0; sx < shrink; ++sx) {
          const uint32_t p = canvas.Pixels[std::size_t(y0 + y * shrink + sy) * std::size_t(width) +
                                           std::size_t(x0 + x * shrink + sx)];
          r += (p >> 16) & 255;
          g += (p >> 8) & 255;
          b += p & 255;
          ++n;
        }
      out->WritePixel(x, y, 0xFF000000u | ((r / n) << 16) | ((g / n) << 8) | (b / n));
    }
  return out;
}

plat::PixmapPtr Make_Atlas(const std::vector<std::pair<std::string, plat::PixmapPtr>>& pictures,
                           int columns) {
  constexpr int kGap = 8, kCaption = 22;
  int cellW = 1;
  for (const auto& [name, pic] : pictures)
    if (pic) cellW = std::max(cellW, pic->Width);
  // An empty list still gives one column, which keeps the divisions below from dividing by zero.
  columns = std::max(1, std::min(columns, int(pictures.size())));
  // Rounds up: 7 pictures in 3 columns need (7 + 2) / 3 = 3 rows.
  const int rows = (int(pictures.size()) + columns - 1) / columns;
  // Each row as tall as its tallest picture, and each caption right under its own
  // picture, so a short map keeps its name beside it.
  std::vector<int> rowH(std::size_t(std::max(1, rows)), 1);
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (pictures[i].second) {
      int& h = rowH[i / std::size_t(columns)];
      h = std::max(h, pictures[i].second->Height);
    }
  int height = kGap;
  // Must add the same amounts as the step at the end of each row below, or the last rows would
  // miss the sheet.
  for (const int h : rowH) height += h + kCaption + kGap;
  plat::PixmapPtr atlas = plat::CreatePixmap(kGap + columns * (cellW + kGap), height);
  if (!atlas) return nullptr;
  std::fill(atlas->Pixels.begin(), atlas->Pixels.end(), 0xFF202428u);
  int y = kGap;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const std::size_t row = i / std::size_t(columns);
    const int x = kGap + int(i % std::size_t(columns)) * (cellW + kGap);
    const plat::PixmapPtr& pic = pictures[i].second;
    Draw(*atlas, pic, x, y);
    // At scale 3 a letter is 15 pixels high, and with the 4 above it fits the 22 kept for a
    // caption. A null picture keeps its place, with the caption at the top.
    Letter(*atlas, pictures[i].first, x + 2, y + (pic ? pic->Height : 0) + 4, 3, 0xFFE8E0C8u);
    // Moves down only after a row's last picture, since its pictures share one y.
    if (i + 1 == pictures.size() || (i + 1) % std::size_t(columns) == 0)
      y += rowH[row] + kCaption + kGap;
  }
  return atlas;
}
