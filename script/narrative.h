// Narrative and book texts: a short narrative goes into the message log, a long one
// or any book opens the modal reading window with its pages.
#pragma once
#include <string>
#include <vector>

// The kinds and windows `Narrative` takes.
enum : int { NARR_STORY = 0, NARR_BOOK = 1 };
enum : int { NWIN_AUTO = 0, NWIN_NOTE = 1, NWIN_BIG = 2 };

// Narrative passages longer than this open the reading window instead of the log.
constexpr int NARRATIVE_LOG_MAX = 600;

// Shows entry `number` of the narrative texts (kind 0, once per game, with the
// narration sound) or the books (kind 1, every time) in window 0 (the log for a short
// text, else the big window), 1 (the note sheet) or 2 (the big window with its
// shadow); returns when the reading window has closed and the entry's script part
// has run. Always 0.
int Narrative(int number, int kind, int window);

// The reading window's pages as they were shown, one record each time what a page
// shows changes (tests); cleared by Reset_Reading_Log.
struct TReadingFrame {
  std::string Image;              // "Big_Text_Window.png" or "Note_Sheet.png"
  bool Shadow = false;            // the soft window shadow is drawn
  int Page = 1, Pages = 1;        // page shown and page count
  std::string Label;              // "MORE" or "OK"
  bool Pressed = false;           // the button is drawn pressed
  std::string Counter;            // "p of n", empty with one page
  std::vector<std::string> Rows;  // the page's 21 rows
};
const std::vector<TReadingFrame>& Reading_Log();
void Reset_Reading_Log();
