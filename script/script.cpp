#include "script/script.h"

#include <sstream>

#include "core/system.h"
#include "creatures/entity.h"
#include "platform/graphics.h"
#include "resources/archives.h"
#include "world/level.h"

namespace {
std::vector<TScriptCall> Log;

// One command of a line: its keyword and the rest.
void Run_Command(const std::string& command) {
  std::istringstream in(command);
  std::string keyword, key;
  in >> keyword >> key;
  if (keyword == "map" && !key.empty()) {
    plat::ImagePtr plaque = plat::LoadImage(GFXpath + "loading_plaque.png");
    if (plaque) plat::DrawImage(plaque, float(285 - plat::ImageWidth(plaque) / 2), 80.0f);
    Sys.Xflip();
    // Guard: looking round again after a failed load would run the same script that
    // asked for the load, over and over.
    if (Load_Dungeon_Level(key, 0) == 1 && Player) Player->AreaCheck();
  } else if (keyword == "map_port" && !key.empty()) {
    Load_Dungeon_Level(key, 1);
  }
}
}  // namespace

// Stand-in until the interpreter lands: lines are recorded, and of the commands only
// the map changes are carried out.
int Parse_Script(const std::string& script, int tile, int slot, int allowNarrative) {
  // Only the recent lines are kept: the log is for looking back, not a history.
  if (Log.size() >= 256) Log.erase(Log.begin());
  Log.push_back({script, tile, slot, allowNarrative});
  std::size_t start = 0;
  while (start <= script.size()) {
    const std::size_t end = script.find(';', start);
    Run_Command(script.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 0;
}

const std::vector<TScriptCall>& Script_Log() {
  return Log;
}

void Reset_Script_Log() {
  Log.clear();
}
