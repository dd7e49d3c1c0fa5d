// Keywords learn .. updatezones: scrolls, books, trainers, the inn, the clock,
// people, the player's body, the inventory, map objects and fades.
#include "creatures/combat.h"
#include "creatures/spells.h"
#include "script/narrative.h"
#include "script_fixture.h"
#include "support/story_fixtures.h"
#include "world/geometry.h"

namespace world_commands_test {

namespace {

// Adds the common sounds to the script fixture, after its own setup, and short helpers for spells
// and notice sounds.
class World : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Load_Common_Sounds();
  }
  // Looks a spell up by name and gives 0 when there is none. Places in the table may be empty and
  // are skipped, and the search starts at 1, so 0 cannot be a real spell.
  static int Spell_Index(const std::string& name) {
    for (int i = 1; i < MASTER_SPELL_SIZE; ++i)
      if (Master_Spell[i] && Master_Spell[i]->Name == name) return i;
    return 0;
  }
  static int Notices() { return Played("SFX_Notice"); }
};

TEST_F(World, ScrollOfAKnownSpellOnlySaysSo) {
  const int bless = Spell_Index("Bless");
  // Stops here if the name is unknown, since 0 would mark the wrong entry as learnt below.
  ASSERT_NE(bless, 0);
  Player->Spell[bless] = 1;
  Put(4, "Scroll of Bless");
  // The third argument is the inventory slot of the item in use. "Learn" ends the line for a known
  // spell, so "Remove" is not reached and the scroll stays.
  Parse_Script("Learn ; Remove", 0, 4, 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"You are already familiar with this spell."});
  EXPECT_EQ(Styles(), std::vector<int>{MSG_YELLOW});
  EXPECT_EQ(Notices(), 0);
  EXPECT_EQ(Player_Inventory[4]->Description, "Scroll of Bless");
}

TEST_F(World, ScrollTooHardGivesBothReasonsAndOneNotice) {
  Put(4, "Scroll of Charm");  // Divination, difficulty 3
  // One short on both counts, 4 of 5 in the skill and 14 of 15 in the attribute, so both reasons
  // must appear in one attempt.
  Player->NET_SKILL[2] = 4;
  Player->NET_ATT[6] = 14;
  Parse_Script("Learn ; Remove", 0, 4, 1);
  ASSERT_GE(Lines().size(), 2u);
  EXPECT_NE(Lines()[0].find("Divination Skill needs to be at least level 5"), std::string::npos);
  EXPECT_TRUE(Logged("Wisdom of at least 15"));
  EXPECT_EQ(Styles().front(), MSG_YELLOW);
  EXPECT_EQ(Styles().back(), MSG_RED);
  // Two reasons, but the sound is played once for the attempt and not once for each line.
  EXPECT_EQ(Notices(), 1);
  EXPECT_EQ(Player_Inventory[4]->Description, "Scroll of Charm");
  EXPECT_EQ(Player->Spell[Spell_Index("Charm")], 0);
}

TEST_F(World, ScrollLearntIsUsedUp) {
  Put(4, "Scroll of Charm");
  // Exactly the required values: the limits are "at least", so 5 and 15 are enough.
  Player->NET_SKILL[2] = 5;
  Player->NET_ATT[6] = 15;
  Parse_Script("Learn ; Remove", 0, 4, 1);
  EXPECT_EQ(Player->Spell[Spell_Index("Charm")], 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"You have learned the spell 'Charm'"});
  EXPECT_EQ(Asked("SFX_Chimes"), 1);
  EXPECT_EQ(LowAlphaFlare[6], 1.0f);
  // This time the line goes on to "Remove". A cleared slot still holds an item, one with an empty
  // description, which is why the tests can read it without checking for null.
  EXPECT_EQ(Player_Inventory[4]->Description, "");
}

