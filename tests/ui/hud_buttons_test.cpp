// The HUD's menu buttons and quick-travel panel.
#include <gtest/gtest.h>

#include "items/inventory.h"
#include "items/inventory_window.h"
#include "items/item.h"
#include "items/paperdoll.h"
#include "script/quests.h"
#include "ui/char_editor.h"
#include "ui/menu_controls.h"
#include "ui/spell_selector.h"
#include "ui_fixture.h"
#include "world/camp.h"
#include "world/quick_travel.h"
#include "world/turn.h"

namespace hud_buttons_test {

namespace {

using uitest::UiTest;

// Drives the menu buttons without drawing frames: a test sets the pointer's button state and focus
// by hand, runs Check_Menu_Controls once, then looks at the globals, the message list and the
// audio log. It starts on the player's stage with a ready player, the state in which the
// turn-bound buttons act.
class HudButtonsTest : public UiTest {
 protected:
  // Tests with a table of cases also call this and TearDown themselves, so that each case starts
  // from a new player and inventory.
  void SetUp() override {
    UiTest::SetUp();
    Init_Player_Inventory();
    Player = TEntity::New();
    Player->Action = ACTION_READY;
    Player->RoundsPerTurn = 3;
    Sys.STAGE = STAGE_PLAYER;
  }
  void TearDown() override {
    Init_Player_Inventory();
    UiTest::TearDown();
  }
  static void Click(int focus) {
    // The press is set anew on each call because handling a click can use it up, leaving M1 at
    // MOUSE_UP.
    Pointer->M1 = MOUSE_HIT;
    Pointer->Focus = focus;
    Check_Menu_Controls();
  }
  // Replaces whatever is in the slot. An empty name still puts an item there, one with an empty
  // Description, which the swap test uses as an empty hand.
  static void Put(int slot, const std::string& name, int skill = 0) {
    auto item = std::make_shared<TItem>();
    item->Description = name;
    item->Item_Category = 1;
    item->Skill_Req = skill;
    Player_Inventory[std::size_t(slot)] = item;
  }
  // The newest message, its wrapped lines joined.
  static std::string Last() {
    // The newest line is at the front of the list, so putting each older line before the text
    // gives reading order. Every message in the list is joined, which is why a test that has
    // logged more than one compares with ends_with. Spaces are dropped, here and in Squeezed, so
    // that the place where a line wraps does not matter.
    std::string all;
    for (const auto& line : Message_List) all = line->TextLine + all;
    std::erase(all, ' ');
    return all;
  }
  static std::string Squeezed(std::string s) {
    std::erase(s, ' ');
    return s;
  }
};

TEST_F(HudButtonsTest, OnlyTheFrameTheButtonGoesDownActs) {
  // A button that is merely held must do nothing; the two fresh clicks after it open the panel and
  // close it again.
  Pointer->M1 = MOUSE_HELD;
  Pointer->Focus = FOCUS_QT_PANEL;
  Check_Menu_Controls();
  EXPECT_EQ(Sys.QTMenu, 0);
  EXPECT_EQ(plat::GetImageFont(), GameFont);
  Click(FOCUS_QT_PANEL);
  EXPECT_EQ(Sys.QTMenu, 1);
  Click(FOCUS_QT_PANEL);
  EXPECT_EQ(Sys.QTMenu, 0);
}

// A lantern or shield in the off hand refuses with a message and costs no round. With no torches
// left there is no message, yet the round is still counted and the notice sounds. Only the last
// case lights the torch, and it is the only one without the notice.
TEST_F(HudButtonsTest, TheTorchRefusesBesideALanternOrShieldAndSpendsAnActionOtherwise) {
  struct Case {
    int torches;
    std::string off_hand, message;
    int rounds;
    int lit;
  } cases[] = {
      {2, "Lantern", "You cannot equip a torch while holding a lantern.", 0, 0},
      {2, "Buckler", "You cannot equip a torch while holding a shield.", 0, 0},
      {0, "", "", 1, 0},
      {2, "", "", 1, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    Player->Torches = c.torches;
    if (!c.off_hand.empty()) Put(SLOT_SHIELD, c.off_hand);
    // Cleared after the setup, so the counts below cover this click alone.
    plat::ClearAudioLog();
    Click(FOCUS_BTN_TORCH);
    EXPECT_EQ(Last(), Squeezed(c.message)) << c.off_hand;
    EXPECT_EQ(Sys.RoundCount, c.rounds) << c.off_hand;
    EXPECT_EQ((Player->Light >> LIGHT_TORCH) & 1, c.lit) << c.off_hand;
    EXPECT_EQ(Played("SFX_Notice"), c.lit ? 0 : 1) << c.off_hand;
    TearDown();
  }
  // The loop ends with a TearDown, so the state is built once more for the one the test framework
  // runs afterwards.
  SetUp();
}

TEST_F(HudButtonsTest, TurnBoundButtonsWaitForThePlayersReadyRound) {
  // Mended: torch, camp and journeys act only on the player's round with the player
  // ready (paralysed or not); the swap only with the player ready.
  struct Case {
    int stage, action, paralysed;
    bool others_act;  // torch, camp and journeys
  } cases[] = {{STAGE_CREATURES, ACTION_READY, 0, false},
               {STAGE_PLAYER, ACTION_BOW, 0, false},
               {STAGE_PLAYER, ACTION_READY, 1, true}};
  for (const Case& c : cases) {
    SetUp();
    Sys.STAGE = c.stage;
    Player->Action = c.action;
    Player->Effect[EFFECT_PARALYZED] = c.paralysed;
    Player->Torches = 3;
    Sys.QTMenu = 1;
    plat::ClearAudioLog();
    Click(FOCUS_BTN_TORCH);
    if (!c.others_act) Click(FOCUS_BTN_CAMP);  // the camp's own loop would run otherwise
    Click(FOCUS_QT_DEST + 1);
    EXPECT_EQ((Player->Light >> LIGHT_TORCH) & 1, c.others_act ? 1 : 0);
    // Only the torch adds to the count when the buttons act: the journey to an unknown destination
    // costs no round.
    EXPECT_EQ(Sys.RoundCount, c.others_act ? 1 : 0);
    EXPECT_EQ(Sys.QTMenu, c.others_act ? 0 : 1) << "an unknown destination only closes the menu";
    // Each of the three refused clicks, torch, camp and journey, sounds one notice.
    EXPECT_EQ(Played("SFX_Notice"), c.others_act ? 0 : 3) << c.stage << c.action << c.paralysed;
    Put(SLOT_SPARE_WEAPON, "Dagger");
    Click(FOCUS_BTN_SWAP);
    const bool swapped = Player_Inventory[SLOT_WEAPON]->Description == "Dagger";
    // The swap looks at the action and not at the stage, so in the first case it works during the
    // creatures' stage while the other buttons refuse.
    EXPECT_EQ(swapped, c.action == ACTION_READY);
    TearDown();
  }
  SetUp();
  Sys.QTMenu = 1;
  Click(FOCUS_QT_DEST + 2);
  EXPECT_EQ(Sys.QTMenu, 0);
}

// Only the spare weapon's skill matters for the refusal: changing to a bow beside a shield is
// stopped, while putting a bow away beside one is allowed. An empty spare slot is a valid swap and
// leaves the player empty-handed.
TEST_F(HudButtonsTest, TheSwapExchangesTheWeaponsUnlessABowMeetsAShield) {
  struct Case {
    std::string primary, spare, shield;
    int spare_skill;
    std::string message;
    bool swapped;
  } cases[] = {
      {"", "", "", 0, "You are now fighting empty-handed.", true},
      {"Axe", "Short Sword", "", 3, "Primary Weapon switched to Short Sword.", true},
      {"Axe", "Long Bow", "Buckler", SKILL_WEAPON_BOW,
       "You are trying to swap to a two-handed weapon while holding a shield. You must "
       "un-equip the shield first.",
       false},
      {"Axe", "Mace", "Buckler", 4, "Primary Weapon switched to Mace.", true},
      {"Long Bow", "", "Buckler", 0, "You are now fighting empty-handed.", true},
  };
  for (const Case& c : cases) {
    SetUp();
    Put(SLOT_WEAPON, c.primary);
    Put(SLOT_SPARE_WEAPON, c.spare, c.spare_skill);
    Put(SLOT_SHIELD, c.shield);
    plat::ClearAudioLog();
    Click(FOCUS_BTN_SWAP);
    EXPECT_TRUE(Last().ends_with(Squeezed(c.message))) << c.message;
    EXPECT_EQ(Player_Inventory[SLOT_WEAPON]->Description, c.swapped ? c.spare : c.primary);
    EXPECT_EQ(Played("SFX_Stash"), c.swapped ? 1 : 0) << c.spare;
    EXPECT_EQ(Played("SFX_Notice"), c.swapped ? 0 : 1) << c.spare;
    // Style 4 marks the report of a swap made, style 1 the refusal.
    EXPECT_EQ(Message_List.front()->style, c.swapped ? 4 : 1);
    EXPECT_EQ(Sys.RoundCount, 0) << "the swap is free";
    TearDown();
  }
  SetUp();
}

// With the options open, inventory, stats, journal and camp are held back, while equipment still
// toggles. Closing the options with their own button frees inventory and stats again.
TEST_F(HudButtonsTest, TheOptionsWindowHoldsBackTheWindowButtonsItCovers) {
  Sys.WINDOW_OPTIONS = 1;
  Click(FOCUS_BTN_INVENTORY);
  EXPECT_FALSE(GUI_Inventory);
  // The refused click still makes the ordinary click sound.
  EXPECT_EQ(Played("MouseClick"), 1);
  Click(FOCUS_BTN_STATS);
  EXPECT_FALSE(GUI_Stats);
  Click(FOCUS_BTN_JOURNAL);  // the journal's own loop would run here: it does not
  EXPECT_EQ(GUI_Journal, 0);
  Click(FOCUS_BTN_CAMP);  // the notice, and not the camp's own loop
  // The count runs from the start of the test, so one also shows that the inventory, stats and
  // journal clicks gave no notice.
  EXPECT_EQ(Played("SFX_Notice"), 1);
  Click(FOCUS_BTN_EQUIPMENT);
  EXPECT_TRUE(GUI_Paperdoll);
  Click(FOCUS_BTN_OPTIONS);
  EXPECT_EQ(Sys.WINDOW_OPTIONS, 0);
  Click(FOCUS_BTN_INVENTORY);
  EXPECT_TRUE(GUI_Inventory);
  Click(FOCUS_BTN_STATS);
  EXPECT_TRUE(GUI_Stats);
  Click(FOCUS_BTN_EQUIPMENT);
  EXPECT_FALSE(GUI_Paperdoll);
}

TEST_F(HudButtonsTest, ParalysisKeepsTheInventoryShutAndTheLevelIconHintsUntilALevelIsDue) {
  Player->Effect[EFFECT_PARALYZED] = 5;
  Click(FOCUS_BTN_INVENTORY);
  EXPECT_FALSE(GUI_Inventory);
  EXPECT_EQ(Last(), Squeezed("You are paralyzed and cannot get into your inventory."));
  EXPECT_EQ(Message_List.front()->style, 1);
  // The refusal uses up the press, so the same click cannot act a second time.
  EXPECT_EQ(Pointer->M1, MOUSE_UP);
  Player->Effect[EFFECT_PARALYZED] = 0;

  // With the two levels equal no level is due, so the icon only explains itself.
  Player->Current_Level = Player->Level();
  Click(FOCUS_BTN_LEVELUP);  // the hint, and not the editor's own loop
  // The paralysis message is still in the list, so only the end of the joined text is compared.
  EXPECT_TRUE(Last().ends_with(
      Squeezed("This icon will flash when you have gained enough experience to advance to the "
               "next level.")));
  EXPECT_EQ(Message_List.front()->style, 4);
}

}  // namespace

}  // namespace hud_buttons_test
