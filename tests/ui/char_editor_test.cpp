#include "ui/char_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/text_tables.h"
#include "items/item_sheet.h"
#include "resources/archives.h"
#include "ui/msgbox.h"
#include "ui/ui_fixture.h"

namespace char_editor_test {

namespace {

class EditorTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Load_Common_Sounds();
    plat::UseVirtualClock(16);
    Player = TEntity::New();
    Editor = TEditor{};
    for (int i = 1; i <= 8; ++i) Player->ATTRIBUTE[i] = Editor.AttShown[i] = 10;
    Player->Available_Attribute_Points = 15;
    Player->Available_Skill_Points = 20;
  }
  void TearDown() override {
    plat::UseRealClock();
    UiTest::TearDown();
  }
  static int Notices() { return Played("otice"); }
};

TEST_F(EditorTest, ARollMakes25StepsAndEndsWithinItsBounds) {
  Editor.DiceStart = plat::MilliSecs();
  Player->Available_Skill_Points = 3;
  while (Editor.Rolling == 1) {
    plat::AdvanceClock(1);
    Editor_Dice_Step();
  }
  EXPECT_EQ(Editor.DiceSteps, 25);
  for (int i = 1; i <= 8; ++i) {
    EXPECT_GE(Player->ATTRIBUTE[i], 7);
    EXPECT_LE(Player->ATTRIBUTE[i], 14);
    EXPECT_EQ(Editor.AttShown[i], Player->ATTRIBUTE[i]);
  }
  EXPECT_EQ(Player->Available_Attribute_Points, 15);
  EXPECT_EQ(Player->Available_Skill_Points, 20);
}

TEST_F(EditorTest, OriginBonusesMoveWithTheOriginAndSpentPointsStay) {
  Editor_Attribute(4, 1);  // one point spent on Speed
  Player->Origin = "Barrean";
  Editor_Update_Origin();
  EXPECT_EQ(Player->ATTRIBUTE[4], 12);
  EXPECT_EQ(Editor.AttShown[4], 13);
  EXPECT_EQ(Player->ATTRIBUTE[1], 11);
  Player->Origin = "Therish";
  Editor_Update_Origin();
  EXPECT_EQ(Player->ATTRIBUTE[4], 10);
  EXPECT_EQ(Editor.AttShown[4], 11);
  EXPECT_EQ(Player->ATTRIBUTE[1], 10);
  EXPECT_EQ(Player->ATTRIBUTE[8], 12);
  EXPECT_EQ(Player->ATTRIBUTE[2], 11);
}

TEST_F(EditorTest, TheClassSkillStandsInForAPurchase) {
  Editor.GrantedSkill = Class_Skill("Fighter");
  Editor_Update_Class_Skill();
  EXPECT_EQ(Player->SKILL[SKILL_WEAPON_SWORD], 1);
  EXPECT_EQ(Player->Available_Skill_Points, 20);
  // Swords already bought: the class gives back 2 points.
  SetUp();
  Player->SKILL[SKILL_WEAPON_SWORD] = 1;
  Editor.GrantedSkill = Class_Skill("Fighter");
  Editor_Update_Class_Skill();
  EXPECT_EQ(Player->SKILL[SKILL_WEAPON_SWORD], 2);
  EXPECT_EQ(Player->Available_Skill_Points, 22);
  Editor.GrantedSkill = Class_Skill("Rogue");
  Editor_Update_Class_Skill();
  EXPECT_EQ(Player->SKILL[SKILL_WEAPON_SWORD], 1);
  EXPECT_EQ(Player->SKILL[SKILL_PICK_LOCKS], 1);
  EXPECT_EQ(Player->Available_Skill_Points, 20);
}

TEST_F(EditorTest, AttributeButtonsStopAtTheFloorAndAtNoPoints) {
  Editor_Attribute(3, 0);
  EXPECT_EQ(Editor.AttShown[3], 10);
  EXPECT_EQ(Notices(), 1);
  Player->Available_Attribute_Points = 0;
  Editor_Attribute(3, 1);
  EXPECT_EQ(Editor.AttShown[3], 10);
  EXPECT_EQ(Notices(), 2);
}

