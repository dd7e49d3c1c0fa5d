// Stand-in until the HUD buttons land: no button acts yet.
#include "ui/menu_controls.h"

int Check_Menu_Controls() {
  return 0;
}
