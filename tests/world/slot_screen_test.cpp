// The save screen driven by the mouse and keyboard: rows under the pointer, the
// quick-save row, names typed into a row, and deleting a saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/sound.h"
#include "core/system.h"
#include "core/volumes.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "world/level.h"
#include "world/load_game.h"
#include "world/save.h"

namespace slot_screen_test {

namespace fs = std::filesystem;

namespace {

class SlotScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Register_Embedded_Files(); }
  void SetUp() override {
    ASSERT_TRUE(qtest::Start_Drawn_World());
    Player->Name = "Tamsin";
    Player->Current_HP = Player->MAX_HP = 10;
    ASSERT_EQ(Load_Dungeon_Level("35", 0), 1);
    Message_List.clear();
    for (int k = 1; k <= SAVE_SLOTS; ++k) fs::create_directories(SavePath + Slot_Folder(k));
  }
  void TearDown() override { qtest::End_Drawn_World(); }
  static void Script(const std::string& text, int maxFrames = 300) {
    std::string error;
    ASSERT_TRUE(qtest::Drive_Script(text, maxFrames, &error)) << error;
  }
  // A press and release of button b on slot row `row` from frame f.
  static std::string Click(int f, int row, int b = 1) {
    const int y = 199 + 18 * (row - 1) + 8;
    return std::to_string(f) + " move 400 " + std::to_string(y) + "\n" + std::to_string(f + 1) +
           " down " + std::to_string(b) + "\n" + std::to_string(f + 2) + " up " +
           std::to_string(b) + "\n";
  }
  static std::string Typed(int f, const std::string& text) {
    std::string s;
    char code[8];
    for (char c : text) {
      std::snprintf(code, sizeof code, "0x%02x", unsigned(c));
      s += std::to_string(f++) + " char " + code + "\n";
    }
    return s;
  }
  std::string Saved_Name(int k) const {
    std::string name, date, time;
    if (!Read_Save_Title(SavePath + Slot_Folder(k) + "/savename", name, date, time)) return "";
    return name;
  }
  static int Played(const std::string& part) {
    int n = 0;
    for (const plat::TAudioLogEntry& e : plat::AudioLog())
      if (e.Name.find(part) != std::string::npos) ++n;
    return n;
  }
  static bool Logged_Prefix(const std::string& text) {
    return std::any_of(Message_List.begin(), Message_List.end(),
                       [&](const TextLinePtr& l) { return l->TextLine.rfind(text, 0) == 0; });
  }
  qtest::TScratchGame game_;
};

TEST(SlotRows, ThePointersRowInsideTheListOnly) {
  const struct {
    int X, Y, Row;
  } cases[] = {{306, 199, 1}, {627, 215, 1}, {400, 216, 2}, {400, 373, 10},
               {305, 250, 0}, {628, 250, 0}, {400, 198, 0}, {400, 374, 0}};
  for (const auto& c : cases) EXPECT_EQ(Slot_Row_At(c.X, c.Y), c.Row) << c.X << "," << c.Y;
}

// The hover band lies under the pointer's row in blue; the others keep the panel.
TEST_F(SlotScreen, TheBandFollowsThePointersRow) {
  qtest::TempDir shots;
  plat::THarnessConfig cfg;
  cfg.Offscreen = true;
  cfg.MaxFrames = 40;
  cfg.ShotsDir = shots.Path();
  plat::Harness_Apply(cfg);
  ASSERT_TRUE(plat::Harness_LoadScript("2 move 500 280\n5 shot hover\n6 key 27\n"));
  Save_Game(0);
  const plat::PixmapPtr shot = plat::LoadPixmap(shots / "hover.png");
  ASSERT_TRUE(shot);
  auto bluish = [&](int row) {
    int n = 0;
    for (int y = 18 * (row + 10) + 1; y < 18 * (row + 11) - 1; ++y)
      for (int x = 560; x < 620; ++x) {
        const uint32_t p = shot->ReadPixel(x, y);
        if (int(p & 255) > int((p >> 16) & 255) + 40) ++n;
      }
    return n;
  };
  EXPECT_GT(bluish(5), 60 * 14) << "row 5 (y 280) under the pointer";
  for (int row : {4, 6}) EXPECT_LT(bluish(row), 10) << row;
}

// A left click on the quick-save row saves at once under "QuickSave"; a right click
// there only says it cannot be deleted; Escape leaves without saving.
TEST_F(SlotScreen, TheQuickSaveRowSavesAtOnceAndStays) {
  Script(Click(1, 1, 2) + "6 char 13\n" + Click(10, 1));
  Save_Game(0);
  EXPECT_EQ(Saved_Name(1), "QuickSave");
  EXPECT_TRUE(Logged_Prefix("Game 'QuickSave' successfully saved."));
  EXPECT_LT(plat::Harness_FrameCount(), 20) << "no name was asked for";
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 0);

  Message_List.clear();
  Script(Click(1, 1, 2) + "6 char 13\n10 key 27\n");
  Save_Game(0);
  EXPECT_EQ(Saved_Name(1), "QuickSave") << "the quick save was not deleted";
  EXPECT_FALSE(Logged_Prefix("Game"));
}

struct TNameCase {
  const char* What;
  std::string Keys;  // typed after the click on row 3
  std::string Saved;
};

