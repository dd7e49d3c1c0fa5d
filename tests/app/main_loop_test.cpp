#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "resources/archives.h"
#include "script/script.h"
#include "support/test_support.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/tile.h"
#include "world/turn.h"

namespace main_loop_test {

namespace {

class MainLoopTest : public ::testing::Test {
 protected:
  // Called by gtest before each test and again by some tests in mid-body, so it has to bring
  // everything back to the start without a TearDown in between. Offscreen mode is chosen before
  // the graphics are opened, and the player is created after the creature list is cleared.
  void SetUp() override {
    plat::Harness_Reset();
    plat::ResetInput();
    plat::UseOffscreen(true);
    plat::ResetGraphics();
    ASSERT_TRUE(plat::Graphics(800, 600, 0, 0));
    TSystem::Reset_For_Tests();
    Sys.STAGE = STAGE_PLAYER;
    GFXpath = qtest::BinaryDir() + "/content-gfx/";
    Reset_Sound_Effects();
    TPointer::Create();
    Reset_Windows();
    Reset_Messages();
    Reset_Map_State();
    Reset_Stand_In_Log();
    Reset_Script_Log();
    Init_Player_Inventory();
    Held_Item.reset();
    Entity_List.clear();
    Player = TEntity::New();
    Player->X = 50;
    Player->Y = 100;
    // Tile repeats X and Y as column + 100 * row: 50 + 100 * 100 = 10050. The three have to agree,
    // because some tests measure from Tile and others from X and Y.
    Player->Tile = 10050;
    Player->MAX_HP = Player->Current_HP = 40;
    Player->Action = ACTION_READY;
    Player->RoundsPerTurn = 3;
    HL_Tile = 0;
    HL_Entity.reset();
    // The view's corner is 8 columns and 18 rows before the player: 50 - 8 = 42 and 100 - 18 = 82.
    Global_Map_HandleX = Player->X - 8;
    Global_Map_HandleY = Player->Y - 18;
  }
  void TearDown() override {
    Reset_Windows();
    Reset_Messages();
    Held_Item.reset();
    HL_Entity.reset();
    HL_Tile = 0;
    Entity_List.clear();
    Player.reset();
    Pointer.reset();
    plat::Harness_Reset();
    plat::ResetInput();
    plat::ResetGraphics();
  }
  // The answers a modal box will read, one typed character per frame from frame 1.
  static void Answers(const std::string& chars) {
    std::string script;
    // Character i goes to frame 1 + 2 * i, so "ab" becomes "1 char a" and "3 char b", with a free
    // frame between them.
    for (std::size_t i = 0; i < chars.size(); ++i)
      script += std::to_string(1 + 2 * i) + " char " + chars[i] + "\n";
    plat::THarnessConfig cfg;
    cfg.Offscreen = true;
    // Bounds the run, so that a box which accepts none of the answers cannot wait for ever.
    cfg.MaxFrames = 100;
    plat::Harness_Apply(cfg);
    std::string error;
    ASSERT_TRUE(plat::Harness_LoadScript(script, &error)) << error;
  }
  // Keeps just the name of each logged call, in order, so a test can compare the whole list and
  // notice an extra or repeated action too.
  static std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const TStandInCall& c : Stand_In_Log()) out.push_back(c.What);
    return out;
  }
  // Splits the tile into its coordinates, 10250 giving column 50 and row 102, two rows below the
  // player. The map's creature flag is not set here; a test that needs the creature drawn sets it
  // itself.
  static EntityPtr Creature(int tile, int align) {
    EntityPtr e = TEntity::New();
    e->Tile = tile;
    e->X = tile % 100;
    e->Y = tile / 100;
    e->Alignment = align;
    e->MAX_HP = e->Current_HP = 10;
    Entity_List.push_back(e);
    return e;
  }
  static ItemPtr Hold(const std::string& name, int rarity, int category) {
    Held_Item = TItem::New();
    Held_Item->Description = name;
    Held_Item->Rarity = rarity;
    Held_Item->Item_Category = category;
    return Held_Item;
  }
};

// ------------------------------------------------------------------ the map click

TEST_F(MainLoopTest, ADropQuestionComesFirstAndTheAttackFollowsWhateverTheAnswer) {
  for (const char* answer : {"y", "n"}) {
    // A fresh start for each answer; otherwise the second round would still hold the first one's
    // creature and logged attack, and the one-entry comparison would fail.
    SetUp();
    Hold("Rusty Dagger", 1, 3);
    HL_Entity = Creature(10250, ALIGN_HOSTILE);
    Answers(answer);
    Map_Click();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Attack_INIT"}) << answer;
    EXPECT_EQ(Held_Item == nullptr, std::string(answer) == "y") << answer;
  }
}

