// Resting on the fixture start map with the screen drawn: the rest's length in
// words, the maps where nothing finds a sleeper, a death in the middle of a rest, and
// the lightning of a new game's opening.
#include "world/camp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "script/script.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/new_game.h"
#include "world/quick_travel.h"

namespace camp_test {

namespace {

class Resting : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Register_Embedded_Files(); }
  void SetUp() override {
    ASSERT_TRUE(qtest::Start_Drawn_World());
    Player->Alignment = ALIGN_PEACEFUL;
    Player->Current_HP = Player->MAX_HP = 10;
    ASSERT_EQ(Load_Dungeon_Level("35", 0), 1);
    Entity_List.clear();  // the salamanders would make the green uneasy
    Message_List.clear();
    Sys.STAGE = 1;
    Player->Action = ACTION_READY;
  }
  void TearDown() override {
    Menu_Unwinds = false;
    qtest::End_Drawn_World();
  }
  static void Script(const std::string& text, int maxFrames) {
    std::string error;
    ASSERT_TRUE(qtest::Drive_Script(text, maxFrames, &error)) << error;
  }
  static bool Logged(const std::string& text) {
    return std::any_of(Message_List.begin(), Message_List.end(),
                       [&](const TextLinePtr& l) { return l->TextLine == text; });
  }
  qtest::TScratchGame game_;
};

// The question is answered in frame 1; the rest's n-th minute sees the keys of frame
// n + 3.
TEST_F(Resting, TheRestIsToldInHoursAndMinutes) {
  struct {
    int Minutes;
    const char* Told;
  } cases[] = {{61, "You have rested for 1 hours, 1 minutes."},
               {60, "You have rested for 1 hours, 0 minutes."},
               {1, "You have rested for 0 hours, 1 minutes."}};
  for (const auto& c : cases) {
    Message_List.clear();
    Script("1 char r\n" + std::to_string(c.Minutes + 3) + " key 27\n", 200);
    const int turns = Sys.TGTurns;
    Player_Camp();
    EXPECT_TRUE(Logged(c.Told)) << c.Minutes << ": " << Message_List.front()->TextLine;
    EXPECT_EQ(Sys.TGTurns - turns, c.Minutes);
    EXPECT_EQ(GUI_Camping, 0);
    EXPECT_EQ(Player->Action, ACTION_READY);
  }
}

// The world's own resting places, on its maps as built, with every creature at home: the
// ferryman's hut once Larrus has died in it (while he lives a person is near), from which
// the journey to Vela is open too, and the clearing south-east of Camp Thorndike, out of
// sight of the mercenaries in their stockade and of Omar and his giants on the plains.
TEST_F(Resting, TheWorldsRestingPlacesAreSafe) {
  std::string error;
  ASSERT_TRUE(Load_Creature_Table(&error)) << error;
  struct TSite {
    const char* Name;
    const char* Map;
    int Cell;
    const char* Before;  // a script run first, "" none
    bool Rests;
    int Travel;  // a quick-travel place to try after, 0 none
  } sites[] = {
      {"the hut with Larrus alive", "22", 20 + 100 * 111, "", false, 0},
      {"the hut beside Larrus's body", "22", 20 + 100 * 111, "npc_die 72", true, 6},
      {"the clearing south-east of Camp Thorndike", "43", 74 + 100 * 160, "", true, 0},
  };
  for (const TSite& site : sites) {
    SCOPED_TRACE(site.Name);
    for (const char* ext : {".map", ".ent", ".opq"})
      std::filesystem::copy_file(qtest::BinaryDir() + "/game/data/" + site.Map + ext,
                                 game_.Data(std::string(site.Map) + ext),
                                 std::filesystem::copy_options::overwrite_existing);
    Player_Port_To = site.Cell;
    ASSERT_EQ(Load_Dungeon_Level(site.Map, 1), 1);
    ASSERT_EQ(Player->Tile, site.Cell);
    if (*site.Before) Parse_Script(site.Before, 0, 0, 0);
    Sys.STAGE = 1;
    Player->Action = ACTION_READY;
    Player->Current_HP = 5;
    Message_List.clear();
    Script("1 char r\n20 key 27\n", 100);
    Player_Camp();
    EXPECT_EQ(Logged("You have decided to rest..."), site.Rests);
    const bool uneasy =
        std::any_of(Message_List.begin(), Message_List.end(), [](const TextLinePtr& l) {
          return l->TextLine.find("sense of uneasiness") != std::string::npos;
        });
    EXPECT_EQ(uneasy, !site.Rests);
    if (site.Travel == 0) continue;
    Sys.QuickTravel = 1 << site.Travel;
    Script("", 100);
    QuickTravel(site.Travel);
    EXPECT_FALSE(Logged("You cannot Quick Travel when enemies are near!"));
    EXPECT_TRUE(Logged("Quick Traveling to Vela..."));
  }
}

