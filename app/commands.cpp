// The keyboard commands of the main loop and the developer mode. The clicks on slots
// belong to the item windows and are stand-ins here until they land.
#include "app/commands.h"

#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "core/volumes.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "items/paperdoll.h"
#include "platform/filesys.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "script/quests.h"
#include "script/script.h"
#include "ui/messages.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "ui/spell_selector.h"
#include "ui/window_keys.h"
#include "ui/windows.h"
#include "view/render.h"
#include "world/camp.h"
#include "world/geometry.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/save.h"
#include "world/tile.h"
#include "world/turn.h"

namespace {

// The torch goes up or down only while the shield slot is free; a slot whose item has an empty
// Description counts as free. Once an item fills it, the press changes nothing about the light and
// only picks the message to show.
void Key_Torch() {
  if (Player->Torches > 0) {
    const ItemPtr& shield = Player_Inventory[SLOT_SHIELD];
    if (shield && !shield->Description.empty()) {
      Add_Message(shield->Description == "Lantern"
                      ? "You cannot equip a torch while holding a lantern."
                      : "You cannot equip a torch while holding a shield.",
                  MSG_YELLOW);
      plat::PlaySound(SFX_Notice);
    } else if (Player->Light & (1 << LIGHT_TORCH)) {
      // Light is a bit mask, so only the LIGHT_TORCH bit decides between lighting and putting out;
      // other light bits do not count.
      Player->TorchOff();
    } else {
      Player->TorchOn();
    }
  } else {
    plat::PlaySound(SFX_Notice);
  }
  plat::FlushKeys();
}

// SkipTurn holds the tick of the last accepted Space: after one at tick 100, tick 110 is still
// refused and 111 passes. The stamp is renewed and steady walking stopped even when the stage or
// the player's action then lets no round pass.
void Key_Pass_Round(bool paralysed) {
  if (!plat::KeyDown(plat::VK_SPACE) || Sys.TGTicks <= Sys.SkipTurn + 10) return;
  Sys.SkipTurn = Sys.TGTicks;
  Sys.ConstWalk = 0;
  if (Sys.STAGE == STAGE_PLAYER && Player->Action == ACTION_READY) {
    Player->ActionLastTurn = ACTION_READY;
    Player->AreaCheck();
    Advance_Stage();
    if (!paralysed) Add_Message("You decide to stand passively for a moment...", MSG_WHITE);
  }
  // The flush keeps the Space that is still held: holding it passes a round every 11
  // frames by itself, whatever the keyboard repeats.
  plat::FlushKeysBut(plat::VK_SPACE);
}

// F3: the shortcut sheet over the world until any key or button.
void Shortcut_Sheet() {
  // Drops the F3 press that opened the sheet, since the loop below also ends on F3.
  plat::FlushKeys();
  const plat::ImagePtr sheet = plat::LoadImage(GFXpath + "keyboard_shortcuts.png");
  Add_Message("Viewing keyboard shortcuts...press any key to continue.", MSG_WHITE);
  for (;;) {
    plat::Cls();
    // This loop runs inside one pass of the main loop, so it must update the pointer itself, or M1
    // and M2 would not change and no click could close the sheet.
    Pointer->UpdatePointer();
    Draw_Game_Screen();
    if (sheet) {
      const int w = plat::ImageWidth(sheet), h = plat::ImageHeight(sheet);
      // Centres the picture on (400, 300): one of 600 x 400 starts at (100, 100). If it did not
      // load, the loop still waits for a key, over the bare game screen.
      const int x = 400 - w / 2, y = 300 - h / 2;
      plat::SetColor(1, 1, 1);
      plat::DrawRect(float(x), float(y), float(w), float(h));
      plat::SetColor(255, 255, 255);
      plat::DrawImage(sheet, float(x), float(y));
      GUI_SHADE(x, y, w - 1, h - 1);
    }
    Sys.Xflip();
    if (plat::GetChar() != 0 || plat::KeyDown(plat::VK_F3) || Pointer->M1 != 0 || Pointer->M2 != 0)
      break;
  }
  plat::FlushKeys();
  Pointer->ClearMouse();
}

// Returns the highest filled index, not a tally: with entries 1, 2 and 5 filled it gives 5, so a
// loop up to the result reaches past gaps in the table. Index 0 is not looked at.
int Spell_Count() {
  int n = 0;
  for (int i = 1; i < MASTER_SPELL_SIZE; ++i)
    if (Master_Spell[i]) n = i;
  return n;
}

void Learn_Everything() {
  const int spells = Spell_Count();
  for (int i = 1; i <= spells && i < int(Player->Spell.size()); ++i) Player->Spell[i] = 1;
  for (int i = 1; i <= SKILL_TOTAL; ++i) Player->SKILL[i] = 20;
  Add_Message("You've just learned every spell and became a Master of all Skills!", MSG_WHITE);
  // Comes after the skills are written, so that the stats are worked out from the new values.
  Player->Update_Stats();
  plat::FlushKeys();
}

// The arrows carry the view, and with it the player, over the map.
void Developer_Move(int dx, int dy) {
  // Frees the cell the player stands on before the view moves, so that no barrier stays behind
  // where he was.
  if (Tile_In_Map(Player->Tile)) Map_Tile[Player->Tile].Barrier = 0;
  // Guard: the player stands at view column 8, row 18; a handle moved without bounds
  // put him off the 100 x 200 grid, where every cell look-up reads past the map.
  const int x = Global_Map_HandleX + dx, y = Global_Map_HandleY + dy;
  // With 100 columns the handle's x may run from -8 to 91, and with 200 rows its y from -18 to
  // 181. A step beyond either is dropped whole, not clamped.
  if (x + 8 >= 0 && x + 8 < MAP_COLUMNS && y + 18 >= 0 && y + 18 < MAP_ROWS) {
    Global_Map_HandleX = x;
    Global_Map_HandleY = y;
  }
  plat::Delay(10);
}

void Developer_Map_Reset() {
  if (MSGBox("Reset this map?", "Yes", "No") != 1) return;
  // The working copies go before the level is loaded again, so the load cannot pick up the state
  // being reset. Answering No leaves before anything is touched.
  for (const char* ext : {".map", ".ent", ".opq"})
    plat::DeleteFile(SavePath + "tmp/" + Map_Filename + ext);
  // Names the current cell as the arrival point, set before the load so that it is in place when
  // the level comes up.
  Player_Port_To = Player->Tile;
  Load_Dungeon_Level(Map_Filename, 0);
  // The story records are cleared for the whole game, not just for this map. Index 0 of each table
  // is left alone.
  for (int i = 1; i <= 255; ++i) Sys.Narrative_Exp[i] = 0;
  for (int i = 1; i <= 100 && i < int(Sys.Quest.size()); ++i) Sys.Quest[i] = 0;
  for (int i = 1; i <= 49; ++i) Sys.NPCHistory[i] = 0;
  EndOfTurn(1);
}

}  // namespace

