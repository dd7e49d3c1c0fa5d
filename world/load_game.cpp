#include "world/load_game.h"

#include <algorithm>
#include <memory>

#include "core/sound.h"
#include "core/system.h"
#include "core/volumes.h"
#include "creatures/entity.h"
#include "items/container_window.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "items/item.h"
#include "items/mixer.h"
#include "items/paperdoll.h"
#include "platform/audio.h"
#include "platform/filesys.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/figure.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/save.h"
#include "world/turn.h"

namespace {

// The ranges of the nine options, index 0 unused.
constexpr std::array<std::pair<int, int>, 10> kOptionRange = {
    {{0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 100}, {0, 100}, {0, 100}, {0, 1}, {0, 20}}};

// A slot checked whole before anything of the game in play is touched.
struct TCheckedSlot {
  TSaveHeader Header;
  std::shared_ptr<TEntity> Character;
  std::array<ItemPtr, INVENTORY_SLOTS> Inventory;
};

// Checks the copy in `folder` (ending in "/") of the `files` taken from the slot folder
// `slot`: what is read here is what the load puts in place, file for file.
bool Check_Slot(const TSaveFiles& files, const std::string& slot, const std::string& folder,
                TCheckedSlot& out, std::string& error) {
  if (!Has_Save_Files(files, slot, {"savename"}, error)) return false;
  if (!Read_Save_Header(folder + "savename", out.Header, error)) return false;
  // Guard: the header's map key becomes the map in play, part of every path its files
  // are read from and saved to; a key such as "../x" or one with a NUL would reach
  // outside the slot and the working folder. It is refused before anything is read.
  if (!Valid_Map_Key(out.Header.Map)) {
    error = "the saved game names the map '" + Shown_Map_Key(out.Header.Map) +
            "', which is not a valid map key";
    return false;
  }
  if (!Has_Save_Files(files, slot, {"char", out.Header.Map + ".map"}, error)) return false;
  // Reading the character replaces the inventory; the game in play keeps its own.
  const std::array<ItemPtr, INVENTORY_SLOTS> kept = Player_Inventory;
  out.Character = std::make_shared<TEntity>();
  out.Character->Alignment = ALIGN_PEACEFUL;
  const int read = out.Character->Load(folder + "char", &error);
  out.Inventory = Player_Inventory;
  Player_Inventory = kept;
  if (read != 0) return false;
  // The map must read; its picture cannot refuse the slot (an unreadable one starts
  // blank), and entering the map decodes it once more: it is left undecoded here.
  TMapData map;
  if (!Load_Map_Data(folder, out.Header.Map, TMapVariant::Tmp, map, error, TMapPicture::Skip))
    return false;
  return true;
}

// The slot's copy while it is made, and the working folder it replaces while the two
// change places.
std::string Load_Staging_Folder() {
  return SavePath + "tmp.load";
}
std::string Load_Aside_Folder() {
  return SavePath + "tmp.old";
}

void Drop_Folder(const std::string& f) {
  std::string ignored;
  plat::ClearPath(f, ignored);
}

// Clears the places of the slot's copy and of the working folder it replaces.
bool Clear_Swap_Folders(std::string& error) {
  // Guard: these are the game's own names; a plain file or a pipe left in the place of
  // "tmp.load" or "tmp.old" made every load fail, and one in the place of "tmp" too.
  // Whatever stands there goes (a link, never what it points to), or its path is named.
  for (const std::string& f : {Load_Staging_Folder(), Load_Aside_Folder()})
    if (!plat::ClearPath(f, error)) return false;
  return true;
}

// Makes the checked copy of the slot the working folder; the old one stays until the
// copy is in its place.
bool Swap_In_Copy(std::string& error) {
  const std::string tmp = SavePath + "tmp";
  const std::string staging = Load_Staging_Folder(), aside = Load_Aside_Folder();
  const bool had_tmp = plat::FileType(tmp) == plat::FILETYPE_DIR && !plat::IsSymlink(tmp);
  if (!had_tmp && !plat::ClearPath(tmp, error)) return false;
  error = "the saved game could not be copied into the working folder";
  if (had_tmp && !plat::RenameFile(tmp, aside)) return false;
  if (!plat::RenameFile(staging, tmp)) {
    if (had_tmp) plat::RenameFile(aside, tmp);
    return false;
  }
  Drop_Folder(aside);
  error.clear();
  return true;
}

}  // namespace

