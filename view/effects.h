// Map particle effects: small sprites bound to one map cell, spawned by name and
// moved, aged and drawn by the object layer when it draws their cell.
#pragma once
#include <list>
#include <memory>
#include <string>
#include <vector>

// One map particle.
class Tfx {
 public:
  int Tile = 0;      // cell (column + 100 x row) the particle belongs to
  int Bitmap = 0;    // FX_Bitmap index of its sprite
  std::string text;  // when not empty: drawn as these digits with MiniNumbers
  int Age = 0;       // frames counted so far
  int Birth = 0;     // invisible and still while Age is below it
  int Death = 0;     // removed after the frame in which Age exceeds it
  int Glow = 0;      // non-zero: light blend in its own colour; 0: limited by the cell's light
  float FX_OriginX = 0, FX_OriginY = 0;  // offset from the cell's drawing point
  float Xspeed = 0, Yspeed = 0;          // added to the offsets per frame
  float alpha = 0, Alpha_Tick = 0;
  float Rotation = 0, Rotation_Tick = 0;
  float Scale = 0, Scale_Tick = 0;
  float Gravity = 0;  // added to Yspeed per frame
  int cR = 0, cG = 0, cB = 0;

  // A particle with alpha 1, scale 1 and a white colour, everything else 0.
  static std::shared_ptr<Tfx> NewFX();
};

// Projectiles in flight (view/projectiles.h).
class TLinePlot;

// Live map particles of the current map, in spawn order.
extern std::list<std::shared_ptr<Tfx>> FX_List;
// Projectiles in flight, in launch order.
extern std::list<std::shared_ptr<TLinePlot>> Projectile_List;

// Spawns the named map particle effect at a cell with its parameter (for "Footsplash"
// -1: the splash of a step, with its own sound). Nothing outside 8 columns and 17 rows
// of the player. Always 0.
int Add_Effect(const std::string& kind, int tile, int param);

// Whether a cell lies within 8 columns and 17 rows of the player.
bool In_Effect_Window(int tile);

// The effects asked for so far, oldest first, whether or not they spawned (tests of
// callers); cleared by Reset_Effect_Log.
struct TEffectCall {
  std::string Kind;
  int Tile = 0, Param = 0;
};
const std::vector<TEffectCall>& Effect_Log();
void Reset_Effect_Log();
