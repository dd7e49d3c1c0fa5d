#include "view/automap.h"

plat::PixmapPtr AutoMap_Pixmap;

// Stand-in until the automap is drawn: nothing is painted yet.
int AutoMapUpdate() {
  return 0;
}
