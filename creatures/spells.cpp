/*
 * Holds the spell list compiled into the program, turns it into the run-time spell table, and then
 * answers what a spell demands and makes casts from it. Load_Spell_Table copies Spell_List into
 * Master_Spell and has to run before Fetch_Spell can find a name. Fetch_Spell hands out a fresh
 * TSpell for one cast with its level filled in, so the shared table rows stay as loaded. Mana_Cost
 * and Skill_Req work from the spell's Difficulty and a level given by the caller, not from the
 * Level field.
 */
#include "creatures/spells.h"

// The pointers are all null until Load_Spell_Table runs, and Fetch_Spell returns null for any name
// until then.
std::array<SpellPtr, MASTER_SPELL_SIZE> Master_Spell;
SpellPtr Casting_Spell;

// The position in this list fixes a spell's index in Master_Spell: Bless is 1 and Supernova is 39,
// so inserting a record shifts the index of those after it. The numbers in each record are Realm,
// Difficulty and Range, in that order. The descriptions are plain text; no function here reads the
// figures in them, so a change to a spell's effect needs its wording changed by hand. The "END"
// record must stay last, because the loading loop finds the end of the list by that name.
const TSpellListEntry Spell_List[] = {
    {"Bless", 1, 1, 0,
     "Calls a blessing upon the caster, improving both the chance to hit and the damage of every "
     "blow. The blessing grows stronger with each Casting Level and lasts 100 rounds. It has no "
     "effect on Atheistic persons."},
    // Guard: the text used to promise 40 rounds per level while the effect lasts 70 per
    // level; a player timing a dungeon by it would be misled, so it says what the spell does.
    {"Cat's Eyes", 1, 1, 0,
     "Gives the caster cat-like vision in low light. Duration of spell is 70 rounds per Casting "
     "Level."},
    {"Detox", 1, 1, 0,
     "Purges poison from the caster's body. Removes 10 points of poison at Casting Level 1, and "
     "twice as much for every Casting Level above it: 320 points at Level 6."},
    {"Divine Heal", 1, 1, 0,
     "Bathes the caster in divine light, restoring 3 to 6 Hit Points per Casting Level. It cures "
     "neither disease nor poison."},
    {"Entangle", 1, 1, 2,
     "Weeds and tanglebrush rise from the ground and bind the legs of a creature in sight, holding "
     "it for 4 rounds per Casting Level. Larger creatures need a higher Casting Level to be held."},
    {"Fleshboil", 1, 1, 2,
     "Makes the blood of a creature in sight boil beneath its skin, dealing 2 to 4 points of "
     "magick damage per Casting Level."},
    {"Leatherskin", 1, 1, 0,
     "Toughens the caster's skin like tanned hide, adding armor and lessening physical damage. "
     "Stronger with each Casting Level; lasts 100 rounds. It cannot be combined with Stoneskin."},
    {"Lore", 1, 1, 0,
     "Reveals the true nature of an unidentified item in your pack. The rarer the item, the higher "
     "the Casting Level needed to identify it."},
    {"Poison Spray", 1, 1, 2,
     "Sprays a venomous mist at a creature in sight, giving it 10 points of poison per Casting "
     "Level unless it resists the toxin."},
    {"Nimbleness", 1, 3, 0,
     "Quickens the caster's hands and feet, raising Dexterity. The gain grows with each Casting "
     "Level; the spell lasts 160 rounds."},
    {"Ogre Strength", 1, 3, 0,
     "Fills the caster's limbs with the might of an ogre, raising Strength. The gain grows with "
     "each Casting Level; the spell lasts 160 rounds."},
    {"Charm", 1, 3, 2,
     "Bends the will of a creature in sight so that it turns on those who attack the caster, for "
     "50 rounds. Each Casting Level allows stronger creatures to be charmed, and a creature may "
     "resist the spell."},
    {"Cure Disease", 1, 3, 0,
     "Drives disease from the caster's body. Each Casting Level cures more kinds of illness; at "
     "Level 6 every disease is cured."},
    {"Enchanted Weapon", 1, 3, 0,
     "Enchants the weapon in the caster's hand so that every blow adds 2 points of magick damage "
     "per Casting Level, which the target may save against. Lasts 50 rounds."},
    {"Haste", 1, 3, 0,
     "Speeds the caster's movements, granting an extra action every round. Duration of spell is 4 "
     "rounds per Casting Level."},
    {"Sunder Flesh", 1, 3, 2,
     "Tears at the flesh of an enemy in sight, dealing 5 to 7 points of magick damage per Casting "
     "Level."},
    {"Stoneskin", 1, 3, 0,
     "Turns the caster's skin hard as granite, adding much armor and greatly lessening physical "
     "damage. Stronger with each Casting Level; lasts 160 rounds. It cannot be combined with "
     "Leatherskin."},
    {"Turn Undead", 1, 3, 4,
     "Calls upon divine power to repel an undead creature, which flees for 80 rounds. At Casting "
     "Levels 1 and 2 the turning may fail; from Level 4 on it also wounds the undead, more at "
     "each Level."},
    {"Mass Boil", 1, 5, 3,
     "Makes the blood boil in every living creature near the caster, dealing 3 to 5 points of "
     "magick damage per Casting Level to each. Friend and foe alike are struck."},
    {"Smite", 1, 5, 1,
     "Strikes a creature beside the caster with holy wrath, dealing 6 to 10 points of magick "
     "damage per Casting Level."},
    {"Dehex", 1, 5, 0,
     "Lifts a curse or hex from the caster. The more experienced the caster, the higher the "
     "Casting Level needed to break the curse; at Level 6 any curse is lifted."},
    {"Dancing Lights", 2, 1, 2,
     "Conjures bright, darting lights about a creature in sight, frightening it into flight for 50 "
     "rounds. Each Casting Level allows larger creatures to be frightened."},
    {"Air Shield", 2, 1, 0,
     "Surrounds the caster with a bubble of dense air that turns aside arrows and other "
     "projectiles shot from more than one square away. Lasts 25 rounds per Casting Level."},
    {"Fire Dart", 2, 1, 2,
     "Hurls a dart of flame at a target in sight, dealing 2 to 4 points of fire damage per Casting "
     "Level. It can also set objects alight."},
    {"Gravedigger's Flame", 2, 1, 0,
     "Conjures a burning red flame that hovers above the caster's head, lighting the "
     "surroundings. Duration of spell is 70 rounds per Casting Level."},
    {"Element Armor", 2, 1, 0,
     "Wraps the caster in a shimmering ward against fire, cold and electricity. The protection "
     "grows with each Casting Level; the spell lasts 50 rounds."},
    {"Reveal Map", 2, 1, 0,
     "Sharpens the caster's sense of direction and terrain, raising the Cartography skill and "
     "revealing the map around. Duration of spell is 10 rounds per Casting Level."},
    {"Predator Sight", 2, 1, 0,
     "Lets the caster see the warmth of living things, so creatures glow in the dark and no "
     "penalty for poor light applies to attacks. Duration of spell is 40 rounds per Casting "
     "Level."},
    {"Sonic Blast", 2, 1, 4,
     "Releases a thunderous wave of sound that stuns creatures around the caster for 1 to 3 "
     "rounds. Its reach and the size of creature it can stun grow with each Casting Level; at "
     "Levels 5 and 6 it also wounds."},
    {"Compress Atmosphere", 2, 3, 2,
     "Crushes the air around a chosen target, dealing 4 to 6 points of damage per Casting Level "
     "to every creature and object on the target's square and the eight squares around it."},
    {"Enkindled Weapon", 2, 3, 0,
     "Wreathes the weapon in the caster's hand in flame, so that every blow adds 2 points of fire "
     "damage per Casting Level. Lasts 50 rounds."},
    {"Deep Freeze", 2, 3, 2,
     "Freezes a living creature in sight to the bone, dealing 5 to 8 points of cold damage per "
     "Casting Level. It has no effect on objects."},
    {"Fireball", 2, 3, 2,
     "Launches a ball of fire that bursts at the target, dealing 4 to 7 points of fire damage per "
     "Casting Level to everything caught in the blast, the caster included if too close."},
    {"Chameleon", 2, 3, 0,
     "Makes the caster's skin and clothing take the colors of the surroundings, making the caster "
     "harder to hit. Duration of spell is 20 rounds per Casting Level."},
    {"Lock Melt", 2, 3, 1,
     "Heats the lock of an adjacent door or chest until it melts away. The melting power is 7 per "
     "Casting Level plus 5; better locks need a higher Casting Level."},
    {"Trapkill", 2, 3, 1,
     "Tries to disarm the trap of an adjacent object. The chance is 15 percent per Casting Level, "
     "less 5 percent for each grade of the trap; the spell may be cast again after a failure."},
    {"Portal", 2, 5, 0,
     "Sets a magical anchor at the caster's location, one anchor for each Casting Level. Casting "
     "the spell again on an anchor opens a portal that returns the caster to it, on this map or "
     "another."},
    {"Invisibility", 2, 5, 0,
     "Renders the caster invisible to enemies. Duration of spell is 5 rounds per Casting Level."},
    {"Supernova", 2, 5, 3,
     "Unleashes a burst of stellar fire around the caster, dealing 3 to 4 points of fire damage "
     "per Casting Level to every creature and object nearby."},
    {"END", 0, 0, 0, ""},
};

