#include "view/automap.h"

plat::PixmapPtr AutoMap_Pixmap;
