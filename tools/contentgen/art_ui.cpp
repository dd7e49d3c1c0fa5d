// Windows, panels, HUD strips and pointers, drawn to the layouts the game's
// screens use: slot grids, buttons and text places line up with the hit boxes.
#include <cmath>

#include "iso.h"
#include "ui_common.h"

namespace cg {

namespace {

// Pointers: light, outlined, hot spot where the game puts it.
Canvas Arrow(int w, int h, float hx, float hy, float dx, float dy) {
  Canvas c(w, h);
  float len = 16, wid = 7;
  float nx = -dy, ny = dx;
  Pt tip{hx, hy}, b{hx - dx * len, hy - dy * len};
  c.FillPoly({tip,
              {b.x + nx * wid, b.y + ny * wid},
              {b.x + dx * 4, b.y + dy * 4},
              {b.x - nx * wid, b.y - ny * wid}},
             C(250, 250, 240));
  c.Line(b.x + dx * 4, b.y + dy * 4, hx - dx * (len + 6), hy - dy * (len + 6), 3, C(235, 235, 225));
  c.OuterOutline(C(20, 20, 20));
  return c;
}

Canvas Pointer(int kind) {
  Canvas c(24, 24);
  switch (kind) {
    case 9:  // plain arrow, hot spot (3, 1)
      c.FillPoly({{3, 1}, {3, 18}, {7, 14}, {10, 21}, {13, 20}, {10, 13}, {16, 13}},
                 C(240, 236, 220));
      break;
    case 10:  // talk: a speech bubble, hot spot (0, 19)
      c.FillEllipse(13, 9, 10, 7, C(250, 250, 240));
      c.FillPoly({{1, 19}, {6, 13}, {10, 15}}, C(250, 250, 240));
      for (int k = 0; k < 3; ++k) c.FillEllipse(8 + k * 5.0f, 9, 1.3f, 1.3f, C(60, 60, 60));
      break;
    case 11:  // hand with a finger at (10, 12)
      c.FillPoly({{8, 12}, {12, 12}, {12, 4}, {8, 4}}, C(240, 220, 190));
      c.FillEllipse(11, 17, 7, 6, C(240, 220, 190));
      c.FillEllipse(10, 3, 2, 2, C(240, 220, 190));
      break;
    case 12:  // sword, hot spot top-left
      c.FillPoly({{0, 0}, {4, 1}, {15, 12}, {12, 15}, {1, 4}}, C(220, 224, 236));
      c.Line(10, 17, 17, 10, 2.5f, C(200, 160, 60));
      c.Line(15, 15, 21, 21, 2.5f, C(110, 70, 40));
      break;
    default:  // 13: bow and arrow, hot spot top-left
      c.Line(1, 1, 18, 18, 1.5f, C(220, 210, 180));
      c.FillPoly({{0, 0}, {5, 1}, {1, 5}}, C(220, 224, 236));
      for (int k = 0; k < 10; ++k) {
        float a0 = -0.2f + k * 0.19f, a1 = a0 + 0.19f;
        c.Line(4 + 18 * std::cos(a0), 4 + 18 * std::sin(a0) * 0 + 18 * std::sin(a0),
               4 + 18 * std::cos(a1), 4 + 18 * std::sin(a1), 2, C(140, 96, 52));
      }
      break;
  }
  c.OuterOutline(C(20, 20, 20));
  return c;
}

void Title(Canvas& c, float cx, float y, const std::string& t, int px = 18) {
  DrawCentred(c, Face::Label, px, cx, y, t, C(250, 226, 150));
}

// The square a window is dragged by, in its top-left corner: raised, with a four-way arrow.
void Grip(Canvas& c, Col base) {
  c.FillRectV(0, 0, 24, 24, Lit(base, 1.2f), Lit(base, 0.8f));
  c.FillRect(0, 0, 24, 1, Lit(base, 1.7f));
  c.FillRect(0, 0, 1, 24, Lit(base, 1.6f));
  c.FillRect(0, 23, 24, 1, Lit(base, 0.4f));
  c.FillRect(23, 0, 1, 24, Lit(base, 0.4f));
  const Col ink = C(235, 225, 200);
  c.Line(5, 12, 19, 12, 1.3f, ink);
  c.Line(12, 5, 12, 19, 1.3f, ink);
  c.FillPoly({{12, 3}, {15, 7}, {9, 7}}, ink);
  c.FillPoly({{12, 21}, {15, 17}, {9, 17}}, ink);
  c.FillPoly({{3, 12}, {7, 9}, {7, 15}}, ink);
  c.FillPoly({{21, 12}, {17, 9}, {17, 15}}, ink);
}

// The bars sit in dark troughs and shrink to a sliver as they empty, and the hit-point bar
// blinks when low: every row, the shaded lower edge too, stays far brighter than the
// trough, so a nearly empty bar, half faded, still reads. Hit points are a light red and
// mana a light blue for the same reason: a deep red or blue is hardly lighter than the
// trough.
Canvas BarColors() {
  static const Col cols[10] = {C(235, 56, 48),   C(230, 130, 30), C(200, 200, 60), C(60, 170, 60),
                               C(120, 120, 200), C(60, 110, 235), C(120, 200, 40), C(160, 160, 160),
                               C(230, 190, 60),  C(200, 80, 200)};
  std::vector<Canvas> f;
  for (int i = 0; i < 10; ++i) {
    Canvas c(88, 11);
    c.FillRectV(0, 0, 88, 11, Lit(cols[i], 1.3f), Lit(cols[i], 1.0f));
    c.FillRect(0, 2, 88, 1, Alpha(Lit(cols[i], 1.8f), 170));
    c.FillRect(0, 10, 88, 1, Lit(cols[i], 0.85f));
    f.push_back(c);
  }
  return Strip(f, 88, 11);
}

// HUD button icons: upper row torch, inventory, equipment, statistics, journal;
// lower row spell book, weapon swap, level-up, camp, options; 10-19 pressed.
void MenuIcon(Canvas& c, int i, float ox, float oy) {
  float cx = ox + 20, cy = oy + 16;
  switch (i) {
    case 0:
      c.Rod(cx - 4, cy + 10, cx + 2, cy - 4, 1.8f, 2.4f, C(110, 76, 40));
      c.FillEllipse(cx + 3, cy - 7, 3, 4, C(255, 170, 50));
      break;
    case 1:
      c.Ball(cx, cy + 2, 10, 10, C(140, 100, 60), 0.2f);
      c.FillRect(cx - 6, cy - 10, 12, 5, C(110, 76, 40));
      break;
    case 2:
      c.FillPoly({{cx - 8, cy - 10}, {cx + 8, cy - 10}, {cx + 10, cy + 12}, {cx - 10, cy + 12}},
                 C(150, 154, 166));
      c.Ball(cx, cy - 12, 4, 3, C(150, 154, 166));
      break;
    case 3:
      c.FillRect(cx - 10, cy - 11, 20, 23, C(220, 200, 150));
      for (int k = 0; k < 4; ++k)
        c.Line(cx - 7, cy - 6 + k * 5.0f, cx + 7, cy - 6 + k * 5.0f, 1.2f, C(90, 60, 40));
      break;
    case 4:
      c.FillPoly({{cx - 11, cy - 9}, {cx + 9, cy - 12}, {cx + 11, cy + 10}, {cx - 9, cy + 12}},
                 C(120, 40, 40));
      c.Line(cx - 1, cy - 10, cx + 1, cy + 11, 1.5f, C(200, 170, 80));
      break;
    case 5:
      c.FillPoly({{cx - 11, cy - 9}, {cx + 9, cy - 12}, {cx + 11, cy + 10}, {cx - 9, cy + 12}},
                 C(40, 50, 120));
      c.Ball(cx, cy, 4, 4, C(120, 200, 255));
      break;
    case 6:
      c.Line(cx - 10, cy + 10, cx + 8, cy - 8, 2.5f, C(210, 214, 226));
      c.Line(cx + 10, cy + 10, cx - 8, cy - 8, 2.5f, C(210, 214, 226));
      break;
    case 7:
      c.FillPoly({{cx, cy - 12},
                  {cx + 10, cy},
                  {cx + 4, cy},
                  {cx + 4, cy + 11},
                  {cx - 4, cy + 11},
                  {cx - 4, cy},
                  {cx - 10, cy}},
                 C(240, 210, 80));
      break;
    case 8:
      c.FillPoly({{cx - 12, cy + 10}, {cx, cy - 10}, {cx + 12, cy + 10}}, C(180, 160, 110));
      c.FillPoly({{cx - 3, cy + 10}, {cx, cy + 2}, {cx + 3, cy + 10}}, C(40, 30, 24));
      break;
    default:
      for (int k = 0; k < 8; ++k) {
        float a = k * 0.785f;
        c.Line(cx, cy, cx + 11 * std::cos(a), cy + 11 * std::sin(a), 3, C(170, 170, 180));
      }
      c.Ball(cx, cy, 7, 7, C(170, 170, 180), 0.5f);
      c.Ball(cx, cy, 3, 3, C(40, 40, 44));
      break;
  }
}

Canvas MenuBar() {
  std::vector<Canvas> f;
  for (int i = 0; i < 20; ++i) {
    Canvas c(40, 33);
    bool pressed = i >= 10;
    Button(c, 0, 0, 40, 33, "", pressed);
    Canvas icon(40, 33);
    MenuIcon(icon, i % 10, pressed ? 1 : 0, pressed ? 1 : 0);
    icon.InnerOutline(pal::Ink, pal::Outline);
    c.Blit(icon, 0, 0);
    f.push_back(c);
  }
  return Strip(f, 40, 33);
}

Canvas Sol1() {
  Canvas c(230, 600);
  Panel(c, 0, 0, 230, 600, pal::Panel, 11);
  // Screen x = 570 + local x.
  Slot(c, 16, 2, 201, 68);    // menu bar 587-786 x 3-69
  Slot(c, 15, 75, 206, 203);  // automap / quick travel 586-790 x 76-277
  Title(c, 115, 278, "Status", 14);
  Slot(c, 14, 294, 208, 73);  // status list y 295-365
  DrawString(c, Face::Label, 13, 18, 371, "Health", pal::Text);
  DrawString(c, Face::Label, 13, 125, 371, "Mana", pal::Text);
  DrawString(c, Face::Label, 13, 18, 424, "Load", pal::Text);
  DrawString(c, Face::Label, 13, 125, 424, "Experience", pal::Text);
  for (Pt p : {Pt{18, 387}, Pt{125, 387}, Pt{18, 440}, Pt{125, 440}})
    Slot(c, p.x - 1, p.y - 1, 90, 13);
  // No title over the quick slots: the load and experience figures are drawn at y 459-472,
  // right where it would stand.
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k < 4; ++k)
      Slot(c, float(std::vector<int>{587, 639, 692, 744}[std::size_t(k)] - 570),
           float(482 + row * 55), 42, 42);
  return c;
}

Canvas Sol2() {
  Canvas c(570, 152);
  Panel(c, 0, 0, 570, 152, pal::Panel, 12);
  // Message log lines at x 25, y 471-583 (screen y = 448 + local); a full line runs to
  // x 570, so the slot runs on into the status panel's edge with no right frame of its own.
  Slot(c, 20, 18, 552, 122);
  // Scroll arrows in x < 16 at y 468-489 and 569-590.
  c.FillPoly({{3, 40}, {13, 40}, {8, 22}}, C(200, 180, 130));
  c.FillPoly({{3, 122}, {13, 122}, {8, 140}}, C(200, 180, 130));
  return c;
}

Canvas QuickRows(bool lit) {
  static const char* places[8] = {"Aridell",        "Bordertown",        "Grimmhold East",
                                  "Grimmhold West", "Blackwater",        "Vela",
                                  "Loneloft",       "Tangletree Ossuary"};
  // Each row is drawn 22 pixels below the last from (586, 100) over "QT1.png" at (586, 76),
  // whose 2-pixel frame runs along x 586 and y 276: a row keeps off its first three
  // columns and its last line, so the rows leave the menu's frame showing, the eighth
  // included, and are parted by the line at their tops.
  std::vector<Canvas> f;
  for (int i = 0; i < 8; ++i) {
    Canvas c(200, 22);
    c.FillRectV(3, 0, 197, 21, lit ? C(110, 86, 40, 230) : C(40, 34, 28, 200),
                lit ? C(70, 52, 24, 230) : C(28, 24, 20, 200));
    c.FillRect(3, 0, 197, 1, C(120, 100, 70));
    DrawString(c, Face::Label, 14, 10, 3, places[i], lit ? C(255, 236, 160) : pal::Text);
    f.push_back(c);
  }
  return Strip(f, 200, 22);
}

Canvas Inventory() {
  Canvas c(315, 440);
  Panel(c, 0, 0, 315, 440, pal::Panel, 21);
  for (int r = 0; r < 10; ++r)
    for (int k = 0; k < 7; ++k) Slot(c, 10.0f + k * 42, 10.0f + r * 42, 42, 42);
  // The 70th cell holds the gold count.
  c.FillRect(10 + 6 * 42 + 1, 10 + 9 * 42 + 1, 40, 40, C(60, 48, 24));
  c.Ball(10 + 6 * 42 + 10, 10 + 9 * 42 + 10, 5, 3, pal::Gold, 0.6f);
  return c;
}

Canvas Paperdoll() {
  Canvas c(210, 400);
  Panel(c, 0, 0, 210, 400, pal::Panel, 22);
  // A pale figure behind the cells.
  Col ghost = C(90, 80, 66);
  c.FillEllipse(111, 50, 18, 22, ghost);
  c.FillPoly({{80, 80}, {142, 80}, {150, 200}, {72, 200}}, ghost);
  c.FillPoly({{76, 200}, {104, 200}, {100, 350}, {80, 350}}, ghost);
  c.FillPoly({{118, 200}, {146, 200}, {142, 350}, {122, 350}}, ghost);
  c.FillPoly({{80, 84}, {60, 90}, {40, 200}, {52, 204}}, ghost);
  c.FillPoly({{142, 84}, {162, 90}, {182, 200}, {170, 204}}, ghost);
  static const int cells[14][2] = {{35, 31},   {90, 31},   {147, 52},  {35, 85},  {90, 109},
                                   {28, 168},  {90, 158},  {158, 168}, {90, 202}, {18, 232},
                                   {160, 232}, {160, 276}, {88, 318},  {18, 276}};
  for (auto& cell : cells) Slot(c, float(cell[0]), float(cell[1]), 40, 40);
  // The off hand takes a shield or a lit torch: faint outlines of both, so the red mark
  // the window lays over the cell while a torch burns reads as the torch's place.
  const Col mark = C(120, 108, 88, 150);
  c.Line(171, 283, 189, 283, 1.2f, mark);
  c.Line(171, 283, 172, 298, 1.2f, mark);
  c.Line(189, 283, 188, 298, 1.2f, mark);
  c.Line(172, 298, 180, 308, 1.2f, mark);
  c.Line(188, 298, 180, 308, 1.2f, mark);
  c.Line(193, 291, 186, 312, 2.2f, mark);
  c.Ball(194, 288, 2.5f, 3.5f, C(150, 110, 70, 150), 0.2f);
  // The weight figure is written centred on x 140 at y 380, right of the bar: the caption
  // stands above the bar, clear of it.
  DrawString(c, Face::Text, 11, 17, 364, "Load", pal::Text);
  Slot(c, 15, 380, 92, 15);
  return c;
}

Canvas Container(bool rock) {
  Canvas c(220, 104);
  if (rock) {
    for (int y = 0; y < 104; ++y)
      for (int x = 0; x < 220; ++x)
        c.Set(x, y, Lit(C(100, 96, 90), 0.75f + 0.4f * float(Fbm(x * 0.05, y * 0.05, 41, 4))));
    c.FillRect(0, 0, 220, 2, C(150, 146, 140));
    c.FillRect(0, 102, 220, 2, C(50, 48, 46));
  } else {
    Panel(c, 0, 0, 220, 104, C(86, 58, 34), 31);
  }
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 4; ++k) Slot(c, 23.0f + k * 42, 14.0f + r * 42, 42, 42);
  // Close box right of x 196 above y 19; take-all right of x 196 between y 19 and 39.
  Button(c, 198, 1, 20, 17, "", false);
  c.Line(203, 5, 213, 14, 1.8f, C(230, 90, 70));
  c.Line(213, 5, 203, 14, 1.8f, C(230, 90, 70));
  Button(c, 198, 20, 20, 19, "", false);
  c.FillPoly({{202, 25}, {214, 25}, {208, 35}}, C(230, 210, 120));
  return c;
}

