// Stand-ins until the keyboard, slot and developer commands land: continuous walking,
// passing the round and the keys of the windows work; the rest take nothing yet.
#include "app/commands.h"

#include "core/system.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "platform/input.h"
#include "script/quests.h"
#include "ui/messages.h"
#include "ui/spell_selector.h"
#include "ui/window_keys.h"
#include "ui/windows.h"
#include "world/turn.h"

void Keyboard_Commands(bool paralysed) {
  if (!paralysed && Sys.KeyPress == 'w') Sys.ConstWalk = Sys.ConstWalk == 0 ? 1 : 0;
  Key_Character_Windows();
  Key_Inventory();
  if (!paralysed) Key_Stats();
  Key_Equipment();
  if (!paralysed && Sys.KeyPress == 'm') {
    if (GUI_Spell)
      TSpell_Selector::Close();
    else
      TSpell_Selector::Create();
  }
  if (!paralysed && Sys.KeyPress == 'j') Quest_Journal();
  if (plat::KeyDown(0x20) && Sys.TGTicks > Sys.SkipTurn + 10) {
    Sys.SkipTurn = Sys.TGTicks;
    Sys.ConstWalk = 0;
    if (Sys.STAGE == STAGE_PLAYER && Player && Player->Action == ACTION_READY) {
      Player->ActionLastTurn = ACTION_READY;
      Player->AreaCheck();
      Advance_Stage();
      if (!paralysed) Add_Message("You decide to stand passively for a moment...", MSG_WHITE);
    }
    plat::FlushKeys();
  }
  Key_Escape();
  Key_Tip();
}

void Slot_Click(int) {}
void Right_Click(int slot) {
  // A readied quick spell takes the click first; the item under the pointer is used
  // only when no spell request came of it.
  if (Quick_Spell_Request(slot) != 0 || slot == 0) return;
}
void Stack_Split(int) {}
void Developer_Keys() {}
void Developer_Overlay() {}
