#include "support/story_sight.h"

#include <algorithm>

#include "app/state_report.h"
#include "core/system.h"
#include "script/narrative.h"
#include "ui/messages.h"
#include "view/effects.h"
#include "view/hud.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/quick_travel.h"
#include "world/tile.h"

namespace qtest::sight {

using map_reading::kReach;

std::vector<std::pair<EntityPtr, TSeen>> Seen;
map_reading::TSides Sides;
bool Forcing = false;
std::vector<int> Drops;
std::string Log_Text;

namespace {

// Ordered by the first sighting, not by address: a question such as "where did I last see
// a Spire Guard" was answered differently from one run to the next, as the allocator
// placed the creatures elsewhere.
TSeen& Sighting(const EntityPtr& e) {
  for (auto& [seen, sighting] : Seen)
    if (seen == e) return sighting;
  return Seen.emplace_back(e, TSeen{}).second;
}
std::string Seen_On;  // the map those sightings were made on

void Watch_Creatures() {
  if (Seen_On != Map_Filename) {
    Seen.clear();
    Seen_On = Map_Filename;
  }
  if (!Player) return;
  for (const EntityPtr& e : Drawn_Creatures) {
    if (!e || e == Player) continue;
    TSeen& s = Sighting(e);
    s.Tile = e->Tile;
    s.Standing = map_reading::Standing(*e);
    const bool from_afar =
        e->Action == ACTION_BOW || e->Action == ACTION_RANGED || e->Action == ACTION_CAST;
    if (from_afar && Distance(Player->Tile, e->Tile) > kReach) s.Shoots = true;
  }
}

// The bars the pointer has shown, by creature, on this map.
std::vector<std::pair<EntityPtr, int>> Bars;
std::string Bars_On;

void Watch_Bar() {
  if (Bars_On != Map_Filename) {
    Bars.clear();
    Bars_On = Map_Filename;
  }
  const int width = Health_Bar_Width();
  if (width < 0 || !HL_Entity) return;
  for (auto& [e, bar] : Bars)
    if (e == HL_Entity) {
      bar = width;
      return;
    }
  Bars.emplace_back(HL_Entity, width);
}

// The game's own list of effects keeps only the latest few hundred, and a long fight's
// sparks push a drop out: the drops seen are kept here.
std::string Drops_On;

void Watch_Drops() {
  if (Drops_On != Map_Filename) {
    Drops.clear();
    Drops_On = Map_Filename;
  }
  // A frame asks for a few effects at most: the latest are enough.
  const std::vector<TEffectCall>& effects = Effect_Log();
  const std::size_t from = effects.size() > 32 ? effects.size() - 32 : 0;
  for (std::size_t i = from; i < effects.size(); ++i) {
    const TEffectCall& e = effects[i];
    if (e.Kind != "Flare" || !Tile_In_Map(e.Tile)) continue;
    const int code = Map_Tile[e.Tile].Tile_Code;
    if (code != TC_ITEM && code != TC_LOOT) continue;
    if (std::find(Drops.begin(), Drops.end(), e.Tile) == Drops.end()) Drops.push_back(e.Tile);
  }
}

// A line the log wraps keeps its blank at the break, the last line of a message has a
// blank put after it.
TextLinePtr Log_Newest;  // the newest line already taken into Log_Text

void Watch_Log() {
  std::vector<const TTextLine*> fresh;
  for (const TextLinePtr& line : Message_List) {
    if (line == Log_Newest) break;
    if (line) fresh.push_back(line.get());
  }
  if (!Message_List.empty()) Log_Newest = Message_List.front();
  for (auto l = fresh.rbegin(); l != fresh.rend(); ++l) {
    Log_Text += (*l)->TextLine;
    if (Log_Text.empty() || Log_Text.back() != ' ') Log_Text += ' ';
  }
}

// Where the frame draws no dial (indoors), the dial last seen and the turns spent since.
// The dial moves a degree every four minutes, so the turn it moves on tells the minute.
int Dial_Minute = -1;  // the minute of the day the reckoning starts from, -1 before a dial
int Dial_Turns = 0;    // the turns played at that minute

void Watch_Clock() {
  if (!Player || Sys.STAGE == 0) return;
  const float angle = Day_Dial_Angle();
  if (angle < 0) return;
  // The reckoning agrees with the dial: it holds.
  if (Known_Minute() >= 0 && Known_Minute() / 4 == int(angle)) return;
  Dial_Minute = int(angle) * 4;
  Dial_Turns = Sys.TGTurns;
}

}  // namespace

void Watch() {
  Watch_Creatures();
  Sides.Watch(Forcing);
  Watch_Bar();
  Watch_Drops();
  Watch_Log();
  Watch_Clock();
}

bool Seen_Shooting(const EntityPtr& e) {
  const auto it = std::find_if(Seen.begin(), Seen.end(),
                               [&e](const auto& sighting) { return sighting.first == e; });
  return it != Seen.end() && it->second.Shoots;
}

int Bar(const EntityPtr& e) {
  if (Bars_On != Map_Filename) return 20;
  for (const auto& [who, bar] : Bars)
    if (who == e) return bar;
  return 20;
}

bool Logged(const std::string& words, std::size_t since) {
  return Log_Text.find(words, since) != std::string::npos;
}

std::vector<std::string> Newest_Lines(int lines) {
  std::vector<std::string> out;
  for (const TextLinePtr& l : Message_List) {
    if (int(out.size()) >= lines) break;
    if (l) out.push_back(l->TextLine);
  }
  return out;
}

int Known_Minute() {
  if (Dial_Minute < 0) return -1;
  return (Dial_Minute + std::max(0, Sys.TGTurns - Dial_Turns)) % 1440;
}

std::string Known_Hour() {
  const int m = Known_Minute();
  return m < 0 ? "?" : std::to_string(m / 60);
}

std::vector<std::string> Status_List() {
  // The list under the portrait draws five entries; the rest are not shown.
  constexpr std::size_t kShown = 5;
  std::vector<std::string> entries = Status_Entries(*Player);
  if (entries.size() > kShown) entries.resize(kShown);
  return entries;
}

bool Paralysed() {
  // What the HUD draws its plaque by.
  return Player && Player->Effect[EFFECT_PARALYZED] != 0;
}

bool Panel_Lights(int n) {
  const std::vector<std::string> open = Open_Windows();
  if (std::find(open.begin(), open.end(), "quick_travel") == open.end()) return false;
  return Stone_Found(n);
}

std::size_t Readings() {
  return Reading_Log().size();
}

}  // namespace qtest::sight
