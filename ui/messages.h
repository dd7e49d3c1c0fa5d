// The message log: every subsystem reports refusals, results and notices through
// Add_Message. For now the log keeps each message as one line; wrapping to the log
// window's width comes with the window that draws it.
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
  std::string TextLine;  // the text of the line
  int style = 0;         // MSG_* style
};
using TextLinePtr = std::shared_ptr<TTextLine>;

constexpr int MESSAGE_LOG_LINES = 30;  // lines kept; older ones drop off

extern std::list<TextLinePtr> Message_List;  // the log, newest line first
extern int Message_Scroller;                 // pixel offset of the drawn lines
extern int MSG_WINDOW_HANDLE;                // scroll position chosen by the player

// Adds a message to the front of the log.
void Add_Message(const std::string& text, int style);
// Empties the log and its scroll state (new or loaded game, tests).
void Reset_Messages();
