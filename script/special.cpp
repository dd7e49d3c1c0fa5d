#include "script/special.h"

int Special_Condition(int) {
  return 0;
}
