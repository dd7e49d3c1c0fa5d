#include "items/contents.h"

#include "items/item.h"
#include "platform/system.h"
#include "world/tile.h"

namespace {

bool One_In(int k) {
  return plat::Rand(1, k) == 1;
}

}  // namespace

int Generate_Contents() {
  TTInfo* rec = Selected_Ext_Tile.get();
  if (!rec) return 0;
  for (auto& slot : rec->Item)
    if (!slot) slot = TItem::New();
  const std::string first = rec->Item[0]->Description;
  if (first == "Empty") {
    rec->Item[0] = TItem::New();
    return 0;
  }
  if (first == "Random") {
    for (auto& slot : rec->Item) slot = TItem::New();
    // Guard: a record whose cell is off the map rolls nothing and reads no cell.
    if (!Tile_In_Map(rec->Tile)) return 0;
    const TTile& cell = Map_Tile[rec->Tile];
    int s = 0;
    // An empty draw (a sheet with no row for it) gives no item and takes no slot.
    auto put = [&](ItemPtr it) {
      if (it && s < TTINFO_ITEMS) rec->Item[s++] = std::move(it);
    };
    auto gold = [] { return TItem::Forge_Item("Gold", 0); };
    auto random = [](int group) { return TItem::Forge_Item("", group); };
    switch (cell.Tile_Code) {
      case TC_ITEM:
        if (One_In(4)) put(gold());
        if (One_In(3)) put(random(cell.Obj >= 57 && cell.Obj <= 59 ? 1 : 0));
        if (cell.Obj >= 62 && cell.Obj <= 66) {
          if (One_In(3)) put(TItem::Forge_Item("Skull", 0));
          if (One_In(3)) put(TItem::Forge_Item("Femur", 0));
        }
        break;
      case TC_BREAKABLE:
        for (int i = plat::Rand(1, 2); i > 0; --i) put(random(0));
        break;
      case TC_REMAINS:
        if (One_In(4)) put(gold());
        if (One_In(4)) put(random(0));
        if (One_In(4)) put(random(0));
        break;
      case TC_LOOT:
        put(gold());
        for (int i = plat::Rand(1, 3); i > 0; --i) put(random(0));
        break;
      case TC_CONTAINER:
        for (int i = plat::Rand(1, 3); i > 0; --i) put(random(0));
        if (plat::Rand(1, 5) >= 3) put(gold());
        break;
      default:
        break;
    }
    return 0;
  }
  for (auto& slot : rec->Item) {
    if (slot->Description.empty() || slot->Item_Category != 0) continue;
    ItemPtr it = TItem::Forge_Item(slot->Description, 0);
    if (!it) it = TItem::Forge_Item("Widget", 0);
    // Guard: a sheet without "Widget" leaves the slot empty rather than holding nothing.
    slot = it ? it : TItem::New();
  }
  return 0;
}
