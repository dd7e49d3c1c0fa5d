#include "world/tile.h"

#include "items/item.h"

std::array<TTile, MAP_CELLS> Map_Tile;
std::list<TTInfoPtr> Ext_Tile_List;
std::list<TFire_TilePtr> Fire_List;
TTInfoPtr Selected_Ext_Tile;

TTile TTile::Clone(int tile) {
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
    copy->Item[i] = std::make_shared<TItem>();
    if (src->Item[i]) copy->Item[i]->Description = src->Item[i]->Description;
  }
  return copy;
}

void Reset_Map_State() {
  Map_Tile.fill(TTile{});
  Ext_Tile_List.clear();
  Fire_List.clear();
  Selected_Ext_Tile.reset();
}
