// The game's fixed vocabularies: status effect names, skill names, quest journal
// texts and awards, diseases, and the item category each equipment slot accepts.
// Filled once at start-up by Init_Text_Tables; nothing changes them in play.
// Every table is indexed from 1; index 0 and ids without an entry hold "" or 0.
#pragma once
#include <array>
#include <string>

constexpr int EFFECT_TOTAL = 26;  // number of status effects

enum {
  EFFECT_STUNNED = 1,
  EFFECT_AIR_SHIELDED = 2,
  EFFECT_POISONED = 3,
  EFFECT_ENCHANTED_WEAPON = 4,
  EFFECT_ENTANGLED = 5,
  EFFECT_CATS_EYES = 6,
  EFFECT_GRAVEDIGGERS_FLAME = 7,
  EFFECT_BLESSED = 8,
  EFFECT_HASTE = 9,
  EFFECT_OGRE_STRENGTH = 10,
  EFFECT_INVISIBLE = 11,
  EFFECT_LEATHERSKIN = 12,
  EFFECT_NIMBLENESS = 13,
  EFFECT_CHARMED = 14,
  EFFECT_REVEAL_MAP = 15,
  EFFECT_STONESKIN = 16,
  EFFECT_KEENSIGHT = 17,
  EFFECT_PARALYZED = 18,
  EFFECT_SCARED = 19,
  EFFECT_ENKINDLED_WEAPON = 20,
  EFFECT_ELEMENTAL_ARMOR = 21,
  EFFECT_CHAMELEON = 22,
  EFFECT_PREDATOR_SIGHT = 23,
  EFFECT_OFF_BALANCE = 24,
  EFFECT_MANA_FORTIFIED = 25,
  EFFECT_GREATER_PROTECTION = 26,
};

enum {
  SKILL_ALCHEMY = 1,
  SKILL_ARCANE_DIVINATION = 2,
  SKILL_ARCANE_ELEMENTAL = 3,
  SKILL_ARMOR_LIGHT = 4,
  SKILL_ARMOR_HEAVY = 5,
  SKILL_ARMOR_SHIELDS = 6,
  SKILL_CARTOGRAPHY = 7,
  SKILL_DODGE = 8,
  SKILL_HIDE_SHADOWS = 9,
  SKILL_LORE = 10,
  SKILL_MEDITATION = 11,
  SKILL_MERCANTILE = 12,
  SKILL_MOVE_SILENT = 13,
  SKILL_PICK_LOCKS = 14,
  SKILL_SKULLDUGGERY = 15,
  SKILL_SPOT_HIDDEN = 16,
  SKILL_SURVIVAL = 17,
  SKILL_UNARMED_COMBAT = 18,
  SKILL_WEAPON_BLUDGEONING = 19,
  SKILL_WEAPON_BOW = 20,
  SKILL_WEAPON_CLEAVING = 21,
  SKILL_WEAPON_SHORT_BLADE = 22,
  SKILL_WEAPON_SWORD = 23,
  SKILL_WEAPON_THROWN = 24,
};
constexpr int SKILL_TOTAL = 24;

enum {
  DISEASE_DUNGEON_FEVER = 1,
  DISEASE_RUSTY_KNUCKLES = 2,
  DISEASE_EYE_FUNGUS = 3,
  DISEASE_BLISTER_POX = 4,
  DISEASE_INSANITY_FEVER = 5,
  DISEASE_FLESHROT = 6,
  DISEASE_CURSED = 7,
};
constexpr int DISEASE_TOTAL = 7;

// Equipment slots, counted k = 1..14; the inventory index of slot k is 70 + k.
enum {
  SLOT_QUIVER = 71,
  SLOT_HELM = 72,
  SLOT_CLOAK = 73,
  SLOT_AMULET = 74,
  SLOT_TORSO = 75,
  SLOT_WEAPON = 76,
  SLOT_BELT = 77,
  SLOT_GAUNTS = 78,
  SLOT_LEGS = 79,
  SLOT_RING1 = 80,
  SLOT_RING2 = 81,
  SLOT_SHIELD = 82,
  SLOT_BOOTS = 83,
  SLOT_SPARE_WEAPON = 84,
};
constexpr int EQUIP_SLOT_TOTAL = 14;

constexpr int QUEST_TOTAL = 100;
// Quest states run from -1 (removed) to 9 (done) in play, but a counting step has no
// bound of its own; it stops here, and a saved state beyond it is damage.
constexpr int QUEST_STATE_LIMIT = 1000000;

// Names of the status effects, 1..EFFECT_TOTAL.
extern std::array<std::string, EFFECT_TOTAL + 1> EFFECT_DESCRIPTION;
// Display names of the skills, 1..24.
extern std::array<std::string, SKILL_TOTAL + 1> Skill_Name;
// Catalogue names of the skills (the character creator's list), 1..24.
extern std::array<std::string, SKILL_TOTAL + 1> Skill_TechName;
// Journal text of each quest, 1..100 ("" for quests without one).
extern std::array<std::string, QUEST_TOTAL + 1> Quest_TX;
// The fixed opening words of quest q's journal text ("" for quests without one).
std::string Quest_Opening(int q);
// Experience for finishing each quest, 1..100.
extern std::array<int, QUEST_TOTAL + 1> Quest_XP;
// Names of the diseases, 1..7 (disease d is bit d of TEntity.FLAG_AILMENT).
extern std::array<std::string, DISEASE_TOTAL + 1> Disease_Name;
// Message shown when a disease is caught, 1..7.
extern std::array<std::string, DISEASE_TOTAL + 1> Disease_Description;
// Item category accepted by equipment slot k = 1..14 (inventory index 70 + k).
extern std::array<int, EQUIP_SLOT_TOTAL + 1> Accepted_Item;

// Fills every table (start-up; tests call it again to start fresh).
void Init_Text_Tables();

// The id of the status effect with exactly this name (case and blanks count), or 0.
int Find_Effect(const std::string& name);
