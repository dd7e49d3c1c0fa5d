// Starting the player's attack or bash, resolving a blow, and creature spells.
#include <gtest/gtest.h>

#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/effect_log_helpers.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/system.h"
#include "support/world_fixture.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/effects.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/tile.h"

void Register_Embedded_Files();

namespace attack_test {

namespace {

using effecttest::Logged;
using effecttest::Message_At;

constexpr int PLAYER_CELL = 5050;

class AttackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Register_Embedded_Files(); }
  void SetUp() override {
    qtest::Reset_World(PLAYER_CELL);
    Init_Player_Inventory();
    Reset_Stand_In_Log();
    plat::SeedRnd(21);
    Player->Name = "Hero";
    Player->Current_HP = Player->MAX_HP = 500;
    Player->Mobility = MOBILITY_WANDER;
    Player->Range = 60;
    HL_Tile = 0;
    Pointer = std::make_shared<TPointer>();
  }
  void TearDown() override {
    Pointer.reset();
    if (Player) Player->Attk_Entity.reset();
    for (const EntityPtr& e : Entity_List) e->Attk_Entity.reset();
    Entity_List.clear();
    Player.reset();
    GUI_Inventory.reset();
    HL_Tile = 0;
  }
  static EntityPtr Foe(int x, int y) {
    EntityPtr e = qtest::Hand_Made_Creature(x + y * MAP_COLUMNS);
    e->Name = "Rat";
    e->ID = 3;
    e->Current_HP = e->MAX_HP = 1000;
    e->Mobility = MOBILITY_WANDER;
    return e;
  }
  static void Wield(int skill, const char* name = "Blade") {
    Player_Inventory[SLOT_WEAPON]->Description = name;
    Player_Inventory[SLOT_WEAPON]->Skill_Req = skill;
  }
};

// ------------------------------------------------------------------ attack start

// A target in the midst of its own blow, shot or spell cannot be struck until it ends;
// the click then tells a ready player to let the turns play out. Every other refusal of
// readiness stays silent.
TEST_F(AttackTest, ReadinessByTheTargetsAction) {
  struct Case {
    int own, target;
    bool starts, says;
  } cases[] = {
      {ACTION_READY, ACTION_READY, true, false},     {ACTION_WALK, ACTION_READY, true, false},
      {ACTION_WALK, ACTION_STUNNED, true, false},    {ACTION_READY, ACTION_MELEE, false, true},
      {ACTION_READY, ACTION_CAST, false, true},      {ACTION_READY, ACTION_BOW, false, true},
      {ACTION_READY, ACTION_RANGED, false, true},    {ACTION_READY, ACTION_DEAD, false, false},
      {ACTION_READY, ACTION_INACTIVE, false, false}, {ACTION_READY, ACTION_WALK, true, false},
      {ACTION_HURT, ACTION_WALK, false, false},      {ACTION_HURT, ACTION_BOW, false, false},
      {ACTION_READY, ACTION_HURT, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.own << " at " << c.target);
    Entity_List.clear();
    Reset_Messages();
    EntityPtr rat = Foe(51, 50);
    rat->Action = c.target;
    Player->Action = c.own;
    Player->Attk_Entity.reset();
    Player->Attack_INIT(rat);
    EXPECT_EQ(Player->Action == ACTION_MELEE, c.starts);
    EXPECT_EQ(Player->Attk_Entity == rat, c.starts);
    EXPECT_EQ(Message_List.size(), c.says ? 1u : 0u);
    if (c.says)
      EXPECT_TRUE(
          Logged("Please wait for all turns to finish before attempting this action.", MSG_YELLOW));
  }
}

