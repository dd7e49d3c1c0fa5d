/*
 * Builds one ring by plain assignments, mixing positive and negative numbers with texts full of
 * punctuation.
 */
#include "support/item_fixture.h"

namespace qtest {

TItem Full_Item() {
  TItem it;
  it.Item_Category = IC_RING;
  // The quotes and the comma show whether a file keeps its separators apart from the text.
  it.Description = "Ring of \"Sparks\", 2";
  it.Weight = 0.1;
  it.Skill_Req = 3;
  it.Rarity = 4;
  it.Icon = 211;
  // Below zero, like two modifiers further down, so a dropped sign shows.
  it.Value = -17;
  it.Combinable = 1;
  it.Quantity = 12;
  it.Base_Damage = 5;
  it.Base_AR = 6;
  it.Attribute_Effected = 7;
  it.Attribute_Mod = -8;
  it.Skill_Effected = 9;
  it.Skill_Mod = 10;
  it.Max_HP_Mod = 11;
  it.Max_Mana_Mod = 12;
  it.ToHit_Mod = 13;
  it.Damage_Mod = -1;
  it.AR_Mod = 4;
  it.Resistance = 2;
  it.Effect = 7;
  it.Script = "Message(Hot) ; remove";
  it.Spell = "Fireball";
  it.Spell_Power = 3;
  it.Charges = 500;
  it.Projectile = 9;
  return it;
}

}  // namespace qtest
