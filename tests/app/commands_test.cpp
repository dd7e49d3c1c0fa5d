/*
 * Runs the keyboard commands, the developer keys, the console and the overlay in a headless game
 * and checks the global state they leave behind. Input comes in three ways: a key code put
 * straight into Sys.KeyPress, a virtual key held down through the platform layer, and a harness
 * script that feeds the console frame by frame. Player, Sys and the map handle are globals shared
 * by the tests, so the fixture sets them up before each test and clears them afterwards.
 */
#include "app/commands.h"

#include <gtest/gtest.h>

#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "items/paperdoll.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "script/script.h"
#include "support/test_support.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/tile.h"
#include "world/turn.h"

namespace commands_test {

namespace {

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::Start_Headless_Game());
    Sys.STAGE = STAGE_PLAYER;
    Load_Common_Sounds();
    TPointer::Create();
    Reset_Windows();
    Reset_Messages();
    Reset_Map_State();
    Reset_Script_Log();
    Init_Player_Inventory();
    Player = TEntity::New();
    Player->X = 50;
    Player->Y = 100;
    // 10050 is 100 * 100 + 50, the row times 100 plus the column, so it has to change together
    // with X and Y.
    Player->Tile = 10050;
    Player->MAX_HP = Player->Current_HP = 40;
    Player->Action = ACTION_READY;
    Player->RoundsPerTurn = 3;
    // Puts the handle at 42, 82, with the player 8 columns and 18 rows further on. The arrow cases
    // below count on these offsets.
    Global_Map_HandleX = Player->X - 8;
    Global_Map_HandleY = Player->Y - 18;
  }
  void TearDown() override {
    Reset_Windows();
    Reset_Messages();
    Player.reset();
    Pointer.reset();
    plat::Harness_Reset();
    plat::ResetInput();
    plat::ResetGraphics();
  }
  // A failed ASSERT_TRUE leaves this helper but not the test that called it. The macro also needs
  // a function that returns void.
  static void Script(const std::string& text, int maxFrames = 100) {
    plat::THarnessConfig cfg;
    cfg.Offscreen = true;
    cfg.MaxFrames = maxFrames;
    plat::Harness_Apply(cfg);
    std::string error;
    ASSERT_TRUE(plat::Harness_LoadScript(text, &error)) << error;
  }
  // Hands the key over without the platform's input, for one call. It is cleared afterwards so
  // that a later call does not act on it again.
  static void Typed(int key, bool paralysed = false) {
    Sys.KeyPress = key;
    Keyboard_Commands(paralysed);
    Sys.KeyPress = 0;
  }
  // Leaves out the first letter of the name so that both "Notice" and "notice" match. It counts
  // the whole audio log, so a count per case needs a log that starts empty.
  static int Notices() {
    int n = 0;
    for (const plat::TAudioLogEntry& e : plat::AudioLog())
      if (e.Name.find("otice") != std::string::npos) ++n;
    return n;
  }
  // An empty list reads as an empty text, which lets the cases without a message compare against
  // "".
  static std::string Last_Message() {
    return Message_List.empty() ? "" : Message_List.front()->TextLine;
  }
};

TEST_F(CommandsTest, LetterKeysWaitWhileParalysedButEscapeDoesNot) {
  Player->Effect[EFFECT_PARALYZED] = 3;
  for (int key : {'w', 'x', 'i', 's', 'e'}) Typed(key, true);
  EXPECT_EQ(Sys.ConstWalk, 0);
  EXPECT_FALSE(GUI_Inventory || GUI_Stats || GUI_Paperdoll);
  Typed(27, true);
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 1);
}

// One row per situation: the state before the key is pressed, then the message, light and number
// of notice sounds expected after it.
struct TorchCase {
  const char* Shield;  // "" for an empty shield slot
  int Torches;
  bool LitBefore;
  const char* Message;
  bool LitAfter;
  int NoticeSounds;
};

