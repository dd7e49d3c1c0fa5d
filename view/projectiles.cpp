#include "view/projectiles.h"

#include <cmath>
#include <cstdlib>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/entity.h"
#include "resources/archives.h"
#include "view/effects.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/tile.h"

bool Projectiles_Land_At_Once = false;

namespace {

int Flight_Frame = 0;

// Left edge of a cell's column in view pixels, with the row shift of its row.
int View_Cell_X(int col, int row) {
  int x = (col - Global_Map_HandleX - 3) * 52;
  if (std::abs(row - Global_Map_HandleY) % 2 == 1) x += (Global_Map_HandleY % 2 != 0) ? -26 : 26;
  return x;
}

struct TIdRow {
  int A, B;
  const char* File;
  int Speed, Rotation, Glow;
};
constexpr TIdRow Id_Rows[] = {
    {5, 5, "proj_slime.png", 8, 0, 0},    {10, 10, "proj_arrow.png", 12, 0, 0},
    {15, 15, "proj_mag1.png", 6, 0, 3},   {80, 84, "proj_mag2.png", 8, 0, 2},
    {83, 87, "proj_frost.png", 8, 10, 3},
};

struct TNameRow {
  const char* Name;
  const char* File;
  int Speed, Rotation, Glow;  // -1: unchanged
  const char* Sound;
};
constexpr TNameRow Name_Rows[] = {
    {"Demon", "proj_demon.png", 8, 30, -1, nullptr},
    {"Dart", "proj_dart.png", 8, -1, -1, nullptr},
    {"Arrow", "proj_arrow.png", 12, -1, -1, "proj_arrow"},
    {"Spear", "proj_spear.png", 7, -1, -1, nullptr},
    {"Frost", "proj_frost.png", 8, 10, -1, nullptr},
    {"Poison", "proj_poison.png", 8, 10, 1, nullptr},
    {"FireDart", "proj_mag2.png", 8, -1, 2, "proj_firedart"},
    {"Fireball", "proj_fireball.png", 8, -1, 2, "proj_fireball"},
};

void Land(TLinePlot& p) {
  if (p.OriginEnt) p.OriginEnt->Proj_Impact = 1;
  TTile& cell = Map_Tile[std::size_t(p.CurrentTile)];
  cell.Flag &= ~(1 << TFLAG_PROJECTILE);
  if (p.Glow != 0) cell.Light &= ~(1 << p.Glow);
}

// One run of the flight: up to Speed line steps, then the cell under the projectile.
// True when it arrived (and is to be removed).
bool Run(TLinePlot& p) {
  p.Last_Run = Flight_Frame;
  for (int s = 0; s < p.Speed; ++s) {
    p.x += p.XStep;
    p.error += p.DeltaError;
    if (2 * p.error > p.DeltaX) {
      p.y += p.YStep;
      p.error -= p.DeltaX;
    }
    if (p.x == p.EndX) {
      Land(p);
      return true;
    }
  }
  Map_Tile[std::size_t(p.CurrentTile)].Flag |= 1 << TFLAG_PROJECTILE;
  const int px = p.Steep ? p.y : p.x, py = p.Steep ? p.x : p.y;
  const int n = GetTileFromPixel(px, py + 26);
  // Guard: over the last rows the probe can name a cell off the grid; the projectile
  // then stays over its current cell.
  if (n != p.CurrentTile && n >= 0 && n < MAP_CELLS) {
    TTile& old = Map_Tile[std::size_t(p.CurrentTile)];
    old.Flag &= ~(1 << TFLAG_PROJECTILE);
    if (p.Glow != 0) old.Light &= ~(1 << p.Glow);
    Map_Tile[std::size_t(n)].Flag |= 1 << TFLAG_PROJECTILE;
    p.CurrentTile = n;
  }
  p.Angle += float(p.Rotation);
  if (p.Glow != 0) Map_Tile[std::size_t(p.CurrentTile)].Light |= 1 << p.Glow;
  return false;
}

int Floor_Int(float v) {
  return static_cast<int>(std::floor(v));
}

void Draw(const TLinePlot& p) {
  const TTile& cell = Map_Tile[std::size_t(p.CurrentTile)];
  if (p.Glow != 0) {
    plat::SetColor(255, 255, 255);
    plat::SetBlend(plat::LIGHTBLEND);
  } else {
    plat::SetColor((cell.Shader >> 16) & 255, (cell.Shader >> 8) & 255, cell.Shader & 255);
  }
  const int px = p.Steep ? p.y : p.x, py = p.Steep ? p.x : p.y;
  // The view frame has neither the inventory's sideways shift nor the walking slide;
  // the cells are drawn with both, and so is the projectile over them.
  const float sx = float(px + Sys.RendXOffset + Floor_Int(MapSlideX));
  const float sy = float(py + Floor_Int(MapSlideY));
  if (p.GFXObj) {
    plat::SetRotation(p.Angle);
    plat::DrawImage(p.GFXObj, sx, sy, 0);
  }
  plat::SetRotation(0);
  plat::SetBlend(plat::ALPHABLEND);
}

}  // namespace

