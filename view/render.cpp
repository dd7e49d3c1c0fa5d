// The frame renderer. One call draws the whole game screen in a fixed order: the view
// window and its sideways shift, the light pass, the animation phases, the backdrop,
// the ground, the objects and creatures in painter's order, fog, the edge fades, then
// the HUD and the open windows. It records what lies under the pointer on the way.
#include "view/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/figure.h"
#include "view/projectiles.h"
#include "view/render_internal.h"
#include "world/geometry.h"
#include "world/tile.h"

// Each frame clears HL_Tile and HL_Entity but leaves HL_X, HL_Y and HL_Layer as the last pick set
// them, so those three mean something only while HL_Tile is not 0.
int HL_Tile = 0, HL_X = 0, HL_Y = 0, HL_Layer = 0;
EntityPtr HL_Entity;
std::vector<EntityPtr> Drawn_Creatures;
plat::ImagePtr Parallax_Image, Fog_Map;
float PALX_X = 0, PALX_Y = 0, GFX_Offset_X = 0, GFX_Offset_Y = 0;
int Flame_Cycle = 0, Water_Phase = 0, Water_Phase2 = 0, Fire_Phase = 0;

void Reset_Highlights() {
  HL_Tile = HL_X = HL_Y = HL_Layer = 0;
  HL_Entity = nullptr;
  Drawn_Creatures.clear();
}

// The range test has to come first, as it keeps a cell number off the grid from indexing Map_Tile.
bool Trap_Marked(int cell) {
  return Tile_In_Map(cell) && (Map_Tile[cell].Flag & (1 << TFLAG_TRAP_SEEN)) != 0;
}

void Reset_Render_State() {
  Reset_Highlights();
  Parallax_Image = Fog_Map = nullptr;
  PALX_X = PALX_Y = GFX_Offset_X = GFX_Offset_Y = 0;
  Flame_Cycle = Water_Phase = Water_Phase2 = Fire_Phase = 0;
}