TEST_F(AttackTest, RefusalsAndTheirTexts) {
  EntityPtr rat = Foe(50, 58);
  const int d = Distance(PLAYER_CELL, rat->Tile);
  Player->Attack_INIT(rat);
  EXPECT_TRUE(
      Logged("You see a Rat that isn't aware of your presence. It is currently out of your "
             "attack range.",
             MSG_WHITE));
  EXPECT_EQ(Player->Attk_Range, d);
  rat->Attk_Entity = Player;
  Player->Attack_INIT(rat);
  EXPECT_TRUE(Logged(
      "You see a Rat that has spotted you! It is currently out of your attack range.", MSG_YELLOW));
  rat->ID = 60;
  Player->Attack_INIT(rat);
  EXPECT_TRUE(Logged("This person is currently out of your attack range.", MSG_YELLOW));
  EXPECT_EQ(Player->Action, ACTION_READY);

  // Exactly at reach is in range.
  Player->Range = d;
  Player->Attack_INIT(rat);
  EXPECT_EQ(Player->Action, ACTION_MELEE);
}

TEST_F(AttackTest, BowNeedsArrowsAndPutsOutTheTorch) {
  Wield(SKILL_WEAPON_BOW, "Bow");
  Player->Range = 600;
  EntityPtr rat = Foe(50, 56);
  Player->Attack_INIT(rat);
  EXPECT_TRUE(Logged("You have no arrows in your quiver!", MSG_RED));
  EXPECT_EQ(Player->Action, ACTION_READY);
  Player_Inventory[SLOT_QUIVER]->Description = "Arrow";
  Player_Inventory[SLOT_QUIVER]->Quantity = 2;
  Player->Light |= 1 << LIGHT_TORCH;
  Player->Attack_INIT(rat);
  EXPECT_TRUE(Logged("Cannot hold a torch while using a bow!", MSG_RED));
  EXPECT_EQ(Player->Light & (1 << LIGHT_TORCH), 0);
  EXPECT_EQ(Player->Action, ACTION_BOW);
}

TEST_F(AttackTest, BashRefusalsAndReach) {
  // Nothing highlighted and no flask: silent.
  Player->Bash_INIT();
  EXPECT_EQ(Player->Action, ACTION_READY);
  EXPECT_TRUE(Message_List.empty());

  HL_Tile = PLAYER_CELL;
  Player->Bash_INIT();
  EXPECT_TRUE(Logged("You cannot bash this object from this position.", MSG_YELLOW));
  HL_Tile = PLAYER_CELL + 4;
  Player->Bash_INIT();
  EXPECT_TRUE(Logged("Target is out of range!", MSG_RED));
  HL_Tile = Neighbour_Tile(PLAYER_CELL, 1);
  ASSERT_LE(Distance(PLAYER_CELL, HL_Tile), 52);
  Player->Bash_INIT();
  EXPECT_EQ(Player->Action, ACTION_MELEE);
  EXPECT_EQ(Player->Bash_Mode, 1);
  EXPECT_EQ(Player->Attk_Tile, HL_Tile);
}

TEST_F(AttackTest, FlaskBashesTheGroundUnderThePointerOnlyOnTheMap) {
  Wield(SKILL_WEAPON_THROWN, "Demon Oil II");
  Player->Range = 400;
  for (const int cell : {-300, 20000, 5058}) {
    Player->Action = ACTION_READY;
    HL_Tile = 0;
    Pointer->Tile = cell;
    Player->Bash_INIT();
    const bool on_map = Tile_In_Map(cell);
    EXPECT_EQ(Player->Action == ACTION_RANGED, on_map) << cell;
    if (on_map) {
      EXPECT_EQ(Player->Attk_Tile, cell);
    }
  }
}

// ------------------------------------------------------------------ blows

TEST_F(AttackTest, ModifiersStackInOrderTruncatingEachTime) {
  EXPECT_EQ(Mul_Trunc(Mul_Trunc(Mul_Trunc(40, 2.0f), 1.5f), 0.75f), 90);
  EntityPtr rat = Foe(50, 58);
  rat->Effect[EFFECT_STUNNED] = 2;
  rat->Effect[EFFECT_ENTANGLED] = 2;
  rat->Lum = 100;
  Player->NET_ToHit = 0;
  rat->NET_AR = 5;  // 3*0 - 10 + 50 = 40
  Player->Attk_Range = 400;
  AI_Attack(Player, rat);
  EXPECT_TRUE(Logged("Hero attacks Rat, ToHit probability [90%]", MSG_WHITE));
  EXPECT_TRUE(
      Logged("[ToHit Modifiers]:  Target stunned, Target entangled, Long range attack", MSG_WHITE));
}

