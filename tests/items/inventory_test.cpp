#include <gtest/gtest.h>

#include "items/container_window.h"
#include "items/inventory_window.h"
#include "items/mixer.h"
#include "items/paperdoll.h"
#include "items/slot_clicks.h"
#include "items_fixture.h"
#include "view/screen_fx.h"
#include "world/mapfile.h"

namespace inventory_test {

namespace {

using itemtest::ItemsTest;
using Inventory = ItemsTest;

TEST_F(Inventory, ReduceQuantityEmptiesTheLastPiece) {
  Player_Inventory[SLOT_QUIVER] = Make("Arrow", 2);
  Reduce_Quantity(SLOT_QUIVER);
  EXPECT_EQ(Player_Inventory[SLOT_QUIVER]->Quantity, 1);
  EXPECT_TRUE(Message_List.empty());
  Reduce_Quantity(SLOT_QUIVER);
  EXPECT_EQ(Name(SLOT_QUIVER), "");
  EXPECT_TRUE(Logged("That was your last Arrow!"));
  // Slot numbers outside the table are ignored.
  Reduce_Quantity(0);
  Reduce_Quantity(93);
  Reduce_Quantity(-4);
}

TEST_F(Inventory, UseNeedsIdentificationThenSpendsTheAction) {
  Player_Inventory[3] = Make("Healing Elixir II");  // grade 2: not known to this player
  Use_Item(3);
  EXPECT_TRUE(Logged("This item is strange to you."));
  EXPECT_EQ(Sys.RoundCount, 0);
  EXPECT_EQ(Name(3), "Healing Elixir II");

  Player_Inventory[4] = Make("Inkwell & Quill");  // its script only says something
  Use_Item(4);
  EXPECT_EQ(Sys.RoundCount, 1);
}

TEST_F(Inventory, MergeKeepsTheLowerRarityAndSaturates) {
  TItem a, b;
  a.Description = b.Description = "Arrow";
  a.Combinable = b.Combinable = 1;
  a.Quantity = 5;
  b.Quantity = 3;
  a.Rarity = 3;
  b.Rarity = 1;
  EXPECT_TRUE(Merge_Stack(a, b));
  EXPECT_EQ(a.Quantity, 8);
  EXPECT_EQ(a.Rarity, 1);
  b.Quantity = 2147483647;
  EXPECT_TRUE(Merge_Stack(a, b));
  EXPECT_EQ(a.Quantity, 2147483647);
  b.Combinable = 0;
  EXPECT_FALSE(Merge_Stack(a, b));
  b.Combinable = 1;
  b.Description = "Flight Arrow";
  EXPECT_FALSE(Merge_Stack(a, b));
}

// The refusals of putting a held item down: each test stands alone, so one click can
// log two messages.
TEST_F(Inventory, LeftClickRefusals) {
  struct Case {
    const char* held;
    int slot;
    bool bow, torch, shield;
    const char* message;  // "" for a silent refusal; nullptr when accepted
  } cases[] = {
      {"Iron Short Sword", SLOT_HELM, false, false, false, ""},
      {"Wooden Buckler", SLOT_SHIELD, true, false, false,
       "two-handed weapon and cannot use a shield"},
      {"Wooden Buckler", SLOT_SHIELD, false, true, false, "using a torch and cannot use a shield"},
      {"Birch Short Bow", SLOT_WEAPON, false, false, true,
       "holding a shield and cannot use a two-handed"},
      {"Iron Morning Star", SLOT_WEAPON, false, false, false,
       "cannot equip or use an unknown item"},
      {"Iron Morning Star", 12, false, false, false,
       nullptr},                                               // unknown, but the backpack takes it
      {"Iron Short Sword", 88, false, false, false, nullptr},  // quick slots take anything
      {"Wooden Buckler", SLOT_SHIELD, false, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.held) + " on " + std::to_string(c.slot));
    Init_Player_Inventory();
    Reset_Messages();
    Player->Light = c.torch ? 1 << LIGHT_TORCH : 0;
    if (c.bow) Player_Inventory[SLOT_WEAPON] = Make("Birch Short Bow");
    if (c.shield) Player_Inventory[SLOT_SHIELD] = Make("Wooden Buckler");
    Held_Item = Make(c.held);
    Inventory_Left_Click(c.slot);
    if (!c.message) {
      EXPECT_FALSE(Held_Item);
      EXPECT_EQ(Name(c.slot), c.held);
    } else {
      ASSERT_TRUE(Held_Item);
      EXPECT_EQ(Held_Item->Description, c.held);
      if (*c.message) {
        EXPECT_TRUE(Logged(c.message));
      } else {
        EXPECT_TRUE(Message_List.empty());
      }
    }
  }
  // An unknown bow onto the weapon slot beside a shield: two messages from one click.
  Init_Player_Inventory();
  Reset_Messages();
  Player->Light = 0;
  Player_Inventory[SLOT_SHIELD] = Make("Wooden Buckler");
  Held_Item = Make("Composite Longbow");
  Inventory_Left_Click(SLOT_WEAPON);
  EXPECT_TRUE(Logged("holding a shield"));
  EXPECT_TRUE(Logged("unknown item"));
  EXPECT_EQ(Message_List.size() >= 2, true);
}

TEST_F(Inventory, LeftClickPicksPlacesMergesAndSwaps) {
  Player_Inventory[1] = Make("Iron Short Sword");
  Inventory_Left_Click(1);
  ASSERT_TRUE(Held_Item);
  EXPECT_EQ(Name(1), "");
  Inventory_Left_Click(SLOT_WEAPON);
  EXPECT_FALSE(Held_Item);
  EXPECT_EQ(Name(SLOT_WEAPON), "Iron Short Sword");

  // Same name, not stackable: nothing; another item: swap.
  Player_Inventory[2] = Make("Iron Short Sword");
  Held_Item = Make("Iron Short Sword");
  Inventory_Left_Click(2);
  ASSERT_TRUE(Held_Item);
  Held_Item = Make("Bone Dagger");
  Inventory_Left_Click(2);
  EXPECT_EQ(Name(2), "Bone Dagger");
  EXPECT_EQ(Held_Item->Description, "Iron Short Sword");

  // Stacks merge with the lower rarity.
  Player_Inventory[5] = Make("Arrow", 4);
  Player_Inventory[5]->Rarity = 2;
  Held_Item = Make("Arrow", 6);
  Inventory_Left_Click(5);
  EXPECT_FALSE(Held_Item);
  EXPECT_EQ(Player_Inventory[5]->Quantity, 10);
  EXPECT_EQ(Player_Inventory[5]->Rarity, 1);

  // An empty slot gives nothing; Shift on a single piece takes it whole.
  Inventory_Left_Click(9);
  EXPECT_FALSE(Held_Item);
  Sys.ForceAttack = 1;
  Player_Inventory[6] = Make("Arrow", 1);
  Inventory_Left_Click(6);
  ASSERT_TRUE(Held_Item);
  EXPECT_EQ(Held_Item->Quantity, 1);
  EXPECT_EQ(Name(6), "");
  Sys.ForceAttack = 0;
}

TEST_F(Inventory, RightClickUsesMixesAndTakesForEquipping) {
  Player_Inventory[1] = Make("Sulfur", 3);
  Inventory_Right_Click(1);
  EXPECT_TRUE(GUI_Mixer);
  ASSERT_TRUE(Held_Item);
  EXPECT_EQ(Held_Item->Quantity, 1);
  EXPECT_EQ(Player_Inventory[1]->Quantity, 2);

  Held_Item.reset();
  TMixer::Close();
  Player_Inventory[2] = Make("Empty Flask", 4);
  Inventory_Right_Click(2);
  EXPECT_FALSE(GUI_Mixer);
  EXPECT_FALSE(GUI_Paperdoll);
  EXPECT_EQ(Held_Item->Quantity, 1);
  EXPECT_EQ(Player_Inventory[2]->Quantity, 3);

  Held_Item.reset();
  Player_Inventory[3] = Make("Brass Ring");
  Inventory_Right_Click(3);
  EXPECT_TRUE(GUI_Paperdoll);
  EXPECT_EQ(Held_Item->Description, "Brass Ring");
  EXPECT_EQ(Name(3), "");

  // With something held nothing happens.
  Player_Inventory[4] = Make("Inkwell & Quill");
  Inventory_Right_Click(4);
  EXPECT_EQ(Sys.RoundCount, 0);
  Held_Item.reset();
  Inventory_Right_Click(4);
  EXPECT_EQ(Sys.RoundCount, 1);
  EXPECT_EQ(Name(4), "Inkwell & Quill");
}

// A container of eight slots on a chest cell.
class Container : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    rec = std::make_shared<TTInfo>();
    rec->Tile = kCell;
    for (auto& s : rec->Item) s = TItem::New();
    Ext_Tile_List.push_back(rec);
    Map_Tile[kCell].Tile_Code = TC_CONTAINER;
    Map_Tile[kCell].Obj = 20;
    Selected_Ext_Tile = rec;
  }
  void Open() {
    Selected_Ext_Tile = rec;
    TContainer::Create(CONTAINER_CHEST);
    ASSERT_TRUE(GUI_Container);
  }
  // A left press at slot i of the open window.
  void Click_Slot(int i) {
    TContainer& w = *GUI_Container;
    Click(w.SLOTx + 21 + 42 * (i % 4), w.SLOTy + 21 + 42 * (i / 4));
  }
  void Click(int x, int y) {
    Pointer->X = x;
    Pointer->Y = y;
    Pointer->Focus = FOCUS_CONTAINER;
    Pointer->M1 = MOUSE_HIT;
    auto w = GUI_Container;
    w->Do_Functions();
    Pointer->M1 = MOUSE_UP;
  }
  static constexpr int kCell = 6060;
  TTInfoPtr rec;
};

