#include "items/item_sheet.h"

#include <charconv>
#include <limits>
#include <vector>

#include "items/forge.h"

std::array<ItemPtr, MASTER_ITEM_SIZE> Master_Item;
int Total_Items = 0;

namespace {

struct TConversion {
  const char* name;
  const char* number;
};

// Category names first, in this order (not their numeric order), then the skills in
// numeric order. No name is part of another, so the order does not change the result.
constexpr TConversion kConversions[] = {
    {"IC_QUIVER", "2"},
    {"IC_HELM", "3"},
    {"IC_CLOAK", "4"},
    {"IC_AMULET", "11"},
    {"IC_TORSO", "5"},
    {"IC_WEAPON", "1"},
    {"IC_BELT", "6"},
    {"IC_GAUNTS", "7"},
    {"IC_LEGS", "8"},
    {"IC_RING", "12"},
    {"IC_SHIELD", "9"},
    {"IC_BOOTS", "10"},
    {"IC_KEY", "26"},
    {"IC_QUEST", "25"},
    {"IC_MISC", "18"},
    {"IC_GOLD", "23"},
    {"IC_POTION", "15"},
    {"IC_LOCKPICK", "19"},
    {"IC_NOTE", "24"},
    {"IC_GEM", "20"},
    {"IC_SCROLL", "13"},
    {"IC_WAND", "14"},
    {"IC_REAGENT", "16"},
    {"IC_REACTANT", "17"},
    {"IC_TORCH", "21"},
    {"IC_FOOD", "22"},
    {"SKILL_ALCHEMY", "1"},
    {"SKILL_ARCANE_DIVINATION", "2"},
    {"SKILL_ARCANE_ELEMENTAL", "3"},
    {"SKILL_ARMOR_LIGHT", "4"},
    {"SKILL_ARMOR_HEAVY", "5"},
    {"SKILL_ARMOR_SHIELDS", "6"},
    {"SKILL_CARTOGRAPHY", "7"},
    {"SKILL_DODGE", "8"},
    {"SKILL_HIDE_SHADOWS", "9"},
    {"SKILL_LORE", "10"},
    {"SKILL_MEDITATION", "11"},
    {"SKILL_MERCANTILE", "12"},
    {"SKILL_MOVE_SILENT", "13"},
    {"SKILL_PICK_LOCKS", "14"},
    {"SKILL_SKULLDUGGERY", "15"},
    {"SKILL_SPOT_HIDDEN", "16"},
    {"SKILL_SURVIVAL", "17"},
    {"SKILL_UNARMED_COMBAT", "18"},
    {"SKILL_WEAPON_BLUDGEONING", "19"},
    {"SKILL_WEAPON_BOW", "20"},
    {"SKILL_WEAPON_CLEAVING", "21"},
    {"SKILL_WEAPON_SHORT_BLADE", "22"},
    {"SKILL_WEAPON_SWORD", "23"},
    {"SKILL_WEAPON_THROWN", "24"},
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Leading blanks, an optional sign, then the leading digits; 0 when the text does not
// begin with a number. Saturates at the int range.
int ReadIntField(const std::string& t) {
  std::size_t i = 0;
  while (i < t.size() && IsBlank(t[i])) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  long long v = 0;
  for (; i < t.size() && IsDigit(t[i]); ++i) {
    v = v * 10 + (t[i] - '0');
    if (v > 2147483648LL) v = 2147483648LL;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

// The same for a decimal number with an optional fraction after a point.
double ReadDecimalField(const std::string& t) {
  std::size_t i = 0;
  while (i < t.size() && IsBlank(t[i])) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  const std::size_t start = i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i;
  }
  double v = 0.0;
  if (i > start) {
    const std::string number = t.substr(start, i - start);
    if (number != ".") std::from_chars(number.data(), number.data() + number.size(), v);
  }
  return negative ? -v : v;
}

// Splits a line at commas, dropping every double quote. Returns false when the line
// has more fields than the table holds.
bool SplitLine(const std::string& line, std::array<std::string, ITEM_SHEET_FIELDS + 1>& field) {
  for (std::string& f : field) f.clear();
  int k = 1;
  std::string buffer;
  for (char c : line) {
    if (c == '"') continue;
    if (c == ',') {
      if (k >= ITEM_SHEET_FIELDS) return false;
      field[k++] = std::move(buffer);
      buffer.clear();
    } else {
      buffer.push_back(c);
    }
  }
  field[k] = std::move(buffer);
  return true;
}

ItemPtr ItemFromFields(const std::array<std::string, ITEM_SHEET_FIELDS + 1>& f) {
  auto it = TItem::New();
  it->Item_Category = ReadIntField(f[1]);
  it->Description = f[2];
  it->Weight = ReadDecimalField(f[3]);
  it->Skill_Req = ReadIntField(f[4]);
  it->Rarity = ReadIntField(f[5]);
  it->Icon = ReadIntField(f[6]);
  it->Value = ReadIntField(f[7]);
  it->Combinable = ReadIntField(f[8]);
  it->Base_Damage = ReadIntField(f[9]);
  it->Base_AR = ReadIntField(f[10]);
  it->Attribute_Effected = ReadIntField(f[11]);
  it->Attribute_Mod = ReadIntField(f[12]);
  it->Skill_Effected = ReadIntField(f[13]);
  it->Skill_Mod = ReadIntField(f[14]);
  it->Max_HP_Mod = ReadIntField(f[15]);
  it->Max_Mana_Mod = ReadIntField(f[16]);
  it->ToHit_Mod = ReadIntField(f[17]);
  it->Damage_Mod = ReadIntField(f[18]);
  it->AR_Mod = ReadIntField(f[19]);
  it->Resistance = ReadIntField(f[20]);
  it->Effect = ReadIntField(f[21]);
  it->Script = f[22];
  return it;
}

}  // namespace

std::string ConvertLine(const std::string& line) {
  std::string out = line;
  for (const TConversion& c : kConversions) {
    const std::string name = c.name;
    const std::string number = c.number;
    std::size_t at = 0;
    while ((at = out.find(name, at)) != std::string::npos) {
      out.replace(at, name.size(), number);
      at += number.size();
    }
  }
  return out;
}

bool Read_Item_Sheet(plat::TStream& s, std::string* error) {
  std::array<ItemPtr, MASTER_ITEM_SIZE> rows;
  rows[0] = TItem::New();
  int total = 0;
  std::array<std::string, ITEM_SHEET_FIELDS + 1> field;
  // The end is tested after each row is stored, so a file of n lines ending in CR LF
  // gives exactly n rows.
  do {
    ++total;
    // Guard: the table holds rows 1..404 and a line holds 23 fields; a longer sheet or
    // line would write past them, so the whole sheet is refused instead.
    if (total >= MASTER_ITEM_SIZE) {
      if (error)
        *error = "Item sheet has more than " + std::to_string(MASTER_ITEM_SIZE - 1) + " lines";
      return false;
    }
    const std::string line = ConvertLine(plat::ReadLine(s));
    if (!SplitLine(line, field)) {
      if (error)
        *error = "Item sheet line " + std::to_string(total) + " has more than " +
                 std::to_string(ITEM_SHEET_FIELDS) + " fields";
      return false;
    }
    rows[total] = ItemFromFields(field);
  } while (!plat::Eof(s));
  Master_Item = std::move(rows);
  Total_Items = total;
  Build_Forge_Index();
  return true;
}

bool Load_Item_Sheet(std::string* error) {
  plat::StreamPtr s = plat::ReadStream(ITEM_SHEET_URL);
  if (!s) {
    if (error) *error = std::string("Unable to open item sheet ") + ITEM_SHEET_URL;
    return false;
  }
  auto old_rows = Master_Item;
  const int old_total = Total_Items;
  bool ok = Read_Item_Sheet(*s, error);
  plat::CloseStream(s);
  // Guard: a sheet that cannot serve every random draw would have forging fail in play;
  // it is refused at start-up with the gap named, and the old sheet stays.
  if (ok && !Check_Item_Sheet(error)) {
    Master_Item = std::move(old_rows);
    Total_Items = old_total;
    Build_Forge_Index();
    ok = false;
  }
  return ok;
}

bool Story_Item(const std::string& name) {
  if (name.empty() || name == "Empty" || name == "Random") return false;
  for (int r = 1; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r)
    if (Master_Item[r] && Master_Item[r]->Description == name)
      return Master_Item[r]->Rarity == RARITY_STORY;
  return false;
}

void Reset_Item_Sheet() {
  Master_Item = {};
  Total_Items = 0;
  Build_Forge_Index();
}
