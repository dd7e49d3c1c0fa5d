// The character editor: a new character (mode 1) or the points of a level-up (mode 2).
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/graphics.h"

// Runs the editor until the player finishes or aborts; the result is in Player and
// Sys.Game_Prepared (mode 1). Always 0.
int Character_Creator(int mode);

// The state of one run of the editor, fresh at every call.
struct TEditor {
  int Mode = 1;
  int Hotspot = 0;
  std::string HintText;
  int HoverSkillRight = 0, HoverSkillLeft = 0;
  int SkillTop = 1, KnownTop = 1;
  std::array<int, 25> KnownList{};
  int KnownCount = 0;
  std::array<int, 25> SkillStart{};
  std::array<int, 25> SkillAdded{};
  std::array<int, 9> AttShown{};  // 1..8
  int GrantedSkill = 0, AppliedGrantedSkill = 0;
  std::string AppliedOrigin;
  int Rolling = 1;
  float DiceInterval = 1.0f;
  int DiceStart = 0;
  int DiceSteps = 0;
  int HelpOn = 0;
  double HelpAlpha = 0;
  int ExitState = 0;
  int SparkX = 0, SparkY = 0;
  int CaretTime = 0, CaretOn = 0;
  std::string MessageText;
  std::string PresetFile;
  int LastScroll = 0;
  std::string HeaderText;
  float HeaderDrop = 50.0f, ShadeAlpha = 0.0f;
  int LevelsGained = 0;
  int CustomPortrait = 0;
  std::string Hint;  // the hint line of the frame
  int HintR = 255, HintG = 255, HintB = 255;
  plat::ImagePtr PortraitImage;
  plat::ChannelPtr MusicChannel, ThunderChannel;
};
extern TEditor Editor;  // the running (or last) editor

// Origins, axioms and classes in the order of their rows.
extern const char* const Editor_Origins[6];  // 1..5
extern const char* const Editor_Axioms[6];   // 1..5
extern const char* const Editor_Classes[6];  // 1..5
// The skill each class grants (0 for none).
int Class_Skill(const std::string& cls);

// The 33 help texts of the panel's areas (1..33) and the 24 skill descriptions (1..24),
// with their colour markers.
extern const char* const Panel_Help[34];
extern const char* const Skill_Help[25];

// The panel area (1..33) holding panel point (mx, my), 0 for none.
int Editor_Hotspot(int mx, int my);

// The steps of the editor, each on Editor and Player.
void Editor_Dice_Step();                 // one step of the dice animation
void Editor_Update_Class_Skill();        // the class skill follows GrantedSkill
void Editor_Update_Origin();             // the origin bonus follows Player.Origin
void Editor_Choose(int hotspot);         // a click on choice row 1..15
void Editor_New_Roll();                  // a click on the dice
void Editor_Attribute(int i, int plus);  // an attribute button; plus 1 or 0
void Editor_Buy_Skill(int s);            // a left click on the list of all skills
void Editor_Raise_Known(int s);          // a left click on the list of known skills
void Editor_Take_Back(int s);            // a right click on a skill
void Editor_Name_Char(int c);            // a typed character (mode 1)
void Editor_Exit_Checks();               // ExitState 1: the checks, in their order
void Editor_Choose_Hint();               // the hint line and its colour
// The gains of hit and mana points for the levels gained, by class.
std::pair<int, int> Level_Gains(const std::string& cls, int levels);

// A help text laid out: each word with its place and colour, lines wrapped at 580
// pixels from x 110, line n at y 421 + 16n (in the current font).
struct THelpWord {
  std::string Text;
  int X, Y, R, G, B;
};
std::vector<THelpWord> Help_Layout(const std::string& text);
