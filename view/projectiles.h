// Projectiles: arrows, thrown weapons and spells flying from one cell to another.
#pragma once
#include <memory>
#include <string>

class TEntity;

class TLinePlot {
 public:
  // Launches a projectile from the origin's cell to the target cell; when it lands
  // the origin's Proj_Impact becomes 1. The name picks the sprite ("Arrow", "Spear",
  // "Demon", "Dart", "FireDart", "Fireball", "Frost", "Poison"; "" by creature ID).
  static void Create(const std::shared_ptr<TEntity>& origin, int target, const std::string& name);
};
