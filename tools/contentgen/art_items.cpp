// Item icons, 42 x 42, grouped by kind so a glance tells a sword from a potion.
// Icons the game names: 20 arrow, 49 stone, 100 empty flask, 110 torch, 114
// skull, 126 lock pick, 131 femur, 178 lantern, 189 widget, 197-199 gold heaps;
// legs 56/77/78 and body armour 64, 78-89 as the figure overlays show them.
#include <cmath>

#include "art.h"
#include "iso.h"

namespace cg {

// Paints the 42 x 42 icons and joins them into one sheet. AddItemArt registers the builder, which
// asks Icon for every cell number from 0 upward. Icon first tries the item sheet row for that
// number, then a hand-drawn case, then a number range whose remainders pick kind, colour and
// shade. The small painters before Icon, with Flask and Pile after it, each lay shapes on the
// canvas they are given from back to front, so the order of their calls is part of the picture.
// Randomness is seeded from the cell number, so a cell does not depend on the ones drawn before
// it.
void Pile(Canvas& c, int seed);  // a heap of small lumps (salts, powders)
// A glass flask, round (shape 0), square (1) or tall (2), with liquid unless empty.
void Flask(Canvas& c, Col liquid, int shape, bool empty = false);

namespace {

const Col kSteel = C(190, 196, 208), kIron = C(120, 124, 134), kLeather = C(128, 84, 46);

// Wraps every eight numbers, so icons 8 apart share a colour: Hue(100) is entry 4, the violet. The
// number must not be negative, since the remainder would then index before the table.
Col Hue(int i) {
  static const Col hues[] = {C(200, 50, 40),  C(50, 90, 200),  C(60, 170, 70),  C(220, 180, 50),
                             C(150, 60, 170), C(60, 180, 190), C(230, 120, 40), C(220, 220, 230)};
  return hues[i % 8];
}

// The blade runs up and right at 45 degrees from a fixed hilt, and 0.7071 turns its length into
// equal x and y steps: len 34 puts the tip near (33, 9), still inside the cell. `width` only
// scales the highlight line; the blade's own thickness comes from the fixed corner offsets.
// `curved` pushes the two tip corners apart and leaves the hilt end alone.
void Blade(Canvas& c, float len, float width, Col blade, Col hilt, bool curved = false) {
  float x0 = 9, y0 = 33, x1 = x0 + len * 0.7071f, y1 = y0 - len * 0.7071f;
  c.FillPoly({{x0 + 2, y0 - 4},
              {x0 + 4, y0 - 2},
              {x1 + (curved ? 3 : 0), y1 + 1},
              {x1 + 1, y1 - (curved ? 2 : 0)}},
             blade);
  c.Line(x0 + 3, y0 - 3, x1, y1, width * 0.3f, Lit(blade, 1.25f));
  c.Line(x0 - 1, y0 - 6, x0 + 6, y0 + 1, 2.5f, hilt);
  c.Line(x0 + 2, y0 - 2, x0 - 3, y0 + 3, 2.4f, C(90, 60, 36));
  c.Ball(x0 - 4, y0 + 4, 2, 2, hilt);
}

// The same ellipse is stroked twice, the thin bright stroke over the wide one, to give the band a
// shine. The gem comes last because it has to cover the band's top edge at y = 18.
void Ring(Canvas& c, Col band, Col gem) {
  c.Ring(21, 25, 9, 7, 3, band);
  c.Ring(21, 24.5f, 9, 7, 1, Lit(band, 1.3f));
  c.Ball(21, 16, 4, 3.5f, gem, 0.7f);
}

void Amulet(Canvas& c, Col metal, Col gem) {
  // Dividing by 13 for 14 beads puts one on each end of the half circle, at (34, 20) and (8, 20).
  // Subtracting the sine bends the chain upward, as y grows down the canvas.
  for (int k = 0; k < 14; ++k) {
    float a = 3.14159f * k / 13;
    c.Ball(21 + 13 * std::cos(a), 20 - 12 * std::sin(a), 1.1f, 1.1f, metal);
  }
  c.Ball(21, 27, 7, 8, metal, 0.5f);
  c.Ball(21, 27, 4, 4.5f, gem, 0.8f);
}

void Scroll(Canvas& c, Col seal) {
  c.FillRect(11, 11, 20, 22, C(226, 208, 160));
  c.Rod(9, 11, 33, 11, 3, 3, C(210, 190, 140));
  c.Rod(9, 33, 33, 33, 3, 3, C(210, 190, 140));
  for (int k = 0; k < 4; ++k) c.Line(14, 16 + k * 4.0f, 28, 16 + k * 4.0f, 0.8f, C(110, 90, 70));
  c.Ball(26, 30, 3, 3, seal, 0.4f);
}

void Book(Canvas& c, Col cover) {
  c.FillPoly({{9, 14}, {27, 8}, {34, 26}, {16, 33}}, cover);
  // The page edge reuses the cover's lower side, (16, 33) to (34, 26), and drops it 3 px. Move
  // these corners together with the cover's, or a gap opens.
  c.FillPoly({{16, 33}, {34, 26}, {34, 29}, {16, 36}}, C(230, 220, 190));
  c.Line(9, 14, 16, 33, 2, Lit(cover, 0.7f));
  c.Ball(22, 21, 3, 2.4f, pal::Gold, 0.5f);
}

void Key(Canvas& c, Col metal) {
  c.Ring(13, 15, 5, 5, 2.5f, metal);
  c.Line(17, 19, 32, 32, 2.5f, metal);
  c.Line(27, 27, 24, 30, 2, metal);
  c.Line(30, 30, 27, 33, 2, metal);
}

// Style 2 is a complete picture of its own that ignores `metal` and returns early. Style 1 hangs a
// wide band below the dome; any other value gets a narrow strip down the middle.
void Helm(Canvas& c, Col metal, int style) {
  if (style == 2) {  // wizard's hat
    c.FillEllipse(21, 32, 15, 5, C(50, 60, 140));
    c.FillPoly({{12, 31}, {30, 31}, {24, 6}}, C(60, 70, 160));
    c.Ball(24, 7, 2, 2, pal::Gold);
    return;
  }
  c.Ball(21, 24, 12, 12, metal, 0.5f);
  c.FillRect(9, 24, 24, 10, C(0, 0, 0, 0));
  if (style == 1)
    c.FillRect(9, 24, 24, 9, Lit(metal, 0.8f));  // coif hangs down
  else
    c.FillRect(19.5f, 23, 3, 10, metal);
  c.Line(9, 24, 33, 24, 2, Lit(metal, 0.7f));
}

// The neck opening is painted after body and sleeves so that it stays on top. The plate's shoulder
// balls come later still and hide the seams where the sleeves join at (12, 9) and (30, 9).
void Torso(Canvas& c, Col body, bool sleeves, bool plate) {
  c.FillPoly({{12, 9}, {30, 9}, {32, 34}, {10, 34}}, body);
  if (sleeves) {
    c.FillPoly({{12, 9}, {5, 24}, {9, 26}, {14, 16}}, Lit(body, 0.9f));
    c.FillPoly({{30, 9}, {37, 24}, {33, 26}, {28, 16}}, Lit(body, 0.85f));
  }
  c.FillEllipse(21, 9, 5, 2.5f, C(30, 24, 20));
  if (plate) {
    c.Ball(12, 11, 5, 4, Lit(body, 1.1f), 0.6f);
    c.Ball(30, 11, 5, 4, Lit(body, 1.1f), 0.6f);
    c.Line(21, 12, 21, 33, 1.2f, Lit(body, 1.35f));
  }
}

void Legs(Canvas& c, Col col) {
  // One outline makes both legs: the point (21, 18) cuts the notch between them, leaving two hems
  // 8 px wide.
  c.FillPoly({{12, 7}, {30, 7}, {31, 36}, {23, 36}, {21, 18}, {19, 36}, {11, 36}}, col);
  c.Line(12, 8, 30, 8, 2, Lit(col, 0.7f));
}

// `amount` sets the number of coins, their sideways spread and how steeply they stack. For amount
// 2 the spread is 12 px either way, and the last coin, i = 17, sits 17 * 3 * 0.35 = 17.85 px above
// the first before jitter. Values other than 0 and 1 get 18 coins. Later coins overlap earlier
// ones, so the heap builds upward.
void Gold(Canvas& c, int amount, Rng& rng) {
  int n = amount == 0 ? 4 : amount == 1 ? 9 : 18;
  for (int i = 0; i < n; ++i) {
    float x = 21 + float(rng.Range(-6 - amount * 3, 6 + amount * 3)),
          y = 30 - i * (amount + 1) * 0.35f + float(rng.Range(-2, 2));
    c.Ball(x, y, 4, 2.2f, pal::Gold, 0.8f);
    c.Ring(x, y, 3.2f, 1.6f, 0.7f, Lit(pal::Gold, 0.7f));
  }
}

Canvas Icon(int i) {
  Canvas c(42, 42);
  // In this function only the gold heaps draw from this generator; Pile makes its own. Changing
  // the seed reshuffles the coins of all three heaps.
  Rng rng(uint64_t(31337 + i));
  // The fixed pictures the game names stay as they are; every other cell shows the
  // first sheet row that uses it.
  const bool named = i == 20 || i == 49 || i == 100 || i == 110 || i == 114 || i == 126 ||
                     i == 131 || i == 178 || i == 189 || (i >= 197 && i <= 199);
  // A null row, whether the number is named or no row uses it, falls through to the switch below.
  if (const ItemRow* row = named ? nullptr : ItemRowForIcon(i)) {
    DrawItemRow(c, *row, i);
    // The early return skips the outline at the end of the function, so it is applied here too.
    // Keep the two calls alike.
    c.InnerOutline(pal::Ink, pal::Outline);
    return c;
  }
  switch (i) {
    case 20:
      c.Line(8, 34, 32, 10, 1.5f, C(150, 110, 70));
      c.FillPoly({{32, 10}, {27, 11}, {31, 15}}, kSteel);
      c.FillPoly({{8, 34}, {6, 28}, {12, 32}}, C(220, 60, 50));
      break;
    case 49:
      c.Ball(21, 24, 9, 7, C(140, 136, 128), 0.2f);
      break;
    // The transparent colour is never painted: `empty` makes Flask skip the liquid.
    case 100:
      Flask(c, C(0, 0, 0, 0), 0, true);
      break;
    case 110:
      c.Rod(14, 34, 26, 12, 2.2f, 2.8f, C(110, 76, 40));
      c.FillEllipse(27, 10, 4, 5, C(255, 170, 50));
      c.FillEllipse(27, 11, 2, 3, C(255, 240, 170));
      break;
    case 114:
      c.Ball(21, 20, 11, 10, C(228, 220, 196), 0.3f);
      c.FillRect(15, 26, 12, 7, C(220, 212, 188));
      c.FillEllipse(17, 20, 3, 3.5f, C(30, 20, 16));
      c.FillEllipse(25, 20, 3, 3.5f, C(30, 20, 16));
      break;
    case 126:
      c.Line(9, 31, 30, 12, 1.6f, kSteel);
      c.Line(30, 12, 33, 15, 1.4f, kSteel);
      c.Rod(6, 34, 12, 28, 2.5f, 2.5f, C(90, 60, 36));
      break;
    case 131:
      c.Rod(10, 32, 32, 10, 2.6f, 2.6f, C(226, 218, 192));
      // Two knobs at each end of the shaft, drawn after it to cover its tips.
      for (Pt p : {Pt{9, 33}, Pt{12, 35}, Pt{31, 9}, Pt{34, 11}})
        c.Ball(p.x, p.y, 3, 3, C(232, 224, 198));
      break;
    case 178:
      c.Line(21, 6, 21, 11, 1.5f, C(60, 60, 60));
      c.Ring(21, 6, 3, 2, 1, C(60, 60, 60));
      c.FillRect(14, 11, 14, 3, C(80, 80, 86));
      c.FillRect(15, 14, 12, 16, C(255, 220, 130, 230));
      c.FillRect(14, 30, 14, 4, C(80, 80, 86));
      c.Glow(21, 22, 10, C(255, 200, 100, 120));
      break;
    case 189:
      for (int k = 0; k < 8; ++k) {
        // 0.785 is about a quarter of pi, so eight spokes go once round. The hub drawn next has
        // radius 8 and leaves 5 px of each spoke showing.
        float a = k * 0.785f;
        c.Line(21, 21, 21 + 13 * std::cos(a), 21 + 13 * std::sin(a), 3, C(150, 120, 180));
      }
      c.Ball(21, 21, 8, 8, C(170, 140, 210), 0.6f);
      c.Ball(21, 21, 3, 3, C(40, 240, 200));
      break;
    case 197:
      Gold(c, 0, rng);
      break;
    case 198:
      Gold(c, 1, rng);
      break;
    case 199:
      Gold(c, 2, rng);
      break;
    // From here down the cases are not in `named`, so a sheet row using the number wins and these
    // drawings serve only when there is none.
    case 56:
      Legs(c, C(130, 134, 144));
      break;
    case 77:
      Legs(c, kSteel);
      break;
    case 64:
    case 79:
    case 84:
    case 85:
      // The remainder gives just two shades here: 84 is a little darker at 0.95, while 64, 79 and
      // 85 all come out at 1.00.
      Torso(c, Lit(C(130, 134, 144), 0.95f + (i % 3) * 0.05f), true, false);
      break;
    case 78:
    case 80:
    case 82:
    case 86:
    case 87:
      Torso(c, Lit(kLeather, 0.9f + (i % 4) * 0.06f), false, false);
      break;
    case 81:
    case 83:
      Torso(c, C(96, 62, 36), true, false);
      break;
    case 88:
    case 89:
      Torso(c, kSteel, true, true);
      break;
    default:
      // The ranges below rely on being tested in rising order, each taking up where the last
      // ended. Numbers with a case of their own above never get here, so 20, 49 or 100 are holes
      // in their ranges.
      if (i < 20) {  // blades: daggers, swords, sabres, great swords
        // Length goes by range, the rest by remainders with different divisors, so neighbours
        // differ in more than one way. Number 12 has length 26, the darkest steel (12 % 3 = 0), a
        // gold hilt (12 % 4 = 0) and a curved tip (12 % 5 = 2).
        float len = i < 5 ? 16 : i < 14 ? 26 : 34;
        Blade(c, len, 4, Lit(kSteel, 0.9f + (i % 3) * 0.08f),
              i % 4 == 0 ? pal::Gold : C(110, 100, 90), i % 5 == 2);
      } else if (i < 30) {  // arrows, bolts, quivers
        if (i < 26) {
          for (int k = 0; k < 3; ++k) {
            float o = k * 4.0f;
            c.Line(6 + o, 34, 30 + o, 10 - o * 0.5f, 1.2f, C(150, 110, 70));
            c.FillPoly({{30 + o, 10 - o * 0.5f}, {26 + o, 11}, {30 + o, 14}},
                       i % 2 ? C(200, 200, 220) : C(230, 210, 120));
          }
        } else {
          c.Rod(14, 34, 28, 10, 5, 6, kLeather);
          for (int k = 0; k < 3; ++k)
            c.Line(27 + k * 2.0f, 10, 30 + k * 2.0f, 4, 1, C(220, 220, 220));
        }
      } else if (i < 49) {  // hafted weapons and bows
        // Counting from 30 makes the first cell kind 0. The six kinds then repeat, so bows, the
        // last kind, fall on 35, 41 and 47.
        int kind = (i - 30) % 6;
        if (kind == 0) {
          c.Rod(10, 34, 27, 12, 1.6f, 1.6f, C(110, 76, 44));
          c.Ball(29, 10, 6, 6, kIron, 0.5f);
          for (int k = 0; k < 6; ++k) {
            // 1.047 is about a third of pi, giving six spikes round the head. They reach 8 px from
            // its centre, 2 px past the ball.
            float a = k * 1.047f;
            c.Line(29, 10, 29 + 8 * std::cos(a), 10 + 8 * std::sin(a), 1.2f, kIron);
          }
        } else if (kind == 1)
          c.Rod(9, 35, 30, 9, 2, 4.5f, C(120, 84, 48));
        else if (kind == 2) {
          c.Rod(6, 36, 36, 6, 1.4f, 1.4f, C(130, 92, 54));
          c.Ball(36, 6, 2.5f, 2.5f, Hue(i + 3));
        } else if (kind == 3) {
          c.Rod(6, 36, 32, 10, 1.3f, 1.3f, C(130, 92, 54));
          c.FillPoly({{32, 10}, {37, 4}, {34, 12}}, kSteel);
        } else if (kind == 4) {
          c.Rod(10, 35, 27, 12, 1.5f, 1.5f, C(100, 70, 40));
          c.FillPoly({{24, 8}, {34, 12}, {30, 22}, {22, 16}}, kSteel);
        } else {
          // Twelve chords of 0.2 radians cover the arc from -1.2 to 1.2. Subtracting the cosine
          // makes it bulge left, to x = 12 at the middle.
          for (int k = 0; k < 12; ++k) {
            float a0 = -1.2f + k * 0.2f, a1 = a0 + 0.2f;
            c.Line(28 - 16 * std::cos(a0), 21 + 16 * std::sin(a0), 28 - 16 * std::cos(a1),
                   21 + 16 * std::sin(a1), 2, C(140, 96, 52));
          }
          // The string joins the arc's two ends, so centre, radius and end angles must match the
          // loop above.
          c.Line(28 - 16 * std::cos(-1.2f), 21 + 16 * std::sin(-1.2f), 28 - 16 * std::cos(1.2f),
                 21 + 16 * std::sin(1.2f), 0.8f, C(230, 220, 200));
        }
      } else if (i < 56) {  // darts and throwing things
        for (int k = 0; k < 3; ++k) {
          float o = k * 5.0f;
          c.Line(10 + o, 30, 24 + o, 16, 1.5f, kSteel);
          c.FillPoly({{10 + o, 30}, {8 + o, 26}, {14 + o, 29}}, Hue(i));
        }
      } else if (i < 64) {  // helms
        Helm(c, Lit(kSteel, 0.85f + (i % 3) * 0.08f), i == 61 ? 1 : i == 63 ? 2 : 0);
      } else if (i < 77) {  // shields, cloaks, belts, gauntlets, boots
        int kind = i % 5;
        if (kind == 0) {
          c.Ball(21, 21, 14, 15, C(130, 92, 52), 0.2f);
          c.Ball(21, 21, 4, 4, kIron, 0.6f);
        } else if (kind == 1) {
          c.FillPoly({{14, 6}, {28, 6}, {34, 36}, {8, 36}}, Hue(i));
          c.Line(14, 7, 28, 7, 2.5f, Lit(Hue(i), 0.6f));
        } else if (kind == 2) {
          c.FillRect(6, 18, 30, 7, kLeather);
          c.FillRect(17, 16, 8, 11, C(0, 0, 0, 0));
          c.Ring(21, 21.5f, 4, 4, 2, pal::Brass);
        } else if (kind == 3) {
          c.Ball(21, 24, 9, 10, kIron, 0.5f);
          for (int k = 0; k < 4; ++k) c.Rod(14 + k * 4.5f, 16, 14 + k * 4.5f, 6, 2, 2, kIron);
        } else {
          // The kind is i % 5 = 4, which in this range means 69 and 74: the odd one is leather,
          // the even one iron.
          c.FillPoly({{12, 6}, {22, 6}, {22, 28}, {34, 30}, {34, 36}, {12, 36}},
                     i % 2 ? kLeather : kIron);
        }
      } else if (i < 90) {
        Torso(c, kLeather, false, false);
      } else if (i < 100) {  // rings and amulets
        // Odd numbers are rings and even ones amulets; multiples of three are silver instead of
        // gold. So 93 is a silver ring and 94 a gold amulet.
        if (i % 2)
          Ring(c, i % 3 ? pal::Gold : C(200, 204, 214), Hue(i));
        else
          Amulet(c, i % 3 ? pal::Gold : C(200, 204, 214), Hue(i));
      } else if (i < 110) {
        // The remainder is Flask's shape directly: 101 is tall, 102 round, 103 square.
        Flask(c, Hue(i), i % 3);
      } else if (i < 114) {
        Scroll(c, Hue(i));
      } else if (i < 126) {  // books, notes, keys
        if (i < 119)
          Book(c, Lit(Hue(i), 0.7f));
        else if (i < 122) {
          c.FillPoly({{10, 8}, {32, 10}, {30, 35}, {12, 33}}, C(226, 210, 170));
          for (int k = 0; k < 5; ++k)
            c.Line(14, 14 + k * 4.0f, 28, 15 + k * 4.0f, 0.8f, C(90, 70, 60));
        } else
          Key(c, i % 2 ? pal::Brass : kIron);
      } else if (i < 131) {  // gems
        // The whole stone is filled first, then a light upper right facet and a dark lower left
        // one go over it. The other two facets are the base colour left showing.
        c.FillPoly({{21, 8}, {32, 18}, {21, 34}, {10, 18}}, Hue(i + 1));
        c.FillPoly({{21, 8}, {32, 18}, {21, 18}}, Lit(Hue(i + 1), 1.4f));
        c.FillPoly({{10, 18}, {21, 18}, {21, 34}}, Lit(Hue(i + 1), 0.7f));
      } else if (i < 151) {  // alchemy ingredients: herbs, roots, fungi, vials of reactants, salts
        int kind = i % 5;
        if (kind == 0) {
          for (int k = 0; k < 5; ++k) {
            // The angle is measured from straight up, hence sine for x and cosine for y. Five
            // stalks fan out from -0.8 to 0.8 radians, the middle one ending at (21, 12).
            float a = -0.8f + k * 0.4f;
            c.Line(21, 36, 21 + 14 * std::sin(a), 36 - 24 * std::cos(a), 1.5f, C(70, 130, 50));
            c.Ball(21 + 14 * std::sin(a), 36 - 24 * std::cos(a), 3, 2, Lit(Hue(i), 0.9f));
          }
        } else if (kind == 1) {
          c.Rod(12, 12, 28, 32, 4, 2, C(170, 130, 90));
          c.Line(20, 22, 14, 30, 1, C(150, 110, 70));
          c.Line(10, 10, 8, 4, 1.5f, C(80, 130, 60));
        } else if (kind == 2) {
          c.Line(21, 34, 21, 22, 3, C(230, 220, 200));
          c.Ball(21, 20, 11, 6, Hue(i), 0.3f);
        } else if (kind == 3) {
          c.FillRect(16, 10, 10, 24, C(210, 230, 240, 120));
          // The contents start 8 px below the top of the glass and stop 1 px short of its sides
          // and bottom, so a rim of glass stays visible.
          c.FillRect(17, 18, 8, 15, Hue(i + 2));
          c.FillRect(15.5f, 7, 11, 4, C(90, 90, 96));
        } else {
          Pile(c, i);
        }
      } else if (i < 171) {  // food
        int kind = i % 6;
        if (kind == 0) {
          c.Ball(21, 24, 13, 8, C(200, 150, 80), 0.2f);
          c.Line(12, 22, 30, 22, 1, C(150, 100, 50));
        } else if (kind == 1) {
          c.Ball(21, 23, 10, 10, C(200, 40, 40), 0.5f);
          c.Line(21, 13, 23, 8, 1.5f, C(90, 60, 30));
        } else if (kind == 2) {
          c.FillPoly({{8, 30}, {34, 18}, {34, 30}}, C(240, 210, 100));
          c.Ball(26, 25, 1.5f, 1.5f, C(210, 170, 70));
        } else if (kind == 3) {
          c.Rod(10, 28, 28, 16, 5, 4, C(180, 90, 60));
          c.Rod(28, 16, 33, 12, 2, 2, C(230, 220, 200));
        } else if (kind == 4) {
          IsoCylinder(c, 21, 34, 7, 20, C(100, 70, 40));
          // The pale disc lies at y = 34 - 20 = 14, the cylinder's top; change it along with the
          // height.
          c.FillEllipse(21, 14, 5, 2, C(230, 220, 180));
        } else {
          c.Ball(21, 26, 12, 6, C(140, 160, 70), 0.3f);
        }
      } else if (i < 197) {  // other goods and curios
        int kind = i % 7;
        if (kind == 0) {
          IsoBox(c, 21, 28, 9, 9, 12, C(150, 112, 66), 0.1f);
        } else if (kind == 1) {
          c.Ball(21, 24, 10, 11, C(150, 110, 70), 0.3f);
          c.FillRect(17, 10, 8, 4, C(120, 80, 50));
        } else if (kind == 2) {
          c.Ring(21, 21, 12, 12, 1.5f, pal::Brass);
          c.Line(21, 21, 21, 11, 1.5f, C(40, 40, 40));
          c.Line(21, 21, 28, 24, 1.5f, C(40, 40, 40));
        } else if (kind == 3) {
          c.Rod(12, 32, 30, 10, 1.3f, 1.3f, C(120, 84, 48));
          c.Ball(30, 10, 3.5f, 3.5f, Hue(i), 0.7f);
          c.Glow(30, 10, 8, Alpha(Hue(i), 140));
        } else if (kind == 4) {
          c.Ball(21, 22, 12, 12, C(200, 180, 120), 0.2f);
          c.Ball(17, 18, 3, 3, C(60, 50, 40));
        } else if (kind == 5) {
          c.FillRect(10, 14, 22, 16, C(120, 84, 48));
          c.FillRect(12, 16, 18, 12, C(226, 210, 170));
        } else {
          c.Ball(21, 22, 10, 12, Hue(i + 4), 0.4f);
          c.Ring(21, 22, 10, 4, 1.2f, pal::Gold);
        }
      } else {  // 200 and up: wands, rare potions, scrolls, jewels and quest things
        // Kinds repeat every 6 and hues every 8, so one kind meets only four hues before
        // repeating: the scrolls 200, 206, 212 and 218 take hues 1, 7, 5 and 3, and 224 is back at
        // 1. The differing offsets added to `i` keep the kinds from all using the hue of the bare
        // number.
        int kind = i % 6;
        if (kind == 0) {
          c.Rod(10, 32, 30, 10, 1.5f, 1.2f, C(60, 40, 30));
          c.Ball(31, 9, 3, 3, Hue(i));
          c.Glow(31, 9, 9, Alpha(Hue(i), 150));
        } else if (kind == 1)
          Flask(c, Lit(Hue(i), 1.1f), 2);
        else if (kind == 2)
          Scroll(c, Hue(i + 1));
        else if (kind == 3)
          Ring(c, C(200, 204, 214), Hue(i + 2));
        else if (kind == 4)
          Amulet(c, pal::Gold, Hue(i + 3));
        else {
          c.FillPoly({{21, 6}, {34, 21}, {21, 36}, {8, 21}}, Lit(Hue(i + 5), 0.8f));
          c.Glow(21, 21, 14, Alpha(Hue(i + 5), 120));
        }
      }
      break;
  }
  // Must come after all the drawing, since it works on the finished picture.
  c.InnerOutline(pal::Ink, pal::Outline);
  return c;
}

}  // namespace

// Translucent glass goes down first, then the liquid in a smaller copy of the same shape, then
// neck, stopper and highlight, which all shapes share. In the square flask the liquid leaves 1 px
// of glass at the sides and bottom and 6 px of air on top. Any shape other than 0 or 1 is drawn
// tall.
void Flask(Canvas& c, Col liquid, int shape, bool empty) {
  if (shape == 0)
    c.Ball(21, 27, 10, 10, C(200, 220, 230, 110), 0.6f);
  else if (shape == 1)
    c.FillRect(14, 15, 14, 20, C(200, 220, 230, 110));
  else
    c.FillPoly({{21, 12}, {32, 35}, {10, 35}}, C(200, 220, 230, 110));
  if (!empty) {
    if (shape == 0)
      c.Ball(21, 29, 8.5f, 7.5f, liquid, 0.5f);
    else if (shape == 1)
      c.FillRect(15, 21, 12, 13, liquid);
    else
      c.FillPoly({{21, 20}, {29, 34}, {13, 34}}, liquid);
  }
  // The neck ends at y = 17, low enough to meet every body: the round one starts at 17, the square
  // one at 15 and the tall one at 12.
  c.FillRect(18, 8, 6, 9, C(200, 220, 230, 140));
  c.FillRect(17.5f, 5, 7, 4, C(150, 110, 70));
  c.Line(15, 22, 15, 32, 1.3f, C(255, 255, 255, 140));
}

// The seed fixes both the scatter and the colour, and must not be negative because it goes to Hue.
// Each lump sits half a pixel above the one before, so the last is raised 6.5 px and the heap
// gains height.
void Pile(Canvas& c, int seed) {
  Rng rng{uint64_t(seed)};
  for (int k = 0; k < 14; ++k) {
    // The random values are stored before the call because C++ leaves the order of evaluating
    // arguments open; drawn inside it, they could land differently from one compiler to another.
    // Reordering these draws changes the icons.
    const float shade = float(rng.Range(0.8, 1.2)), dy = float(rng.Range(-4, 4)),
                dx = float(rng.Range(-9, 9));
    c.Ball(21 + dx, 28 + dy - k * 0.5f, 3, 2.2f, Lit(Hue(seed), shade), 0.4f);
  }
}

void AddItemArt(ImageRegistry& r) {
  r.Add("items_mastersheet.png", [](const Asset& a) {
    std::vector<Canvas> f;
    // A frame's place in the strip is its icon number, so cells must be added in order with none
    // skipped. The asset's frame count alone decides how many are drawn.
    for (int i = 0; i < a.Frames; ++i) f.push_back(Icon(i));
    // The cell size here has to agree with the canvas Icon creates.
    return Strip(f, 42, 42);
  });
}

}  // namespace cg