TEST_F(Container, FirstOpeningRollsOnceAndEmptiedPilesVanish) {
  rec->Item[0]->Description = "Random";
  Open();
  std::vector<std::string> first;
  for (auto& s : rec->Item) first.push_back(s->Description);
  EXPECT_FALSE(first[0].empty());
  TContainer::Close();
  EXPECT_FALSE(Selected_Ext_Tile);
  Open();
  for (int i = 0; i < TTINFO_ITEMS; ++i) EXPECT_EQ(rec->Item[i]->Description, first[i]);
  TContainer::Close();

  // Marked for removal: gone only once empty.
  rec->Remove_if_Empty = 1;
  for (auto& s : rec->Item) s = TItem::New();
  rec->Item[2] = Make("Apple");
  Open();
  TContainer::Close();
  EXPECT_EQ(Ext_Tile_List.size(), 1u);
  rec->Item[2] = TItem::New();
  Open();
  TContainer::Close();
  EXPECT_TRUE(Ext_Tile_List.empty());
  EXPECT_EQ(Map_Tile[kCell].Tile_Code, 0);
  EXPECT_EQ(Map_Tile[kCell].Obj, 0);
}

TEST_F(Container, TakingSpendsTheRoundEvenWhenTheBackpackIsFull) {
  rec->Item[0] = Make("Iron Short Sword");
  rec->Item[1] = TItem::Forge_Item("Gold", 12);
  rec->Item[2] = Make("Torch");
  Fill_Backpack();
  Open();
  Click_Slot(0);
  EXPECT_TRUE(Logged("Your inventory is full!"));
  EXPECT_EQ(rec->Item[0]->Description, "Iron Short Sword");
  EXPECT_EQ(Sys.RoundCount, 1);

  Sys.STAGE = STAGE_PLAYER;
  Click_Slot(1);
  EXPECT_EQ(Player->Gold, 12);
  EXPECT_EQ(rec->Item[1]->Description, "");
  EXPECT_EQ(TScreenFX::Last_Created, 9);
  Sys.STAGE = STAGE_PLAYER;
  Click_Slot(2);
  EXPECT_EQ(Player->Torches, 1);
  EXPECT_TRUE(Logged("Torch added to inventory."));
  // Every take from a chest marks the crime.
  EXPECT_EQ(Player->CommitedCrime, 1);
  EXPECT_EQ(Player->ActionLastTurn, 1);
}

