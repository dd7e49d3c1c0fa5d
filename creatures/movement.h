// Creatures' steps on the staggered grid. The movement methods are TEntity's
// (Clear_To_Walk, FindPath, MoveTowards, MoveAway, MoveRandom, Move_From_Fire); these
// are the grid rules they share with facing and walking.
#pragma once

#include "world/geometry.h"  // Neighbour_Tile, Opposite_Dir, Distance

// Directions 1..8 run clockwise from screen-up: 1 N, 2 NE, 3 E, 4 SE, 5 S, 6 SW, 7 W, 8 NW.
enum : int { DIR_N = 1, DIR_NE, DIR_E, DIR_SE, DIR_S, DIR_SW, DIR_W, DIR_NW };

// The angle a (0..360) from one cell to another, as the direction table reads it:
// trunc(atan2(from y - to y, from x - to x + Sys.RendXOffset) in degrees + 180).
int Tile_Angle(int from, int to);
// The direction of the sector holding angle a, towards and away.
int Towards_Direction(int angle);
int Away_Direction(int angle);