// For a quest item even "y" is no way to drop it: the item stays held and the newest message, at
// the front of the list, explains why. The first 44 characters are exactly the phrase compared.
TEST_F(MainLoopTest, AQuestItemRefusesToBeDroppedAndTheCrucibleDropEndsItsQuest) {
  Hold("Signet", 1, IC_QUEST);
  Answers("y");
  Map_Click();
  ASSERT_TRUE(Held_Item);
  EXPECT_EQ(Message_List.front()->TextLine.substr(0, 44),
            "Just before you drop this item to the ground");
  // A unique item: "KEEP" keeps it; "DROP" drops it, ending the crucible quest.
  SetUp();
  Hold("Ceramic Crucible", RARITY_UNIQUE, 3);
  Sys.Quest[24] = 1;
  Answers("k");
  Map_Click();
  EXPECT_TRUE(Held_Item);
  EXPECT_TRUE(Script_Log().empty());
  // The second answer needs a script of its own, and its frames are numbered from 1 again.
  plat::Harness_Reset();
  Answers("d");
  Map_Click();
  EXPECT_FALSE(Held_Item);
  ASSERT_EQ(Script_Log().size(), 1u);
  EXPECT_EQ(Script_Log()[0].Script, "kill_quest 24");
}

TEST_F(MainLoopTest, LeftShiftBashesWhenNoCreatureIsPickedAndActsOnNothingElse) {
  HL_Tile = 10150;
  Sys.ForceAttack = 1;
  Map_Click();
  EXPECT_EQ(Calls(), std::vector<std::string>{"Bash_INIT"});
  Reset_Stand_In_Log();
  // The tile and the forced attack are both still set, so the single Attack_INIT shows that a
  // picked creature takes the place of the bash, even a peaceful one.
  HL_Entity = Creature(10250, ALIGN_PEACEFUL);
  Map_Click();
  EXPECT_EQ(Calls(), std::vector<std::string>{"Attack_INIT"});
}

TEST_F(MainLoopTest, AnObjectAndACreatureBothPickedRunTheObjectFirst) {
  HL_Tile = 10150;
  auto sign = std::make_shared<TTInfo>();
  sign->Tile = HL_Tile;
  sign->Description = "a weathered post.";
  Ext_Tile_List.push_back(sign);
  HL_Entity = Creature(10250, ALIGN_ANGERED);
  Map_Click();
  EXPECT_EQ(Selected_Ext_Tile, sign);  // the object was looked at
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Attack_INIT"}));
}

TEST_F(MainLoopTest, TalkingNeedsDistance200OrLessAndAClearLine) {
  // The farthest cell at 200 or less and the nearest beyond it, in the player's row band.
  int within = -1, beyond = -1;
  // Searches the box around the player for the two cells that bracket the limit: the largest
  // distance up to 200 and the smallest above it. A value of -1 means none found yet, and the
  // assertions below stop the test if the box held no such cell.
  for (int y = 80; y < 120; ++y)
    for (int x = 40; x < 60; ++x) {
      const int cell = x + 100 * y, d = Distance(Player->Tile, cell);
      if (d <= 200 && (within < 0 || d > Distance(Player->Tile, within))) within = cell;
      if (d > 200 && (beyond < 0 || d < Distance(Player->Tile, beyond))) beyond = cell;
    }
  ASSERT_GE(within, 0);
  ASSERT_GE(beyond, 0);
  // (No cell lies exactly 200 away: the nearest distances are either side of it.)
  ASSERT_LE(Distance(Player->Tile, within), 200);
  ASSERT_GT(Distance(Player->Tile, beyond), 200);
  HL_Entity = Creature(within, ALIGN_PEACEFUL);
  HL_Entity->Action = ACTION_READY;
  HL_Entity->ID = 78;  // a person without a dialogue tree: the conversation's fixed line
  Map_Click();
  EXPECT_EQ(Message_List.front()->TextLine,
            "This person just ignores you. Perhaps they are too busy to chat.");

  Reset_Stand_In_Log();
  HL_Entity = Creature(beyond, ALIGN_PEACEFUL);
  Map_Click();
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Message_List.front()->TextLine, "You are too far away to speak.");
  EXPECT_EQ(Message_List.front()->style, MSG_YELLOW);

  // A wall between: refused without a sound.
  HL_Entity = Creature(Player->Tile + 400, ALIGN_PEACEFUL);
  // The wall stands halfway: player at 10050, wall at 10250, creature at 10450. The message
  // differs from the one for distance, so it is the blocked line that refuses the talk.
  Map_Tile[Player->Tile + 200].Barrier = BARRIER_SOLID;
  Map_Click();
  EXPECT_EQ(Message_List.front()->TextLine, "You cannot speak from this position. Move closer.");
  EXPECT_TRUE(Calls().empty());
}