// Taking, by a slot or by the take-all button, waits for the player's own turn with no
// action of the player's under way (a step, a blow, a shot or a spell spends the round
// again when it ends); a flinch spends none, so taking goes on through it unless it broke
// into a step. A refused take says why with the notice sound; putting in is free.
TEST_F(Container, TakesWaitForThePlayersOwnTurnAndARefusalSaysWhy) {
  const std::string wait = "Please wait for all turns to finish before attempting this action.";
  const std::string paralysed =
      "You are paralyzed and cannot perform any actions. Press [SPACE] to pass this round.";
  struct Case {
    const char* Name;
    int Stage, Action, Travel_Dir, Paralysed;
    bool Takes;
    const std::string* Says;
  } cases[] = {
      {"ready", STAGE_PLAYER, ACTION_READY, 0, 0, true, nullptr},
      {"flinching", STAGE_PLAYER, ACTION_HURT, 0, 0, true, nullptr},
      {"flinching in a step", STAGE_PLAYER, ACTION_HURT, 3, 0, false, &wait},
      {"walking", STAGE_PLAYER, ACTION_WALK, 3, 0, false, &wait},
      {"striking", STAGE_PLAYER, ACTION_MELEE, 0, 0, false, &wait},
      {"shooting", STAGE_PLAYER, ACTION_BOW, 0, 0, false, &wait},
      {"casting", STAGE_PLAYER, ACTION_CAST, 0, 0, false, &wait},
      {"creatures' turn", STAGE_CREATURES, ACTION_READY, 0, 0, false, &wait},
      {"paralysed", STAGE_PLAYER, ACTION_READY, 0, 5, false, &paralysed},
  };
  Load_Common_Sounds();
  for (const Case& c : cases) {
    for (bool all : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (all ? ", take-all" : ", a slot"));
      Init_Player_Inventory();
      Reset_Messages();
      plat::ClearAudioLog();
      rec->Item[0] = Make("Apple");
      Open();
      Sys.STAGE = c.Stage;
      Sys.RoundCount = 0;
      Player->Action = c.Action;
      Player->Travel_Dir = c.Travel_Dir;
      Player->Effect[EFFECT_PARALYZED] = c.Paralysed;
      if (all)
        Click(GUI_Container->x + 200, GUI_Container->y + 30);
      else
        Click_Slot(0);
      EXPECT_EQ(Name(1), c.Takes ? "Apple" : "");
      EXPECT_EQ(rec->Item[0]->Description, c.Takes ? "" : "Apple");
      EXPECT_EQ(Sys.RoundCount, c.Takes ? 1 : 0);
      EXPECT_EQ(Played("SFX_Notice"), c.Says ? 1 : 0);
      ASSERT_FALSE(Message_List.empty());
      if (c.Says) EXPECT_TRUE(Said(*c.Says)) << Log_Text();
      EXPECT_EQ(Message_List.front()->style, c.Says ? MSG_YELLOW : MSG_BLUE);
      if (GUI_Container) TContainer::Close();
    }
  }
  Player->Action = ACTION_READY;
  Player->Travel_Dir = 0;
  Player->Effect[EFFECT_PARALYZED] = 0;
  Sys.STAGE = STAGE_CREATURES;
  Sys.RoundCount = 0;
  Open();
  Held_Item = Make("Bone Dagger");
  Click_Slot(3);
  EXPECT_EQ(rec->Item[3]->Description, "Bone Dagger");
  EXPECT_FALSE(Held_Item);
  EXPECT_EQ(Sys.RoundCount, 0);
}