int TLinePlot::Create(const std::shared_ptr<TEntity>& origin, int target, const std::string& name) {
  if (!origin) return 0;
  // Every launch is noted in the call log that the turn controller's tests read.
  Log_Stand_In({"TLinePlot", origin.get(), nullptr, target, name});
  if (origin->ID == 52 || origin->ID == 75) {
    origin->Proj_Impact = 1;
    return 0;
  }
  const int sx0 = View_Cell_X(origin->X, origin->Y) + 26;
  const int sy0 = (origin->Y - Global_Map_HandleY) * 13 - 13;
  const int c = target % 100, r = target / 100;
  const int tx0 = View_Cell_X(c, r) + 26;
  const int ty0 = (r - Global_Map_HandleY) * 13;

  auto p = std::make_shared<TLinePlot>();
  p->OriginEnt = origin;
  p->Angle =
      float(std::atan2(double(tx0 - sx0), double(sy0 - ty0)) * 180.0 / 3.14159265358979323846);
  int sx = sx0, sy = sy0, tx = tx0, ty = ty0;
  p->Steep = std::abs(ty - sy) > std::abs(tx - sx) ? 1 : 0;
  if (p->Steep) {
    std::swap(sx, sy);
    std::swap(tx, ty);
  }
  p->DeltaX = std::abs(tx - sx);
  p->DeltaY = std::abs(ty - sy);
  p->DeltaError = p->DeltaY;
  p->error = 0;
  p->x = sx;
  p->y = sy;
  p->XStep = sx < tx ? 1 : -1;
  p->YStep = sy < ty ? 1 : -1;
  p->EndX = tx;

  const char* file = nullptr;
  for (const TIdRow& row : Id_Rows) {
    if (origin->ID != row.A && origin->ID != row.B) continue;
    file = row.File;
    p->Speed = row.Speed;
    p->Rotation = row.Rotation;
    p->Glow = row.Glow;
    break;
  }
  for (const TNameRow& row : Name_Rows) {
    if (name != row.Name) continue;
    file = row.File;
    p->Speed = row.Speed;
    if (row.Rotation >= 0) p->Rotation = row.Rotation;
    if (row.Glow >= 0) p->Glow = row.Glow;
    if (row.Sound) ADVANCED_SFX(row.Sound, origin->Tile);
    break;
  }
  // Guard: a launcher with neither a sprite row nor a name (the casting creature 94)
  // would get no speed and never arrive, its caller waiting for ever; it hits at once.
  if (p->Speed <= 0 || Projectiles_Land_At_Once || origin->Tile < 0 || origin->Tile >= MAP_CELLS) {
    origin->Proj_Impact = 1;
    return 0;
  }
  if (file) {
    p->GFXObj = plat::LoadImage(GFXpath + file);
    if (p->GFXObj) plat::MidHandleImage(p->GFXObj);
  }
  Map_Tile[std::size_t(origin->Tile)].Flag |= 1 << TFLAG_PROJECTILE;
  p->CurrentTile = origin->Tile;
  Projectile_List.push_back(p);
  return 0;
}

void Draw_Tile_Projectiles(int t) {
  if (!(Map_Tile[std::size_t(t)].Flag & (1 << TFLAG_PROJECTILE))) return;
  for (auto it = Projectile_List.begin(); it != Projectile_List.end();) {
    TLinePlot& p = **it;
    if (Run(p)) {
      it = Projectile_List.erase(it);
      continue;
    }
    Draw(p);
    ++it;
  }
}

void Fly_Unseen_Projectiles() {
  // Guard: a projectile advances only while the object layer draws a flagged cell; one
  // over cells outside the drawn window would never land and its launcher would wait
  // for ever. Each one not advanced in this frame takes its run unseen.
  for (auto it = Projectile_List.begin(); it != Projectile_List.end();) {
    if ((*it)->Last_Run != Flight_Frame && Run(**it))
      it = Projectile_List.erase(it);
    else
      ++it;
  }
  ++Flight_Frame;
}
