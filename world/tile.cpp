/*
 * Holds the current map as shared globals: a fixed array of cells, and a list of object records
 * tied to cells only by their Tile number. Record lookups and clones go through one linear search,
 * and clones are returned without being put on the map.
 */
#include "world/tile.h"

#include <vector>

#include "core/system.h"
#include "items/item.h"
#include "world/objects.h"

std::array<TTile, MAP_CELLS> Map_Tile;
std::list<TTInfoPtr> Ext_Tile_List;
std::list<TFire_TilePtr> Fire_List;
TTInfoPtr Selected_Ext_Tile;

void Light_Sconces() {
  // A copy: lighting a sconce must not disturb the walk.
  const std::vector<TTInfoPtr> records(Ext_Tile_List.begin(), Ext_Tile_List.end());
  for (const TTInfoPtr& rec : records) {
    if (!rec || !Tile_In_Map(rec->Tile)) continue;
    if (Map_Tile[rec->Tile].Tile_Code == TC_SCONCE && rec->Value == 1)
      Alter_Map(AM_SCONCE_LIT, rec->Tile, rec);
  }
}

TTile TTile::Clone(int tile) {
  // at() throws std::out_of_range for a tile off the map.
  TTile copy = Map_Tile.at(tile);
  copy.Light = 0;
  return copy;
}

TTInfoPtr TTile::GetExtTile(int tile) {
  return TTInfo::Get(tile);
}

TTInfoPtr TTInfo::Get(int tile) {
  for (const TTInfoPtr& rec : Ext_Tile_List) {
    if (rec && rec->Tile == tile) return rec;
  }
  return nullptr;
}

TTInfoPtr TTInfo::Clone(int tile) {
  const TTInfoPtr src = Get(tile);
  if (!src) return nullptr;
  auto copy = std::make_shared<TTInfo>();
  copy->Tile = src->Tile;
  copy->Description = src->Description;
  copy->Description2 = src->Description2;
  copy->Condition = src->Condition;
  copy->Resistance = src->Resistance;
  copy->Lock = src->Lock;
  copy->Trap = src->Trap;
  copy->Value = src->Value;
  copy->State = src->State;
  copy->Discovered = src->Discovered;
  copy->Remove_if_Empty = src->Remove_if_Empty;
  copy->Script = src->Script;
  for (int i = 0; i < TTINFO_ITEMS; ++i) {
    // Filled even when the source slot is null, so the copy can be listed with all eight items
    // present and shares none with its source.
    copy->Item[i] = std::make_shared<TItem>();
    if (src->Item[i]) copy->Item[i]->Description = src->Item[i]->Description;
  }
  return copy;
}

void Reset_Map_State() {
  Map_Tile.fill(TTile{});
  Ext_Tile_List.clear();
  Fire_List.clear();
  // This shared pointer would otherwise keep a record of the cleared map alive.
  Selected_Ext_Tile.reset();
}
