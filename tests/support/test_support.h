// Helpers shared by the tests: scratch folders and paths into the trees.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace qtest {

// A fresh empty folder under the build tree, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string SourceDir();  // the source tree
std::string BinaryDir();  // the build tree
std::string WorkDir();    // the generated working folder (gfx.pak, sound/, music/, data/)

// What a program run through the shell left behind.
struct TRun {
  int Status = -1;  // exit status, or -1 when it did not exit normally
  std::string Out;  // standard output
  std::string Err;  // standard error
};
// Runs a shell command line in `cwd` (empty: the current folder), capturing both streams.
TRun RunCommand(const std::string& command, const std::string& cwd = "");
// Quotes a word for the shell.
std::string ShellQuote(const std::string& word);

// A run of the real program as the run tests drive it: fast launch, offscreen, silent,
// 16 ms a frame unless told, the input script run.txt of the working folder.
struct THeadless {
  int Frames = 0;
  int Seed = 1;
  int Clock = 16;                   // milliseconds a frame
  bool Shots = true;                // the script's screenshots into the output folder
  std::string State = "state.txt";  // the state report's name there ("" for none)
  std::string AudioLog;             // the audio log's name there ("" for none)
  std::string Env;                  // further VAR=value words
};
TRun Run_Headless(const TempDir& work, const TempDir& home, const TempDir& out,
                  const THeadless& run);

void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);

// Readies an in-process game without a window: an offscreen 800 x 600 screen with
// no input or script, the silent audio device with an empty play log, a fresh state
// record, and the generated pictures and sounds as the game's folders. False when the
// screen or the audio device cannot be made.
bool Start_Headless_Game();

// Drives the frames from here on by an input script, counted from 0 again, on the
// offscreen screen; after `maxFrames` frames the frame pump ends any loop that never
// returns with a quit request. False with the reason when the script is refused.
bool Drive_Script(const std::string& text, int maxFrames, std::string* error);

// Every file below a folder, by its name relative to the folder, with its bytes.
std::map<std::string, std::string> File_Tree(const std::string& folder);

// Makes `dir` a working folder for a headless run of the game: the generated pictures,
// sounds and music linked in, the pre-made fighter and every test map under "data/".
void MakePlayFolder(const std::string& dir);
// A play folder as MakePlayFolder makes it, whose data/ holds the world's maps (those of
// the generated working folder) in place of the test maps.
void Make_World_Folder(const std::string& dir);

// Input-script lines from frame `f` on (advanced past them): developer mode on (Right
// Shift + K + F9), the console opened, `command` typed and entered, developer mode off
// again, whose tint would colour the cells.
std::string Console_Lines(int& f, const std::string& command);
// One stop of a run through the world by the developer console.
struct TConsoleStop {
  std::string Name;     // the shot and the state report taken there
  std::string Command;  // the console line that takes the player there
};
// A finished run through the world by console stops, with the folders it used.
struct TConsoleRun {
  TempDir Work, Home, Out;  // the world folder, the documents folder, shots and reports
  TRun Run;
};
// The real program, fast-launched in a new world folder: at each stop developer mode
// on, the stop's console line, developer mode off again (its tint would colour the
// cells), a moment to settle with the pointer off the view, then the stop's shot and
// state report, named after it, in `Out`.
std::unique_ptr<TConsoleRun> Run_Console_Stops(const std::vector<TConsoleStop>& stops);
// A copy of the generated working folder that a test may change: "data/" copied file by
// file, the files beside it linked.
void Copy_Work_Folder(const std::string& dir);
// The value of `key` in a state report ("key: value" lines), or "" when it is absent.
std::string ReportValue(const std::string& report, const std::string& key);

// Input-script lines of a left click at (x, y): the pointer moves on `frame`, the button
// goes down `delay` frames later and comes up `hold` frames after that.
std::string Click_Lines(int frame, int x, int y, int delay = 1, int hold = 1);
// Input-script lines of key `vk` going down on `frame` and up on the next.
std::string Key_Lines(int frame, int vk);
// Input-script lines of a click on the options window's button b (1 options, 2 save,
// 3 load, 4 exit, 5 return).
std::string Options_Button_Lines(int frame, int b);
// How many pixels of the w x h rectangle at (x0, y0) of a screenshot lie within 40 of
// (r, g, b) in every channel.
int Pixels_Near(const plat::TPixmap& shot, int x0, int y0, int w, int h, int r, int g, int b);

}  // namespace qtest
