// What each spell does when it goes off: the protective and self-enhancing effects,
// cures and control, attacks with their harm rule, locks, traps, portals, and the
// spells that strike every creature near the caster.
#include "creatures/spell_bodies.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "creatures/combat.h"
#include "creatures/effect_log_helpers.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "resources/tw_framework.h"
#include "ui_fixture.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace spell_bodies_test {

namespace {

using uitest::UiTest;
using namespace effecttest;

// Tile numbers are column + 100 * row, so 1050 is 10 * 100 + 50. Creature() undoes this with % 100
// and / 100, and SetUp writes the same position into the player's X, Y and Tile.
constexpr int HOME = 1050;  // column 50, row 10

// The fixture puts one player on HOME and lets a test add creatures and objects around them.
// Cast() fills the global Casting_Spell and runs Cast_Spell; the tests then read the outcome from
// the other globals: the player, Entity_List, Map_Tile, the message list and the audio log.
class BodyTest : public UiTest {
 protected:
  // Map, object list, creature list and pending spell are globals that outlive a test, so they are
  // emptied here before the new player is placed. The base set-up runs first.
  void SetUp() override {
    UiTest::SetUp();
    Load_Spell_Table();
    Init_Text_Tables();
    Map_Tile.fill(TTile{});
    Ext_Tile_List.clear();
    Entity_List.clear();
    Init_Player_Inventory();
    Casting_Spell.reset();
    // A fixed seed makes the damage and chance rolls repeat from run to run, which the tests that
    // bound a count of successes rely on.
    plat::SeedRnd(3);
    Player = TEntity::New();
    TEntity& p = *Player;
    p.Name = "Tess";
    p.X = 50;
    p.Y = 10;
    p.Tile = HOME;
    p.Action = ACTION_READY;
    // Mana starts at 200, so a test can check a cost as a difference: Dehex at level 2 leaves 180.
    // Tests that cast many times in a loop put it back themselves.
    p.GROSS_MP = p.MAX_MP = p.Current_MP = 200;
    p.GROSS_HP = p.MAX_HP = p.Current_HP = 50;
    p.Axiom = "Neutral";
    p.UpdateZones();
    // The player's cell is marked on the map as well as in the player's own fields. A test that
    // moves the player by hand has to move this mark too.
    Map_Tile[HOME].Barrier = BARRIER_PLAYER;
  }
  // The pending spell goes first, then the creatures and objects it may have been aimed at, and
  // the base fixture is torn down last.
  void TearDown() override {
    Casting_Spell.reset();
    Entity_List.clear();
    Ext_Tile_List.clear();
    UiTest::TearDown();
  }
  // Makes a living creature with full health and enters it both in Entity_List and as a flag on
  // its map cell. Tile 1150 gives X 50 and Y 11. Emptying Entity_List in a test does not take the
  // flag off the cell; refilling Map_Tile does. The name matters, since expected messages quote
  // "Salamander" and Turn Undead goes by the name.
  static EntityPtr Creature(int tile, int align = ALIGN_HOSTILE, int hp = 30) {
    EntityPtr e = TEntity::New();
    e->Name = "Salamander";
    e->Tile = tile;
    e->X = tile % 100;
    e->Y = tile / 100;
    e->Alignment = align;
    e->Action = ACTION_READY;
    e->MAX_HP = e->Current_HP = hp;
    Entity_List.push_back(e);
    Map_Tile[tile].Flag |= 1 << TFLAG_ENTITY;
    return e;
  }
  // Casts `name` at `level` aimed at a creature and/or an object, as the request would.
  static void Cast(const std::string& name, int level, const EntityPtr& at = nullptr,
                   const TTInfoPtr& obj = nullptr) {
    Casting_Spell = TSpell::Fetch_Spell(name, level);
    // A null fetch means the table has no such spell at that level. A bare spell with the name and
    // level is built instead, so that unusual casts such as Portal Recall at level 0 or 9 still
    // reach Cast_Spell.
    if (!Casting_Spell) {
      Casting_Spell = std::make_shared<TSpell>();
      Casting_Spell->Name = name;
      Casting_Spell->Level = level;
      Casting_Spell->Difficulty = 5;  // as the spell book makes the Portal casts
    }
    Casting_Spell->XEntity = at;
    Casting_Spell->XObj = obj;
    // An object outranks a creature as the source of the target tile, and with neither the tile is
    // 0. The next line then overrides this for self-range spells, so it must come second.
    Casting_Spell->XTile = obj ? obj->Tile : at ? at->Tile : 0;
    if (Casting_Spell->Range == SPELL_RANGE_SELF) Casting_Spell->XTile = Player->Tile;
    Cast_Spell(0);
  }
  // The farthest cell within `pixels` of the player (inside) or the nearest beyond.
  static int Within(int pixels) {
    // Scans the whole map and keeps the greatest distance that still fits, the limit itself
    // included. The strict comparison keeps the lowest tile number on a tie. The result is -1 if
    // no cell fits, and callers use it as a tile without checking.
    int best = -1;
    for (int t = 0; t < MAP_CELLS; ++t)
      if (Distance(HOME, t) <= pixels && (best < 0 || Distance(HOME, t) > Distance(HOME, best)))
        best = t;
    return best;
  }
  static int Beyond(int pixels) {
    // The mirror of Within(): the smallest distance at or past the limit. Because the limit counts
    // here too, a test that wants the first cell outside a radius passes the radius + 1, as in
    // Within(100) against Beyond(101).
    int best = -1;
    for (int t = 0; t < MAP_CELLS; ++t)
      if (Distance(HOME, t) >= pixels && (best < 0 || Distance(HOME, t) < Distance(HOME, best)))
        best = t;
    return best;
  }
  // Counts the log entries that contain the name, ignoring case, so a longer logged name still
  // matches. The helper reads the whole log, so the count covers all casts since the log was last
  // emptied, not just the latest one.
  static int Heard(const std::string& name) {
    auto lower = [](std::string t) {
      // The cast to unsigned char is needed because std::tolower is undefined for negative values
      // other than EOF, which a plain char can hold.
      for (char& ch : t) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      return t;
    };
    int n = 0;
    for (const plat::TAudioLogEntry& e : plat::AudioLog())
      n += lower(e.Name).find(lower(name)) != std::string::npos;
    return n;
  }
  // Adds a bare object record and leaves Map_Tile alone. A test that needs the cell to block or to
  // carry a tile code sets that itself, as the keg test does.
  static TTInfoPtr Object(int tile) {
    auto o = std::make_shared<TTInfo>();
    o->Tile = tile;
    Ext_Tile_List.push_back(o);
    return o;
  }
};

struct SelfCase {
  const char* Spell;
  int Level;
  int Effect;
  int Timer;  // 0: only that it runs
};
// BodyTest already brings in the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class SelfSpell : public BodyTest, public ::testing::WithParamInterface<SelfCase> {};

TEST_P(SelfSpell, PutsItsEffectOnTheCaster) {
  const SelfCase& c = GetParam();
  // No creature or object is given; for a self-range spell Cast() replaces tile 0 with the
  // player's own tile.
  Cast(c.Spell, c.Level);
  if (c.Timer != 0)
    EXPECT_EQ(Player->Effect[c.Effect], c.Timer) << c.Spell;
  else
    EXPECT_NE(Player->Effect[c.Effect], 0) << c.Spell;
  // A finished cast leaves the global empty, so a test has to set up a new spell for its next
  // cast.
  EXPECT_FALSE(Casting_Spell);
}
// The two Air Shield rows pin how the timer grows with level: 4 gives 100 and 1 gives 25, which is
// 25 per level. Rows with a timer of 0 accept any running effect.
INSTANTIATE_TEST_SUITE_P(
    Spells, SelfSpell,
    ::testing::Values(SelfCase{"Air Shield", 4, EFFECT_AIR_SHIELDED, 100},
                      SelfCase{"Air Shield", 1, EFFECT_AIR_SHIELDED, 25},
                      SelfCase{"Bless", 2, EFFECT_BLESSED, 100},
                      SelfCase{"Cat's Eyes", 2, EFFECT_CATS_EYES, 0},
                      SelfCase{"Chameleon", 3, EFFECT_CHAMELEON, 0},
                      SelfCase{"Element Armor", 1, EFFECT_ELEMENTAL_ARMOR, 0},
                      SelfCase{"Enchanted Weapon", 1, EFFECT_ENCHANTED_WEAPON, 0},
                      SelfCase{"Enkindled Weapon", 1, EFFECT_ENKINDLED_WEAPON, 0},
                      SelfCase{"Gravedigger's Flame", 1, EFFECT_GRAVEDIGGERS_FLAME, 0},
                      SelfCase{"Haste", 1, EFFECT_HASTE, 0},
                      SelfCase{"Invisibility", 1, EFFECT_INVISIBLE, 0},
                      SelfCase{"Leatherskin", 1, EFFECT_LEATHERSKIN, 0},
                      SelfCase{"Nimbleness", 1, EFFECT_NIMBLENESS, 0},
                      SelfCase{"Ogre Strength", 1, EFFECT_OGRE_STRENGTH, 0},
                      SelfCase{"Predator Sight", 1, EFFECT_PREDATOR_SIGHT, 0},
                      SelfCase{"Reveal Map", 1, EFFECT_REVEAL_MAP, 0},
                      SelfCase{"Stoneskin", 1, EFFECT_STONESKIN, 0}));

// One row is a cast at a hostile creature of the given full health, with the message and style it
// must log. When Effect is 0 the spell must fail, and Timer is not looked at.
struct SizeCase {
  const char* Spell;
  int Level;
  int MaxHp;
  const char* Text;
  int Style;
  int Effect;  // the timer set on the target, 0 none
  int Timer;
};
class SizeAgainstLevel : public BodyTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeAgainstLevel, TakesOnlyCreaturesSmallerThanTwelvePerLevel) {
  const SizeCase& c = GetParam();
  EntityPtr t = Creature(1051, ALIGN_HOSTILE, c.MaxHp);
  // The creature starts out attacking the player, so that a successful spell can be seen to make
  // it drop its target.
  t->Attk_Entity = Player;
  Cast(c.Spell, c.Level, t);
  EXPECT_TRUE(Logged(c.Text, c.Style))
      << (Message_List.empty() ? std::string() : Message_List.front()->TextLine);
  if (c.Effect != 0) {
    EXPECT_EQ(t->Effect[c.Effect], c.Timer);
    EXPECT_FALSE(t->Attk_Entity);
  } else {
    // Adding the two timers checks in one line that neither effect was set.
    EXPECT_EQ(t->Effect[EFFECT_CHARMED] + t->Effect[EFFECT_ENTANGLED], 0);
    EXPECT_EQ(t->Alignment, ALIGN_HOSTILE);
  }
  EXPECT_EQ(Player->CommitedCrime, 0);
}
// The limit is 12 * level and is exclusive. At level 6 it is 72: Charm takes 71, while 72 and 73
// fail with different messages. Entangle at level 3 has a limit of 36, so 30 is bound; at level 2
// the limit is 24, so exactly 24 is not.
INSTANTIATE_TEST_SUITE_P(
    Spells, SizeAgainstLevel,
    ::testing::Values(
        SizeCase{"Charm", 6, 72,
                 "Target was not charmed, but it appears they may be effected if the spell were "
                 "cast at a higher level.",
                 MSG_YELLOW, 0, 0},
        SizeCase{"Charm", 6, 73, "This target appears to be uneffected by the spell.", MSG_RED, 0,
                 0},
        SizeCase{"Charm", 6, 71,
                 "[Save vs Magick: FAILED!] Salamander has been charmed and will temporarily "
                 "defend you.",
                 MSG_WHITE, EFFECT_CHARMED, 50},
        SizeCase{"Entangle", 6, 72, "This target is too powerful to become entangled.", MSG_RED, 0,
                 0},
        SizeCase{"Entangle", 3, 30,
                 "Weeds and tanglebrush ensnare your target's legs, temporarily binding them!",
                 MSG_WHITE, EFFECT_ENTANGLED, 12},
        SizeCase{"Entangle", 2, 24,
                 "Target was not entangled, but it appears they may be effected if the spell "
                 "were cast at a higher level.",
                 MSG_YELLOW, 0, 0}));

