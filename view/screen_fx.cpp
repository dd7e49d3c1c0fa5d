/*
 * Keeps two separate static lists, one of screen particles and one of stars, and moves both by a
 * fixed amount per draw call, so speeds and lifetimes count frames and not time. Create turns a
 * preset number into particles through Spawn, and Draw later steps, paints and retires them. A
 * particle goes at its Death age, or sooner if its scale or alpha runs out first. The star field
 * refills itself from the bottom while it is drawn.
 */
#include "view/screen_fx.h"

#include "core/system.h"
#include "items/item.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "view/assets.h"
#include "world/tile.h"

std::list<std::shared_ptr<TScreenFX>> TScreenFX::List;
std::list<std::shared_ptr<TPointStar>> TPointStar::StarField;
int TScreenFX::Last_Created = 0;

// Draw ends by setting the colour to white; with an empty list it is skipped and the current
// colour stays.
void Draw_Screen_FX_Over_Frame() {
  if (!TScreenFX::List.empty()) TScreenFX::Draw();
}

void Reset_Screen_FX() {
  TScreenFX::List.clear();
  TScreenFX::Last_Created = 0;
  TPointStar::StarField.clear();
}

namespace {

float Rf(double lo, double hi) {
  return static_cast<float>(plat::Rnd(lo, hi));
}

// The list and the caller share the particle, so fields set on the returned pointer after this
// call still take effect. Fields left alone keep the class defaults.
std::shared_ptr<TScreenFX> Spawn(float x, float y, int bitmap, int death) {
  auto p = std::make_shared<TScreenFX>();
  p->X = x;
  p->Y = y;
  p->Bitmap = bitmap;
  p->Death = death;
  TScreenFX::List.push_back(p);
  return p;
}

// The burst of stars that kinds 2, 4 and 11 share.
void Burst(float x, float y, int a, int b) {
  for (int i = 0; i < 50; ++i) {
    const int bitmap = b == 0 ? a : (plat::Rand(1, 2) == 1 ? a : b);
    auto p = Spawn(x, y, bitmap, 160);
    p->Xspeed = Rf(-2, 2);
    p->Yspeed = Rf(-3, 1);
    p->Gravity = 0.08f;
    p->Scale = Rf(0.1, 0.5);
    p->Scale_Tick = Rf(-0.002, -0.001);
    p->Rotation_Tick = Rf(-5, 5);
  }
}

}  // namespace

// Presets 1, 4, 7 and 8 ignore x and y: the first starts at the mouse, the others at or around
// fixed screen places. An unknown kind spawns nothing.
int TScreenFX::Create(int kind, float x, float y, int n) {
  Last_Created = kind;
  if (Sys.GameOption[2] != 0) return 0;
  switch (kind) {
    case 1: {
      auto p = Spawn(float(plat::MouseX()), float(plat::MouseY()), 1, 120);
      // Alpha runs out after about 40 frames, well before the Death age of 120.
      p->Alpha_Tick = -0.025f;
      break;
    }
    case 2:
      Burst(x, y, 7, 8);
      break;
    case 3: {
      auto p = Spawn(x, y, 15, 160);
      p->Scale_Tick = -0.03f;
      p->Rotation_Tick = 5;
      p->cR = -1;
      break;
    }
    case 4:
      Burst(30, 570, 14, 9);
      break;
    case 5: {
      // Two images turning opposite ways: the first shrinks away in about 43 frames (3 / 0.07),
      // the second in about 50 (2 / 0.04).
      auto a = Spawn(x, y, 6, 160);
      a->Scale = 3;
      a->Scale_Tick = -0.07f;
      a->Rotation_Tick = 3;
      auto b = Spawn(x, y, 7, 160);
      b->Scale = 2;
      b->Scale_Tick = -0.04f;
      b->Rotation_Tick = -3;
      break;
    }
    case 6: {
      auto p = Spawn(x, y, 7, 160);
      p->Scale = 1.5f;
      p->Scale_Tick = -0.035f;
      p->Rotation_Tick = 3;
      break;
    }
    case 7:
      for (int i = 0; i < 50; ++i) {
        const float px = float(770 + plat::Rand(-16, 16)), py = float(25 + plat::Rand(-20, 15));
        const int bitmap = plat::Rand(1, 2) == 1 ? 14 : 6;
        auto p = Spawn(px, py, bitmap, 0);
        p->Birth = plat::Rand(1, 60);
        // Age also counts the frames spent waiting for Birth, so Death has to be Birth plus the
        // visible life.
        p->Death = p->Birth + 30 + plat::Rand(1, 100);
        p->Gravity = 0.05f;
        p->Scale = 0.5f;
        p->Scale_Tick = -0.015f;
        p->Rotation_Tick = Rf(-5, 5);
      }
      break;
    case 8: {
      auto p = Spawn(598, 8, 6, 20 + plat::Rand(1, 100));
      p->Xspeed = Rf(-1, 1);
      p->Yspeed = Rf(-1, 1);
      p->Gravity = 0.05f;
      p->Scale = 0.4f;
      p->Scale_Tick = -0.01f;
      p->Rotation_Tick = Rf(-5, 5);
      p->cR = 255;
      p->cG = 255;
      p->cB = 100;
      break;
    }
    case 9: {
      // Guard: with no container open or a slot outside it there is no icon to fly
      // (the slot would index past the container's items).
      if (!Selected_Ext_Tile || n < 0 || n >= TTINFO_ITEMS) return 0;
      const auto& item = Selected_Ext_Tile->Item[std::size_t(n)];
      if (!item) return 0;
      const int icon = item->Icon;
      const int tx = icon == 110 ? 600 : 645;
      auto p = Spawn(x, y, -icon, 15);
      // The division is between whole numbers, so the flight can stop a few pixels short: from x
      // 310 to 645, 335 / 15 gives 22 a frame, and 15 frames end at 640.
      p->Xspeed = float((tx - int(x)) / 15);
      p->Yspeed = float((19 - int(y)) / 15);
      p->Alpha_Tick = -0.045f;
      p->Scale_Tick = -0.03f;
      break;
    }
    case 10:
      for (int i = 0; i < 30; ++i) {
        const float px = x + 64 + plat::Rand(1, 32), py = y + 36 + plat::Rand(1, 32);
        auto p = Spawn(px, py, 10, 0);
        p->Birth = plat::Rand(1, 45);
        p->Death = p->Birth + 20;
        // Negative gravity makes these rise faster and faster. Scale and alpha stay constant, so
        // only Death ends them.
        p->Gravity = -0.07f;
        p->Scale = Rf(0.05, 0.15);
      }
      break;
    case 11:
      Burst(x, y, 6, 0);
      break;
    default:
      break;
  }
  return 0;
}

