#include "items/class_kit.h"

#include "items/item_sheet.h"

// Each kit matches the skill its class starts with (swords, locks, the two realms of
// magick and bows); the scrolls are marked known so the player can read them at once.
const TClassKit Class_Kits[CLASS_KIT_TOTAL] = {
    {"Fighter", {"Iron Short Sword", 0, 0}, {"", 0, 0}},
    {"Rogue", {"Lock Pick", 3, 0}, {"", 0, 0}},
    {"Healer", {"Scroll of Fleshboil", 0, 1}, {"", 0, 0}},
    {"Magick User", {"Scroll of Fire Dart", 0, 1}, {"", 0, 0}},
    {"Ranger", {"Birch Short Bow", 0, 0}, {"Arrow", 40, 0}},
};

const TClassKit* Find_Class_Kit(const std::string& cls) {
  for (const TClassKit& k : Class_Kits)
    if (cls == k.Class) return &k;
  return nullptr;
}

namespace {

// The kit item forged by name, with the kit's count and grade; none when the sheet
// has no such row.
ItemPtr Make_Kit_Item(const TKitItem& k) {
  if (!*k.Name) return nullptr;
  ItemPtr it = TItem::Forge_Item(k.Name, 0);
  if (!it) return nullptr;
  if (k.Quantity) it->Quantity = k.Quantity;
  if (k.Rarity) it->Rarity = k.Rarity;
  return it;
}

}  // namespace

void Fill_Class_Kit(std::array<ItemPtr, 8>& store, const std::string& cls) {
  // Guard: a kit name missing from the sheet would leave no item object in the
  // element, and every reader of a container expects one; it holds an empty item.
  store[5] = TItem::New();
  store[6] = TItem::New();
  const TClassKit* kit = Find_Class_Kit(cls);
  if (!kit) return;
  if (ItemPtr it = Make_Kit_Item(kit->Item5)) store[5] = it;
  if (ItemPtr it = Make_Kit_Item(kit->Item6)) store[6] = it;
}