// Charm at level 3 takes 30 health because 30 is below 36. For Dancing Lights at level 1 the line
// lies between 9, which is scared, and 10, which is not.
TEST_F(BodyTest, ACharmedCreatureTurnsPeacefulAndDancingLightsScareOnlySmallOnes) {
  EntityPtr t = Creature(1051);
  Cast("Charm", 3, t);
  EXPECT_EQ(t->Alignment, ALIGN_PEACEFUL);
  EntityPtr small = Creature(1052, ALIGN_HOSTILE, 9);
  EntityPtr big = Creature(1053, ALIGN_HOSTILE, 10);
  // The messages are cleared after Charm so that the last check speaks for the two Dancing Lights
  // casts alone.
  Reset_Messages();
  Cast("Dancing Lights", 1, small);
  Cast("Dancing Lights", 1, big);
  EXPECT_EQ(small->Effect[EFFECT_SCARED], 50);
  EXPECT_EQ(big->Effect[EFFECT_SCARED], 0);
  EXPECT_FALSE(Logged("This spell must be focused on a living creature.", MSG_YELLOW));
}

TEST_F(BodyTest, ControlSpellsCastWithoutACreatureRefuseWithTheirSounds) {
  for (const char* name :
       {"Charm", "Dancing Lights", "Entangle", "Fleshboil", "Smite", "Sunder Flesh", "Poison Spray",
        "Compress Atmosphere", "Fire Dart", "Fireball"}) {
    Reset_Messages();
    Cast(name, 1);
    EXPECT_TRUE(Logged("This spell must be focused on a living creature.", MSG_YELLOW)) << name;
  }
  // The sound is counted over the whole loop, so one "Notice" among ten refusals also shows that
  // the other nine spells did not play it.
  EXPECT_EQ(Played("Notice"), 1);  // Entangle's
  EXPECT_EQ(Stand_In_Log().size(), 0u);
}

