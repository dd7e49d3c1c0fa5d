#include "script/script.h"

namespace {
std::vector<TScriptCall> Log;
}

// Stand-in until the interpreter lands: lines are recorded, not run.
int Parse_Script(const std::string& script, int tile, int slot, int allowNarrative) {
  // Only the recent lines are kept: the log is for looking back, not a history.
  if (Log.size() >= 256) Log.erase(Log.begin());
  Log.push_back({script, tile, slot, allowNarrative});
  return 0;
}

const std::vector<TScriptCall>& Script_Log() {
  return Log;
}

void Reset_Script_Log() {
  Log.clear();
}