TEST_F(AttackTest, RangeAndDarknessEdges) {
  struct Case {
    int range, lum, predator, clamp_to_hit;
    const char* mods;
    int want;
  } cases[] = {
      {450, 100, 0, 40, "", 40},  // exactly 450: neither range factor
      {451, 100, 0, 40, "[ToHit Modifiers]:  Extremely long range attack", 16},
      {326, 100, 0, 40, "[ToHit Modifiers]:  Long range attack", 30},
      {10, 40, 0, 40, "[ToHit Modifiers]:  Target partially concealed by darkness", 32},
      {10, 30, 0, 40, "[ToHit Modifiers]:  Target heavily concealed by darkness", 20},
      {10, 30, 5, 40, "", 40},
      {10, 100, 0, 500, "", 98},
      {10, 100, 0, -500, "", 2},
  };
  for (const Case& c : cases) {
    Reset_Messages();
    Entity_List.clear();
    EntityPtr rat = Foe(51, 50);
    rat->Lum = c.lum;
    Player->Effect[EFFECT_PREDATOR_SIGHT] = c.predator;
    Player->Attk_Range = c.range;
    // 3 * ToHit - 2 * AR + 50 = the wanted base.
    rat->NET_AR = 0;
    Player->NET_ToHit = 0;
    rat->NET_AR = (50 - c.clamp_to_hit) / 2;
    AI_Attack(Player, rat);
    EXPECT_TRUE(
        Logged("Hero attacks Rat, ToHit probability [" + std::to_string(c.want) + "%]", MSG_WHITE))
        << c.range << " " << c.lum;
    if (*c.mods) {
      EXPECT_TRUE(Logged(c.mods, MSG_WHITE)) << c.mods;
    }
    rat->Attk_Entity.reset();
  }
}

TEST_F(AttackTest, AirShieldDeflectsRangedButNotMelee) {
  EntityPtr rat = Foe(51, 50);
  Player->Lum = 100;  // in plain sight
  Player->Effect[EFFECT_AIR_SHIELDED] = 5;
  rat->Attk_Range = 73;
  AI_Attack(rat, Player);
  EXPECT_TRUE(Logged("Projectile deflected by Air Shield!", MSG_GREEN));
  Reset_Messages();
  rat->Attk_Range = 52;
  AI_Attack(rat, Player);
  EXPECT_FALSE(Logged("Projectile deflected by Air Shield!", MSG_GREEN));
  EXPECT_TRUE(Logged("Rat attacks Hero, ToHit probability [50%]", MSG_YELLOW));
}

TEST_F(AttackTest, DodgeThrowsTheAttackerOffBalance) {
  EntityPtr rat = Foe(51, 50);
  rat->SKILL[SKILL_DODGE] = 100;
  Player->Attk_Range = 52;
  AI_Attack(Player, rat);
  EXPECT_TRUE(Logged("Rat has successfully dodged the attack!", MSG_WHITE));
  EXPECT_EQ(Player->Effect[EFFECT_OFF_BALANCE], 1);
  EXPECT_EQ(rat->Current_HP, 1000);
  // Paralysed, it cannot dodge.
  rat->Effect[EFFECT_PARALYZED] = 3;
  Reset_Messages();
  AI_Attack(Player, rat);
  EXPECT_FALSE(Logged("Rat has successfully dodged the attack!", MSG_WHITE));
}