// A body is no creature: aimed at a person the story laid to rest (as npc_die leaves
// Larrus) or at a foe in its death throes, a spell refuses as for no creature, and
// neither charms, frightens, binds, poisons nor angers the dead, nor counts a crime.
struct DeadCase {
  const char* Spell;
  const char* Refusal;
};
class DeadTarget : public BodyTest, public ::testing::WithParamInterface<DeadCase> {};

TEST_P(DeadTarget, RefusesAsForNoCreature) {
  const DeadCase& c = GetParam();
  for (const int action : {ACTION_INACTIVE, ACTION_DEAD}) {
    SCOPED_TRACE(action);
    // Both actions run inside one test, where SetUp does not run again, so creature, messages,
    // crime and mana are put back by hand. Otherwise the second pass could succeed or fail on what
    // the first one left behind.
    Entity_List.clear();
    Reset_Messages();
    Player->CommitedCrime = 0;
    Player->Current_MP = 200;
    // The body is peaceful on purpose: charming would not show in its alignment, but angering it
    // would, and harming a peaceful creature is what normally counts as a crime.
    EntityPtr body = Creature(1051, ALIGN_PEACEFUL, 30);
    // Turn Undead chooses by name and passes over a Salamander without a refusal, so the body gets
    // another name here.
    body->Name = "Walking Corpse";
    body->Action = action;
    body->Current_HP = 0;
    Cast(c.Spell, 3, body);
    EXPECT_TRUE(Logged(c.Refusal, MSG_YELLOW));
    EXPECT_EQ(body->Alignment, ALIGN_PEACEFUL);
    EXPECT_EQ(Player->CommitedCrime, 0);
    for (const int e : {EFFECT_CHARMED, EFFECT_ENTANGLED, EFFECT_SCARED, EFFECT_POISONED})
      EXPECT_EQ(body->Effect[e], 0) << e;
    // The search is for the bare word, so the "was not charmed" wording is ruled out along with
    // the success message.
    for (const auto& m : Message_List) EXPECT_EQ(m->TextLine.find("charmed"), std::string::npos);
  }
}

