// The screens a player meets, reached by input scripts of the real program headless
// (docs/input-script.md): the gallery tool plays them for its screenshots and the
// screens' text tests play them into the recording surface.
#pragma once
#include <string>
#include <vector>

namespace qtest {

struct TScreenShot {
  std::string Name;  // also the screenshot's file name, without ".png"
  int Frame = 0;     // the frame that shows the screen
  std::string Picture;  // a generated picture that frame must show ("" none)
};

// One run of the program: the fast launch onto the world's start map or the launcher,
// the virtual clock's step, the frames it runs and its script.
struct TScreenRun {
  std::string Name;
  bool FastLaunch = true;
  int Clock = 50, Frames = 0;
  std::string Script;
  std::vector<TScreenShot> Shots;
};

// The runs, in the built working folder: from the launcher through the title, the main
// menu, the credits and the character editor into the opening; the fast launch for the
// HUD and every window, then death; each of the three endings; the level-up editor.
std::vector<TScreenRun> Screen_Runs();

}  // namespace qtest
