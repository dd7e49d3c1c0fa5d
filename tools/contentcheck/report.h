// The checker's findings: one line per broken rule, naming the file, the row or
// line, and the rule.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "world/mapfile.h"

namespace cc {

class TReport {
 public:
  // A rule broken at a row (or line) of a file; row 0 for the file as a whole.
  void Fail(const std::string& file, int row, const std::string& rule);
  int Failures() const { return int(lines_.size()); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// `s` without the white space at either end.
std::string Trim(const std::string& s);

// The item sheet as text: its raw lines (CR dropped) and whether each ended in CR LF.
struct TSheetText {
  std::string file;  // the name reports use
  std::vector<std::string> lines;
  bool crlf = true;
  bool blankEnd = false;
};

// A map read through the game's loader.
struct TMapFile {
  std::string path;  // of its ".map" file
  std::string key;
  TMapData data;
};
// Every map of workDir/data and of each of mapDirs; a map that does not load is reported.
std::vector<TMapFile> Load_Maps(const std::string& workDir, const std::vector<std::string>& mapDirs,
                                TReport& report);

// Checks the loaded item sheet (Master_Item) and its text.
void Check_Item_Sheet(const TSheetText& text, TReport& report);
// Checks that the sounds and pictures the item scripts name are in the working folder.
void Check_Item_Media(const std::string& sheetFile, const std::string& workDir, TReport& report);
// Checks that every item a map's containers or scripts, or an item's script, names is a
// row of the loaded sheet.
void Check_Item_Names(const std::vector<TMapFile>& maps, TReport& report);
// Checks the creature table text (`file` names it in reports), the IDs that the maps
// ask for, and the sheets of workDir/gfx.pak.
void Check_Creatures(const std::string& file, const std::string& text, const std::string& workDir,
                     const std::vector<TMapFile>& maps, TReport& report);
// Checks that every script line of the item sheet and the maps keeps to 49 tokens.
void Check_Script_Lines(const std::string& sheetFile, const std::vector<TMapFile>& maps,
                        TReport& report);

// Checks the maps: the rules of every map file over all of them, the world's own rules
// (the cells the game looks up, quick travel, portals, pads, edges, where creatures
// stand) over the maps of workDir/data. `creatureText` is the creature table.
// `entries`, when given, receives each world map's entry cells by key: its start, and
// where every way onto it (an edge, a portal, quick travel) lands.
using TEntries = std::map<std::string, std::vector<int>>;
void Check_Maps(const std::string& workDir, const std::vector<TMapFile>& maps,
                const std::string& creatureText, TReport& report, TEntries* entries = nullptr);

// Walks a world map with the player's step rule from its entry cells (its start and
// every arrival onto it): a shut door must part the cells round it unless marked
// decorative, and every object record must stand on or beside a reached cell.
void Check_Walking(const TMapFile& m, const std::vector<int>& entries, TReport& report);
// The cells a player reaches by steps from `entries` (and from where the map's own
// scripts put him), doors and the barriers scripts take away walked as open.
std::vector<char> Player_Reach(const TMapData& data, const std::vector<int>& entries);

// What a player sees on the world's maps (those of workDir/data, by the pictures of
// workDir/gfx.pak): no creature, nor any cell within two steps of one that wanders (by
// the creature table `creatureText`), and no road cell is half hidden or more by the
// pictures drawn in front of it; and where a road parts, a signpost stands within
// three cells. On the outdoor maps together the hero may be wholly hidden on at most
// kNothingHiddenBudget walkable cells, four fifths hidden or more on at most
// kMostHiddenBudget, and half hidden on at most kStreetHalfHiddenBudget street cells and
// wholly on at most kStreetNothingHiddenBudget; `table`, when given, receives how much each
// outdoor map hides him and the doorways that hide a figure, and `cells` each walkable cell
// of theirs that hides half of him or more, as "KEY CELL PERCENT COVER" (COVER: the cell
// whose pictures hide most of him).
// Whoever stands in a doorway or just behind a door shows at least half, on every map.
// An opening in a wall running down the screen hides whoever stands in it behind the
// wall's next piece, which has no low form (the object and wall-decal strips have no
// frame left for one), so a house is entered through its low front wall.
constexpr int kNothingHiddenBudget = 335;
constexpr int kStreetHalfHiddenBudget = 46;
// A street leads the player on: he never vanishes wholly while following one.
constexpr int kStreetNothingHiddenBudget = 0;
// Trees, roofs and walls open enough that a head and shoulders show from most cells
// behind them, without closing more of the ground.
constexpr int kMostHiddenBudget = 1000;
// Behind a house's back, where a player reaches (by `entries`, the maps' entry cells),
// its roof and walls never hide him wholly: a house backs onto a lane a cell clear of
// its roof's back row, or onto ground nobody reaches.
constexpr int kBehindBuildingBudget = 0;
// Nor does anything else standing on its own where a player reaches: a pillar, a post or
// a stone stands clear of the ground behind it, or backs onto ground nobody walks. Leaves
// (trees and undergrowth) are the forest's, held by the budgets above; the land's own
// faces, cliffs and rock, are only counted.
constexpr int kBehindStandingBudget = 0;
void Check_World_Sight(const std::string& workDir, const std::vector<TMapFile>& maps,
                       const std::string& creatureText, const TEntries* entries, TReport& report,
                       std::vector<std::string>* table = nullptr,
                       std::vector<std::string>* cells = nullptr);

// A line of the list of the story's places: where the story sends the player
// ("story", a cell of an outdoor map) or another place a signpost names ("place", a
// cell or the way off one side of the map).
struct TPlace {
  int line = 0;
  std::string kind;  // "story" or "place"
  std::string map;
  int cell = -1;                    // or
  int side = -1;                    // 0 north, 1 east, 2 south, 3 west
  std::vector<std::string> names;   // as the signposts write them
  std::vector<std::string> within;  // larger places a signpost may name instead
  std::string note;                 // what it is, for reports
};
// A step of the story as its journal text leads to it: quest `quest`'s text must say
// where the first of `targets` lies, by a compass word from another place of the list.
struct TJournalStep {
  int line = 0;
  int quest = 0;
  std::vector<std::string> targets;  // names of places of the list
  std::string note;
};
// Reads the list: `KIND MAP WHERE NAME[; NAME...] [-- NOTE]` and
// `journal QUEST NAME[; NAME...] [-- NOTE]` (into `steps` when given), `#` comments; a
// line that does not read is reported and left out.
std::vector<TPlace> Read_Places(const std::string& file, const std::string& text, TReport& report,
                                std::vector<TJournalStep>* steps = nullptr);
// The story's places on the world's maps (those of workDir/data): each story place is
// joined to every way onto its map (its edges, its start, its Wayfarer's Stones) and to
// every other story place of it by a made way that ends within three cells of it,
// with a signpost naming it where the way parts; and every arm of every signpost points
// on screen toward each place it names (within a direction and a half); and each story
// step's journal text says where its place lies, "DIRECTION of PLACE", by another place
// of the list and a direction that holds on the world's map (within a direction and a
// half, the maps laid side by side as their edges join them). `ways`: where
// to add how long the made way to each place is from each way onto its map, from each
// other place of it and from its Wayfarer's Stones.
void Check_Places(const std::string& placesFile, const std::string& workDir,
                  const std::vector<TMapFile>& maps, TReport& report,
                  std::vector<std::string>* ways = nullptr);
// Where two grounds meet on a world map (workDir/data), every edge between them carries
// a seam of one of them on one side, but for the few each map's budget allows.
void Check_Ground_Seams(const std::string& workDir, const std::vector<TMapFile>& maps,
                        TReport& report);
// Checks that on the world's outdoor maps no two grounds meet along a straight line
// longer than straight_edges.h allows, unless a wall, a fence, a building or rock runs
// along it; `lines`, when given, gets the number of such lines of each map and each line.
void Check_Straight_Edges(const std::string& workDir, const std::vector<TMapFile>& maps,
                          TReport& report, std::vector<std::string>* lines = nullptr);

// Checks the five pre-made characters under workDir/data.
void Check_Premades(const std::string& workDir, TReport& report);
// Checks that the weakest character of each class can use its start kit, with what the
// start chest of workDir/data's map "35" holds beside it.
void Check_Kits(const std::string& workDir, const std::vector<TMapFile>& maps, TReport& report);

}  // namespace cc