TEST_F(AttackTest, EtherealTargetStillCostsTheArrow) {
  Wield(SKILL_WEAPON_BOW, "Bow");
  Player_Inventory[SLOT_QUIVER]->Description = "Arrow";
  Player_Inventory[SLOT_QUIVER]->Quantity = 3;
  Player->Action = ACTION_BOW;
  Player->Range = 600;
  Player->Attk_Range = 200;
  EntityPtr ghost = Foe(50, 56);
  ghost->ID = 20;
  ghost->Alignment = ALIGN_PEACEFUL;
  AI_Attack(Player, ghost);
  EXPECT_EQ(Player_Inventory[SLOT_QUIVER]->Quantity, 2);
  EXPECT_TRUE(
      Logged("Your attack has no effect on this ethereal being. You must use a weapon or "
             "magickal enhancement capable of inflicting bonus damage.",
             MSG_RED));
  EXPECT_EQ(ghost->Current_HP, 1000);
  EXPECT_EQ(Player->CommitedCrime, 0);  // no crime for a blow that could not land
}

TEST_F(AttackTest, HitsRollDamageAndDoublingsOverManySeeds) {
  // Every blow lands (ToHit 98 at most, so draw until a hit); collect what is seen.
  // A reduction of 50 halves about half the blows; one of 1 never does (a draw of 1 to
  // 100 below it).
  for (const int reduction : {50, 1}) {
    bool saw_critical = false, saw_reduction = false;
    for (int seed = 1; seed <= 300; ++seed) {
      plat::SeedRnd(seed);
      Reset_Messages();
      Entity_List.clear();
      EntityPtr rat = Foe(51, 50);
      rat->Effect[EFFECT_STUNNED] = 3;
      rat->DamageRed = reduction;
      rat->Lum = 100;
      Player->NET_ToHit = 100;
      Player->Base_Damage = 0;
      Player->Bonus_Damage = 0;
      Player->Attk_Range = 52;
      Wield(SKILL_WEAPON_SWORD, "Blade");
      Player->NET_SKILL[SKILL_WEAPON_SWORD] = 150;  // every blow a critical
      AI_Attack(Player, rat);
      if (!Logged("       HIT!  Damage Roll: 1", MSG_WHITE)) continue;
      EXPECT_TRUE(Logged("       [Target Stunned, Damage Roll x2]", MSG_WHITE));
      EXPECT_TRUE(Logged("       [Critical Hit, Damage Roll x2]", MSG_WHITE));
      saw_critical = true;
      const bool halved = Logged("       [Damage Reduction, Damaged Halved]", MSG_WHITE);
      saw_reduction |= halved;
      // 1 tripled is 3; halved it is 1.
      EXPECT_EQ(rat->Current_HP, 1000 - (halved ? 1 : 3)) << seed;
      EXPECT_EQ(rat->Attk_Entity, Player);  // it turns on its attacker
      rat->Attk_Entity.reset();
    }
    EXPECT_TRUE(saw_critical);
    EXPECT_EQ(saw_reduction, reduction == 50);
  }
}

// The struck target turns on its attacker when it has no target, or when the attacker
// strikes from nearer than its own target; from as far or farther it keeps its target.
TEST_F(AttackTest, TheStruckTurnsOnTheNearerAttacker) {
  struct Case {
    bool has_target;
    int own_range, attacker_range;
    bool turns;
  } cases[] = {
      {false, 0, 52, true}, {true, 200, 52, true}, {true, 52, 52, false}, {true, 52, 200, false}};
  for (const Case& c : cases) {
    bool landed = false;
    for (int seed = 1; seed <= 100 && !landed; ++seed) {
      plat::SeedRnd(seed);
      Reset_Messages();
      Entity_List.clear();
      EntityPtr rat = Foe(51, 50);
      EntityPtr other = Foe(53, 50);
      rat->Lum = 100;
      if (c.has_target) rat->Attk_Entity = other;
      rat->Attk_Range = c.own_range;
      Player->NET_ToHit = 100;
      Player->Attk_Range = c.attacker_range;
      Player->Range = 600;
      AI_Attack(Player, rat);
      landed = rat->Current_HP < 1000;
      if (landed) {
        EXPECT_EQ(rat->Attk_Entity == Player, c.turns) << c.own_range << " " << c.attacker_range;
      }
      rat->Attk_Entity.reset();
    }
    EXPECT_TRUE(landed);
  }
}

