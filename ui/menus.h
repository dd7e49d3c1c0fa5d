// The title sequence and the main menu.
#pragma once

#include <memory>

#include "platform/audio.h"
#include "platform/graphics.h"

// Skips the intro and the main menu and starts a game with the pre-made fighter;
// a developer's build setting, 0 as the game ships.
extern int FastLaunch;
// Sets FastLaunch from the environment switch QUENDRAL_FASTLAUNCH (1 on, 0 off; unset
// or anything else leaves it as it is).
void Read_FastLaunch_Switch();

// The program's version as the main menu shows it.
extern const char* const VersionString;

// The animated values of the title sequence.
struct TIntroValues {
  double BackdropAlpha = 0, SkyAlpha = 0, BackdropY = 300, MidgroundY = 600, ForegroundY = 600;
  double StarY = 400, StarRotation = 0, StarScale = 0;
  double EmblemScale = 0.65, EmblemRotation = 60, EmblemAlpha = 0, GlowAlpha = 0;
  double NameAlpha = 0, NameScale = 0.4, PresentsAlpha = 0, TitleAlpha = 0, WhiteAlpha = 0;
};
// One frame's change of the values at t milliseconds after the title music started.
void Intro_Step(TIntroValues& v, int t);
// The pictures of the title sequence; one that failed to load is left out of the frame.
struct TIntroArt {
  plat::ImagePtr Logo, Glow, Maker, Presents, Sky, Title, Star, Foreground, Midground;
};
TIntroArt Load_Intro_Art();
// Draws one frame of the title sequence at t milliseconds with the values of that
// frame; `grey` is the star's flicker. The caller ends the frame.
void Draw_Intro_Frame(const TIntroArt& art, const TIntroValues& v, int t, int grey);

// The main menu's state, kept from its last frame so tests can read where it stands.
struct TMainMenuState {
  int State = 0;  // 0 idle, 1 the new-game transition, 2 open the editor
  int Credits = 0;
  int Hover = 0;
  int Phase = 0;
  int FireflyX = 0, FireflyY = 0, FireflyJumps = 0;
  double BackdropX = 0, ForegroundX = 0;
  double MenuAlpha = 1, NewGameScale = 1;
  int Fade = 255, LitGrey = 255;
  double Glow[5] = {0, 0, 0, 0, 0};
  int EditorRuns = 0;  // calls of the editor by this menu
};
extern TMainMenuState Menu;  // the running (or last) main menu

// The pictures and the ambience of the main menu.
struct TMenuArt {
  plat::ImagePtr Title, Buttons, Backdrop, Foreground, Firefly, Credits;
  plat::SoundPtr Night;
};
TMenuArt Load_Menu_Art();
// The menu's art loaded, and the pictures of its first frame decoded, by the title
// sequence in its pause; the next main menu takes it instead of loading its own.
// Null when there is none waiting.
extern std::shared_ptr<TMenuArt> Menu_Art_Ahead;

// The timed title sequence; returns when it ends or is skipped. Always 0.
int Intro();
// The title screen; returns 0 once a game is started or loaded; its quit choice ends
// the program. Called while a game is running (the death screen, the options window's
// exit), it does not nest: it unwinds to the main loop by TMenuRequest, and the main
// loop ends the game and runs the menu at its own level.
int Main_Menu();

// Thrown to leave the game in play for the main menu from any depth.
struct TMenuRequest {};
// True while the main loop runs a game and catches TMenuRequest.
extern bool Menu_Unwinds;
// Calls of Main_Menu running now, and the most there have been (tests of nesting).
extern int Menu_Depth;
extern int Menu_Depth_Max;
