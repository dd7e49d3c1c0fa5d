#include "items/inventory.h"

#include <limits>

#include "core/sound.h"
#include "creatures/entity.h"
#include "platform/audio.h"
#include "script/script.h"
#include "ui/messages.h"
#include "view/figure.h"
#include "world/turn.h"

std::array<ItemPtr, INVENTORY_SLOTS> Player_Inventory;
ItemPtr Held_Item;

namespace {

// Guard: callers pass 1..92, but a slot number from a script or a stale value must not
// index past the table.
bool Valid_Slot(int slot) {
  return slot >= 1 && slot < INVENTORY_SLOTS;
}

}  // namespace

void Init_Player_Inventory() {
  for (ItemPtr& slot : Player_Inventory) slot = TItem::New();
}

bool Slot_Empty(const ItemPtr& item) {
  return !item || item->Description.empty();
}

int First_Free_Backpack_Slot() {
  for (int s = 1; s <= BACKPACK_LAST; ++s)
    if (Slot_Empty(Player_Inventory[s])) return s;
  return 0;
}

bool Same_Kind(const TItem& a, const TItem& b) {
  return a.Description == b.Description && a.ToHit_Mod == b.ToHit_Mod &&
         a.Damage_Mod == b.Damage_Mod && a.AR_Mod == b.AR_Mod;
}

bool Merge_Stack(TItem& into, const TItem& held) {
  // Guard: the to-hit imbue keeps the name, so merging by name alone took an imbued
  // piece's bonus away or gave it to a whole plain stack; such pieces swap instead.
  if (!Same_Kind(into, held) || into.Combinable != 1 || held.Combinable != 1) return false;
  // Guard: two large stacks would overflow the count; the sum stops at the largest int.
  const long long sum = static_cast<long long>(into.Quantity) + held.Quantity;
  into.Quantity = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                        : static_cast<int>(sum);
  // Guard: keeping the rarity of the stack on the slot made identified pieces dropped
  // onto unidentified ones of the same name strange again, so potions the player had
  // been drinking could no longer be used, and the result hung on which stack was
  // held. The merged stack keeps the rarity of its better-known part.
  if (held.Rarity < into.Rarity) into.Rarity = held.Rarity;
  return true;
}

int Reduce_Quantity(int slot) {
  if (!Valid_Slot(slot) || !Player_Inventory[slot]) return 0;
  TItem& it = *Player_Inventory[slot];
  it.Quantity -= 1;
  if (it.Quantity != 0) return 0;
  Add_Message("That was your last " + it.Description + "!", MSG_YELLOW);
  plat::PlaySound(SFX_Notice);
  Player_Inventory[slot] = TItem::New();
  if (Player) Player->Update_Stats();
  Overlay_Update();
  return 0;
}

int Use_Item(int slot) {
  if (!Valid_Slot(slot) || Slot_Empty(Player_Inventory[slot]) || !Player) return 0;
  const ItemPtr item = Player_Inventory[slot];
  if (Player->Ability_ID(item->Rarity) == 0) {
    Add_Message("This item is strange to you. You must have it identified before you can use it.",
                MSG_BLUE);
    plat::PlaySound(SFX_Notice);
    return 0;
  }
  if (!item->Script.empty()) Parse_Script(item->Script, Player->Tile, slot, 1);
  // The script may have ended the game or the player.
  if (Player) Player->Update_Stats();
  Advance_Stage();
  return 0;
}
