// The disarm question, the lock's examination and the picking scene.
#include <filesystem>
#include <functional>

#include "objects_fixture.h"
#include "ui/msgbox.h"

namespace lock_picking_test {

namespace {

using objtest::kHome;
using objtest::ObjectsTest;

class LockPickingTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    GameFont = plat::LoadImageFont(qtest::BinaryDir() + "/fonts/f1.ttf", 12);
    ASSERT_TRUE(GameFont);
  }
  void TearDown() override {
    GameFont.reset();
    ObjectsTest::TearDown();
  }
  // A chest beside the player, selected, with `lock`.
  TTInfoPtr Chest(int lock) {
    TTInfoPtr chest = Object(kHome + 1, TC_CONTAINER, 7, STATE_SHUT);
    chest->Lock = lock;
    Selected_Ext_Tile = chest;
    return chest;
  }
  static void Give_Picks(int slot, int quantity) {
    Player_Inventory[slot] = TItem::New();
    Player_Inventory[slot]->Description = "Lock Pick";
    Player_Inventory[slot]->Item_Category = IC_LOCKPICK;
    Player_Inventory[slot]->Quantity = quantity;
  }
  // The log's lines run together (the log wraps long lines).
  static std::string Joined() {
    std::string all;
    for (const std::string& line : Log()) all += line;
    return all;
  }
  static int Picks(int slot) {
    const ItemPtr& it = Player_Inventory[slot];
    return it && it->Item_Category == IC_LOCKPICK ? it->Quantity : 0;
  }

  // Runs `body` with a fresh clock and frame count, its second frame written to
  // `dir/NAME.png` and Esc typed on the third; gives the shot's path.
  static std::string Shot_Of(const std::string& dir, const std::string& name,
                             const std::function<void()>& body) {
    plat::Harness_Reset();
    plat::THarnessConfig cfg;
    cfg.Offscreen = true;
    cfg.MaxFrames = 50;
    cfg.ShotsDir = dir;
    plat::Harness_Apply(cfg);
    EXPECT_TRUE(plat::Harness_LoadScript("1 shot " + name + "\n2 char 27\n"));
    plat::UseVirtualClock(50);
    Sys.TGTicks = 1000;
    body();
    return dir + "/" + name + ".png";
  }
};

// Pixels of the message box's place (240, 190)-(560, 408) that differ between two shots.
int Differing(const std::string& a, const std::string& b) {
  plat::PixmapPtr pa = plat::LoadPixmap(a), pb = plat::LoadPixmap(b);
  if (!pa || !pb) return -1;
  int n = 0;
  for (int y = 190; y < 408; ++y)
    for (int x = 240; x < 560; ++x) n += pa->ReadPixel(x, y) != pb->ReadPixel(x, y);
  return n;
}

// The question box shows exactly the game's text, its spelling included: the box of
// an Obj_Action on a seen Bixby's trap (chance 4 x 10 - 6) matches a box drawn with
// that text and differs from one drawn with the spelling mended.
TEST_F(LockPickingTest, TheDisarmQuestionNamesTheTrapAndTheChance) {
  Player->NET_SKILL[SKILL_SKULLDUGGERY] = 10;
  TTInfoPtr chest = Chest(0);
  chest->Trap = 2;
  chest->Discovered = 1;
  HL_Tile = chest->Tile;
  qtest::TempDir out;
  const std::string asked = Shot_Of(out.Path(), "asked", [] { Obj_Action(); });
  EXPECT_EQ(chest->Trap, 2);
  EXPECT_EQ(Sys.RoundCount, 0);
  const std::string text =
      "^This ^object ^is ^trapped! ||*Trap *Name: Bixby's Noxious Cloud |*Chance *of "
      "*successfull *disarm: 34% ||Are you sure you want to attempt to disarm this trap?";
  const std::string same = Shot_Of(out.Path(), "same", [&] { MSGBox(text, "Yes", "No"); });
  std::string mended = text;
  mended.replace(mended.find("successfull"), 11, "successful");
  const std::string other = Shot_Of(out.Path(), "other", [&] { MSGBox(mended, "Yes", "No"); });
  EXPECT_EQ(Differing(asked, same), 0);
  EXPECT_GT(Differing(asked, other), 0);
}