namespace render {

namespace {

// The light colours by bit of TTile.Light.
constexpr std::array<std::array<int, 3>, 4> Light_Colour = {{
    {155, 140, 130},  // warm
    {0, 240, 50},     // green
    {220, 40, 0},     // red
    {0, 80, 240},     // blue
}};

// The easing constant of the sideways shift, as the single-precision number it is,
// so that 140 eases to 111 and not 112.
constexpr float SHIFT_EASE = 0.2f;

// The cast drops the fraction, so repeated calls run 140, 111, 88, 70, 55 and end at exactly 0 (1
// becomes 0.8, then 0) instead of creeping towards it for ever.
int Ease(int v) {
  return static_cast<int>(v - static_cast<double>(v) * static_cast<double>(SHIFT_EASE));
}

int Byte_R(int c) {
  return (c >> 16) & 255;
}
int Byte_G(int c) {
  return (c >> 8) & 255;
}
int Byte_B(int c) {
  return c & 255;
}
// Nothing is clamped here: a channel above 255 or below 0 would spill into its neighbours, so
// callers bring each one into 0 to 255 first.
int Pack(int r, int g, int b) {
  return (r << 16) | (g << 8) | b;
}
void Colour_Of(int packed) {
  plat::SetColor(Byte_R(packed), Byte_G(packed), Byte_B(packed));
}

}  // namespace

// The window is widened or trimmed by the player's travel direction, to suit the rows and columns
// that the walking slide brings in or pushes out. The result is a copy for this frame; the bounds
// kept in Sys stay as they are.
TView View_Window() {
  TView v;
  v.HandleOdd = std::abs(Global_Map_HandleY) % 2 != 0;
  // A negative slide loses one more pixel after the truncation: -0.5 gives -1 and -3.0 gives -4,
  // where floor would give -3. The ground, objects and cell lights share this value, so they stay
  // aligned with each other.
  v.SlideX = static_cast<int>(std::trunc(MapSlideX)) - (MapSlideX < 0 ? 1 : 0);
  v.SlideY = static_cast<int>(std::trunc(MapSlideY)) - (MapSlideY < 0 ? 1 : 0);
  v.XMin = Sys.RendXmin;
  v.XMax = Sys.RendXmax;
  v.YMin = Sys.RendYmin;
  v.YMax = Sys.RendYmax;
  switch (Player ? Player->Travel_Dir : 0) {
    case 1:
      v.YMin -= 2;
      break;
    case 5:
      v.YMax += 2;
      break;
    case 3:
      if (v.HandleOdd) {
        v.XMin += 2;
        v.XMax += 1;
      } else {
        v.XMin += 1;
      }
      break;
    case 7:
      if (v.HandleOdd)
        v.XMin += 1;
      else
        v.XMax -= 1;
      break;
    default:
      break;
  }
  return v;
}

// Even view rows line up with the handle row; odd ones lie half a cell (26 pixels) to one side,
// and the side depends on whether the handle row itself is odd. RendXOffset is read afresh on each
// call, so a change made by Inventory_Shift shows in the passes after it.
int TView::Row_Shift(int r) const {
  if (r % 2 == 0) return Sys.RendXOffset;
  return HandleOdd ? Sys.RendXOffset - 26 : Sys.RendXOffset + 26;
}

// The result can be used as an index whatever the place, but it may name the wrong cell: column
// 101 of a row comes out as column 1 of the next row, and places above the map clamp to 0. Ask
// On_Map before treating the cell as the one at this place.
int Cell_Index(int c, int r) {
  const long long i =
      (long long)Global_Map_HandleX + c + 100LL * ((long long)Global_Map_HandleY + r);
  return static_cast<int>(std::clamp<long long>(i, 0, MAP_CELLS - 1));
}

bool On_Map(int c, int r) {
  const int col = Global_Map_HandleX + c, row = Global_Map_HandleY + r;
  return col >= 0 && col < MAP_COLUMNS && row >= 0 && row < MAP_ROWS;
}

// While the inventory is open the tick eases down and the offset is what it has lost: 0, 29, 52,
// 70 on successive frames, up to 140. When it is closed the tick goes back to 140 and the offset
// itself eases to 0. The four extra columns on the left fill the strip that the shift uncovers.
// With the stats or the paperdoll open the offset holds still.
void Inventory_Shift(TView& v) {
  if (GUI_Inventory) {
    v.XMin -= 4;
    if (!GUI_Stats && !GUI_Paperdoll) {
      Sys.RendXOffset = 140 - Sys.Offset_Tick;
      Sys.Offset_Tick = Ease(Sys.Offset_Tick);
    }
  } else {
    Sys.Offset_Tick = 140;
    if (Sys.RendXOffset > 0) Sys.RendXOffset = Ease(Sys.RendXOffset);
  }
}

int Ambient_Light() {
  const int amb = Sys.Map_Coloration, bright = Sys.GameOption[9];
  return Pack(std::min(255, Byte_R(amb) + bright), std::min(255, Byte_G(amb) + bright),
              std::min(255, Byte_B(amb) + bright));
}

// Resets the base light of the cells in reach and collects the lamps among them. It scans past the
// drawn window by three columns and two rows, so that a lamp just out of view still lights the
// cells at the border. A full list does not stop the loop, because the remaining cells still need
// their base light reset.
int Light_Pass(const TView& v, std::array<TLightSource, MAX_LIGHTS>& out) {
  const int base = Ambient_Light();
  int n = 0;
  for (int r = Sys.RendYmin - 2; r <= Sys.RendYmax + 2; ++r) {
    const int shift = v.Row_Shift(r);
    for (int c = Sys.RendXmin - 3; c <= Sys.RendXmax + 3; ++c) {
      TTile& cell = Map_Tile[Cell_Index(c, r)];
      cell.BaseShader = base;
      // Guard: a place beyond the map reads a clamped or wrapped cell; its light would
      // shine a second time at the wrong place.
      if (cell.Light == 0 || n >= MAX_LIGHTS || !On_Map(c, r)) continue;
      TLightSource& s = out[n++];
      // 156 is three columns of 52 pixels: view column 3 starts at x = 0 when there is no shift or
      // slide.
      s.X = static_cast<int>(std::trunc(52 * c + shift + MapSlideX - 156));
      s.Y = 13 * r + v.SlideY;
      s.R = s.G = s.B = 0;
      // The highest set bit decides the colour, and colours are not mixed: a cell with bits 0 and
      // 3 set shines blue.
      for (int bit = 3; bit >= 0; --bit) {
        if (cell.Light & (1 << bit)) {
          s.R = Light_Colour[bit][0];
          s.G = Light_Colour[bit][1];
          s.B = Light_Colour[bit][2];
          break;
        }
      }
    }
  }
  return n;
}

void Advance_Phases() {
  if (Sys.TGTicks % 6 != 0) return;
  Flame_Cycle = (Flame_Cycle + 1) % 5;
  // Both water counters step together, so any offset between them is kept.
  Water_Phase = (Water_Phase + 1) % 20;
  Water_Phase2 = (Water_Phase2 + 1) % 20;
  Fire_Phase = (Fire_Phase + 1) % 10;
}

// BaseShader takes the lamps' light alone, Shader the player's light as well. Since Cell_Light
// only ever brightens its base, Light_Pass must have reset BaseShader earlier in the frame, or the
// light of a lamp that has gone out would stay.
void Shade_Cell(TTile& cell, int x, int y, const TLightSource* src, int n) {
  const TLit lit = Cell_Light(cell.BaseShader, x, y, src, n);
  cell.BaseShader = lit.Base;
  cell.Shader = lit.Shader;
}

// Each channel takes the brightest of the base and the lamps; lights do not add up. Because the
// maximum starts from the base, a lamp too far away, whose value goes negative, changes nothing.
TLit Cell_Light(int base, int x, int y, const TLightSource* src, int n) {
  int br = Byte_R(base), bg = Byte_G(base), bb = Byte_B(base);
  for (int k = 0; k < n; ++k) {
    const TLightSource& s = src[k];
    // Vertical distance counts double because a cell is 52 pixels wide but 26 high, which makes
    // the pool of light an ellipse that fits the tilted ground. A warm lamp 52 pixels across or 26
    // down gives 155 - 40.56, so a red of 114.
    const double dx = std::abs(x - s.X), dy = 2.0 * std::abs(y - s.Y);
    const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    const double fall = d * 0.78;
    br = std::max(br, static_cast<int>(s.R - fall));
    bg = std::max(bg, static_cast<int>(s.G - fall));
    bb = std::max(bb, static_cast<int>(s.B - fall));
  }
  TLit lit;
  lit.Base = Pack(br, bg, bb);
  int sr = br, sg = bg, sb = bb;
  if (Player) {
    // The player stands at a fixed place on the screen, 260 across plus the sideways shift and 234
    // down, so the walking slide does not enter here. A larger Light_Falloff makes the carried
    // light end sooner.
    const double dx = std::abs(x - 260 - Sys.RendXOffset), dy = 2.0 * std::abs(y - 234);
    const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    const double fall = d * static_cast<double>(Player->Light_Falloff);
    sr = std::max(br, static_cast<int>(Player->LightR - fall));
    sg = std::max(bg, static_cast<int>(Player->LightG - fall));
    sb = std::max(bb, static_cast<int>(Player->LightB - fall));
  }
  // A carried light brighter than a byte stays a byte.
  lit.Shader = Pack(std::min(sr, 255), std::min(sg, 255), std::min(sb, 255));
  return lit;
}

// The 2 rounds to the nearest: 10, 10, 10 and 12 give 11. Four equal colours give back exactly
// that colour, which Shade_Of relies on to recognise an evenly lit cell.
int Corner_Colour(int a, int b, int c, int d) {
  return Pack((Byte_R(a) + Byte_R(b) + Byte_R(c) + Byte_R(d) + 2) / 4,
              (Byte_G(a) + Byte_G(b) + Byte_G(c) + Byte_G(d) + 2) / 4,
              (Byte_B(a) + Byte_B(b) + Byte_B(c) + Byte_B(d) + 2) / 4);
}

// The grid holds the drawn cells plus a ring of one column on each side and two rows above and
// below, the farthest neighbours that Points looks at. Columns 0 to 10 thus take 13 entries, -1 to
// 11. An entry of -1 means no light was recorded.
TCellLights::TCellLights(const TView& v) : V(v) {
  Cols = v.XMax - v.XMin + 3;
  Rows = v.YMax - v.YMin + 5;
  Light.assign(std::size_t(std::max(Cols, 0)) * std::size_t(std::max(Rows, 0)), -1);
}

int TCellLights::Index(int c, int r) const {
  const int i = c - (V.XMin - 1), j = r - (V.YMin - 2);
  if (i < 0 || j < 0 || i >= Cols || j >= Rows) return -1;
  return j * Cols + i;
}

void TCellLights::Set(int c, int r, int light) {
  const int k = Index(c, r);
  if (k >= 0) Light[std::size_t(k)] = light;
}

// A neighbour off the map or outside the ring counts as lit like the cell itself, so the border of
// the map gets no false dark rim.
int TCellLights::Of(int c, int r, int own) const {
  const int k = Index(c, r);
  const int l = k < 0 ? -1 : Light[std::size_t(k)];
  return l < 0 ? own : l;
}

void TCellLights::Points(int c, int r, int own, int& left, int& right, int& top,
                         int& bottom) const {
  // The diagonal neighbours lie half a cell to either side in the rows above and below.
  const int s = V.Row_Shift(r);
  // The sum in brackets comes to -52, 0 or 52, so the division is exact. With an even handle row,
  // an even row has its upper and lower neighbours in columns c - 1 and c, an odd row in c and c +
  // 1.
  auto diag = [&](int rr, int side) { return c + (s - V.Row_Shift(rr) + 26 * side) / 52; };
  const int ul = Of(diag(r - 1, -1), r - 1, own), ur = Of(diag(r - 1, 1), r - 1, own);
  const int dl = Of(diag(r + 1, -1), r + 1, own), dr = Of(diag(r + 1, 1), r + 1, own);
  // The cell straight above is two rows up, since neighbouring rows are only 13 pixels apart; it
  // meets the cell and its two upper neighbours at the top point.
  top = Corner_Colour(own, ul, ur, Of(c, r - 2, own));
  bottom = Corner_Colour(own, dl, dr, Of(c, r + 2, own));
  left = Corner_Colour(own, ul, dl, Of(c - 1, r, own));
  right = Corner_Colour(own, ur, dr, Of(c + 1, r, own));
}

int Oil_Level() {
  if (Sys.ForceAttack == 0) return 0;
  const ItemPtr& w = Player_Inventory[SLOT_WEAPON];
  if (!w) return 0;
  const std::string& d = w->Description;
  if (d == "Demon Oil I") return 1;
  if (d == "Demon Oil II") return 2;
  if (d == "Demon Oil III" || d == "Flask of Incinerator Fuel") return 3;
  return 0;
}

// Level 1 gives 5 cells, level 2 gives 9 and level 3 gives 13, which fills the array. The diagonal
// steps depend on the parity of the map row: cell 1250, in even row 12, gets 1149, 1150, 1350 and
// 1349. Results are not checked against the map, so they serve for comparing and not for indexing.
int Oil_Area(int level, int t, std::array<int, 13>& out) {
  if (level < 1) return 0;
  int n = 0;
  out[n++] = t;
  if ((t / 100) % 2 != 0) {
    for (int d : {-100, -99, 101, 100}) out[n++] = t + d;
  } else {
    for (int d : {-101, -100, 100, 99}) out[n++] = t + d;
  }
  if (level >= 2)
    for (int d : {-200, 1, 200, -1}) out[n++] = t + d;
  if (level >= 3)
    for (int d : {199, -201, -199, 201}) out[n++] = t + d;
  return n;
}

}  // namespace render