// The weakest scholars the editor makes (Intelligence or Wisdom 7, the realm skill at
// the class's free level) cannot read the kit's scroll bare-headed; wearing what the
// start chest holds beside it, they can.
TEST_F(World, TheWeakestScholarReadsTheKitScrollWearingTheChestsGift) {
  struct {
    const char* scroll;
    int skill, attribute;
    const char* gift;
    int slot;
  } kits[] = {{"Scroll of Fire Dart", 3, 5, "Apprentice Wizard's Hat", SLOT_HELM},
              {"Scroll of Fleshboil", 2, 6, "Pilgrim's Ankh", SLOT_AMULET}};
  for (const auto& k : kits) {
    // Runs the setup again for each kit, so that the second scholar does not begin with the first
    // one's gift and spell.
    SetUp();
    for (int a = 1; a <= 8; ++a) Player->ATTRIBUTE[a] = 7;
    Player->SKILL[k.skill] = 1;
    // The scroll is judged by the net values, which are worked out here from the plain ones; a
    // direct change needs this call before it counts.
    Player->Update_Stats();
    Put(4, k.scroll);
    Parse_Script("Learn ; Remove", 0, 4, 1);
    EXPECT_TRUE(Logged("of at least 10")) << k.scroll;
    EXPECT_EQ(Player_Inventory[4]->Description, k.scroll);

    Reset_Messages();
    Player_Inventory[k.slot] = TItem::Forge_Item(k.gift, 0);
    ASSERT_TRUE(Player_Inventory[k.slot]) << k.gift;
    // Wearing the gift needs the same call. It lifts the attribute from 7 to 10, just what the
    // scroll asks for.
    Player->Update_Stats();
    EXPECT_EQ(Player->NET_ATT[k.attribute], 10) << k.gift;
    Parse_Script("Learn ; Remove", 0, 4, 1);
    // "Scroll of " is ten characters long, so the rest is the spell's name, such as "Fire Dart".
    EXPECT_EQ(Player->Spell[Spell_Index(std::string(k.scroll).substr(10))], 1) << k.scroll;
    EXPECT_EQ(Player_Inventory[4]->Description, "") << "the scroll is used up";
  }
}

TEST_F(World, NoScrollOrNoSpellEndsQuietly) {
  // Guard: these read past the spell table.
  Put(4, "Apple");
  Put(5, "Scroll of Nothing At All");
  // An empty slot, an item that is no scroll, and a scroll whose spell does not exist. All three
  // end the line without a word, so "after" must not appear.
  for (int slot : {3, 4, 5}) {
    Parse_Script("learn ; message (after)", 0, slot, 1);
    EXPECT_TRUE(Lines().empty()) << slot;
  }
}

TEST_F(World, SkillBooksTeachOnce) {
  // One skill not yet known and one already trained, because the two books differ: the first gives
  // a new skill, 0 to 1, the second adds two levels, 3 to 5.
  Player->SKILL[21] = 0;
  Player->SKILL[1] = 3;
  Parse_Script("learn_book 30", 0, 0, 1);
  Parse_Script("learn_book 31", 0, 0, 1);
  EXPECT_EQ(Player->SKILL[21], 1);
  EXPECT_EQ(Player->SKILL[1], 5);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"You have gained the skill " + Skill_Name[21] + ".",
                                      "You have gained two levels in " + Skill_Name[1] + "."}));
  // The book is remembered as read under its own number, apart from the skill it teaches.
  EXPECT_EQ(Sys.Quest[30], 1);
  EXPECT_EQ(Effect_Log().back().Kind, "Shower");
  Reset_Messages();
  // Reading it again changes nothing and also ends the line, so the message does not come.
  Parse_Script("learn_book 30 ; message (after)", 0, 0, 1);
  EXPECT_EQ(Player->SKILL[21], 1);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(World, TrainerSellsUpToLevelFive) {
  Player->SKILL[14] = 4;
  Player->Gold = 500;
  // The key has to be queued before the script runs, because the question is asked and answered
  // inside Parse_Script.
  Input("1 char y\n", 100);
  Parse_Script("teach_skill (Corwin) 14 ; message (after)", 0, 0, 1);
  EXPECT_EQ(Player->SKILL[14], 5);
  // The step from level 4 to 5 costs the whole 500.
  EXPECT_EQ(Player->Gold, 0);
  EXPECT_TRUE(Logged("You have gained a skill level in " + Skill_Name[14]));
  EXPECT_TRUE(Logged("Corwin: Good job! You'll be a master in no time."));
  EXPECT_TRUE(Logged("after"));

  // At five: the one-button refusal, and the line ends.
  Reset_Messages();
  Input("1 char 13\n", 100);
  Parse_Script("teach_skill (Corwin) 14 ; message (after)", 0, 0, 1);
  EXPECT_EQ(Player->SKILL[14], 5);
  EXPECT_FALSE(Logged("after"));

  // "No": nothing, the line goes on.
  Player->SKILL[9] = 1;
  // Plenty of gold, so that nothing but the answer "no" can explain why no level is bought.
  Player->Gold = 1000;
  Input("1 char n\n", 100);
  Parse_Script("teach_skill (Corwin) 9 ; message (after)", 0, 0, 1);
  EXPECT_EQ(Player->SKILL[9], 1);
  EXPECT_EQ(Player->Gold, 1000);
  // Declining is not a failure: the rest of the line still runs, unlike after the refusals above
  // and below.
  EXPECT_TRUE(Logged("after"));

  // Too little gold: refused, the line ends.
  Reset_Messages();
  Player->Gold = 100;
  Input("1 char y\n", 100);
  Parse_Script("teach_skill (Corwin) 9 ; message (after)", 0, 0, 1);
  EXPECT_EQ(Player->SKILL[9], 1);
  EXPECT_TRUE(Logged("Corwin: You don't have enough enough gold to pay for this training."));
  EXPECT_FALSE(Logged("after"));
}

