// Item icons drawn from the item sheet: each icon cell shows what the first sheet row
// that names it is (its category and the words of its name), so the picture and the
// row cannot drift apart. Cells no row names keep the generic drawing of art_items.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "art.h"
#include "iso.h"
#include "pngio.h"
#include "text.h"

namespace cg {

// Pile and Flask are declared here, in cg and ahead of the unnamed namespace, so that Ingredient
// and Potion call the definitions with external linkage. Declared inside the unnamed namespace
// they would name different, file-local functions and fail to link.
void Pile(Canvas& c, int seed);
void Flask(Canvas& c, Col liquid, int shape, bool empty = false);

namespace {

// The sheet that the icon lookup and the contact sheet work from. SetItemRows fills it;
// ReadItemRows does not touch it, so the caller has to hand the rows it read over to SetItemRows
// before either of them finds anything.
std::vector<ItemRow> gRows;

// Case-sensitive substring search, not a whole-word match: "Great" is found in "Greatsword" and
// "Plate" in "Plated". The tests in the painters below lean on this, so a new keyword must be
// checked against longer words that contain it.
bool Has(const std::string& s, const char* word) {
  return s.find(word) != std::string::npos;
}

const Col kSteel = C(190, 196, 208), kIron = C(112, 116, 126), kLeather = C(128, 84, 46),
          kWood = C(132, 92, 52), kParch = C(226, 210, 170);

// The colour of the stuff a thing is made of, read from its name.
Col Material(const std::string& n, Col fallback) {
  // The first match wins, so the order is a ranking and moving a line changes colours. "Steel
  // Chain Mail" stops at Steel and never reaches Chain, "Rusted Iron Key" turns rust brown because
  // Rusted stands above Iron, and "Studded Leather" takes the darker Studded brown before the
  // plain leather.
  if (Has(n, "Adamantine")) return C(96, 84, 120);
  if (Has(n, "Divine")) return C(250, 236, 170);
  if (Has(n, "Diamond")) return C(200, 236, 250);
  if (Has(n, "Mithril")) return C(170, 200, 230);
  if (Has(n, "Steel")) return kSteel;
  if (Has(n, "Rusted")) return C(140, 88, 52);
  if (Has(n, "Iron") || Has(n, "Splint") || Has(n, "Plated")) return kIron;
  if (Has(n, "Chain") || Has(n, "Ring")) return C(150, 154, 164);
  if (Has(n, "Copper")) return C(196, 110, 60);
  if (Has(n, "Bronze") || Has(n, "Brass")) return pal::Brass;
  if (Has(n, "Gold")) return pal::Gold;
  if (Has(n, "Silver")) return C(214, 218, 226);
  if (Has(n, "Bone") || Has(n, "Ivory")) return C(230, 222, 196);
  if (Has(n, "Stone")) return C(140, 134, 124);
  if (Has(n, "Birch")) return C(214, 196, 160);
  if (Has(n, "Yew")) return C(150, 96, 50);
  if (Has(n, "Mahogany")) return C(120, 54, 36);
  if (Has(n, "Wooden") || Has(n, "Cudgel")) return kWood;
  if (Has(n, "Studded")) return C(110, 72, 40);
  if (Has(n, "Hide")) return C(150, 112, 72);
  if (Has(n, "Leather") || Has(n, "Boiled") || Has(n, "Hardened")) return kLeather;
  // Reached when no material word occurs in the name. The caller chooses the value by item kind:
  // steel for weapons and shields, leather for body armour and boots, iron for keys.
  return fallback;
}

// Gives liquids, gems and goblin keys their colour. As in Material the first match decides, so a
// name with both "Healing" and "Mana" comes out red. Weapon and Gem also pass plain literals such
// as "Ruby" or "Blue" to pick a shade, so renaming a keyword here changes those pictures too.
Col Named(const std::string& n) {  // colours that names call for
  if (Has(n, "Red") || Has(n, "Ruby") || Has(n, "Blood") || Has(n, "Fire") || Has(n, "Healing"))
    return C(200, 40, 40);
  if (Has(n, "Blue") || Has(n, "Mana") || Has(n, "Magi") || Has(n, "Zen")) return C(50, 90, 210);
  if (Has(n, "Green") || Has(n, "Emerald") || Has(n, "Naga") || Has(n, "Venom") || Has(n, "Detox"))
    return C(50, 170, 70);
  if (Has(n, "Gold")) return pal::Gold;
  if (Has(n, "Shadow") || Has(n, "Assassin") || Has(n, "Evil") || Has(n, "Invisib"))
    return C(70, 60, 90);
  if (Has(n, "Haste") || Has(n, "Nimble")) return C(240, 200, 60);
  if (Has(n, "skin") || Has(n, "Stoneskin")) return C(150, 110, 70);
  if (Has(n, "Cat") || Has(n, "Keensight") || Has(n, "Predator")) return C(230, 140, 40);
  if (Has(n, "Ogre")) return C(120, 150, 60);
  if (Has(n, "Disease") || Has(n, "Cure")) return C(90, 200, 200);
  if (Has(n, "Protection") || Has(n, "Restoration")) return C(230, 230, 250);
  if (Has(n, "Water")) return C(170, 210, 240);
  if (Has(n, "Diamond")) return C(210, 240, 255);
  // A name without a known word gets purple, so callers receive an opaque colour for an empty
  // string as well.
  return C(150, 60, 170);
}

// Draws a sword or knife along the rising diagonal. 0.7071 is the cosine of 45 degrees, so len is
// measured along the blade: length 34 puts the tip near (33, 9), length 15 near (19.6, 22.4). The
// hilt end stays put, so differing lengths share one grip position.
void Blade(Canvas& c, float len, Col blade, Col hilt, bool curved) {
  float x0 = 9, y0 = 33, x1 = x0 + len * 0.7071f, y1 = y0 - len * 0.7071f;
  const float w = len > 25 ? 3.2f : 2.6f;  // half the blade's width at the guard
  // The first two corners lie at (-w, -w) and (+w, +w) from (12, 30), which is square to the
  // blade's direction. A curved blade has its two tip corners moved apart, 4 px right and 3 px up,
  // which makes the end broad instead of pointed.
  c.FillPoly({{x0 + 3 - w, y0 - 3 - w},
              {x0 + 3 + w, y0 - 3 + w},
              {x1 + 1 + (curved ? 4 : 0), y1 + 1},
              {x1, y1 - (curved ? 3 : 0)}},
             blade);
  // The highlight, guard, grip and pommel follow the blade in this order because later shapes
  // cover earlier ones; the guard has to hide the blunt lower end of the blade.
  c.Line(x0 + 3, y0 - 3, x1, y1, 1.0f, Lit(blade, 1.3f));
  c.Line(x0 - 1, y0 - 6, x0 + 6, y0 + 1, 2.5f, hilt);
  c.Line(x0 + 2, y0 - 2, x0 - 3, y0 + 3, 2.4f, C(90, 60, 36));
  c.Ball(x0 - 4, y0 + 4, 2, 2, hilt);
}

void Haft(Canvas& c, float x0, float y0, float x1, float y1, Col wood) {
  c.Rod(x0, y0, x1, y1, 1.6f, 1.6f, wood);
}

// Works through weapon kinds from specific to general, and each branch returns when its picture is
// done. Words such as "Great" and "Long" are read again inside the branches as sizes, so the kind
// must be settled first: a "Long Bow" has to leave in the bow branch before the sword code sees
// "Long".
void Weapon(Canvas& c, const std::string& n) {
  const Col metal = Material(n, kSteel);
  const Col hilt =
      Has(n, "Jewel") || Has(n, "Divine") || Has(n, "Sacrificial") ? pal::Gold : C(110, 100, 90);
  if (Has(n, "Bow")) {
    const float r = Has(n, "Great") ? 18 : Has(n, "Long") ? 16 : 12;
    const Col wood = Has(n, "Composite") ? C(90, 60, 40) : Material(n, kWood);
    // Fourteen short chords form the stave. The angle starts at -1.25 and grows by 0.18, ending at
    // -1.25 + 14 * 0.18 = 1.27, which is why the string below ends at 1.27. Subtracting the cosine
    // makes the stave bulge to the left of the string.
    for (int k = 0; k < 14; ++k) {
      float a0 = -1.25f + k * 0.18f, a1 = a0 + 0.18f;
      // Shifts the two outermost chords at either end (k = 0, 1, 12, 13) to the right, so the limb
      // tips step out of the plain arc.
      float bend = Has(n, "Recurved") && (k < 2 || k > 11) ? 2.5f : 0;
      c.Line(30 - r * std::cos(a0) + bend, 21 + r * std::sin(a0), 30 - r * std::cos(a1) + bend,
             21 + r * std::sin(a1), 2.2f, wood);
    }
    c.Line(30 - r * std::cos(-1.25f), 21 + r * std::sin(-1.25f), 30 - r * std::cos(1.27f),
           21 + r * std::sin(1.27f), 0.8f, C(230, 220, 200));
    return;
  }
  if (Has(n, "Demon Oil") || Has(n, "Fuel")) {
    const Col liquid = Has(n, "Fuel") ? C(240, 140, 30) : C(200, 40, 30);
    // The translucent glass goes down first and the smaller ball of liquid over it, which leaves a
    // rim of glass visible around the filling.
    c.Ball(21, 26, 10, 10, C(200, 220, 230, 110), 0.6f);
    c.Ball(21, 28, 8.5f, 7.5f, liquid, 0.5f);
    c.FillRect(18, 9, 6, 9, C(200, 220, 230, 140));
    c.Line(21, 9, 24, 3, 2, C(230, 220, 190));  // a rag wick
    c.Glow(24, 4, 5, C(255, 170, 60, 160));
    // "III" must be tested before "II", since it contains it. The marks show the grade: "Demon Oil
    // III" gets three gold squares at x = 15, 20 and 25, and a name with neither numeral gets one.
    // Fuel gets none because the loop condition stops it at once.
    int marks = Has(n, "III") ? 3 : Has(n, "II") ? 2 : 1;
    for (int k = 0; k < marks && !Has(n, "Fuel"); ++k)
      c.FillRect(15 + k * 5.0f, 37, 3, 3, pal::Gold);
    return;
  }
  if (Has(n, "Stinger")) {
    c.FillPoly({{6, 36}, {35, 7}, {18, 34}}, C(40, 30, 20));
    c.FillPoly({{6, 36}, {12, 22}, {22, 30}}, C(220, 190, 60));
    c.Ball(10, 31, 5, 5, C(220, 190, 60), 0.4f);
    return;
  }
  if (Has(n, "Dart") || Has(n, "Penetrators")) {
    for (int k = 0; k < 3; ++k) {
      float o = k * 5.0f;
      c.Line(10 + o, 30, 24 + o, 16, 1.5f, metal);
      c.FillPoly({{10 + o, 30}, {8 + o, 26}, {14 + o, 29}},
                 Has(n, "Penetrators") ? C(60, 60, 60) : C(200, 60, 50));
    }
    return;
  }
  if (Has(n, "Spear") || Has(n, "Harpoon")) {
    Haft(c, 6, 36, 32, 10, kWood);
    c.FillPoly({{32, 10}, {38, 3}, {35, 12}}, metal);
    if (Has(n, "Harpoon")) c.Line(32, 10, 29, 8, 1.5f, metal), c.Line(35, 12, 36, 16, 1.5f, metal);
    return;
  }
  if (Has(n, "Axe") || Has(n, "Executioner") || Has(n, "Skullsplitter")) {
    // Enlarges the blade on the right of the haft, moving its outer edge from x = 33 to 37. The
    // second blade on the left has its own test below, so a battle or executioner's axe is big but
    // still single-bladed unless its name also says Great or Double.
    const bool big =
        Has(n, "Great") || Has(n, "Double") || Has(n, "Battle") || Has(n, "Executioner");
    Haft(c, 9, 36, 28, 10, Has(n, "Stone") ? C(110, 80, 50) : kWood);
    c.FillPoly({{24, 7},
                {big ? 37.f : 33.f, big ? 9.f : 11.f},
                {big ? 34.f : 30.f, big ? 25.f : 21.f},
                {22, 15}},
               metal);
    if (Has(n, "Double") || Has(n, "Great"))
      c.FillPoly({{26, 8}, {15, 3}, {13, 15}, {24, 15}}, Lit(metal, 0.9f));
    if (Has(n, "Executioner")) c.Ball(31, 15, 2, 2, C(140, 16, 16));
    return;
  }
  if (Has(n, "Mace") || Has(n, "Morning")) {
    Haft(c, 10, 34, 27, 13, C(100, 70, 40));
    c.Ball(29, 11, 6, 6, metal, 0.5f);
    // The count also sets the spacing, since the loop divides a full turn by it: 8 spikes stand 45
    // degrees apart, 5 flanges 72. A plain mace has 0, and then the loop body with its division
    // does not run.
    const int spikes = Has(n, "Morning") || Has(n, "Spiked") ? 8 : Has(n, "Flanged") ? 5 : 0;
    for (int k = 0; k < spikes; ++k) {
      float a = k * 6.283f / spikes;
      c.Line(29, 11, 29 + 9 * std::cos(a), 11 + 9 * std::sin(a), 1.3f, metal);
    }
    // Three small stones run diagonally across the head; k = 0 is the emerald and the other two
    // are rubies.
    if (Has(n, "Jewel"))
      for (int k = 0; k < 3; ++k)
        c.Ball(27 + k * 2.0f, 9 + k * 2.0f, 1.4f, 1.4f, Named(k ? "Ruby" : "Emerald"));
    return;
  }
  if (Has(n, "Hammer") || Has(n, "Maul")) {
    Haft(c, 10, 35, 27, 12, kWood);
    const float w = Has(n, "Maul") ? 8 : 6;
    // A slightly turned four-sided head whose corners are all scaled from w around (27, 12), the
    // end of the haft. For a maul, w = 8 gives (19, 4), (35, 10.4), (30.2, 20) and (17.4, 13.6).
    c.FillPoly({{27 - w, 12 - w},
                {27 + w, 12 - w * 0.2f},
                {27 + w * 0.4f, 12 + w},
                {27 - w * 1.2f, 12 + w * 0.2f}},
               metal);
    return;
  }
  if (Has(n, "Quarterstaff")) {
    c.Rod(6, 36, 36, 6, 1.8f, 1.8f, Material(n, kWood));
    c.Rod(9, 33, 12, 30, 2.2f, 2.2f, C(90, 60, 36));
    c.Rod(30, 12, 33, 9, 2.2f, 2.2f, C(90, 60, 36));
    return;
  }
  if (Has(n, "Cudgel")) {
    c.Rod(9, 35, 30, 9, 2, 4.5f, Material(n, kWood));
    return;
  }
  if (Has(n, "Kama")) {
    Haft(c, 10, 36, 22, 14, kWood);
    // The sickle blade is eight chords of a circle of radius 8 around (28, 14). With y pointing
    // down, angles from 3.4 to 5.4 lie on the upper half, so the blade starts near (20, 12) beside
    // the haft's end and sweeps over to about (33, 8).
    for (int k = 0; k < 8; ++k) {
      float a0 = 3.4f + k * 0.25f, a1 = a0 + 0.25f;
      c.Line(28 + 8 * std::cos(a0), 14 + 8 * std::sin(a0), 28 + 8 * std::cos(a1),
             14 + 8 * std::sin(a1), 2, metal);
    }
    return;
  }
  // Whatever no branch above claimed is drawn as a blade, so an unknown weapon name still gets a
  // picture: a sword of length 22. "Great" is tested before "Long", and both before the short
  // knives.
  float len = Has(n, "Great") || Has(n, "Claymore")                       ? 34
              : Has(n, "Long")                                            ? 29
              : Has(n, "Dagger") || Has(n, "Knife") || Has(n, "Stiletto") ? 15
                                                                          : 22;
  Blade(c, len, metal, hilt, Has(n, "Falcata") || Has(n, "Machete") || Has(n, "Knife"));
  if (Has(n, "Diamond")) c.Glow(20, 22, 8, C(200, 240, 255, 120));
}

void Arrows(Canvas& c, const std::string& n) {
  const Col tip = Has(n, "Diamond")    ? C(210, 240, 255)
                  : Has(n, "Steel")    ? kSteel
                  : Has(n, "Assassin") ? C(40, 40, 40)
                                       : kIron;
  const Col fletch = Has(n, "Flight")     ? C(240, 240, 240)
                     : Has(n, "Assassin") ? C(30, 30, 30)
                                          : C(200, 60, 50);
  // The shafts start 4 px apart, and each further one also ends 2 px higher, so the tips at (30,
  // 10), (34, 8) and (38, 6) fan out instead of running parallel.
  for (int k = 0; k < 3; ++k) {
    float o = k * 4.0f;
    c.Line(6 + o, 34, 30 + o, 10 - o * 0.5f, 1.2f, C(150, 110, 70));
    c.FillPoly({{30 + o, 10 - o * 0.5f}, {26 + o, 11}, {30 + o, 14}}, tip);
    c.FillPoly({{6 + o, 34}, {4 + o, 29}, {10 + o, 32}}, fletch);
  }
}

void Helm(Canvas& c, const std::string& n) {
  // Hats and the Thinking cap return early because they are not metal; the code after them assumes
  // a dome coloured by Material.
  if (Has(n, "Hat")) {
    const Col felt = Has(n, "Grand")    ? C(110, 40, 130)
                     : Has(n, "Master") ? C(60, 40, 140)
                                        : C(50, 60, 140);
    c.FillEllipse(21, 32, 15, 5, Lit(felt, 0.85f));
    c.FillPoly({{12, 31}, {30, 31}, {24, 5}}, felt);
    // The number of gold studs shows the rank: 4 for Grand, 2 for Master, none otherwise. They
    // climb the cone from (17, 26) in steps of 3 right and 4 up.
    for (int k = 0; k < (Has(n, "Grand") ? 4 : Has(n, "Master") ? 2 : 0); ++k)
      c.Ball(17 + k * 3.0f, 26 - k * 4.0f, 1.3f, 1.3f, pal::Gold);
    return;
  }
  if (Has(n, "Thinking")) {
    c.Ball(21, 26, 12, 9, C(170, 60, 50), 0.3f);
    c.FillRect(9, 26, 24, 9, C(0, 0, 0, 0));
    c.Line(21, 17, 21, 10, 1.2f, C(60, 60, 60));
    c.Ball(21, 9, 2.5f, 2.5f, pal::Gold);
    return;
  }
  const Col metal = Material(n, kSteel);
  c.Ball(21, 24, 12, 12, metal, 0.5f);
  c.FillRect(9, 24, 24, 10, C(0, 0, 0, 0));
  if (Has(n, "Coif"))
    c.FillRect(9, 24, 24, 10, Lit(metal, 0.8f));
  else if (Has(n, "Full") || Has(n, "Great") || Has(n, "Grand")) {
    c.FillRect(9, 24, 24, 10, Lit(metal, 0.9f));
    c.FillRect(12, 25, 18, 2, C(20, 20, 24));
    c.FillRect(19.5f, 27, 3, 6, C(20, 20, 24));
    if (Has(n, "Conqueror")) c.FillPoly({{19, 12}, {23, 12}, {21, 3}}, C(200, 40, 40));
  } else if (Has(n, "Half"))
    c.FillRect(19.5f, 23, 3, 10, metal);
  // Stands outside the if chain above, so the rim is drawn last for each metal helm, covering the
  // seam at y = 24 between the dome and whatever was put below it.
  c.Line(9, 24, 33, 24, 2, Lit(metal, 0.7f));
}

// Picks its cloth from its own list and not from Material, because words like Priest or Survival
// name no material. The first match counts here too, and an unlisted cloak is a dull beige.
void Cloak(Canvas& c, const std::string& n) {
  const Col cloth = Has(n, "Shadow")     ? C(40, 36, 52)
                    : Has(n, "Priest")   ? C(230, 226, 210)
                    : Has(n, "Mithril")  ? C(170, 200, 230)
                    : Has(n, "Survival") ? C(80, 100, 50)
                    : Has(n, "Heavy")    ? C(90, 70, 50)
                    : Has(n, "Quality")  ? C(130, 30, 40)
                                         : C(120, 110, 90);
  c.FillPoly({{15, 6}, {27, 6}, {35, 36}, {7, 36}}, cloth);
  c.Line(21, 8, 18, 35, 1, Lit(cloth, 0.75f));
  c.Line(21, 8, 26, 35, 1, Lit(cloth, 0.75f));
  c.Ball(21, 7, 3, 2.5f, pal::Brass);
}

void Torso(Canvas& c, const std::string& n, int icon) {
  const Col body = Has(n, "Shirt") ? C(200, 186, 150) : Material(n, kLeather);
  const bool sleeves = !Has(n, "Jerkin") && !Has(n, "Shirt");
  c.FillPoly({{12, 9}, {30, 9}, {32, 34}, {10, 34}}, body);
  // In effect a jerkin is the one cut without sleeves: sleeves is false for shirts as well, and
  // the second test brings them back. The right sleeve is a shade darker than the left, in keeping
  // with light from the upper left.
  if (sleeves || Has(n, "Shirt")) {
    c.FillPoly({{12, 9}, {5, 24}, {9, 26}, {14, 16}}, Lit(body, 0.9f));
    c.FillPoly({{30, 9}, {37, 24}, {33, 26}, {28, 16}}, Lit(body, 0.85f));
  }
  c.FillEllipse(21, 9, 5, 2.5f, C(30, 24, 20));
  // One surface pattern is chosen, in this order: plates, studs, close thin lines for mail,
  // wide-set bands. "Plated" also counts as Plate. Studs form a grid of 4 columns by 3 rows, so k
  // = 5 is column 1, row 1, at (18.5, 21).
  if (Has(n, "Plate")) {
    c.Ball(12, 11, 5, 4, Lit(body, 1.1f), 0.6f);
    c.Ball(30, 11, 5, 4, Lit(body, 1.1f), 0.6f);
    c.Line(21, 12, 21, 33, 1.2f, Lit(body, 1.35f));
  } else if (Has(n, "Studded"))
    for (int k = 0; k < 12; ++k)
      c.Ball(14 + (k % 4) * 4.5f, 15 + (k / 4) * 6.0f, 1, 1, Material(n, kSteel));
  else if (Has(n, "Chain") || Has(n, "Ring Mail") || Has(n, "Scaled"))
    for (int y = 13; y < 33; y += 3) c.Line(11, float(y), 31, float(y), 0.6f, Lit(body, 0.7f));
  else if (Has(n, "Banded"))
    for (int y = 14; y < 33; y += 5) c.Line(11, float(y), 31, float(y), 1.2f, Lit(body, 0.7f));
  (void)icon;
}

void Legs(Canvas& c, const std::string& n) {
  const Col col = Has(n, "Pants") || Has(n, "Breeches") ? C(110, 100, 80) : Material(n, kLeather);
  // One outline makes both legs: the point (21, 18) is the crotch, and the path runs from there
  // down to the hem on either side.
  c.FillPoly({{12, 7}, {30, 7}, {31, 36}, {23, 36}, {21, 18}, {19, 36}, {11, 36}}, col);
  c.Line(12, 8, 30, 8, 2, Lit(col, 0.7f));
  if (Has(n, "Tattered")) c.FillPoly({{11, 36}, {14, 31}, {17, 36}}, C(0, 0, 0, 0));
  if (Has(n, "Studded"))
    for (int k = 0; k < 8; ++k) c.Ball(14 + (k % 2) * 13.0f, 14 + (k / 2) * 5.0f, 1, 1, kSteel);
}

void Belt(Canvas& c, const std::string& n) {
  const Col band = Has(n, "Rope") ? C(200, 180, 130) : Material(n, kLeather);
  c.FillRect(6, 18, 30, 7, band);
  if (Has(n, "Plated"))
    for (int k = 0; k < 4; ++k)
      c.FillRect(7 + k * 7.5f, 17, 5, 9, Has(n, "Warlord") ? C(200, 170, 80) : kIron);
  c.FillRect(17, 16, 8, 11, C(0, 0, 0, 0));
  c.Ring(21, 21.5f, 4, 4, 2, Has(n, "Blessed") ? pal::Gold : pal::Brass);
}

void Hands(Canvas& c, const std::string& n) {
  const Col col = Material(n, kLeather);
  // Bracers are two bare forearm tubes and return before the palm, fingers and thumb of a glove
  // are drawn.
  if (Has(n, "Bracers")) {
    c.Rod(10, 14, 18, 34, 5, 5, col);
    c.Rod(24, 14, 32, 34, 5, 5, Lit(col, 0.9f));
    return;
  }
  c.Ball(21, 24, 9, 10, col, 0.5f);
  // Four fingers rise from the palm at x = 14, 18.5, 23 and 27.5; the thumb follows as a separate
  // slanted rod on the right.
  for (int k = 0; k < 4; ++k) c.Rod(14 + k * 4.5f, 16, 14 + k * 4.5f, 6, 2, 2, col);
  c.Rod(29, 24, 34, 18, 2, 2, col);
  if (Has(n, "Gauntlets")) c.FillRect(13, 30, 16, 6, Lit(col, 1.2f));
}

void Shield(Canvas& c, const std::string& n) {
  const Col face = Material(n, kSteel);
  if (Has(n, "Buckler")) {
    c.Ball(21, 21, 13, 13, face, 0.2f);
    c.Ball(21, 21, 4, 4, kIron, 0.6f);
  } else if (Has(n, "Tower")) {
    c.FillRect(10, 4, 22, 34, face);
    c.Line(21, 4, 21, 38, 2, Lit(face, 0.7f));
  } else {
    // Scales the heater shield about x = 21. A small one spans 9.8 to 32.2 and ends at y = 31.6
    // instead of spanning 7 to 35 and ending at 39. The top edge at y = 6 and the side corners at
    // y = 22 do not scale, so it gets narrower and shorter from below.
    const float s = Has(n, "Small") ? 0.8f : 1.0f;
    c.FillPoly({{21 - 14 * s, 6},
                {21 + 14 * s, 6},
                {21 + 12 * s, 22},
                {21, 37 * s + 2},
                {21 - 12 * s, 22}},
               face);
    c.Line(21, 7, 21, 33 * s, 1.5f, Has(n, "Adamantine") ? pal::Gold : Lit(face, 0.7f));
  }
  // Comes after the shape is chosen, so the crack lies on top of a buckler, tower or pointed
  // shield alike.
  if (Has(n, "Cracked")) c.Line(14, 8, 24, 30, 1.2f, C(30, 20, 16));
}

void Feet(Canvas& c, const std::string& n) {
  const Col col = Material(n, kLeather);
  if (Has(n, "Sandals")) {
    c.FillPoly({{10, 30}, {34, 30}, {34, 35}, {10, 35}}, C(150, 110, 70));
    for (int k = 0; k < 3; ++k) c.Line(14 + k * 7.0f, 22, 18 + k * 7.0f, 31, 1.6f, col);
    if (Has(n, "Healer")) c.Ball(21, 26, 2, 2, C(240, 240, 240));
    return;
  }
  // The boot is a single L-shaped outline with its sole at y = 36. The spikes below hang from that
  // line down to y = 40, still inside a 42 px cell.
  c.FillPoly({{12, 6}, {22, 6}, {22, 28}, {34, 30}, {34, 36}, {12, 36}}, col);
  if (Has(n, "Spiked"))
    for (int k = 0; k < 4; ++k)
      c.FillPoly({{13 + k * 5.0f, 36}, {15 + k * 5.0f, 40}, {17 + k * 5.0f, 36}}, kSteel);
  if (Has(n, "Plated") || Has(n, "Plate")) c.FillRect(12, 14, 10, 5, Lit(col, 1.25f));
}

// Handles both amulets and rings. Names with a shape of their own (Ankh, Foot, Tooth, Charm) are
// settled before the category is looked at, so they look the same in either; what remains is a
// ring for category 12 and a pendant on a chain otherwise.
void Jewel(Canvas& c, const ItemRow& r) {
  const std::string& n = r.name;
  if (Has(n, "Ankh")) {
    c.Ring(21, 12, 5, 6, 2.5f, pal::Gold);
    c.Line(21, 18, 21, 36, 3, pal::Gold);
    c.Line(12, 20, 30, 20, 3, pal::Gold);
    return;
  }
  if (Has(n, "Foot")) {
    c.Rod(14, 12, 26, 32, 4, 6, Has(n, "Dire") ? C(80, 70, 70) : C(220, 210, 190));
    c.Line(14, 12, 10, 4, 1, C(120, 100, 70));
    return;
  }
  if (Has(n, "Tooth") || Has(n, "Charm")) {
    // The twelve beads form a shallow peak: the distance from the middle index 5.5 lowers the
    // outer ones, from y = 10.4 in the centre to 14.4 at the ends.
    for (int k = 0; k < 12; ++k)
      c.Ball(9 + k * 2.2f, 10 + std::fabs(k - 5.5f) * 0.8f, 0.9f, 0.9f, C(120, 90, 60));
    c.FillPoly({{17, 18}, {25, 18}, {21, 36}}, C(236, 228, 204));
    return;
  }
  const Col metal =
      Material(n, Has(n, "Evil") || Has(n, "Bitter") ? C(90, 100, 90) : C(200, 204, 214));
  const Col gem = Named(n);
  if (r.cat == 12) {
    c.Ring(21, 25, 9, 7, 3, metal);
    c.Ring(21, 24.5f, 9, 7, 1, Lit(metal, 1.3f));
    // Plain bands carry no stone. For other rings the gem is drawn after the band so that it sits
    // on top of it.
    if (!Has(n, "Tin") && !Has(n, "Copper") && !Has(n, "Brass") && !Has(n, "Wedding"))
      c.Ball(21, 16, 4, 3.5f, gem, 0.7f);
    return;
  }
  // Fourteen beads cover half an ellipse. Dividing by 13 and not 14 makes the last angle a full
  // half turn, so the chain ends level at (34, 20) and (8, 20), with its top near (21, 8).
  for (int k = 0; k < 14; ++k) {
    float a = 3.14159f * k / 13;
    c.Ball(21 + 13 * std::cos(a), 20 - 12 * std::sin(a), 1.1f, 1.1f, metal);
  }
  if (Has(n, "Locket")) {
    c.Ball(21, 28, 7, 7, pal::Brass, 0.5f);
    c.Line(21, 22, 21, 34, 0.8f, Lit(pal::Brass, 0.6f));
    return;
  }
  c.Ball(21, 27, 7, 8, metal, 0.5f);
  c.Ball(21, 27, 4, 4.5f, Has(n, "Strange") || Has(n, "Passkey") ? C(120, 230, 200) : gem, 0.8f);
  if (Has(n, "Gravedigger")) c.Glow(21, 27, 9, C(120, 200, 255, 140));
}

void Potion(Canvas& c, const std::string& n) {
  const Col liquid = Named(n);
  // The numeral picks the flask shape, so grades of one potion look different. "Healing III"
  // contains " I" but also "II", which rules out shape 0, and "III" is tried before "II", giving
  // 2. Without a numeral the name's length modulo 3 decides, which is arbitrary but the same on
  // each run. A word starting with I, as in "of Invisibility", also matches " I" and gives shape
  // 0.
  const int shape = Has(n, " I") && !Has(n, "II") ? 0
                    : Has(n, "III")               ? 2
                    : Has(n, "II")                ? 1
                                                  : int(n.size() % 3);
  Flask(c, liquid, shape);
}

// The liquid is inset 1 px from the sides and bottom of the glass and starts 8 px below its top,
// so the vial shows walls and an empty neck.
void Vial(Canvas& c, Col liquid) {
  c.FillRect(16, 10, 10, 24, C(210, 230, 240, 120));
  c.FillRect(17, 18, 8, 15, liquid);
  c.FillRect(15.5f, 7, 11, 4, C(90, 90, 96));
}

// Chooses by the first known word; the liquids differ in colour alone and share Vial. The branches
// use return to leave early, which is valid in a void function because Vial itself returns void. A
// name with no known word falls through to the berry sprig at the end.
void Ingredient(Canvas& c, const std::string& n) {
  if (Has(n, "Sulfur")) return Pile(c, 3), void();  // yellow
  if (Has(n, "Charcoal")) {
    for (int k = 0; k < 6; ++k)
      c.Ball(13 + (k % 3) * 8.0f, 30 - (k / 3) * 7.0f, 5, 4, C(36, 34, 34), 0.3f);
    return;
  }
  if (Has(n, "Oil")) return Vial(c, C(60, 50, 30));
  if (Has(n, "Acid")) return Vial(c, C(140, 230, 60));
  if (Has(n, "Mercury")) return Vial(c, C(200, 204, 214));
  if (Has(n, "Bromine")) return Vial(c, C(150, 50, 30));
  if (Has(n, "Venom")) return Vial(c, C(190, 220, 60));
  if (Has(n, "Sap")) return Vial(c, C(210, 150, 50));
  if (Has(n, "Ectoplasm")) {
    Vial(c, C(120, 250, 170));
    c.Glow(21, 26, 9, C(120, 250, 170, 140));
    return;
  }
  if (Has(n, "Silk") || Has(n, "Wick")) {
    for (int k = 0; k < 5; ++k) c.Ring(21, 22, 11 - k * 2.0f, 9 - k * 1.5f, 1, C(236, 236, 230));
    return;
  }
  if (Has(n, "Root")) {
    c.Rod(12, 12, 28, 32, 4, 2, C(170, 130, 90));
    c.Line(20, 22, 14, 30, 1, C(150, 110, 70));
    c.Line(10, 10, 8, 4, 1.5f, C(80, 130, 60));
    return;
  }
  if (Has(n, "Fungus")) {
    c.Line(21, 34, 21, 22, 3, C(230, 220, 200));
    c.Ball(21, 20, 11, 6, C(200, 120, 200), 0.3f);
    return;
  }
  if (Has(n, "Acorn")) {
    c.Ball(21, 26, 8, 9, C(170, 120, 60), 0.4f);
    c.FillEllipse(21, 17, 9, 4, C(110, 80, 40));
    c.Line(21, 13, 23, 8, 1.5f, C(90, 60, 30));
    return;
  }
  if (Has(n, "Ambergris")) {
    c.Ball(21, 25, 11, 8, C(170, 160, 130), 0.2f);
    return;
  }
  // a sprig with berries (belladonna)
  for (int k = 0; k < 5; ++k) {
    // The five stems fan out from (21, 36) at angles from -0.8 to 0.8 around straight up. The
    // middle one ends at (21, 12), the outer ones near y = 19, and the berries repeat the same
    // expression so they sit exactly on the tips.
    float a = -0.8f + k * 0.4f;
    c.Line(21, 36, 21 + 14 * std::sin(a), 36 - 24 * std::cos(a), 1.5f, C(70, 130, 50));
    c.Ball(21 + 14 * std::sin(a), 36 - 24 * std::cos(a), 3, 3, C(80, 30, 110));
  }
}

// Painted bottom up: glass body, neck, cork, then the label over the glass. Food places its gold
// Vintage stripe at y = 26 to 28, inside this label, so the two must be moved together.
void Bottle(Canvas& c, Col glass) {
  c.FillRect(15, 16, 12, 20, glass);
  c.FillRect(18.5f, 6, 5, 11, glass);
  c.FillRect(18, 4, 6, 3, C(150, 110, 70));
  c.FillRect(16, 22, 10, 8, kParch);
}

void Food(Canvas& c, const std::string& n) {
  if (Has(n, "Apple")) {
    c.Ball(21, 23, 10, 10, C(200, 40, 40), 0.5f);
    c.Line(21, 13, 23, 8, 1.5f, C(90, 60, 30));
  } else if (Has(n, "Bread")) {
    c.Ball(21, 24, 13, 8, C(200, 150, 80), 0.2f);
    c.Line(12, 22, 30, 22, 1, C(150, 100, 50));
  } else if (Has(n, "Meat")) {
    c.Rod(10, 28, 28, 16, 5, 4, C(150, 60, 40));
    c.Rod(28, 16, 33, 12, 2, 2, C(230, 220, 200));
  } else if (Has(n, "Fish")) {
    c.FillEllipse(19, 22, 11, 5, C(170, 180, 190));
    c.FillPoly({{29, 22}, {36, 16}, {36, 28}}, C(150, 160, 170));
    c.Ball(12, 21, 1.2f, 1.2f, C(20, 20, 20));
  } else if (Has(n, "Tuber")) {
    c.Ball(21, 26, 12, 7, C(160, 130, 80), 0.3f);
  } else if (Has(n, "Ale")) {
    Bottle(c, C(110, 70, 30, 230));
  } else if (Has(n, "Whiskey")) {
    Bottle(c, C(200, 130, 40, 220));
  } else {
    // The fallback for food is a bottle of red, so a food name without a listed word is shown as
    // wine.
    Bottle(c, Has(n, "Rare") ? C(60, 10, 40, 235) : C(110, 20, 40, 230));
    if (Has(n, "Vintage")) c.FillRect(16, 26, 10, 2, pal::Gold);
  }
}

// Serves notes and, through Misc, maps filed under other categories, so the map lines are keyed on
// the name and not on the category.
void Paper(Canvas& c, const std::string& n) {
  c.FillPoly({{10, 8}, {32, 10}, {30, 35}, {12, 33}}, kParch);
  if (Has(n, "Torn")) c.FillPoly({{22, 33}, {30, 24}, {30, 35}}, C(0, 0, 0, 0));
  for (int k = 0; k < 5; ++k) c.Line(14, 14 + k * 4.0f, 28, 15 + k * 4.0f, 0.8f, C(90, 70, 60));
  if (Has(n, "Sealed") || Has(n, "Incriminating")) c.Ball(26, 30, 3.5f, 3.5f, C(170, 20, 20), 0.4f);
  if (Has(n, "Blood")) c.Ball(15, 27, 3, 2, pal::Blood);
  if (Has(n, "Map")) {
    c.Line(12, 28, 20, 16, 1.2f, C(40, 90, 160));
    c.Line(20, 16, 29, 22, 1.2f, C(40, 90, 160));
  }
}

void Book(Canvas& c, const ItemRow& r) {
  // The script column outranks the name: a "learn_book" script gives a blue cover even for a
  // cookbook. This is why the function needs the whole row.
  const std::string& s = r.script;
  const Col cover = Has(s, "learn_book") ? C(40, 70, 150)
                    : Has(r.name, "Cookbook") || Has(r.name, "Demon") || Has(r.name, "Imbuing")
                        ? C(50, 120, 60)
                        : C(130, 50, 40);
  c.FillPoly({{9, 14}, {27, 8}, {34, 26}, {16, 33}}, cover);
  c.FillPoly({{16, 33}, {34, 26}, {34, 29}, {16, 36}}, C(230, 220, 190));
  c.Line(9, 14, 16, 33, 2, Lit(cover, 0.7f));
  c.Ball(22, 21, 3, 2.4f, pal::Gold, 0.5f);
}

void Key(Canvas& c, const std::string& n) {
  const bool goblin = Has(n, "Goblin");
  // Goblin keys are told apart by the colour word in their name, so they go to Named; the rest are
  // coloured by metal. Tarnished is handled here because Material does not know the word.
  const Col metal = goblin                                    ? Named(n)
                    : Has(n, "Rusted") || Has(n, "Tarnished") ? C(140, 88, 52)
                                                              : Material(n, kIron);
  c.Ring(13, 15, goblin ? 6.f : 5.f, goblin ? 6.f : 5.f, 2.5f, metal);
  c.Line(17, 19, 32, 32,
         Has(n, "Heavy") || Has(n, "Gate") ? 3.5f
         : Has(n, "Thin")                  ? 1.5f
                                           : 2.5f,
         metal);
  c.Line(27, 27, 24, 30, 2, metal);
  c.Line(30, 30, 27, 33, 2, metal);
  if (goblin) c.Ball(13, 15, 2.5f, 2.5f, C(30, 30, 30));
}

// Draws what no other painter takes, by the first matching word, and ends with a crate so that an
// unknown item still shows something.
void Misc(Canvas& c, const ItemRow& r) {
  const std::string& n = r.name;
  if (Has(n, "Ash")) {
    // Scatters the heap without random numbers. As 7 and 18 share no factor, the fourteen values
    // of (k * 7) % 18 are all different, while k % 4 stacks four levels. For k = 5 this gives x =
    // 12 + 17 = 29 and y = 28. Salt and spices use the same layout.
    for (int k = 0; k < 14; ++k)
      c.Ball(12 + (k * 7) % 18, 30 - (k % 4) * 2.0f, 3, 2.2f, C(120, 116, 112), 0.2f);
  } else if (Has(n, "Salt") || Has(n, "Spices")) {
    for (int k = 0; k < 14; ++k)
      c.Ball(12 + (k * 7) % 18, 30 - (k % 4) * 2.0f, 3, 2.2f,
             Has(n, "Salt") ? C(240, 240, 236) : C(200, 110, 40), 0.3f);
  } else if (Has(n, "Bandages")) {
    IsoCylinder(c, 21, 30, 8, 10, C(236, 232, 220));
  } else if (Has(n, "Bar of")) {
    // The ingot's top, left and right faces get falling brightness (1.15, 1, 0.8), the same order
    // of light as IsoBox.
    c.FillPoly({{8, 26}, {26, 18}, {36, 22}, {18, 30}}, Lit(Material(n, kIron), 1.15f));
    c.FillPoly({{8, 26}, {18, 30}, {18, 35}, {8, 31}}, Material(n, kIron));
    c.FillPoly({{18, 30}, {36, 22}, {36, 27}, {18, 35}}, Lit(Material(n, kIron), 0.8f));
  } else if (Has(n, "Ore")) {
    c.Ball(21, 25, 11, 9, C(100, 96, 90), 0.2f);
    c.Ball(18, 22, 4, 3, C(250, 236, 170), 0.8f);
    c.Glow(18, 22, 8, C(255, 240, 170, 140));
  } else if (Has(n, "Fragments")) {
    c.FillPoly({{6, 30}, {20, 21}, {22, 27}, {10, 34}}, kSteel);
    c.FillPoly({{22, 16}, {36, 8}, {33, 18}, {24, 21}}, kSteel);
    c.FillPoly({{14, 10}, {20, 8}, {19, 15}}, kIron);
    c.Line(6, 36, 11, 31, 3, C(90, 60, 36));
  } else if (Has(n, "Cup")) {
    IsoCylinder(c, 21, 32, 7, 12, C(240, 240, 246));
    c.Ring(30, 26, 3, 4, 1.5f, C(240, 240, 246));
  } else if (Has(n, "Plate")) {
    c.FillEllipse(21, 24, 14, 7, C(240, 240, 246));
    c.Ring(21, 24, 9, 4.5f, 1, C(80, 110, 200));
  } else if (Has(n, "Silverware")) {
    c.Line(14, 34, 18, 8, 1.6f, C(214, 218, 226));
    c.Line(24, 34, 28, 8, 1.6f, C(214, 218, 226));
    c.Ball(28, 10, 2.5f, 4, C(214, 218, 226));
  } else if (Has(n, "Inkwell")) {
    IsoCylinder(c, 17, 34, 7, 9, C(30, 30, 50));
    c.Line(22, 26, 34, 4, 1.2f, C(240, 240, 240));
  } else if (Has(n, "Compass") || Has(n, "Chronometer")) {
    c.Ball(21, 22, 12, 12, pal::Brass, 0.3f);
    c.Ball(21, 22, 9, 9, C(240, 236, 220), 0.1f);
    c.Line(21, 22, 21, 14, 1.5f, Has(n, "Compass") ? C(200, 30, 30) : C(30, 30, 30));
    c.Line(21, 22, 27, 25, 1.5f, C(30, 30, 30));
  } else if (Has(n, "Sextant")) {
    // The scale arc is a chain of eight lines. The end height uses k - 2.5 because that equals (k
    // + 1) - 3.5, the start of the next piece, so the pieces join without gaps.
    for (int k = 0; k < 8; ++k)
      c.Line(8 + k * 3.5f, 32 - std::fabs(k - 3.5f) * 1.5f, 11.5f + k * 3.5f,
             32 - std::fabs(k - 2.5f) * 1.5f, 2, pal::Brass);
    c.Line(21, 8, 10, 31, 1.5f, pal::Brass);
    c.Line(21, 8, 32, 31, 1.5f, pal::Brass);
  } else if (Has(n, "Urn")) {
    c.Ball(21, 25, 10, 11, C(150, 110, 70), 0.3f);
    c.FillRect(16, 10, 10, 4, C(120, 80, 50));
    c.FillRect(15, 8, 12, 3, C(90, 60, 40));
  } else if (Has(n, "Map")) {
    Paper(c, n);
  } else if (Has(n, "Crucible")) {
    c.FillPoly({{9, 16}, {33, 16}, {28, 34}, {14, 34}}, C(220, 200, 170));
    c.FillEllipse(21, 16, 12, 4, C(120, 90, 60));
  } else if (Has(n, "Larvae")) {
    c.Rod(10, 28, 32, 22, 5, 4, C(240, 230, 190));
    for (int k = 0; k < 5; ++k)
      c.Line(14 + k * 4.0f, 22, 14 + k * 4.0f, 31, 0.8f, C(200, 180, 140));
  } else if (Has(n, "Skull")) {
    c.Ball(21, 19, 14, 13, C(228, 220, 196), 0.3f);
    c.FillRect(13, 27, 16, 8, C(220, 212, 188));
    c.FillEllipse(15, 19, 4, 4.5f, C(30, 20, 16));
    c.FillEllipse(27, 19, 4, 4.5f, C(30, 20, 16));
  } else if (Has(n, "Crux")) {
    c.FillPoly({{21, 4}, {31, 21}, {21, 38}, {11, 21}}, C(120, 200, 255));
    c.FillPoly({{21, 4}, {31, 21}, {21, 21}}, C(200, 240, 255));
    c.Glow(21, 21, 16, C(120, 200, 255, 150));
  } else {
    // With half-extents 9 and height 12 around (21, 28), the crate spans x = 3 to 39 and y = 7 to
    // 37, which nearly fills the 42 px cell; larger values would soon be cut off.
    IsoBox(c, 21, 28, 9, 9, 12, C(150, 112, 66), 0.1f);
  }
}

void Gem(Canvas& c, const std::string& n) {
  if (Has(n, "Egg")) {
    c.Ball(21, 23, 10, 13, C(240, 200, 220), 0.4f);
    for (int k = 0; k < 3; ++k)
      c.Line(12, 18 + k * 6.0f, 30, 18 + k * 6.0f, 1.5f,
             Named(k == 0   ? "Blue"
                   : k == 1 ? "Green"
                            : "Gold"));
    return;
  }
  const Col g = Named(n);
  // Scales the cut stone around (21, 21). At 1.0 it reaches from y = 8 to 34, at 0.45 from about
  // 15 to 27, so chips, normal and large gems differ at a glance. "Large" is tested before "Chip".
  const float s = Has(n, "Large") ? 1.0f : Has(n, "Chip") ? 0.45f : 0.7f;
  c.FillPoly(
      {{21, 21 - 13 * s}, {21 + 11 * s, 21 - 3 * s}, {21, 21 + 13 * s}, {21 - 11 * s, 21 - 3 * s}},
      g);
  // Two facets are laid over the flat stone, a light one at the upper right and a dark one at the
  // lower left; the rest keeps the base colour. They reuse the outline's corners, so a change to
  // the outline must be repeated here.
  c.FillPoly({{21, 21 - 13 * s}, {21 + 11 * s, 21 - 3 * s}, {21, 21 - 3 * s}}, Lit(g, 1.4f));
  c.FillPoly({{21 - 11 * s, 21 - 3 * s}, {21, 21 - 3 * s}, {21, 21 + 13 * s}}, Lit(g, 0.7f));
}

void Scroll(Canvas& c, const ItemRow& r) {
  // Skill 3 is what ReadItemRows stores for the elemental skill and gets an orange seal.
  // Divination (2) and rows without either skill (0) both get the blue one.
  const Col seal = r.skill == 3 ? C(220, 90, 30) : C(60, 110, 220);
  c.FillRect(11, 11, 20, 22, C(226, 208, 160));
  c.Rod(9, 11, 33, 11, 3, 3, C(210, 190, 140));
  c.Rod(9, 33, 33, 33, 3, 3, C(210, 190, 140));
  for (int k = 0; k < 4; ++k) c.Line(14, 16 + k * 4.0f, 28, 16 + k * 4.0f, 0.8f, C(110, 90, 70));
  c.Ball(26, 30, 3, 3, seal, 0.4f);
}

}  // namespace

// Replaces the previous rows entirely. Pointers obtained earlier from ItemRowForIcon must not be
// used after this call.
void SetItemRows(std::vector<ItemRow> rows) {
  gRows = std::move(rows);
}

// Several rows may share an icon; sheet order decides and the first one defines the picture. Rows
// with category 0, which is what unrecognised category text becomes, are passed over. Returns null
// if nothing fits, and the pointer refers into gRows, so it lasts until the next SetItemRows.
const ItemRow* ItemRowForIcon(int icon) {
  for (const ItemRow& r : gRows)
    if (r.icon == icon && r.cat > 0) return &r;
  return nullptr;
}

// Paints one row's picture onto c without clearing it first. The case numbers are those that
// ReadItemRows assigns in kCat, so the two must change together. The painters use fixed
// coordinates laid out for a 42 x 42 cell with its origin at the top left.
void DrawItemRow(Canvas& c, const ItemRow& r, int icon) {
  switch (r.cat) {
    case 1:
      Weapon(c, r.name);
      break;
    case 2:
      Arrows(c, r.name);
      break;
    case 3:
      Helm(c, r.name);
      break;
    case 4:
      Cloak(c, r.name);
      break;
    case 5:
      Torso(c, r.name, icon);
      break;
    case 6:
      Belt(c, r.name);
      break;
    case 7:
      Hands(c, r.name);
      break;
    case 8:
      Legs(c, r.name);
      break;
    case 9:
      Shield(c, r.name);
      break;
    case 10:
      Feet(c, r.name);
      break;
    case 11:
    case 12:
      Jewel(c, r);
      break;
    case 13:
      Scroll(c, r);
      break;
    case 15:
      Potion(c, r.name);
      break;
    case 16:
    case 17:
      Ingredient(c, r.name);
      break;
    case 20:
      Gem(c, r.name);
      break;
    case 22:
      Food(c, r.name);
      break;
    case 24:
      // A bound book needs "book" in its script and none of the words for loose sheets in its
      // name. A "Torn Page" with a book script is therefore still drawn as paper, as is a note
      // whose script lacks the word.
      if (Has(r.script, "book") && !Has(r.name, "Note") && !Has(r.name, "Letter") &&
          !Has(r.name, "Page") && !Has(r.name, "Entry") && !Has(r.name, "Instructions") &&
          !Has(r.name, "Secrets"))
        Book(c, r);
      else
        Paper(c, r.name);
      break;
    case 26:
      Key(c, r.name);
      break;
    // Takes the numbers without a painter of their own, such as 14 (wand), 18 (misc) or 25
    // (quest), and also numbers outside the table.
    default:
      Misc(c, r);
      break;
  }
}

// Appends to rows without clearing them, so a caller that reads twice gets both sets. Returns
// false and sets error only if the file cannot be opened; in that case rows is unchanged. A file
// with nothing but a header succeeds and adds nothing.
bool ReadItemRows(const std::string& path, std::vector<ItemRow>& rows, std::string& error) {
  static const std::map<std::string, int> kCat = {
      {"IC_WEAPON", 1},    {"IC_QUIVER", 2}, {"IC_HELM", 3},      {"IC_CLOAK", 4},
      {"IC_TORSO", 5},     {"IC_BELT", 6},   {"IC_GAUNTS", 7},    {"IC_LEGS", 8},
      {"IC_SHIELD", 9},    {"IC_BOOTS", 10}, {"IC_AMULET", 11},   {"IC_RING", 12},
      {"IC_SCROLL", 13},   {"IC_WAND", 14},  {"IC_POTION", 15},   {"IC_REAGENT", 16},
      {"IC_REACTANT", 17}, {"IC_MISC", 18},  {"IC_LOCKPICK", 19}, {"IC_GEM", 20},
      {"IC_TORCH", 21},    {"IC_FOOD", 22},  {"IC_GOLD", 23},     {"IC_NOTE", 24},
      {"IC_QUEST", 25},    {"IC_KEY", 26}};
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read the item sheet " + path;
    return false;
  }
  std::string line;
  bool header = true;
  while (std::getline(f, line)) {
    if (header) {
      header = false;
      continue;
    }
    // Starts with one empty field so that back() is valid from the first character and a leading
    // comma yields an empty first column.
    std::vector<std::string> fields(1);
    for (char ch : line) {
      // The file is opened in binary mode, so the carriage return of a CRLF line is still there
      // and would otherwise stick to the last field. Quotes are just dropped and do not protect a
      // comma, so a comma always begins a new column.
      if (ch == '\r' || ch == '"') continue;
      if (ch == ',')
        fields.emplace_back();
      else
        fields.back().push_back(ch);
    }
    // Column 21 is the highest one read below, so a row needs at least 22 fields; blank and
    // shorter lines are skipped without an error.
    if (fields.size() < 22) continue;
    ItemRow r;
    auto cat = kCat.find(fields[0]);
    // The category may be given as one of the names above or as a plain number. Other text becomes
    // 0 through atoi, which keeps the row in the list but excludes it from ItemRowForIcon.
    r.cat = cat == kCat.end() ? std::atoi(fields[0].c_str()) : cat->second;
    r.name = fields[1];
    r.skill = fields[3] == "SKILL_ARCANE_DIVINATION"  ? 2
              : fields[3] == "SKILL_ARCANE_ELEMENTAL" ? 3
                                                      : 0;
    r.icon = std::atoi(fields[5].c_str());
    r.script = fields[21];
    rows.push_back(r);
  }
  return true;
}

