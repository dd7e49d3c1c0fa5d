// A creature's death: remains, script or loot, the special deaths, crushing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/effect_log_helpers.h"
#include "creatures/entity.h"
#include "platform/graphics_fixture.h"
#include "platform/system.h"
#include "script/script.h"
#include "support/world_fixture.h"
#include "ui/messages.h"
#include "view/effects.h"
#include "world/tile.h"

// Puts hand-made creatures to death and checks what stays behind on the map, in Entity_List, in
// the player's experience and in the logs. Creatures reach their end by Death on a body already
// marked dead, by Crushed, by Trauma or by a script's npc_die. The fixture builds a fresh world
// before each test and seeds the random draws, so the loot counts repeat from run to run. The
// tests then read Script_Log for loot and scripts, Effect_Log for visuals and Message_List for
// text.
void Register_Embedded_Files();

namespace death_test {

namespace {

using effecttest::Logged;

// Column 52, row 52, as a cell is column + row x 100; the player stands on 5050, two columns and
// two rows away. CELL + 3 is three columns along the same row.
constexpr int CELL = 5252;

class DeathTest : public gtest_gfx::GfxTest {
 protected:
  static void SetUpTestSuite() { Register_Embedded_Files(); }
  void SetUp() override {
    GfxTest::SetUp();
    qtest::Reset_World(5050);
    Reset_Stand_In_Log();
    plat::SeedRnd(3);
  }
  // Entity_List and Player are globals that outlive a test, so both are emptied here, before the
  // base fixture takes its own part down.
  void TearDown() override {
    Entity_List.clear();
    Player.reset();
    GfxTest::TearDown();
  }
  // Sets the state a killing blow leaves, no hit points and ACTION_DEAD, without calling Trauma,
  // so a test sees only what Death itself does. The creature is in Entity_List too; the returned
  // pointer lets a test read it after Death has taken it off the list.
  static EntityPtr Dying(int id, int tile = CELL) {
    EntityPtr e = qtest::Hand_Made_Creature(tile);
    e->ID = id;
    e->Name = "Beast";
    e->Current_HP = 0;
    e->Action = ACTION_DEAD;
    return e;
  }
  static std::vector<std::string> Scripts() {
    std::vector<std::string> s;
    for (const TScriptCall& c : Script_Log()) s.push_back(c.Script);
    return s;
  }
  static int Calls(const std::string& what) {
    int n = 0;
    for (const TStandInCall& c : Stand_In_Log()) n += c.What == what;
    return n;
  }
  // Matches the whole kind, so "Port" does not count a longer name that contains it.
  static int Count(const std::string& kind) {
    int n = 0;
    for (const TEffectCall& c : Effect_Log()) n += c.Kind == kind;
    return n;
  }
};

TEST_F(DeathTest, FreesTheCellsAndLeavesTheList) {
  EntityPtr e = Dying(3);
  // Caught in mid-step: Travel_Dir 3 picks AreaTile[3] as the cell being entered, and that cell
  // carries the reserved flag. Death has to free this cell as well as the one stood on, or nothing
  // could enter it again.
  e->Travel_Dir = 3;
  e->AreaTile[3] = CELL + 1;
  Map_Tile[CELL + 1].Flag |= 1 << TFLAG_RESERVED;
  e->Attk_Entity = Player;
  e->Death();
  EXPECT_TRUE(Entity_List.empty());
  EXPECT_EQ(Map_Tile[CELL].Flag & (1 << TFLAG_ENTITY), 0);
  EXPECT_EQ(Map_Tile[CELL + 1].Flag & (1 << TFLAG_RESERVED), 0);
  EXPECT_EQ(e->Mobility, MOBILITY_NONE);
  EXPECT_EQ(e->Action, ACTION_INACTIVE);
  EXPECT_EQ(e->Attk_Entity, nullptr);
}

// The loot each kind of creature leaves, over many deaths.
TEST_F(DeathTest, LootByKindAndAScriptInsteadOfIt) {
  // One row is one command to look for in the deaths of one kind. Equal bounds of 200 mean every
  // death gives it, and 0 to 0 that none may; 20 to 65 allows a chance of about 10 to 32 percent.
  // The last two rows form a pair: the creature's own script runs each time and its Ectoplasm
  // never drops.
  struct Case {
    int id;
    const char* script;
    const char* command;
    int min, max;  // of 200 deaths
  } cases[] = {
      {9, "", "drop_loot", 20, 65},
      {14, "", "drop_loot", 20, 65},
      {10, "", "drop_item (Arrow)", 10, 45},
      {10, "", "drop_item (Flight Arrow)", 10, 45},
      {20, "", "drop_item (Ectoplasm)", 200, 200},
      {3, "", "", 0, 0},
      {20, "give_gold 5", "give_gold 5", 200, 200},
      {20, "give_gold 5", "drop_item (Ectoplasm)", 0, 0},
  };
  for (const Case& c : cases) {
    Reset_Script_Log();
    int n = 0;
    for (int i = 0; i < 200; ++i) {
      EntityPtr e = Dying(c.id);
      e->Script = c.script;
      e->Death();
      for (const TScriptCall& s : Script_Log()) {
        if (s.Script != c.command) continue;
        EXPECT_EQ(s.Tile, CELL);
        // A creature's own script may show narrative, while a loot command may not.
        EXPECT_EQ(s.AllowNarrative, *c.script ? 1 : 0);
        ++n;
      }
      // Emptied after each death so that a call is counted once. Left to pile up, a drop on every
      // death would count 1 + 2 + ... + 200 = 20100 instead of 200.
      Reset_Script_Log();
    }
    if (*c.command) {
      EXPECT_GE(n, c.min) << c.id << " " << c.command;
      EXPECT_LE(n, c.max) << c.id << " " << c.command;
    }
  }
}

TEST_F(DeathTest, BombthugExplodesAndGrubbSpraysAcid) {
  Dying(19)->Death();
  // Made only after the first Death has returned, so the blast cannot have touched it.
  Dying(7, CELL + 3)->Death();
  // The blast's burst on the Bombthug's cell, the acid's smoke on the Grubb's.
  int blasts = 0, smoke = 0;
  for (const TEffectCall& c : Effect_Log()) {
    if (c.Kind == "Blast") {
      ++blasts;
      EXPECT_EQ(c.Tile, CELL);
    }
    if (c.Kind == "Colored Smoke" && c.Tile == CELL + 3) ++smoke;
  }
  EXPECT_EQ(blasts, 1);
  EXPECT_EQ(smoke, 1);
  EXPECT_TRUE(Entity_List.empty());
}

// One creature dies and another takes its cell within the same call, so the list still holds one
// entry and the cell's entity flag is set again.
TEST_F(DeathTest, GramukBecomesTheDirachnid) {
  EntityPtr g = Dying(87);
  g->Death();
  // Stops the test here if the list is empty, since front() on an empty list is undefined.
  ASSERT_EQ(Entity_List.size(), 1u);
  const EntityPtr spider = Entity_List.front();
  EXPECT_EQ(spider->ID, 17);
  EXPECT_EQ(spider->Tile, CELL);
  // The new creature carries its own script, which will run in place of loot when it dies in turn.
  EXPECT_EQ(spider->Script, "drop_item (Silver Key) ; narrative 77");
  EXPECT_NE(Map_Tile[CELL].Flag & (1 << TFLAG_ENTITY), 0);
  EXPECT_EQ(Count("Port"), 20);
  ASSERT_FALSE(Script_Log().empty());
  EXPECT_EQ(Script_Log().back().Script, "narrative 76");
  EXPECT_EQ(Script_Log().back().AllowNarrative, 1);
}

TEST_F(DeathTest, DirachnidDiesSlowlyAndTakesEveryCreatureWithIt) {
  EntityPtr spider = Dying(17);
  EntityPtr rat = qtest::Hand_Made_Creature(CELL + 10);
  // A creature already in its dying frames dies only once.
  EntityPtr dying = Dying(3, CELL + 20);
  dying->Script = "give_gold 1";
  const int t0 = Sys.TGTicks;
  spider->Death();
  // Death does not return until 1 + 120 + 30 = 151 ticks have passed.
  EXPECT_EQ(Sys.TGTicks - t0, 1 + 4 * 30 + 30);
  EXPECT_TRUE(Entity_List.empty());
  EXPECT_EQ(Count("Gibs"), 5);
  EXPECT_EQ(rat->Action, ACTION_INACTIVE);
  // The animation pass may still reach the creature the event removed.
  dying->Death();
  int runs = 0;
  for (const TScriptCall& s : Script_Log()) runs += s.Script == "give_gold 1";
  EXPECT_EQ(runs, 1);
}

TEST_F(DeathTest, CrushedCreatureLeavesNoLinkBehind) {
  EntityPtr person = qtest::Hand_Made_Creature(CELL);
  person->ID = 60;
  person->Name = "Ned";
  person->Script = "give_gold 3";
  EntityPtr rat = qtest::Hand_Made_Creature(CELL + 2);
  rat->ID = 3;
  rat->Name = "Rat";
  EntityPtr hunter = qtest::Hand_Made_Creature(CELL + 4);
  hunter->Attk_Entity = person;
  person->Crushed();
  rat->Crushed();
  // Ned is called by his bare name, while the Rat gets an article.
  EXPECT_TRUE(Logged("You've crushed Ned under a portcullis!", MSG_GREEN));
  EXPECT_TRUE(Logged("You've crushed a Rat under a portcullis!", MSG_GREEN));
  // The total for both crushings together.
  EXPECT_EQ(Player->Current_XP, 50);
  EXPECT_EQ(hunter->Attk_Entity, nullptr);
  EXPECT_EQ(person->Action, ACTION_INACTIVE);
  EXPECT_EQ(person->Mobility, MOBILITY_NONE);
  EXPECT_EQ(Entity_List.size(), 1u);
  EXPECT_EQ(Map_Tile[CELL].Flag & (1 << TFLAG_ENTITY), 0);
  // Only Ned has a script, so the rat adds no entry.
  ASSERT_EQ(Script_Log().size(), 1u);
  EXPECT_EQ(Script_Log()[0].Script, "give_gold 3");
  for (const TEffectCall& c : Effect_Log())
    if (c.Kind == "Floatie") {
      EXPECT_GE(c.Param, 351);
      EXPECT_LE(c.Param, 450);
    }
  EXPECT_EQ(Count("Floatie"), 2);
}

// A death cuts every link to the creature at once: a blow or an arrow landing after it
// strikes no one, says nothing and pays nothing.
TEST_F(DeathTest, NoBlowLandsOnACreatureWhoseDeathHasRun) {
  EntityPtr rat = qtest::Hand_Made_Creature(CELL);
  rat->ID = 3;
  rat->Name = "Rat";
  rat->Award_XP = 8;
  rat->Current_HP = rat->MAX_HP = 5;
  EntityPtr hunter = qtest::Hand_Made_Creature(CELL + 4);
  hunter->Attk_Entity = rat;
  Player->Attk_Entity = rat;
  // Nine damage against five hit points kills. Trauma marks the rat dead and pays the 8
  // experience; the links to it are cut when Death runs.
  rat->Trauma(9, DMG_PHYSICAL, 1);
  ASSERT_EQ(rat->Action, ACTION_DEAD);
  EXPECT_EQ(Player->Current_XP, 8);
  rat->Death();
  EXPECT_EQ(hunter->Attk_Entity, nullptr);
  EXPECT_EQ(Player->Attk_Entity, nullptr);

  // Clears the blood of the killing blow and notes the message count, so whatever appears from
  // here on can only come from the late blows.
  Reset_Effect_Log();
  const std::size_t lines = Message_List.size();
  AI_Attack(Player, rat);
  rat->Trauma(4, DMG_PHYSICAL, 1);
  // Still 8: a second payment would make it 16.
  EXPECT_EQ(Player->Current_XP, 8);
  EXPECT_EQ(Message_List.size(), lines);
  EXPECT_EQ(Count("Blood"), 0);
  EXPECT_EQ(Count("Gibs"), 0);
}

// A creature the story laid to rest (npc_die), or a map kept with no hit points, is a
// body left where it fell: it stays on the map, but neither a blow, a blast nor the
// fight's attack lands on it, and it pays no experience and leaves no remains.
TEST_F(DeathTest, ABodyTheStoryLaidToRestTakesNoBlow) {
  for (const bool byScript : {true, false}) {
    SCOPED_TRACE(byScript ? "npc_die" : "loaded with no hit points");
    // Both passes share one world, so the creature, the decal and the experience of the first must
    // not reach the second.
    Entity_List.clear();
    Map_Tile[CELL].Base_Decal = 0;
    Player->Current_XP = 0;
    EntityPtr rat = qtest::Hand_Made_Creature(CELL);
    rat->ID = 3;
    rat->Name = "Rat";
    rat->Award_XP = 8;
    rat->MAX_HP = 5;
    if (byScript) {
      rat->Current_HP = 5;
      // The number is the creature's ID, set to 3 above.
      Parse_Script("npc_die 3", 0, 0, 0);
    } else {
      rat->Current_HP = 0;
      rat->Action = ACTION_INACTIVE;
    }
    ASSERT_EQ(rat->Action, ACTION_INACTIVE);
    ASSERT_EQ(rat->Current_HP, 0);
    const std::size_t lines = Message_List.size();
    // One blow below the rat's full 5 hit points and one far above, so neither a wound nor a kill
    // may register.
    rat->Trauma(4, DMG_PHYSICAL, 1);
    rat->Trauma(40, DMG_FIRE, 1);
    AI_Attack(Player, rat);
    EXPECT_EQ(rat->Action, ACTION_INACTIVE);
    EXPECT_EQ(rat->Current_HP, 0);
    EXPECT_EQ(Player->Current_XP, 0);
    EXPECT_EQ(Message_List.size(), lines);
    EXPECT_EQ(Map_Tile[CELL].Base_Decal, 0);
    // The body is still listed, unlike a creature whose Death has run.
    ASSERT_EQ(Entity_List.size(), 1u);
  }
}

TEST_F(DeathTest, ACreatureCrushedMidStepFreesTheCellItWasEntering) {
  EntityPtr rat = qtest::Hand_Made_Creature(CELL);
  rat->ID = 3;
  rat->Name = "Rat";
  rat->Travel_Dir = 3;
  rat->AreaTile[3] = CELL + 1;
  rat->Action = ACTION_WALK;
  Map_Tile[CELL + 1].Flag |= 1 << TFLAG_RESERVED;
  // Crushed has to give back the reserved cell just as Death does.
  rat->Crushed();
  EXPECT_EQ(Map_Tile[CELL + 1].Flag & (1 << TFLAG_RESERVED), 0);
}

}  // namespace

}  // namespace death_test