// Nine of the spells share one refusal; Deep Freeze and Turn Undead answer with the lines they use
// for lifeless objects.
INSTANTIATE_TEST_SUITE_P(
    Spells, DeadTarget,
    ::testing::Values(
        DeadCase{"Charm", "This spell must be focused on a living creature."},
        DeadCase{"Dancing Lights", "This spell must be focused on a living creature."},
        DeadCase{"Entangle", "This spell must be focused on a living creature."},
        DeadCase{"Fleshboil", "This spell must be focused on a living creature."},
        DeadCase{"Poison Spray", "This spell must be focused on a living creature."},
        DeadCase{"Smite", "This spell must be focused on a living creature."},
        DeadCase{"Sunder Flesh", "This spell must be focused on a living creature."},
        DeadCase{"Fire Dart", "This spell must be focused on a living creature."},
        DeadCase{"Fireball", "This spell must be focused on a living creature."},
        DeadCase{"Deep Freeze",
                 "This spell has no effect on inanimate objects. Try casting it on a living "
                 "creature."},
        DeadCase{"Turn Undead", "This spell does not effect inanimate objects."}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in the names of parameterised
      // tests, so the spaces are taken out: "Dancing Lights" becomes "DancingLights". The names
      // must also stay unique after this.
      std::string n = info.param.Spell;
      n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
      return n;
    });

// The spells that strike every creature near the caster, or on the cells around their
// target, pass over the bodies among them: a dead person is neither angered nor struck,
// and no crime is counted.
TEST_F(BodyTest, AreaSpellsPassOverTheDead) {
  for (const char* name : {"Mass Boil", "Supernova", "Compress Atmosphere", "Sonic Blast"}) {
    SCOPED_TRACE(name);
    Entity_List.clear();
    Player->CommitedCrime = 0;
    Player->Current_MP = 200;
    EntityPtr body = Creature(1051, ALIGN_PEACEFUL, 30);
    body->Action = ACTION_INACTIVE;
    body->Current_HP = 0;
    EntityPtr foe = Creature(1150, ALIGN_HOSTILE, 60);
    // The object gives Compress Atmosphere its centre. Around 1051, an even row, the cells include
    // 1051 - 1 + 100 = 1150, so the foe is in reach as well as the body on the centre itself.
    Cast(name, 6, nullptr, Object(1051));
    EXPECT_EQ(body->Alignment, ALIGN_PEACEFUL);
    EXPECT_EQ(body->Action, ACTION_INACTIVE);
    EXPECT_EQ(Player->CommitedCrime, 0);
    // Sonic Blast may stun without wounding, so either sign is accepted. Without this check a
    // spell that did nothing at all would pass the test.
    EXPECT_TRUE(foe->Current_HP < 60 || foe->Action == ACTION_STUNNED) << "the living are struck";
  }
}

TEST_F(BodyTest, DehexLiftsACurseOnlyBelowItsLevelsBound) {
  Cast("Dehex", 2);
  EXPECT_TRUE(
      Logged("You are not current cursed or hexed. This spell has no effect on you.", MSG_WHITE));
  // The cast costs its 20 mana even when there is no curse to lift.
  EXPECT_EQ(Player->Current_MP, 180);
  struct {
    int Level, CharLevel;
    bool Lifted;
  } cases[] = {{2, 4, true}, {2, 5, false}, {6, 20, true}, {1, 3, false}};
  for (const auto& c : cases) {
    Player->FLAG_AILMENT = 1 << DISEASE_CURSED;
    // The character's level is set through experience points. For a level 2 cast the limit falls
    // between character levels 4 and 5. The curse is also set again for each case, since an
    // earlier cast may have lifted it.
    Player->Current_XP = Player->Experience_Levels(c.CharLevel);
    Cast("Dehex", c.Level);
    EXPECT_EQ(CheckBit(Player->FLAG_AILMENT, DISEASE_CURSED) == 0, c.Lifted)
        << c.Level << " " << c.CharLevel;
  }
}

TEST_F(BodyTest, DivineHealReportsTheRolledAmountEvenAtFullHealth) {
  Cast("Divine Heal", 2);
  bool found = false;
  // The message holds the rolled number, which the test cannot know, so each amount from 6 to 12
  // is tried. Health stays at its maximum of 50 although the message reports the full roll.
  for (int amount = 6; amount <= 12; ++amount)
    found |= Logged(
        "You are bathed in divine light which heals you " + std::to_string(amount) + " Hit Points.",
        MSG_GREEN);
  EXPECT_TRUE(found);
  EXPECT_EQ(Player->Current_HP, 50);
}

TEST_F(BodyTest, CompressAtmosphereStrikesTheNineStaggeredCells) {
  // The rows are staggered, so the diagonal neighbours depend on whether the row is even or odd.
  // From 1050 in row 10 they are at -101, -100, +99 and +100; from 1150 in row 11 they are at
  // -100, -99, +100 and +101. The side cells at -1 and +1 and those at -200 and +200 are the same
  // for both. The order of the cells is compared too.
  const std::array<int, 9> even = {1050, 949, 950, 1150, 1149, 1049, 850, 1051, 1250};
  const std::array<int, 9> odd = {1150, 1050, 1051, 1251, 1250, 1149, 950, 1151, 1350};
  EXPECT_EQ(spellbody::Compress_Cells(1050), even);
  EXPECT_EQ(spellbody::Compress_Cells(1150), odd);

  // Aimed beside the player: creatures on the cells are struck and peaceful ones angered
  // without a crime; the player on one of the cells is not.
  EntityPtr near = Creature(1149, ALIGN_PEACEFUL);
  EntityPtr far = Creature(1450);
  // Around 1150 the cells include 1149, where the peaceful creature stands, and 1050, where the
  // player stands. 1450 is three rows below and not among them.
  Cast("Compress Atmosphere", 2, nullptr, Object(1150));
  EXPECT_LT(near->Current_HP, 30);
  EXPECT_GE(near->Current_HP, 30 - 12);
  EXPECT_EQ(near->Alignment, ALIGN_ANGERED);
  EXPECT_EQ(Player->CommitedCrime, 0);
  EXPECT_EQ(far->Current_HP, 30);
  EXPECT_EQ(Player->Current_HP, 50);
}

