#include "items/container_window.h"

#include <algorithm>
#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/contents.h"
#include "items/inventory.h"
#include "items/item.h"
#include "items/item_query.h"
#include "platform/audio.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "script/script.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/effects.h"
#include "view/render.h"
#include "view/screen_fx.h"
#include "world/mapfile.h"
#include "world/tile.h"
#include "world/turn.h"

namespace {

bool Empty(const ItemPtr& it) {
  return Slot_Empty(it);
}

// Guard: taking spends the player's round, so it waits for the player's own turn with
// no action of the player's under way: a step, a blow, a shot or a spell spends the
// round again when it ends, and the creatures would lose their turn. A flinch spends
// none (the window opens during one too), so taking goes on through it, unless it broke
// into a step. Putting items in is free. A refused take says why, with the notice
// sound: a silent one was a dead click.
bool May_Take() {
  if (!Player) return false;
  const TEntity& p = *Player;
  if (p.Effect[EFFECT_PARALYZED] != 0) {
    Add_Message(
        "You are paralyzed and cannot perform any actions. Press [SPACE] to pass this round.",
        MSG_YELLOW);
  } else if (Sys.STAGE == STAGE_PLAYER &&
             (p.Action == ACTION_READY || (p.Action == ACTION_HURT && p.Travel_Dir == 0))) {
    return true;
  } else {
    Add_Message("Please wait for all turns to finish before attempting this action.", MSG_YELLOW);
  }
  plat::PlaySound(SFX_Notice);
  return false;
}

void Alembic_Check(TTInfo& rec) {
  if (Map_Filename != "14_basement" || rec.Tile != ALEMBIC_TILE) return;
  // Guard: the puzzle wakes the portal once; a finished or later quest must not go
  // back to step 2 and eat the ingredients again.
  if (Sys.Quest[26] != 0 && Sys.Quest[26] != 1) return;
  for (const char* name : {"Bromine", "Ambergris", "Ectoplasm", "Mercury"}) {
    if (std::none_of(rec.Item.begin(), rec.Item.end(),
                     [&](const ItemPtr& it) { return it && it->Description == name; }))
      return;
  }
  Sys.Quest[26] = 2;
  Add_Effect("Blue Sparkles", 4316, 0);
  ADVANCED_SFX("sfx_magic_activate", 4316);
  for (auto& slot : rec.Item) slot = TItem::New();
  Add_Message(
      "The portal nearby crackles with energy as the contents of the alembic activate each "
      "other, draining down a condensation tube into the floor.",
      MSG_WHITE);
}

}  // namespace

int TContainer::Create(int kind) {
  auto w = std::make_shared<TContainer>();
  GUI_Container = w;
  w->Container_Window = plat::LoadImage(
      GFXpath + (kind == CONTAINER_ROCK ? "container_rock.png" : "container_chest.png"));
  if (w->Container_Window) plat::SetImageHandle(w->Container_Window, 0, 0);
  w->WIDE = plat::ImageWidth(w->Container_Window) - 1;
  w->HIGH = plat::ImageHeight(w->Container_Window) - 1;
  w->x = 342;
  w->y = 61;
  w->SLOTx = w->x + 23;
  w->SLOTy = w->y + 14;
  w->Record = Selected_Ext_Tile;
  if (Selected_Ext_Tile) {
    for (auto& slot : Selected_Ext_Tile->Item)
      if (!slot) slot = TItem::New();
    const TItem& first = *Selected_Ext_Tile->Item[0];
    if (!first.Description.empty() && first.Item_Category == 0) Generate_Contents();
  }
  return 0;
}

int TContainer::Close() {
  const auto window = GUI_Container;
  TTInfo* rec = Selected_Ext_Tile.get();
  if (rec && window && window->Record_Gone()) rec = nullptr;
  if (rec && rec->Remove_if_Empty == 1 &&
      std::all_of(rec->Item.begin(), rec->Item.end(),
                  [](const ItemPtr& it) { return Empty(it); })) {
    const int tile = rec->Tile;
    Ext_Tile_List.remove_if([&](const TTInfoPtr& r) { return r && r->Tile == tile; });
    // Guard: a record whose Tile lies off the map touches no cell.
    if (Tile_In_Map(tile)) {
      Map_Tile[tile].Tile_Code = 0;
      Map_Tile[tile].Obj = 0;
    }
  }
  SFX("SFX_CloseWin");
  Selected_Ext_Tile.reset();
  GUI_Container.reset();
  return 0;
}

bool TContainer::Record_Gone() const {
  return !Record || Selected_Ext_Tile != Record;
}

