/*
 * Turns mouse clicks on the player's slots into moves between Player_Inventory and Held_Item. With
 * an empty hand, the click functions use the Take helpers, which leave a blank item in an emptied
 * cell, or Split, which asks for a number first. With an item in hand, only a left click acts: it
 * runs its refusal tests before anything moves, then places, merges or swaps. Stats are updated
 * after the slots have changed.
 */
#include "items/slot_clicks.h"

#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "items/mixer.h"
#include "items/paperdoll.h"
#include "platform/audio.h"
#include "ui/messages.h"
#include "ui/range_selector.h"
#include "ui/windows.h"
#include "view/figure.h"

namespace {

bool Valid(int slot) {
  return slot >= 1 && slot < INVENTORY_SLOTS;
}

// Takes n pieces of the stack in `slot` onto the pointer.
void Take_Part(int slot, int n) {
  ItemPtr& s = Player_Inventory[slot];
  // The piece is a clone, so the hand and the slot count separately: 3 taken from 5 puts Quantity
  // 3 on the pointer and leaves 2 behind.
  auto held = TItem::New();
  held->Clone(*s);
  held->Quantity = n;
  Held_Item = held;
  s->Quantity -= n;
  if (s->Quantity <= 0) s = TItem::New();
}

void Take_Whole(int slot) {
  Held_Item = Player_Inventory[slot];
  Player_Inventory[slot] = TItem::New();
}

void Take_One(int slot) {
  if (Player_Inventory[slot]->Quantity == 1)
    Take_Whole(slot);
  else
    Take_Part(slot, 1);
}

void Picked_Up() {
  SFX("SFX_Pickup");
  if (Player) Player->Update_Stats();
}

void Refuse(const char* text) {
  Add_Message(text, MSG_YELLOW);
  plat::PlaySound(SFX_Notice);
}

// Splits through the slider: the chosen number comes onto the pointer.
void Split(int slot) {
  // Holding the pointer keeps the item alive and lets the guard below see whether the slot still
  // has the same object.
  const ItemPtr s = Player_Inventory[slot];
  const int n = Range_Selector(s, 0, RANGE_PICKUP);
  // Guard: the slot may have changed while the slider was up, and a number beyond the
  // stack would leave a negative count behind.
  if (n <= 0 || Player_Inventory[slot] != s || n > s->Quantity) return;
  Take_Part(slot, n);
  Picked_Up();
}

}  // namespace

int Slot_Accepts(int slot) {
  if (slot < SLOT_QUIVER || slot > SLOT_SPARE_WEAPON) return -1;
  // Slot 71 reads entry 1 of the table and slot 84 entry 14.
  return Accepted_Item[slot - 70];
}

int Inventory_Left_Click(int slot) {
  if (!Valid(slot) || !Player) return 0;
  TEntity& p = *Player;
  ItemPtr& s = Player_Inventory[slot];
  if (!Held_Item) {
    if (!s || s->Item_Category == 0) return 0;
    if (Sys.ForceAttack != 0 && s->Quantity > 1) {
      Split(slot);
      return 0;
    }
    Take_Whole(slot);
    Picked_Up();
    return 0;
  }
  const TItem& h = *Held_Item;
  // Refusals are collected, so one click can bring two messages, such as bow and torch for the
  // shield cell; a wrong category alone is refused silently.
  bool refused = false;
  const int accepts = Slot_Accepts(slot);
  if (accepts >= 0 && accepts != h.Item_Category) refused = true;
  const ItemPtr& weapon = Player_Inventory[SLOT_WEAPON];
  if (slot == SLOT_SHIELD && weapon && weapon->Skill_Req == SKILL_WEAPON_BOW) {
    Refuse("You are currently using a two-handed weapon and cannot use a shield at the same time.");
    refused = true;
  }
  if (slot == SLOT_SHIELD && (p.Light & (1 << LIGHT_TORCH))) {
    Refuse("You are currently using a torch and cannot use a shield at the same time.");
    refused = true;
  }
  if (slot == SLOT_WEAPON && !Slot_Empty(Player_Inventory[SLOT_SHIELD]) &&
      h.Skill_Req == SKILL_WEAPON_BOW) {
    Refuse(
        "You are currently holding a shield and cannot use a two-handed weapon at the same time.");
    refused = true;
  }
  if (p.Ability_ID(h.Rarity) == 0 && accepts >= 0) {
    Refuse("You cannot equip or use an unknown item.");
    refused = true;
  }
  if (refused) return 0;

  if (Slot_Empty(s)) {
    s = Held_Item;
    EQP_SFX(s);
    Held_Item.reset();
  } else if (Same_Kind(*s, h)) {
    // On failure the held item stays on the pointer, and neither the sound nor the stats step
    // follows.
    if (!Merge_Stack(*s, h)) return 0;
    Held_Item.reset();
    EQP_SFX(s);
  } else {
    ItemPtr former = s;
    s = Held_Item;
    Held_Item = former;
    EQP_SFX(s);
  }
  if (Player) Player->Update_Stats();
  Overlay_Update();
  return 0;
}

int Inventory_Right_Click(int slot) {
  if (!Valid(slot) || !Player || Held_Item || Casting_Spell) return 0;
  const ItemPtr s = Player_Inventory[slot];
  if (Slot_Empty(s)) return 0;
  // A script takes precedence, so an ingredient that has one is used and does not reach the mixer
  // step.
  if (!s->Script.empty()) {
    Use_Item(slot);
    return 0;
  }
  if (s->Item_Category == IC_REAGENT || s->Item_Category == IC_REACTANT) {
    if (!GUI_Mixer) TMixer::Create();
    Take_One(slot);
    Picked_Up();
    return 0;
  }
  // Categories above IC_RING are picked up without opening the equipment window.
  if (!GUI_Paperdoll && s->Item_Category <= IC_RING) TPaperdoll::Create(15, 20);
  if (s->Description == "Empty Flask")
    Take_One(slot);
  else
    Take_Whole(slot);
  Picked_Up();
  return 0;
}

int Inventory_Middle_Click(int slot) {
  if (!Valid(slot) || !Player || Held_Item) return 0;
  const ItemPtr& s = Player_Inventory[slot];
  if (Slot_Empty(s) || s->Quantity <= 1) return 0;
  Split(slot);
  return 0;
}
