// The floating windows over the map: the six window globals (a window is open
// while its global holds it), the pop-up and slide helpers every window shares,
// and the statistics window.
#pragma once
#include <memory>
#include <string>

#include "platform/graphics.h"

class TInventory;
class TPaperdoll;
class TStats;
class TContainer;
class TSpell_Selector;
class TMixer;

extern std::shared_ptr<TInventory> GUI_Inventory;   // the backpack window while open
extern std::shared_ptr<TPaperdoll> GUI_Paperdoll;   // the equipment window while open
extern std::shared_ptr<TStats> GUI_Stats;           // the statistics window while open
extern std::shared_ptr<TContainer> GUI_Container;   // the open container's window
extern std::shared_ptr<TSpell_Selector> GUI_Spell;  // the spell book while open
extern std::shared_ptr<TMixer> GUI_Mixer;           // the alchemy mixer while open

// Pop-up outline of a window that has one (fields X1, X2, Y1, Y2, XStep, YStep,
// PopUpLoop). The float form keeps fractional halves and steps; the whole form
// halves and divides as whole numbers before storing.
template <class Window>
void PopUp_Start_Float(Window& w, float x, float y, float wide, float high) {
  w.X1 = w.X2 = x + wide / 2;
  w.Y1 = w.Y2 = y + high / 2;
  w.XStep = wide / 2 / 10;
  w.YStep = high / 2 / 10;
  w.PopUpLoop = 0;
}
template <class Window>
void PopUp_Start_Whole(Window& w, int x, int y, int wide, int high) {
  w.X1 = w.X2 = float(x + wide / 2);
  w.Y1 = w.Y2 = float(y + high / 2);
  w.XStep = float(wide / 2 / 10);
  w.YStep = float(high / 2 / 10);
  w.PopUpLoop = 0;
}
constexpr int POPUP_FRAMES = 10;
// Draws the white outline of one pop-up frame and grows it; returns false (drawing
// nothing) once the pop-up is over and the window itself should be drawn.
void PopUp_Outline(float x1, float y1, float x2, float y2);
template <class Window>
bool PopUp_Frame(Window& w) {
  if (w.PopUpLoop >= POPUP_FRAMES) return false;
  PopUp_Outline(w.X1, w.Y1, w.X2, w.Y2);
  w.X1 -= w.XStep;
  w.X2 += w.XStep;
  w.Y1 -= w.YStep;
  w.Y2 += w.YStep;
  ++w.PopUpLoop;
  return true;
}

// One frame of a window's slide towards its place: 40% of the way, in single
// precision, truncated (so moving right or down it rests 2 pixels short).
int Slide_Toward(int pos, int target);

// The statistics window: name, class, level, portrait, attributes, resistances,
// combat values and the scrolled list of the skills the player has.
class TStats {
 public:
  plat::ImagePtr Stats_Window;           // the background "Stats_Window.png"
  plat::ImagePtr Stats_Scroll;           // the skill list's scroll bar with its arrows
  int Skills_Scroll = 0;                 // first listed skill shown
  int Total_Known_Skills = 0;            // skills with a net value above 0, recounted each frame
  int x = 0, y = 0;                      // top-left corner on the screen
  float WIDTH = 0, HEIGHT = 0;           // image width - 1 and height - 1
  float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;  // pop-up outline
  float XStep = 0, YStep = 0;            // its growth per frame
  int PopUpLoop = 0;                     // pop-up frame counter, 10 when over
  plat::ImagePtr Player_Port;            // the player's portrait

  // Plays the opening sound and opens the window in GUI_Stats.
  static int Create();
  // Plays the closing sound and empties GUI_Stats.
  int Close();
  // One frame: the pop-up outline, or the slide, the page and the scroll arrows.
  int Draw_Window();
};

// Where the statistics window belongs with the other windows now open.
void Stats_Target(int& x, int& y);
// The skill numbers listed in the statistics window, in order (net value above 0).
int Stats_Known_Skills(int (&list)[25]);

// The player's portrait: "n.png" for portrait n; for the custom portrait 7, the
// folder's "mypic.png" when it decodes at exactly 60 x 60, else "0.png".
plat::ImagePtr Load_Portrait(int portrait, const std::string& folder = "");

// Draws every open window in the fixed order (inventory, equipment, statistics,
// container, spell book, mixer); the world drawing calls it each frame.
void Draw_Open_Windows();
// Closes every open window without sounds and forgets them (end of a game, tests).
void Reset_Windows();