// Rebuilds the whole table from the list, so a second call replaces the rows instead of adding to
// them. Casts already fetched are separate objects and are not touched.
int Load_Spell_Table() {
  // Clearing first leaves null in the entries a shorter list does not reach; Fetch_Spell tests for
  // null for that reason.
  Master_Spell.fill(nullptr);
  // Entry 0 gets a blank spell rather than null, so it can be dereferenced, but it is no real
  // spell and real rows start at 1.
  Master_Spell[0] = std::make_shared<TSpell>();
  int count = 0;
  // Wrapping the name in std::string compares the characters; comparing the two char pointers
  // directly would compare addresses.
  for (const TSpellListEntry* e = Spell_List; std::string(e->Name) != "END"; ++e) {
    // Counting before storing puts the first record at index 1. A 40th record would raise the
    // count to 40 and leave the loop before anything is stored at that index.
    ++count;
    // Guard: a longer list must not write past the table.
    if (count >= MASTER_SPELL_SIZE) break;
    // Each row needs its own object, since the table keeps the pointer; Level, Failure and the
    // target fields keep their defaults.
    auto s = std::make_shared<TSpell>();
    s->Name = e->Name;
    s->Realm = e->Realm;
    s->Difficulty = e->Difficulty;
    s->Range = e->Range;
    s->description = e->Description;
    Master_Spell[count] = s;
  }
  // After an early break the count is 40 although only 39 rows were stored, so the result is
  // brought down to 39. A list that ends normally returns its exact count.
  return count < MASTER_SPELL_SIZE ? count : MASTER_SPELL_SIZE - 1;
}