Canvas Mixer() {
  Canvas c(150, 190);
  Panel(c, 0, 0, 150, 190, C(60, 44, 60), 51);
  Grip(c, C(90, 70, 90));
  Button(c, 137, 1, 12, 22, "", false);
  c.Line(139, 8, 147, 16, 1.5f, C(230, 90, 70));
  c.Line(147, 8, 139, 16, 1.5f, C(230, 90, 70));
  Slot(c, 58, 33, 45, 43);
  Slot(c, 31, 86, 43, 43);
  Slot(c, 86, 86, 43, 43);
  DrawCentred(c, Face::Text, 10, 80, 22, "Vessel", pal::Text);
  DrawCentred(c, Face::Text, 10, 52, 130, "Reagent", pal::Text);
  DrawCentred(c, Face::Text, 10, 107, 130, "Reactant", pal::Text);
  Button(c, 14, 158, 131, 28, "Mix", false);
  return c;
}

Canvas TradeMenu() {
  Canvas c(150, 430);
  Panel(c, 0, 0, 150, 430, pal::Panel, 61);
  Title(c, 75, 12, "Trade");
  DrawWrapped(c, Face::Text, 11, 14, 50, 122,
              "Click a ware to buy it or one of your own to sell it. Right-click to ask about one.",
              pal::Text, 1.35f, true);
  Button(c, 22, 322, 112, 24, "Equipment", false, Face::Label, 14);
  Button(c, 22, 400, 112, 24, "Done", false, Face::Label, 14);
  return c;
}

