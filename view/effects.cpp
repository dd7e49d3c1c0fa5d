/*
 * Creates the game's particle effects, then moves and draws them. Add_Effect logs a call, ignores
 * cells away from the player, drops distant particles and looks the name up in Presets; the
 * function found there builds its particles with NewFX and puts them on FX_List through Add.
 * Draw_Tile_Particles later advances and draws those of one cell, and removes the expired ones.
 * The two meet in the cell's TFLAG_FX flag, without which the cell's particles are neither drawn
 * nor aged.
 */
#include "view/effects.h"

#include <cmath>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "ui/messages.h"
#include "view/assets.h"
#include "view/projectiles.h"
#include "view/render.h"
#include "world/tile.h"

std::list<std::shared_ptr<Tfx>> FX_List;
std::list<std::shared_ptr<TLinePlot>> Projectile_List;

namespace {

// The most recent calls, at most 256, with the oldest first.
std::vector<TEffectCall> Effect_Calls;

constexpr double DEG = 3.14159265358979323846 / 180.0;

float Rf(double lo, double hi) {
  return static_cast<float>(plat::Rnd(lo, hi));
}

// A direction and a speed drawn for the particle: (s cos d, s sin d).
void Dir_Speed(Tfx& p, double s) {
  const double d = plat::Rnd(0, 360) * DEG;
  p.Xspeed = static_cast<float>(s * std::cos(d));
  p.Yspeed = static_cast<float>(s * std::sin(d));
}

// A direction with a speed of [0, top): the common case.
void Dir_Rnd(Tfx& p, double top) {
  const double d = plat::Rnd(0, 360) * DEG;
  const double s = plat::Rnd(0, top);
  p.Xspeed = static_cast<float>(s * std::cos(d));
  p.Yspeed = static_cast<float>(s * std::sin(d));
}

// Other values, 0 included, give bitmap 0.
int Star_Bitmap(int param) {
  switch (param) {
    case 1:
      return 6;
    case 2:
      return 7;
    case 3:
      return 8;
    case 4:
      return 14;
    default:
      return 0;
  }
}

// The sparkles that rise or fall: a sideways drift of [0, 0.14) in a random direction.
void Drift(Tfx& p) {
  // Sets only the sideways speed; the caller chooses Yspeed itself.
  const double d = plat::Rnd(0, 360) * DEG;
  const double s = plat::Rnd(0, 0.14);
  p.Xspeed = static_cast<float>(s * std::cos(d));
}

using Spawn = void (*)(int tile, int param);

// Add_Effect drops the particles outside the effect window on every call, and with a
// busy list that walk took most of a creatures' turn. It is skipped while its result
// cannot differ from the last one: the player stands where he stood, no particle has
// been put outside the window since, and nothing else has added to the list.
struct TPurgeMark {
  // False forces the walk at the next effect in the window, whatever the other fields say.
  bool Clean = false;
  int X = 0, Y = 0;
  std::size_t Size = 0;  // the list's length after the walk, plus the particles added since
};
TPurgeMark Purge_Mark;

// Presets add their particles through here so that Size keeps pace with the list. A particle
// pushed straight onto FX_List makes the list longer than Size, and that sets off the walk.
void Add(const std::shared_ptr<Tfx>& p, int tile) {
  p->Tile = tile;
  FX_List.push_back(p);
  ++Purge_Mark.Size;
  if (!In_Effect_Window(tile)) Purge_Mark.Clean = false;
}

// Rises half a pixel a frame and loses 0.01 of its alpha each time, so it is nearly transparent
// when it expires after some 90 frames.
void Floatie(int t, int param) {
  auto p = Tfx::NewFX();
  p->FX_OriginY = -5;
  p->Yspeed = -0.5f;
  p->Alpha_Tick = -0.01f;
  p->Death = 90;
  p->text = std::to_string(param);
  Add(p, t);
}

// Bitmap 9 has its alpha worked out from its age when drawn, so no Alpha_Tick is set. It is
// brightest at age 45 and dark again at 90, where Death ends it after one glow.
void FireFly(int t, int) {
  auto p = Tfx::NewFX();
  p->Bitmap = 9;
  p->Glow = 1;
  p->FX_OriginX = float(plat::Rand(1, 20) - 10);
  p->FX_OriginY = float(plat::Rand(1, 20) - 10);
  Dir_Rnd(*p, 0.135);
  p->Scale = 0.75f;
  p->Death = 90;
  Add(p, t);
}

void Colored_Smoke(int t, int param) {
  for (int n = 0; n < 8; ++n) {
    auto p = Tfx::NewFX();
    p->Bitmap = 2;
    p->FX_OriginX = float(plat::Rand(1, 24) - 12);
    p->FX_OriginY = float(plat::Rand(1, 24) - 12);
    Dir_Rnd(*p, 0.135);
    // Over 530 frames this takes away about 0.95, so the smoke has almost vanished by the time it
    // is removed.
    p->Alpha_Tick = -0.0018f;
    p->Rotation_Tick = Rf(-1, 1);
    p->Death = 530;
    switch (param) {
      case 1:
        p->cR = 0;
        p->cG = 100 + plat::Rand(1, 100);
        p->cB = plat::Rand(1, 100);
        break;
      case 2:
        p->cR = 100 + plat::Rand(1, 100);
        p->cG = 50 + plat::Rand(1, 100);
        p->cB = 0;
        break;
      case 3:
        p->cR = 80;
        p->cG = 100 + plat::Rand(1, 100);
        p->cB = 150 + plat::Rand(1, 100);
        break;
      case 4:
        p->cR = p->cG = p->cB = 160 + plat::Rand(1, 60);
        break;
      case 5:
        p->cR = p->cG = p->cB = plat::Rand(1, 50);
        break;
      case 6:
        p->cR = 255;
        p->cG = 255;
        p->cB = 180 + plat::Rand(1, 70);
        break;
      // Other values keep the white that NewFX sets.
      default:
        break;
    }
    Add(p, t);
  }
}

void Blood(int t, int param) {
  for (int n = 0; n < 30; ++n) {
    auto p = Tfx::NewFX();
    p->Bitmap = 1;
    Dir_Rnd(*p, 0.35);
    // Up is negative: the lift throws the drops upwards, and Gravity, added each frame, pulls them
    // down again. A lift of 0.4 against 0.03 is used up in about 13 frames.
    p->Yspeed -= 0.4f;
    p->Gravity = 0.03f;
    p->Scale = Rf(0.9, 1.5);
    p->Rotation_Tick = Rf(-2, 2);
    p->Death = plat::Rand(20, 55);
    const int r = plat::Rand(70, 150);
    if (param == 1) {
      p->cR = 0;
      p->cG = plat::Rand(150, 235);
      p->cB = 0;
    } else if (param == 2) {
      p->cR = p->cG = p->cB = r;
    } else {
      p->cR = r;
      p->cG = 0;
      p->cB = 0;
    }
    Add(p, t);
  }
}

void Gibs(int t, int param) {
  for (int n = 0; n < 8; ++n) {
    auto p = Tfx::NewFX();
    p->Bitmap = 3;
    // The fixed 0.1 keeps each piece from starting with almost no speed of its own.
    Dir_Speed(*p, 0.1 + plat::Rnd(0, 0.4));
    p->Yspeed -= 0.5f;
    p->Gravity = 0.02f;
    p->alpha = 0.8f;
    p->Scale = 0.2f + Rf(0, 0.5);
    p->Rotation_Tick = Rf(-3, 3);
    p->Death = 45 + plat::Rand(1, 20);
    const int c = plat::Rand(150, 235);
    if (param == 1) {
      p->cR = 0;
      p->cG = c;
      p->cB = 0;
    } else {
      p->cR = c;
      p->cG = 0;
      p->cB = 0;
    }
    Add(p, t);
  }
}

void MagSparks(int t, int) {
  for (int n = 0; n < 40; ++n) {
    auto p = Tfx::NewFX();
    p->Bitmap = plat::Rand(7, 8);
    p->Glow = 1;
    Dir_Speed(*p, 0.7 + plat::Rnd(0, 0.5));
    p->Scale = 0.1f + Rf(0, 0.2);
    p->Scale_Tick = -0.004f;
    p->Death = 35 + plat::Rand(1, 15);
    Add(p, t);
  }
}

void Power(int t, int) {
  for (int n = 0; n < 30; ++n) {
    auto p = Tfx::NewFX();
    p->Bitmap = 4;
    p->Glow = 1;
    // All thirty get the same speed in random directions, so they spread as a ring and not as a
    // filled cloud.
    Dir_Speed(*p, 1);
    p->Alpha_Tick = -0.03f;
    p->Scale = 0.1f;
    p->Death = 20 + plat::Rand(1, 20);
    Add(p, t);
  }
}

void Sparks(int t, int) {
  for (int n = 0; n < 20; ++n) {
    auto p = Tfx::NewFX();
    p->Bitmap = 4;
    p->Glow = 1;
    Dir_Speed(*p, 0.2 + plat::Rnd(0, 0.4));
    p->Yspeed -= 0.5f;
    p->Gravity = 0.02f;
    p->Scale = 0.05f + Rf(0, 0.1);
    p->Death = 45 + plat::Rand(1, 20);
    Add(p, t);
  }
}

// Frost and wood chips share their motion: a hop of 0.1 + [0, 0.4).
void Chips(int t, int count, int bitmap, float lift, float gravity, float rot, int life, int r,
           int g, int b) {
  for (int n = 0; n < count; ++n) {
    auto p = Tfx::NewFX();
    p->Bitmap = bitmap;
    Dir_Speed(*p, 0.1 + plat::Rnd(0, 0.4));
    p->Yspeed -= lift;
    p->Gravity = gravity;
    // Bitmap 13, the one Frost passes, starts slightly smaller than the wood chips.
    p->Scale = (bitmap == 13 ? 0.4f : 0.5f) + Rf(0, 0.5);
    p->Rotation_Tick = Rf(-rot, rot);
    p->Death = life + plat::Rand(1, 20);
    p->cR = r;
    p->cG = g;
    p->cB = b;
    Add(p, t);
  }
}

void Frost(int t, int) {
  Chips(t, 15, 13, 0.2f, 0.01f, 2, 65, 255, 255, 255);
}

void Wood_Chips(int t, int) {
  Chips(t, 5, 12, 0.5f, 0.02f, 3, 45, 255, 200, 100);
}

void Dirt(int t, int) {
  // One start point for the whole burst.
  const float ox = float(plat::Rand(1, 40) - 20);
  const float oy = float(plat::Rand(1, 20) - 10);
  for (int n = 0; n < 30; ++n) {
    auto p = Tfx::NewFX();
    p->Bitmap = 1;
    p->FX_OriginX = ox;
    p->FX_OriginY = oy;
    Dir_Rnd(*p, 0.33);
    p->Yspeed -= 0.35f;
    p->Gravity = 0.025f;
    p->Rotation_Tick = Rf(-2, 2);
    p->Death = 10 + plat::Rand(1, 20);
    p->cR = 40;
    p->cG = 20;
    p->cB = 0;
    Add(p, t);
  }
}

void Footsplash(int t, int) {
  for (int n = 0; n < 20; ++n) {
    auto p = Tfx::NewFX();
    p->Bitmap = 1;
    p->FX_OriginY = 14;
    const double d = plat::Rnd(0, 360) * DEG;
    const double s = plat::Rnd(0, 0.33);
    // The extra 0.1 goes into the sideways speed alone, which makes the splash wider than it is
    // high.
    p->Xspeed = static_cast<float>((s + 0.1) * std::cos(d));
    p->Yspeed = static_cast<float>(s * std::sin(d));
    p->Gravity = 0.015f;
    p->Alpha_Tick = -0.03f;
    p->Rotation_Tick = Rf(-2, 2);
    p->Death = 10 + plat::Rand(1, 15);
    Add(p, t);
  }
  // Outside the loop, so a splash of twenty drops makes one sound.
  ADVANCED_SFX(plat::Rand(1, 2) == 1 ? "Step_Water1" : "Step_Water2", t);
}

// The single glowing sprites that grow, shrink or fade in place.
std::shared_ptr<Tfx> One(int bitmap, int glow, float alpha, float atick, float scale, float stick,
                         float rtick, int death) {
  // The particle is returned without being added, so a caller such as Fireball can still change it
  // before Add.
  auto p = Tfx::NewFX();
  p->Bitmap = bitmap;
  p->Glow = glow;
  p->alpha = alpha;
  p->Alpha_Tick = atick;
  p->Scale = scale;
  p->Scale_Tick = stick;
  p->Rotation_Tick = rtick;
  p->Death = death;
  return p;
}

void Blast(int t, int) {
  // Fades out in about 17 frames while growing by 0.17 a frame, so it is invisible before Death
  // removes it.
  Add(One(4, 1, 1, -0.06f, 0.1f, 0.17f, 0, 20), t);
}

void Fireball(int t, int) {
  auto p = One(4, 1, 1, 0, 1.2f, -0.015f, 0.5f, 60);
  p->Yspeed = -0.2f;
  Add(p, t);
}

void Bubble(int t, int) {
  Add(One(10, 1, 0.8f, -0.05f, 1, 0, 0, 30), t);
}

void Compress(int t, int) {
  // The alpha runs out after 16 frames and the scale would reach 0 only after 20, so the shrinking
  // sprite fades before its size could turn negative.
  Add(One(10, 1, 0.8f, -0.05f, 1, -0.05f, 0, 30), t);
}

void Sonic(int t, int param) {
  // Guard: a casting level outside 1 to 6 would give a lifetime of 0 and a fade of
  // 1 / 0; it is held to the nearest level.
  const int level = param < 1 ? 1 : (param > 6 ? 6 : param);
  // Level 1 lasts 15 frames and level 6 lasts 30. The fade of 1 / d empties the alpha just as that
  // life ends, and because growth per frame is fixed, a higher level spreads wider.
  const int d = 12 + 3 * level;
  Add(One(10, 0, 1, -1.0f / float(d), 0.6f, 0.15f, 0, d), t);
}

void Divine_Light(int t, int) {
  Add(One(5, 1, 1, -0.03f, 1, 0, 0, 40), t);
}

void Port(int t, int) {
  for (int n = 0; n < 20; ++n) {
    auto p = Tfx::NewFX();
    p->Bitmap = plat::Rand(6, 8);
    p->Glow = 1;
    p->FX_OriginX = float(plat::Rand(1, 16) - 8);
    p->FX_OriginY = float(plat::Rand(1, 30) - 15);
    p->Scale = 0.5f;
    p->Scale_Tick = -0.02f;
    p->Rotation_Tick = Rf(-0.5, 0.5);
    // Age counts from creation and not from Birth, so Death has to include the delay. The random
    // start spreads the sparks over about 50 frames, and each then shrinks from 0.5 to 0 in 25.
    p->Birth = plat::Rand(1, 50);
    p->Death = p->Birth + 25;
    Add(p, t);
  }
}

void Stunned(int t, int) {
  for (int n = 0; n < 20; ++n) {
    auto p = Tfx::NewFX();
    p->Bitmap = 14;
    p->Glow = 1;
    p->FX_OriginX = float(plat::Rand(1, 40) - 20);
    p->FX_OriginY = float(plat::Rand(1, 40) - 10);
    p->Yspeed = -0.5f;
    // Takes the alpha from 1 to 0 in the 25 frames between Birth and Death.
    p->Alpha_Tick = -0.04f;
    p->Scale = 0.25f;
    p->Rotation_Tick = Rf(-0.5, 0.5);
    p->Birth = plat::Rand(1, 100);
    p->Death = p->Birth + 25;
    Add(p, t);
  }
}

void Sparkles(int t, int bitmap) {
  for (int n = 0; n < 20; ++n) {
    auto p = Tfx::NewFX();
    p->Bitmap = bitmap;
    p->Glow = 1;
    p->FX_OriginX = float(plat::Rand(1, 16) - 8);
    p->FX_OriginY = float(plat::Rand(1, 30) - 15);
    Drift(*p);
    p->Yspeed = Rf(-1, -0.5);
    p->Scale = 0.15f;
    p->Scale_Tick = -0.001f;
    p->Rotation_Tick = Rf(-0.5, 0.5);
    p->Birth = plat::Rand(1, 50);
    p->Death = p->Birth + 25;
    Add(p, t);
  }
}

void Blue_Sparkles(int t, int) {
  Sparkles(t, 8);
}

void Green_Sparkles(int t, int) {
  Sparkles(t, 7);
}

void Flare(int t, int param) {
  // Shrinks from 1.3 to about 0.4 over its 30 frames without fading, whereas Flare_Burst grows and
  // fades.
  Add(One(Star_Bitmap(param), 1, 1, 0, 1.3f, -0.03f, 1, 30), t);
}

void Flare_Burst(int t, int param) {
  Add(One(Star_Bitmap(param), 1, 1, -0.03f, 0.2f, 0.1f, 5, 50), t);
}

void Shower(int t, int param) {
  for (int n = 0; n < 20; ++n) {
    auto p = Tfx::NewFX();
    // With 2, each particle picks bitmap 7 or 8 for itself, so the shower is mixed. Other values
    // use bitmap 0.
    p->Bitmap = param == 1 ? 6 : (param == 2 ? 6 + plat::Rand(1, 2) : 0);
    p->Glow = 1;
    p->FX_OriginX = float(plat::Rand(1, 16) - 8);
    p->FX_OriginY = -25;
    Drift(*p);
    p->Yspeed = Rf(0.1, 0.75);
    p->Scale = 0.15f;
    p->Scale_Tick = -0.001f;
    p->Rotation_Tick = Rf(-0.5, 0.5);
    p->Birth = plat::Rand(1, 50);
    p->Death = p->Birth + 45;
    if (param == 1) {
      p->cR = 255;
      p->cG = 100;
      p->cB = 80;
    }
    Add(p, t);
  }
}

// Pairs the name a caller passes to Add_Effect with the function that builds the effect. A new
// effect needs a row in the table below, or its name is reported as unknown.
struct TPreset {
  const char* Name;
  Spawn Make;
};

// Compared in this order; the first equal name wins.
constexpr TPreset Presets[] = {
    {"Floatie", Floatie},
    {"FireFly", FireFly},
    {"Colored Smoke", Colored_Smoke},
    {"Blood", Blood},
    {"Gibs", Gibs},
    {"MagSparks", MagSparks},
    {"Power", Power},
    {"Sparks", Sparks},
    {"Frost", Frost},
    {"Wood Chips", Wood_Chips},
    {"Dirt", Dirt},
    {"Footsplash", Footsplash},
    {"Blast", Blast},
    {"Fireball", Fireball},
    {"Bubble", Bubble},
    {"Compress", Compress},
    {"Sonic", Sonic},
    {"Divine Light", Divine_Light},
    {"Port", Port},
    {"Stunned", Stunned},
    {"Blue Sparkles", Blue_Sparkles},
    {"Flare", Flare},
    {"Flare Burst", Flare_Burst},
    {"Green Sparkles", Green_Sparkles},
    {"Shower", Shower},
};

}  // namespace