struct HarmCase {
  const char* Spell;
  int Align;
  int Crime;
  int After;
};
class HarmRule : public BodyTest, public ::testing::WithParamInterface<HarmCase> {};

TEST_P(HarmRule, AngersPeacefulTargetsAndMarksACrimeForAnyNotHostile) {
  const HarmCase& c = GetParam();
  Player->FLAG_HIDDEN = 1;
  // With 500 health the target outlives a level 2 cast, so its alignment is read from a living
  // creature.
  EntityPtr t = Creature(1051, c.Align, 500);
  Cast(c.Spell, 2, t);
  EXPECT_EQ(t->Alignment, c.After) << c.Spell;
  EXPECT_EQ(Player->CommitedCrime, c.Crime) << c.Spell;
}
// An angered target still counts as a crime, though its alignment has nowhere further to go.
// Poison Spray is the exception among these spells: it angers a peaceful creature but marks no
// crime.
INSTANTIATE_TEST_SUITE_P(
    Spells, HarmRule,
    ::testing::Values(HarmCase{"Fire Dart", ALIGN_PEACEFUL, 1, ALIGN_ANGERED},
                      HarmCase{"Fire Dart", ALIGN_HOSTILE, 0, ALIGN_HOSTILE},
                      HarmCase{"Fireball", ALIGN_ANGERED, 1, ALIGN_ANGERED},
                      HarmCase{"Deep Freeze", ALIGN_PEACEFUL, 1, ALIGN_ANGERED},
                      HarmCase{"Fleshboil", ALIGN_ANGERED, 1, ALIGN_ANGERED},
                      HarmCase{"Smite", ALIGN_PEACEFUL, 1, ALIGN_ANGERED},
                      HarmCase{"Sunder Flesh", ALIGN_HOSTILE, 0, ALIGN_HOSTILE},
                      HarmCase{"Poison Spray", ALIGN_PEACEFUL, 0, ALIGN_ANGERED}));

TEST_F(BodyTest, FireDartDealsTwoToFourPerLevelAndEndsHiding) {
  for (int level : {1, 6}) {
    for (int i = 0; i < 20; ++i) {
      Player->FLAG_HIDDEN = 1;
      EntityPtr t = Creature(1051, ALIGN_HOSTILE, 100);
      Cast("Fire Dart", level, t);
      const int dmg = 100 - t->Current_HP;
      // The bounds scale with level: 2 to 4 at level 1 and 12 to 24 at level 6. The target's 100
      // health is well above the highest roll, so the difference in health is the full damage.
      EXPECT_GE(dmg, 2 * level);
      EXPECT_LE(dmg, 4 * level);
      EXPECT_EQ(Player->FLAG_HIDDEN, 0);
      Entity_List.clear();
    }
  }
}

// Deep Freeze rolls five to eight cold damage per level; at level 1 both ends are seen.
TEST_F(BodyTest, DeepFreezeDealsFiveToEightPerLevel) {
  for (int level = 1; level <= 6; ++level) {
    // The starting values lie outside the expected rolls, so the first cast replaces both.
    int low = 1000, high = 0;
    for (int i = 0; i < 200; ++i) {
      // Mana is refilled before each cast because 200 would not last: at level 2 the spell costs
      // 12, which pays for 16 casts out of 200.
      Player->Current_MP = 200;
      EntityPtr t = Creature(1051, ALIGN_HOSTILE, 1000);
      Cast("Deep Freeze", level, t);
      const int dmg = 1000 - t->Current_HP;
      low = std::min(low, dmg);
      high = std::max(high, dmg);
      Entity_List.clear();
    }
    EXPECT_GE(low, 5 * level) << level;
    EXPECT_LE(high, 8 * level) << level;
    // At level 1 the range has just four values, 5 to 8, so 200 casts are expected to show both
    // ends. At higher levels only the bounds are checked, for example 30 to 48 at level 6.
    if (level == 1) {
      EXPECT_EQ(low, 5);
      EXPECT_EQ(high, 8);
    }
  }
}

TEST_F(BodyTest, DeepFreezeOnAnObjectRefusesWithTheManaGone) {
  Cast("Deep Freeze", 2, nullptr, Object(1051));
  EXPECT_TRUE(
      Logged("This spell has no effect on inanimate objects. Try casting it on a living "
             "creature.",
             MSG_YELLOW));
  EXPECT_EQ(Player->Current_MP, 200 - 12);
}

TEST_F(BodyTest, SmiteAtTwoStepsDealsNothing) {
  const int two = Beyond(104);
  // The rest of the test depends on a cell at exactly 104 pixels, so it stops here if the map
  // geometry no longer gives one.
  ASSERT_EQ(Distance(HOME, two), 104);
  EntityPtr t = Creature(two);
  Cast("Smite", 3, t);
  EXPECT_TRUE(
      Logged("You much be able to lay your hands on the target you wish to Smite. Move "
             "closer to the target and cast again.",
             MSG_YELLOW));
  EXPECT_EQ(t->Current_HP, 30);
}

