#include "app/state_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "ui/menus.h"
#include "script/quests.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "view/render.h"
#include "world/camp.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace state_report_test {

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class StateReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Harness_Reset();
    Init_Text_Tables();
    Sys = TSystem{};
    Player.reset();
    Entity_List.clear();
    Reset_Map_State();
    Init_Player_Inventory();
    Reset_Messages();
    Map_Filename.clear();
    Menu_Depth = Menu_Depth_Max = 0;
    plat::ResetInput();
    Pointer = std::make_shared<TPointer>();  // over no part of the screen yet
    HL_Tile = 0;
    HL_Entity = nullptr;
    Held_Item = nullptr;
  }
  void TearDown() override {
    SetUp();
    Pointer = nullptr;
  }
};

TEST_F(StateReportTest, WithoutAGameOnlyTheFrameAndAnEmptyMap) {
  EXPECT_EQ(State_Report(), "frame: 0\nmenu_depth: 0 0\npointer: 0 0\nmap: \n");
  Player = TEntity::New();  // a player but no map yet
  EXPECT_EQ(State_Report(), "frame: 0\nmenu_depth: 0 0\npointer: 0 0\nmap: \n");
}

TEST_F(StateReportTest, EveryKeyInItsOrder) {
  Player = TEntity::New();
  Player->Tile = 3512;
  Player->Facing = 5;
  Player->Current_HP = 7;
  Player->MAX_HP = 20;
  Player->Action = ACTION_WALK;
  Player->Effect[EFFECT_POISONED] = 4;
  Player->Effect[EFFECT_CATS_EYES] = -1;
  Map_Filename = "35";
  Map_Name = "Test Field";
  Player->Name = "Ardan";
  Player->Origin = "Rifter";
  Player->Axiom = "Druidic";
  Player->Class = "Ranger";
  Player->ATTRIBUTE = {0, 11, 9, 14, 7, 12, 10, 13, 8};
  Player->Available_Attribute_Points = 2;
  Player->Available_Skill_Points = 5;
  Player->SKILL[SKILL_WEAPON_BOW] = 2;
  Player->SKILL[SKILL_ALCHEMY] = 1;
  // Two spells known, listed as the book lists them; a third unknown.
  const auto spells = Master_Spell;
  for (int n : {2, 5, 9}) {
    Master_Spell[std::size_t(n)] = std::make_shared<TSpell>();
    Master_Spell[std::size_t(n)]->Name = "Spell " + std::to_string(n);
  }
  Player->Spell[9] = Player->Spell[2] = 1;
  Player->Readied_Spell[2] = "Spell 9";
  Player->Readied_Spell_Level[2] = 3;
  Sys.SelectQuickSpell = 2;  // the key 3
  Player->Light = 1 << LIGHT_TORCH;
  Sys.WINDOW_TRADE = 1;
  Sys.QTMenu = 1;
  Sys.STAGE = 1;
  Sys.TGTurns = 61;
  Sys.Quest[24] = 3;  // done: the journal no longer lists it
  Sys.Quest[2] = 1;
  Sys.QuickTravel = (1 << 1) | (1 << 3);
  Player->FLAG_AILMENT = 1 << 1;
  Sys.Narrative_Exp[51] = 1;
  Sys.Narrative_Exp[7] = 1;
  Player_Inventory[SLOT_WEAPON]->Description = "Short Sword";
  Player_Inventory[SLOT_WEAPON]->Quantity = 1;
  Player_Inventory[3]->Description = "Arrow";
  Player_Inventory[3]->Quantity = 12;
  auto rat = TEntity::New();
  rat->ID = 4;
  rat->Tile = 3612;
  rat->Current_HP = 5;
  rat->Action = ACTION_MELEE;
  Entity_List.push_back(rat);
  auto door = std::make_shared<TTInfo>();
  door->Tile = 3513;
  door->State = STATE_SHUT;
  door->Lock = 12;
  Map_Tile[3513].Tile_Code = TC_DOOR;
  Map_Tile[3513].Flag = 1 << TFLAG_TRAP_SEEN;
  Ext_Tile_List.push_back(door);
  for (int i = 1; i <= 32; ++i) Add_Message("line " + std::to_string(i), MSG_WHITE);

  const std::vector<std::string> want = {"frame: 0",
                                         "menu_depth: 0 0",
                                         "pointer: 0 0",
                                         "map: 35",
                                         "map_name: Test Field",
                                         "player_cell: 3512",
                                         "facing: 5",
                                         "hp: 7/20",
                                         "mp: 0/0",
                                         "xp: 0",
                                         "level: 0",
                                         "gold: 0",
                                         "name: Ardan",
                                         "origin: Rifter",
                                         "axiom: Druidic",
                                         "class: Ranger",
                                         "attributes: 11 9 14 7 12 10 13 8",
                                         "points: 2 5",
                                         "skills: 1:1 20:2",
                                         "spell: Spell 2",
                                         "spell: Spell 9",
                                         "readied_spell: Spell 9 / Level 3",
                                         "stage: 1",
                                         "action: 2",
                                         "ticks: 0",
                                         "turns: 61",
                                         "days: 0",
                                         "day_dial: -1",
                                         "level_icon: 0",
                                         "torch: 1",
                                         "windows: trade quick_travel",
                                         "pointer_shape: plain",
                                         "health_bar: -1",
                                         "devhelp: 0",
                                         "quest.2: 1",
                                         "quest.24: 3",
                                         "journal: " + Quest_TX[2],
                                         "quick_travel: 1 3",
                                         "narrative_seen: 7 51",
                                         "slot.3: Arrow x12",
                                         "slot.76: Short Sword x1",
                                         "effect.3: 4",
                                         "effect.6: -1",
                                         "status: Poisoned",
                                         "status: Cat's Eyes",
                                         "status: Diseased: Dungeon Fever",
                                         "creature: 4 3612 5 3 0",
                                         "object: 3513 5 1 12 0",
                                         "traps_marked: 3513",
                                         "log: 5 line 32"};
  const std::vector<std::string> got = Lines(State_Report());
  Master_Spell = spells;
  ASSERT_EQ(got.size(), want.size() + 29);  // 30 log lines in all
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << i;
  EXPECT_EQ(got.back(), "log: 5 line 3");
}