std::string Console_Line;

// Runs its own frames until Enter or Escape, so the main loop stands still meanwhile. Player must
// exist, as Enter reads his tile; Developer_Keys checks that before calling.
void Developer_Console() {
  Console_Line.clear();
  plat::FlushKeys();
  for (;;) {
    Draw_Game_Screen();
    const int c = plat::GetChar();
    if (c == 13) {
      // Enter on an empty line just closes the console.
      if (!Console_Line.empty()) Parse_Script(Console_Line, Player->Tile, 0, 1);
      break;
    }
    if (c == 27) break;
    // Takes character codes 32 to 122, space to z; braces, the vertical bar and the tilde lie
    // above that and are ignored.
    if (c >= 32 && c <= 122) Console_Line += char(c);
    if (c == 8 && !Console_Line.empty()) Console_Line.pop_back();
    plat::FlushKeys();
    plat::DrawText(Console_Line + "_", 0, 0);
    Sys.Xflip();
  }
  plat::FlushKeys();
}

// Works on the KeyPress that Main_Loop_Pass read earlier in the same pass. The letters compared
// here are lower case, so a capital does nothing in those tests.
void Keyboard_Commands(bool paralysed) {
  if (!Player) return;
  const int key = Sys.KeyPress;
  if (!paralysed && key == 'w') Sys.ConstWalk = Sys.ConstWalk == 0 ? 1 : 0;
  Key_Character_Windows();
  Key_Inventory();
  if (!paralysed) Key_Stats();
  Key_Equipment();
  if (!paralysed) {
    if (key == 'm') {
      if (GUI_Spell)
        TSpell_Selector::Close();
      else
        TSpell_Selector::Create();
    }
    if (key == 'j') Quest_Journal();
    if (key == 'c') Player_Camp();
    if (key == 't') Key_Torch();
  }
  Key_Pass_Round(paralysed);
  Key_Escape();
  Key_Tip();
  if (Sys.CntlKey == plat::VK_F2) Save_Game(1);
  if (Sys.CntlKey == plat::VK_F3) Shortcut_Sheet();
}