TEST_F(EditorTest, SkillsCostThreeThenOneFiveLevelsARunAndComeBack) {
  for (int s = 1; s <= 6; ++s) Editor_Buy_Skill(s);
  EXPECT_EQ(Player->Available_Skill_Points, 2);
  Editor_Buy_Skill(7);
  EXPECT_EQ(Player->SKILL[7], 0);
  Editor.HoverSkillRight = 7;
  Editor_Choose_Hint();
  EXPECT_EQ(Editor.Hint, "You do not have enough available Skill Points to purchase this Skill");
  // Learnt in this run: four more raises, the fifth refused.
  Player->Available_Skill_Points = 10;
  for (int i = 0; i < 5; ++i) Editor_Raise_Known(1);
  EXPECT_EQ(Player->SKILL[1], 5);
  Editor.HoverSkillRight = 1;
  Editor_Choose_Hint();
  EXPECT_EQ(Editor.Hint, "You cannot raise any skill more than 5 points per character level.");
  // Taking back a skill learnt at level 3: 1, 1, then 3 points.
  Player->SKILL[2] = 3;
  Editor.SkillAdded[2] = 3;
  const int before = Player->Available_Skill_Points;
  Editor_Take_Back(2);
  Editor_Take_Back(2);
  EXPECT_EQ(Player->Available_Skill_Points, before + 2);
  Editor_Take_Back(2);
  EXPECT_EQ(Player->SKILL[2], 0);
  EXPECT_EQ(Player->Available_Skill_Points, before + 5);
  // A skill at its level at entry does nothing; the class skill at 1 gives the message.
  Editor_Take_Back(2);
  EXPECT_EQ(Player->Available_Skill_Points, before + 5);
  Editor.GrantedSkill = 3;
  Player->SKILL[3] = 1;
  Editor_Take_Back(3);
  EXPECT_EQ(Player->SKILL[3], 1);
  EXPECT_EQ(Editor.MessageText.substr(0, 43), "You cannot remove this Class Granted Skill ");
  Player->Available_Skill_Points = 0;
  Editor.HoverSkillRight = 9;
  Editor_Choose_Hint();
  EXPECT_EQ(Editor.Hint, "You have no remaining Skill Points to use");
}

// The default hint lies on the black shade of the level-up editor as well: it must be
// light in both modes, not drawn in the black that the shading leaves behind.
TEST_F(EditorTest, TheDefaultHintIsLightInBothModes) {
  for (int mode : {1, 2}) {
    Editor.Mode = mode;
    Editor_Choose_Hint();
    EXPECT_EQ(Editor.Hint, "Press F12 to toggle the Help screen") << mode;
    EXPECT_GT(Editor.HintR + Editor.HintG + Editor.HintB, 600) << mode;
  }
}

TEST_F(EditorTest, NameEntryTakesSpaceToZUpToThirteen) {
  Editor_Name_Char(8);  // nothing to remove
  for (int c : {'A', ' ', '{', '~', 'z'}) Editor_Name_Char(c);
  EXPECT_EQ(Player->Name, "A z");
  Player->Name = "Thirteen char";
  Editor_Name_Char('x');
  EXPECT_EQ(Player->Name, "Thirteen char");
  EXPECT_EQ(Notices(), 1);
  Editor_Name_Char(8);
  EXPECT_EQ(Player->Name, "Thirteen cha");
}

TEST_F(EditorTest, HotspotsByPanelPoint) {
  const struct {
    int X, Y, Want;
  } cases[] = {{23, 77, 1},   {105, 160, 5},  {122, 94, 7},  {305, 144, 15},
               {502, 79, 16}, {569, 270, 23}, {530, 174, 0}, {577, 89, 31},
               {320, 53, 32}, {57, 179, 33},  {106, 77, 0}};
  for (const auto& c : cases) EXPECT_EQ(Editor_Hotspot(c.X, c.Y), c.Want) << c.X << "," << c.Y;
}

