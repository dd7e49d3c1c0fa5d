#include "ui/menu_controls.h"

#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "items/item.h"
#include "items/paperdoll.h"
#include "platform/graphics.h"
#include "script/quests.h"
#include "ui/char_editor.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/figure.h"
#include "world/camp.h"
#include "world/quick_travel.h"
#include "world/turn.h"

namespace {

bool Occupied(int slot) {
  const ItemPtr& item = Player_Inventory[std::size_t(slot)];
  return item && !item->Description.empty();
}

// Guard: the buttons are pressed whatever the turn stage or action: a torch lit on the
// creatures' turn or mid-action would spend a spare game minute or break a round, and
// a journey during a bow shot would empty the projectiles and the shot never lands.
// Those buttons act only on the player's round with the player ready.
bool Ready() {
  return Player && Sys.STAGE == STAGE_PLAYER && Player->Action == ACTION_READY;
}

void Notice() {
  SFX("SFX_Notice");
}

void Torch() {
  if (!Ready()) {
    Notice();
    return;
  }
  if (Player->Torches > 0) {
    if (Occupied(SLOT_SHIELD)) {
      if (Player_Inventory[SLOT_SHIELD]->Description == "Lantern")
        Add_Message("You cannot equip a torch while holding a lantern.", 1);
      else
        Add_Message("You cannot equip a torch while holding a shield.", 1);
      Notice();
      return;
    }
    if (Player->Light & (1 << LIGHT_TORCH))
      Player->TorchOff();
    else
      Player->TorchOn();
  } else {
    Notice();
  }
  Advance_Stage();
}

void Swap() {
  // Guard: a swap during a throw would let the throw's loss of one weapon eat the
  // weapon swapped in; the swap waits until the player is ready.
  if (!Player || Player->Action != ACTION_READY) {
    Notice();
    return;
  }
  if (Occupied(SLOT_SHIELD) && Player_Inventory[SLOT_SPARE_WEAPON] &&
      Player_Inventory[SLOT_SPARE_WEAPON]->Skill_Req == SKILL_WEAPON_BOW) {
    Add_Message(
        "You are trying to swap to a two-handed weapon while holding a shield. You must "
        "un-equip the shield first.",
        1);
    Notice();
    return;
  }
  SFX("SFX_Stash");
  std::swap(Player_Inventory[SLOT_WEAPON], Player_Inventory[SLOT_SPARE_WEAPON]);
  if (Occupied(SLOT_WEAPON))
    Add_Message("Primary Weapon switched to " + Player_Inventory[SLOT_WEAPON]->Description + ".",
                4);
  else
    Add_Message("You are now fighting empty-handed.", 4);
  Player->Update_Stats();
  Overlay_Update();
}

}  // namespace

int Check_Menu_Controls() {
  plat::SetImageFont(GameFont);
  if (!Pointer || !Player || Pointer->M1 != MOUSE_HIT) return 0;
  const int focus = Pointer->Focus;
  switch (focus) {
    case FOCUS_BTN_TORCH:
      Torch();
      break;
    case FOCUS_BTN_INVENTORY:
      if (Player->Effect[EFFECT_PARALYZED] != 0) {
        Notice();
        Add_Message("You are paralyzed and cannot get into your inventory.", 1);
        Pointer->ClearMouse();
        break;
      }
      if (Sys.WINDOW_OPTIONS == 0) {
        if (auto w = GUI_Inventory)
          w->Close();
        else
          TInventory::Create();
      }
      SFX("MouseClick");
      break;
    case FOCUS_BTN_EQUIPMENT:
      if (auto w = GUI_Paperdoll)
        w->Close();
      else
        TPaperdoll::Create(15, 20);
      break;
    case FOCUS_BTN_STATS:
      if (Sys.WINDOW_OPTIONS != 0) break;
      if (auto w = GUI_Stats)
        w->Close();
      else
        TStats::Create();
      break;
    case FOCUS_BTN_JOURNAL:
      if (Sys.WINDOW_OPTIONS == 0) Quest_Journal();
      break;
    case FOCUS_BTN_SPELLBOOK:
      if (!GUI_Spell)
        TSpell_Selector::Create();
      else
        TSpell_Selector::Close();
      break;
    case FOCUS_BTN_SWAP:
      Swap();
      break;
    case FOCUS_BTN_LEVELUP:
      if (Player->Current_Level < Player->Level()) {
        Character_Creator(2);
      } else {
        Notice();
        Add_Message(
            "This icon will flash when you have gained enough experience to advance to the "
            "next level.",
            4);
        Pointer->ClearMouse();
      }
      break;
    case FOCUS_BTN_CAMP:
      if (Sys.WINDOW_OPTIONS == 0 && Ready())
        Player_Camp();
      else
        Notice();
      break;
    case FOCUS_BTN_OPTIONS:
      Sys.WINDOW_OPTIONS = Sys.WINDOW_OPTIONS == 0 ? 1 : 0;
      break;
    case FOCUS_QT_PANEL:
      Sys.QTMenu = Sys.QTMenu == 1 ? 0 : 1;
      break;
    default:
      if (focus >= FOCUS_QT_DEST && focus <= FOCUS_QT_DEST_LAST) {
        if (Ready())
          QuickTravel(focus - 24);
        else
          Notice();
      }
      break;
  }
  return 0;
}
