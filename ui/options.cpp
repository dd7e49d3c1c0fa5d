// The options window over the running game and its game options page.
#include "ui/options.h"

#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "ui/menu_controls.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "view/assets.h"
#include "view/render.h"
#include "world/game_end.h"
#include "world/load_game.h"
#include "world/save.h"

// Shared by the menu loop, the options page and Performance_Rating. Options_Menu replaces it whole
// at each opening.
TOptionsWindow Options;

// Options 5 to 7 are percentages, so 70 reads 70%. For option 2 the stored 0 means High, the
// reverse of what the number suggests. k is used as an index unchecked.
std::string Option_Value_Text(int k) {
  const int v = Sys.GameOption[k];
  if (k >= 5 && k <= 7) return std::to_string(v) + "%";
  if (k == 2) return v > 0 ? "Low" : "High";
  return v > 0 ? "Yes" : "No";
}

// Percentages move in steps of ten and stop at 0 and 100. That relies on stored multiples of ten,
// as 95 would step up to 105. An unknown k changes nothing and makes no sound.
void Option_Change(int k, int direction) {
  int& v = Sys.GameOption[k];
  switch (k) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
      v = v == 0 ? 1 : 0;
      plat::PlaySound(MouseClick);
      return;
    case 5:
    case 6:
    case 7:
      if (direction > 0 && v < 100) v += 10;
      if (direction < 0 && v > 0) v -= 10;
      if (k == 5) Sys.Adjust_Music_Volume();
      if (k == 6) Sys.Adjust_Atmosphere_Volume();
      if (k != 7) {
        plat::PlaySound(MouseClick);
      } else {
        // The footstep itself sounds the click, at the volume just chosen.
        Step_Channel = plat::CueSound(SFX_Step[0], Step_Channel);
        // Set between cueing and resuming, so the step is heard at the new volume from its start;
        // 70 becomes 0.7.
        plat::SetChannelVolume(Step_Channel, float(v) * 0.01f);
        plat::ResumeChannel(Step_Channel);
      }
      return;
    default:
      return;
  }
}

// High detail takes the larger window, x 1 to 14 and y -2 to 43. A value other than 0 or 1 leaves
// the previous bounds in force.
void Apply_Detail_Level() {
  if (Sys.GameOption[2] == 0) {
    Sys.RendXmin = 1;
    Sys.RendXmax = 14;
    Sys.RendYmin = -2;
    Sys.RendYmax = 43;
  } else if (Sys.GameOption[2] == 1) {
    Sys.RendXmin = 2;
    Sys.RendXmax = 13;
    Sys.RendYmin = 2;
    Sys.RendYmax = 39;
  }
}

// Rows are 18 pixels high and the first is drawn at y + 60, so subtracting y + 42 makes the
// division count from 1. With y = 150 and py = 250, 58 / 18 gives row 3. The space below row 8
// counts as row 9 and is returned as 0. The edges themselves are outside.
int Options_Page_Hover(int px, int py, int x, int y, int w) {
  if (!(x < px && px < x + w - 1)) return 0;
  int hover = 0;
  if (y + 60 < py && py < y + 240) {
    hover = (py - (y + 42)) / 18;
    if (hover < 1) hover = 1;
    if (hover > 9) hover = 9;
  }
  if (y + 255 < py && py < y + 290) hover = -1;
  return hover == 9 ? 0 : hover;
}

// Divides by 20 even before 20 frames have been timed, so the untouched zeros hold the result down
// at first: five frames of 10 ms give 50 / 20 = 2.
int Performance_Rating() {
  int sum = 0;
  for (int t : Options.FrameTimes) sum += t;
  return sum / 20;
}

