// Screen-effect particles drawn over the finished frame.
#pragma once
#include <list>
#include <memory>

class TScreenFX {
 public:
  // Every live screen particle; drawn and aged once per frame by Xflip.
  static std::list<std::shared_ptr<TScreenFX>> List;
  // Moves, ages and draws every particle and removes the expired ones.
  static void Draw();
  // Spawns screen particle preset `kind` at screen pixel (x, y) with parameter n (8 is
  // the flash of lighting a torch); nothing while the graphics-detail option is set.
  static void Create(int kind, float x, float y, int n);
  // The last preset asked for (tests of callers while the particles are a stand-in).
  static int Last_Created;
  virtual ~TScreenFX() = default;
};

// One star of the star field behind the title screens.
class TPointStar {
 public:
  // Every star of the field; made empty at start-up.
  static std::list<std::shared_ptr<TPointStar>> StarField;
  // Adds n stars at random places of the screen.
  static void Add(int n);
  // Plots every star in its own colour (the alpha in force is kept).
  static void DrawStarField();
  // Empties the field.
  static void Kill();
  virtual ~TPointStar() = default;
};
