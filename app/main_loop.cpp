#include "app/main_loop.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "core/sound.h"
#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/container_window.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "items/item_query.h"
#include "items/mixer.h"
#include "items/slot_clicks.h"
#include "items/story_hold.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/tw_framework.h"
#include "script/dialogue.h"
#include "script/script.h"
#include "ui/menu_controls.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/msgbox.h"
#include "ui/options.h"
#include "ui/pointer.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/figure.h"
#include "view/render.h"
#include "world/animation.h"
#include "world/game_end.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/objects.h"
#include "world/tile.h"
#include "world/turn.h"
#include "world/walk.h"

namespace {

constexpr int kEffectParalyzed = EFFECT_PARALYZED;

int Weapon_Skill() {
  const ItemPtr& w = Player_Inventory[SLOT_WEAPON];
  return w && !w->Description.empty() ? w->Skill_Req : 0;
}

int Attack_Shape() {
  return Weapon_Skill() == SKILL_WEAPON_BOW ? SHAPE_BOW : SHAPE_ATTACK;
}

void Hang_On_To_Held_Item() {
  Add_Message(
      "Just before you drop this item to the ground, you are suddenly compelled to hang on to "
      "it. You should put it back in your inventory or find an empty chest to store it in.",
      MSG_WHITE);
  plat::PlaySound(SFX_Notice);
}

void Drop_Held_Item() {
  // Guard: only quest items (category 25) refused to be dropped, so a key, the amulet, the
  // stinger or the note the story asks for later could be thrown away for good, and the
  // story went no further (without the Green Goblin Key the Four-Lock Stone never opens).
  // Every item the story keeps stays in the hand the same way, also when it asks as a
  // unique item does (a copy made before its row was graded so).
  const bool story = Story_Keeps(*Held_Item, TItemLoss::Drop);
  if (Held_Item->Rarity == RARITY_UNIQUE) {
    const int answer = MSGBox(
        "^This ^item ^appears ^to ^be ^unique ^so ^you ^should ^hold ^on ^to ^it! ||If you really "
        "^must take it out of your inventory, find an chest or barrel with empty space and store "
        "it there so that you can retrieve it later.",
        "KEEP", "DROP");
    if (answer == 2 && Held_Item) {
      if (story) {
        Hang_On_To_Held_Item();
        return;
      }
      if (Held_Item->Description == "Ceramic Crucible" && Sys.Quest[24] == 1)
        Parse_Script("kill_quest 24", 0, 0, 0);
      Held_Item.reset();
      Overlay_Update();
    }
    return;
  }
  const int answer =
      MSGBox("This item will be lost forever if dropped! Are you sure?", "Yes", "No");
  if (answer != 1 || !Held_Item) return;
  if (story) {
    Hang_On_To_Held_Item();
    return;
  }
  Held_Item.reset();
  Overlay_Update();
}

void Talk_To(const EntityPtr& who) {
  if (Distance(Player->Tile, who->Tile) > 200) {
    Add_Message("You are too far away to speak.", MSG_YELLOW);
    plat::PlaySound(SFX_Notice);
    return;
  }
  if (LineOfSight(Player->Tile, who->Tile, 0) == 1) {
    Add_Message("You cannot speak from this position. Move closer.", MSG_YELLOW);
    return;
  }
  NPC_INTERACT(who);
}

void Windows_Frame() {
  if (Sys.WINDOW_OPTIONS != 0) Options_Menu();
  if (GUI_Container) GUI_Container->Do_Functions();
  if (GUI_Spell) GUI_Spell->Do_Functions();
  if (GUI_Mixer) GUI_Mixer->Do_Functions();
}

void Player_Input(int slot) {
  TPointer& ptr = *Pointer;
  if (ptr.M1 == MOUSE_HIT) {
    if (Sys.ConstWalk == 1) Sys.ConstWalk = 0;
    if (Player->Action == ACTION_READY) {
      if (ptr.Focus == FOCUS_MAP) Map_Click();
      if (slot > 0) Inventory_Left_Click(slot);
    }
  }
  if (ptr.M1 == MOUSE_HELD && ptr.Focus == FOCUS_MAP) Walk_Function();
  // Guard: the log's arrows act only while the button is held, and a press let go before
  // its second frame (a tap, a quick click) is never held: such a click on an arrow did
  // nothing. It scrolls as one held frame.
  if (ptr.Held_Or_Tapped()) {
    if (ptr.Focus == FOCUS_MSG_UP && MSG_WINDOW_HANDLE < 420) MSG_WINDOW_HANDLE += 1;
    if (ptr.Focus == FOCUS_MSG_DOWN && MSG_WINDOW_HANDLE > 0) MSG_WINDOW_HANDLE -= 1;
  }
  if (ptr.M2 == MOUSE_HIT && Player->Action == ACTION_READY && !Held_Item) {
    Sys.ConstWalk = 0;
    Right_Click(slot);
    if (slot > 0) Inventory_Right_Click(slot);
    End_Spell_Click();
  }
  if (ptr.M3 == MOUSE_HIT) {
    if (ptr.Focus == FOCUS_MAP)
      Sys.ConstWalk = Sys.ConstWalk == 0 ? 1 : 0;
    else
      Inventory_Middle_Click(slot);
  }
}

plat::ImagePtr Strip_Image(int strip) {
  switch (strip) {
    case 1:
      return Iso_Tileset_Base;
    case 2:
      return Iso_Tileset_Base_Decal;
    case 3:
      return Iso_Tileset_Obj_A;
    case 4:
      return Iso_Tileset_Obj_B;
    case 5:
      return Iso_Tileset_Obj_C;
    case 6:
      return Iso_Tileset_Obj_Decal;
    default:
      return nullptr;
  }
}

// Where a creature's picture stands on the screen.
int Sprite_X(const TEntity& e) {
  return e.Pixel_X - e.XoFF / 2;
}
int Sprite_Y(const TEntity& e) {
  return e.Pixel_Y - 26 - e.YoFF;
}

void Draw_Creature_Again(const TEntity& e) {
  const plat::ImagePtr sheet = Entity_Sheet(e.GFX);
  if (!sheet) return;
  plat::DrawImage(sheet, float(Sprite_X(e)), float(Sprite_Y(e)),
                  e.Frame + (e.Facing - 1) * e.FrameCount);
}

void Shadowed_Text(const std::string& text, int x, int y) {
  plat::SetColor(0, 0, 0);
  plat::DrawText(text, float(x + 1), float(y));
  plat::SetColor(255, 255, 255);
  plat::DrawText(text, float(x), float(y));
}

void Tab_Readout() {
  const TPointer& ptr = *Pointer;
  plat::SetImageFont(GameFont);
  Shadowed_Text("Area Coordinate: X=" + std::to_string(ptr.Tile % 100) +
                    "  Y=" + std::to_string(ptr.Tile / 100),
                4, 429);
  const double d = double(Distance(ptr.Tile, Player->Tile)) * 1.67;
  const int feet = int(d / 12);
  const int inches = int(std::fmod(d, 12.0));
  Shadowed_Text("Distance: " + std::to_string(feet) + "ft  " + std::to_string(inches) + "in", 4,
                443);
  const std::string where = "You are in: " + Map_Name;
  Shadowed_Text(where, 564 - plat::TextWidth(where), 443);
  plat::SetBlend(plat::LIGHTBLEND);
  if (ptr.GFX[14]) plat::DrawImage(ptr.GFX[14], float(ptr.PixX), float(ptr.PixY));
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(0.5f);
  // Guard: every creature of the map used to be drawn again where it was last drawn, so
  // one gone out of view (teleported, or left behind by the player's own teleport) showed
  // see-through at a place it had left: only the creatures this frame drew are, where
  // they stand now.
  for (const EntityPtr& e : Drawn_Creatures) {
    const int x = Sprite_X(*e), y = Sprite_Y(*e);
    if (x > 0 && x < 570 && y > 0 && y < 448) Draw_Creature_Again(*e);
  }
  plat::SetAlpha(1.0f);
}

void Draw_Pointer(int shape) {
  const TPointer& ptr = *Pointer;
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1.0f);
  const float x = float(ptr.X), y = float(ptr.Y);
  auto image = [&](int n) {
    if (n >= 0 && n < int(ptr.GFX.size()) && ptr.GFX[n]) plat::DrawImage(ptr.GFX[n], x, y);
  };
  switch (shape) {
    case SHAPE_WALK:
      if (Sys.ConstWalk == 1) plat::SetColor(0, 255, 50);
      if (ptr.Angle >= 1 && ptr.Angle <= 8) image(ptr.Angle);
      plat::SetColor(255, 255, 255);
      break;
    case SHAPE_PLAIN:
      image(9);
      break;
    case SHAPE_TALK:
      image(10);
      break;
    case SHAPE_HELD_ITEM:
      Held_Item->DrawIcon(ptr.X, ptr.Y);
      GUI_SHADE(ptr.X - 21, ptr.Y - 21, 41, 41);
      break;
    case SHAPE_ATTACK:
      image(12);
      break;
    case SHAPE_BOW:
      image(13);
      break;
    default:
      break;
  }
  if (shape != SHAPE_ATTACK && shape != SHAPE_BOW) return;
  const int count = Ammunition_Count();
  if (count < 0) return;
  plat::SetImageFont(SmallFont);
  const std::string text = std::to_string(count);
  plat::SetColor(20, 20, 20);
  plat::DrawRect(x, y + 14, float(plat::TextWidth(text) + 2), 9);
  plat::SetColor(255, 255, 255);
  plat::DrawText(text, x + 1, y + 13);
}

}  // namespace