// Turns is the clock on arrival, Slept the number of turns the night must take.
struct TInnCase {
  int Turns, Slept;
};

// World is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second testing::Test base.
class Inn : public World, public ::testing::WithParamInterface<TInnCase> {};

TEST_P(Inn, SleepsToTheNextDayBoundary) {
  Sys.TGTurns = GetParam().Turns;
  Player->Gold = 20;
  Player->Current_HP = 5;
  Player->Current_MP = 1;
  // The starting tile is marked as taken by hand, so that the move to the room has a mark to
  // clear.
  Map_Tile[5050].Barrier = BARRIER_PLAYER;
  Input("1 char i\n", 400);
  Parse_Script("rent_room 15 4690 ; message (after)", 0, 0, 1);
  // The clock moves by whole turns to the end of the day, and the price, 15 of 20, is taken once
  // however long the night is.
  EXPECT_EQ(Sys.TGTurns, GetParam().Turns + GetParam().Slept);
  EXPECT_EQ(Player->Gold, 5);
  EXPECT_EQ(Player->Tile, 4690);
  EXPECT_EQ(Map_Tile[5050].Barrier, 0);
  EXPECT_EQ(Map_Tile[4690].Barrier, BARRIER_PLAYER);
  EXPECT_GE(Player->Current_HP, 40);
  // The screen has to be visible again when the command returns.
  EXPECT_EQ(Sys.ScreenFade <= 0.0f, true);
  EXPECT_TRUE(Logged("Thank you! Have a good sleep."));
  EXPECT_TRUE(Logged("after"));
}

// A day has 1440 turns. Arriving 1000 turns into one leaves 440 to sleep; arriving exactly on a
// boundary, turn 0 included, means a full day and not a night of no length.
INSTANTIATE_TEST_SUITE_P(Nights, Inn,
                         ::testing::Values(TInnCase{1440 * 3 + 1000, 440}, TInnCase{1440 * 2, 1440},
                                           TInnCase{0, 1440}));

TEST_F(World, InnRefusals) {
  Player->Gold = 10;
  Input("1 char i\n", 100);
  Parse_Script("rent_room 15 4690 ; message (after)", 0, 0, 1);
  EXPECT_TRUE(Logged("Hey, you don't have enough money to rent a room!"));
  // Now there is money enough, so the refusal can come from the poison alone.
  Player->Gold = 20;
  Player->Effect[EFFECT_POISONED] = 41;
  Input("1 char i\n", 100);
  Parse_Script("rent_room 15 4690 ; message (after)", 0, 0, 1);
  EXPECT_TRUE(Logged("You are poisoned and may not live through the night."));
  // The messages are not cleared between the two visits, so this covers both: either refusal ends
  // the line.
  EXPECT_FALSE(Logged("after"));
  EXPECT_EQ(Notices(), 2);
  // The poisoned guest was turned away before paying.
  EXPECT_EQ(Player->Gold, 20);
}

TEST_F(World, TimeOfDay) {
  struct TCase {
    int Turns;
    const char* Shown;
  };
  // Turn 0 is eight in the morning and a turn is one minute: 785 turns are 13 hours and 5 minutes,
  // giving 9:05pm. Noon is shown as 12:00pm but midnight as 0:00am, and 1445 turns are five past
  // eight on the next day.
  for (const TCase c : {TCase{0, "8:00am"}, TCase{240, "12:00pm"}, TCase{300, "1:00pm"},
                        TCase{785, "9:05pm"}, TCase{960, "0:00am"}, TCase{1440 + 5, "8:05am"}}) {
    Reset_Messages();
    Sys.TGTurns = c.Turns;
    Parse_Script("time", 0, 0, 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{std::string("The current time is ") + c.Shown});
  }
}

