// Traps and locks of the object being acted on: the disarm question and scene, the
// slider lock, the lock's examination and the picking scene. The two scenes settle
// their outcome with one roll first and only show it; they read no input.
#include <array>
#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "ui/messages.h"
#include "ui/msgbox.h"
#include "ui/range_selector.h"
#include "view/render.h"
#include "world/mapfile.h"
#include "world/objects.h"
#include "world/tile.h"

namespace {

// The trap picture starts 20 pixels right of and below the disarm frame's corner, which puts it
// inside the frame; the pins sit at the same offset inside the picking frame. Moving a frame means
// moving its contents by the same amount.
constexpr int kTrapX = 52, kTrapY = 62;
constexpr int kDisarmFrameX = 32, kDisarmFrameY = 42;
constexpr int kPickFrameX = 28, kPickFrameY = 40;
// The step equals the width of a pin cell, so the five pins stand edge to edge at x 48, 98, 148,
// 198 and 248.
constexpr int kPinX = 48, kPinStep = 50, kPinY = 60;

// The grade texts of an ordinary lock, by bands of five from 11 up.
const std::array<const char*, 10> kLockGrades = {
    "[LOCKED] The rusted iron lock appears to be of a very simple design.",
    "[LOCKED] It looks like a simple, iron notched-bolt lock.",
    "[LOCKED] It appears to be a quality warded lock made of iron.",
    "[LOCKED] It's an uncommon steel warded lock of somewhat complex design.",
    "[LOCKED] It looks like a fairly complex steel tumbler lock.",
    "[LOCKED] It looks like a very complex and rare steel tumbler lock.",
    "[LOCKED] You believe it's a very rare, Dwarven-crafted tumbler lock.",
    "[LOCKED] It looks like an unique Dwarven-crafted lock of magnificent design.",
    "[LOCKED] You are perplexed by this lock of unknown design.",
    "[LOCKED] You are bewildered by this wondrous lock of unknown design, which appears to be "
    "bound by Magick.",
};

// Locks from 11 to 50 fall into eight bands of five: 23 gives (23 - 11) / 5 + 1 = 3, and 50 gives
// 8. The two ends are caught first, which keeps the index inside the ten texts for any value.
const char* Lock_Grade(int lock) {
  if (lock <= 10) return kLockGrades[0];
  if (lock > 50) return kLockGrades[9];
  return kLockGrades[(lock - 11) / 5 + 1];
}

// The highest inventory slot holding a lockpick, or -1.
int Lockpick_Slot() {
  for (int slot = INVENTORY_SLOTS - 1; slot >= 0; --slot)
    if (Player_Inventory[slot] && Player_Inventory[slot]->Item_Category == IC_LOCKPICK) return slot;
  return -1;
}

void Draw_Frame(const plat::ImagePtr& frame, int x, int y) {
  // A frame picture that failed to load is left out together with its shading, and the scene runs
  // on without it.
  if (!frame) return;
  plat::DrawImage(frame, float(x), float(y));
  GUI_SHADE(x, y, plat::ImageWidth(frame) - 1, plat::ImageHeight(frame) - 1);
}

// One frame of the disarm scene showing trap cell `cell`.
void Disarm_Frame(const plat::ImagePtr& trap, const plat::ImagePtr& frame, int cell) {
  Draw_Game_Screen();
  plat::SetColor(255, 255, 255);
  if (trap) plat::DrawImage(trap, float(kTrapX), float(kTrapY), cell);
  Draw_Frame(frame, kDisarmFrameX, kDisarmFrameY);
  Sys.Xflip();
}

// Shows the scene's result for `ms` milliseconds.
void Disarm_Result(const plat::ImagePtr& trap, const plat::ImagePtr& frame, int cell, int ms) {
  // The test admits equality, so even a time of 0 shows the result at least once.
  const int start = plat::MilliSecs();
  while (plat::MilliSecs() - start <= ms) Disarm_Frame(trap, frame, cell);
}

void Gain_For(int chance) {
  // Harder work pays more: a chance of 30 gives 40 points, a chance of 49 gives 2, and from 50 up
  // nothing is gained.
  const int points = 100 - 2 * chance;
  if (points > 0) Player->Gain_Experience(points);
}

}  // namespace

int Disarm_Question() {
  // The local copy keeps pointing at this record even if the selection is reset while the question
  // is open.
  const TTInfoPtr record = Selected_Ext_Tile;
  if (!record || !Player) return OBJ_STEP_STOP;
  const int chance = Player->Ability_Disarm(record->Trap);
  const std::string text = "^This ^object ^is ^trapped! ||*Trap *Name: " + Trap_Name(record->Trap) +
                           " |*Chance *of *successfull *disarm: " + std::to_string(chance) +
                           "% ||Are you sure you want to attempt to disarm this trap?";
  // Any answer but the first button stops the action and leaves the trap as it was.
  return MSGBox(text, "Yes", "No") == 1 ? OBJ_STEP_DISARM : OBJ_STEP_STOP;
}

