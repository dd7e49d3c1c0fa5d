/*
 * Runs event scripts: a line is cut into tokens, and each keyword found in Keyword_Table calls its
 * command with the shared TScriptRun. The commands take their arguments from that same run through
 * Text and Number, which move Pos along, so the main loop resumes right after the last argument
 * read. Scripts can start further scripts, and Depth counts how many are under way.
 */
#include "script/script.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "creatures/entity.h"
#include "items/inventory.h"
#include "script/script_run.h"
#include "ui/messages.h"
#include "world/tile.h"

namespace {
std::vector<TScriptCall> Log;
int Depth = 0;

struct TKeyword {
  const char* Name;
  TScriptCommand Run;
};

#define QUENDRAL_KEYWORD_ROW(name) {#name, &script_cmd::name},
// Name and function come from the same list entry, so the two cannot drift apart. Tokens outside
// parentheses are lower-cased, so a name with capitals would match only when written in
// parentheses.
const TKeyword Keyword_Table[] = {QUENDRAL_SCRIPT_KEYWORDS(QUENDRAL_KEYWORD_ROW)};
#undef QUENDRAL_KEYWORD_ROW

// Keeps the nesting count right however a line ends (a quit unwinds through it).
class TDepth {
 public:
  TDepth() { ++Depth; }
  ~TDepth() { --Depth; }
  TDepth(const TDepth&) = delete;
  TDepth& operator=(const TDepth&) = delete;
};
}  // namespace

std::vector<std::string> Tokenize_Script(const std::string& line) {
  std::vector<std::string> tokens;
  std::string current;
  bool verbatim = false;
  // For example "Abc (Old Key) 3;" gives "abc", "Old Key", "3" and a last empty token.
  for (const char c : line) {
    if (c == '(') {
      verbatim = true;
      if (!current.empty()) tokens.push_back(std::move(current));
      // A moved-from string has no guaranteed content, so it is cleared before reuse.
      current.clear();
    } else if (c == ')') {
      // Closing does not end the token: text that follows without a blank joins it, so "(Ab)Cd"
      // becomes "Abcd".
      verbatim = false;
    } else if (verbatim) {
      current += c;
    } else if (c == ' ' || c == ';') {
      if (!current.empty()) tokens.push_back(std::move(current));
      current.clear();
    } else {
      current += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  tokens.push_back(std::move(current));
  return tokens;
}

const std::vector<std::string>& Script_Keywords() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const TKeyword& k : Keyword_Table) v.push_back(k.Name);
    return v;
  }();
  return names;
}

std::string TScriptRun::Text() {
  // Pos stands on the last token used, so it steps first. A missing argument reads as empty text,
  // and Number makes that 0.
  ++Pos;
  return Pos >= 1 && Pos <= Count ? Tok[Pos] : std::string();
}

int TScriptRun::Number() {
  return Script_Number(Text());
}

bool Script_Check(const TScriptRun&, const std::string& keyword, int n, int low, int high) {
  if (n >= low && n <= high) return true;
  Add_Message("Script: " + keyword + " " + std::to_string(n) + " is out of range.", MSG_RED);
  return false;
}

bool Script_Check_Tile(const TScriptRun& run, const std::string& keyword, int tile) {
  return Script_Check(run, keyword, tile, 0, MAP_CELLS - 1);
}

int Parse_Script(const std::string& script, int tile, int slot, int allowNarrative) {
  // Only the recent lines are kept: the log is for looking back, not a history.
  if (Log.size() >= 256) Log.erase(Log.begin());
  // Logged before the depth test, so refused lines appear here too.
  Log.push_back({script, tile, slot, allowNarrative});

  // Guard: a trigger whose line looks round again (areacheck) would run itself until
  // the stack overflows.
  if (Depth >= SCRIPT_MAX_DEPTH) {
    Add_Message("Script Error!", MSG_RED);
    return 0;
  }
  const TDepth depth;

  std::string line = script;
  if (line.empty() && tile != 0 && Tile_In_Map(tile)) {
    if (const TTInfoPtr rec = TTInfo::Get(tile)) line = rec->Script;
  }
  // Guard: the slot comes from callers and the console; only a real slot is read.
  if (script.empty() && slot >= 1 && slot < INVENTORY_SLOTS && Player_Inventory[slot])
    line = Player_Inventory[slot]->Script;
  if (line.empty()) {
    Add_Message("Script Error!", MSG_RED);
    return 0;
  }

  TScriptRun run;
  // A filler at index 0 lets the real tokens run from 1 to Count, with Pos starting before them.
  run.Tok.push_back(std::string());
  for (std::string& t : Tokenize_Script(line)) run.Tok.push_back(std::move(t));
  run.Count = static_cast<int>(run.Tok.size()) - 1;
  run.Tile = tile;
  run.Slot = slot;
  run.AllowNarrative = allowNarrative;

  while (true) {
    ++run.Pos;
    const std::string& token = run.Tok[run.Pos];
    const TKeyword* found = nullptr;
    for (const TKeyword& k : Keyword_Table) {
      if (token == k.Name) {
        found = &k;
        break;
      }
    }
    if (found) {
      found->Run(run);
      if (run.Ended) return 0;
    } else {
      // Only this one token is skipped, so the arguments of a misspelled keyword are then tried as
      // keywords themselves.
      Add_Message("Did Not Find Script Keyword: " + token, MSG_RED);
    }
    // Checked after each command, since missing arguments can push Pos beyond Count and the next
    // read of Tok would leave the table.
    if (run.Pos >= run.Count) return 0;
  }
}

const std::vector<TScriptCall>& Script_Log() {
  return Log;
}

void Reset_Script_Log() {
  Log.clear();
}
