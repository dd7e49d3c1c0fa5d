// The message log: every subsystem reports refusals, results and notices through
// Add_Message, which wraps them into lines of the log window's width. Also the
// playing tips shown on F1 and the potion descriptions of the trade window.
#pragma once
#include <list>
#include <memory>
#include <string>

// Message styles (the colour of the line).
enum : int {
  MSG_YELLOW = 1,  // refusals and warnings
  MSG_RED = 2,     // harm, failed saves, lost effects
  MSG_BLUE = 3,    // spell and magic effects, gains
  MSG_GREEN = 4,   // successes and information
  MSG_WHITE = 5,   // ordinary narration and script messages
};

// One line of the log.
class TTextLine {
 public:
  std::string TextLine;  // the text of the line, trailing blanks kept
  int style = 0;         // MSG_* style
};
using TextLinePtr = std::shared_ptr<TTextLine>;

constexpr int MESSAGE_LOG_LINES = 30;    // lines kept; older ones drop off
constexpr int MESSAGE_LINE_HEIGHT = 14;  // pixels per line of the log
constexpr int MESSAGE_LINE_WIDTH = 545;  // widest line in GameFont pixels
constexpr int MESSAGE_SCROLL_MAX = MESSAGE_LOG_LINES * MESSAGE_LINE_HEIGHT;  // 420

extern std::list<TextLinePtr> Message_List;  // the log, newest line first
extern int Message_Scroller;                 // pixel offset of the drawn lines (0..420)
extern int MSG_WINDOW_HANDLE;                // scroll position chosen by the player (0..420)

// Adds a message to the front of the log, wrapped at 545 pixels of GameFont.
void Add_Message(const std::string& text, int style);
// Empties the log and its scroll state (new or loaded game, tests).
void Reset_Messages();

constexpr int TIP_COUNT = 20;
// Tip n (1..20) in message-box markup; "" outside.
const std::string& Tip_Text(int n);
// Shows the playing tips one after another in a message box until "Exit".
void Display_Tip();
// Writes a potion's heading and its fixed description (or the unknown-potion text).
void Show_Potion_Description(const std::string& name);
