/*
 * Runs a rest at camp, from the checks on the campsite to the way it ends. Player_Camp refuses
 * unsuitable ground or company, asks the player, then plays one game turn per drawn frame until
 * the player stops it, dies or a countdown runs out. When the countdown ends the rest, Encounter
 * places creatures near the player, using Camp_Encounter_Draw for kind and number and
 * Camp_Encounter_Cell_Fit for each spot. GUI_Camping is raised before the question and must be
 * lowered on each way out.
 */
#include "world/camp.h"

#include "core/sound.h"
#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "ui/messages.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"
#include "world/turn.h"

int GUI_Camping = 0;

// The whole key has to match, so a longer key that merely starts with "bs" is not quiet.
bool Camp_Quiet_Map(const std::string& key) {
  for (const char* quiet : {"bs", "25_basement", "darkford", "shadowmirk_l1", "shadowmirk_l2",
                            "shadowmirk_l3", "ug_reposit"})
    if (key == quiet) return true;
  return false;
}

namespace {

bool Quiet_Map() {
  return Camp_Quiet_Map(Map_Filename);
}

// Returns 0 so that Player_Camp can refuse and leave in one statement.
int Refuse(const std::string& text) {
  Add_Message(text, MSG_YELLOW);
  plat::PlaySound(SFX_Notice);
  return 0;
}

bool At_Full_Strength() {
  return Player->Current_HP >= Player->MAX_HP && Player->Current_MP >= Player->MAX_MP;
}

}  // namespace

// Accepts bare ground only: Base 2 to 82 or 124, with no object, barrier or flag, and an unblocked
// sight line to the player. The index test comes before Map_Tile is read, because y is not checked
// on its own and may lie off the map.
bool Camp_Encounter_Cell_Fit(int x, int y) {
  // Guard: a column outside the map wraps into the row before or after, at its far edge.
  if (x < 0 || x >= MAP_COLUMNS) return false;
  const int cell = x + MAP_COLUMNS * y;
  if (cell < 1 || cell > 19998) return false;
  const TTile& t = Map_Tile[cell];
  if (t.Base == 0 || t.Base == 1 || (t.Base > 82 && t.Base != 124)) return false;
  if (t.Obj != 0 || t.Barrier != 0 || t.Flag != 0) return false;
  return LineOfSight(cell, Player->Tile, 0) == 0;
}

void Camp_Encounter_Draw(int level, int& id, int& count) {
  switch (level) {
    case 1:
      id = plat::Rand(1, 2);
      count = plat::Rand(1, 2);
      break;
    case 2:
      id = plat::Rand(1, 2);
      count = plat::Rand(2, 4);
      break;
    case 3:
      // Doubling the draw gives 2 or 4, never 3.
      id = 2 * plat::Rand(1, 2);
      count = plat::Rand(2, 4);
      break;
    case 4:
      id = 2 * plat::Rand(1, 2);
      count = plat::Rand(3, 4);
      break;
    case 5:
      id = 14;
      count = plat::Rand(1, 3);
      break;
    case 6:
      id = 14;
      count = plat::Rand(2, 4);
      break;
    case 7:
      id = 14;
      count = plat::Rand(3, 4);
      break;
    case 8:
      id = 14;
      count = plat::Rand(3, 5);
      break;
    case 9:
    case 10:
      id = plat::Rand(9, 10);
      count = plat::Rand(3, 5);
      break;
    case 11:
    case 12:
      id = plat::Rand(9, 10);
      count = plat::Rand(4, 6);
      break;
    // Takes every level outside 1 to 12, not just the high ones.
    default:
      id = 22;
      count = plat::Rand(2, 3);
      break;
  }
}

namespace {

// One kind and number are drawn for the whole group, then each creature looks for its own cell.
// Cell 0 can stand for "nothing found yet" because Camp_Encounter_Cell_Fit rejects indices below
// 1.
void Encounter() {
  int id = 0, count = 0;
  Camp_Encounter_Draw(Player->Level(), id, count);
  for (int n = 0; n < count; ++n) {
    int cell = 0;
    for (int draw = 0; draw < 100 && cell == 0; ++draw) {
      // The draws reach from 6 columns left to 7 right of the player, and from 13 rows above to 14
      // below.
      const int x = Player->X - 7 + plat::Rand(1, 14);
      const int y = Player->Y - 14 + plat::Rand(1, 28);
      if (Camp_Encounter_Cell_Fit(x, y)) cell = x + MAP_COLUMNS * y;
    }
    // After 100 unfit draws this creature is left out, so a cramped place can yield fewer than
    // count.
    if (cell == 0) continue;
    EntityPtr e = Generate_Entity(id, cell);
    if (!e) continue;
    e->Face(Player->Tile);
    Entity_List.push_back(e);
    ADVANCED_SFX(e->SND_IDLE, cell);
  }
  Add_Message("You have been startled awake by a nearby sound!", MSG_YELLOW);
  Player->Action = ACTION_READY;
  GUI_Camping = 0;
  plat::FlushKeys();
}

}  // namespace