TEST_F(AttackTest, AWeaponSkillOffTheTableCountsAsNone) {
  Wield(99, "Odd Thing");
  for (int seed = 1; seed <= 100; ++seed) {
    plat::SeedRnd(seed);
    Reset_Messages();
    EntityPtr rat = Foe(51, 50);
    Player->NET_ToHit = 100;
    Player->Attk_Range = 52;
    AI_Attack(Player, rat);
    EXPECT_FALSE(Logged("       [Critical Hit, Damage Roll x2]", MSG_WHITE)) << seed;
    rat->Attk_Entity.reset();
    Entity_List.clear();
  }
}

TEST_F(AttackTest, MissOrHitAtAPeacefulPersonIsACrime) {
  EntityPtr ned = Foe(51, 50);
  ned->ID = 60;
  ned->Name = "Ned";
  ned->Alignment = ALIGN_PEACEFUL;
  ned->Mobility = MOBILITY_STATIONARY;
  Player->NET_ToHit = -100;  // ToHit 2: almost surely a miss
  Player->Attk_Range = 52;
  AI_Attack(Player, ned);
  EXPECT_EQ(Player->CommitedCrime, 1);
  EXPECT_EQ(ned->Alignment, ALIGN_ANGERED);
  EXPECT_EQ(ned->Mobility, MOBILITY_WANDER);
  const bool missed =
      Logged("       Miss!", MSG_WHITE) || Logged("       Hit, but no damage incurred.", MSG_WHITE);
  EXPECT_TRUE(missed);
  EXPECT_EQ(ned->Attk_Entity, nullptr);  // a miss does not make it strike back
}

TEST_F(AttackTest, AbilitiesWithTheirMessages) {
  struct Case {
    int ability;
    const char* message;
    int style;
  } cases[] = {
      {ABIL_POISON, "[Save vs Toxins: FAILED!] Hero has been poisoned!", MSG_YELLOW},
      {ABIL_PARALYZE, "[Save vs Toxins: FAILED!] Hero has been injected with paralyzing toxins!",
       MSG_RED},
      {ABIL_PARALYZE, "You are paralyzed and cannot perform any actions!!", MSG_WHITE},
      {ABIL_VENOM, "[Save vs Toxins: FAILED!] Hero has been poisoned!", MSG_YELLOW},
  };
  for (const Case& c : cases) {
    bool seen = false;
    for (int seed = 1; seed <= 200 && !seen; ++seed) {
      plat::SeedRnd(seed);
      Reset_Messages();
      Player->Effect = {};
      Player->NET_TOX_RESIST = 0;
      EntityPtr rat = Foe(51, 50);
      rat->Ability = c.ability;
      rat->NET_ToHit = 100;
      rat->Attk_Range = 52;
      Player->Lum = 100;
      AI_Attack(rat, Player);
      seen = Logged(c.message, c.style);
      if (seen && c.ability == ABIL_PARALYZE) {
        EXPECT_GE(Player->Effect[EFFECT_PARALYZED], 3);
        EXPECT_LE(Player->Effect[EFFECT_PARALYZED], 4);
      }
      Entity_List.clear();
    }
    EXPECT_TRUE(seen) << c.message;
  }
  // A resisted paralysis.
  bool resisted = false;
  for (int seed = 1; seed <= 200 && !resisted; ++seed) {
    plat::SeedRnd(seed);
    Reset_Messages();
    Player->NET_TOX_RESIST = 100;
    EntityPtr rat = Foe(51, 50);
    rat->Ability = ABIL_PARALYZE;
    rat->NET_ToHit = 100;
    rat->Attk_Range = 52;
    AI_Attack(rat, Player);
    resisted = Logged(
        "[Save vs Toxins: SUCCESS!]  Hero was injected with paralyzing toxins, but "
        "resisted the effects!",
        MSG_GREEN);
    Entity_List.clear();
  }
  EXPECT_TRUE(resisted);
}