int TContainer::Xfer_Item(int mode, int slot) {
  if (slot < 0 || slot >= TTINFO_ITEMS || Record_Gone() || !Player) return 0;
  const TTInfoPtr rec = Record;
  const ItemPtr item = rec->Item[slot];
  if (Empty(item)) return 0;
  if (mode == XFER_TO_BACKPACK) {
    for (int i = 0; i < TTINFO_ITEMS; ++i) {
      Sx[i] = SLOTx + 21 + 42 * (i % 4);
      Sy[i] = SLOTy + 21 + 42 * (i / 4);
    }
    if (item->Item_Category == IC_GOLD) {
      TScreenFX::Create(9, float(Sx[slot]), float(Sy[slot]), slot);
      Player->GoldTransaction(item->Value);
      rec->Item[slot] = TItem::New();
      LowAlphaFlare[2] = 1;
    } else if (item->Item_Category == IC_TORCH) {
      TScreenFX::Create(9, float(Sx[slot]), float(Sy[slot]), slot);
      rec->Item[slot] = TItem::New();
      Player->Torches += 1;
      LowAlphaFlare[1] = 1;
      Add_Message("Torch added to inventory.", MSG_BLUE);
      SFX("SFX_Stash");
    } else {
      const int free = First_Free_Backpack_Slot();
      if (free == 0) {
        Add_Message("Your inventory is full!", MSG_YELLOW);
        plat::PlaySound(SFX_Notice);
        return 0;
      }
      TScreenFX::Create(9, float(Sx[slot]), float(Sy[slot]), slot);
      Player_Inventory[free] = item;
      rec->Item[slot] = TItem::New();
      EQP_SFX(item);
      if (Player->Ability_ID(item->Rarity) != 0)
        Add_Message(item->Description + " added to inventory.", MSG_BLUE);
      else
        Add_Message("Unknown item added to inventory.", MSG_BLUE);
      LowAlphaFlare[2] = 1;
    }
  } else {
    Held_Item = item;
    rec->Item[slot] = TItem::New();
  }
  Player->Update_Stats();
  if (Tile_In_Map(rec->Tile) && Map_Tile[rec->Tile].Tile_Code == TC_CONTAINER) {
    if (!rec->Script.empty()) Parse_Script(rec->Script, rec->Tile, 0, 1);
    // The script may have ended the game.
    if (Player) {
      Player->CommitedCrime = Player->CommitedCrime == -1 ? 0 : 1;
      Player->ActionLastTurn = 1;
    }
  }
  return 0;
}

int TContainer::Draw_Container() {
  // Guard: the object may have gone with a map loaded under the window (a chest's
  // script can travel); the window closes rather than show a record that is gone.
  if (Record_Gone()) {
    GUI_Container.reset();
    return 0;
  }
  plat::SetColor(255, 255, 255);
  plat::SetImageFont(SmallFont);
  if (Container_Window) plat::DrawImage(Container_Window, float(x), float(y), 0);
  GUI_SHADE(x, y, WIDE, HIGH);
  const auto& items = Record->Item;
  for (int i = 0; i < 4; ++i) {
    if (!Empty(items[i])) items[i]->DrawIcon(SLOTx + 21 + 42 * i, SLOTy + 21);
    if (!Empty(items[i + 4])) items[i + 4]->DrawIcon(SLOTx + 21 + 42 * i, SLOTy + 63);
  }
  plat::SetImageFont(GameFont);
  if (Item_Pointer < 99) Attach_Query_To_Mouse(items[Item_Pointer], 0);
  return 0;
}

int TContainer::Do_Functions() {
  const auto self = GUI_Container;  // a close below must not end this call's object
  if (Record_Gone()) {
    GUI_Container.reset();
    return 0;
  }
  if (!Pointer) return 0;
  TPointer& ptr = *Pointer;
  if (ptr.Focus != FOCUS_CONTAINER) {
    Item_Pointer = 99;
    return 0;
  }
  Item_Pointer = 99;
  if (SLOTx < ptr.X && ptr.X < SLOTx + 168 && SLOTy < ptr.Y && ptr.Y < SLOTy + 84)
    Item_Pointer = 4 * ((ptr.Y - SLOTy) / 42) + (ptr.X - SLOTx) / 42;
  if (ptr.M1 != MOUSE_HIT) return 0;

  if (ptr.X > x + 196 && ptr.Y < y + 19) {
    Close();
    ptr.ClearMouse();
    return 0;
  }
  if (ptr.X > x + 196 && ptr.Y > y + 19 && ptr.Y < y + 39) {
    if (!May_Take()) return 0;
    for (int i = 0; i < TTINFO_ITEMS; ++i) {
      if (Record_Gone()) break;
      if (!Empty(Record->Item[i])) Xfer_Item(XFER_TO_BACKPACK, i);
      Draw_Game_Screen();
      Sys.Xflip();
    }
    Close();
    ptr.ClearMouse();
    Advance_Stage();
    return 0;
  }
  const TTInfoPtr rec = Record;
  if (Item_Pointer < 99) {
    ItemPtr& s = rec->Item[Item_Pointer];
    if (Held_Item) {
      if (Empty(s)) {
        s = Held_Item;
        EQP_SFX(Held_Item);
        Held_Item.reset();
      } else if (Same_Kind(*s, *Held_Item)) {
        if (Merge_Stack(*s, *Held_Item)) {
          EQP_SFX(Held_Item);
          Held_Item.reset();
        }
      } else {
        ItemPtr held = Held_Item;
        Held_Item = s;
        s = held;
        EQP_SFX(s);
      }
    } else if (!Empty(s)) {
      if (!May_Take()) return 0;
      if (s->Item_Category == IC_GOLD || s->Item_Category == IC_TORCH) {
        Xfer_Item(XFER_TO_BACKPACK, Item_Pointer);
        Advance_Stage();
        return 0;
      }
      Xfer_Item(GUI_Inventory ? XFER_TO_HAND : XFER_TO_BACKPACK, Item_Pointer);
      Advance_Stage();
    }
  }
  if (!Record_Gone()) Alembic_Check(*rec);
  return 0;
}