// Starts a particle opaque, at full size and white, so a preset sets only what differs.
std::shared_ptr<Tfx> Tfx::NewFX() {
  auto p = std::make_shared<Tfx>();
  p->alpha = 1;
  p->Scale = 1;
  p->cR = p->cG = p->cB = 255;
  return p;
}

// Splits the cell number at a hundred columns a row: 4512 is column 12, row 45. The window reaches
// 8 columns and 17 rows each way, so a player in column 20 covers columns 12 to 28. Without a
// player nothing is inside.
bool In_Effect_Window(int tile) {
  if (!Player || tile < 0 || tile >= MAP_CELLS) return false;
  const int c = tile % 100, r = tile / 100;
  return c >= Player->X - 8 && c <= Player->X + 8 && r >= Player->Y - 17 && r <= Player->Y + 17;
}

int Add_Effect(const std::string& kind, int tile, int param) {
  // Logged before the window test, so calls that spawn nothing are recorded too.
  if (Effect_Calls.size() >= 256) Effect_Calls.erase(Effect_Calls.begin());
  Effect_Calls.push_back({kind, tile, param});
  // Guard: scripts pass any number; a cell off the grid near the map's edge would pass
  // the window test and index past the map, so it spawns nothing.
  if (!In_Effect_Window(tile)) return 0;
  // A list that has only lost particles since the walk is no reason to repeat it, so just a longer
  // one counts.
  if (!Purge_Mark.Clean || Purge_Mark.X != Player->X || Purge_Mark.Y != Player->Y ||
      FX_List.size() > Purge_Mark.Size) {
    FX_List.remove_if([](const std::shared_ptr<Tfx>& p) { return !In_Effect_Window(p->Tile); });
    Purge_Mark = {true, Player->X, Player->Y, FX_List.size()};
  }
  // Without this flag Draw_Tile_Particles returns at once for the cell.
  Map_Tile[std::size_t(tile)].Flag |= 1 << TFLAG_FX;
  for (const TPreset& p : Presets) {
    if (kind != p.Name) continue;
    // A nonzero option 2 turns off the smoke alone. Returning here also keeps the name from being
    // reported as unknown.
    if (p.Make == Colored_Smoke && Sys.GameOption[2] != 0) return 0;
    p.Make(tile, param);
    return 0;
  }
  Add_Message(kind + " effect not recognized!!", 2);
  return 0;
}