TEST_F(EditorTest, LevelGainsByClass) {
  Player->ATTRIBUTE = {0, 9, 10, 14, 10, 10, 10, 12, 10};
  EXPECT_EQ(Level_Gains("Healer", 1), std::make_pair(1, 4));
  EXPECT_EQ(Level_Gains("Fighter", 1), std::make_pair(3, 2));
  EXPECT_EQ(Level_Gains("", 2), std::make_pair(4, 0));
}

TEST_F(EditorTest, HelpTextWrapsAt580AndColoursOneWordPerMarker) {
  plat::SetImageFont(GameFont);
  const std::vector<THelpWord> words =
      Help_Layout("Plain &Green white " + std::string(60, 'w') + " " + std::string(60, 'v'));
  ASSERT_GE(words.size(), 4u);
  EXPECT_EQ(words[1].Text, "Green ");
  EXPECT_EQ(words[1].G, 255);
  EXPECT_EQ(words[1].R, 10);
  EXPECT_EQ(words[2].R, 255);
  EXPECT_EQ(words[2].B, 255);
  EXPECT_EQ(words[0].Y, 421);
  EXPECT_EQ(words.back().X, 110);
  EXPECT_GT(words.back().Y, 421);
  for (const THelpWord& w : words) EXPECT_LE(w.X + plat::TextWidth(w.Text), 110 + 580 + 400);
  // Every panel and skill text is filled.
  for (int i = 1; i <= 33; ++i) EXPECT_GT(std::string(Panel_Help[i]).size(), 20u) << i;
  for (int i = 1; i <= 24; ++i) EXPECT_GT(std::string(Skill_Help[i]).size(), 20u) << i;
}

}  // namespace