// The strongest lock that melts is 7 * level + 5: 12 at level 1, 19 at level 2 and 47 at level 6.
// The cases sit on both sides of the level 1 limit, and 99 is out of reach even at level 6.
TEST_F(BodyTest, LockMeltMeltsUpToSevenPerLevelPlusFive) {
  struct {
    int Lock, Level;
    bool Melts;
  } cases[] = {{12, 1, true}, {13, 1, false}, {13, 2, true}, {99, 6, false}, {47, 6, true}};
  for (const auto& c : cases) {
    TTInfoPtr door = Object(1051);
    door->Lock = c.Lock;
    Cast("Lock Melt", c.Level, nullptr, door);
    EXPECT_EQ(door->Lock == 0, c.Melts) << c.Lock << " at " << c.Level;
  }
  Reset_Messages();
  TTInfoPtr open = Object(1051);
  Cast("Lock Melt", 1, nullptr, open);
  EXPECT_TRUE(Logged("This object is not locked, so this spell had no effect.", MSG_YELLOW));
  Cast("Lock Melt", 1);
  EXPECT_TRUE(Logged("This spell can only be cast on an inanimate object.", MSG_YELLOW));
}

TEST_F(BodyTest, TrapkillFailuresAreWordedByTheChance) {
  TTInfoPtr chest = Object(1051);
  chest->Trap = 3;  // level 1: chance 0
  Cast("Trapkill", 1, nullptr, chest);
  EXPECT_TRUE(
      Logged("There seemed to be absolutly no effect upon the trap at this casting "
             "level. Try casting the spell at a higher lever.",
             MSG_YELLOW));
  EXPECT_EQ(chest->Trap, 3);
  Reset_Messages();
  chest->Trap = 5;  // negative chance: the two sounds only
  Cast("Trapkill", 1, nullptr, chest);
  EXPECT_EQ(Message_List.size(), 1u);  // the opening line
  chest->Trap = 1;                     // level 6: chance 85
  int disarmed = 0;
  for (int i = 0; i < 40; ++i) {
    // A success sets the trap to 0, so it is armed again before each try; otherwise later casts
    // would find nothing to disarm.
    chest->Trap = 1;
    Cast("Trapkill", 6, nullptr, chest);
    disarmed += chest->Trap == 0;
  }
  // At a chance of 85 about 34 of 40 tries should succeed. The lower bound leaves room for luck,
  // and the upper one demands at least one failure.
  EXPECT_GT(disarmed, 25);
  EXPECT_LT(disarmed, 40);
}

TEST_F(BodyTest, LoreIdentifiesUpToItsLevelAndLeavesOtherItemsAlone) {
  Player_Inventory[5]->Description = "Ring";
  Player_Inventory[5]->Rarity = 4;
  Casting_Spell = TSpell::Fetch_Spell("Lore", 3);
  // Cast() has no way to name an inventory item, so the spell is fetched and aimed at slot 5 by
  // hand. Rarity 4 needs level 4: level 3 leaves it as it was, and level 4 brings it down to 1.
  Casting_Spell->XItem = 5;
  Cast_Spell(0);
  EXPECT_EQ(Player_Inventory[5]->Rarity, 4);
  EXPECT_TRUE(
      Logged("You will need to cast this spell at a higher level to determine what this item is.",
             MSG_WHITE));
  Casting_Spell = TSpell::Fetch_Spell("Lore", 4);
  Casting_Spell->XItem = 5;
  Cast_Spell(0);
  EXPECT_EQ(Player_Inventory[5]->Rarity, 1);
  Player_Inventory[6]->Rarity = 3;
  Cast("Lore", 6);  // no item
  EXPECT_EQ(Player_Inventory[6]->Rarity, 3);
}

TEST_F(BodyTest, PortalSetAndRecallOnThisMapPassOneTurn) {
  Map_Filename = "35";
  Map_Name = "The Ash Road";
  Cast("Portal Set", 2);
  EXPECT_EQ(Player->Portal_Tile[2], HOME);
  EXPECT_EQ(Player->Portal_MapFile[2], "35");
  EXPECT_EQ(Player->Portal_MapName[2], "The Ash Road");

  // The player is moved by hand to column 80, row 14. Tile, X, Y and the marks on both cells must
  // agree, because recall is then checked to undo all of them.
  Player->Tile = 1480;
  Player->X = 80;
  Player->Y = 14;
  Map_Tile[HOME].Barrier = 0;
  Map_Tile[1480].Barrier = BARRIER_PLAYER;
  const int turns = Sys.TGTurns;
  Cast("Portal Recall", 2);
  EXPECT_EQ(Player->Tile, HOME);
  EXPECT_EQ(Player->X, 50);
  EXPECT_EQ(Player->Y, 10);
  EXPECT_EQ(Map_Tile[1480].Barrier, 0);
  EXPECT_EQ(Map_Tile[HOME].Barrier, BARRIER_PLAYER);
  // The map view follows the player: 50 - 8 = 42 and 10 - 18 = -8. The view's corner may therefore
  // lie off the map.
  EXPECT_EQ(Global_Map_HandleX, 42);
  EXPECT_EQ(Global_Map_HandleY, -8);
  EXPECT_EQ(Sys.TGTurns, turns + 1);
  EXPECT_EQ(Played("SFX_Portal"), 1);
}

