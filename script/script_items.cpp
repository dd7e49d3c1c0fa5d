/*
 * Finds clear map cells for scripted events, turns a cell into an item or loot pile, and looks
 * after single inventory slots and the held item. The searches return a cell number, with 0
 * meaning none, and change nothing. Script_Make_Pile writes to its cell without testing it, so a
 * caller that must not overwrite an object looks for a clear cell first.
 */
#include "script/script_items.h"

#include <array>
#include <climits>

#include "items/inventory.h"
#include "items/item.h"
#include "world/geometry.h"
#include "world/tile.h"

namespace {
struct TStep {
  int DX, DY;
};
// North, north-east, east, south-east, south, south-west, west, north-west, led by
// the cell itself, by the parity of the row.
constexpr std::array<TStep, 9> Odd_Row = {
    {{0, 0}, {0, -2}, {1, -1}, {1, 0}, {1, 1}, {0, 2}, {0, 1}, {-1, 0}, {0, -1}}};
// Rows are staggered, with odd ones further right, so the diagonal steps depend on parity. From
// column 5, north-east is column 6, row 2 when starting on row 3, but column 5, row 3 when
// starting on row 4.
constexpr std::array<TStep, 9> Even_Row = {
    {{0, 0}, {0, -2}, {0, -1}, {1, 0}, {0, 1}, {0, 2}, {-1, 1}, {-1, 0}, {-1, -1}}};

bool Clear(int tile, bool test_barrier) {
  const TTile& c = Map_Tile[tile];
  return c.Obj == 0 && c.Tile_Code == 0 && (!test_barrier || c.Barrier == 0);
}
}  // namespace

std::shared_ptr<TItem> Script_Forge(const std::string& name) {
  if (name.empty()) return nullptr;
  return TItem::Forge_Item(name, 0);
}

void Script_Make_Pile(int tile, const std::string& name, bool loot) {
  auto rec = std::make_shared<TTInfo>();
  rec->Tile = tile;
  rec->Description = loot ? "dropped loot." : "dropped item.";
  for (auto& item : rec->Item) item = TItem::New();
  rec->Item[0]->Description = loot ? std::string("Random") : name;
  rec->Remove_if_Empty = 1;
  Map_Tile[tile].Obj = 56;
  Map_Tile[tile].Tile_Code = loot ? TC_LOOT : TC_ITEM;
  Ext_Tile_List.push_back(rec);
}

int Script_Free_Near(int tile, bool skip_self, bool test_barrier) {
  if (!Tile_In_Map(tile)) return 0;
  const int column = tile % MAP_COLUMNS, row = tile / MAP_COLUMNS;
  const auto& steps = (row & 1) ? Odd_Row : Even_Row;
  for (std::size_t i = skip_self ? 1 : 0; i < steps.size(); ++i) {
    const int c = column + steps[i].DX, r = row + steps[i].DY;
    // Guard: a step off the left or right edge would land on the far side of the
    // row above or below.
    if (c < 0 || c >= MAP_COLUMNS || r < 0 || r >= MAP_ROWS) continue;
    const int candidate = c + r * MAP_COLUMNS;
    // Cell 0 is passed over even when clear, because 0 is the answer for none.
    if (candidate != 0 && Clear(candidate, test_barrier)) return candidate;
  }
  return 0;
}

int Script_Free_Further(int tile) {
  if (!Tile_In_Map(tile)) return 0;
  int best = 0, best_distance = INT_MAX;
  for (int t = 1; t < MAP_CELLS; ++t) {
    if (t == tile || !Clear(t, true)) continue;
    const int d = Distance(tile, t);
    // Strictly less, so among equally near cells the lowest number wins.
    if (d < best_distance) {
      best_distance = d;
      best = t;
    }
  }
  return best;
}

void Script_Empty_Slot(int slot) {
  if (slot >= 0 && slot < INVENTORY_SLOTS) Player_Inventory[slot] = TItem::New();
}

bool Script_Held(const std::string& name) {
  return !name.empty() && Held_Item && Held_Item->Description == name;
}