namespace {

// The exit checks stop at the first that fails, in their order: overdrawn skill
// points, origin, axiom, class, name, then the skill and attribute points left over.
// Each box is told by its picture, matched against the box drawn directly.
struct TExitCase {
  int First;  // the first failing check, 1..7; 0 none
  const char* Text;
  const char* Answer;  // the key that closes the box
};

TEST_F(EditorTest, ExitChecksStopAtTheFirstThatFails) {
  const std::string keep =
      " ^Points to distibute. Press &Back to return to the Character Editor or &Save &'em to "
      "save the points for your Character's next level-up.";
  const std::string skill = "You still have ^Skill" + keep,
                    att = "You still have ^Attribute" + keep;
  const TExitCase cases[] = {
      {1,
       "Because you changed your Character's Class ^after placing additional Skill Points in his "
       "Class Granted Skill, you have overdrawn your Available Skill Points. Before you can "
       "continue, you must ^sell ^back Skills so that your Available Skill Points equals 0",
       "13"},
      {2, "You must choose your Character's ^Origin before Continuing.", "13"},
      {3, "You must choose your Character's ^Axiom before Continuing.", "13"},
      {4, "You must choose your Character's ^Classification before Continuing.", "13"},
      {5, "You must enter your Character's ^Name before Continuing.", "13"},
      {6, skill.c_str(), "b"},
      {7, att.c_str(), "b"},
  };
  qtest::TempDir shots;
  auto box_shot = [&](const std::string& name, const char* answer, const std::function<void()>& f) {
    plat::Harness_Reset();
    plat::THarnessConfig cfg;
    cfg.Offscreen = true;
    cfg.MaxFrames = 50;
    cfg.ShotsDir = shots.Path();
    plat::Harness_Apply(cfg);
    ASSERT_TRUE(
        plat::Harness_LoadScript("0 move 700 100\n2 shot " + name + "\n4 char " + answer + "\n"));
    f();
  };
  auto same = [&](const std::string& a, const std::string& b) {
    const plat::PixmapPtr x = plat::LoadPixmap(shots / (a + ".png"));
    const plat::PixmapPtr y = plat::LoadPixmap(shots / (b + ".png"));
    return x && y && x->Pixels == y->Pixels;
  };
  auto set_up = [&](int first) {
    TEntity& p = *Player;
    p.Available_Skill_Points = first == 1 ? -1 : first <= 6 ? 2 : 0;
    p.Origin = first <= 2 ? "" : "Barrean";
    p.Axiom = first <= 3 ? "" : "Virtuous";
    p.Class = first <= 4 ? "" : "Fighter";
    p.Name = first <= 5 ? "" : "Ardan";
    p.Available_Attribute_Points = first <= 7 ? 3 : 0;
  };
  for (const TExitCase& c : cases) {
    const std::string n = std::to_string(c.First);
    const bool two = c.First >= 6;
    box_shot("want" + n, c.Answer,
             [&] { MSGBox(c.Text, two ? "Back" : "Ok", two ? "Save 'em" : "XXX"); });
    set_up(c.First);
    Editor.ExitState = 1;
    box_shot("got" + n, c.Answer, [] { Editor_Exit_Checks(); });
    EXPECT_TRUE(same("got" + n, "want" + n)) << "first failing check " << c.First;
    EXPECT_EQ(Editor.ExitState, 0) << c.First;
  }
  // "Save 'em" on the skill points goes on to the attribute points; with nothing left
  // the checks pass without a box.
  set_up(6);
  Editor.ExitState = 1;
  plat::Harness_Reset();
  Script("2 char s\n6 char s\n", 50);
  Editor_Exit_Checks();
  EXPECT_EQ(Editor.ExitState, 2);
  EXPECT_GE(plat::Harness_FrameCount(), 6) << "two boxes were answered";
  set_up(8);
  Editor.ExitState = 1;
  plat::Harness_Reset();
  Script("", 50);
  Editor_Exit_Checks();
  EXPECT_EQ(Editor.ExitState, 2);
  EXPECT_EQ(plat::Harness_FrameCount(), 0);
}

class EditorRunTest : public EditorTest {
 protected:
  static void SetUpTestSuite() {
    Register_Embedded_Files();
    Init_Text_Tables();
    ASSERT_TRUE(Load_Item_Sheet());
  }
  static void TearDownTestSuite() { Reset_Item_Sheet(); }
  void TearDown() override {
    std::filesystem::current_path(qtest::BinaryDir());
    EditorTest::TearDown();
  }
};

TEST_F(EditorRunTest, F3MakesTheMagickUserAndFinishesWithFullPoints) {
  std::filesystem::current_path(qtest::WorkDir());
  Script("70 key 0x72\n", 200);
  plat::UseVirtualClock(16);
  Sys.Game_Prepared = 0;
  Character_Creator(1);
  EXPECT_EQ(Sys.Game_Prepared, 1);
  EXPECT_EQ(Sys.WINDOW_CHARED, 0);
  EXPECT_EQ(Player->Class, "Magick User");
  EXPECT_EQ(Player->Current_HP, Player->MAX_HP);
  EXPECT_EQ(Player->Current_MP, Player->MAX_MP);
  EXPECT_GT(Player->MAX_HP, 0);
}

TEST_F(EditorRunTest, AnUnreadablePresetIsNamedAndEditingGoesOn) {
  qtest::TempDir empty;
  std::filesystem::current_path(empty.Path());
  // F2's file is missing: the box names it, Enter answers it, then Escape and "y" abort.
  Script("70 key 0x71\n71 keyup 0x71\n75 char 13\n80 char 27\n84 char y\n", 200);
  plat::UseVirtualClock(16);
  Sys.Game_Prepared = 0;
  Character_Creator(1);
  EXPECT_EQ(Sys.Game_Prepared, 0);
  EXPECT_EQ(Sys.WINDOW_CHARED, 0);
  EXPECT_TRUE(Player->Class.empty());
  EXPECT_GT(Sys.TGTicks, 80);
}

TEST_F(EditorRunTest, TheLevelUpEditorIgnoresThePresetKeys) {
  Player->Name = "Aldo";
  Player->Class = "Healer";
  Sys.Level_Notify = 1;
  // F1 held, then Escape (mode 2: straight to the question) and "y".
  Script("5 key 0x70\n10 keyup 0x70\n12 char 27\n16 char y\n", 100);
  plat::UseVirtualClock(16);
  Character_Creator(2);
  EXPECT_EQ(Player->Name, "Aldo");
  EXPECT_EQ(Player->Class, "Healer");
  EXPECT_EQ(Sys.Level_Notify, 0);
}

// A level gained as a Healer: a click on an origin row changes nothing, and finishing
// adds the class's 1 and 4 with its line in the log.
TEST_F(EditorRunTest, TheLevelUpEditorAddsTheClassGainsAndIgnoresTheChoices) {
  Player->Name = "Aldo";
  Player->Class = "Healer";
  Player->Origin = "Rifter";
  Player->ATTRIBUTE = {0, 9, 10, 14, 10, 10, 10, 12, 10};
  Player->Current_XP = 0;
  Player->Current_Level = Player->Level() - 1;
  Player->GROSS_HP = 20;
  Player->GROSS_MP = 10;
  Script("3 move 140 161\n4 down 1\n5 up 1\n10 char 27\n14 char y\n", 100);
  plat::UseVirtualClock(16);
  Character_Creator(2);
  EXPECT_EQ(Player->Origin, "Rifter");
  EXPECT_EQ(Player->GROSS_HP, 21);
  EXPECT_EQ(Player->GROSS_MP, 14);
  std::string log;  // the log's lines, oldest first, as one text (a wrapped line keeps its space)
  for (auto it = Message_List.rbegin(); it != Message_List.rend(); ++it) log += (*it)->TextLine;
  EXPECT_NE(log.find("Aldo's maximum Hit Points have increased by 1. Maximum Mana Points have "
                     "increased by 4"),
            std::string::npos)
      << log;
}

}  // namespace