// Labels sit left of the places where the window writes its numbers: attributes
// centred on x 100 and 224 at y 66..129, combat values on 110 (and 138) and
// resistances on 212 at y 190..246, the skill list from y 297.
Canvas Stats() {
  Canvas c(280, 420);
  Panel(c, 0, 0, 280, 420, pal::Panel, 71);
  c.FillRectV(27, 6, 250, 50, C(70, 50, 30), C(50, 36, 22));  // heading band x 27-277
  Slot(c, 10, 8, 47, 47);                                     // portrait box 45 x 45 at (11, 9)
  const Col label = C(220, 210, 180), title = C(250, 226, 150);
  static const char* attrs[8] = {"Strength",     "Dexterity", "Endurance",  "Speed",
                                 "Intelligence", "Wisdom",    "Perception", "Concent."};
  for (int i = 0; i < 8; ++i)
    DrawString(c, Face::Text, 10, i < 4 ? 16.0f : 140.0f, 67.0f + (i % 4) * 21, attrs[i], label);
  DrawString(c, Face::Label, 13, 14, 164, "Combat", title);
  DrawString(c, Face::Label, 13, 150, 164, "Resistances", title);
  static const char* combat[4] = {"To Hit", "Damage", "Armor", "Reduction"};
  static const char* resist[4] = {"Elements", "Toxins", "Magick", "Disease"};
  static const float rows[4] = {190, 209, 227, 246};
  for (int i = 0; i < 4; ++i) {
    DrawString(c, Face::Text, 10, 16, rows[i] + 1, combat[i], label);
    DrawString(c, Face::Text, 10, 150, rows[i] + 1, resist[i], label);
  }
  DrawCentred(c, Face::Text, 10, 124, 210, "+", label, false);
  DrawString(c, Face::Label, 14, 14, 270, "Skills", title);
  Slot(c, 10, 290, 194, 126);
  return c;
}