// A creature on the anchor: the player lands beside it, never on it; with every cell
// round the anchor taken the cast fails and nobody moves.
TEST_F(BodyTest, RecallOntoACreatureLandsOnTheNearestFreeCell) {
  Map_Filename = "35";
  Cast("Portal Set", 2);
  Player->Tile = 1480;
  Player->X = 80;
  Player->Y = 14;
  Map_Tile[HOME].Barrier = 0;
  Map_Tile[1480].Barrier = BARRIER_PLAYER;
  // The occupant is just a flag on the map cell, with no creature in Entity_List, so recall has to
  // judge a free cell by the map.
  Map_Tile[HOME].Flag |= 1 << TFLAG_ENTITY;
  Cast("Portal Recall", 2);
  EXPECT_NE(Player->Tile, HOME);
  EXPECT_LE(Distance(Player->Tile, HOME), 60);
  EXPECT_EQ(Map_Tile[Player->Tile].Barrier, BARRIER_PLAYER);
  EXPECT_EQ(Map_Tile[Player->Tile].Flag & (1 << TFLAG_ENTITY), 0);

  const int at = Player->Tile;
  for (int y = 0; y < MAP_ROWS; ++y)
    for (int x = 0; x < MAP_COLUMNS; ++x)
      if (x + MAP_COLUMNS * y != at) Map_Tile[x + MAP_COLUMNS * y].Flag |= 1 << TFLAG_ENTITY;
  Map_Tile[at].Barrier = BARRIER_PLAYER;
  Cast("Portal Set", 3);
  // Portal Set has stored the current map and the player's present tile in slot 3. Changing the
  // tile alone points the anchor back at HOME on the same map, where every cell but the player's
  // own is now taken.
  Player->Portal_Tile[3] = HOME;
  Cast("Portal Recall", 3);
  EXPECT_EQ(Player->Tile, at);
  EXPECT_EQ(Heard("SFX_Spellfail"), 1);
}

TEST_F(BodyTest, RecallingAnEmptySlotLoadsNothingAndMovesNoOne) {
  Map_Filename = "35";
  const int turns = Sys.TGTurns;
  for (int level : {3, 0, 9}) Cast("Portal Recall", level);
  EXPECT_EQ(Player->Tile, HOME);
  EXPECT_EQ(Sys.TGTurns, turns);
  EXPECT_EQ(Map_Filename, "35");
  EXPECT_EQ(Heard("SFX_Spellfail"), 3);
  // A failed recall is still paid for: levels 3, 0 and 9 cost 30, 0 and 90, which leaves 80.
  EXPECT_EQ(Player->Current_MP, 200 - 30 - 0 - 90);
}

TEST_F(BodyTest, MassBoilAndSupernovaStrikeBelowSixHundredPixelsOnly) {
  // The two cells closest to the limit on either side: one at 600 pixels or more must be spared,
  // one at 599 or less must be struck.
  const int edge = Beyond(600);
  const int inside = Within(599);
  for (const char* name : {"Mass Boil", "Supernova"}) {
    Entity_List.clear();
    Player->CommitedCrime = 0;
    EntityPtr at_edge = Creature(edge, ALIGN_PEACEFUL);
    EntityPtr just_in = Creature(inside);
    EntityPtr walled = Creature(1053, ALIGN_PEACEFUL);
    // A solid cell stands between the player at 1050 and the creature at 1053, which must be
    // struck all the same: walls do not shelter from these spells.
    Map_Tile[1052].Barrier = BARRIER_SOLID;
    EntityPtr hostile = Creature(1150);
    Cast(name, 2);
    EXPECT_EQ(at_edge->Current_HP, 30) << name;
    EXPECT_EQ(at_edge->Alignment, ALIGN_PEACEFUL) << name;
    EXPECT_LT(walled->Current_HP, 30) << name;
    EXPECT_EQ(walled->Alignment, ALIGN_ANGERED) << name;
    EXPECT_LT(hostile->Current_HP, 30) << name;
    EXPECT_LT(just_in->Current_HP, 30) << name;
    // The peaceful creature behind the wall accounts for the crime; the one at the edge is not
    // struck and stays peaceful.
    EXPECT_EQ(Player->CommitedCrime, 1) << name;
  }
}

TEST_F(BodyTest, SupernovaWalksOnWhenItsStrikesRemoveCreatures) {
  for (int t : {1051, 1052, 1053}) Creature(t, ALIGN_HOSTILE, 1);  // each dies at once
  for (int t : {1151, 1152}) Object(t);
  Cast("Supernova", 1);
  for (const EntityPtr& e : Entity_List) EXPECT_LE(e->Current_HP, 0);
  // Three creatures and two objects make five strikes, one sound each. A walk upset by removals
  // would skip some or strike one twice.
  EXPECT_EQ(Heard("Fire_Rush"), 5);
}

TEST_F(BodyTest, SupernovaOverKegsThatBlowUpLaterRecordsStrikesOnlyThoseStillStanding) {
  // Record order: keg A, keg B beside it (inside A's blast), keg C out of every other
  // blast, and a plain post. A's blast sets off B and removes B's record while the
  // walk is still under way: B is passed over, C and the post are struck.
  const int kA = 1052, kB = 1053, kC = 1056, kPost = 1250;
  // A keg exists both as an object record and as a map cell, and both are set up because its blast
  // has to remove the record and clear the cell.
  for (int t : {kA, kB, kC}) {
    TTInfoPtr keg = Object(t);
    keg->Condition = 10;
    Map_Tile[t].Obj = 39;
    Map_Tile[t].Tile_Code = TC_POWDER_KEG;
    Map_Tile[t].Barrier = BARRIER_SOLID;
  }
  TTInfoPtr post = Object(kPost);
  post->Condition = 0;
  Cast("Supernova", 6);
  EXPECT_EQ(Heard("Fire_Rush"), 3) << "A, C and the post; B was gone before its turn";
  // B has a blast but no strike: A's blast sets it off, so there are three bursts for three kegs,
  // while the third strike sound belongs to the post.
  EXPECT_EQ(Heard("Fire_Burst"), 3) << "one blast per keg";
  ASSERT_EQ(Ext_Tile_List.size(), 1u);
  EXPECT_EQ(Ext_Tile_List.front(), post);
  for (int t : {kA, kB, kC}) {
    EXPECT_EQ(Map_Tile[t].Tile_Code, TC_NONE) << t;
    EXPECT_EQ(Map_Tile[t].Obj, 0) << t;
    EXPECT_EQ(Map_Tile[t].Barrier, BARRIER_NONE) << t;
  }
  EXPECT_EQ(Player->Current_HP, 50) << "no keg's blast reaches the caster";
  EXPECT_FALSE(Casting_Spell);
}