int Slot_Under_Pointer() {
  const TPointer& ptr = *Pointer;
  if (ptr.Focus >= 71) return ptr.Focus;
  if (ptr.Focus == FOCUS_INVENTORY && GUI_Inventory) {
    const int slot = 1 + (ptr.X - GUI_Inventory->x) / 42 + ((ptr.Y - GUI_Inventory->y) / 42) * 7;
    return slot > 69 ? 0 : slot;
  }
  return 0;
}

bool Creature_Near_Player() {
  if (!Player) return false;
  const TEntity& p = *Player;
  for (const EntityPtr& e : Entity_List) {
    if (!e || e->Alignment == ALIGN_PEACEFUL) continue;
    if (p.X - 8 < e->X && e->X < p.X + 8 && p.Y - 23 < e->Y && e->Y < p.Y + 23) return true;
  }
  return false;
}

void Map_Click() {
  // The picks of the frame the player clicked on: the screens opened below draw frames
  // of their own, which pick again.
  const EntityPtr who = HL_Entity;
  const int object = HL_Tile;
  if (Held_Item) {
    Drop_Held_Item();
    HL_Tile = object;
    HL_Entity = who;
  }
  if (Sys.ForceAttack != 0) {
    if (who)
      Player->Attack_INIT(who);
    else
      Player->Bash_INIT();
    return;
  }
  if (object > 0) Obj_Action();
  if (!who) return;
  if (who->Alignment == ALIGN_HOSTILE || who->Alignment == ALIGN_ANGERED)
    Player->Attack_INIT(who);
  else
    Talk_To(who);
}

