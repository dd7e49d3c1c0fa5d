// Title, menu, death and ending pictures, portraits, texts on pictures, and the
// effect sprites and projectiles.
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

Canvas Backdrop(int w, int h, uint32_t seed, Col top, Col bottom, bool wrap, int stars, Col hill1,
                Col hill2) {
  Canvas c(w, h);
  Sky(c, top, bottom, seed, stars);
  Hills(c, h * 0.72f, h * 0.22f, hill1, seed + 1, wrap, 2);
  Hills(c, h * 0.9f, h * 0.18f, hill2, seed + 2, wrap, 1);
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
  Col cloth = Lit(C(rng.Int(40, 160), rng.Int(40, 140), rng.Int(40, 140)), 1);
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
  r.Add("end1.png", [](const Asset&) {
    return Backdrop(800, 600, 301, C(20, 10, 30), C(70, 20, 30), false, 40, C(30, 20, 30),
                    C(14, 10, 16));
  });
  r.Add("end2.png", [](const Asset&) {
    Canvas c =
        Backdrop(800, 600, 302, C(10, 6, 20), C(40, 10, 50), false, 20, C(24, 14, 30), C(8, 6, 10));
    c.Glow(400, 300, 200, C(140, 40, 200, 120));
    return c;
  });
  r.Add("endtext1.png", [](const Asset&) {
    return TextPicture(
        700, 260,
        "The Crux of Ages sinks into the Umbral Mirror. The ward of Bastion Spire fails, and the "
        "cold of the Shadowmirk rolls over Orvandel. Erubor rules a land without morning, and you "
        "stand at his side in the long dark you chose.",
        24, C(220, 190, 220));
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
                                     {"Fonts", "DejaVu Sans, Klaudia and Berenika"},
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
  r.Add("endsky.png", [](const Asset&) {
    Canvas c(1700, 600);
    Sky(c, C(60, 110, 190), C(250, 200, 150), 311, 0);
    return c;
  });
  r.Add("spire.png", [](const Asset&) {
    Canvas c(438, 500);
    c.FillPoly({{180, 500}, {258, 500}, {240, 110}, {219, 20}, {198, 110}}, C(200, 196, 210));
    c.FillPoly({{219, 500}, {258, 500}, {240, 110}, {219, 20}}, C(150, 146, 168));
    c.Glow(219, 65, 60, C(140, 220, 255, 200));
    for (int k = 0; k < 6; ++k) c.FillRect(212, 150.0f + k * 50, 14, 18, C(255, 220, 140));
    return c;
  });
  r.Add("tangletree.png", [](const Asset&) {
    Canvas c(1024, 700);
    Rng rng{uint64_t(321)};
    c.Rod(512, 700, 512, 330, 60, 36, C(90, 64, 40));
    for (int b = 0; b < 9; ++b) {
      float a = -1.3f + b * 0.33f;
      c.Rod(512, 400, 512 + 330 * std::sin(a), 400 - 260 * std::cos(a), 18, 5, C(90, 64, 40));
    }
    for (int i = 0; i < 160; ++i)
      c.Ball(512 + float(rng.Range(-460, 460)), float(rng.Range(20, 330)), 44, 34,
             Lit(C(60, 120, 50), float(rng.Range(0.75, 1.2))), 0.05f);
    return c;
  });
  r.Add("endtext_good1.png", [](const Asset&) {
    return TextPicture(600, 220,
                       "The Crux of Ages rests again upon its pedestal. Light climbs Bastion "
                       "Spire, and the ward rises over Orvandel like a second dawn.",
                       24, C(250, 236, 200));
  });
  r.Add("endtext_good2.png", [](const Asset&) {
    return TextPicture(600, 220,
                       "Chancellor Malcolm takes up the burden, and the couriers of the Spire "
                       "remember your name. In Aridell they tell it still.",
                       24, C(250, 236, 200));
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
  r.Add("twilightbackdrop2.png", [](const Asset&) {
    Canvas c(400, 300);
    Sky(c, C(20, 24, 60), C(200, 120, 90), 331, 80);
    return c;
  });
  r.Add("Star.png", [](const Asset&) { return Star(C(255, 255, 255), 32, 4); });
  r.Add("Intro_Foreground.png", [](const Asset&) {
    Canvas c(800, 300);
    Hills(c, 170, 120, C(20, 22, 30), 341, false, 1.5f);
    return c;
  });
  r.Add("Intro_Midground.png", [](const Asset&) {
    Canvas c(800, 300);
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
  r.Add("ChEd.png", [](const Asset&) {
    Canvas c(640, 480);
    Panel(c, 0, 0, 640, 480, pal::Panel, 381);
    DrawCentred(c, Face::Stat, 22, 320, 10, "Create Your Character", C(250, 226, 150));
    static const char* heads[3] = {"Origin", "Axiom", "Class"};
    for (int k = 0; k < 3; ++k)
      DrawString(c, Face::Label, 16, 21.0f + k * 100, 54, heads[k], C(230, 200, 140));
    Slot(c, 333, 67, 62, 62);  // portrait 60 x 60 at screen (414, 128)
    Slot(c, 575, 87, 52, 38);  // dice at screen (657-705, 149-183)
    for (int k = 0; k < 2; ++k) {
      c.Ball(590.0f + k * 22, 106, 9, 9, C(230, 226, 210), 0.5f);
      c.FillEllipse(590.0f + k * 22, 106, 1.5f, 1.5f, C(30, 30, 30));
    }
    Slot(c, 24, 200, 280, 146);
    return c;
  });
  r.Add("ChEd_Top.png", [](const Asset&) {
    Canvas c(500, 250);
    c.Line(0, 1, 500, 1, 2, C(200, 170, 90, 200));
    c.Line(0, 248, 500, 248, 2, C(200, 170, 90, 200));
    return c;
  });
  r.Add("ChEd_Skill_Plq.png", [](const Asset&) {
    Canvas c(200, 14);
    c.FillRectV(0, 1, 200, 12, C(90, 70, 30, 180), C(60, 46, 20, 180));
    return c;
  });
  r.Add("ChEd_Help.png", [](const Asset&) {
    Canvas c(800, 600);
    c.Clear(C(0, 0, 0, 170));
    DrawCentred(c, Face::Label, 28, 400, 60, "Making a character", C(250, 226, 150));
    DrawWrapped(c, Face::Text, 15, 120, 120, 560,
                "Choose an origin, an axiom and a class. | Roll the dice for your attributes, then "
                "spend your points. | Learn skills with your skill points: each class begins with "
                "its own. | Pick a portrait and a name, and set out.",
                C(240, 230, 210), 1.6f);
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