using namespace render;

namespace {

// Where the borders of the map fall on the screen, noted while the cells are drawn. The top is
// found by the ground pass and the sides and bottom by the object pass, so each fade can run only
// after its pass.
struct TEdges {
  bool TopSet = false;
  int TopY = 0;
  int SideKind = 0;  // 1 left edge, 2 right edge, 0 unset
  int SideX = 0;
  bool BottomSet = false;
  int BottomY = 0;
};

// Lines from `from` towards `to` (inclusive), each 0.025 more opaque than the last.
void Fade_Lines(int from, int to, bool vertical, int length) {
  // The first line has an alpha of 0.025 and full black is reached at about the fortieth. The
  // alpha is left at its last value, so whoever draws next has to set it.
  const int step = from <= to ? 1 : -1;
  float a = 0.0f;
  for (int p = from;; p += step) {
    a += 0.025f;
    plat::SetAlpha(std::min(a, 1.0f));
    if (vertical)
      plat::DrawLine(float(p), 0, float(p), float(length));
    else
      plat::DrawLine(0, float(p), float(length), float(p));
    if (p == to) break;
  }
}

// The light of every drawn cell (written into its cell) and of the ring round them.
void Light_Cells(const TView& v, const TLightSource* src, int nsrc, TCellLights& lights) {
  // The ring cells start from the ambient light and are only recorded in the grid, not written to
  // the map. The whole grid must be filled before the first cell is drawn, because a cell's lower
  // points need the light of rows that come later.
  const int ambient = Ambient_Light();
  for (int r = v.YMin - 2; r <= v.YMax + 2; ++r) {
    const int shift = v.Row_Shift(r);
    const int y = 13 * r + v.SlideY;
    const bool drawn_row = r >= v.YMin && r <= v.YMax;
    for (int c = v.XMin - 1; c <= v.XMax + 1; ++c) {
      const int x = 52 * c + shift - 156 + v.SlideX;
      if (drawn_row && c >= v.XMin && c <= v.XMax) {
        TTile& cell = Map_Tile[Cell_Index(c, r)];
        Shade_Cell(cell, x, y, src, nsrc);
        if (On_Map(c, r)) lights.Set(c, r, cell.Shader);
      } else if (On_Map(c, r)) {
        lights.Set(c, r, Cell_Light(ambient, x, y, src, nsrc).Shader);
      }
    }
  }
}

// Sets the colour a cell's picture is drawn in: its own light in the middle, the light
// of the cells round it at its diamond's points (across only for what stands on it).
void Shade_Of(const TCellLights& lights, int c, int r, int own, int x, int y, bool standing) {
  int left, right, top, bottom;
  lights.Points(c, r, own, left, right, top, bottom);
  if (standing) top = bottom = own;
  // An evenly lit cell needs no shade and is drawn in the plain colour, so callers set that with
  // Colour_Of beforehand.
  if (left == own && right == own && top == own && bottom == own) {
    plat::ClearShade();
    return;
  }
  plat::TShade sh;
  sh.CX = float(x + 26);
  sh.CY = float(y + 13);
  sh.HalfW = 26;
  sh.HalfH = standing ? 0 : 13;
  auto put = [](int packed, int (&out)[3]) {
    out[0] = Byte_R(packed);
    out[1] = Byte_G(packed);
    out[2] = Byte_B(packed);
  };
  put(own, sh.Mid);
  put(left, sh.Left);
  put(right, sh.Right);
  put(top, sh.Top);
  put(bottom, sh.Bottom);
  plat::SetShade(sh);
}

void Ground_Pass(const TView& v, const TLightSource* src, int nsrc, TEdges& edges,
                 TCellLights& lights) {
  std::array<int, 13> oil{};
  const int oilN = Oil_Area(Oil_Level(), Pointer ? Pointer->Tile : 0, oil);
  const int ptile = Pointer ? Pointer->Tile : -1;
  const bool grid = Sys.GameOption[1] != 0 || Sys.CntlKey == 9;
  Light_Cells(v, src, nsrc, lights);
  for (int r = v.YMin; r <= v.YMax; ++r) {
    const int shift = v.Row_Shift(r);
    const int y = 13 * r + v.SlideY;
    const int row = Global_Map_HandleY + r;
    for (int c = v.XMin; c <= v.XMax; ++c) {
      const int x = 52 * c + shift - 156 + v.SlideX;
      const int i = Cell_Index(c, r);
      TTile& cell = Map_Tile[i];
      const bool on_map = On_Map(c, r);
      // Tested before the map check, so a row 4 place beyond the left or right border still marks
      // the top edge.
      if (row == 4) {
        edges.TopSet = true;
        edges.TopY = y;
      }
      // Guard: a place beyond the map reads another cell; its ambient loop would be
      // placed and restarted from there.
      if (!on_map) continue;
      if (cell.Tile_Code > 29) Local_Sound_Cell(cell.Tile_Code, i);
      if (cell.Base == 0 || cell.Flag == 1) continue;
      const int own = lights.Of(c, r, cell.Shader);
      Colour_Of(own);
      bool plain = false;
      if (Sys.DEVHELP == 1) {
        if (cell.Barrier == 1) plat::SetColor(255, 0, 0);
        if (cell.Barrier == 5) plat::SetColor(0, 0, 255);
        // A marking colour has to cover the picture evenly, so these cells skip the shade. The oil
        // test comes later and wins over a barrier colour.
        plain = cell.Barrier == 1 || cell.Barrier == 5;
      }
      if (oilN > 0 && std::find(oil.begin(), oil.begin() + oilN, i) != oil.begin() + oilN) {
        plat::SetColor(255, 100, 100);
        plain = true;
      }
      if (!plain) Shade_Of(lights, c, r, own, x, y, false);
      // Base, Base_Decal and Obj_Decal count from 1, with 0 for none, hence the - 1 in their frame
      // numbers.
      plat::DrawImage(Iso_Tileset_Base, float(x), float(y), cell.Base - 1);
      if (cell.Base > 124)
        plat::DrawImage(Water_Anim, float(x), float(y), i % 2 != 0 ? Water_Phase : Water_Phase2);
      if (cell.Base_Decal > 0) {
        // This pick goes by the pointer's cell and not by pixels. Objects and decals picked in the
        // object pass overwrite it, so what stands in front wins.
        if ((cell.Base_Decal == 54 || cell.Tile_Code == TC_REMAINS) && ptile == i) {
          HL_Tile = i;
          HL_X = x;
          HL_Y = y;
          HL_Layer = 2;
        }
        plat::DrawImage(Iso_Tileset_Base_Decal, float(x), float(y), cell.Base_Decal - 1);
      }
      plat::ClearShade();
      if (grid) plat::DrawImage(Iso_Grid, float(x), float(y), 0);
    }
  }
}

void Top_Fade(const TEdges& edges) {
  // The shadow goes down before the fade, so that the fade covers it near the map's top border,
  // and before the objects, so that they cover it.
  if (Player && Player->Action != ACTION_RESTING)
    plat::DrawImage(Iso_Tileset_Base_Decal, float(260 + Sys.RendXOffset), 234.0f, 2);
  if (!edges.TopSet) return;
  plat::SetColor(0, 0, 0);
  if (edges.TopY >= 0) Fade_Lines(edges.TopY, 0, false, 570);
  plat::SetAlpha(1.0f);
}

bool Pixel_Hit(const plat::ImagePtr& img, int x, int y, int frame) {
  return Pointer && PixelPoint &&
         plat::ImagesCollide(img, x, y, frame, PixelPoint, Pointer->X, Pointer->Y, 0);
}

// The last call in a frame wins. As cells are drawn from back to front, that is the frontmost
// thing under the pointer.
void Pick(int i, int x, int y, int layer) {
  HL_Tile = i;
  HL_X = x;
  HL_Y = y;
  HL_Layer = layer;
}

bool Pickable_Object(int code) {
  if (code <= 0) return false;
  for (int no : {2, 6, 8, 9, 12, 13, 14, 25})
    if (code == no) return false;
  return true;
}

// The object number chooses the sheet: 1 to 100, 101 to 160, 161 to 250, and the trees from 251.
// Number 130, for example, is frame 29 of the second sheet. Trees leave img empty and so can't be
// picked.
void Draw_Object(const TTile& cell, int i, int x, int y, int c, int r, const TView& v,
                 const TCellLights& lights) {
  const bool marked = Trap_Marked(i);
  if (marked)
    plat::SetColor(Byte_R(cell.Shader), 0, 0);
  else
    Colour_Of(cell.Shader);
  if (!marked) Shade_Of(lights, c, r, cell.Shader, x, y, true);
  plat::ImagePtr img;
  int oy = 0, frame = 0;
  const int obj = cell.Obj;
  if (obj >= 1 && obj <= 100) {
    img = Iso_Tileset_Obj_A;
    oy = y - 26;
    frame = obj - 1;
    plat::DrawImage(img, float(x), float(oy), frame);
  } else if (obj >= 101 && obj <= 160) {
    img = Iso_Tileset_Obj_B;
    oy = y - 52;
    frame = obj - 101;
    plat::DrawImage(img, float(x), float(oy), frame);
    plat::ClearShade();
    plat::SetColor(255, 255, 255);
    plat::SetBlend(plat::LIGHTBLEND);
    if (obj == 121) {
      // Odd and even cells use different halves of the flame's frames, so torches in neighbouring
      // columns do not flicker alike.
      plat::DrawImage(Torch_Flame, 52 * c + v.Row_Shift(r) + MapSlideX - 132,
                      13 * r + MapSlideY - 40, Flame_Cycle + 5 * (i % 2));
    } else if (obj == 122) {
      plat::DrawImage(Iso_Tileset_Obj_A, float(x), float(y - 60), 39);
    }
  }
  // Undoes the light blend and the white set for the second sheet. The red of a marked trap ends
  // here too, so it colours only the first two sheets.
  plat::SetBlend(plat::ALPHABLEND);
  Colour_Of(cell.Shader);
  Shade_Of(lights, c, r, cell.Shader, x, y, true);
  if (obj >= 161 && obj <= 250) {
    img = Iso_Tileset_Obj_C;
    oy = y - 52;
    frame = obj - 161;
    const bool under_player = Player && i == Player->Tile;
    if (under_player) plat::SetAlpha(0.5f);
    plat::DrawImage(img, float(x), float(oy), frame);
    if (under_player) plat::SetAlpha(1.0f);
  } else if (obj >= 251 && obj <= 255) {
    static constexpr int tree_frame[5] = {3, 4, 0, 1, 2};
    plat::DrawImage(Iso_Trees, float(x), float(y - 104), tree_frame[obj - 251]);
  }
  plat::ClearShade();
  if (img && Pickable_Object(cell.Tile_Code) && Pixel_Hit(img, x, oy, frame)) Pick(i, x, y, 3);
}

// Besides drawing, this stores the brightness and screen position in each creature and adds it to
// Drawn_Creatures. The whole list is searched for each flagged cell, so a creature on a cell
// without TFLAG_ENTITY is not drawn.
void Draw_Creatures(int i, int x, int y) {
  TTile& cell = Map_Tile[i];
  for (const EntityPtr& e : Entity_List) {
    if (!e || e->Tile != i) continue;
    const int R = Byte_R(cell.Shader), G = Byte_G(cell.Shader), B = Byte_B(cell.Shader);
    e->Lum = (R + G + B) / 3;
    plat::SetColor(R, G, B);
    const float ex = x + e->Ent_Slide_X, ey = y + e->Ent_Slide_Y;
    if (e->ID != 20) plat::DrawImage(Iso_Tileset_Base_Decal, ex, ey, 2);
    // Guard: a GFX number past the sprite table would index past it; such a creature
    // counts as one whose sheet is not loaded. A made creature's sheet is decoded the
    // first time it is drawn.
    const plat::ImagePtr sprite = Entity_Sheet(e->GFX);
    // Facing counts from 1 and each facing has its own run of frames: facing 3, frame 2, with 8
    // frames to a run, is frame 18.
    const int frame = e->Frame + (e->Facing - 1) * e->FrameCount;
    const float sx = ex - float(e->XoFF / 2), sy = ey - 26.0f - float(e->YoFF);
    if (sprite && Pixel_Hit(sprite, int(std::trunc(sx)), int(std::trunc(sy)), frame))
      ++Creature_Hits;
    // The counter picks one creature per frame: 0 is none yet, 1 is a hit just made, and 2 or more
    // means the reticle is taken. Being on the pointer's cell counts as a hit even where the
    // pointer misses the sprite's pixels. A later hit raises 2 to 3, which matches neither test,
    // so the first creature keeps the mark.
    if (Creature_Hits == 0 && Pointer && Pointer->Tile == i) Creature_Hits = 1;
    if (Creature_Hits == 1) {
      plat::SetColor(255, 255, 255);
      plat::SetBlend(plat::LIGHTBLEND);
      plat::DrawImage(Reticle, ex, ey, Flame_Cycle);
      plat::SetColor(R, G, B);
      plat::SetBlend(plat::ALPHABLEND);
      HL_Entity = e;
      Creature_Hits = 2;
    }
    if (e->ID == 20) plat::SetColor(255, 255, 255);
    if (Player && Player->Effect[23] != 0) plat::SetColor(R, 255, B);
    if (sprite) plat::DrawImage(sprite, sx, sy, frame);
    if (e->Effect[5] != 0) plat::DrawImage(FX_Bitmap[11], float(x), float(y - 26), 0);
    e->Pixel_X = static_cast<int>(std::trunc(ex));
    e->Pixel_Y = static_cast<int>(std::trunc(ey));
    Drawn_Creatures.push_back(e);
  }
}

void Object_Pass(const TView& v, TEdges& edges, const TCellLights& lights) {
  Creature_Hits = 0;
  // Row 18 and column 8 are the player's place: 13 * 18 = 234 and 52 * 8 - 156 = 260. More than 13
  // pixels into a downward step, half of its 26, the figure moves two rows later in the order, so
  // the cells it is walking onto do not cover it.
  const int fig_row = (Player && Player->Travel_Dir == 5 && MapSlideY < -13) ? 20 : 18;
  const int fig_col =
      (Player && (Player->Travel_Dir == 2 || Player->Travel_Dir == 8) && MapSlideY > 6) ? 7 : 8;
  for (int r = v.YMin; r <= v.YMax; ++r) {
    const int shift = v.Row_Shift(r);
    const int y = 13 * r + v.SlideY;
    const int row = Global_Map_HandleY + r;
    for (int c = v.XMin; c <= v.XMax; ++c) {
      const int i = Cell_Index(c, r);
      int x = 52 * c + shift - 156 + v.SlideX;
      if (i == Tile_Shake[0]) x += 1;
      const bool on_map = On_Map(c, r);
      TTile& cell = Map_Tile[i];
      if (on_map) {
        if (cell.Obj != 0 && !(cell.Flag & (1 << TFLAG_HIDE_OBJ)))
          Draw_Object(cell, i, x, y, c, r, v, lights);
        if (cell.Flag & (1 << TFLAG_ENTITY)) Draw_Creatures(i, x, y);
      }
      // The figure comes after its cell's object and creatures but before the decal, which can
      // therefore cover it. It is kept out of the map test so that it is drawn whatever cell lies
      // there.
      if (Player && r == fig_row && c == fig_col) Draw_Player_Figure();
      if (on_map) {
        if (cell.Obj_Decal > 0) {
          Colour_Of(cell.Shader);
          Shade_Of(lights, c, r, cell.Shader, x, y, true);
          plat::DrawImage(Iso_Tileset_Obj_Decal, float(x), float(y - 52), cell.Obj_Decal - 1);
          plat::ClearShade();
          if (cell.Tile_Code == TC_READABLE_HIDDEN &&
              Pixel_Hit(Iso_Tileset_Obj_Decal, x, y - 52, cell.Obj_Decal - 1))
            Pick(i, x, y, 4);
          if (cell.Tile_Code == TC_SCONCE) {
            plat::SetColor(255, 255, 255);
            plat::SetBlend(plat::LIGHTBLEND);
            const float fy = 13 * r + MapSlideY - 15;
            if (cell.Obj_Decal == 17)
              plat::DrawImage(Torch_Flame, 52 * c + shift + MapSlideX - 120, fy,
                              Flame_Cycle + 5 * (i % 2));
            if (cell.Obj_Decal == 18)
              plat::DrawImage(Torch_Flame, 52 * c + shift + MapSlideX - 143, fy,
                              Flame_Cycle + 5 * (i % 2));
            if (Pixel_Hit(Iso_Tileset_Obj_Decal, x, y - 52, cell.Obj_Decal - 1)) Pick(i, x, y, 4);
            plat::SetBlend(plat::ALPHABLEND);
          }
        }
        if (cell.Flag & (1 << TFLAG_BURNING)) {
          plat::SetColor(255, 255, 255);
          plat::DrawImage(Fire_Anim, float(x), float(y - 26), Fire_Phase);
        }
        if (cell.Base_Decal == 52) {
          plat::SetColor(255, 255, 255);
          plat::SetBlend(plat::LIGHTBLEND);
          plat::DrawImage(Torch_Flame, float(x + 26), float(y + 13), Flame_Cycle + 5 * (i % 2));
          plat::SetBlend(plat::ALPHABLEND);
        }
        if (cell.Flag & (1 << TFLAG_FX)) Draw_Tile_Particles(i, x, y);
        if (cell.Flag & (1 << TFLAG_PROJECTILE)) Draw_Tile_Projectiles(i);
      }
      const int col = Global_Map_HandleX + c;
      if (col == 2 || col == 99) {
        edges.SideKind = col == 2 ? 1 : 2;
        edges.SideX = v.HandleOdd ? x : x - 26;
      }
      if (row == 197) {
        edges.BottomSet = true;
        edges.BottomY = y;
      }
    }
  }
}

void Fog_Layer() {
  if (Sys.Map_Fog == 0) return;
  // The copies lie 300 pixels apart, so falling back from 300 to 0 puts each one where its
  // neighbour was and the drift shows no jump. One round takes about 1000 frames, as does a full
  // fade at 0.001 a frame.
  if (GFX_Offset_X < 300)
    GFX_Offset_X += 0.3f;
  else
    GFX_Offset_X = 0;
  if (GFX_Offset_X < -300) GFX_Offset_X = 0;
  if (GFX_Offset_Y > 300 || GFX_Offset_Y < -300) GFX_Offset_Y = 0;
  if (Sys.Cycle >= 700 && Sys.Cycle <= 1399) {
    if (Sys.FogFade > 0) Sys.FogFade -= 0.001f;
  } else {
    if (Sys.FogFade < 1) Sys.FogFade += 0.001f;
  }
  plat::SetAlpha(Sys.FogFade);
  for (int j = -1; j <= 3; ++j)
    for (int k = -1; k <= 3; ++k)
      plat::DrawImage(Fog_Map, 300.0f * j + GFX_Offset_X, 300.0f * k + GFX_Offset_Y, 0);
  plat::SetAlpha(1.0f);
}

void Edge_Fades(const TEdges& e) {
  plat::SetColor(0, 0, 0);
  // Each fade runs from the map's border outwards to the side of the 570 by 470 view, and is
  // skipped when the border lies beyond that side.
  if (e.SideKind == 2 && e.SideX <= 570) Fade_Lines(e.SideX, 570, true, 470);
  if (e.BottomSet && e.BottomY <= 470) Fade_Lines(e.BottomY, 470, false, 570);
  if (e.SideKind == 1 && e.SideX >= 0) Fade_Lines(e.SideX, 0, true, 470);
}

}  // namespace