// What the frame shows of the hour and of a level earned: the dial only outdoors and
// with its option on, at the angle the frame turns it to.
TEST_F(StateReportTest, TheDayDialAndTheLevelIconAsTheFrameDrawsThem) {
  struct TCase {
    int Outdoors, Option, Notify;
    const char* Dial;
    const char* Icon;
  };
  const TCase cases[] = {
      {1, 1, 0, "day_dial: 250", "level_icon: 0"},
      {0, 1, 1, "day_dial: -1", "level_icon: 1"},
      {1, 0, 1, "day_dial: -1", "level_icon: 1"},
  };
  Player = TEntity::New();
  Map_Filename = "35";
  for (const TCase& c : cases) {
    Sys.Map_Outdoors = c.Outdoors;
    Sys.GameOption[4] = c.Option;
    Sys.Level_Notify = c.Notify;
    Sys.DayPhase = 250;  // the dial's angle at turn 1,000 of the day
    const std::vector<std::string> got = Lines(State_Report());
    const auto line = [&got](const std::string& key) {
      for (const std::string& l : got)
        if (l.rfind(key + ":", 0) == 0) return l;
      return std::string();
    };
    EXPECT_EQ(line("day_dial"), c.Dial) << c.Outdoors << c.Option;
    EXPECT_EQ(line("level_icon"), c.Icon) << c.Notify;
  }
}

