#include "ui/pointer.h"

#include <string>

#include "resources/archives.h"
#include "core/system.h"
#include "platform/input.h"

std::shared_ptr<TPointer> Pointer;

namespace {

int NextButtonState(int previous, bool down) {
  if (!down) return MOUSE_UP;
  return previous == MOUSE_UP ? MOUSE_HIT : MOUSE_HELD;
}

}  // namespace

void TPointer::Create() {
  auto p = std::make_shared<TPointer>();
  for (int i = 1; i <= 8; ++i)
    p->GFX[i] = plat::LoadImage(GFXpath + "arrow000" + std::to_string(i - 1) + ".png");
  for (int i = 9; i <= 13; ++i)
    p->GFX[i] = plat::LoadImage(GFXpath + "arrow" + std::to_string(i) + ".png");
  p->GFX[14] = plat::LoadImage(GFXpath + "Pointer_Reticle.png");
  Pointer = p;
}

void TPointer::UpdatePointer() {
  Sys.CntlKey = 0;
  const int controls[] = {plat::VK_TAB, plat::VK_LCONTROL, plat::VK_F1, plat::VK_F2, plat::VK_F3};
  for (int vk : controls)
    if (plat::KeyDown(vk)) Sys.CntlKey = vk;
  Sys.ForceAttack = plat::KeyDown(plat::VK_LSHIFT) ? 1 : 0;
  X = plat::MouseX();
  Y = plat::MouseY();
  Z = plat::MouseZ();
  bool left = plat::MouseDown(1) != 0;
  bool right = plat::MouseDown(2) != 0;
  // With Left Ctrl held the left button acts as the right one.
  if (left && Sys.CntlKey == plat::VK_LCONTROL) {
    right = true;
    left = false;
  }
  M1 = NextButtonState(M1, left);
  M2 = NextButtonState(M2, right);
  M3 = NextButtonState(M3, plat::MouseDown(3) != 0);
}

void TPointer::ClearMouse() {
  plat::FlushMouse();
  M1 = M2 = M3 = MOUSE_UP;
}
