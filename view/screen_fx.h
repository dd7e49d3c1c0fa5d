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
  virtual ~TScreenFX() = default;
};

// One star of the star field behind the title screens.
class TPointStar {
 public:
  // Every star of the field; made empty at start-up.
  static std::list<std::shared_ptr<TPointStar>> StarField;
  virtual ~TPointStar() = default;
};