int render::Creature_Hits = 0;

int Draw_Game_Screen() {
  // 1. The view window, the picks and the sideways shift.
  TView v = View_Window();
  HL_Tile = 0;
  HL_Entity = nullptr;
  Drawn_Creatures.clear();
  // Must come before the light pass and before the light grid is built: it changes both the offset
  // that places every cell and the left bound that sizes the grid.
  Inventory_Shift(v);
  // 2, 3. Light and phases.
  std::array<TLightSource, MAX_LIGHTS> src{};
  const int nsrc = Light_Pass(v, src);
  Advance_Phases();
  // 4. A clear surface.
  plat::Cls();
  plat::SetAlpha(1.0f);
  plat::SetColor(255, 255, 255);
  // This smaller viewport holds for the world only; Draw_HUD_Frame sets the full screen again,
  // along with the alpha, blend and colour that the fades leave changed.
  if (Sys.GameOption[2] != 0) plat::SetViewport(52, 52, 446, 353);
  // 5. The backdrop.
  if (Parallax_Image) {
    plat::SetScale(2, 2);
    if (Sys.Map_Outdoors != 0) Colour_Of(Sys.Map_Coloration);
    plat::DrawImage(Parallax_Image, PALX_X, PALX_Y, 0);
    plat::SetScale(1, 1);
  }
  // 6, 7. Ground, the player's shadow and the top fade.
  TEdges edges;
  TCellLights lights(v);
  Ground_Pass(v, src.data(), nsrc, edges, lights);
  Top_Fade(edges);
  // 8 to 10. Objects and creatures, fog, the edge fades.
  Object_Pass(v, edges, lights);
  // Has to follow the object pass, which advances the projectiles over drawn cells, and to run
  // once per frame, because it also steps the frame number that tells which ones have already
  // moved.
  Fly_Unseen_Projectiles();
  Fog_Layer();
  Edge_Fades(edges);
  // 11 to 17. The HUD and the windows.
  Draw_HUD_Frame();
  Draw_Status_List();
  Draw_Message_View();
  Draw_HUD_Automap();
  Draw_Inventory_Pass();
  Draw_Trade_Pass();
  Draw_Window_Passes();
  return 0;
}