// Escape, a held button or a tap of either button (pressed and let go within one frame,
// as on a touchpad) ends the rest in the minute that sees it; the frame limit ends a rest
// that missed it.
TEST_F(Resting, EscapeAButtonOrATapEndsTheRest) {
  for (const char* stop : {"64 key 27\n", "64 down 1\n", "64 down 2\n", "64 down 1\n64 up 1\n",
                           "64 down 2\n64 up 2\n"}) {
    SCOPED_TRACE(stop);
    plat::ResetInput();
    Message_List.clear();
    Script("1 char r\n" + std::string(stop), 200);
    const int turns = Sys.TGTurns;
    EXPECT_NO_THROW(Player_Camp());
    EXPECT_EQ(Sys.TGTurns - turns, 61);
    EXPECT_TRUE(Logged("You have rested for 1 hours, 1 minutes."));
    EXPECT_EQ(GUI_Camping, 0);
  }
  plat::ResetInput();
}

// With a seed whose first draw wakes the sleeper near the earliest (241 minutes), a
// rest of 300 minutes is cut short on the green, and never on the seven quiet maps.
TEST_F(Resting, SevenMapsWhereNothingComesWhileYouSleep) {
  unsigned seed = 0;
  for (;; ++seed) {
    plat::SeedRnd(seed);
    if (plat::Rand(1, 2800) <= 20) break;
  }
  const char* maps[] = {"35",
                        "bs",
                        "25_basement",
                        "darkford",
                        "shadowmirk_l1",
                        "shadowmirk_l2",
                        "shadowmirk_l3",
                        "ug_reposit"};
  for (const char* key : maps) {
    Message_List.clear();
    Map_Filename = key;
    Script("1 char r\n302 key 27\n", 400);
    plat::SeedRnd(seed);
    Player_Camp();
    const bool found = Logged("You have been startled awake by a nearby sound!");
    EXPECT_EQ(found, std::string(key) == "35") << key;
    EXPECT_EQ(GUI_Camping, 0) << key;
  }
}

// The rest is over, and its last line written, before the death sequence leaves for
// the main menu; nothing of the rest follows into the next game.
TEST_F(Resting, ADeathInTheMiddleOfARestEndsItBeforeTheMenu) {
  Menu_Unwinds = true;
  Player->Current_HP = 1;
  Player->Effect[EFFECT_POISONED] = 50;
  // The death screen listens after two seconds (100 frames at 20 ms) and a key ends it.
  Script("1 char r\n140 char x\n", 200);
  plat::UseVirtualClock(20, 0);
  EXPECT_THROW(Player_Camp(), TMenuRequest);
  plat::UseRealClock();
  EXPECT_FALSE(Player) << "the game was cleared";
  EXPECT_TRUE(Message_List.empty()) << Message_List.front()->TextLine;
  EXPECT_EQ(GUI_Camping, 0);
  EXPECT_LT(plat::Harness_FrameCount(), 20 + 100 + 40) << "the rest stopped at the death";
}

// The opening's first flash is frame 60 of the lightning, after the blank frame of
// the start and 30 more: only it is white among its neighbours.
TEST_F(Resting, TheOpeningFlashesWhiteOnItsSixtiethFrame) {
  FastLaunch = 0;
  qtest::TempDir shots;
  plat::THarnessConfig cfg;
  cfg.Offscreen = true;
  cfg.MaxFrames = 400;
  cfg.ShotsDir = shots.Path();
  plat::Harness_Apply(cfg);
  ASSERT_TRUE(plat::Harness_LoadScript("89 shot f59\n90 shot f60\n91 shot f61\n"));
  ASSERT_EQ(INIT_NEW_GAME(), 0);
  int white[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const plat::PixmapPtr shot = plat::LoadPixmap(shots / ("f" + std::to_string(59 + i) + ".png"));
    ASSERT_TRUE(shot) << i;
    for (int y = 0; y < 600; y += 10)
      for (int x = 0; x < 800; x += 10)
        if ((shot->ReadPixel(x, y) & 0xFFFFFF) == 0xFFFFFF) ++white[i];
  }
  EXPECT_LT(white[0], 100);
  EXPECT_EQ(white[1], 80 * 60);
  EXPECT_LT(white[2], 100);
}

// A second game starts with the first game's clocks gone, so Space and the options
// window answer at once; a start map that cannot be read starts nothing.
TEST_F(Resting, ASecondGameStartsWithItsOwnClocksOrNotAtAll) {
  FastLaunch = 1;
  Sys.TGTicks = Sys.SkipTurn = Sys.LastEntTick = 90000;
  Sys.TGDays = 3;
  Sys.RoundCount = 9;
  Casting_Spell = std::make_shared<TSpell>();
  Player->Axiom = "Virtuous";
  ASSERT_EQ(INIT_NEW_GAME(), 0);
  EXPECT_EQ(Sys.SkipTurn, 0);
  EXPECT_EQ(Sys.LastEntTick, 0);
  EXPECT_EQ(Sys.TGDays, 0);
  EXPECT_EQ(Sys.RoundCount, 0);
  EXPECT_FALSE(Casting_Spell);
  EXPECT_EQ(Player->Spell[1], 1) << "Virtuous knows the first spell";
  EXPECT_TRUE(Logged("You awaken..."));

  for (const std::string& f : {game_.Data("35.map"), game_.Tmp("35.map")})
    std::filesystem::remove(f);
  Message_List.clear();
  const int turns = Sys.TGTurns;
  EXPECT_EQ(INIT_NEW_GAME(), 1);
  EXPECT_FALSE(Logged("You awaken..."));
  EXPECT_FALSE(Message_List.empty()) << "the reason is told";
  EXPECT_EQ(Sys.TGTurns, turns);
}

}  // namespace

}  // namespace camp_test
