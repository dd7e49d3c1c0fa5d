// Stand-ins until object interaction, object damage, fire and traps land: acting on an
// object spends nothing and changes nothing yet; a bashed cell still shakes.
#include "world/objects.h"

#include "core/system.h"
#include "view/assets.h"
#include "world/tile.h"

int Obj_Action() {
  return 0;
}

int Player_Bash() {
  if (Selected_Ext_Tile) Tile_Shake = {Selected_Ext_Tile->Tile, Sys.TGTicks};
  return 0;
}

int TileTrauma(const std::shared_ptr<TTInfo>&, float, int) {
  return 0;
}

int Deploy_Trap(const std::shared_ptr<TTInfo>&, const std::shared_ptr<TEntity>&) {
  return 0;
}

int ScatterFire(int, int) {
  return 0;
}

int Blast(int, int) {
  return 0;
}
