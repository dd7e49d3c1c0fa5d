// Title, menu, death and ending pictures, portraits, texts on pictures, and the
// effect sprites and projectiles.
#include <algorithm>
#include <cmath>

#include "iso.h"
#include "ui_common.h"

namespace cg {

namespace {

Canvas TextPicture(int w, int h, const std::string& text, int px, Col col,
                   Face face = Face::Label) {
  Canvas c(w, h);
  DrawWrapped(c, face, px, 10, 10, float(w - 20), text, col, 1.35f, true);
  return c;
}

Canvas Portrait(uint32_t seed) {
  Rng rng{uint64_t(seed)};
  Canvas c(60, 60);
  c.FillRectV(0, 0, 60, 60, Lit(C(60, 70, 90), float(rng.Range(0.7, 1.2))), C(20, 20, 26));
  static const Col skins[] = {C(232, 190, 150), C(200, 150, 110), C(150, 100, 70), C(110, 150, 80)};
  static const Col hairs[] = {C(40, 28, 20), C(110, 70, 30), C(200, 170, 100), C(170, 170, 170),
                              C(140, 50, 20)};
  Col skin = skins[rng.Int(0, seed % 7 == 3 ? 3 : 2)], hair = hairs[rng.Int(0, 4)];
  const int blue = rng.Int(40, 140), green = rng.Int(40, 140), red = rng.Int(40, 160);
  Col cloth = Lit(C(red, green, blue), 1);
  c.FillEllipse(30, 62, 24, 16, cloth);
  c.Rod(30, 42, 30, 50, 6, 7, skin);
  c.Ball(30, 28, 13, 16, skin, 0.1f);
  c.Ball(30, 18, 14, 9, hair, 0.1f);
  if (rng.Chance(0.5)) {
    c.Rod(17, 20, 16, 44, 4, 3, hair);
    c.Rod(43, 20, 44, 44, 4, 3, hair);
  }
  c.FillEllipse(25, 28, 2, 1.5f, C(250, 250, 250));
  c.FillEllipse(35, 28, 2, 1.5f, C(250, 250, 250));
  c.FillEllipse(25, 28, 1, 1, C(40, 30, 30));
  c.FillEllipse(35, 28, 1, 1, C(40, 30, 30));
  c.Line(27, 38, 33, 38, 1.2f, Lit(skin, 0.6f));
  if (rng.Chance(0.3)) c.Ball(30, 42, 9, 6, hair, 0);
  c.FillRect(0, 0, 60, 1, C(0, 0, 0, 120));
  return c;
}

Canvas Star(Col col, int size, int points) {
  Canvas c(size, size);
  float m = size / 2.0f;
  c.Glow(m, m, m, Alpha(col, 200), 2.5f);
  for (int k = 0; k < points; ++k) {
    float a = k * 3.14159f * 2 / points;
    c.Line(m, m, m + std::cos(a) * m * 0.95f, m + std::sin(a) * m * 0.95f, 1.5f,
           Alpha(Lit(col, 1.4f), 200));
  }
  c.FillEllipse(m, m, 2, 2, C(255, 255, 255));
  return c;
}

Canvas Projectile(int kind) {
  // Pointing up the screen; the game turns it to the flight angle.
  Canvas c(kind == 7 ? 6 : 20, kind == 7 ? 34 : kind == 1 ? 26 : 20);
  float cx = c.W / 2.0f;
  switch (kind) {
    case 0:
      c.Ball(cx, 11, 5, 7, C(120, 200, 60), 0.6f);
      c.FillEllipse(cx, 17, 2, 3, C(120, 200, 60, 160));
      break;  // slime
    case 1:
      c.Line(cx, 5, cx, 24, 1.2f, C(150, 110, 70));
      c.FillPoly({{cx, 0}, {cx - 2.5f, 6}, {cx + 2.5f, 6}}, C(200, 204, 214));
      c.FillPoly({{cx, 20}, {cx - 3, 25}, {cx + 3, 25}}, C(230, 230, 220));
      break;
    case 2:
      c.Glow(cx, 10, 10, C(90, 160, 255, 230));
      c.FillEllipse(cx, 10, 3, 3, C(230, 240, 255));
      break;
    case 3:
      c.Glow(cx, 10, 10, C(255, 90, 40, 230));
      c.FillEllipse(cx, 10, 3, 3, C(255, 230, 160));
      break;
    case 4:
      c.Glow(cx, 10, 10, C(150, 210, 255, 220));
      for (int k = 0; k < 6; ++k) {
        float a = k * 1.047f;
        c.Line(cx, 10, cx + 7 * std::cos(a), 10 + 7 * std::sin(a), 1.2f, C(230, 250, 255));
      }
      break;
    case 5:
      c.Ball(cx, 12, 5, 6, C(120, 30, 30), 0.7f);
      c.FillRect(cx - 2, 2, 4, 5, C(120, 90, 60));
      break;  // demon oil flask
    case 6:
      c.Line(cx, 3, cx, 17, 1.3f, C(190, 194, 204));
      c.FillPoly({{cx, 14}, {cx - 3, 19}, {cx + 3, 19}}, C(200, 60, 50));
      break;  // dart
    case 7:
      c.Line(cx, 6, cx, 34, 1.5f, C(130, 92, 54));
      c.FillPoly({{cx, 0}, {cx - 3, 8}, {cx + 3, 8}}, C(200, 204, 214));
      break;  // spear
    case 8:
      c.Glow(cx, 10, 10, C(100, 230, 80, 220));
      c.FillEllipse(cx, 10, 2.5f, 2.5f, C(220, 255, 200));
      break;  // poison
    default:
      c.Glow(cx, 10, 10, C(255, 120, 30, 255));
      c.Ball(cx, 10, 5, 5, C(255, 200, 80), 0.8f);
      break;  // fireball
  }
  return c;
}

const char* kDeath[5] = {
    "You have died. No god waits for you; the dark is simply the dark, and the road goes on "
    "without you.",
    "You have died. The roots take you back, and in spring the heather grows a little greener "
    "where you fell.",
    "You have died. Your light goes out, but the good you did lingers in Orvandel like warmth in a "
    "hearthstone.",
    "You have died. The shadows you courted gather close, and they are in no hurry to let you go.",
    "You have died. Whatever lies beyond, you will learn it now, and the answer is yours alone."};

// A text picture as tall as its lines, so code that centres it centres the words. With
// `plate`, a soft dusky ground lies under the words, so they stay legible over a bright
// sky or foliage; it fades with the text when the ending fades the picture.
Canvas FittedText(int w, const std::string& text, int px, Col col, bool plate = false) {
  Canvas tall(w, 2000);
  const float margin = plate ? 36.0f : 10.0f;
  const float bottom = DrawWrapped(tall, Face::Label, px, margin, margin, float(w) - 2 * margin,
                                   text, col, 1.35f, true);
  const Canvas words = tall.Crop(0, 0, w, int(std::ceil(bottom + margin)));
  if (!plate) return words;
  Canvas c(w, words.H);
  const float edge = margin;
  for (int y = 0; y < c.H; ++y)
    for (int x = 0; x < c.W; ++x) {
      const float d = std::min({float(x), float(c.W - 1 - x), float(y), float(c.H - 1 - y)});
      const float t = std::min(1.0f, d / edge);
      c.Set(x, y, C(24, 20, 36, 110 * t * t * (3 - 2 * t)));
    }
  c.Blit(words, 0, 0);
  return c;
}

// Fades the picture's alpha to nothing over its last `band` rows.
void FadeBottom(Canvas& c, int band) {
  for (int y = c.H - band; y < c.H; ++y) {
    const float keep = float(c.H - y) / float(band);
    for (int x = 0; x < c.W; ++x) {
      Col p = c.Get(x, y);
      p.a *= keep * keep;
      c.Set(x, y, p);
    }
  }
}

// Low mist: noise that thickens toward the bottom, between rows top and bottom.
void Mist(Canvas& c, float top, float bottom, Col col, float density, uint32_t seed) {
  for (int y = int(top); y < c.H; ++y) {
    const float depth = std::min(1.0f, (y - top) / std::max(1.0f, bottom - top));
    for (int x = 0; x < c.W; ++x) {
      const float n = float(Fbm(x * 0.006, y * 0.02, seed, 4));
      const float a = std::clamp((n - 0.62f + depth * 0.7f) * density, 0.0f, 0.92f);
      if (a > 0) c.Blend(x, y, col, a);
    }
  }
}

// Bastion Spire as a silhouette on its hill: a central needle, two lesser towers and
// the roofs of Rerizuva below; `lit` windows and a lantern glow of that colour.
void SpireSilhouette(Canvas& c, float cx, float top, float base, float scale, Col body, Col win,
                     float lit, uint32_t seed) {
  Rng rng{uint64_t(seed)};
  const float h = base - top;
  auto needle = [&](float x, float t, float half) {
    c.FillPoly({{x - half, base},
                {x + half, base},
                {x + half * 0.55f, t + h * 0.12f},
                {x, t},
                {x - half * 0.55f, t + h * 0.12f}},
               body);
  };
  needle(cx - 46 * scale, top + h * 0.42f, 12 * scale);
  needle(cx + 50 * scale, top + h * 0.36f, 13 * scale);
  needle(cx, top, 22 * scale);
  // Rerizuva's roofs on the hill below the Spire.
  for (int k = 0; k < 22; ++k) {
    const float x = cx + float(rng.Range(-190, 190)) * scale;
    const float w = float(rng.Range(12, 26)) * scale, hh = float(rng.Range(14, 40)) * scale;
    const float y = base - hh - std::fabs(x - cx) * 0.12f;
    c.FillRect(x - w / 2, y, w, base - y + 2, body);
    c.FillPoly({{x - w / 2 - 2, y}, {x + w / 2 + 2, y}, {x, y - w * 0.6f}}, body);
    if (lit > 0 && rng.Chance(0.5))
      c.FillRect(x - 1.5f * scale, y + hh * 0.3f, 3 * scale, 4 * scale, Alpha(win, 255 * lit));
  }
  if (lit > 0)
    for (int k = 0; k < 7; ++k)
      c.FillRect(cx - 2 * scale, top + h * (0.22f + k * 0.09f), 4 * scale, 6 * scale,
                 Alpha(win, 255 * lit));
}

// The dark ending, first picture: dusk over Rerizuva while the Spire's light fails and
// the Shadowmirk's mist climbs out of the fens.
Canvas EndSpireFailing() {
  Canvas c(800, 600);
  Sky(c, C(18, 10, 30), C(110, 36, 40), 301, 30);
  Hills(c, 430, 110, C(40, 22, 40), 302, false, 2.5f);
  SpireSilhouette(c, 560, 70, 470, 1.3f, C(22, 14, 26), C(240, 170, 90), 0.55f, 303);
  c.Glow(560, 78, 46, C(90, 140, 220, 110));  // the ward's last light
  c.Glow(560, 78, 12, C(160, 200, 255, 160));
  Hills(c, 520, 60, C(18, 12, 20), 304, false, 1.5f);
  Mist(c, 360, 600, C(96, 84, 120), 1.6f, 305);
  c.FillRectV(0, 540, 800, 60, C(10, 6, 12, 0), C(10, 6, 12, 220));
  return c;
}

// The dark ending, second picture: the Umbral Mirror standing in the fen and Bastion
// Spire dark on the skyline. It closes both endings that take the ward's light, the Crux
// sunk into the Mirror or left on its Pedestal with no keeper, so the glass holds no Crux.
Canvas EndUmbralMirror() {
  Canvas c(800, 600);
  Sky(c, C(6, 4, 12), C(34, 20, 50), 311, 0);
  Hills(c, 420, 70, C(24, 18, 34), 312, false, 3);
  SpireSilhouette(c, 150, 150, 420, 0.8f, C(14, 10, 20), C(0, 0, 0), 0, 313);
  // The fen: flat black water and reeds.
  c.FillRectV(0, 420, 800, 180, C(16, 12, 24), C(6, 4, 10));
  Rng rng{uint64_t(314)};
  for (int k = 0; k < 120; ++k) {
    const float x = float(rng.Range(0, 800)), y = float(rng.Range(440, 600));
    const float len = float(rng.Range(14, 46)) * (y / 600.0f);
    c.Line(x, y, x + float(rng.Range(-6, 6)), y - len, 1.2f, C(20, 16, 26));
  }
  // The mirror: an oval of black glass in a thorned frame, glowing faintly violet.
  const float mx = 460, my = 300, rx = 92, ry = 168;
  c.Glow(mx, my + 40, 260, C(90, 40, 140, 70), 2.2f);
  c.FillEllipse(mx, my, rx + 14, ry + 14, C(30, 26, 40));
  c.Ring(mx, my, rx + 8, ry + 8, 9, C(92, 86, 110));
  c.Ring(mx, my, rx + 13, ry + 13, 2, C(150, 140, 170));
  for (int k = 0; k < 14; ++k) {
    const float a = float(k) * 6.28318f / 14;
    const float bx = mx + std::cos(a) * (rx + 12), by = my + std::sin(a) * (ry + 12);
    c.FillPoly(
        {{bx - 4, by}, {bx + 4, by}, {mx + std::cos(a) * (rx + 34), my + std::sin(a) * (ry + 30)}},
        C(70, 64, 86));
  }
  for (int y = int(my - ry); y <= int(my + ry); ++y)
    for (int x = int(mx - rx); x <= int(mx + rx); ++x) {
      const float dx = (x - mx) / rx, dy = (y - my) / ry, d = dx * dx + dy * dy;
      if (d > 1) continue;
      const float swirl = float(Fbm(x * 0.02 + d * 3, y * 0.01, 315, 4));
      c.Blend(x, y, Mix(C(4, 2, 8), C(70, 40, 110), swirl * swirl * (1 - d)), 1);
    }
  // The mirror's stand and its reflection on the water.
  c.FillPoly({{mx - 30, my + ry + 10}, {mx + 30, my + ry + 10}, {mx + 60, 500}, {mx - 60, 500}},
             C(26, 22, 34));
  c.FillEllipse(mx, 520, 120, 10, C(80, 50, 120, 60));
  Mist(c, 430, 600, C(70, 60, 96), 1.2f, 316);
  return c;
}

// The good ending's sky: wide enough to scroll for the whole ending, a dawn haze low
// down where the Spire's foot fades into it.
Canvas EndSky() {
  Canvas c(1700, 600);
  Sky(c, C(56, 104, 186), C(250, 206, 156), 321, 0);
  for (int y = 420; y < 600; ++y) {
    const float t = (y - 420) / 180.0f;
    for (int x = 0; x < c.W; ++x) c.Blend(x, y, C(255, 226, 190), t * t * 0.6f);
  }
  return c;
}

// Bastion Spire in the morning light with the Crux blazing at its crown (the drawing
// handle). Its foot fades out, so however far it rises and shrinks no edge shows.
Canvas EndSpire() {
  Canvas c(438, 760);
  const float cx = 219, base = 760;
  const Col light = C(226, 220, 232), shade = C(150, 144, 172);
  auto tower = [&](float x, float tip, float half) {
    c.FillPoly({{x - half, base}, {x, base}, {x, tip}, {x - half * 0.5f, tip + 90}}, light);
    c.FillPoly({{x, base}, {x + half, base}, {x + half * 0.5f, tip + 90}, {x, tip}}, shade);
  };
  tower(cx - 84, 300, 22);
  tower(cx + 88, 270, 24);
  tower(cx, 20, 42);
  // The crag and walls at its foot.
  c.FillPoly({{0, 760},
              {40, 600},
              {120, 560},
              {cx - 40, 520},
              {cx + 40, 520},
              {330, 556},
              {400, 600},
              {438, 760}},
             C(170, 160, 176));
  c.FillPoly({{cx, 520}, {cx + 40, 520}, {330, 556}, {400, 600}, {438, 760}, {cx, 760}},
             C(128, 120, 146));
  for (int k = 0; k < 9; ++k) c.FillRect(cx - 7, 140.0f + k * 44, 14, 18, C(255, 222, 150));
  for (int k = 0; k < 4; ++k) {
    c.FillRect(cx - 88, 380.0f + k * 40, 8, 12, C(255, 222, 150));
    c.FillRect(cx + 84, 350.0f + k * 40, 8, 12, C(255, 222, 150));
  }
  c.Ball(cx, 65, 9, 11, C(170, 220, 255), 0.8f);
  c.Glow(cx, 65, 120, C(120, 200, 255, 120), 2.4f);
  c.Glow(cx, 65, 40, C(200, 240, 255, 230));
  FadeBottom(c, 200);
  return c;
}

// The Tangletree's boughs as a frame: two trunks at the sides, the crown across the top
// and vines hanging into the gap where the Spire shows. Tall enough that its smallest
// drawing still reaches the bottom of the screen.
Canvas EndTangletree() {
  Canvas c(1024, 800);
  Rng rng{uint64_t(331)};
  const Col bark = C(96, 70, 46);
  for (int side = -1; side <= 1; side += 2) {
    const float foot = 512 + side * 400.0f, top = 512 + side * 330.0f;
    for (int k = 0; k < 5; ++k)  // roots
      c.Rod(foot, 760, foot + side * float(rng.Range(-160, 120)), 800, 26, 8, Lit(bark, 0.8f));
    c.Rod(foot, 820, top, 230, 96, 52, bark);
    c.Rod(top, 260, 512 - side * 40.0f, 70, 40, 12, bark);
    c.Rod(top, 330, 512 + side * 150.0f, 150, 24, 8, bark);
    c.Rod(top, 420, foot + side * 200.0f, 300, 26, 8, bark);
  }
  // Vines hanging from the crown into the gap.
  for (int k = 0; k < 26; ++k) {
    float x = float(rng.Range(230, 794)), y = 120;
    const float len = float(rng.Range(60, 200));
    for (float d = 0; d < len; d += 10) {
      const float nx = x + float(rng.Range(-3, 3));
      c.Line(x, y, nx, y + 10, 2, C(60, 110, 50));
      if (rng.Chance(0.5)) c.Ball(nx + 3, y + 5, 4, 3, C(80, 150, 60), 0.1f);
      x = nx;
      y += 10;
    }
  }
  // The crown: low at the sides, high over the middle.
  for (int i = 0; i < 320; ++i) {
    const float x = float(rng.Range(-40, 1064));
    const float off = std::fabs(x - 512) / 512;
    const float y = float(rng.Range(-30, 130 + 260 * off * off));
    c.Ball(x, y, 46, 36, Lit(C(62, 128, 52), float(rng.Range(0.75, 1.25))), 0.05f);
  }
  // Blossom of the renewed year.
  for (int i = 0; i < 140; ++i) {
    const float x = float(rng.Range(0, 1024));
    const float off = std::fabs(x - 512) / 512;
    c.Ball(x, float(rng.Range(0, 120 + 250 * off * off)), 3, 3, C(255, 236, 242), 0.3f);
  }
  return c;
}

}  // namespace

void AddScreenArt(ImageRegistry& r) {
  auto title = [](int w, int h, int px) {
    Canvas c(w, h);
    DrawCentred(c, Face::Label, px, w / 2.0f, h * 0.08f, "Quendral", C(255, 224, 140));
    DrawCentred(c, Face::Label, px / 2, w / 2.0f, h * 0.08f + px * 1.2f, "Book 1",
                C(230, 210, 170));
    return c;
  };
  r.Add("Quendral.png", [title](const Asset&) { return title(600, 160, 70); });
  for (int i = 0; i < 5; ++i)
    r.Add("DeathText" + std::to_string(i + 1) + ".png",
          [i](const Asset&) { return TextPicture(560, 130, kDeath[i], 22, C(230, 200, 190)); });
  r.Add("end1.png", [](const Asset&) { return EndSpireFailing(); });
  r.Add("end2.png", [](const Asset&) { return EndUmbralMirror(); });
  // One text serves both endings that use it: the Crux sunk into the Mirror, or set on
  // its Pedestal and the Chancellor and his guards struck down after. Erubor may be dead
  // in either, and the Crux his or not, so the words claim only what both share: the ward
  // has lost what it needs, and the dark comes.
  r.Add("endtext1.png", [](const Asset&) {
    return FittedText(600,
                      "So ends the long watch of Bastion Spire. | | The ward of Orvandel needs "
                      "the Crux of Ages upon its Pedestal and a living keeper to bear its "
                      "burden. By your hand it has lost what it needs. It gutters and goes out, "
                      "and the couriers of the Spire are scattered on the roads. | | Out of the "
                      "fens the Shadowmirk rises, cold and patient. It creeps over "
                      "heath and forest, over Aridell and Tangletree, until Orvandel forgets the "
                      "colour of morning. | | You stand in the long dark you chose.",
                      22, C(226, 200, 232));
  });
  r.Add("credits.png", [](const Asset&) {
    Canvas c(400, 700);
    float y = 20;
    DrawCentred(c, Face::Label, 30, 200, y, "Quendral Book 1", C(255, 224, 140));
    y += 70;
    static const char* lines[][2] = {{"Design and code", "the Quendral team"},
                                     {"World of Orvandel", "the Quendral team"},
                                     {"Pictures", "drawn by our own generator"},
                                     {"Sounds and music", "made by our own synthesiser"},
                                     {"Fonts", "DejaVu Sans Condensed, Klaudia and Berenika"},
                                     {"Thanks", "to everyone who walked the Vale of Aridell"}};
    for (auto& l : lines) {
      DrawCentred(c, Face::Label, 18, 200, y, l[0], C(230, 200, 140));
      DrawCentred(c, Face::Text, 14, 200, y + 26, l[1], C(220, 220, 210));
      y += 80;
    }
    return c;
  });
  r.Add("thankyou_text.png", [](const Asset&) {
    return TextPicture(520, 110, "Thank you for playing Quendral Book 1.", 30, C(255, 230, 170));
  });
  r.Add("endsky.png", [](const Asset&) { return EndSky(); });
  r.Add("spire.png", [](const Asset&) { return EndSpire(); });
  r.Add("tangletree.png", [](const Asset&) { return EndTangletree(); });
  r.Add("endtext_good1.png", [](const Asset&) {
    return FittedText(600,
                      "The Crux of Ages rests again upon the Pedestal of Ages. Light climbs "
                      "Bastion Spire, and the ward rises over Orvandel like a second dawn.",
                      22, C(255, 244, 214), true);
  });
  r.Add("endtext_good2.png", [](const Asset&) {
    return FittedText(600,
                      "Chancellor Malcolm takes up the burden of the ward, and the couriers of "
                      "the Spire carry your name to every corner of Orvandel. | | The Shadowmirk "
                      "draws back into its fens. Under the boughs of Tangletree and by the "
                      "hearths of Aridell they tell it still: how a courier struck down by "
                      "lightning brought the heart of Bastion Spire home.",
                      22, C(255, 244, 214), true);
  });
  r.Add("HarrowelLogo.png", [](const Asset&) {
    Canvas c(256, 256);
    c.Ball(128, 128, 110, 110, C(60, 50, 80), 0.3f);
    c.FillPoly({{128, 30}, {200, 128}, {128, 226}, {56, 128}}, C(200, 170, 90));
    c.FillPoly({{128, 60}, {176, 128}, {128, 196}, {80, 128}}, C(80, 60, 110));
    return c;
  });
  r.Add("harroweldiamonds.png", [](const Asset&) {
    Canvas c(256, 256);
    for (int k = 0; k < 4; ++k) {
      float a = k * 1.5708f;
      float x = 128 + 90 * std::cos(a), y = 128 + 90 * std::sin(a);
      c.FillPoly({{x, y - 14}, {x + 9, y}, {x, y + 14}, {x - 9, y}}, C(160, 200, 255, 200));
      c.Glow(x, y, 24, C(120, 160, 255, 160));
    }
    return c;
  });
  r.Add("HarrowelGames.png", [](const Asset&) {
    // The decorative face runs wide: the largest size whose line fits the picture.
    Canvas c(420, 80);
    const char* name = "Harrowel Games";
    int px = 48;
    while (px > 20 && StringWidth(Face::Label, px, name) > c.W - 16) --px;
    DrawCentred(c, Face::Label, px, 210, 40 - px * 0.7f, name, C(230, 210, 160));
    return c;
  });
  r.Add("Presents.png", [](const Asset&) {
    Canvas c(220, 44);
    DrawCentred(c, Face::Label, 28, 110, 4, "presents", C(220, 210, 190));
    return c;
  });
  // The intro's sky rises more slowly than its hills: below its glowing horizon it goes
  // on in the horizon's colour, so that it still lies behind the far hills when the pan
  // ends, drawn twice its size from a y that has climbed by some 750 pixels.
  r.Add("twilightbackdrop2.png", [](const Asset&) {
    Canvas sky(400, 300);
    const Col horizon = C(200, 120, 90);
    Sky(sky, C(20, 24, 60), horizon, 331, 80);
    Canvas c(400, 600);
    c.FillRect(0, 0, 400, 600, horizon);
    c.Blit(sky, 0, 0);
    // The same thin clouds go on below, so no seam marks where the gradient ends.
    for (int y = 300; y < c.H; ++y)
      for (int x = 0; x < c.W; ++x) {
        const float n = float(TileFbm(x * 0.01, y * 0.03, 4, 331 + 5, 4));
        if (n > 0.55f) c.Blend(x, y, C(230, 220, 240), (n - 0.55f) * 0.8f);
      }
    return c;
  });
  r.Add("Star.png", [](const Asset&) { return Star(C(255, 255, 255), 32, 4); });
  r.Add("Intro_Foreground.png", [](const Asset&) {
    Canvas c(800, 300);
    Hills(c, 170, 120, C(20, 22, 30), 341, false, 1.5f);
    return c;
  });
  // The far hills run on down far enough to reach the bottom of the screen from the
  // highest place the pan lifts them to, so nothing shows under them before the near
  // hills come up.
  r.Add("Intro_Midground.png", [](const Asset&) {
    Canvas c(800, 500);
    Hills(c, 150, 110, C(50, 50, 74), 351, false, 3);
    return c;
  });
  r.Add("menu_backdrop.png", [](const Asset&) {
    Canvas c(800, 600);
    Sky(c, C(12, 14, 40), C(60, 50, 90), 361, 200);
    c.Glow(620, 140, 60, C(230, 230, 200, 200));
    c.Ball(620, 140, 24, 24, C(236, 232, 214), 0.1f);
    return c;
  });
  r.Add("menu_foreground.png", [](const Asset&) {
    Canvas c(800, 300);
    Hills(c, 230, 90, C(16, 18, 24), 371, true, 2);
    return c;
  });
  // The editor's panel, drawn at (80, 60). Every label sits inside the area that answers
  // to it and clear of what the editor writes over the panel: the name from (90, 18), the
  // class title centred on 445 at y 23, the attribute values centred on 486, the points
  // left centred on 590 (attribute) and 457 (skill), the two skill lists from y 206 and
  // the hover help from (30, 361).
  r.Add("ChEd.png", [](const Asset&) {
    Canvas c(640, 480);
    Panel(c, 0, 0, 640, 480, pal::Panel, 381);
    const Col head = C(230, 200, 140), label = pal::Text, caption = C(214, 190, 140);
    // Top row: the name, the title and the sex.
    Slot(c, 86, 14, 226, 28);
    DrawString(c, Face::Label, 14, 30, 20, "Name", caption);
    Slot(c, 359, 20, 166, 26);
    DrawCentred(c, Face::Label, 13, 442, 3, "Title", caption);
    Slot(c, 530, 20, 106, 26);
    DrawCentred(c, Face::Label, 13, 583, 3, "Sex", caption);
    DrawCentred(c, Face::Text, 16, 583, 23, "Male", label);
    // The three columns of choices, one name to a row.
    static const char* heads[3] = {"Origin", "Axiom", "Class"};
    static const char* rows[3][5] = {
        {"Nor'lander", "Barrean", "Rifter", "Therish", "Kessian"},
        {"Atheistic", "Druidic", "Virtuous", "Nefarious", "Agnostic"},
        {"Fighter", "Rogue", "Magick User", "Healer", "Ranger"}};
    static const int columnX[3][2] = {{23, 105}, {122, 205}, {223, 305}};
    static const int rowY[5] = {77, 94, 110, 127, 144};
    for (int k = 0; k < 3; ++k) {
      DrawString(c, Face::Label, 16, 21.0f + k * 100, 54, heads[k], head);
      const float x0 = float(columnX[k][0]), x1 = float(columnX[k][1]);
      Slot(c, x0 - 2, 76, x1 - x0 + 5, 86);
      for (int row = 0; row < 5; ++row) {
        if (row > 0) c.FillRect(x0, float(rowY[row]) - 0.5f, x1 - x0 + 1, 1, C(70, 58, 44, 200));
        DrawCentred(c, Face::Text, 12, (x0 + x1) / 2, float(rowY[row]) + 1, rows[k][row], label);
      }
    }
    // Portrait 60 x 60 at screen (414, 128), and its NEXT button under it.
    Slot(c, 333, 67, 62, 62);
    Button(c, 331, 136, 64, 22, "NEXT", false, Face::Label, 13);
    // The dice at screen (657-705, 149-183).
    Slot(c, 575, 87, 52, 38);
    for (int k = 0; k < 2; ++k) {
      c.Ball(590.0f + k * 22, 106, 9, 9, C(230, 226, 210), 0.5f);
      c.FillEllipse(590.0f + k * 22, 106, 1.5f, 1.5f, C(30, 30, 30));
    }
    // Attributes: the points left, then per row minus, plus, the value and the name.
    DrawString(c, Face::Label, 14, 414, 55, "Attribute Points", caption);
    Slot(c, 572, 53, 36, 22);
    static const char* names[8] = {"Strength",     "Dexterity", "Endurance",  "Speed",
                                   "Intelligence", "Wisdom",    "Perception", "Concentration"};
    for (int i = 0; i < 8; ++i) {
      const float y = 78.0f + 24 * i;
      Button(c, 431, y + 2, 15, 20, "", false);
      Button(c, 448, y + 2, 15, 20, "", false);
      c.FillRect(434, y + 11, 9, 2, label);  // minus
      c.FillRect(451, y + 11, 9, 2, label);  // plus
      c.FillRect(454.5f, y + 7.5f, 2, 9, label);
      Slot(c, 470, y + 1, 31, 22);
      DrawString(c, Face::Text, 11, 503, y + 5, names[i], label);
    }
    // The two skill lists: known skills on the left, all skills on the right, each with
    // its scroll arrows between them.
    DrawCentred(c, Face::Label, 14, 112, 183, "Known Skills", head);
    DrawCentred(c, Face::Label, 14, 309, 183, "All Skills", head);
    Slot(c, 24, 203, 168, 146);
    Slot(c, 233, 203, 154, 146);
    auto arrow = [&](float x, float y, float w, float h, bool up) {
      Button(c, x, y, w, h, "", false);
      const float cx = x + w / 2, cy = y + h / 2;
      if (up)
        c.FillPoly({{cx, cy - 3.5f}, {cx - 4.5f, cy + 3}, {cx + 4.5f, cy + 3}}, label);
      else
        c.FillPoly({{cx, cy + 3.5f}, {cx - 4.5f, cy - 3}, {cx + 4.5f, cy - 3}}, label);
    };
    arrow(193, 206, 15, 15, true);
    arrow(193, 329, 15, 15, false);
    arrow(217, 206, 15, 15, true);
    arrow(217, 329, 15, 15, false);
    // The skill points left, and Done with its green arrow.
    DrawCentred(c, Face::Label, 14, 452, 295, "Skill Points", caption);
    Slot(c, 432, 318, 50, 22);
    Button(c, 550, 301, 60, 38, "", false);
    DrawCentred(c, Face::Label, 16, 580, 303, "Done", C(255, 236, 160));
    c.FillRect(566, 328, 18, 5, C(90, 220, 90));
    c.FillPoly({{582, 323}, {592, 330.5f}, {582, 338}}, C(90, 220, 90));
    // The box of the hover help, and the heading under it, where nothing is written. The
    // panel serves the new character and the level gained alike: its heading fits both.
    Slot(c, 24, 356, 592, 70);
    DrawCentred(c, Face::Stat, 22, 320, 440, "Your Character", C(250, 226, 150));
    return c;
  });
  // Drawn over the panel at (106, 136), after the skill lists: only the gilt top edges of
  // the two list slots, above their first rows, so that no row is struck through.
  r.Add("ChEd_Top.png", [](const Asset&) {
    Canvas c(500, 250);
    const Col gilt = C(200, 170, 90, 200);
    c.FillRect(0, 126, 166, 2, gilt);    // known skills, panel x 26..191
    c.FillRect(207, 126, 154, 2, gilt);  // all skills, panel x 233..386
    return c;
  });
  // Behind each known skill from panel x 27, ending before the scroll arrows at 192.
  r.Add("ChEd_Skill_Plq.png", [](const Asset&) {
    Canvas c(164, 14);
    c.FillRectV(0, 1, 164, 12, C(90, 70, 30, 180), C(60, 46, 20, 180));
    return c;
  });
  // The editor's help page, drawn over the whole screen before the editor writes its
  // lists, numbers and name: its words keep to the margins around the panel (80..720 x
  // 60..540) and above the hint line at y 570.
  r.Add("ChEd_Help.png", [](const Asset&) {
    Canvas c(800, 600);
    c.Clear(C(0, 0, 0, 170));
    const Col text = C(240, 230, 210);
    DrawCentred(c, Face::Label, 24, 400, 2, "Making a character", C(250, 226, 150));
    DrawCentred(c, Face::Text, 13, 400, 36,
                "Point at any part of the panel to read about it in the box under the skill lists.",
                text);
    static const char* steps[2][3] = {
        {"1. Click an Origin, an Axiom and a Class.", "2. Click the dice to roll the attributes again.",
         "3. Spend the Attribute Points with the - and + buttons."},
        {"4. Click a skill to learn or raise it; right-click takes it back.",
         "5. Type a name; NEXT shows the next portrait.", "6. Click Done to set out."}};
    for (int side = 0; side < 2; ++side) {
      float y = 90;
      for (const char* step : steps[side])
        y = DrawWrapped(c, Face::Text, 11, side ? 725.0f : 5.0f, y, 71, step, text, 1.45f) + 10;
    }
    DrawCentred(c, Face::Text, 13, 400, 546,
                "F1 to F5 start at once with a pre-made character. F12 hides this page.", text);
    return c;
  });
  r.Add("GLW_Dice.png", [](const Asset&) {
    Canvas c(56, 42);
    c.Glow(28, 21, 26, C(255, 220, 120, 180));
    return c;
  });
  for (int i = 0; i <= 6; ++i)
    r.Add(std::to_string(i) + ".png", [i](const Asset&) { return Portrait(uint32_t(900 + i)); });
  r.Add("NPC_Ports.png", [](const Asset& a) {
    std::vector<Canvas> f;
    for (int i = 0; i < a.Frames; ++i) f.push_back(Portrait(uint32_t(1000 + i)));
    return Strip(f, 60, 60);
  });
  r.Add("figure.png", [](const Asset&) {
    Canvas c(200, 320);
    c.FillEllipse(100, 50, 22, 26, C(20, 20, 26));
    c.FillPoly({{70, 80}, {130, 80}, {160, 320}, {40, 320}}, C(20, 20, 26));
    return c;
  });
  r.Add("ATMOS_Fog.png", [](const Asset&) {
    Canvas c(300, 300);
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) {
        float n = float(TileFbm(x / 60.0, y / 60.0, 5, 391, 5));
        c.Set(x, y, C(220, 224, 230, std::max(0.0f, (n - 0.3f) * 300)));
      }
    return c;
  });
  r.Add("map_of_orvandel.png", [](const Asset&) {
    Canvas c(600, 460);
    Parchment(c, 0, 0, 600, 460, 401);
    DrawCentred(c, Face::Label, 28, 300, 18, "Orvandel", C(80, 40, 16), false);
    struct P {
      const char* n;
      float x, y;
    };
    static const P places[] = {{"Rerizuva", 300, 80},    {"Bordertown", 300, 170},
                               {"Blackwater", 470, 170}, {"Loneloft", 120, 140},
                               {"Tangletree", 120, 260}, {"Aridell", 300, 260},
                               {"Vela Coast", 470, 260}, {"Tangletree Ossuary", 130, 370}};
    for (auto& p : places) {
      c.Ball(p.x, p.y, 5, 5, C(120, 40, 30), 0.3f);
      DrawCentred(c, Face::Text, 13, p.x, p.y + 8, p.n, C(60, 36, 20), false);
    }
    c.Line(300, 90, 300, 250, 1.5f, C(110, 80, 50, 160));
    c.Line(130, 260, 290, 260, 1.5f, C(110, 80, 50, 160));
    c.Line(310, 260, 460, 260, 1.5f, C(110, 80, 50, 160));
    return c;
  });
  // Effects.
  r.Add("magitemglow.png", [](const Asset&) {
    Canvas c(42, 42);
    c.Glow(21, 21, 21, C(120, 170, 255, 200), 1.5f);
    return c;
  });
  r.Add("sunmoon.png", [](const Asset&) {
    Canvas c(90, 90);
    c.Ring(45, 45, 40, 40, 3, C(120, 110, 90));
    c.Ball(45, 14, 10, 10, C(255, 210, 90), 0.3f);
    c.Glow(45, 14, 16, C(255, 200, 80, 120));
    c.Ball(45, 76, 9, 9, C(220, 224, 240), 0.2f);
    c.FillEllipse(49, 73, 7, 7, C(0, 0, 0, 0));
    return c;
  });
  r.Add("phasedial.png", [](const Asset&) {
    Canvas c(94, 40);
    Panel(c, 0, 0, 94, 40, pal::Panel, 411);
    for (int y = 4; y < 40; ++y)
      for (int x = 10; x < 84; ++x)
        if ((x - 47) * (x - 47) + (y - 40) * (y - 40) < 34 * 34) c.SetRaw(x, y, 0);
    return c;
  });
  r.Add("fx_element.png", [](const Asset&) {
    Canvas c(8, 8);
    c.Ball(4, 4, 3.5f, 3.5f, C(255, 255, 255), 0);
    return c;
  });
  r.Add("fx_element_smoke.png", [](const Asset&) {
    Canvas c(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        float d = std::sqrt((x - 15.5f) * (x - 15.5f) + (y - 15.5f) * (y - 15.5f)) / 16;
        float n = float(Fbm(x * 0.15, y * 0.15, 421, 3));
        if (d < 1) c.Set(x, y, C(235, 235, 235, std::max(0.0f, (1 - d) * (0.6f + n * 0.6f)) * 200));
      }
    return c;
  });
  r.Add("fx_gib.png", [](const Asset&) {
    Canvas c(10, 8);
    c.Ball(5, 4, 4.5f, 3.5f, C(240, 240, 240), 0);
    return c;
  });
  r.Add("fx_blast.png", [](const Asset&) {
    Canvas c(64, 64);
    c.Glow(32, 32, 32, C(255, 240, 200, 255), 1.8f);
    return c;
  });
  r.Add("fx_divine.png", [](const Asset&) {
    Canvas c(52, 130);
    for (int y = 0; y < 130; ++y)
      for (int x = 0; x < 52; ++x) {
        float dx = std::fabs(x - 25.5f) / 26;
        float a = (1 - dx * dx) * std::min(1.0f, y / 40.0f);
        if (a > 0) c.Set(x, y, C(255, 245, 200, a * 200));
      }
    return c;
  });
  r.Add("gfx_red_star.png", [](const Asset&) { return Star(C(255, 70, 50), 32, 4); });
  r.Add("gfx_green_star.png", [](const Asset&) { return Star(C(80, 255, 90), 32, 4); });
  r.Add("gfx_blue_star.png", [](const Asset&) { return Star(C(90, 150, 255), 48, 6); });
  r.Add("gfx_white_star.png", [](const Asset&) { return Star(C(255, 255, 255), 48, 8); });
  r.Add("gfx_item_flare.png", [](const Asset&) { return Star(C(255, 230, 150), 48, 12); });
  r.Add("menu_firefly.png", [](const Asset&) {
    Canvas c(12, 12);
    c.Glow(6, 6, 6, C(220, 255, 120, 255), 1.5f);
    return c;
  });
  r.Add("bubble.png", [](const Asset&) {
    Canvas c(16, 16);
    c.Ring(8, 8, 6.5f, 6.5f, 1.2f, C(230, 240, 255, 220));
    c.FillEllipse(6, 5, 1.5f, 1, C(255, 255, 255));
    return c;
  });
  r.Add("fx_entangle.png", [](const Asset&) {
    Canvas c(52, 52);
    Rng rng{uint64_t(431)};
    for (int i = 0; i < 14; ++i) {
      float x = 26 + float(rng.Range(-14, 14));
      float prevx = x, prevy = 46;
      for (int k = 1; k < 6; ++k) {
        float nx = x + float(rng.Range(-5, 5)), ny = 46 - k * float(rng.Range(4, 7));
        c.Line(prevx, prevy, nx, ny, 1.5f, Lit(C(70, 120, 40), float(rng.Range(0.8, 1.2))));
        prevx = nx;
        prevy = ny;
      }
    }
    return c;
  });
  r.Add("fx_woodgib.png", [](const Asset&) {
    Canvas c(8, 4);
    c.FillRect(0, 1, 8, 2, C(150, 110, 60));
    return c;
  });
  r.Add("fx_snowflake.png", [](const Asset&) {
    Canvas c(12, 12);
    for (int k = 0; k < 3; ++k) {
      float a = k * 1.047f;
      c.Line(6 - 5 * std::cos(a), 6 - 5 * std::sin(a), 6 + 5 * std::cos(a), 6 + 5 * std::sin(a), 1,
             C(240, 250, 255));
    }
    return c;
  });
  static const char* projs[10] = {
      "proj_slime.png", "proj_arrow.png", "proj_mag1.png",  "proj_mag2.png",   "proj_frost.png",
      "proj_demon.png", "proj_dart.png",  "proj_spear.png", "proj_poison.png", "proj_fireball.png"};
  for (int k = 0; k < 10; ++k) r.Add(projs[k], [k](const Asset&) { return Projectile(k); });
}

void AddEffectArt(ImageRegistry&) {}

}  // namespace cg