// A lantern or a shield in the slot refuses the key with its own message and leaves the light as
// it was. With the slot empty, no torches gives just the sound, while two torches let the key
// switch the light on or off silently.
TEST_F(CommandsTest, TheTorchKeyByShieldSlotAndSupply) {
  const TorchCase cases[] = {
      {"Lantern", 2, true, "You cannot equip a torch while holding a lantern.", true, 1},
      {"Buckler", 2, false, "You cannot equip a torch while holding a shield.", false, 1},
      {"", 0, false, "", false, 1},
      {"", 2, false, "", true, 0},
      {"", 2, true, "", false, 0},
  };
  for (const TorchCase& c : cases) {
    // The framework has already run SetUp once. Running it again gives each row a new player and a
    // reset message list and inventory, so nothing carries over from the row before.
    SetUp();
    Player->Torches = c.Torches;
    if (c.LitBefore) Player->Light |= 1 << LIGHT_TORCH;
    // Looks at the first character: the empty text leaves the slot without an item.
    if (*c.Shield) {
      Player_Inventory[SLOT_SHIELD] = TItem::New();
      Player_Inventory[SLOT_SHIELD]->Description = c.Shield;
    }
    Typed('t');
    EXPECT_EQ(Last_Message(), c.Message) << c.Shield << c.Torches;
    EXPECT_EQ((Player->Light & (1 << LIGHT_TORCH)) != 0, c.LitAfter) << c.Shield << c.Torches;
    EXPECT_EQ(Notices(), c.NoticeSounds) << c.Shield << c.Torches;
  }
}

// The first press is used up by stopping the walk. With ConstWalk back at 0, the second one
// reaches the options window.
TEST_F(CommandsTest, EscapeStopsTheWalkFirstAndOpensTheOptionsOnTheSecondPress) {
  Sys.ConstWalk = 1;
  Typed(27);
  EXPECT_EQ(Sys.ConstWalk, 0);
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 0);
  Typed(27);
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 1);
}

TEST_F(CommandsTest, HeldSpacePassesOneRoundEveryElevenFramesOnlyWhenIdle) {
  int rounds = 0;
  // Pressed once and held, with a keyboard that does not repeat: the flush after each
  // round leaves the held Space down.
  plat::InjectKey(plat::VK_SPACE, true);
  for (int tick = 100; tick < 133; ++tick) {
    Sys.TGTicks = tick;
    // Set back on each tick so that every call starts in the player's stage, whatever the round
    // before did to it.
    Sys.STAGE = STAGE_PLAYER;
    const int before = Sys.RoundCount;
    Keyboard_Commands(false);
    if (Sys.RoundCount != before) ++rounds;
  }
  // The loop covers ticks 100 to 132, so the next round, due at 133, falls just outside it.
  EXPECT_EQ(rounds, 3);  // ticks 100, 111, 122
  Player->Action = ACTION_WALK;
  Sys.ConstWalk = 1;
  // Tick 200 is far beyond the eleven-frame wait, so the wait cannot be what holds the round back;
  // the walk is. Space ends the walk instead.
  Sys.TGTicks = 200;
  plat::InjectKey(plat::VK_SPACE, true);
  const int before = Sys.RoundCount;
  Keyboard_Commands(false);
  EXPECT_EQ(Sys.RoundCount, before);
  EXPECT_EQ(Sys.ConstWalk, 0);
}

TEST_F(CommandsTest, TheChordTogglesDeveloperModeAndItsKeysActEveryFrame) {
  plat::InjectKey(plat::VK_F6, true);
  Developer_Keys();
  EXPECT_EQ(Player->Gold, 0);  // off: F6 does nothing
  for (int vk : {int(plat::VK_RSHIFT), int('K'), int(plat::VK_F9)}) plat::InjectKey(vk, true);
  Player->Effect[EFFECT_PARALYZED] = 3;  // the chord works whatever the player is doing
  Developer_Keys();
  EXPECT_EQ(Sys.DEVHELP, 1);
  for (int frame = 0; frame < 5; ++frame) {
    plat::InjectKey(plat::VK_F6, true);
    Developer_Keys();
  }
  // Five frames with F6 held bring 100, which is 20 a frame.
  EXPECT_EQ(Player->Gold, 100);
  // Lets go of F6 and the chord so that the next call sees F10 alone.
  plat::FlushKeys();
  plat::InjectKey(plat::VK_F10, true);
  Developer_Keys();
  // Skills are numbered from 1, so the loop includes SKILL_TOTAL.
  for (int s = 1; s <= SKILL_TOTAL; ++s) EXPECT_EQ(Player->SKILL[s], 20) << s;
  EXPECT_EQ(Last_Message(), "You've just learned every spell and became a Master of all Skills!");
}

