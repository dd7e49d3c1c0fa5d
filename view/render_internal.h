// The renderer's pieces, open to its tests.
#pragma once
#include <array>
#include <vector>

struct TTile;

namespace render {

constexpr int MAX_LIGHTS = 29;

struct TLightSource {
  int X = 0, Y = 0, R = 0, G = 0, B = 0;
};

// The drawn window of one frame, in window cells, and its geometry.
struct TView {
  int XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  bool HandleOdd = false;  // |Global_Map_HandleY| is odd
  int SlideX = 0, SlideY = 0;
  int Row_Shift(int r) const;
};

// The view window widened for a step in progress.
TView View_Window();
// The clamped map cell of window cell (c, r), and whether the place lies on the map.
int Cell_Index(int c, int r);
bool On_Map(int c, int r);
// The sideways shift while the inventory is open (and its easing back).
void Inventory_Shift(TView& v);
// Ambient colours of the light window and the frame's light sources; their number.
int Light_Pass(const TView& v, std::array<TLightSource, MAX_LIGHTS>& out);
void Advance_Phases();
// Static and carried light of one cell at screen position (x, y).
void Shade_Cell(TTile& cell, int x, int y, const TLightSource* src, int n);
// The same for a cell whose base light is `base`, written nowhere.
struct TLit {
  int Base = 0, Shader = 0;
};
TLit Cell_Light(int base, int x, int y, const TLightSource* src, int n);
// The mean of four packed colours, channel by channel.
int Corner_Colour(int a, int b, int c, int d);
// The light of every cell of one frame's drawn window and of a ring round it (one
// column, two rows), so that a cell's colour can meet its neighbours' at the points
// of its diamond. -1 where no light is known (beyond the map).
struct TCellLights {
  explicit TCellLights(const TView& v);
  void Set(int c, int r, int light);
  int Of(int c, int r, int own) const;  // own where none is known
  // The colours at the diamond's points: each the mean of the four cells meeting there.
  void Points(int c, int r, int own, int& left, int& right, int& top, int& bottom) const;
  int Index(int c, int r) const;  // -1 outside
  TView V;
  int Cols = 0, Rows = 0;
  std::vector<int> Light;
};
// The thrown-oil level of the readied weapon while the attack key is held, and its cells.
int Oil_Level();
int Oil_Area(int level, int t, std::array<int, 13>& out);
// Creatures tested under the pointer in this frame (0, 1, or 2 once one is highlighted).
extern int Creature_Hits;

}  // namespace render