Canvas SpellTablet() {
  Canvas c(280, 292);
  for (int y = 0; y < 292; ++y)
    for (int x = 0; x < 280; ++x)
      c.Set(x, y, Lit(C(70, 74, 90), 0.7f + 0.45f * float(Fbm(x * 0.04, y * 0.04, 81, 4))));
  c.FillRect(0, 0, 280, 2, C(150, 156, 180));
  Grip(c, C(100, 104, 130));
  c.Line(258, 4, 274, 20, 2, C(230, 90, 70));
  c.Line(274, 4, 258, 20, 2, C(230, 90, 70));
  Title(c, 140, 18, "Spell Book");
  Slot(c, 12, 50, 246, 138);
  Slot(c, 259, 50, 12, 138);
  // The scroll arrows, where their clicks fall: x 261-269, up y 55-65, down y 174-185.
  // The game draws the track between them (y 67-170).
  Button(c, 259, 53, 12, 13, "", false);
  c.FillPoly({{261, 63}, {269, 63}, {265, 56}}, C(230, 210, 150));
  Button(c, 259, 173, 12, 14, "", false);
  c.FillPoly({{261, 176}, {269, 176}, {265, 184}}, C(230, 210, 150));
  // The six level discs are drawn at y 218 tinted near black, red or white, their numbers
  // cut out of them: a light band behind them lets the numbers show through every tint.
  c.FillRectV(2, 214, 276, 54, C(196, 172, 124), C(170, 146, 100));
  c.FillRect(2, 214, 276, 1, C(40, 40, 50));
  c.FillRect(2, 267, 276, 1, C(40, 40, 50));
  // The button the window's hint names.
  c.FillRectV(0, 272, 280, 20, C(90, 80, 40), C(60, 52, 26));
  DrawCentred(c, Face::Label, 14, 140, 273, "OK", C(250, 226, 150));
  return c;
}