void Right_Click(int slot) {
  // A readied quick spell takes the click first; the item under the pointer is used
  // only when no spell request came of it.
  if (Quick_Spell_Request(slot) != 0 || slot == 0) return;
}

// These tests read keys as held, not as typed, so a key kept down acts again on later passes: F6
// adds 20 gold each time.
void Developer_Keys() {
  if (plat::KeyDown(plat::VK_RSHIFT) && plat::KeyDown('K') && plat::KeyDown(plat::VK_F9)) {
    // Without the flush, a chord still held on the next pass would switch the mode straight back.
    plat::FlushKeys();
    Sys.DEVHELP = Sys.DEVHELP == 0 ? 1 : 0;
  }
  if (Sys.DEVHELP != 1 || !Player) return;
  if (plat::KeyDown(plat::VK_F4)) Player->Trauma(1, 0, 0);
  if (plat::KeyDown(plat::VK_F5)) Player->Gain_Experience(50);
  if (plat::KeyDown(plat::VK_F6)) Player->Gold += 20;
  if (plat::KeyDown(plat::VK_F10)) Learn_Everything();
  if (plat::KeyDown(plat::VK_F11)) {
    Player->Current_HP = Player->MAX_HP;
    Player->Current_MP = Player->MAX_MP;
  }
  if (plat::KeyDown(plat::VK_LEFT)) Developer_Move(-1, 0);
  // Up and down move two rows at a time, which keeps the handle's row odd or even as it was.
  if (plat::KeyDown(plat::VK_UP)) Developer_Move(0, -2);
  if (plat::KeyDown(plat::VK_RIGHT)) Developer_Move(1, 0);
  if (plat::KeyDown(plat::VK_DOWN)) Developer_Move(0, 2);
  if (plat::KeyDown('R')) Developer_Map_Reset();
  if (plat::KeyDown(plat::VK_TILDE)) Developer_Console();
}

// Reads Player unchecked, so the caller must make sure there is one; a missing Pointer counts as
// tile 0. A tile number is row * 100 + column: 1234 shows as 34,12.
std::vector<std::string> Developer_Overlay_Lines() {
  const TEntity& p = *Player;
  const int tile = Pointer ? Pointer->Tile : 0;
  auto num = [](auto v) { return std::to_string(v); };
  return {
      "DIST: " + num(Distance(p.Tile, tile)),
      "Total Turns: " + num(Sys.TGTurns) + " - Day Cycle (Mod 1440): " + num(Sys.Cycle),
      "GMH_X,Y: " + num(Global_Map_HandleX) + "," + num(Global_Map_HandleY),
      "Player X,Y: " + num(p.X) + "," + num(p.Y),
      "Map_Mouse_X,Y: " + num(tile % 100) + "," + num(tile / 100),
      "Alloc_Mem: " + num(plat::ResidentBytes() / 1024) + "kb",
      "Map Filename: " + Map_Filename + " - Map Name: " + Map_Name,
      "RGBF: " + num(p.LightR) + "|" + num(p.LightG) + "|" + num(p.LightB) + "|" +
          num(p.Light_Falloff),
      "BitDepth: " + num(Sys.BitDepth) + ", RefeshRate: " + num(Sys.RefreshHz),
  };
}

void Developer_Overlay() {
  if (Sys.DEVHELP != 1 || !Player) return;
  const std::vector<std::string> lines = Developer_Overlay_Lines();
  plat::DrawText(lines[0], 0, 20);
  for (std::size_t i = 1; i < lines.size(); ++i) plat::DrawText(lines[i], 20, float(20 + 15 * i));
  // Holding O slows every frame down while the overlay is on.
  if (plat::KeyDown('O')) plat::Delay(75);
}
