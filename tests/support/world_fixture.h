// A fresh world for tests of maps, creatures and walking: empty grid and lists, a
// player standing on a cell, clean logs and caches.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "world/mapfile.h"

class TEntity;

namespace qtest {

// Empties the grid, the object, creature and effect lists, the logs and the sound
// cache; makes a new ready player on `player_tile`; points the image path at the
// generated pictures of the build.
void Reset_World(int player_tile = 5050);

// A walking creature made by hand (no table): 15 frames, ready, on `tile`, listed
// in Entity_List and marked on its cell.
std::shared_ptr<TEntity> Hand_Made_Creature(int tile, bool flying = false);

// Blocks every neighbour of `tile` with a wall except direction `open` (0: none).
void Wall_In(int tile, int open);

// The headless game with a drawn screen on a fresh world: the test font, the common
// sounds, the pointer, no windows, the map hooks and an empty inventory, the player on
// cell 0. False when the headless game cannot start.
bool Start_Drawn_World();

// Undoes Start_Drawn_World and whatever a test's frames left: creatures, windows, the
// pointer, the font, the input script and the screen.
void End_Drawn_World();

// The game's own view on the offscreen surface: a fresh world, no sound, the map hooks,
// the pictures the game loads at start-up and an empty inventory. False when the
// surface or the pictures cannot be had.
bool Start_Game_View();

// Undoes Start_Game_View: no creatures, player or pointer, and no surface.
void End_Game_View();

// Where a cell is drawn in the view (the top-left of its ground diamond's box) while
// the player stands still on `player_cell`; the view's handle is left as it was.
void Cell_In_View(int cell, int player_cell, int& x, int& y);

// The view as a still game draws it: the window of cells down to row `rend_ymax`, no
// scroll under way, the map in its own colours and the pointer off the screen.
void Still_View(int rend_ymax = 43);

// Builds the map source `text` with mapc in `dir` and loads the map `key` it names from
// there; the test fails with mapc's words when it does not build.
void Build_Map_Source(const std::string& text, const std::string& dir, const std::string& key,
                      TMapData& out);

// Calls `each` with every map built into the generated working folder's "data/", by its
// key; a map that does not load fails the test. The number of maps visited.
int For_Each_Built_Map(
    const std::function<void(const std::string& key, const TMapData& map)>& each);

// A scratch working folder for map loads: "data/" holds the test maps built by mapc
// (and whatever a test writes there), SavePath points at a save folder with an empty
// "tmp/". The process works in it while the object lives.
class TScratchGame {
 public:
  TScratchGame();
  ~TScratchGame();
  TScratchGame(const TScratchGame&) = delete;
  TScratchGame& operator=(const TScratchGame&) = delete;
  const std::string& Path() const { return root_; }
  std::string Data(const std::string& name) const { return root_ + "/data/" + name; }
  std::string Tmp(const std::string& name) const { return root_ + "/save/tmp/" + name; }

 private:
  std::string root_;
  std::string old_cwd_;
  std::string old_save_;
};

}  // namespace qtest