TEST_F(BodyTest, SonicBlastStunsWithinItsRadiusAndPassesOverTheDyingAndTheStunned) {
  EntityPtr at_edge = Creature(Within(100), ALIGN_HOSTILE, 1);
  EntityPtr beyond = Creature(Beyond(101), ALIGN_HOSTILE, 1);
  EntityPtr dying = Creature(1051, ALIGN_HOSTILE, 5);
  dying->Current_HP = 0;
  dying->Action = ACTION_DEAD;
  EntityPtr walker = Creature(1049, ALIGN_HOSTILE, 1);
  // The walker is halfway through a step from 1049 to column 48, row 10, which it has reserved as
  // tile 1048. Stunning must cancel the whole step and free that reservation, or the cell would
  // stay held for a creature that is not coming.
  walker->Action = ACTION_WALK;
  walker->Travel_Dir = 3;
  walker->ToX = 48;
  walker->ToY = 10;
  walker->Ent_Slide_X = 7;
  Map_Tile[1048].Flag |= 1 << TFLAG_RESERVED;
  EntityPtr big = Creature(1150, ALIGN_HOSTILE, 12);
  Cast("Sonic Blast", 1);
  EXPECT_EQ(at_edge->Action, ACTION_STUNNED);
  EXPECT_GE(at_edge->Effect[EFFECT_STUNNED], 2);
  EXPECT_EQ(dying->Action, ACTION_DEAD);
  EXPECT_EQ(dying->Effect[EFFECT_STUNNED], 0);
  EXPECT_EQ(walker->Action, ACTION_STUNNED);
  EXPECT_EQ(walker->Travel_Dir, 0);
  EXPECT_EQ(walker->ToX + walker->ToY, 0);
  EXPECT_EQ(walker->Ent_Slide_X, 0);
  EXPECT_EQ(CheckBit(Map_Tile[1048].Flag, TFLAG_RESERVED), 0);
  EXPECT_TRUE(
      Logged("[Save vs Magick SUCCESS!] Salamander has resisted being stunned.", MSG_YELLOW));
  EXPECT_NE(big->Action, ACTION_STUNNED);
  EXPECT_EQ(beyond->Action, ACTION_READY);

  // A second blast passes the stunned over without a word.
  Reset_Messages();
  // The large creature resisted the first blast and would log another resistance, so it is put out
  // of action. The one message left is then the spell's opening line.
  big->Action = ACTION_INACTIVE;
  Cast("Sonic Blast", 1);
  EXPECT_EQ(Message_List.size(), 1u);
}

// The blast's reach by level: the farthest cell within the radius is stunned, the
// nearest beyond it is not (at level 3 those lie at 147 and 151 pixels).
TEST_F(BodyTest, SonicBlastReachesItsRadiusByLevel) {
  // Indexed by spell level, so entry 0 is a filler. The reach grows by 25 per level up to 200 at
  // level 5, then jumps to 250.
  const int radius[] = {0, 100, 125, 150, 175, 200, 250};
  for (int level = 1; level <= 6; ++level) {
    Entity_List.clear();
    // The map is wiped as well as the creature list, because the flags of the previous level's
    // creatures would otherwise stay on their cells.
    Map_Tile.fill(TTile{});
    Player->Current_MP = 200;
    EntityPtr inside = Creature(Within(radius[level]), ALIGN_HOSTILE, 5);
    EntityPtr outside = Creature(Beyond(radius[level] + 1), ALIGN_HOSTILE, 5);
    Cast("Sonic Blast", level);
    EXPECT_EQ(inside->Action, ACTION_STUNNED) << level;
    EXPECT_EQ(outside->Action, ACTION_READY) << level;
  }
  EXPECT_EQ(Distance(HOME, Within(150)), 147);
  EXPECT_EQ(Distance(HOME, Beyond(151)), 151);
}

TEST_F(BodyTest, TurnUndeadTurnsOnlyTheUndeadByName) {
  EntityPtr rat = Creature(1051);
  Cast("Turn Undead", 3, rat);
  EXPECT_EQ(rat->Effect[EFFECT_SCARED], 0);
  // A creature that is not undead gets no answer beyond the opening line, neither a refusal nor a
  // saving throw.
  EXPECT_EQ(Message_List.size(), 1u);
  EntityPtr bones = Creature(1052);
  bones->Name = "Skeleton";
  Cast("Turn Undead", 3, bones);
  EXPECT_EQ(bones->Effect[EFFECT_SCARED], 80);
  EXPECT_TRUE(Logged("[Save vs. Divinity FAILED!] The Skeleton flees!", MSG_WHITE));
  EXPECT_EQ(bones->Current_HP, 30);
  // At level 3 the skeleton was frightened but unhurt; at level 6 the spell also wounds it, for at
  // least 11.
  Cast("Turn Undead", 6, bones);
  EXPECT_LE(bones->Current_HP, 30 - 11);
  Cast("Turn Undead", 1);
  EXPECT_TRUE(Logged("This spell does not effect inanimate objects.", MSG_YELLOW));
}

}  // namespace

}  // namespace spell_bodies_test