// The picking question names a door as a door and anything else as an object.
TEST_F(LockPickingTest, ThePickingQuestionNamesTheDoorOrTheObject) {
  Player->NET_SKILL[SKILL_PICK_LOCKS] = 4;
  Give_Picks(7, 1);
  qtest::TempDir out;
  for (const int code : {TC_DOOR, TC_CONTAINER}) {
    SCOPED_TRACE(code);
    Ext_Tile_List.clear();
    TTInfoPtr locked = Chest(8);
    Map_Tile[locked->Tile].Tile_Code = code;
    int step = -5;
    const std::string asked = Shot_Of(out.Path(), "asked", [&] { step = Examine_Lock(1); });
    EXPECT_EQ(step, OBJ_STEP_ACT) << "Esc declines";
    const std::string text =
        std::string(code == TC_DOOR ? "^This ^door" : "^This ^object") +
        " ^is ^locked and you have lockpicks in your inventory. ||Your chance to successfully "
        "pick this lock: &37% ||Do you want to make an attempt?";
    const std::string same = Shot_Of(out.Path(), "same", [&] { MSGBox(text, "Yes", "No"); });
    EXPECT_EQ(Differing(asked, same), 0);
  }
}

TEST_F(LockPickingTest, TheLockIsDescribedByItsBand) {
  const std::array<std::pair<int, const char*>, 6> bands = {{
      {1, "[LOCKED] The rusted iron lock appears to be of a very simple design."},
      {10, "[LOCKED] The rusted iron lock appears to be of a very simple design."},
      {11, "[LOCKED] It looks like a simple, iron notched-bolt lock."},
      {45, "[LOCKED] It looks like an unique Dwarven-crafted lock of magnificent design."},
      {50, "[LOCKED] You are perplexed by this lock of unknown design."},
      {98,
       "[LOCKED] You are bewildered by this wondrous lock of unknown design, which appears "
       "to be bound by Magick."},
  }};
  for (const auto& [lock, text] : bands) {
    Reset_Messages();
    Chest(lock);
    EXPECT_EQ(Examine_Lock(OBJ_STEP_ACT), OBJ_STEP_ACT);
    EXPECT_EQ(Joined(), text) << lock;
  }
  // With picks but no skill: the skill message and no question.
  Reset_Messages();
  Give_Picks(3, 1);
  Chest(12);
  EXPECT_EQ(Examine_Lock(OBJ_STEP_ACT), OBJ_STEP_ACT);
  EXPECT_EQ(Joined(),
            "[LOCKED] It looks like a simple, iron notched-bolt lock.You have lockpicks in your "
            "inventory but you are unskilled in using them. To attempt to pick this lock, you "
            "must first learn the skill 'Pick Locks'.");
}

// Pick Locks 4 on a lock of 8 gives a chance of 37: a success gains 100 - 74, opens
// the lock with five pins fallen, and is a crime heard 50 - 13 x Move Silently away.
TEST_F(LockPickingTest, ASuccessAtThirtySevenGainsTwentySix) {
  Player->NET_SKILL[SKILL_PICK_LOCKS] = 4;
  Player->NET_SKILL[SKILL_MOVE_SILENT] = 2;
  Give_Picks(5, 2);
  Give_Picks(40, 3);
  for (int seed = 1; seed <= 40; ++seed) {
    plat::SeedRnd(seed);
    Reset_Messages();
    plat::ClearAudioLog();
    Player->Current_XP = 0;
    Player->CommitedCrime = 0;
    TTInfoPtr chest = Chest(8);
    ASSERT_EQ(Player->Ability_PickLock(8), 37);
    EXPECT_EQ(Pick_Lock_Game(), OBJ_STEP_ACT);
    EXPECT_EQ(Player->CommitedCrime, 1);
    EXPECT_EQ(Player->NoiseRange, 24);
    if (!Logged("Unlocked!")) {
      EXPECT_EQ(chest->Lock, 8);
      EXPECT_TRUE(Logged("You have failed to pick the lock on this attempt. Try again."));
      continue;
    }
    EXPECT_EQ(chest->Lock, 0);
    EXPECT_EQ(Player->Current_XP, 26);
    EXPECT_EQ(Played("SFX_Tumbler_Fall"), 5);
    EXPECT_EQ(Picks(40), 3);
    return;
  }
  ADD_FAILURE() << "no seed picked the lock";
}

