// The title sequence and the main menu.
#pragma once

// Skips the intro and the main menu and starts a game with the pre-made fighter;
// a developer's build setting, 0 as the game ships.
extern int FastLaunch;
// Sets FastLaunch from the environment switch QUENDRAL_FASTLAUNCH (1 on, 0 off; unset
// or anything else leaves it as it is).
void Read_FastLaunch_Switch();

// The timed title sequence; returns when it ends.
void Intro();
// The title screen; returns once a game is started or loaded; its quit choice ends the program.
void Main_Menu();
