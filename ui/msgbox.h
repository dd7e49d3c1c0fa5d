// The message box: the game's one modal question or notice, with one or two
// buttons, drawn over the world until the player answers.
#pragma once
#include <string>
#include <vector>

// Returns 1 or 2 for the button chosen (by click, hot key or Enter with one
// button) and 0 for Esc. "XXX" as button2 makes a box with one button.
int MSGBox(const std::string& text, const std::string& button1, const std::string& button2);

// One word of a box's text where the box draws it, in its colour.
struct TBoxWord {
  std::string Text;
  int X, Y;
  int R, G, B;
};
// Lays a box's text out in the current font: "^", "&" and "*" colour the one word
// they stand in (gold, green, pale blue), "|" starts a line, words wrap whole at
// 265 pixels from x 265, line n at y 212 + 15n.
std::vector<TBoxWord> MSGBox_Layout(const std::string& text);

// The words of every box opened since the last Reset_Box_Log, one entry a box, as the
// box draws them (tests read what a player read there); the log keeps the latest 64.
const std::vector<std::string>& Box_Log();
void Reset_Box_Log();