// A failed attempt breaks a pick three times in ten: the stack in the highest slot
// loses one.
TEST_F(LockPickingTest, ABrokenPickComesFromTheHighestSlot) {
  Player->NET_SKILL[SKILL_PICK_LOCKS] = 0;  // chance 25 - 40: always fails
  Give_Picks(5, 2);
  Give_Picks(40, 3);
  int broken = 0;
  for (int seed = 1; seed <= 30; ++seed) {
    plat::SeedRnd(seed);
    Reset_Messages();
    TTInfoPtr chest = Chest(40);
    const int before = Picks(40);
    EXPECT_EQ(Pick_Lock_Game(), OBJ_STEP_ACT);
    EXPECT_EQ(chest->Lock, 40);
    const bool broke = Logged("You broke a lockpick!");
    EXPECT_EQ(Picks(40), before - (broke ? 1 : 0));
    EXPECT_EQ(Picks(5), 2);
    broken += broke;
    if (Picks(40) == 1) break;
  }
  EXPECT_EQ(broken, 2);

  // Three failed attempts in ten break a pick, over many attempts.
  Give_Picks(40, 250);
  broken = 0;
  for (int attempt = 0; attempt < 200; ++attempt) {
    plat::SeedRnd(1000 + attempt);
    const int before = Picks(40);
    Chest(40);
    Pick_Lock_Game();
    broken += before - Picks(40);
  }
  EXPECT_GE(broken, 45);
  EXPECT_LE(broken, 75);

  // Without picks the scene does not start.
  Player_Inventory[5].reset();
  Player_Inventory[40].reset();
  Reset_Messages();
  EXPECT_EQ(Pick_Lock_Game(), OBJ_STEP_END);
  EXPECT_EQ(Log(), std::vector<std::string>{"You do not have any lockpicks in your possession."});
}

// A trapped lock springs its trap when the fourth step is counted, whatever the
// roll: the lock stays shut, no pick is lost, no crime is recorded and the action
// ends without a round.
TEST_F(LockPickingTest, ATrapSpringsAtTheFourthStepAndEndsTheAction) {
  Player->NET_SKILL[SKILL_PICK_LOCKS] = 20;  // a sure chance
  Give_Picks(40, 3);
  TTInfoPtr chest = Chest(8);
  chest->Trap = 1;
  HL_Tile = chest->Tile;
  Script("1 char y\n", 400);
  Obj_Action();
  EXPECT_EQ(chest->Lock, 8);
  EXPECT_EQ(chest->Trap, 0);
  EXPECT_EQ(chest->State, STATE_SHUT);
  EXPECT_TRUE(Logged("A trap has been sprung! [Stinger Dart]"));
  EXPECT_FALSE(Logged("Unlocked!"));
  EXPECT_EQ(Played("SFX_Tumbler_Fall"), 4);
  EXPECT_EQ(Picks(40), 3);
  EXPECT_EQ(Player->CommitedCrime, 0);
  EXPECT_EQ(Sys.RoundCount, 0);
  // The steps came 1050, 1400, 1750 and 2100 ms in: 42 frames of 50 ms after the box.
  EXPECT_GE(plat::Harness_FrameCount(), 42);
  EXPECT_LE(plat::Harness_FrameCount(), 46);
}

}  // namespace

}  // namespace lock_picking_test
