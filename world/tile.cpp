#include "world/tile.h"

std::array<TTile, MAP_CELLS> Map_Tile;
std::list<TTInfoPtr> Ext_Tile_List;
std::list<TFire_TilePtr> Fire_List;
TTInfoPtr Selected_Ext_Tile;

TTile TTile::Clone(int tile) {
  TTile copy = Map_Tile.at(tile);
  copy.Light = 0;
  return copy;
}

TTInfoPtr TTile::GetExtTile(int tile) { return TTInfo::Get(tile); }

TTInfoPtr TTInfo::Get(int tile) {
  for (const TTInfoPtr& rec : Ext_Tile_List) {
    if (rec && rec->Tile == tile) return rec;
  }
  return nullptr;
}

void Reset_Map_State() {
  Map_Tile.fill(TTile{});
  Ext_Tile_List.clear();
  Fire_List.clear();
  Selected_Ext_Tile.reset();
}