struct EdgeCase {
  int HandleX, HandleY, Key, WantX, WantY;
};

// The player stands at the handle plus 8 and plus 18, so handle columns -8 to 91 are player
// columns 0 to 99. Up and down move two rows, as 82 to 84 shows. That is why -17 also stays put:
// the player is in row 1, and two rows up would be row -1.
TEST_F(CommandsTest, TheDeveloperArrowsCarryThePlayerButNeverOffTheGrid) {
  Sys.DEVHELP = 1;
  const EdgeCase cases[] = {
      {42, 82, plat::VK_LEFT, 41, 82}, {42, 82, plat::VK_DOWN, 42, 84},
      {-8, 82, plat::VK_LEFT, -8, 82}, {91, 82, plat::VK_RIGHT, 91, 82},
      {42, -18, plat::VK_UP, 42, -18}, {42, 180, plat::VK_DOWN, 42, 180},
      {42, -17, plat::VK_UP, 42, -17},
  };
  for (const EdgeCase& c : cases) {
    plat::FlushKeys();
    Global_Map_HandleX = c.HandleX;
    Global_Map_HandleY = c.HandleY;
    Map_Tile[Player->Tile].Barrier = 1;
    plat::InjectKey(c.Key, true);
    Developer_Keys();
    EXPECT_EQ(Global_Map_HandleX, c.WantX) << c.HandleX << "," << c.HandleY << " " << c.Key;
    EXPECT_EQ(Global_Map_HandleY, c.WantY) << c.HandleX << "," << c.HandleY << " " << c.Key;
    // Reads Player->Tile again after the key, so it checks the tile the player is on by then,
    // which need not be the one marked above.
    EXPECT_EQ(Map_Tile[Player->Tile].Barrier, 0);
  }
}

TEST_F(CommandsTest, TheConsoleTakesSpaceToZAndRunsItsLineOnEnter) {
  // "{" and "~" are refused, the space taken, Backspace removes one character.
  Script(
      "1 char m\n2 char a\n3 char {\n4 char p\n5 char 126\n6 char 32\n7 char x\n8 char 0x08\n"
      "9 char 3\n10 char 13\n");
  // The script has to be loaded before this call, which takes its characters until Enter. In the
  // script, 126 is "~", 32 the blank and 0x08 Backspace, which removes the "x"; a single character
  // such as 3 stands for itself. What remains is "map 3".
  Developer_Console();
  ASSERT_EQ(Script_Log().size(), 1u);
  EXPECT_EQ(Script_Log()[0].Script, "map 3");
  EXPECT_EQ(Script_Log()[0].Tile, Player->Tile);
  // An empty line, or Escape, runs nothing.
  Reset_Script_Log();
  // Both further scripts count from frame 1 again, so the harness is reset before each.
  plat::Harness_Reset();
  Script("1 char 13\n");
  Developer_Console();
  plat::Harness_Reset();
  Script("1 char a\n2 char 27\n");
  Developer_Console();
  // One check covers both runs, because the log was cleared before the first of them.
  EXPECT_TRUE(Script_Log().empty());
}

TEST_F(CommandsTest, TheOverlayNamesTheValuesItShows) {
  Sys.TGTurns = 77;
  Sys.Cycle = 33;
  Global_Map_HandleX = 42;
  Global_Map_HandleY = 82;
  Player->Light_Falloff = 1.5f;
  const std::vector<std::string> lines = Developer_Overlay_Lines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1], "Total Turns: 77 - Day Cycle (Mod 1440): 33");
  EXPECT_EQ(lines[2], "GMH_X,Y: 42,82");
  EXPECT_EQ(lines[3], "Player X,Y: 50,100");
  // The amount of memory differs from run to run, so the test checks the label and that the figure
  // is not zero.
  EXPECT_EQ(lines[5].substr(0, 11), "Alloc_Mem: ");
  EXPECT_NE(lines[5], "Alloc_Mem: 0kb");
  EXPECT_EQ(lines[7].substr(0, 12), "RGBF: 0|0|0|");
}

}  // namespace

}  // namespace commands_test