void Repair_Working_Folder() {
  // Start-up empties the working folder anyway, so neither half of a cut-short swap is
  // worth keeping; a missing "tmp" is made again by the caller.
  Drop_Folder(Load_Staging_Folder());
  Drop_Folder(Load_Aside_Folder());
}

void Close_Game_Windows() {
  if (GUI_Container) TContainer::Close();
  if (GUI_Spell) TSpell_Selector::Close();
  if (GUI_Mixer) TMixer::Close(1);
  if (auto w = GUI_Stats) w->Close();
  if (auto w = GUI_Inventory) w->Close();
  if (auto w = GUI_Paperdoll) w->Close();
}

bool Load_Slot(int n, std::string* error) {
  std::string why;
  TCheckedSlot slot;
  TSaveFiles files;
  // Guard: loading used to empty the working folder before it knew the slot was good;
  // a damaged slot then lost the game in play. The slot is read whole first.
  if (n < 1 || n > SAVE_SLOTS) {
    why = "there is no save slot #" + std::to_string(n);
  } else if (Clear_Swap_Folders(why) &&
             // Guard: the slot was checked through a look-up blind to letter case that
             // followed links, and then copied by exact names: a "CHAR" linked to
             // another hero's file loaded that hero, and a "35.MAP" loaded a map the copy
             // left behind. The slot is copied first and the copy is what is checked.
             Take_Saved_Game(SavePath + Slot_Folder(n), Load_Staging_Folder(), files, why) &&
             Check_Slot(files, SavePath + Slot_Folder(n), Load_Staging_Folder() + "/", slot,
                        why) &&
             Swap_In_Copy(why)) {
    why.clear();
  } else if (why.empty()) {
    why = "the saved game could not be read";
  }
  if (!why.empty()) {
    Drop_Folder(Load_Staging_Folder());
    // The copy's files are the slot's: the reason names the one the player can find.
    const std::string copy = Load_Staging_Folder() + "/";
    for (std::size_t at; (at = why.find(copy)) != std::string::npos;)
      why.replace(at, copy.size(), SavePath + Slot_Folder(n) + "/");
  }
  if (!why.empty()) {
    if (error) *error = why;
    return false;
  }

  Close_Game_Windows();
  Sys.WINDOW_OPTIONS = 0;
  Sys.Level_Notify = 0;

  const TSaveHeader& h = slot.Header;
  Map_Filename = h.Map;
  Sys.TotalSecs = h.TotalSecs;
  Sys.TGTurns = h.TGTurns;
  Sys.TGDays = h.TGDays;
  Sys.Map_Coloration = h.Map_Coloration;
  // Guard: a saved game is a file from disk; an option out of its range (a volume of
  // 5000, a negative brightness) would drive the mixer far past full gain or wrap the
  // light colour of every cell. Such a value is taken to the nearest end of its range.
  for (int i = 1; i <= 9; ++i)
    Sys.GameOption[i] = std::clamp(h.GameOption[i], kOptionRange[i].first, kOptionRange[i].second);
  Sys.Narrative_Exp = h.Narrative_Exp;
  Sys.Quest = h.Quest;
  Sys.NPCHistory = h.NPCHistory;
  if (h.Has_QuickTravel) Sys.QuickTravel = h.QuickTravel;
  Sys.RoundCount = 0;
  Sys.QTMenu = 0;

  // The hand of the game just left holds nothing of the loaded one.
  Held_Item.reset();
  if (Player) Player->Attk_Entity.reset();
  Player = slot.Character;
  Player_Inventory = slot.Inventory;
  Player->Update_Stats();

  if (Load_Dungeon_Level(Map_Filename, 0) == 0) {
    // The map was read a moment ago from the same files; only a disk failing between
    // the two reads lands here, and the game goes on from the player's cell as it is.
    Add_Message("The saved map could not be entered.", MSG_RED);
  }
  Player->AdjHeartBeat();
  Message_List.clear();
  Player->Action = ACTION_READY;
  Sys.STAGE = 1;
  Sys.MilliStart = plat::MilliSecs();
  EndOfTurn(1);

  if (Player->Portrait == 7) {
    if (plat::FileType("mypic.png") != plat::FILETYPE_FILE) {
      MSGBox(
          "A custom portrait was assigned to this character but cannot be found. The game will "
          "use a default portrait instead.",
          "OK", "XXX");
    } else {
      plat::PixmapPtr pic = plat::LoadPixmap("mypic.png");
      if (!pic || pic->Width != 60 || pic->Height != 60) {
        MSGBox(
            "The custom portrait for this character is not the proper size (60 x 60 pixels). "
            "The game will use a default portrait instead.",
            "OK", "XXX");
      }
    }
  }
  Add_Message(" ", MSG_YELLOW);
  Add_Message("Game '" + h.Name +
                  "' has loaded successfully. Total play time with this character: " +
                  Round(double(Sys.TotalSecs) / 3600.0) + " hours.",
              MSG_GREEN);
  for (const std::string& w : Left_Out_Lines(files, SavePath + Slot_Folder(n)))
    Add_Message(w + ": left out of the loaded game.", MSG_YELLOW);
  Add_Message(" ", MSG_YELLOW);
  Overlay_Update();
  return true;
}