TEST_F(World, PotionLeavesAFlask) {
  // With a single elixir in the slot, the flask can take its place there.
  Put(6, "Healing Elixir I", 1);
  Parse_Script("to_flask ; message (after)", 0, 6, 1);
  EXPECT_EQ(Player_Inventory[6]->Description, "Empty Flask");
  EXPECT_TRUE(Logged("after"));

  // A flask stack elsewhere takes it, and the line ends.
  Reset_Messages();
  // With three, the slot is still needed for the other two, so the new flask joins the one in slot
  // 6, which then counts 2.
  Put(7, "Healing Elixir I", 3);
  Parse_Script("to_flask ; message (after)", 0, 7, 1);
  EXPECT_EQ(Player_Inventory[7]->Quantity, 2);
  EXPECT_EQ(Player_Inventory[6]->Quantity, 2);
  EXPECT_FALSE(Logged("after"));

  // No flask anywhere: on the pointer.
  Put(6, "");
  Parse_Script("to_flask ; message (after)", 0, 7, 1);
  // Asserted, since the next line reads through the pointer.
  ASSERT_TRUE(Held_Item);
  EXPECT_EQ(Held_Item->Description, "Empty Flask");
  EXPECT_TRUE(Logged("after"));
}

TEST_F(World, PortcullisCrushesWaitsAndHurts) {
  const int gate = 5050;
  Map_Tile[gate].Obj = 217;
  auto still = TEntity::New();
  still->Tile = gate;
  auto stepping = TEntity::New();
  stepping->Tile = gate;
  // A target column marks this creature as already on its way off the tile, which spares it.
  stepping->ToX = 51;
  Entity_List = {still, stepping};
  // Enough to survive the 350 damage, so that the exact loss can be read off afterwards.
  Player->Current_HP = 400;
  Parse_Script("toggle_port 5050", 0, 0, 1);
  // Only the creature standing still under the gate is crushed and leaves the map.
  ASSERT_EQ(Entity_List.size(), 1u);
  EXPECT_EQ(Entity_List.front(), stepping);
  // The local pointer keeps the creature alive after it has left the list, so its state can still
  // be checked.
  EXPECT_EQ(still->Action, ACTION_INACTIVE);
  EXPECT_EQ(Player->Current_HP, 50);  // 350 damage

  // A reserved tile stands for a step not yet finished; the gate refuses to move and ends the
  // line.
  Map_Tile[gate].Flag |= 1 << TFLAG_RESERVED;
  Parse_Script("toggle_port 5050 ; message (after)", 0, 0, 1);
  EXPECT_TRUE(Logged("Please wait for all turns to finish before attempting this action."));
  EXPECT_FALSE(Logged("after"));
}

TEST_F(World, HiddenObjectTwiceIsSolidAgain) {
  Map_Tile[3000].Barrier = 3;
  Parse_Script("toggle_obj 3000", 0, 0, 1);
  EXPECT_EQ(Map_Tile[3000].Barrier, 0);
  EXPECT_TRUE(Map_Tile[3000].Flag & (1 << TFLAG_HIDE_OBJ));
  Parse_Script("toggle_obj 3000", 0, 0, 1);
  // The barrier comes back as 1 and not as the 3 it started with: hiding sets it to 0, and the old
  // value is not kept.
  EXPECT_EQ(Map_Tile[3000].Barrier, 1);
  EXPECT_FALSE(Map_Tile[3000].Flag & (1 << TFLAG_HIDE_OBJ));
}

TEST_F(World, NarrativeOnlyWhenAllowed) {
  qtest::TStoryFixtures story;
  story.Add("narrative.txt", "40\r\nThe well is dry.\r\n");
  story.Add("books.txt", "41\r\nA note.\r\n");
  Sys.Narrative_Exp.fill(0);
  Reset_Reading_Log();
  // With 0 as the last argument the narrative is skipped and not counted, but the commands after
  // it still run.
  Parse_Script("narrative 40 ; message (after)", 0, 0, 0);
  EXPECT_EQ(Sys.Narrative_Exp[40], 0);
  EXPECT_TRUE(Logged("after"));
  // Queues an Enter key, character 13, to close what the next line opens.
  Input("3 char 13\n", 40);
  Parse_Script("narrative 40 ; notebox 41", 0, 0, 1);
  EXPECT_EQ(Sys.Narrative_Exp[40], 1);
  EXPECT_TRUE(Logged("The well is dry."));
  // One entry for two texts: the narrative goes to the messages, and the note box alone to the
  // reading log.
  ASSERT_EQ(Reading_Log().size(), 1u);
  EXPECT_TRUE(Reading_Log()[0].Shadow);
  EXPECT_EQ(Reading_Log()[0].Rows[0], "A note.");
}

