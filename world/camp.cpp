// Stand-in until camping lands.
#include "world/camp.h"

int GUI_Camping = 0;

int Player_Camp() {
  return 0;
}