// What the player sees of the hint line and the help in both modes: the level-up
// editor's default hint stands out from its black shade, and the help page of a new
// character keeps its words in the margins around the panel.
TEST_F(EditorRunTest, TheHintAndTheHelpCanBeReadInBothModes) {
  qtest::TempDir shots;
  auto run = [&](int mode, const std::string& script) {
    plat::Harness_Reset();
    plat::THarnessConfig cfg;
    cfg.Offscreen = true;
    cfg.MaxFrames = 200;
    cfg.ShotsDir = shots.Path();
    plat::Harness_Apply(cfg);
    ASSERT_TRUE(plat::Harness_LoadScript(script));
    plat::UseVirtualClock(16);
    Character_Creator(mode);
  };
  auto count = [&](const std::string& name, int x0, int y0, int x1, int y1) {
    const plat::PixmapPtr shot = plat::LoadPixmap(shots / (name + ".png"));
    EXPECT_TRUE(shot) << name;
    int n = 0;
    for (int y = y0; y < y1 && shot; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint32_t p = shot->ReadPixel(x, y);
        n += uitest::Red(p) + uitest::Green(p) + uitest::Blue(p) > 450;
      }
    return n;
  };

  Player->Name = "Aldo";
  Player->Class = "Healer";
  Player->Axiom = "Virtuous";
  Player->Origin = "Rifter";
  run(2,
      "3 move 760 580\n40 shot levelup\n42 key 0x7B\n43 keyup 0x7B\n60 shot levelup_help\n"
      "62 char 27\n66 char y\n");
  EXPECT_GT(count("levelup", 200, 568, 600, 592), 150) << "the default hint";
  EXPECT_GT(count("levelup_help", 0, 0, 800, 50), count("levelup", 0, 0, 800, 50) + 300)
      << "the two lines of instructions";

  Player = TEntity::New();
  run(1,
      "3 move 760 580\n30 shot new\n32 key 0x7B\n33 keyup 0x7B\n60 shot new_help\n62 char 27\n"
      "66 char y\n");
  EXPECT_GT(count("new", 200, 568, 600, 592), 150) << "the default hint";
  for (const auto& [x0, x1] : {std::pair{0, 80}, std::pair{720, 800}}) {
    EXPECT_LT(count("new", x0, 60, x1, 540), 5) << "margins are empty without help";
    EXPECT_GT(count("new_help", x0, 60, x1, 540), 150) << "the help's steps at x " << x0;
  }
}

}  // namespace char_editor_test
