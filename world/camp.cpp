// Stand-in until camping lands.
#include "world/camp.h"

int Player_Camp() {
  return 0;
}
