// The spell table: 39 spells of two realms, filled at start-up from the list
// compiled into the program.
#pragma once
#include <array>
#include <memory>
#include <string>

class TEntity;
struct TTInfo;

enum { REALM_DIVINATION = 1, REALM_ELEMENTAL = 2 };
enum {
  SPELL_RANGE_SELF = 0,
  SPELL_RANGE_TOUCH = 1,
  SPELL_RANGE_TARGET = 2,
  SPELL_RANGE_ALL_IN_VIEW = 3,
  SPELL_RANGE_AREA = 4
};

// A row of the spell table, or a spell being cast.
class TSpell {
 public:
  int Realm = 0;       // REALM_*
  int Difficulty = 0;  // tier 1, 3 or 5
  int Range = 0;       // SPELL_RANGE_*
  std::string Name;
  std::string description;
  int Level = 0;                     // casting level of a pending cast; 0 in table rows
  int Failure = 0;                   // 1 when the caster was distracted
  std::shared_ptr<TEntity> XEntity;  // target creature
  std::shared_ptr<TTInfo> XObj;      // target map object
  int XItem = 0;                     // inventory slot the request came with
  int XTile = 0;                     // target tile index
  int ItemX = 0, ItemY = 0;          // screen centre of the inventory cell a Lore cast points at

  // The realm skill casting this spell at `level` needs; a level outside 1..6 needs
  // more than any character can have.
  int Skill_Req(int level) const;
  // The mana casting this spell at `level` costs.
  int Mana_Cost(int level) const;
  // The Wisdom (Divination) or Intelligence (Elemental) reading its scroll needs.
  int Scroll_Attribute() const;
  // A new pending cast copied from the table row named `name` (exact match), at
  // `level`; none when no row has that name.
  static std::shared_ptr<TSpell> Fetch_Spell(const std::string& name, int level);
  // The player's cast request with the readied spell `name` at `level`, `slot` the
  // inventory slot under the pointer (0 none). Its outcome is Casting_Spell and the
  // player's action. Always 0.
  static int New_Spell(const std::string& name, int level, int slot);
};
using SpellPtr = std::shared_ptr<TSpell>;

constexpr int MASTER_SPELL_SIZE = 40;

// The spell table: entry 0 empty, 1..39 in list order.
extern std::array<SpellPtr, MASTER_SPELL_SIZE> Master_Spell;
// The pending cast; empty when none.
extern SpellPtr Casting_Spell;

// One record of the compiled-in spell list; a record named "END" ends it.
struct TSpellListEntry {
  const char* Name;
  int Realm, Difficulty, Range;
  const char* Description;
};
extern const TSpellListEntry Spell_List[];

// Fills Master_Spell from the list; returns how many spells were read.
int Load_Spell_Table();

// The right click's request of the quick spell Sys.SelectQuickSpell, `slot` the
// inventory slot under the pointer. 1 when a spell took the click (the item under the
// pointer is then not used).
int Quick_Spell_Request(int slot);
// The end of a right click: a refused request that kept its record is emptied, so it
// holds only the click it came with. Always 0.
int End_Spell_Click();

// The pending cast (Casting_Spell) takes effect; quiet 1 leaves out its messages.
// Always 0.
int Cast_Spell(int quiet);