int Load_Game() {
  const TModalState restore;
  const TSlotRows rows = Scan_Save_Slots(false);
  const plat::ImagePtr plaque = plat::LoadImage(GFXpath + "loading_plaque.png");
  if (plaque) plat::SetImageHandle(plaque, 0, 0);
  for (;;) {
    if (plat::AppTerminate()) plat::End(0);
    if (Pointer) Pointer->UpdatePointer();
    const int px = Pointer ? Pointer->X : 0, py = Pointer ? Pointer->Y : 0;
    const int hover = Slot_Row_At(px, py);
    Draw_Slot_Screen(rows, 0, hover, 0, Sys.AtMainMenu == 0);
    int chosen = 0;
    if (hover > 0 && Pointer && Pointer->M1 == MOUSE_HIT) {
      // Guard: a row left blank by an unreadable folder beeps like an empty one. A game
      // saved under the name "EMPTY", or with a blank name, was taken for an empty slot
      // and could not be loaded: whether a slot holds a game is its state.
      if (rows[hover].State == TSlotState::Empty || rows[hover].State == TSlotState::Blank) {
        plat::PlaySound(SFX_Notice);
      } else {
        chosen = hover;
      }
    }
    if (Pointer) {
      plat::SetColor(255, 255, 255);
      Pointer->Draw_Arrow(px, py);
    }
    Sys.Xflip();
    if (chosen > 0) {
      plat::SetColor(255, 255, 255);
      if (plaque) plat::DrawImage(plaque, float(400 - plat::ImageWidth(plaque) / 2), 80);
      Sys.Xflip();
      std::string error;
      if (Load_Slot(chosen, &error)) {
        // Guard: the press that chose the row is still down when the loaded game's first
        // pass reads the pointer; over the map view it walked the loaded hero off the
        // cell he was saved on. It counts again only once let go.
        if (Pointer) Pointer->ClearMouse();
        plat::FlushKeys();
        return 1;
      }
      // Nothing of the game in play changed: the screen stays for another choice.
      Add_Message("The saved game could not be loaded: " + error + ".", MSG_RED);
      MSGBox("The saved game could not be loaded: " + error + ".", "OK", "XXX");
      if (Pointer) Pointer->ClearMouse();
      continue;
    }
    if (plat::KeyDown(27)) {
      plat::FlushKeys();
      return 0;
    }
  }
}