int TScreenFX::Draw() {
  for (auto it = List.begin(); it != List.end();) {
    TScreenFX& p = **it;
    ++p.Age;
    if (p.Age > p.Birth) {
      p.Yspeed += p.Gravity;
      p.X += p.Xspeed;
      p.Y += p.Yspeed;
      p.Alpha += p.Alpha_Tick;
      p.Rotation += p.Rotation_Tick;
      p.Scale += p.Scale_Tick;
      if (p.cR == -1)
        plat::SetColor(plat::Rand(1, 255), plat::Rand(1, 255), plat::Rand(1, 255));
      else
        plat::SetColor(p.cR, p.cG, p.cB);
      plat::SetAlpha(p.Alpha);
      plat::SetScale(p.Scale, p.Scale);
      plat::SetRotation(p.Rotation);
      // An index past the loaded bitmaps draws nothing, but the particle still moves, ages and
      // expires.
      if (p.Bitmap > 0 && p.Bitmap < int(FX_Bitmap.size())) {
        plat::SetBlend(plat::LIGHTBLEND);
        plat::DrawImage(FX_Bitmap[std::size_t(p.Bitmap)], p.X, p.Y, 0);
        plat::SetBlend(plat::ALPHABLEND);
      } else if (p.Bitmap < 0) {
        plat::SetBlend(plat::ALPHABLEND);
        plat::DrawImage(Item_Icons, p.X, p.Y, -p.Bitmap);
      }
      // Put back for each particle, so that neither the next one nor later drawing inherits them;
      // the colour needs only one reset after the loop.
      plat::SetAlpha(1);
      plat::SetScale(1, 1);
      plat::SetRotation(0);
    }
    // Tested after drawing, so a particle with Birth 0 and Death 15 is shown 15 times, at ages 1
    // to 15.
    if (p.Age >= p.Death || p.Scale <= 0 || p.Alpha <= 0)
      it = List.erase(it);
    else
      ++it;
  }
  plat::SetColor(255, 255, 255);
  return 0;
}

namespace {

std::shared_ptr<TPointStar> New_Star(int x, double y) {
  auto s = std::make_shared<TPointStar>();
  s->X = x;
  s->Y = y;
  s->Layer = plat::Rand(1, 3);
  // Farther layers are darker: 210 becomes 150 on layer 1 and 30 on layer 3. Blue starts from 255,
  // which keeps every star bluish.
  s->LumR = plat::Rand(210, 240) - 60 * s->Layer;
  s->LumG = plat::Rand(210, 240) - 60 * s->Layer;
  s->LumB = 255 - 60 * s->Layer;
  return s;
}

}  // namespace

void TPointStar::Kill() {
  StarField.clear();
}

void TPointStar::Add(int n) {
  for (int i = 0; i < n; ++i) {
    const int x = plat::Rand(1, 800);
    StarField.push_back(New_Star(x, plat::Rnd(0, 600)));
  }
}

void TPointStar::DrawStarField() {
  for (auto it = StarField.begin(); it != StarField.end();) {
    TPointStar& s = **it;
    // A twinkle lasts a single frame, about one in 30 for each star. The sums are capped because a
    // layer 1 blue of 195 + 80 would pass 255.
    const int tw = plat::Rand(1, 30) == 1 ? 80 : 0;
    plat::SetColor(std::min(255, s.LumR + tw), std::min(255, s.LumG + tw),
                   std::min(255, s.LumB + tw));
    plat::Plot(float(s.X), float(s.Y));
    s.Y -= s.Layer == 1 ? 0.35 : (s.Layer == 2 ? 0.3 : 0.25);
    if (s.Y < 0)
      it = StarField.erase(it);
    else
      ++it;
  }
  // One new star in about seven calls, each living some 1700 to 2400 frames, settles the field
  // near 290 stars, however many Add put there.
  if (plat::Rand(1, 7) == 1) StarField.push_back(New_Star(plat::Rand(1, 800), 600));
}
