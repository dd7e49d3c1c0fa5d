// Stand-in until saving lands.
#include "world/save.h"

int Save_Game(int) {
  return 0;
}
