// Stand-in title screens until the real intro and main menu land: the intro only
// starts the title music and the menu offers only "Quit".
#include "ui/menus.h"

#include <cstdlib>
#include <string>

#include "core/system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "ui/pointer.h"
#include "view/assets.h"

int FastLaunch = 0;

void Read_FastLaunch_Switch() {
  const char* v = std::getenv("QUENDRAL_FASTLAUNCH");
  if (!v) return;
  const std::string text = v;
  if (text == "1") FastLaunch = 1;
  if (text == "0") FastLaunch = 0;
}

void Intro() {
  Sys.Play_TitleMusic();
}

void Main_Menu() {
  FastLaunch = 0;
  Sys.AtMainMenu = 1;
  Sys.Game_Prepared = 0;
  plat::ImagePtr backdrop = plat::LoadImage(GFXpath + "menu_backdrop.png");
  plat::ImagePtr title = plat::LoadImage(GFXpath + "quendral.png");
  if (title) plat::MidHandleImage(title);
  const std::string quit = "Quit";
  for (;;) {
    Pointer->UpdatePointer();
    plat::SetImageFont(LabelFont);
    const int w = plat::TextWidth(quit), h = plat::TextHeight(quit);
    const int x = 400 - w / 2, y = 460;
    const bool over = Pointer->X > x && Pointer->X < x + w && Pointer->Y > y && Pointer->Y < y + h;
    if ((over && Pointer->M1 == MOUSE_HIT) || plat::KeyDown(plat::VK_ESCAPE) ||
        plat::AppTerminate())
      plat::End(0);
    plat::SetClsColor(0, 0, 0);
    plat::Cls();
    plat::SetColor(255, 255, 255);
    if (backdrop) plat::DrawImage(backdrop, 0, 0);
    if (title) plat::DrawImage(title, 400, 190);
    // A raised label: a dark copy one pixel off, then the text itself.
    plat::SetColor(10, 10, 10);
    plat::DrawText(quit, float(x + 1), float(y + 1));
    if (over)
      plat::SetColor(255, 230, 150);
    else
      plat::SetColor(255, 255, 255);
    plat::DrawText(quit, float(x), float(y));
    plat::SetColor(255, 255, 255);
    if (Pointer->GFX[9]) plat::DrawImage(Pointer->GFX[9], float(Pointer->X), float(Pointer->Y));
    Sys.Xflip();
  }
}
