// Stand-in main loop until play lands: frames go on with nothing but the pointer.
#include "app/main_loop.h"

#include "core/system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "ui/pointer.h"

void Main_Loop() {
  for (;;) {
    Sys.KeyPress = plat::GetChar();
    Pointer->UpdatePointer();
    if (plat::AppTerminate()) plat::End(0);
    plat::Cls();
    if (Pointer->GFX[1]) plat::DrawImage(Pointer->GFX[1], float(Pointer->X), float(Pointer->Y));
    Sys.Xflip();
  }
}