// ------------------------------------------------------------------ the pass

TEST_F(MainLoopTest, AParalysedPlayerTakesNoMouseCommandButSpaceStillPassesTheRound) {
  Player->Effect[EFFECT_PARALYZED] = 5;
  HL_Entity = Creature(10250, ALIGN_HOSTILE);
  Pointer->Focus = FOCUS_MAP;
  plat::InjectMouseMove(300, 200);
  plat::InjectMouseButton(1, true);
  plat::InjectKey(0x20, true);
  Sys.TGTicks = 100;
  Main_Loop_Pass();
  // Other logged calls are allowed in a full pass; what must be absent is the attack that this
  // click on a hostile creature would start.
  for (const std::string& c : Calls()) EXPECT_NE(c, "Attack_INIT");
  EXPECT_EQ(Sys.RoundCount, 1);
  EXPECT_TRUE(Message_List.empty());  // no "stand passively" line while paralysed
}

// The log's arrows: held, the view moves a pixel a frame from the press's second frame
// on, up to 420 and down to 0; a click never held (a tap within its frame, or let go in
// the next) moves it by one when it ends.
TEST_F(MainLoopTest, TheLogsArrowsMoveAPixelAFrameHeldAndOneForAClickNeverHeld) {
  // kTap releases the button before the first pass, while kHeld is larger than any number of
  // passes here, so the release never comes.
  constexpr int kTap = 0, kHeld = 99;
  struct Case {
    int Y;
    int Down;  // passes the button stays down: 0 a tap, 1 let go after the first
    int Start;
    std::vector<int> Handles;  // after each pass
  } cases[] = {{478, kTap, 0, {1, 1}},       {579, kTap, 5, {4, 4}},
               {478, 1, 0, {0, 1, 1}},       {579, 1, 5, {5, 4, 4}},
               {478, kHeld, 0, {0, 1, 2}},   {579, kHeld, 2, {2, 1, 0, 0}},
               {478, kTap, 420, {420, 420}}, {579, 1, 0, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Y < 500 ? "up" : "down") << ", down for " << c.Down
                                    << " passes, from " << c.Start);
    plat::ResetInput();
    // A pass with the button up lets the loop forget a press that the previous case left held. The
    // starting handle is set after it, so this pass cannot disturb it.
    Main_Loop_Pass();
    MSG_WINDOW_HANDLE = c.Start;
    plat::InjectMouseMove(8, c.Y);
    plat::InjectMouseButton(1, true);
    std::vector<int> handles;
    for (int i = 0; i < int(c.Handles.size()); ++i) {
      // The release comes before pass i runs. With Down = 1, pass 0 sees the button down and
      // leaves the handle at 0, and pass 1 sees it let go and moves it to 1, where it stays.
      if (i == c.Down) plat::InjectMouseButton(1, false);
      Main_Loop_Pass();
      handles.push_back(MSG_WINDOW_HANDLE);
    }
    EXPECT_EQ(handles, c.Handles);
  }
}

struct NearCase {
  int DX, DY;
  int Align;
  bool Near;
};

// The box reaches 7 columns and 22 rows to each side; 8 columns or 23 rows is already outside. A
// peaceful creature does not count, however near.
TEST_F(MainLoopTest, TheCombatMusicBoxIsStrict) {
  const NearCase cases[] = {
      {7, 0, ALIGN_HOSTILE, true},   {8, 0, ALIGN_HOSTILE, false},  {-7, 22, ALIGN_ANGERED, true},
      {-8, 0, ALIGN_HOSTILE, false}, {0, -22, ALIGN_HOSTILE, true}, {0, 23, ALIGN_HOSTILE, false},
      {0, 2, ALIGN_PEACEFUL, false},
  };
  for (const NearCase& c : cases) {
    Entity_List.clear();
    EntityPtr e = Creature(Player->Tile, c.Align);
    // X and Y are moved while Tile stays on the player's own cell, so the result has to come from
    // the coordinates.
    e->X = Player->X + c.DX;
    e->Y = Player->Y + c.DY;
    EXPECT_EQ(Creature_Near_Player(), c.Near) << c.DX << "," << c.DY << " align " << c.Align;
  }
}

