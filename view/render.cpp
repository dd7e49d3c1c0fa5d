// Stand-in renderer: a cleared screen with the open windows over it.
#include "view/render.h"

#include "platform/graphics.h"
#include "ui/windows.h"

int HL_Tile = 0;
std::shared_ptr<TEntity> HL_Entity;

void Draw_Game_Screen() {
  plat::ResetDrawState();
  plat::Cls();
  Draw_Open_Windows();
}
