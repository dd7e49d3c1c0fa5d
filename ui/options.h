// The options window: game options, save, load, exit to the main menu, return.
#pragma once
#include <array>
#include <string>

#include "platform/graphics.h"

// Runs the window while Sys.WINDOW_OPTIONS is set, once the player is idle, 60 frames
// after the last creature attack and holding nothing. Always 0.
int Options_Menu();

// One opening of the window; fresh at every opening.
struct TOptionsWindow {
  plat::ImagePtr Window, Buttons;
  int X = 0, Y = 0, W = 0, H = 0;
  std::array<double, 6> Glow{};  // buttons 1..5
  std::array<int, 20> FrameTimes{};
  int FramePos = 0;
  int Hover = 0;  // what the pointer was over in the last frame
};
extern TOptionsWindow Options;  // the open (or last) options window

// The text shown for game option k (1..8).
std::string Option_Value_Text(int k);
// A click on option k: direction +1 (right button) raises, -1 lowers; two-valued
// options toggle either way. Applies volumes and sounds the click.
void Option_Change(int k, int direction);
// The render window of the detail level (option 2).
void Apply_Detail_Level();
// The row (1..8) or the return button (-1) under the pointer on the options page of a
// window at (x, y) of width w; 0 for none.
int Options_Page_Hover(int px, int py, int x, int y, int w);
// The mean of the last 20 frame times of the options page, in milliseconds.
int Performance_Rating();
