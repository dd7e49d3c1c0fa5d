// Stand-in until loading lands.
#include "world/load_game.h"

int Load_Game() {
  return 0;
}
