// Projectiles: arrows, thrown weapons and spells flying from one cell to another.
#pragma once
#include <memory>
#include <string>

class TEntity;

// While projectiles do not fly yet, each lands at once; tests that need one in the
// air switch this off and land it by hand (Proj_Impact 1).
extern bool Projectiles_Land_At_Once;

class TLinePlot {
 public:
  // Launches a projectile from the origin's cell to the target cell; when it lands
  // the origin's Proj_Impact becomes 1. The name picks the sprite ("Arrow", "Spear",
  // "Demon", "Dart", "FireDart", "Fireball", "Frost", "Poison"; "" by creature ID).
  static void Create(const std::shared_ptr<TEntity>& origin, int target, const std::string& name);
};
