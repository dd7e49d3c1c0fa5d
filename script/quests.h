// Quest progress kept in Sys.Quest, and the quest journal.
#pragma once
#include <string>
#include <vector>

// States of Sys.Quest[q].
enum : int {
  QUEST_NOT_GIVEN = 0,
  QUEST_ACTIVE = 1,  // given; the only state the journal lists
  QUEST_DONE = 9,
  QUEST_REMOVED = -1,  // can no longer be finished
};

// Gives quest q (only one not given yet): the journal button glows, the quest
// notice, sound and message. Always 0.
int TriggerQuest(int q);
// Finishes quest q and pays its experience: in full with the quest's text once it
// was given (removed ones too), half with a plain notice when never given, nothing
// when already finished. Always 0.
int FinishQuest(int q);
// The modal journal of the quests in progress, page by page. Always 0.
int Quest_Journal();

// 1 while the journal is open.
extern int GUI_Journal;

// The texts of the quests the journal lists, in its order.
std::vector<std::string> Journal_Entries();
// The journal's lines for the quests now given, wrapped in GameFont, one empty line
// between entries (needs the font).
std::vector<std::string> Journal_Lines();
constexpr int JOURNAL_ROWS = 22;  // rows a page holds
