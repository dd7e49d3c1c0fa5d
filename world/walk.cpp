// The player's step across the map.
#include "world/walk.h"

TDivert Divert_Directions(int d) {
  switch (d) {
    case 1:
      return {8, 2};
    case 2:
      return {1, 3};
    case 3:
      return {2, 4};
    case 4:
      return {3, 5};
    case 5:
      return {4, 6};
    case 6:
      return {5, 7};
    case 7:
      return {6, 8};
    case 8:
      return {1, 7};  // W wins over N
    default:
      return {0, 0};
  }
}

// Stand-in until walking lands: the player does not step yet.
int Walk_Function() {
  return 0;
}