int Disarm_Game() {
  const TTInfoPtr record = Selected_Ext_Tile;
  if (!record || !Player) return OBJ_STEP_ACT;
  // Four cells: 0 is the trap at rest, 1 the click, 2 the failure and 3 the success.
  const plat::ImagePtr trap = plat::LoadAnimImage(GFXpath + "Trap.png", 250, 99, 0, 4);
  const plat::ImagePtr frame = plat::LoadImage(GFXpath + "Tumbler_Frame.png");
  const plat::SoundPtr click = plat::LoadSound(Sound_File("sound/trap_click.wav"));
  const int chance = Player->Ability_Disarm(record->Trap);
  // A chance of 0 or less never disarms and one of 100 or more always does.
  const bool disarmed = plat::Rand(1, 100) <= chance;
  SFX("SFX_Disarm");
  const int start = plat::MilliSecs();
  while (plat::MilliSecs() - start <= 1500) {
    // These rolls are for show and have no bearing on the outcome: about one frame in ten clicks,
    // and the delay below holds its picture long enough to be seen.
    const int r = plat::Rand(1, 10);
    if (r == 1) plat::PlaySound(click);
    Disarm_Frame(trap, frame, r == 1 ? 1 : 0);
    if (r == 1) plat::Delay(75);
  }
  if (disarmed) {
    SFX("SFX_Disarm_Success");
    Add_Message("Trap Disarmed!", MSG_WHITE);
    Gain_For(chance);
    Disarm_Result(trap, frame, 3, 1200);
    Alter_Map(AM_DISARM, 0, record);
  } else {
    SFX("SFX_Disarm_Fail");
    Add_Message("FAILED!", MSG_BLUE);
    plat::PlaySound(SFX_Notice);
    Disarm_Result(trap, frame, 2, 300);
  }
  // Success and failure return the same step; what tells them apart afterwards is the change made
  // through Alter_Map, since a failure leaves the record untouched here.
  return OBJ_STEP_ACT;
}

int Slider_Lock(int step) {
  const TTInfoPtr record = Selected_Ext_Tile;
  if (!record) return step;
  SFX("SFX_Container_Latch");
  Add_Message(
      "[LOCKED] This is a slider lock that can't be picked. Move the slider to the proper pin "
      "to release the lock.",
      MSG_YELLOW);
  const int pin = Range_Selector(nullptr, 0, RANGE_LOCKPIN);
  SFX("sfx_tumbler_fall");
  plat::Delay(300);
  // Guard: a cancelled selector gives pin 0, which would open a lock whose right pin
  // is 0: pin 0 never opens.
  if (pin > 0 && pin == record->Value) {
    Add_Message("Unlocked!", MSG_WHITE);
    Alter_Map(AM_UNLOCK, record->Tile, record);
    SFX("SFX_Container_Open");
    return OBJ_STEP_ACT;
  }
  // A cancelled selector skips this block: no message, no blast, and the caller gets its own step
  // back.
  if (pin > 0) {
    SFX("SFX_Container_Latch");
    Add_Message("You've selected the wrong locking pin.", MSG_WHITE);
    plat::Delay(200);
    // Guard: the wrong pin's blast belongs to the one slider lock of map "to"; the
    // same cell on any other map holds no such lock.
    if (record->Tile == 3472 && Map_Filename == "to") Blast(3472, 100);
  }
  return step;
}

int Examine_Lock(int step) {
  const TTInfoPtr record = Selected_Ext_Tile;
  if (!record || !Player) return step;
  SFX("SFX_Container_Latch");
  Add_Message(Lock_Grade(record->Lock), MSG_YELLOW);
  // Without a lockpick the examination ends at the description, and the player is not told about
  // picking.
  if (Lockpick_Slot() < 0) return step;
  if (Player->NET_SKILL[SKILL_PICK_LOCKS] == 0) {
    Add_Message(
        "You have lockpicks in your inventory but you are unskilled in using them. To attempt "
        "to pick this lock, you must first learn the skill 'Pick Locks'.",
        MSG_YELLOW);
    return step;
  }
  // The range test must come first, since it keeps a cell off the map from indexing Map_Tile; such
  // a record is worded as an object.
  const bool door = Tile_In_Map(record->Tile) && Map_Tile[record->Tile].Tile_Code == TC_DOOR;
  const std::string text =
      std::string(door ? "^This ^door ^is ^locked and you have lockpicks in your inventory. "
                       : "^This ^object ^is ^locked and you have lockpicks in your inventory. ") +
      "||Your chance to successfully pick this lock: &" +
      std::to_string(Player->Ability_PickLock(record->Lock)) +
      "% ||Do you want to make an attempt?";
  return MSGBox(text, "Yes", "No") == 1 ? OBJ_STEP_PICK : step;
}