// The windows that are flags rather than window records, each named when open.
TEST_F(StateReportTest, TheOpenWindowsByName) {
  Player = TEntity::New();
  Map_Filename = "35";
  const auto windows = [] {
    for (const std::string& l : Lines(State_Report()))
      if (l.rfind("windows:", 0) == 0) return l;
    return std::string();
  };
  EXPECT_EQ(windows(), "windows:");
  Sys.WINDOW_OPTIONS = Sys.WINDOW_CHARED = 1;
  GUI_Camping = GUI_Journal = 1;
  const std::string open = windows();
  GUI_Camping = GUI_Journal = 0;
  EXPECT_EQ(open, "windows: options editor camp journal");
}

// The pointer as the frame draws it: over a creature, the attack shape for a hostile or
// angered one (the bow's with a bow in hand, and over anyone while Left Shift forces the
// blow), talk for a peaceful one, plain for a charmed one; over the map's open ground the
// walking pointer, over an object plain; an item on the pointer and the Tab readout show
// in place of all of them.
TEST_F(StateReportTest, ThePointerShapeOverWhatItPointsAt) {
  Player = TEntity::New();
  Map_Filename = "35";
  auto someone = TEntity::New();
  someone->Current_HP = someone->MAX_HP = 10;
  struct TCase {
    const char* What;
    int Focus;
    int Cell;       // an object under the pointer, 0 none
    int Alignment;  // of the creature under the pointer, -1 none
    bool Charmed, Shift, Bow, Held, Tab;
    const char* Line;
  };
  const TCase cases[] = {
      {"open ground", FOCUS_MAP, 0, -1, false, false, false, false, false, "walk"},
      {"the side panel", 0, 0, -1, false, false, false, false, false, "plain"},
      {"an object", FOCUS_MAP, 3513, -1, false, false, false, false, false, "plain"},
      {"an object, Shift held", FOCUS_MAP, 3513, -1, false, true, false, false, false, "attack"},
      {"a hostile creature", FOCUS_MAP, 0, ALIGN_HOSTILE, false, false, false, false, false,
       "attack"},
      {"an angered creature", FOCUS_MAP, 0, ALIGN_ANGERED, false, false, false, false, false,
       "attack"},
      {"a peaceful creature", FOCUS_MAP, 0, ALIGN_PEACEFUL, false, false, false, false, false,
       "talk"},
      {"a charmed peaceful creature", FOCUS_MAP, 0, ALIGN_PEACEFUL, true, false, false, false,
       false, "plain"},
      {"a peaceful creature, Shift held", FOCUS_MAP, 0, ALIGN_PEACEFUL, false, true, false,
       false, false, "attack"},
      {"a hostile creature, bow in hand", FOCUS_MAP, 0, ALIGN_HOSTILE, false, false, true, false,
       false, "bow"},
      {"a hostile creature, an item held", FOCUS_MAP, 0, ALIGN_HOSTILE, false, false, false,
       true, false, "held_item"},
      {"a hostile creature, Tab held", FOCUS_MAP, 0, ALIGN_HOSTILE, false, false, false, false,
       true, "plain"},
  };
  for (const TCase& c : cases) {
    Pointer->Focus = c.Focus;
    HL_Tile = c.Cell;
    someone->Alignment = c.Alignment;
    someone->Effect[EFFECT_CHARMED] = c.Charmed ? 3 : 0;
    HL_Entity = c.Alignment >= 0 ? someone : nullptr;
    Sys.ForceAttack = c.Shift ? 1 : 0;
    Player_Inventory[SLOT_WEAPON]->Description = c.Bow ? "Birch Short Bow" : "";
    Player_Inventory[SLOT_WEAPON]->Skill_Req = c.Bow ? SKILL_WEAPON_BOW : 0;
    Held_Item = c.Held ? std::make_shared<TItem>() : nullptr;
    Sys.CntlKey = c.Tab ? 9 : 0;
    std::string got;
    for (const std::string& l : Lines(State_Report()))
      if (l.rfind("pointer_shape:", 0) == 0) got = l;
    EXPECT_EQ(got, std::string("pointer_shape: ") + c.Line) << c.What;
  }
  // A screen over the view (the options window, the saved games' lists) draws the plain
  // arrow over whatever the view would show; the view's own pointer comes back with the
  // view's next frame.
  Held_Item.reset();
  Sys.CntlKey = Sys.ForceAttack = 0;
  Pointer->Focus = FOCUS_MAP;
  HL_Tile = 0;
  someone->Alignment = ALIGN_HOSTILE;
  someone->Effect[EFFECT_CHARMED] = 0;
  const auto shape = [] {
    for (const std::string& l : Lines(State_Report()))
      if (l.rfind("pointer_shape:", 0) == 0) return l;
    return std::string();
  };
  for (const bool foe : {false, true}) {
    HL_Entity = foe ? someone : nullptr;
    Pointer->Draw_Arrow(400, 300);
    EXPECT_EQ(shape(), "pointer_shape: plain") << (foe ? "over a foe" : "over open ground");
    Pointer->Arrow_Drawn = false;
    EXPECT_EQ(shape(), foe ? "pointer_shape: attack" : "pointer_shape: walk");
  }
  HL_Entity = nullptr;
}

