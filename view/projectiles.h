// Projectiles: arrows, thrown weapons and spells flying from one cell to another. The
// object layer advances and draws them with the cells they are over.
#pragma once
#include <memory>
#include <string>

#include "platform/graphics.h"

class TEntity;

// Tests of the launchers' callers that do not draw frames switch this on: each
// projectile then lands at once (Proj_Impact 1). Off in the game.
extern bool Projectiles_Land_At_Once;

class TLinePlot {
 public:
  int Glow = 0;         // Light bit lit on the cell it is over: 0 none, 1 green, 2 red, 3 blue
  int CurrentTile = 0;  // cell it is over
  int Speed = 0;        // line steps per run
  int Steep = 0;        // 1: axes exchanged
  int DeltaX = 0, DeltaY = 0;
  int error = 0, DeltaError = 0;
  int x = 0, y = 0;  // position along the major and minor axes, view pixels
  int XStep = 0, YStep = 0;
  int EndX = 0;  // the flight ends when x reaches it
  std::shared_ptr<TEntity> OriginEnt;
  float Angle = 0;  // degrees clockwise from straight up the screen
  plat::ImagePtr GFXObj;
  int Rotation = 0;   // added to Angle per run
  int Last_Run = -1;  // the frame it was last advanced in

  // Launches a projectile from the origin's cell to the target cell; when it lands
  // the origin's Proj_Impact becomes 1. The name picks the sprite ("Arrow", "Spear",
  // "Demon", "Dart", "FireDart", "Fireball", "Frost", "Poison"; "" by creature ID).
  // Always 0.
  static int Create(const std::shared_ptr<TEntity>& origin, int target, const std::string& name);
};

// Advances every projectile not yet advanced in this frame and ends the frame's flight
// (after the object layer).
void Fly_Unseen_Projectiles();