Canvas OptionMenu() {
  Canvas c(300, 300);
  Panel(c, 0, 0, 300, 300, pal::Panel, 91);
  // The options page writes its performance line at y 35: the heading stays above it.
  Title(c, 150, 6, "Options", 20);
  return c;
}

Canvas OptionsText() {
  static const char* labels[5] = {"Game Options", "Save Game", "Load Game", "Exit to Menu",
                                  "Return"};
  std::vector<Canvas> f;
  for (int i = 0; i < 10; ++i) {
    Canvas c(178, 44);
    Button(c, 2, 4, 174, 36, labels[i % 5], i >= 5, Face::Label, 18);
    f.push_back(c);
  }
  return Strip(f, 178, 44);
}

Canvas SaveLoad() {
  std::vector<Canvas> f;
  for (int i = 0; i < 2; ++i) {
    Canvas c(500, 220);
    Panel(c, 0, 0, 500, 220, pal::Panel, 101 + uint32_t(i));
    Title(c, 77, 30, i == 0 ? "Load Game" : "Save Game", 20);  // clear of the slot list
    DrawWrapped(c, Face::Text, 11, 16, 70, 130,
                i == 0 ? "Choose a saved game to continue your journey."
                       : "Choose a slot and give your game a name.",
                pal::Text, 1.3f);
    Slot(c, 153, 18, 328, 180);  // rows at screen x 305-628, y 199-374
    f.push_back(c);
  }
  return Strip(f, 500, 220);
}

Canvas MainMenu() {
  static const char* labels[5] = {"New Game", "Load Game", "Credits", "Quit", ""};
  std::vector<Canvas> f;
  for (int i = 0; i < 10; ++i) {
    Canvas c(360, 36);
    bool lit = i >= 5;
    if (labels[i % 5][0]) {
      c.FillRectV(30, 3, 300, 30, lit ? C(110, 80, 30, 200) : C(30, 24, 20, 170),
                  lit ? C(70, 46, 20, 200) : C(20, 16, 14, 170));
      DrawCentred(c, Face::Label, 22, 180, 5, labels[i % 5],
                  lit ? C(255, 230, 140) : C(220, 206, 170));
    }
    f.push_back(c);
  }
  return Strip(f, 360, 36);
}

}  // namespace