TEST_F(Container, HandPlacesMergesAndSwaps) {
  rec->Item[0] = Make("Arrow", 3);
  rec->Item[1] = Make("Wooden Buckler");
  Open();
  Held_Item = Make("Arrow", 5);
  Click_Slot(0);
  EXPECT_EQ(rec->Item[0]->Quantity, 8);
  EXPECT_FALSE(Held_Item);
  Held_Item = Make("Bone Dagger");
  Click_Slot(1);
  EXPECT_EQ(rec->Item[1]->Description, "Bone Dagger");
  EXPECT_EQ(Held_Item->Description, "Wooden Buckler");
  EXPECT_EQ(Sys.RoundCount, 0);

  // With the backpack open a taken item comes onto the pointer; gold still goes to the purse.
  Held_Item.reset();
  TInventory::Create();
  rec->Item[2] = TItem::Forge_Item("Gold", 7);
  Click_Slot(1);
  ASSERT_TRUE(Held_Item);
  EXPECT_EQ(Held_Item->Description, "Bone Dagger");
  EXPECT_EQ(Player_Inventory[1]->Description, "");
  Sys.STAGE = STAGE_PLAYER;
  Held_Item.reset();
  Click_Slot(2);
  EXPECT_EQ(Player->Gold, 7);
  EXPECT_FALSE(Held_Item);
}

TEST_F(Container, TakeAllIsOneActionAndTheCrimeFollowsTheScript) {
  for (const char* script : {"", "no_crime"}) {
    SCOPED_TRACE(script);
    Init_Player_Inventory();
    Player->CommitedCrime = 0;
    Sys.STAGE = STAGE_PLAYER;
    Sys.RoundCount = 0;
    rec->Script = script;
    rec->Item[0] = Make("Apple");
    rec->Item[3] = Make("Bone Dagger");
    rec->Item[6] = Make("Tin Ring");
    Ext_Tile_List = {rec};
    Open();
    const int before = Sys.TGTicks;
    Click(GUI_Container->x + 200, GUI_Container->y + 30);
    EXPECT_FALSE(GUI_Container);
    EXPECT_EQ(Sys.TGTicks - before, 8);
    EXPECT_EQ(Name(1), "Apple");
    EXPECT_EQ(Name(2), "Bone Dagger");
    EXPECT_EQ(Name(3), "Tin Ring");
    EXPECT_EQ(Sys.RoundCount, 1);
    EXPECT_EQ(Player->CommitedCrime, *script ? 0 : 1);
  }
}