TEST_F(AttackTest, DeadOrMissingTargetIsIgnored) {
  EntityPtr rat = Foe(51, 50);
  rat->Action = ACTION_DEAD;
  AI_Attack(Player, rat);
  AI_Attack(Player, nullptr);
  // One whose death already ran is off the map.
  EntityPtr gone = Foe(52, 50);
  gone->Action = ACTION_INACTIVE;
  gone->Death_Done = 1;
  AI_Attack(Player, gone);
  EXPECT_TRUE(Message_List.empty());
  EXPECT_EQ(gone->Current_HP, 1000);
}

// ------------------------------------------------------------------ creature spells

struct SpellCase {
  int id;
  const char* before;  // particles before the damage (after the Floatie on a hit)
  int low, high, type, by_player;
};
class SpellTest : public AttackTest, public ::testing::WithParamInterface<SpellCase> {};

TEST_P(SpellTest, EffectsDamageAndCredit) {
  const SpellCase c = GetParam();
  int low = 1 << 30, high = 0;
  for (int seed = 1; seed <= 300; ++seed) {
    plat::SeedRnd(seed);
    Reset_Effect_Log();
    Entity_List.clear();
    EntityPtr caster = Foe(51, 50);
    caster->ID = c.id;
    EntityPtr victim = Foe(52, 52);
    victim->Award_XP = 7;
    victim->Current_HP = 1000;
    NPCSpell(caster, victim);
    const int dmg = 1000 - victim->Current_HP;
    low = std::min(low, dmg);
    high = std::max(high, dmg);
    const std::string log = effecttest::Particles();
    EXPECT_EQ(log.rfind(c.before, 0), 0u) << log;
  }
  // The dice's extremes are rare; the draws must stay inside them and spread wide.
  const int third = (c.high - c.low) / 3;
  EXPECT_GE(low, c.low);
  EXPECT_LE(high, c.high);
  EXPECT_LE(low, c.low + third);
  EXPECT_GE(high, c.high - third);
  // A kill by a fire or frost spell pays the player; a magick one never does.
  Entity_List.clear();
  EntityPtr caster = Foe(51, 50);
  caster->ID = c.id;
  EntityPtr victim = Foe(52, 52);
  victim->Award_XP = 7;
  victim->Current_HP = 1;
  Player->Current_XP = 0;
  NPCSpell(caster, victim);
  EXPECT_EQ(victim->Action, ACTION_DEAD);
  EXPECT_EQ(Player->Current_XP, c.by_player ? 7 : 0);
  // A spell at a dying target shows itself and does nothing.
  Reset_Effect_Log();
  const int hp = victim->Current_HP;
  NPCSpell(caster, victim);
  EXPECT_EQ(victim->Current_HP, hp);
  EXPECT_FALSE(Effect_Log().empty());
  EXPECT_EQ(Effect_Log().front().Kind == "Floatie", false);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SpellTest,
    ::testing::Values(
        SpellCase{15, "MagSparks@5252:0;", 8, 15, DMG_MAGICK, 0},
        SpellCase{52, "Colored Smoke@5252:4;Divine Light@5252:0;", 9, 18, DMG_MAGICK, 0},
        SpellCase{75, "Colored Smoke@5252:4;Divine Light@5252:0;", 18, 36, DMG_MAGICK, 0},
        SpellCase{80, "Floatie@5252:", 6, 12, DMG_FIRE, 1},
        SpellCase{83, "Colored Smoke@5252:6;Frost@5252:0;", 30, 55, DMG_COLD, 1},
        SpellCase{84, "Floatie@5252:", 12, 24, DMG_FIRE, 1},
        SpellCase{87, "Colored Smoke@5252:6;Frost@5252:0;", 12, 24, DMG_COLD, 1},
        SpellCase{94, "Floatie@5252:", 12, 24, DMG_FIRE, 1}));

TEST_F(AttackTest, UnknownCasterOrNoTargetDoesNothing) {
  EntityPtr caster = Foe(51, 50);
  caster->ID = 3;
  EntityPtr victim = Foe(52, 52);
  NPCSpell(caster, victim);
  NPCSpell(caster, nullptr);
  EXPECT_EQ(victim->Current_HP, 1000);
  EXPECT_TRUE(Effect_Log().empty());
}

}  // namespace

}  // namespace attack_test