TEST_F(World, ItemsRemovedRenamedStripped) {
  // Two separate slots with the same item: one command empties both and reports each.
  Put(2, "Bar of Mithril");
  Put(9, "Bar of Mithril");
  Parse_Script("remove_item (Bar of Mithril) ; message (after)", 0, 0, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "Bar of Mithril has been removed from your inventory.",
                         "Bar of Mithril has been removed from your inventory.", "after"}));
  Reset_Messages();
  // Nothing is left to remove, and that ends the line without a message.
  Parse_Script("remove_item (Bar of Mithril) ; message (after)", 0, 0, 1);
  EXPECT_TRUE(Lines().empty());

  Put(3, "Strange Amulet");
  Parse_Script("Rename_Item (Strange Amulet) (Amulet Passkey 26)", 0, 0, 1);
  EXPECT_EQ(Player_Inventory[3]->Description, "Amulet Passkey 26");

  // An item on the pointer lies in no slot, so stripping the inventory must leave it alone.
  Held_Item = TItem::New();
  Held_Item->Description = "Apple";
  Player->Torches = 4;
  Parse_Script("strip_items", 0, 0, 1);
  // The check starts at slot 1 and says nothing about slot 0.
  for (int s = 1; s < INVENTORY_SLOTS; ++s) EXPECT_EQ(Player_Inventory[s]->Description, "");
  EXPECT_EQ(Player->Torches, 0);
  EXPECT_EQ(Held_Item->Description, "Apple");
}

TEST_F(World, UsingTakesOnePiece) {
  // Guard: one bandage or one key of a stack, not the stack.
  Put(8, "Bandages", 3);
  Parse_Script("remove", 0, 8, 1);
  EXPECT_EQ(Player_Inventory[8]->Quantity, 2);
  // The last piece empties the slot instead of leaving an item with a count of 0.
  Put(8, "Bandages", 1);
  Parse_Script("remove", 0, 8, 1);
  EXPECT_EQ(Player_Inventory[8]->Description, "");

  Player->Current_Level = LEVEL_TOP;
  auto door = Record(2222);
  door->Lock = 3;
  Put(0, "Crypt Key", 2);
  // The key works on the selected object, so the door has to be selected before the script runs.
  Selected_Ext_Tile = door;
  Parse_Script("unlocked_with (Crypt Key)", 0, 0, 1);
  EXPECT_EQ(Player_Inventory[0]->Quantity, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"The Crypt Key released the lock!",
                                               "Crypt Key removed from inventory.",
                                               "+50 experience points."}));
  EXPECT_EQ(door->Lock, 0);
  // Guard: nothing selected, nothing opened.
  Selected_Ext_Tile.reset();
  Reset_Messages();
  // Without a selection these three commands do nothing, but they do not end the line either, so
  // "after" is the one message.
  Parse_Script("unlocked_with (Crypt Key) ; trap 0 ; toggle_switch ; message (after)", 0, 0, 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"after"});
}

TEST_F(World, PeopleByTheirID) {
  auto a = TEntity::New();
  a->ID = 61;
  a->Tile = 3333;
  a->Action = ACTION_READY;
  a->Current_HP = 9;
  auto b = TEntity::New();
  b->ID = 62;
  b->Tile = 3334;
  Map_Tile[3334].Flag = 1 << TFLAG_ENTITY;
  Entity_List = {a, b};
  // The order matters: person 61 dies first, can still be changed after that, and is then found
  // dead by the talk command.
  Parse_Script("npc_die 61 ; npc_disp_change 61 2 ; remove_npc 62 ; trigger_talk 61", 0, 0, 1);
  EXPECT_EQ(a->Action, ACTION_INACTIVE);
  EXPECT_EQ(a->Current_HP, 0);
  EXPECT_EQ(a->Alignment, 2);
  // Death leaves a person in the list; removal takes one out and also frees the tile's mark, as
  // checked next.
  ASSERT_EQ(Entity_List.size(), 1u);
  EXPECT_EQ(Map_Tile[3334].Flag, 0);
  // The person spoken to has just died: the conversation refuses.
  EXPECT_TRUE(Logged("This person has died and cannot talk."));
}

