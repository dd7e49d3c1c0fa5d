#include "items/item.h"

#include <algorithm>
#include <cstdint>

#include "creatures/entity.h"  // GOLD_LIMIT
#include "creatures/stats.h"   // Trunc_Int
#include "items/item_sheet.h"

namespace {

// The price factor is the single-precision value nearest 0.01 (0.0099999998),
// carried into double arithmetic: a round result can fall just short and
// truncate one lower (value 100 at Mercantile 10 costs 164).
constexpr double kPriceFactor = static_cast<double>(0.01f);
// No name, script or spell of an item comes near this; a longer line is a damaged record.
constexpr std::size_t kMaxStoredLine = 4096;

}  // namespace

int TItem::Cost(float skill) const {
  if (Description == "Arrow") return 1;
  const double v = Value;
  if (skill == 0.0f) return Trunc_Int(v * 2.0);
  return Trunc_Int(v + v * ((100.0 - 3.5 * static_cast<double>(skill)) * kPriceFactor));
}

int TItem::Worth(float skill) const {
  if (Description == "Arrow") return 1;
  const double v = Value;
  if (skill == 0.0f) return Trunc_Int(v * 0.5);
  return Trunc_Int(v - v * ((50.0 - 2.5 * static_cast<double>(skill)) * kPriceFactor));
}

int TItem::Group() const {
  const int c = Item_Category;
  if (c == IC_WEAPON || c == IC_QUIVER) return IG_WEAPONS;
  if (c >= IC_HELM && c <= IC_BOOTS) return IG_ARMOR;
  if (c >= IC_AMULET && c <= IC_REACTANT) return IG_MAGIC;
  if (c >= IC_MISC && c <= IC_FOOD) return IG_GOODS;
  if (c == IC_NOTE) return Value > 0 ? IG_GOODS : IG_SPECIAL;
  if (c == IC_GOLD || c == IC_QUEST || c == IC_KEY) return IG_SPECIAL;
  return IG_NONE;
}

int TItem::Clone(const TItem& source) {
  const int keep = Projectile;
  *this = source;
  Projectile = keep;
  return 0;
}

int TItem::Save_Item(plat::TStream& s) const {
  plat::WriteInt(s, Item_Category);
  plat::WriteLine(s, Description);
  plat::WriteDouble(s, Weight);
  for (int v : {Skill_Req, Rarity, Icon, Value, Combinable, Quantity, Base_Damage, Base_AR,
                Attribute_Effected, Attribute_Mod, Skill_Effected, Skill_Mod, Max_HP_Mod,
                Max_Mana_Mod, ToHit_Mod, Damage_Mod, AR_Mod, Resistance, Effect}) {
    plat::WriteInt(s, v);
  }
  plat::WriteLine(s, Script);
  plat::WriteLine(s, Spell);
  plat::WriteInt(s, Spell_Power);
  plat::WriteInt(s, Charges);
  return 0;
}

int TItem::Load_Item(plat::TStream& s) {
  // Read into a copy so that a record cut short leaves this item untouched.
  TItem r = *this;
  r.Item_Category = plat::ReadInt(s);
  r.Description = plat::ReadLine(s, kMaxStoredLine);
  r.Weight = plat::ReadDouble(s);
  for (int* f : {&r.Skill_Req, &r.Rarity, &r.Icon, &r.Value, &r.Combinable, &r.Quantity,
                 &r.Base_Damage, &r.Base_AR, &r.Attribute_Effected, &r.Attribute_Mod,
                 &r.Skill_Effected, &r.Skill_Mod, &r.Max_HP_Mod, &r.Max_Mana_Mod, &r.ToHit_Mod,
                 &r.Damage_Mod, &r.AR_Mod, &r.Resistance, &r.Effect}) {
    *f = plat::ReadInt(s);
  }
  r.Script = plat::ReadLine(s, kMaxStoredLine);
  r.Spell = plat::ReadLine(s, kMaxStoredLine);
  r.Spell_Power = plat::ReadInt(s);
  r.Charges = plat::ReadInt(s);
  *this = std::move(r);
  return 0;
}

bool TItem::Stored_Values_Sound() const {
  // Guard: a negative value sells at a negative price, which pays the buyer and leaves
  // the merchant in debt; a negative stack or charge count counts down past the range.
  // A value is bounded as a purse is: imbuing adds to it, and near the int limit the
  // sum overflowed.
  return Value >= 0 && Value <= GOLD_LIMIT && Quantity >= 0 && Charges >= 0;
}

void TItem::Add_Value(int amount) {
  // Guard: the sum is taken in 64 bits and held to what the readers of stored items
  // accept, so that a raised item is still one the game loads again.
  Value = int(std::clamp<int64_t>(int64_t(Value) + amount, 0, GOLD_LIMIT));
}

ItemPtr TItem::Copy_Master(int i) {
  auto item = New();
  // Guard: a row number outside the sheet (or a row never loaded) would index past
  // the table or through an empty reference; such a request yields an empty item.
  if (i < 0 || i >= MASTER_ITEM_SIZE || !Master_Item[i]) return item;
  const TItem& m = *Master_Item[i];
  item->Item_Category = m.Item_Category;
  item->Description = m.Description;
  item->Weight = m.Weight;
  item->Skill_Req = m.Skill_Req;
  item->Rarity = m.Rarity;
  item->Icon = m.Icon;
  item->Value = m.Value;
  item->Combinable = m.Combinable;
  item->Quantity = m.Quantity;
  item->Base_Damage = m.Base_Damage;
  item->Base_AR = m.Base_AR;
  item->Attribute_Effected = m.Attribute_Effected;
  item->Attribute_Mod = m.Attribute_Mod;
  item->Skill_Effected = m.Skill_Effected;
  item->Skill_Mod = m.Skill_Mod;
  item->Max_HP_Mod = m.Max_HP_Mod;
  item->Max_Mana_Mod = m.Max_Mana_Mod;
  item->ToHit_Mod = m.ToHit_Mod;
  item->Damage_Mod = m.Damage_Mod;
  item->AR_Mod = m.AR_Mod;
  item->Effect = m.Effect;
  item->Resistance = m.Resistance;
  item->Script = m.Script;
  return item;
}