// Needs the rows set by SetItemRows beforehand and a finished icon strip on disk, with cells 42 px
// wide in one row. Returns false if the strip cannot be loaded or the page cannot be saved.
bool DrawItemContactSheet(const std::string& stripPath, const std::string& outPath) {
  Canvas strip;
  if (!LoadPng(stripPath, strip)) return false;
  const int cols = 10, cw = 150, ch = 74, top = 40;
  // Rounds up so that a partly filled last row gets its space: 23 items give (23 + 9) / 10 = 3
  // rows and a page 40 + 3 * 74 + 10 = 272 px high.
  const int rows = int(gRows.size() + cols - 1) / cols;
  Canvas page(cols * cw + 20, top + rows * ch + 10);
  page.Clear(C(30, 32, 36));
  DrawString(page, Face::Text, 20, 10, 8,
             "Quendral Book 1 - every item of the item sheet with its icon", C(240, 230, 200));
  for (std::size_t i = 0; i < gRows.size(); ++i) {
    const ItemRow& r = gRows[i];
    const int x = 10 + int(i % cols) * cw, y = top + int(i / cols) * ch;
    // A checkerboard of 6 px squares goes under the icon first, so its transparent parts can be
    // told from dark paint. The offset 54 is (150 - 42) / 2 and centres the icon in its column.
    for (int yy = 0; yy < 42; ++yy)
      for (int xx = 0; xx < 42; ++xx)
        page.Set(x + 54 + xx, y + yy, ((xx / 6 + yy / 6) & 1) ? C(70, 74, 78) : C(58, 62, 66));
    // An icon number beyond the strip leaves the bare checkerboard, which makes the missing
    // picture easy to spot. A strip 420 px wide accepts 0 to 9.
    if (r.icon >= 0 && r.icon * 42 < strip.W)
      page.Blit(strip.Crop(r.icon * 42, 0, 42, 42), x + 54, y);
    DrawString(page, Face::Text, 9, float(x + 2), float(y + 2), std::to_string(r.icon),
               C(160, 160, 150), false);
    std::string label = r.name;
    // Drops two characters per round until the name fits in 144 px; the length test ends the loop
    // even if a very short label is still too wide. Shortened names then get one full stop to mark
    // the cut.
    while (label.size() > 3 && StringWidth(Face::Text, 10, label) > cw - 6)
      label = label.substr(0, label.size() - 2);
    if (label != r.name) label += ".";
    DrawCentred(page, Face::Text, 10, float(x + 75), float(y + 46), label, C(250, 220, 150), false);
  }
  return SavePng(page, outPath);
}

}  // namespace cg