bool Highlight_Of(const TTile& cell, int layer, THighlight& out) {
  switch (layer) {
    case 1:
      if (cell.Base < 1 || cell.Base > 148) return false;
      out = {1, cell.Base - 1, 0, 0};
      return true;
    case 2:
      if (cell.Base_Decal < 1 || cell.Base_Decal > 192) return false;
      out = {2, cell.Base_Decal - 1, 0, 0};
      return true;
    case 3:
      // Guard: objects 97..100 and 221..250 have no picture in their strips (96 and
      // 60 frames); drawing them read past the strip's end. They get no highlight.
      if (cell.Obj >= 1 && cell.Obj <= 96) {
        out = {3, cell.Obj - 1, 0, -26};
        return true;
      }
      if (cell.Obj >= 101 && cell.Obj <= 160) {
        out = {4, cell.Obj - 101, 0, -52};
        return true;
      }
      if (cell.Obj >= 161 && cell.Obj <= 220) {
        out = {5, cell.Obj - 161, 0, -52};
        return true;
      }
      return false;
    case 4:
      if (cell.Obj_Decal < 1 || cell.Obj_Decal > 60) return false;
      out = {6, cell.Obj_Decal - 1, 0, -52};
      return true;
    default:
      return false;
  }
}

int Ammunition_Count() {
  const int skill = Weapon_Skill();
  if (skill == SKILL_WEAPON_BOW) {
    const ItemPtr& quiver = Player_Inventory[SLOT_QUIVER];
    return quiver && !quiver->Description.empty() ? quiver->Quantity : 0;
  }
  if (skill == SKILL_WEAPON_THROWN) return Player_Inventory[SLOT_WEAPON]->Quantity;
  return -1;
}

