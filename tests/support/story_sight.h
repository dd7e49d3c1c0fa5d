// What the story's player knows of the game: what the frames have shown (the view, the
// HUD, the windows and the panels), the state report's lines and the message log, and
// what he remembers of them. The player's acts and tactics (story_player.cpp,
// story_hands.cpp) choose by these, and read no more of the game than they tell: the
// hidden state (another creature's hit points where no bar shows them, the strength of
// a poison, the draws of the game) is never read here.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "creatures/entity.h"
#include "support/map_reading.h"

namespace qtest::sight {

// Notes what the frame just shown tells; once a frame, before the script reads anything.
void Watch();

// ---- the creatures the view has shown on this map
// What the screen has shown of a creature: the cell it was last seen on, whether it
// stood there or lay fallen, and whether it was seen shooting or casting from beyond a
// blow's reach.
struct TSeen {
  int Tile = -1;
  bool Standing = true;
  bool Shoots = false;
};
// In the order the screen first showed each creature.
extern std::vector<std::pair<EntityPtr, TSeen>> Seen;
bool Seen_Shooting(const EntityPtr& e);
// Foe or friend, as the screen has told the hero.
extern map_reading::TSides Sides;
// Set while the hand holds Left Shift to force a blow: the pointer then shows the attack
// shape over anyone, and tells nothing of who is a foe.
extern bool Forcing;
// The health bar last shown under the pointer over `e`, in pixels of 20 (the state
// report's `health_bar`); 20 for one whose bar has not been seen.
int Bar(const EntityPtr& e);

// ---- drops: the cells where a flare showed a new pile on this map, oldest first
extern std::vector<int> Drops;

// ---- the message log: what it has shown in this run, its lines joined in order
extern std::string Log_Text;
// The log has shown `words` since it held `since` characters.
bool Logged(const std::string& words, std::size_t since = 0);
// The log's newest `lines` lines, newest first.
std::vector<std::string> Newest_Lines(int lines);

// ---- the hour, by the day dial
// The minute of the day as the player reckons it from the dial, or -1 before any dial.
int Known_Minute();
// The hour for the log, "?" before any dial was seen.
std::string Known_Hour();

// ---- the HUD's status list, its paralysis plaque and the quick-travel panel
// The plaque over the view that tells the hero is paralysed.
bool Paralysed();
// The entries the status list under the portrait draws: the first five.
std::vector<std::string> Status_List();
// The quick-travel panel, open, lights place `n` (1..8); false while it is closed.
bool Panel_Lights(int n);

// ---- the reading window: the passages and books opened so far
std::size_t Readings();

}  // namespace qtest::sight