// Cells are 42 pixels apart, seven to a row, and the slot is 7 * row + column + 1: column 5 of row
// 9 gives 63 + 5 + 1 = 69. The next cell would be 70 and gives 0, as does the row below.
TEST_F(MainLoopTest, TheBackpacksSeventiethCellAndBeyondSelectNothing) {
  TInventory::Create();
  ASSERT_TRUE(GUI_Inventory);
  const int x0 = GUI_Inventory->x, y0 = GUI_Inventory->y;
  struct {
    int Col, Row, Slot;
  } cases[] = {{0, 0, 1}, {6, 0, 7}, {0, 1, 8}, {5, 9, 69}, {6, 9, 0}, {0, 10, 0}};
  for (const auto& c : cases) {
    Pointer->Focus = FOCUS_INVENTORY;
    Pointer->X = x0 + 42 * c.Col + 5;
    Pointer->Y = y0 + 42 * c.Row + 5;
    EXPECT_EQ(Slot_Under_Pointer(), c.Slot) << c.Col << "," << c.Row;
  }
  // A focus that is itself a slot number is returned as it is. The pointer still lies where the
  // last case put it, over a place that gives 0, so its position plays no part.
  Pointer->Focus = 85;
  EXPECT_EQ(Slot_Under_Pointer(), 85);
  Pointer->Focus = FOCUS_MAP;
  EXPECT_EQ(Slot_Under_Pointer(), 0);
}

// Each strip counts its frames from its first object: 96 is frame 95 of strip 3, 160 is frame 160
// - 101 = 59 of strip 4, and 220 is frame 220 - 161 = 59 of strip 5. Numbers between or past these
// ranges return false, and the highlight is then not looked at.
TEST_F(MainLoopTest, ObjectsPastTheirStripsGetNoHighlight) {
  struct {
    int Obj;
    bool Drawn;
    int Strip, Frame, DY;
  } cases[] = {{1, true, 3, 0, -26},   {96, true, 3, 95, -26},  {97, false, 0, 0, 0},
               {100, false, 0, 0, 0},  {101, true, 4, 0, -52},  {160, true, 4, 59, -52},
               {161, true, 5, 0, -52}, {220, true, 5, 59, -52}, {221, false, 0, 0, 0},
               {250, false, 0, 0, 0},  {0, false, 0, 0, 0}};
  for (const auto& c : cases) {
    TTile cell;
    cell.Obj = c.Obj;
    THighlight h;
    ASSERT_EQ(Highlight_Of(cell, 3, h), c.Drawn) << c.Obj;
    if (!c.Drawn) continue;
    EXPECT_EQ(h.Strip, c.Strip) << c.Obj;
    EXPECT_EQ(h.Frame, c.Frame) << c.Obj;
    EXPECT_EQ(h.DY, c.DY) << c.Obj;
  }
}

TEST_F(MainLoopTest, HighlightedObjects100And250DrawNothing) {
  // A strip whose every frame is white: anything drawn from it would show.
  Iso_Tileset_Obj_A = plat::LoadAnimImage(GFXpath + "iso_tileset_obj_a.png", 52, 52, 0, 96);
  Iso_Tileset_Obj_C = plat::LoadAnimImage(GFXpath + "iso_tileset_obj_c.png", 52, 78, 0, 60);
  for (int obj : {100, 250}) {
    Map_Tile[10150].Obj = obj;
    HL_Tile = 10150;
    HL_Layer = 3;
    HL_X = 300;
    HL_Y = 300;
    plat::SetClsColor(0, 0, 0);
    plat::Cls();
    Draw_Highlights();
    // Covers x 280 to 379 and y 200 to 329. A 52 by 78 frame placed at 300 and raised by 52 would
    // span x 300 to 351 and y 248 to 325, well inside.
    const plat::PixmapPtr area = plat::GrabPixmap(280, 200, 100, 130);
    ASSERT_TRUE(area);
    bool any = false;
    // The mask drops the alpha byte, which could be set on a black pixel too.
    for (uint32_t p : area->Pixels) any |= (p & 0xFFFFFF) != 0;
    EXPECT_FALSE(any) << obj;
  }
  // The strips are globals that the fixture does not clear, so they are released here before later
  // tests draw.
  Iso_Tileset_Obj_A.reset();
  Iso_Tileset_Obj_C.reset();
}