int Creature_Pointer_Shape(const TEntity& e) {
  int shape = SHAPE_TALK;
  if (e.Effect[EFFECT_CHARMED] > 0) shape = SHAPE_PLAIN;
  if (e.Alignment == ALIGN_HOSTILE) shape = Attack_Shape();
  if (e.Alignment == ALIGN_ANGERED) shape = Attack_Shape();
  if (Sys.ForceAttack != 0) shape = Attack_Shape();
  return shape;
}

int Pointer_Shape() {
  int shape = SHAPE_WALK;
  if (HL_Tile > 0) shape = Sys.ForceAttack != 0 ? Attack_Shape() : SHAPE_PLAIN;
  if (!Pointer || Pointer->Focus != FOCUS_MAP) shape = SHAPE_PLAIN;
  if (GUI_Inventory) shape = SHAPE_PLAIN;
  if (HL_Entity) shape = Creature_Pointer_Shape(*HL_Entity);
  // The Tab readout takes the view; the pointer over it points and no more.
  if (Sys.CntlKey == 9 && Player) shape = SHAPE_PLAIN;
  if (Held_Item) shape = SHAPE_HELD_ITEM;
  // A screen over the view drew its own arrow over all of it.
  if (Pointer && Pointer->Arrow_Drawn) shape = SHAPE_PLAIN;
  return shape;
}

const char* Pointer_Shape_Name(int shape) {
  switch (shape) {
    case SHAPE_WALK:
      return "walk";
    case SHAPE_PLAIN:
      return "plain";
    case SHAPE_TALK:
      return "talk";
    case SHAPE_HELD_ITEM:
      return "held_item";
    case SHAPE_ATTACK:
      return "attack";
    case SHAPE_BOW:
      return "bow";
    default:
      return "";
  }
}