void AddUiArt(ImageRegistry& r) {
  for (int k = 0; k < 8; ++k) {
    static const float hot[8][2] = {{25, 3},  {37, 5},  {43, 12}, {37, 18},
                                    {25, 22}, {13, 18}, {9, 12},  {12, 6}};
    float ang = k * 3.14159f / 4;  // 0 = up the screen, clockwise
    float dx = std::sin(ang), dy = -std::cos(ang) * 0.75f;
    float l = std::sqrt(dx * dx + dy * dy);
    char name[32];
    std::snprintf(name, sizeof name, "arrow%04d.png", k);
    r.Add(name, [k, dx, dy, l](const Asset&) {
      return Arrow(50, 25, hot[k][0], hot[k][1], dx / l, dy / l);
    });
  }
  for (int k : {9, 10, 11, 12, 13})
    r.Add("arrow" + std::to_string(k) + ".png", [k](const Asset&) { return Pointer(k); });
  r.Add("bar_colors.png", [](const Asset&) { return BarColors(); });
  r.Add("Menu_Bar.png", [](const Asset&) { return MenuBar(); });
  r.Add("SOL1.png", [](const Asset&) { return Sol1(); });
  r.Add("SOL2.png", [](const Asset&) { return Sol2(); });
  r.Add("QT1.png", [](const Asset&) {
    Canvas c(204, 201);
    Panel(c, 0, 0, 204, 201, C(40, 46, 56), 13);
    DrawCentred(c, Face::Label, 16, 102, 3, "Quick Travel", C(250, 226, 150));
    return c;
  });
  r.Add("QT2.png", [](const Asset&) { return QuickRows(false); });
  r.Add("QT3.png", [](const Asset&) { return QuickRows(true); });
  r.Add("Inventory_Window.png", [](const Asset&) { return Inventory(); });
  r.Add("PD_Male.png", [](const Asset&) { return Paperdoll(); });
  r.Add("Warning_Frame.png", [](const Asset&) {
    Canvas c(54, 54);
    c.Ring(27, 27, 24, 24, 0.01f, C(0, 0, 0, 0));
    for (int k = 0; k < 3; ++k) {
      float o = 2.0f + k;
      c.Line(o, o, 54 - o, o, 1, C(230, 40, 30, 220 - k * 50.0f));
      c.Line(54 - o, o, 54 - o, 54 - o, 1, C(230, 40, 30, 220 - k * 50.0f));
      c.Line(54 - o, 54 - o, o, 54 - o, 1, C(230, 40, 30, 220 - k * 50.0f));
      c.Line(o, 54 - o, o, o, 1, C(230, 40, 30, 220 - k * 50.0f));
    }
    return c;
  });
  r.Add("container_chest.png", [](const Asset&) { return Container(false); });
  r.Add("container_rock.png", [](const Asset&) { return Container(true); });
  r.Add("Mixer.png", [](const Asset&) { return Mixer(); });
  r.Add("Trade_Menu.png", [](const Asset&) { return TradeMenu(); });
  r.Add("Stats_Window.png", [](const Asset&) { return Stats(); });
  r.Add("Stats_Scroll_Buttons.png", [](const Asset&) {
    Canvas c(12, 121);
    c.FillRect(3, 11, 6, 99, C(30, 26, 22));
    Button(c, 0, 0, 12, 12, "", false);
    c.FillPoly({{2, 9}, {10, 9}, {6, 3}}, C(230, 210, 150));
    Button(c, 0, 109, 12, 12, "", false);
    c.FillPoly({{2, 112}, {10, 112}, {6, 118}}, C(230, 210, 150));
    return c;
  });
  r.Add("Spell_Tablet.png", [](const Asset&) { return SpellTablet(); });
  r.Add("Spell_Levels.png", [](const Asset&) {
    std::vector<Canvas> f;
    // Drawn tinted: the disc takes the tint, the number is a hole through it.
    for (int i = 0; i < 6; ++i) {
      Canvas c(46, 46);
      c.Ball(23, 23, 20, 20, C(235, 235, 240), 0.3f);
      c.Ring(23, 23, 20, 20, 1.5f, C(255, 255, 255));
      Canvas digit(46, 46);
      DrawCentred(digit, Face::Stat, 26, 23, 7, std::to_string(i + 1), C(255, 255, 255), false);
      for (int y = 0; y < 46; ++y)
        for (int x = 0; x < 46; ++x) {
          const Col d = digit.Get(x, y);
          if (d.a <= 0) continue;
          Col p = c.Get(x, y);
          p.a *= 1 - d.a / 255.0f;
          c.Set(x, y, p);
        }
      c.Labels = digit.Labels;
      f.push_back(c);
    }
    return Strip(f, 46, 46);
  });
  r.Add("Option_Menu.png", [](const Asset&) { return OptionMenu(); });
  r.Add("OptionsText.png", [](const Asset&) { return OptionsText(); });
  r.Add("msg_window.png", [](const Asset&) {
    // The message box writes its text from (25, 22) down to the buttons, and the quantity
    // slider draws its own track at (45, 105) over the same picture: no track here.
    Canvas c(320, 200);
    Panel(c, 0, 0, 320, 200, pal::Panel, 111);
    return c;
  });
  r.Add("slider_knob.png", [](const Asset&) {
    Canvas c(24, 24);
    c.Ball(12, 12, 10, 10, C(200, 170, 90), 0.5f);
    return c;
  });
  r.Add("Buttons.png", [](const Asset&) {
    // Some windows write dark labels on it and others white ones: a middle bronze
    // keeps both legible.
    Canvas c(236, 30);
    for (int i = 0; i < 2; ++i) {
      const Col base = i ? C(160, 128, 84) : C(172, 140, 92);
      const float x = 118.0f * i;
      c.FillRectV(x, 0, 118, 30, Lit(base, 1.12f), Lit(base, 0.88f));
      c.FillRect(x, 0, 118, 1, Lit(base, i ? 0.5f : 1.4f));
      c.FillRect(x, 0, 1, 30, Lit(base, i ? 0.5f : 1.3f));
      c.FillRect(x, 29, 118, 1, Lit(base, i ? 1.3f : 0.45f));
      c.FillRect(x + 117, 0, 1, 30, Lit(base, i ? 1.3f : 0.45f));
    }
    return c;
  });
  r.Add("saveload.png", [](const Asset&) { return SaveLoad(); });
  r.Add("mainmenu.png", [](const Asset&) { return MainMenu(); });
  r.Add("gembar.png", [](const Asset&) {
    // Frame 0 marks the chosen row, frame 1 the row under the pointer; both let the
    // row's name on the panel show through, the gem standing right of it.
    Canvas c(180, 21);
    for (int i = 0; i < 2; ++i) {
      const float x = i * 90.0f;
      const Col fill = i ? C(230, 200, 90, 60) : C(40, 110, 255, 120);
      const Col edge = i ? C(240, 220, 120, 200) : C(140, 200, 255, 230);
      c.FillRect(x + 2, 1, 84, 17, fill);
      c.FillRect(x + 2, 1, 84, 1, edge);
      c.FillRect(x + 2, 17, 84, 1, edge);
      c.FillRect(x + 2, 1, 1, 17, edge);
      c.FillRect(x + 85, 1, 1, 17, edge);
      c.Ball(x + 87, 9.5f, 3, 3, i ? C(240, 220, 120) : C(140, 220, 255), 0.6f);
    }
    return c;
  });
  r.Add("CompassTiles.png", [](const Asset&) {
    std::vector<Canvas> f;
    for (int i = 0; i < 8; ++i) {
      Canvas c(20, 20);
      float a = i * 3.14159f / 4, dx = std::sin(a), dy = -std::cos(a);
      c.FillPoly({{10 + dx * 9, 10 + dy * 9},
                  {10 - dy * 5 - dx * 4, 10 + dx * 5 - dy * 4},
                  {10 - dx * 2, 10 - dy * 2},
                  {10 + dy * 5 - dx * 4, 10 - dx * 5 - dy * 4}},
                 C(230, 210, 150, 220));
      c.OuterOutline(C(30, 20, 10, 200));
      f.push_back(c);
    }
    return Strip(f, 20, 20);
  });
  r.Add("TinyNums.png", [](const Asset&) {
    // 3 x 5 digits drawn as pixels inside 5 x 7 cells.
    static const char* glyphs[10] = {"111101101101111", "010110010010111", "111001111100111",
                                     "111001111001111", "101101111001001", "111100111001111",
                                     "111100111101111", "111001010010010", "111101111101111",
                                     "111101111001111"};
    Canvas c(50, 7);
    for (int d = 0; d < 10; ++d)
      for (int k = 0; k < 15; ++k)
        if (glyphs[d][k] == '1') c.Set(d * 5 + 1 + k % 3, 1 + k / 3, C(255, 255, 255));
    c.OuterOutline(C(0, 0, 0, 200));
    return c;
  });
  r.Add("combcorn.png", [](const Asset&) {
    Canvas c(6, 6);
    c.FillPoly({{0, 0}, {6, 0}, {6, 6}}, C(240, 210, 90));
    return c;
  });
  r.Add("LevelUp.png", [](const Asset&) {
    Canvas c(32, 31);
    c.Glow(16, 15, 15, C(255, 220, 100, 200));
    c.FillPoly({{16, 3}, {27, 15}, {20, 15}, {20, 27}, {12, 27}, {12, 15}, {5, 15}},
               C(255, 230, 120));
    c.InnerOutline(C(120, 80, 20), 0.6f);
    return c;
  });
  r.Add("Port_Frame.png", [](const Asset&) {
    Canvas c(78, 78);
    Panel(c, 0, 0, 78, 78, C(110, 84, 40), 121);
    for (int y = 9; y < 69; ++y)
      for (int x = 9; x < 69; ++x) c.SetRaw(x, y, 0);
    return c;
  });
  r.Add("Tumbler_Frame.png", [](const Asset&) {
    // Drawn at (28, 40) or (32, 42): the pins (48-298 x 60-160) and the trap
    // picture (250 x 99 at (52, 62)) show through the open middle, x 20-270 and
    // y 20-119 of the frame: no more than both scenes fill, so no world shows round
    // them (the frame hides the pins' lowest row).
    Canvas c(300, 150);
    Panel(c, 0, 0, 300, 150, C(70, 60, 50), 131);
    for (int y = 20; y < 119; ++y)
      for (int x = 20; x < 270; ++x) c.SetRaw(x, y, 0);
    return c;
  });
  r.Add("Warning_Paralyzed.png", [](const Asset&) {
    Canvas c(410, 60);
    Panel(c, 0, 0, 410, 60, C(90, 30, 30), 141);
    DrawCentred(c, Face::Label, 24, 205, 14, "You are paralyzed!", C(255, 230, 200));
    return c;
  });
  r.Add("Note_Sheet.png", [](const Asset&) {
    // The journal writes its prompt from y 395 to 409 of the sheet's 412: a thin burnt
    // edge keeps it on clean parchment.
    Canvas c(376, 412);
    Parchment(c, 0, 0, 376, 412, 151, 3);
    return c;
  });
  r.Add("Big_Text_Window.png", [](const Asset&) {
    // Dark ink is written straight onto it (statements from x 230, response rows
    // from x 222), so the page is light and the frame stays within 6 pixels.
    Canvas c(376, 412);
    Panel(c, 0, 0, 376, 412, C(92, 64, 36), 161);
    Page(c, 6, 6, 364, 400, 162);
    return c;
  });
  r.Add("JournalHeader.png", [](const Asset&) {
    Canvas c(220, 40);
    DrawCentred(c, Face::Label, 28, 110, 2, "Journal", C(90, 50, 20), false);
    c.Line(20, 36, 200, 36, 1.5f, C(110, 70, 36));
    return c;
  });
  r.Add("response_marker.png", [](const Asset&) {
    Canvas c(8, 8);
    c.Ball(4, 4, 3, 3, C(230, 190, 80), 0.6f);
    c.OuterOutline(C(70, 44, 18, 220));  // it sits on parchment
    return c;
  });
  r.Add("cursor.png", [](const Asset&) {
    // The caret sits in the lower part: the picture is drawn about 37 px above the text top.
    Canvas c(6, 54);
    c.FillRect(2, 37, 2, 15, C(255, 240, 200));
    return c;
  });
  r.Add("loading_plaque.png", [](const Asset&) {
    Canvas c(220, 50);
    Panel(c, 0, 0, 220, 50, pal::Panel, 171);
    DrawCentred(c, Face::Label, 22, 110, 11, "Loading...", C(250, 226, 150));
    return c;
  });
  r.Add("keyboard_shortcuts.png", [](const Asset&) {
    Canvas c(460, 420);
    Parchment(c, 0, 0, 460, 420, 181);
    DrawCentred(c, Face::Label, 24, 230, 16, "Keyboard Shortcuts", C(80, 40, 16), false);
    static const char* lines[][2] = {{"1 - 9, 0", "choose the readied spell"},
                                     {"W", "walk on towards the pointer"},
                                     {"X", "open all character windows"},
                                     {"I", "inventory"},
                                     {"E", "equipment"},
                                     {"S", "statistics"},
                                     {"M", "spell book"},
                                     {"J", "journal"},
                                     {"C", "camp and rest"},
                                     {"T", "light or put out a torch"},
                                     {"Space", "pass the round"},
                                     {"Enter", "swap weapons"},
                                     {"Tab", "tactical grid and distances"},
                                     {"Left Shift", "force attack; split a stack"},
                                     {"Left Ctrl", "left button acts as right"},
                                     {"F1", "a playing tip"},
                                     {"F2", "quick save"},
                                     {"Escape", "close windows / options"}};
    float y = 62;
    for (auto& l : lines) {
      DrawString(c, Face::Text, 13, 40, y, l[0], C(80, 30, 10), false);
      DrawString(c, Face::Text, 13, 160, y, l[1], C(50, 36, 24), false);
      y += 18.5f;
    }
    return c;
  });
  r.Add("linux_launch.png", [](const Asset&) {
    Canvas c(330, 430);
    Panel(c, 0, 0, 330, 430, pal::Panel, 191);
    DrawCentred(c, Face::Label, 28, 165, 30, "Quendral", C(250, 226, 150));
    DrawCentred(c, Face::Label, 18, 165, 66, "Book 1", C(220, 200, 150));
    DrawCentred(c, Face::Text, 12, 165, 190, "Choose how the game is shown", pal::Text);
    for (int y : {212, 271, 328}) Slot(c, 40, float(y), 250, 26);
    Button(c, 40, 386, 250, 34, "Launch", false, Face::Label, 20);
    return c;
  });
  r.Add("msgfloat.png", [](const Asset&) {
    Canvas c(64, 16);
    c.FillRect(0, 0, 64, 16, C(20, 16, 14, 160));
    return c;
  });
  r.Add("Player_Marker.png", [](const Asset&) {
    Canvas c(3, 3);
    c.Clear(C(255, 255, 255));
    return c;
  });
  r.Add("pixelpoint.png", [](const Asset&) {
    Canvas c(1, 1);
    c.Clear(C(255, 255, 255));
    return c;
  });
  r.Add("hourglass.png", [](const Asset&) {
    std::vector<Canvas> f;
    for (int i = 0; i < 10; ++i) {
      Canvas c(60, 60);
      float t = i / 9.0f;
      c.FillRect(14, 6, 32, 4, pal::Wood);
      c.FillRect(14, 50, 32, 4, pal::Wood);
      c.FillPoly({{18, 10}, {42, 10}, {31, 30}, {29, 30}}, C(200, 220, 230, 120));
      c.FillPoly({{29, 30}, {31, 30}, {42, 50}, {18, 50}}, C(200, 220, 230, 120));
      float top = 10 + 18 * t;
      c.FillPoly(
          {{18 + (top - 10) * 0.55f, top}, {42 - (top - 10) * 0.55f, top}, {31, 29}, {29, 29}},
          pal::Sand);
      float sandH = 18 * t;
      c.FillPoly({{19, 49}, {41, 49}, {30, 49 - sandH}}, pal::Sand);
      if (i < 9) c.Line(30, 30, 30, 49 - sandH, 1, pal::Sand);
      f.push_back(c);
    }
    return Strip(f, 60, 60);
  });
  r.Add("Trap.png", [](const Asset&) {
    std::vector<Canvas> f;
    for (int i = 0; i < 4; ++i) {
      Canvas c(250, 99);
      c.FillRectV(0, 0, 250, 99, C(60, 54, 48), C(36, 32, 28));
      for (int k = 0; k < 5; ++k)
        c.Rod(30.0f + k * 45, 80, 30.0f + k * 45, 30, 5, 5, C(120, 110, 90));  // gears and springs
      c.Ring(125, 50, 30, 30, 4, C(170, 150, 90));
      float a = i == 1 ? 0.6f : 0;
      c.Line(125, 50, 125 + 26 * std::sin(a), 50 - 26 * std::cos(a), 3, C(200, 190, 170));
      if (i == 2) c.Glow(125, 50, 60, C(255, 60, 30, 160));
      if (i == 3) c.Glow(125, 50, 60, C(60, 255, 90, 140));
      f.push_back(c);
    }
    return Strip(f, 250, 99);
  });
  r.Add("Tumbler_Anim.png", [](const Asset&) {
    std::vector<Canvas> f;
    for (int i = 0; i < 15; ++i) {
      Canvas c(50, 100);
      int state = i / 5, pin = i % 5;
      float drop = state == 2 ? 30 : state == 1 ? 6 : 0;
      c.FillRectV(0, 0, 50, 100, C(70, 60, 40), C(40, 34, 24));
      c.FillRect(18, 6 + drop, 14, 44, C(200, 170, 80));
      c.FillRect(18, 50 + drop, 14, 30 - drop * 0.5f, C(170, 170, 180));
      c.Line(25, 0, 25, 6 + drop, 1.5f, C(150, 150, 160));
      (void)pin;
      f.push_back(c);
    }
    return Strip(f, 50, 100);
  });
}

}  // namespace cg