// A bow counts the arrows in the quiver, 0 when the slot is empty; a thrown weapon counts its own
// stack and ignores the quiver; any other weapon gives -1.
TEST_F(MainLoopTest, TheAmmunitionCountFollowsTheWeapon) {
  struct {
    int Skill;
    int Quiver;  // -1: empty quiver slot
    int Stack;
    int Want;
  } cases[] = {{SKILL_WEAPON_BOW, 12, 1, 12},
               {SKILL_WEAPON_BOW, -1, 1, 0},
               {SKILL_WEAPON_THROWN, 30, 5, 5},
               {0, 12, 1, -1}};
  for (const auto& c : cases) {
    // Empties the slots again, or the second case would still find the first one's 12 arrows.
    Init_Player_Inventory();
    Player_Inventory[SLOT_WEAPON]->Description = "Weapon";
    Player_Inventory[SLOT_WEAPON]->Skill_Req = c.Skill;
    Player_Inventory[SLOT_WEAPON]->Quantity = c.Stack;
    if (c.Quiver >= 0) {
      Player_Inventory[SLOT_QUIVER]->Description = "Arrow";
      Player_Inventory[SLOT_QUIVER]->Quantity = c.Quiver;
    }
    EXPECT_EQ(Ammunition_Count(), c.Want) << c.Skill;
  }
}

// With Tab held, every creature the frame drew is drawn once more, see-through, where it
// was drawn. A creature moved out of view (a teleport) shows nowhere, not at the place it
// was last drawn; one moved within the view shows at its new place.
TEST_F(MainLoopTest, TabShowsCreaturesWhereTheyStandNow) {
  Sys.RendXmin = 1;
  Sys.RendXmax = 14;
  Sys.RendYmin = -2;
  Sys.RendYmax = 43;
  Entity_Sprite[5] = plat::LoadAnimImage(plat::CreatePixmap(40, 40), 40, 40, 0, 1);
  // A second reference to the same image, by which the recorded draw calls of this creature are
  // told from all others.
  const plat::ImagePtr sheet = Entity_Sprite[5];
  EntityPtr e = Creature(Player->Tile + 2, ALIGN_PEACEFUL);
  e->GFX = 5;
  e->FrameCount = 1;
  e->Facing = 1;
  // Clears the flag on the old cell before Tile changes, since afterwards the old cell would be
  // unknown. Called first with the creature's present tile, it simply sets the flag that Creature
  // leaves out.
  auto stand = [&](int tile) {
    Map_Tile[e->Tile].Flag &= ~(1 << TFLAG_ENTITY);
    e->Tile = tile;
    e->X = tile % 100;
    e->Y = tile / 100;
    Map_Tile[tile].Flag |= 1 << TFLAG_ENTITY;
  };
  stand(e->Tile);
  plat::InjectKey(plat::VK_TAB, true);
  // The places the sheet was drawn at in one pass: opaque (the world), see-through (Tab).
  struct TPlaces {
    std::vector<std::pair<float, float>> Opaque, SeeThrough;
  };
  // Records one whole pass and sorts this sheet's draws by alpha: below 1 is the Tab overlay, the
  // rest the normal drawing.
  auto pass = [&] {
    plat::StartRecording();
    Main_Loop_Pass();
    TPlaces p;
    for (const plat::TDrawCall& c : plat::StopRecording())
      if (c.Kind == plat::TDrawCall::IMAGE && c.Img == sheet)
        (c.Alpha < 1 ? p.SeeThrough : p.Opaque).push_back({c.X, c.Y});
    return p;
  };
  const TPlaces in_view = pass();
  ASSERT_EQ(in_view.Opaque.size(), 1u);
  // Compares whole lists, so the overlay must match in number as well as in place.
  EXPECT_EQ(in_view.SeeThrough, in_view.Opaque);

  stand(Player->Tile + 100 * 60);  // far below the view
  const TPlaces gone = pass();
  EXPECT_TRUE(gone.Opaque.empty());
  // The streamed text is evaluated only when the check fails, so element 0 is read only if the
  // list has one.
  EXPECT_TRUE(gone.SeeThrough.empty()) << "drawn at " << gone.SeeThrough[0].first << ", "
                                       << gone.SeeThrough[0].second;

  stand(Player->Tile - 2);
  const TPlaces back = pass();
  ASSERT_EQ(back.Opaque.size(), 1u);
  EXPECT_EQ(back.SeeThrough, back.Opaque);
  // The creature went from two columns right of the player to two left, so the place must differ;
  // without this, both lists could agree on the old one.
  EXPECT_NE(back.Opaque, in_view.Opaque);
  Entity_Sprite[5].reset();
}

}  // namespace

}  // namespace main_loop_test
