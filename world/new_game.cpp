// Stand-in until new games land: nothing to enter yet.
#include "world/new_game.h"

int INIT_NEW_GAME() {
  return 0;
}