// The health bar as the frame draws it under the pointer: over a creature but under the
// talk shape, its red length the share of the hit points left, of 20 pixels.
TEST_F(StateReportTest, TheHealthBarUnderThePointer) {
  Player = TEntity::New();
  Map_Filename = "35";
  Pointer->Focus = FOCUS_MAP;
  auto someone = TEntity::New();
  struct TCase {
    const char* What;
    int Alignment;  // of the creature under the pointer, -1 none
    int Hp, Max;
    const char* Line;
  };
  const TCase cases[] = {
      {"no creature", -1, 0, 0, "-1"},
      {"a hostile one unhurt", ALIGN_HOSTILE, 30, 30, "20"},
      {"a hostile one at half", ALIGN_HOSTILE, 15, 30, "10"},
      {"a hostile one nearly dead", ALIGN_HOSTILE, 1, 30, "0"},
      {"an angered one at a quarter", ALIGN_ANGERED, 5, 20, "5"},
      {"a fallen one", ALIGN_HOSTILE, -3, 30, "0"},
      {"a peaceful one", ALIGN_PEACEFUL, 15, 30, "-1"},
  };
  for (const TCase& c : cases) {
    someone->Alignment = c.Alignment;
    someone->Current_HP = c.Hp;
    someone->MAX_HP = c.Max;
    HL_Entity = c.Alignment >= 0 ? someone : nullptr;
    std::string got;
    for (const std::string& l : Lines(State_Report()))
      if (l.rfind("health_bar:", 0) == 0) got = l;
    EXPECT_EQ(got, std::string("health_bar: ") + c.Line) << c.What;
  }
  HL_Entity = nullptr;
}

// The quick spell as the label over the view names it: only the slot the digit keys chose,
// nothing when that slot is empty though another holds a spell; the key 0 chooses the tenth.
TEST_F(StateReportTest, TheReadiedSpellOfTheChosenQuickSlot) {
  Player = TEntity::New();
  Map_Filename = "35";
  Player->Readied_Spell[1] = "Fire Dart";
  Player->Readied_Spell_Level[1] = 4;
  Player->Readied_Spell[9] = "Air Shield";
  Player->Readied_Spell_Level[9] = 1;
  struct TCase {
    int Chosen;
    const char* Line;
  };
  const TCase cases[] = {
      {0, "readied_spell:"},
      {1, "readied_spell: Fire Dart / Level 4"},
      {9, "readied_spell: Air Shield / Level 1"},
  };
  for (const TCase& c : cases) {
    Sys.SelectQuickSpell = c.Chosen;
    std::string got;
    for (const std::string& l : Lines(State_Report()))
      if (l.rfind("readied_spell:", 0) == 0) got = l;
    EXPECT_EQ(got, c.Line) << c.Chosen;
  }
}

}  // namespace

}  // namespace state_report_test