// Moving and drawing happen together, so a particle ages only when its cell is drawn. The x0 and
// y0 passed in are the cell's place on the screen, to which each particle's own offset is added.
void Draw_Tile_Particles(int t, int x0, int y0) {
  TTile& cell = Map_Tile[std::size_t(t)];
  if (!(cell.Flag & (1 << TFLAG_FX))) return;
  if (FX_List.empty()) {
    // The flag goes only when the whole list is empty. Until then a cell whose own particles are
    // gone still searches the list.
    cell.Flag &= ~(1 << TFLAG_FX);
  } else {
    // The cell's light is packed with red highest: 0x804020 gives 128, 64 and 32.
    const int R = (cell.Shader >> 16) & 255, G = (cell.Shader >> 8) & 255, B = cell.Shader & 255;
    for (auto it = FX_List.begin(); it != FX_List.end();) {
      Tfx& p = **it;
      if (p.Tile != t) {
        ++it;
        continue;
      }
      // A particle still waiting just ages: with Birth 10 it passes over ten frames and first
      // moves and shows on the eleventh.
      if (p.Birth > p.Age) {
        ++p.Age;
        ++it;
        continue;
      }
      p.Yspeed += p.Gravity;
      p.FX_OriginX += p.Xspeed;
      p.FX_OriginY += p.Yspeed;
      p.alpha += p.Alpha_Tick;
      p.Rotation += p.Rotation_Tick;
      p.Scale += p.Scale_Tick;
      // Replaces the alpha just computed, so an Alpha_Tick has no effect on bitmap 9.
      if (p.Bitmap == 9) p.alpha = float(std::fabs(std::sin(2.0 * p.Age * DEG)));
      plat::SetAlpha(p.alpha);
      plat::SetRotation(p.Rotation);
      plat::SetScale(p.Scale, p.Scale);
      // Glowing particles keep their own colour whatever the cell's light. The others are capped
      // by it: white in a cell lit at 128 is drawn at 128.
      if (p.Glow != 0) {
        plat::SetBlend(plat::LIGHTBLEND);
        plat::SetColor(p.cR, p.cG, p.cB);
      } else {
        plat::SetBlend(plat::ALPHABLEND);
        plat::SetColor(std::min(p.cR, R), std::min(p.cG, G), std::min(p.cB, B));
      }
      // A particle with text draws its digits in place of a bitmap, 4 pixels apart with the first
      // at x0 + 26, and ignores its own colour and sideways offset.
      if (!p.text.empty()) {
        plat::SetColor(255, 255, 255);
        // Guard: the tiny digits hold 0 to 9 only; a minus sign is not drawn.
        for (std::size_t i = 0; i < p.text.size(); ++i) {
          const char ch = p.text[i];
          if (ch < '0' || ch > '9') continue;
          plat::DrawImage(MiniNumbers, float(x0 + 22 + 4 * int(i + 1)), y0 + p.FX_OriginY,
                          ch - '0');
        }
      } else if (p.Bitmap >= 0 && p.Bitmap < int(FX_Bitmap.size())) {
        plat::DrawImage(FX_Bitmap[std::size_t(p.Bitmap)], x0 + 26 + p.FX_OriginX, y0 + p.FX_OriginY,
                        0);
      }
      // Tested before the age goes up, so a particle with Death 30 is drawn for the last time at
      // age 31.
      const bool gone = p.Age > p.Death;
      ++p.Age;
      if (gone)
        it = FX_List.erase(it);
      else
        ++it;
    }
  }
  // Puts the drawing state back, since the particles leave their own blend, alpha, rotation and
  // scale behind for whatever is drawn next.
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
  plat::SetRotation(0);
  plat::SetScale(1, 1);
}

// Returns the live log and not a copy, so later calls to Add_Effect or Reset_Effect_Log change
// what the caller sees.
const std::vector<TEffectCall>& Effect_Log() {
  return Effect_Calls;
}

void Reset_Effect_Log() {
  Effect_Calls.clear();
  // Guard: a fresh start culls at the next effect. A mark left by an earlier list (the
  // same cell, a size the new list has not passed) would take the new list for one
  // culled already, and a particle put on it out of the player's window would stay.
  Purge_Mark = {};
}