namespace {

// Resets colour and alpha first, because the glow drawing of the previous frame can leave the
// alpha low.
void Draw_Window_Frame() {
  TOptionsWindow& o = Options;
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  if (o.Window) plat::DrawImage(o.Window, float(o.X), float(o.Y));
  GUI_SHADE(o.X, o.Y, o.W - 1, o.H - 1);
}

void Draw_Pointer_Arrow() {
  plat::SetAlpha(1);
  plat::SetColor(255, 255, 255);
  Pointer->Draw_Arrow(Pointer->X, Pointer->Y);
}

// A nested loop inside the menu's own, left by clicking the return button with either mouse
// button; Esc is not read here.
void Game_Options_Page() {
  TOptionsWindow& o = Options;
  for (int b = 1; b <= 4; ++b) o.Glow[b] = 0;
  plat::PlaySound(MouseClick);
  // Drops the click that opened the page, so it cannot also change the option under the pointer.
  Pointer->ClearMouse();
  for (bool done = false; !done;) {
    const int start = plat::MilliSecs();
    // Cycles through the slots 0 to 19, so each new time overwrites the oldest.
    if (++o.FramePos >= 20) o.FramePos = 0;
    Pointer->UpdatePointer();
    Draw_Game_Screen();
    Draw_Window_Frame();
    plat::SetColor(0, 0, 0);
    plat::SetAlpha(0.8f);
    plat::DrawRect(float(o.X + 45), float(o.Y + 60), 210, 180);
    plat::SetAlpha(1);
    plat::SetImageFont(GameFont);
    const int hover = Options_Page_Hover(Pointer->X, Pointer->Y, o.X, o.Y, o.W);
    o.Hover = hover;
    for (int k = 1; k <= 8; ++k) {
      if (k == hover)
        plat::SetColor(80, 255, 80);
      else
        plat::SetColor(255, 255, 255);
      const float y = float(o.Y + 60 + 18 * (k - 1));
      plat::DrawText(Sys.OptionText[k], float(o.X + 50), y);
      const std::string value = Option_Value_Text(k);
      plat::DrawText(value, float(o.X + 247 - plat::TextWidth(value)), y);
    }
    if (Pointer->M2 == MOUSE_HIT) {
      if (hover == -1)
        done = true;
      else if (hover > 0)
        Option_Change(hover, +1);
    }
    if (Pointer->M1 == MOUSE_HIT) {
      if (hover == -1)
        done = true;
      else if (hover > 0)
        Option_Change(hover, -1);
    }
    // Runs after the clicks, so a changed detail level takes effect when the next frame draws the
    // game.
    Apply_Detail_Level();
    plat::SetColor(255, 255, 255);
    // Image 4 is the plain button and image 9 its glow, laid over it with Glow[5] as alpha.
    // Subtracting 89, half of 178, centres it on o.X + 150.
    if (o.Buttons) plat::DrawImage(o.Buttons, float(o.X + 150 - 89), float(o.Y + 255), 4);
    if (hover == -1) {
      if (o.Glow[5] < 1) o.Glow[5] += 0.1;
    } else if (o.Glow[5] > 0) {
      o.Glow[5] -= 0.05;
    }
    // Repeated fractional steps can end slightly below zero, so the alpha is clamped.
    plat::SetAlpha(float(o.Glow[5] < 0 ? 0 : o.Glow[5]));
    if (o.Buttons) plat::DrawImage(o.Buttons, float(o.X + 150 - 89), float(o.Y + 255), 9);
    Draw_Pointer_Arrow();

    // Taken before the flip, so time spent in Xflip is not counted.
    o.FrameTimes[o.FramePos] = plat::MilliSecs() - start;
    const int rating = Performance_Rating();
    if (rating > 12)
      plat::SetColor(255, 0, 0);
    else if (rating > 8)
      plat::SetColor(200, 150, 0);
    else
      plat::SetColor(180, 180, 180);
    // Centred by the width of a fixed sample, so the line does not shift when the rating gains a
    // digit.
    plat::DrawText("Performance rating: " + std::to_string(rating) + "  (Lower is better)",
                   float(400 - plat::TextWidth("Performance rating: 5 (Lower is better)") / 2),
                   float(o.Y + 35));
    Sys.Xflip();
  }
}

}  // namespace