int Pick_Lock_Game() {
  const TTInfoPtr record = Selected_Ext_Tile;
  if (!record || !Player) return OBJ_STEP_END;
  // The slot is kept for the end of the scene, where a broken pick is taken from it.
  const int pick_slot = Lockpick_Slot();
  if (pick_slot < 0) {
    Add_Message("You do not have any lockpicks in your possession.", MSG_YELLOW);
    plat::PlaySound(SFX_Notice);
    return OBJ_STEP_END;
  }
  // Fifteen cells, three for each pin: pin 2 uses cells 2 and 7 while it jiggles and 12 once
  // fallen.
  const plat::ImagePtr pins = plat::LoadAnimImage(GFXpath + "Tumbler_Anim.png", 50, 100, 0, 15);
  const plat::ImagePtr frame = plat::LoadImage(GFXpath + "Tumbler_Frame.png");
  const int chance = Player->Ability_PickLock(record->Lock);
  const int start = plat::MilliSecs();
  int last_step = start, last_jiggle = start;
  std::array<bool, 5> fallen{};
  std::array<int, 5> jiggle{};
  int counter = 0;
  const bool success = plat::Rand(1, 100) <= chance;
  // A failed attempt drops one to four pins, so all five down always means success.
  const int falls = success ? 5 : plat::Rand(1, 4);
  // Three failures in ten break the pick. With a chance of 60 that is 40% of 30%, or 12% of all
  // attempts.
  const bool breaks = !success && plat::Rand(1, 10) > 7;

  // Guard: the scene can end through the trap or a quit request; the jiggle stops on
  // every way out.
  struct TJiggle {
    plat::ChannelPtr Channel;
    ~TJiggle() { plat::StopChannel(Channel); }
  } jiggling{plat::PlaySound(plat::LoadSound(Sound_File("sound/sfx_tumbler_jiggle.wav")))};
  const std::string text = "Chance of success: " + std::to_string(chance) + "%";
  // Six steps for five pins: the sixth leaves the last fallen pin in view for a moment before the
  // result.
  while (counter < 6) {
    Draw_Game_Screen();
    plat::SetColor(255, 255, 255);
    for (int i = 0; i < 5; ++i)
      if (pins)
        plat::DrawImage(pins, float(kPinX + kPinStep * i), float(kPinY),
                        fallen[i] ? i + 10 : i + jiggle[i]);
    Draw_Frame(frame, kPickFrameX, kPickFrameY);
    // The dark copy, one pixel right and down, is a shadow that keeps the white text readable; it
    // has to be drawn first.
    plat::SetColor(10, 10, 10);
    plat::DrawText(text, 111, 62);
    plat::SetColor(255, 255, 255);
    plat::DrawText(text, 110, 61);
    const int now = plat::MilliSecs();
    if (now - last_jiggle > 100) {
      for (int& offset : jiggle) offset = plat::Rand(0, 1) * 5;
      last_jiggle = now;
    }
    // The first step waits for a full second of jiggling, and later ones follow about 300
    // milliseconds apart.
    if (now - start > 1000 && now - last_step > 300) {
      if (counter < falls) {
        fallen[counter] = true;
        SFX("SFX_Tumbler_Fall");
        last_step = now;
      }
      ++counter;
      // When the pick breaks, the clock stops being reset once the pins have fallen, so the
      // remaining steps pass one per frame and the scene ends abruptly. With two falls, steps
      // three to six run in successive frames.
      if (!breaks) last_step = now;
    }
    Sys.Xflip();
    // The counter rises by at most one per frame, so it cannot jump past 4. A trap still set goes
    // off here whatever the roll was: the lock stays shut, no experience is gained, no pick is
    // lost and the crime and noise below are not recorded.
    if (counter == 4 && record->Trap != 0) {
      Deploy_Trap(record, Player);
      return OBJ_STEP_END;
    }
  }
  if (success) {
    SFX("SFX_Container_Open");
    Add_Message("Unlocked!", MSG_WHITE);
    Gain_For(chance);
    Alter_Map(AM_UNLOCK, 0, record);
  } else {
    Add_Message("You have failed to pick the lock on this attempt. Try again.", MSG_BLUE);
  }
  if (breaks) {
    Add_Message("You broke a lockpick!", MSG_YELLOW);
    SFX("SFX_Lockpick");
    Reduce_Quantity(pick_slot);
  }
  // Reached after success and failure alike, so a failed attempt counts as a crime and makes noise
  // too.
  Player->CommitedCrime = 1;
  // Each point of the skill takes 13 off the range: 0 gives 50 and 2 gives 24.
  Player->NoiseRange = 50 - 13 * Player->NET_SKILL[SKILL_MOVE_SILENT];
  return OBJ_STEP_ACT;
}