int Player_Camp() {
  if (!Player) return 0;
  if (auto w = GUI_Stats) w->Close();
  // Guard: a rest begun in the middle of an action would leave it half played.
  if (Sys.STAGE != 1 || Player->Action != ACTION_READY) {
    plat::PlaySound(SFX_Notice);
    return 0;
  }
  // The tent takes two cells, the player's own and the next index, so both are tested for room and
  // for ground.
  const int east = Player->Tile + 1;
  if (!Tile_In_Map(Player->Tile) || !Tile_In_Map(east) || Map_Tile[east].Barrier != 0 ||
      Map_Tile[east].Obj != 0) {
    return Refuse(
        "It seems you may not have enough room to pitch your tent here. Find a location with "
        "more free space before camping.");
  }
  if (Map_Tile[Player->Tile].Base > 124 || Map_Tile[east].Base > 124) {
    return Refuse(
        "This area is a bit too wet to pitch your tent. Find a drier location for a campsite.");
  }
  // One creature able to move inside a window of 17 columns by 43 rows from the view's scroll
  // position forbids the camp. Creatures with Mobility 0 or less don't count.
  for (const EntityPtr& e : Entity_List) {
    if (!e || e->Mobility <= 0) continue;
    const int x = e->Tile % MAP_COLUMNS, y = e->Tile / MAP_COLUMNS;
    if (x >= Global_Map_HandleX && x <= Global_Map_HandleX + 16 && y >= Global_Map_HandleY &&
        y <= Global_Map_HandleY + 42) {
      return Refuse(
          "You think for a moment that this is a good area to make camp and tend to your wounds, "
          "but you are suddenly overcome with a sense of uneasiness. You conclude that resting in "
          "this area is not a good idea.");
    }
  }

  // Starts true for a player who is already at full strength, so the message about restored points
  // isn't shown for a rest that restored nothing.
  bool restored_told = At_Full_Strength();
  // The curse is tested first and hides the disease message when both apply. The mask 0x7E covers
  // bits 1 to 6.
  if (CheckBit(Player->FLAG_AILMENT, 7)) {
    Add_Message(
        "You are cursed. The wounds on your body will not heal while resting until the hex is "
        "lifted.",
        MSG_RED);
  } else if (Player->FLAG_AILMENT & 0x7E) {
    Add_Message(
        "You are diseased. You will regain Hit Points and Mana Points much slower than "
        "normal.",
        MSG_RED);
  }
  GUI_Camping = 1;
  if (MSGBox("You are about to camp. Time will advance rapidly allowing you to regain ^Hit ^Points "
             "and ^Mana ^Points quicker. Press &ESC at anytime to end resting. The longer you "
             "rest, the greater chance you have of being caught by a random encounter.",
             "Rest", "Cancel") != 1) {
    GUI_Camping = 0;
    return 0;
  }

  const plat::ImagePtr hourglass = plat::LoadAnimImage(GFXpath + "hourglass.png", 60, 60, 0, 10);
  if (hourglass) plat::SetImageHandle(hourglass, 0, 0);
  Add_Message("You have decided to rest...", MSG_WHITE);
  Player->TorchOff();
  int turns = 0;
  // Gives 241 to 3040 turns before an encounter, so the first 240 turns are always free of one.
  int countdown = plat::Rand(1, 2800) + 240;
  int frame = 0, last_step = plat::MilliSecs(), cycle_start = last_step;
  bool stop = false, found = false;
  do {
    Player->Action = ACTION_RESTING;
    EndOfTurn(1);
    Draw_Game_Screen();
    // Death only marks the end here; the frame is still shown and the death sequence waits until
    // the camp state is cleared below.
    if (Player->Current_HP <= 0) stop = true;
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    if (hourglass) plat::DrawImage(hourglass, 30, 30, frame);
    Sys.Xflip();
    if (plat::AppTerminate()) plat::End(0);
    // Guard: the buttons are polled once a frame, and a click let go within the frame (a
    // touchpad tap) already reads up: the tap would not end the rest. Its press counts.
    if (plat::KeyDown(27) || plat::MouseDown(1) || plat::MouseDown(2) ||
        plat::MousePressedThisFrame(1) || plat::MousePressedThisFrame(2))
      stop = true;
    if (!restored_told && At_Full_Strength()) {
      Add_Message("You have restored all of your Mana and Hit Points. Press ESC to end resting.",
                  MSG_WHITE);
      restored_told = true;
    }
    ++turns;
    --countdown;
    // Refilled after each decrement, the countdown can't reach 0 on a quiet map.
    if (Quiet_Map()) countdown = 10;
    // Leaves before the stop flag is looked at, so an encounter due on the same turn as a key
    // press or click still happens.
    if (countdown <= 0) {
      found = true;
      break;
    }
    const int now = plat::MilliSecs();
    // The hourglass steps through frames 0 to 9 at no less than 100 ms each, then holds frame 9
    // until 2000 ms have passed since the cycle began.
    if (frame < 9) {
      if (now - last_step >= 100) {
        ++frame;
        last_step = now;
      }
    } else if (now - cycle_start >= 2000) {
      frame = 0;
      cycle_start = last_step = now;
    }
  } while (!stop);

  if (found) {
    Encounter();
  } else {
    // A turn is told as one minute: 135 turns read as 2 hours, 15 minutes.
    Add_Message("You have rested for " + std::to_string(turns / 60) + " hours, " +
                    std::to_string(turns % 60) + " minutes.",
                MSG_WHITE);
    Player->Action = ACTION_READY;
    if (Pointer) Pointer->ClearMouse();
    plat::FlushKeys();
    GUI_Camping = 0;
  }
  // Guard: the death sequence ends in the main menu, which may start the next game;
  // the rest is over before it runs, so nothing of it is written into that game.
  if (Player && Player->Current_HP <= 0) Death_Sequence();
  return 0;
}