// A person taken off the map in the middle of a fight takes the fight with it: its foe
// stops chasing it, and neither keeps the other alive.
TEST_F(World, APersonRemovedMidFightIsLetGo) {
  auto person = TEntity::New();
  person->ID = 66;
  person->Tile = 3333;
  auto salamander = TEntity::New();
  salamander->ID = 1;
  salamander->Tile = 3334;
  person->Attk_Entity = salamander;
  salamander->Attk_Entity = person;
  Player->Attk_Entity = person;
  Entity_List = {person, salamander};
  // Watches the person without owning it, so it shows whether any owner is left after the removal.
  std::weak_ptr<TEntity> gone = person;
  // Gives up the test's own hold. The list and the two foes' links remain, and the removal has to
  // release them all.
  person.reset();

  Parse_Script("remove_npc 66", 0, 0, 1);
  EXPECT_TRUE(gone.expired());
  ASSERT_EQ(Entity_List.size(), 1u);
  EXPECT_EQ(salamander->Attk_Entity, nullptr);
  EXPECT_EQ(Player->Attk_Entity, nullptr);
}

TEST_F(World, PlacingThePlayer) {
  Map_Tile[5050].Barrier = BARRIER_PLAYER;
  // A tile number is the row times 100 plus the column, so 4321 is X 21 and Y 43. The map handle
  // follows the player, 8 less across and 18 less down: 13 and 25.
  Parse_Script("move_player 4321", 0, 0, 1);
  EXPECT_EQ(Player->X, 21);
  EXPECT_EQ(Player->Y, 43);
  EXPECT_EQ(Global_Map_HandleX, 13);
  EXPECT_EQ(Global_Map_HandleY, 25);
  EXPECT_EQ(Map_Tile[5050].Barrier, 0);
  EXPECT_EQ(Map_Tile[4321].Barrier, BARRIER_PLAYER);
  EXPECT_EQ(Player->AreaTile[0], 4321);
  // Moving the player is silent and shows no effect, while the port below shows one and plays a
  // sound.
  EXPECT_TRUE(Effect_Log().empty());

  Sys.STAGE = 1;
  Parse_Script("port_to 4422", 0, 0, 1);
  EXPECT_EQ(Player->Tile, 4422);
  EXPECT_EQ(Effect_Log().back().Kind, "Port");
  EXPECT_EQ(Asked("SFX_Portal"), 1);
  EXPECT_EQ(Sys.STAGE, 2);  // the teleport used the player's action
}

TEST_F(World, BodyCommands) {
  // Restoring does not lower the poison, which is still 30 and gives no warning.
  Parse_Script("poison 30 ; restore 5", 0, 0, 1);
  EXPECT_EQ(Player->Effect[EFFECT_POISONED], 30);
  EXPECT_FALSE(Logged("mortally"));
  // Poison adds up: 11 on top of the 30 makes 41, and now the warning comes.
  Parse_Script("poison 11", 0, 0, 1);
  EXPECT_TRUE(Logged("Tamsin is mortally poisoned..."));
  Parse_Script("trauma 7", 0, 0, 1);
  EXPECT_EQ(Player->Current_HP, 33);
  // Guard: an unknown spell or a level outside 1..6 casts nothing.
  Parse_Script("spell (No Such Spell) 2 ; spell (Bless) 7 ; spell (Bless) 0", 0, 0, 1);
  EXPECT_FALSE(Casting_Spell);
  EXPECT_FALSE(Logged("Casting"));
}

TEST_F(World, SoundOnlyAtATile) {
  Parse_Script("sound (SFX_Door)", 0, 0, 1);
  EXPECT_EQ(Asked("SFX_Door"), 0);
  // The second argument is the tile the line runs for; with 0, as above, there is no place for the
  // sound to come from.
  Parse_Script("sound (SFX_Door)", 5051, 0, 1);
  EXPECT_EQ(Asked("SFX_Door"), 1);
}

TEST_F(World, FadesTakeFiftyOneFrames) {
  // No keys are queued, so the fades must finish by themselves.
  Input("", 200);
  Parse_Script("screen_fade_out", 0, 0, 1);
  EXPECT_EQ(plat::Harness_FrameCount(), 51);
  EXPECT_EQ(Sys.ScreenFade, 1.0f);
  Parse_Script("screen_fade_in", 0, 0, 1);
  EXPECT_EQ(Sys.ScreenFade, 0.0f);
  // The count runs on from the first fade: 51 frames and at least 50 more.
  EXPECT_GE(plat::Harness_FrameCount(), 101);
}

}  // namespace

}  // namespace world_commands_test