// The first two refusals leave Sys.WINDOW_OPTIONS as it was, while holding an item clears it and
// tells the player why. Save, load and exit return directly, without the clean-up after the loop.
int Options_Menu() {
  if (!Player || Player->Action != ACTION_READY) return 0;
  // After an attack at tick 500 the window opens from tick 560 on.
  if (Sys.TGTicks < Sys.LastEntTick + 60) return 0;
  if (Held_Item) {
    Add_Message("You must drop any item currently held before you can access the Options Menu.",
                MSG_YELLOW);
    plat::PlaySound(SFX_Notice);
    plat::FlushKeys();
    Pointer->ClearMouse();
    Sys.WINDOW_OPTIONS = 0;
    return 0;
  }
  TOptionsWindow& o = Options;
  o = TOptionsWindow{};
  o.Window = plat::LoadImage(GFXpath + "Option_Menu.png");
  o.Buttons = plat::LoadAnimImage(GFXpath + "OptionsText.png", 178, 44, 0, 10);
  o.W = o.Window ? plat::ImageWidth(o.Window) : 300;
  o.H = o.Window ? plat::ImageHeight(o.Window) : 300;
  // Centres on 400, 300 in whole pixels: a width of 300 gives 400 - 149 = 251.
  o.X = 400 - (o.W - 1) / 2;
  o.Y = 300 - (o.H - 1) / 2;
  Pointer->ClearMouse();
  plat::PlaySound(MouseClick);
  plat::FlushKeys();

  while (Sys.WINDOW_OPTIONS != 0) {
    Pointer->UpdatePointer();
    int hover = 0;
    Draw_Game_Screen();
    Check_Menu_Controls();
    Draw_Window_Frame();
    for (int b = 1; b <= 5; ++b) {
      const int top = o.Y + 75 + 40 * (b - 1);
      if (o.Buttons) plat::DrawImage(o.Buttons, float(o.X + 150 - 89), float(top), b - 1);
      if (o.X < Pointer->X && Pointer->X < o.X + o.W - 1 && top < Pointer->Y &&
          Pointer->Y < top + 35)
        hover = b;
    }
    // Needs a second pass because hover is known only once all five rows have been tested. The
    // glow rises by 0.1 a frame and fades more slowly, by 0.04.
    for (int b = 1; b <= 5; ++b) {
      double& g = o.Glow[b];
      if (hover == b) {
        if (g < 1) g += 0.1;
      } else if (g > 0) {
        g -= 0.04;
      }
      plat::SetAlpha(float(g < 0 ? 0 : g));
      if (o.Buttons)
        plat::DrawImage(o.Buttons, float(o.X + 150 - 89), float(o.Y + 75 + 40 * (b - 1)), b + 4);
    }
    Draw_Pointer_Arrow();
    o.Hover = hover;
    if (plat::KeyDown(plat::VK_ESCAPE)) Sys.WINDOW_OPTIONS = 0;
    if (Pointer->M1 == MOUSE_HIT && hover != 0) {
      if (hover == 1) {
        Game_Options_Page();
        hover = 0;
      }
      plat::PlaySound(MouseClick);
      if (hover == 2) {
        Save_Game(0);
        return 0;
      }
      if (hover == 3) {
        Load_Game();
        return 0;
      }
      // The box is opened only for button 4, and just the answer 1 leaves; Stay and Esc keep the
      // window open.
      if (hover == 4 &&
          MSGBox("Are you ready to exit to main menu? Make sure you've saved your game!", "Exit",
                 "Stay") == 1) {
        Sys.WINDOW_OPTIONS = 0;
        Sys.Stop_Sound();
        Clear_Game();
        Main_Menu();
        return 0;
      }
      if (hover == 5) Sys.WINDOW_OPTIONS = 0;
    }
    Sys.Xflip();
  }
  // Discards the key or click that closed the window before control goes back to the game.
  plat::FlushKeys();
  Pointer->ClearMouse();
  Draw_Game_Screen();
  return 0;
}