// Depends on the tier alone: 10, 15 or 20 for Difficulty 1, 3 or 5. Any other Difficulty, such as
// the 0 of a blank spell, asks for 0.
int TSpell::Scroll_Attribute() const {
  return Difficulty == 1 ? 10 : Difficulty == 3 ? 15 : Difficulty == 5 ? 20 : 0;
}

// Looks the requirement up by tier (row) and casting level (column). Within a row the need rises
// by a fixed step for each level: 2 in the first, 3 in the second and 4 in the third.
int TSpell::Skill_Req(int level) const {
  static constexpr int kNeed[3][6] = {
      {1, 3, 5, 7, 9, 11},
      {5, 8, 11, 14, 17, 20},
      {11, 15, 19, 23, 27, 31},
  };
  // Guard: a level from a damaged character file must never index past the rows; it
  // asks for more skill than any character has.
  if (level < 1 || level > 6) return 1000;
  // The tiers are 1, 3 and 5 but the rows are 0, 1 and 2, so they are mapped by hand. A Difficulty
  // outside those three falls into the easiest row.
  const int row = Difficulty == 3 ? 1 : Difficulty == 5 ? 2 : 0;
  // Levels count from 1 and columns from 0. Fireball, of tier 3, at level 4 reads row 1, column 3,
  // and so needs a skill of 14.
  return kNeed[row][level - 1];
}

// The cost grows in a straight line with both tier and level: a tier 3 spell costs 6 at level 1
// and 24 at level 4, and a tier 5 spell costs 60 at level 6.
int TSpell::Mana_Cost(int level) const {
  return Difficulty * level * 2;
}

// Searches the table from the front, so if two rows shared a name the first would win. The level
// is stored as given without a range check; Skill_Req is where a level outside 1..6 is turned
// away.
SpellPtr TSpell::Fetch_Spell(const std::string& name, int level) {
  // Starts at 1 to pass over the blank spell in entry 0, which must never become a cast.
  for (int i = 1; i < MASTER_SPELL_SIZE; ++i) {
    const SpellPtr& row = Master_Spell[i];
    if (!row || row->Name != name) continue;
    // The cast is a new object because its level, failure mark and targets belong to one casting.
    // Handing out the row itself would let one cast alter the table for every later one. The
    // fields are copied one by one, so a new table field has to be added here as well as in
    // Load_Spell_Table.
    auto s = std::make_shared<TSpell>();
    s->Realm = row->Realm;
    s->Difficulty = row->Difficulty;
    s->Range = row->Range;
    s->Name = row->Name;
    s->description = row->description;
    s->Level = level;
    return s;
  }
  // Guard: readied names come from the character file and scripts pass any name;
  // a name outside the table gives no cast at all.
  return nullptr;
}
