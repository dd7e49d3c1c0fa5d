// TItem: one item or a stack of like items. Every slot in the game (backpack,
// equipment, map objects, merchants, mixer) holds one; an empty slot holds an
// item whose Description is empty.
#pragma once
#include <memory>
#include <string>

#include "platform/stream.h"

// Item categories (numbers as the item sheet writes them after conversion).
enum : int {
  IC_WEAPON = 1,
  IC_QUIVER = 2,
  IC_HELM = 3,
  IC_CLOAK = 4,
  IC_TORSO = 5,
  IC_BELT = 6,
  IC_GAUNTS = 7,
  IC_LEGS = 8,
  IC_SHIELD = 9,
  IC_BOOTS = 10,
  IC_AMULET = 11,
  IC_RING = 12,
  IC_SCROLL = 13,
  IC_WAND = 14,
  IC_POTION = 15,
  IC_REAGENT = 16,
  IC_REACTANT = 17,
  IC_MISC = 18,
  IC_LOCKPICK = 19,
  IC_GEM = 20,
  IC_TORCH = 21,
  IC_FOOD = 22,
  IC_GOLD = 23,
  IC_NOTE = 24,
  IC_QUEST = 25,
  IC_KEY = 26,
};

// Trade groups, by which merchants choose what they deal in.
enum : int {
  IG_NONE = 0,
  IG_WEAPONS = 1,
  IG_ARMOR = 2,
  IG_MAGIC = 3,
  IG_GOODS = 4,
  IG_SPECIAL = 5,
};

// Loot grades outside 1..4.
enum : int {
  RARITY_PLACEHOLDER = 8,  // the sheet rows "Empty" and "Random"
  RARITY_STORY = 8,        // the items the story needs: out of draws, kept in the hand
  RARITY_UNIQUE = 9,       // unique and quest items
};

class TItem;
using ItemPtr = std::shared_ptr<TItem>;

class TItem {
 public:
  int Item_Category = 0;    // IC_* number; 0 for an empty slot or a placeholder
  std::string Description;  // the name, and the key every look-up compares; empty = empty slot
  double Weight = 0.0;      // pounds
  int Skill_Req = 0;        // the skill that governs the item, 0 none
  int Rarity = 0;           // loot grade 1..4, or RARITY_PLACEHOLDER / RARITY_UNIQUE
  int Icon = 0;             // cell of the item icon strip
  int Value = 0;            // base price in gold
  int Combinable = 0;       // non-zero: stacks, counted by Quantity
  int Quantity = 0;         // pieces in the stack
  int Base_Damage = 0;
  int Base_AR = 0;
  int Attribute_Effected = 0;  // attribute raised while worn, 0 none
  int Attribute_Mod = 0;
  int Skill_Effected = 0;  // skill raised while worn, 0 none
  int Skill_Mod = 0;
  int Max_HP_Mod = 0;
  int Max_Mana_Mod = 0;
  int ToHit_Mod = 0;
  int Damage_Mod = 0;
  int AR_Mod = 0;
  int Resistance = 0;  // 1 elements, 2 toxins, 3 magick, 4 disease; 0 none
  int Effect = 0;      // timed effect granted while worn, 0 none
  std::string Script;  // event script run when the item is used
  std::string Spell;   // spell carried by the item
  int Spell_Power = 0;
  int Charges = 0;     // charges, or a lantern's fuel
  int Projectile = 0;  // never copied or stored

  static ItemPtr New() { return std::make_shared<TItem>(); }

  // Price the player pays a merchant for one piece, given the Mercantile rating.
  int Cost(float skill) const;
  // Price a merchant pays the player for one piece.
  int Worth(float skill) const;
  int Group() const;
  // Draws the icon centred on (x, y), with its stack mark, count and magic glow.
  int DrawIcon(int x, int y) const;
  // Makes this item a copy of source (all but Projectile).
  int Clone(const TItem& source);
  // One item save record at the stream's position (character, map, merchant files).
  int Save_Item(plat::TStream& s) const;
  // Overwrites this item from a save record; throws plat::TStreamReadException on a
  // short record and then leaves the item as it was.
  int Load_Item(plat::TStream& s);
  // False for a record no play makes: a negative value, stack or charge count, or a
  // value above the largest purse. Every reader of stored items refuses such a record.
  bool Stored_Values_Sound() const;
  // Raises the value by `amount`, held to what a stored item may hold.
  void Add_Value(int amount);

  // A new item carrying row i of the master item sheet.
  static ItemPtr Copy_Master(int i);
  // The one factory of new items: the first sheet row named `name` with its starting
  // stack; "Gold" a heap of n pieces (0: 2..15); an empty name a random piece of loot
  // of trade group n (0 any) graded by the player's level and the object under the
  // pointer. None for a name the sheet lacks, or when no row fits the draw.
  static ItemPtr Forge_Item(const std::string& name, int n);
};
