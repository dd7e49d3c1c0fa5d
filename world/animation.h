// Plays out the actions of the player and the creatures, one call per drawn frame:
// pictures, sounds, blows and launches at fixed frame counts of each action's clock,
// the view slide of a step and what happens on arrival.
#pragma once
#include <memory>

class TEntity;

// The view's slide per frame during a step, in pixels.
extern float Bump;

// One frame of every action in play (the player's, then each creature's). Always 0.
int Animation_Controller();

// The player's half alone, and one creature's (n: the per-call stagger counter).
void Animate_Player();
void Animate_Creature(const std::shared_ptr<TEntity>& e, int& n);

// The last tick of each character's action clock whose step events have run. A modal
// screen can draw frames without this controller; when it comes back every event it
// passed runs once, in order. A new action (or a changed Event_Point) restarts it.
struct TActionClock {
  const TEntity* Who = nullptr;  // which character (not owned)
  int Start = 0;                 // Event_Point the clock was counting from
  int Action = 0;                // the action it was counting
  int Done = 0;                  // last t whose events ran
};

// Forgets the action clocks, the desert check and the view slide (tests, a new map).
void Reset_Animation();
