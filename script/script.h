// The event-script language carried by items, map objects, creatures and texts.
#pragma once
#include <string>
#include <vector>

// Runs one script line at map cell `tile` (slot: the inventory slot it came from, 0
// none; allowNarrative 1 lets it show narrative texts). Always 0.
int Parse_Script(const std::string& script, int tile, int slot, int allowNarrative);

// The lines run so far, oldest first (tests of callers while the interpreter is a
// stand-in); cleared by Reset_Script_Log.
struct TScriptCall {
  std::string Script;
  int Tile = 0, Slot = 0, AllowNarrative = 0;
};
const std::vector<TScriptCall>& Script_Log();
void Reset_Script_Log();