TEST_F(Container, WindowClosesWhenItsRecordGoes) {
  rec->Item[0] = Make("Apple");
  Open();
  // A map loaded under the window forgets the record.
  Selected_Ext_Tile.reset();
  Ext_Tile_List.clear();
  auto w = GUI_Container;
  Pointer->Focus = FOCUS_CONTAINER;
  w->Do_Functions();
  EXPECT_FALSE(GUI_Container);
  // A take-all whose chest script leaves the map stops at once.
  rec->Script = "stand-in travel";
  Open();
  Selected_Ext_Tile = std::make_shared<TTInfo>();  // replaced under the window
  EXPECT_TRUE(GUI_Container->Record_Gone());
  GUI_Container->Xfer_Item(XFER_TO_BACKPACK, 0);
  EXPECT_EQ(rec->Item[0]->Description, "Apple");
}

// A chest whose script asks for the item just taken (the Crux's, which starts the errand
// to bring it home): taken into the backpack, or onto the pointer while the inventory is
// open, the item is the player's and the script goes on.
TEST_F(Container, TheChestsScriptFindsTheTakenItemInTheHandToo) {
  struct TCase {
    bool Inventory_Open;
    const char* In_Hand;  // the item that ends on the pointer, "" none
  };
  const TCase cases[] = {{false, ""}, {true, "Crux of Ages"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Inventory_Open ? "inventory open" : "inventory shut");
    Init_Player_Inventory();
    Held_Item.reset();
    GUI_Inventory.reset();
    Sys.STAGE = STAGE_PLAYER;
    Sys.Quest[56] = 0;
    rec->Script = "no_crime ; cond_item (Crux of Ages) ; quest 56 1";
    rec->Item[0] = Make("Crux of Ages");
    Open();
    if (c.Inventory_Open) TInventory::Create();
    Click_Slot(0);
    EXPECT_EQ(Held_Item ? Held_Item->Description : "", c.In_Hand);
    EXPECT_EQ(Sys.Quest[56], 1);
    TContainer::Close();
  }
  GUI_Inventory.reset();
  Held_Item.reset();
}

TEST_F(Container, AlembicWantsAllFourOnce) {
  Map_Filename = "14_basement";
  rec->Tile = ALEMBIC_TILE;
  Map_Tile[ALEMBIC_TILE].Tile_Code = TC_CONTAINER;
  const char* four[] = {"Mercury", "Ectoplasm", "Bromine", "Ambergris"};
  struct Case {
    int quest, count, after;
  } cases[] = {{0, 3, 0}, {0, 4, 2}, {1, 4, 2}, {3, 4, 3}, {2, 4, 2}};
  for (const Case& c : cases) {
    Sys.Quest[26] = c.quest;
    for (auto& s : rec->Item) s = TItem::New();
    for (int i = 1; i < c.count; ++i) rec->Item[7 - i] = Make(four[i]);
    Open();
    Held_Item = Make(four[0]);
    Click_Slot(0);
    EXPECT_EQ(Sys.Quest[26], c.after) << c.quest << "/" << c.count;
    const bool used = c.count == 4 && c.quest <= 1;
    EXPECT_EQ(rec->Item[0]->Description.empty(), used);
    TContainer::Close();
  }
  Map_Filename.clear();
}

}  // namespace

namespace {

// The slider chooses how many pieces of a stack come onto the pointer: the knob starts
// at (285, 298), a third of the way along chooses one more of three; OK at (330, 370),
// Cancel at (450, 370).
TEST_F(Inventory, SplittingAStackThroughTheSlider) {
  struct Case {
    const char* script;
    bool middle;  // the middle button, else Shift with the left
    int held, left;
  } cases[] = {
      {"1 move 285 298\n2 down 1\n3 move 445 298\n4 up 1\n5 move 330 370\n6 down 1\n7 up 1\n", true,
       2, 1},
      {"1 move 285 298\n2 down 1\n3 move 445 298\n4 up 1\n5 move 330 370\n6 down 1\n7 up 1\n",
       false, 2, 1},
      {"1 move 450 370\n2 down 1\n3 up 1\n", true, 0, 3},
  };
  for (const Case& c : cases) {
    Held_Item.reset();
    Player_Inventory[5] = Make("Arrow", 3);
    Script(c.script, 80);
    if (c.middle) {
      Inventory_Middle_Click(5);
    } else {
      Sys.ForceAttack = 1;
      Inventory_Left_Click(5);
      Sys.ForceAttack = 0;
    }
    EXPECT_EQ(Held_Item ? Held_Item->Quantity : 0, c.held) << c.middle;
    EXPECT_EQ(Player_Inventory[5]->Quantity, c.left) << c.middle;
  }
}

}  // namespace

}  // namespace inventory_test
