// The story's checks: every script line the content carries, the dialogue trees, the
// narrative, book and journal texts, and the story as a whole (givers and finishers,
// the goblin keys, the endings).
#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/text_tables.h"
#include "script/story_text.h"
#include "script/tree.h"
#include "tools/contentcheck/report.h"

namespace cc {

// The narrative and book texts and the dialogue trees, read from a folder or from the
// files compiled into the game.
struct TStoryFiles {
  std::string narrativeName = "narrative.txt", booksName = "books.txt";
  bool haveNarratives = false, haveBooks = false;
  std::vector<TStoryEntry> narratives, books;
  std::map<int, std::vector<TBranch>> trees;  // by speaker ID; only trees that read whole
  std::string treeDir;                        // prefix of tree names in reports
};
// The IDs that have a tree: 51 to 96 but 60, 78 and 84.
const std::vector<int>& Tree_Ids();
// `dir` empty: the embedded files. Files that are missing or do not read are reported.
TStoryFiles Load_Story_Files(const std::string& dir, TReport& report);

// What script references are checked against.
struct TLintContext {
  std::set<std::string> items;      // item sheet names
  std::set<std::string> maps;       // map keys; empty: map keys are not checked
  std::set<int> creatures;          // creature IDs; empty: not checked
  std::set<int> narratives, books;  // entry numbers
  bool checkTexts = true;           // narrative and book numbers are checked
};
enum class TScriptPlace { Item, Record, Portal, Creature, Tree, Narrative, Book };

// One line: known keywords with their arguments, at most 49 tokens, balanced
// parentheses, references that exist, no writes to the quests the program keeps, nothing
// after an event that always ends the line, no narrative from a portal.
void Lint_Script(const std::string& file, int row, const std::string& owner,
                 const std::string& line, TScriptPlace place, const TLintContext& ctx,
                 TReport& report);
// Every line of the sheet, the maps, the creatures on them, the trees and the texts.
void Lint_All_Scripts(const std::string& sheetFile, const std::vector<TMapFile>& maps,
                      const TStoryFiles& story, const TLintContext& ctx, TReport& report);

// The trees: all 43 present and whole, both entries, at most five responses offered at
// once under any states of their filters, no reachable statement without a way on, and
// the hooks the program calls.
void Check_Trees(const TStoryFiles& story, TReport& report);

// The journal (quests 1 to QUEST_TOTAL): each text starts with its fixed opening and
// is 70 to 279 characters; `journalName` names it in reports.
void Check_Journal(const std::string& journalName,
                   const std::array<std::string, QUEST_TOTAL + 1>& texts, TReport& report);
// Narrative and book entries wrap to at most 199 rows, the entries the program names
// exist, and the skill books of the sheet teach 30 to 44 one to one.
void Check_Story_Texts(const std::string& sheetFile, const TStoryFiles& story, TReport& report);

// The story as a whole, over every script: each quest with a journal text is given and
// finished somewhere, each goblin key has exactly one source, each ending can be reached.
// Needs the whole world: run it only once every world map is built.
void Check_Story(const std::array<std::string, QUEST_TOTAL + 1>& journal,
                 const std::string& sheetFile, const std::vector<TMapFile>& maps,
                 const TStoryFiles& story, TReport& report);
// The fifteen map keys of the world.
const std::vector<std::string>& World_Map_Keys();

// All of the above over the game's own story files, the world maps of workDir/data
// and the creature table's text.
void Check_Story_Content(const std::string& workDir, const std::string& sheetFile,
                         const std::string& creatureTable, const std::vector<TMapFile>& maps,
                         TReport& report);

}  // namespace cc