TEST_F(SlotScreen, NamesTakeSpaceToLowercaseZ) {
  const TNameCase cases[] = {
      {"Enter on an empty name is ignored", "\rAt the ford\r", "At the ford"},
      {"a brace is not taken", "Inn{ 2\r", "Inn 2"},
      {"Backspace takes the last back", "Caves\bs\r", "Caves"},
      {"Escape leaves the row", std::string("abc") + char(27), ""},
  };
  for (const TNameCase& c : cases) {
    fs::remove_all(SavePath + "slot3");
    fs::create_directories(SavePath + "slot3");
    Script(Click(1, 3) + Typed(6, c.Keys) + "60 key 27\n");
    Save_Game(0);
    EXPECT_EQ(Saved_Name(3), c.Saved) << c.What;
  }
}

// Typing stops once the name is 180 pixels wide; each refused character sounds the
// notice.
TEST_F(SlotScreen, ANameStopsAt180Pixels) {
  plat::ClearAudioLog();
  Script(Click(1, 3) + Typed(6, std::string(40, 'W')) + "50 char 13\n");
  Save_Game(0);
  const std::string name = Saved_Name(3);
  ASSERT_FALSE(name.empty());
  ASSERT_LT(name.size(), 40u);
  plat::SetImageFont(GameFont);
  EXPECT_GE(plat::TextWidth(name), 180);
  EXPECT_LT(plat::TextWidth(name.substr(1)), 180);
  EXPECT_EQ(Played("Notice"), int(40 - name.size()));
  EXPECT_EQ(Played("Scribble"), int(name.size()));
}

// A saved row asks before it is deleted; "No" keeps it, "Yes" empties the slot.
// A left click on it offers the old name for the new save.
TEST_F(SlotScreen, DeletingAsksAndEmptiesTheRow) {
  ASSERT_TRUE(Save_Slot(4, "Old camp"));
  Script(Click(1, 4, 2) + "6 char n\n10 key 27\n");
  Save_Game(0);
  EXPECT_EQ(Saved_Name(4), "Old camp");

  Script(Click(1, 4) + "6 char 13\n");
  Save_Game(0);
  EXPECT_EQ(Saved_Name(4), "Old camp") << "saved over under the same name";

  Script(Click(1, 4, 2) + "6 char y\n10 key 27\n");
  Save_Game(0);
  EXPECT_TRUE(fs::is_directory(SavePath + "slot4"));
  EXPECT_TRUE(fs::is_empty(SavePath + "slot4"));
  EXPECT_EQ(Scan_Save_Slots(true)[4].Name, "EMPTY");
}

// A slot whose "savename" is there but cannot be read is listed "UNREADABLE", not
// "EMPTY"; saving over it asks for a new name rather than offering the label.
TEST_F(SlotScreen, ASaveThatCannotBeReadIsListedUnreadable) {
  fs::create_directories(SavePath + "slot5/savename");  // a folder in the file's place
  const TSlotRows rows = Scan_Save_Slots(true);
  EXPECT_EQ(rows[5].Name, "UNREADABLE");
  EXPECT_EQ(rows[6].Name, "EMPTY");
  EXPECT_EQ(Scan_Save_Slots(false)[5].Name, "UNREADABLE");

  Script(Click(1, 5) + Typed(6, "Fresh\r") + "60 key 27\n");
  Save_Game(0);
  EXPECT_EQ(Saved_Name(5), "Fresh");
}

// Whether a slot holds a saved game is whether it holds one, whatever its name: a game
// saved as "EMPTY" or with a blank name line loads, is saved over with its name offered
// and can be deleted. One named "QuickSave" outside slot 1 loads, but starts the name
// entry empty and cannot be deleted from the screen.
struct TSavedNameCase {
  const char* Name;
  const char* Offered;  // the name entry's starting text
  const char* Delete;   // the keys answering the right click's box
  bool Deleted;
};

TEST_F(SlotScreen, ASavedGameOfAnyNameCanBeLoadedSavedOverAndDeleted) {
  const TSavedNameCase cases[] = {
      {"EMPTY", "EMPTY", "6 char y\n", true},
      {"", "", "6 char y\n", true},
      {"QuickSave", "", "6 char 13\n", false},
  };
  const auto rename = [](const std::string& name) {
    const std::string path = SavePath + "slot5/savename";
    const std::string h = qtest::ReadTextFile(path);
    qtest::WriteTextFile(path, name + h.substr(h.find('\r')));
  };
  for (const TSavedNameCase& c : cases) {
    ASSERT_TRUE(Save_Slot(5, "Saved"));
    rename(c.Name);
    EXPECT_EQ(Scan_Save_Slots(false)[5].State, TSlotState::Saved) << c.Name;

    Message_List.clear();
    Script(Click(1, 5) + "30 key 27\n");
    EXPECT_EQ(Load_Game(), 1) << c.Name;
    EXPECT_TRUE(Logged_Prefix("Game '" + std::string(c.Name) + "' has loaded successfully"))
        << c.Name;
    Player->Current_HP = Player->MAX_HP = 10;  // the hand-made hero has no attributes

    Script(Click(1, 5) + Typed(6, "!\r") + "60 key 27\n");
    Save_Game(0);
    EXPECT_EQ(Saved_Name(5), std::string(c.Offered) + "!") << c.Name;

    rename(c.Name);
    Script(Click(1, 5, 2) + c.Delete + "10 key 27\n");
    Save_Game(0);
    EXPECT_EQ(fs::exists(SavePath + "slot5/savename"), !c.Deleted) << c.Name;
    EXPECT_TRUE(fs::is_directory(SavePath + "slot5")) << c.Name;
  }
}

}  // namespace

}  // namespace slot_screen_test
