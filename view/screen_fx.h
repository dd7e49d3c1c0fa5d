// Screen particles drawn over the finished frame, and the star field behind the title
// and death screens.
#pragma once
#include <list>
#include <memory>

// One screen particle.
class TScreenFX {
 public:
  float X = 0, Y = 0;  // screen pixels
  int Bitmap = 0;      // > 0 FX_Bitmap index; < 0 the negated Item_Icons frame; 0 nothing
  int Birth = 0;       // neither moves nor is drawn until Age passes it
  int Age = 0;
  int Death = 0;  // removed at this age
  float Xspeed = 0, Yspeed = 0;
  float Alpha = 1, Alpha_Tick = 0;
  float Rotation = 0, Rotation_Tick = 0;
  float Scale = 1, Scale_Tick = 0;
  float Gravity = 0;
  int cR = 255, cG = 255, cB = 255;  // cR -1: a fresh random colour every frame

  // Every live screen particle; drawn and aged once per frame by Xflip.
  static std::list<std::shared_ptr<TScreenFX>> List;
  // Moves, ages and draws every particle and removes the expired ones. Always 0.
  static int Draw();
  // Spawns screen particle preset `kind` (1..11) at screen pixel (x, y); n is the
  // container slot of kind 9 (the icon flying to the HUD). Nothing at a graphics detail
  // other than High. Always 0.
  static int Create(int kind, float x, float y, int n);
  // The last preset asked for, spawned or not (tests of callers).
  static int Last_Created;
};

// Empties the screen particles and the star field and forgets the last preset asked
// for: start-up, and each test that starts a headless game.
void Reset_Screen_FX();
// Draws the screen particles over a finished frame, when there are any. The core's
// Frame_Overlay_Hook (Wire_Core_Hooks).
void Draw_Screen_FX_Over_Frame();

// One star of the star field.
class TPointStar {
 public:
  int X = 0;     // 1..800
  double Y = 0;  // fractional row
  int LumR = 0, LumG = 0, LumB = 0;
  int Layer = 0;  // 1 brightest and fastest .. 3

  // Every star of the field; made empty at start-up.
  static std::list<std::shared_ptr<TPointStar>> StarField;
  // Empties the field.
  static void Kill();
  // Adds n stars spread over the whole screen.
  static void Add(int n);
  // Plots, raises and retires every star, then perhaps adds one at the bottom.
  static void DrawStarField();
};