void Draw_Highlights() {
  if (HL_Tile > 0) {
    THighlight h;
    if (Tile_In_Map(HL_Tile) && Highlight_Of(Map_Tile[HL_Tile], HL_Layer, h)) {
      if (const plat::ImagePtr img = Strip_Image(h.Strip)) {
        plat::SetBlend(plat::LIGHTBLEND);
        plat::DrawImage(img, float(HL_X + h.DX), float(HL_Y + h.DY), h.Frame);
      }
    }
    plat::SetBlend(plat::ALPHABLEND);
  }
  if (HL_Entity) {
    const TEntity& e = *HL_Entity;
    plat::SetBlend(plat::LIGHTBLEND);
    Draw_Creature_Again(e);
    plat::SetBlend(plat::ALPHABLEND);
    const float red = Health_Bar_Red(e);
    if (red >= 0) {
      const TPointer& ptr = *Pointer;
      plat::SetAlpha(1.0f);
      plat::SetColor(20, 20, 20);
      plat::DrawRect(float(ptr.X), float(ptr.Y + 23), 22, 4);
      if (red > 0) {
        plat::SetColor(255, 0, 0);
        plat::DrawRect(float(ptr.X + 1), float(ptr.Y + 24), red, 2);
      }
      plat::SetColor(255, 255, 255);
    }
  }
}

float Health_Bar_Red(const TEntity& e) {
  // Every pointer but the talk shape carries the bar.
  if (Creature_Pointer_Shape(e) == SHAPE_TALK) return -1;
  if (e.Current_HP <= 0 || e.MAX_HP <= 0) return 0;
  return float(e.Current_HP) / float(e.MAX_HP) * 20.0f;
}

void Main_Loop_Pass() {
  // 1. Death: the death screen returns with a new game running.
  if (Player && Player->Current_HP <= 0) Death_Sequence();

  // 2. The typed character; digits choose the quick spell.
  Sys.KeyPress = plat::GetChar();
  if (Sys.KeyPress >= '1' && Sys.KeyPress <= '9') Sys.SelectQuickSpell = Sys.KeyPress - '1';
  if (Sys.KeyPress == '0') Sys.SelectQuickSpell = 9;

  // 3. Actions, then the creatures' turn.
  Animation_Controller();
  if (Sys.STAGE == STAGE_CREATURES) Entity_Turn();

  // 4-6. Pointer, music, the combat music's fade and the music's ramp.
  Pointer->UpdatePointer();
  if (plat::AppTerminate()) plat::End(0);  // the window was closed
  Sys.SoundEngine_Update();
  Combat_Music_Frame(Creature_Near_Player());
  Music_Ramp_Frame();

  // 7-8. The slot under the pointer, the windows' own work.
  const int slot = Slot_Under_Pointer();
  Windows_Frame();

  // 9-10. The player's mouse commands, only on the player's round and not paralysed.
  const bool paralysed = Player && Player->Effect[kEffectParalyzed] != 0;
  if (Player && Sys.STAGE == STAGE_PLAYER && !paralysed) Player_Input(slot);
  if (Sys.ConstWalk != 0) Walk_Function();

  // 11-14. Keys, developer keys, Enter as the weapon swap, the HUD buttons.
  Keyboard_Commands(paralysed);
  Developer_Keys();
  if (Sys.KeyPress == 13) {
    Pointer->M1 = MOUSE_HIT;
    Pointer->Focus = FOCUS_BTN_SWAP;
  }
  Check_Menu_Controls();

  // 15-20. Drawing.
  const bool tab = Sys.CntlKey == 9 && Player;
  Draw_Game_Screen();
  if (slot > 0) Attach_Query_To_Mouse(Player_Inventory[slot], 0);
  Draw_Highlights();
  if (tab) Tab_Readout();
  // The view's own pointer: an arrow a screen drew earlier in this pass is gone under it.
  Pointer->Arrow_Drawn = false;
  Draw_Pointer(Pointer_Shape());
  Developer_Overlay();

  // 21.
  Sys.Xflip();
}

void Main_Loop() {
  for (;;) {
    try {
      Menu_Unwinds = true;
      for (;;) Main_Loop_Pass();
    } catch (const TMenuRequest&) {
      // The death screen and the options window's exit leave the game here, whatever
      // their depth, so the menu runs one level deep and nothing resumes into the next game.
      Menu_Unwinds = false;
      Sys.Stop_Sound();
      Reset_Windows();
      Clear_Game();
      Main_Menu();
    }
  }
}
