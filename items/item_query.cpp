/*
 * Draws the information panel beside the pointer and, on the way, settles identification: when the
 * player's ability suffices, the item's own Rarity is lowered, so a drawing call changes the item.
 * Attach_Query_To_Mouse fixes the box first, with the height from Query_Panel_Height and the width
 * from the title and category, then gathers the text lines in a list and draws them over the box.
 * The height is summed from its own conditions, apart from the code that adds the lines, so a new
 * kind of line has to be entered in both.
 */
#include "items/item_query.h"

#include <vector>

#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/trade.h"
#include "platform/graphics.h"
#include "resources/tw_framework.h"
#include "ui/pointer.h"
#include "view/assets.h"

namespace {

struct TColor {
  int r, g, b;
};
constexpr TColor kLabel{140, 140, 255};
constexpr TColor kGain{255, 220, 100};
constexpr TColor kLoss{255, 100, 100};

// One line of the panel: a coloured text, or a label with its value in white.
struct TLine {
  std::string text;   // the coloured text or label (with its trailing blank)
  std::string value;  // white value, empty for a plain line
  TColor color;
  int shift = 0;        // the weight line sits 10 pixels left of centre
  std::string measure;  // what the value's centring measures, when not the value
  bool labelled = false;
};

std::string Signed(int n) {
  return n > 0 ? "+" + std::to_string(n) : std::to_string(n);
}

// Guard: a Skill_Req or Skill_Effected outside 1..24 would read past the skill names;
// such an item has no skill name.
std::string Skill_Of(int n) {
  if (n < 1 || n > SKILL_TOTAL) return "";
  return Skill_Name[n];
}

// Slot 0 is a blank filler so that attribute numbers index the table directly: 2 gives
// "Dexterity", and a number outside 1..8 gives an empty text.
const char* Attribute_Name(int n) {
  static const char* kNames[] = {"",          "Strength",   "Dexterity",
                                 "Endurance", "Speed",      "Intelligence",
                                 "Wisdom",    "Perception", "Concentration"};
  return n >= 1 && n <= 8 ? kNames[n] : "";
}

const char* Resistance_Text(int n) {
  switch (n) {
    case 1:
      return "Resist Elements +20%";
    case 2:
      return "Resist Toxins +20%";
    case 3:
      return "Resist Magick +20%";
    case 4:
      return "Resist Disease +20%";
    default:
      return "";
  }
}

// Only 3 and 7 have words. Another positive effect yields an empty line, which draws nothing but
// still takes its place in the panel.
const char* Effect_Text(int n) {
  if (n == 7) return "Gravedigger's Light";
  if (n == 3) return "Poisoned";
  return "";
}

bool Use_Focus(int focus) {
  return focus == FOCUS_INVENTORY || focus >= 85;
}
bool Ingredient(const TItem& it) {
  return it.Item_Category == IC_REAGENT || it.Item_Category == IC_REACTANT;
}

}  // namespace

// Categories without a word of their own, such as weapons and armour, fall through to the name of
// the governing skill; a Skill_Req outside the skill table ends as "n/a".
std::string Item_Category_Word(const TItem& it) {
  switch (it.Item_Category) {
    case IC_QUIVER:
      return "Arrow";
    case IC_AMULET:
      return "Amulet";
    case IC_RING:
      return "Ring";
    case IC_POTION:
      return "Potion";
    case IC_REAGENT:
      return "Reagent";
    case IC_REACTANT:
      return "Reactant";
    case IC_MISC:
      return "Miscellaneous";
    case IC_LOCKPICK:
      return "Lockpick";
    case IC_GEM:
      return "Gem";
    case IC_FOOD:
      return "Consumable";
    case IC_GOLD:
      return "Gold";
    case IC_QUEST:
      return "Special";
    case IC_KEY:
      return "Key";
    default:
      break;
  }
  const std::string skill = Skill_Of(it.Skill_Req);
  return skill.empty() ? "n/a" : skill;
}

std::string Item_Use_Verb(const TItem& it) {
  switch (it.Item_Category) {
    case IC_SCROLL:
    case IC_NOTE:
      return "READ";
    case IC_REAGENT:
    case IC_REACTANT:
      return "MIX";
    case IC_FOOD:
      return "CONSUME";
    case IC_POTION:
      return "DRINK";
    default:
      return "USE";
  }
}

// The base of 76 covers the title and the three lines that are always drawn: category, weight and
// value. Each condition that holds adds 14, so an identified item with Base_Damage 8 and ToHit_Mod
// 1, and nothing else to show, gets 76 + 28 = 104.
int Query_Panel_Height(const TItem& it, bool identified, int side, int focus) {
  int h = 76;
  if (!identified) return h;
  for (bool more : {it.Base_Damage > 0, it.Base_AR > 0, it.Max_HP_Mod != 0, it.Max_Mana_Mod != 0,
                    it.Damage_Mod != 0, it.AR_Mod != 0, it.ToHit_Mod != 0, it.Skill_Mod != 0,
                    it.Attribute_Mod != 0, it.Effect > 0, it.Resistance > 0, side != 0,
                    it.Item_Category == IC_WAND, it.Description == "Lantern",
                    !it.Script.empty() && Sys.WINDOW_TRADE == 0 && Use_Focus(focus),
                    Ingredient(it) && Use_Focus(focus)})
    h += more ? 14 : 0;
  return h;
}

int Attach_Query_To_Mouse(const ItemPtr& item, int side) {
  if (!item || item->Description.empty() || Held_Item || !Player || !Pointer) return 0;
  TItem& it = *item;
  const TPointer& ptr = *Pointer;
  const int price = Player_Pays(it);
  const bool identified = Player->Ability_ID(it.Rarity) == 1;
  // Writing the grade into the item makes the identification last, since the next query asks
  // Ability_ID about grade 1. Unique items keep their 9 and are judged afresh each time. Height,
  // category and title below all use the result taken before this change.
  if (identified && it.Rarity != RARITY_UNIQUE) it.Rarity = 1;

  const int H = Query_Panel_Height(it, identified, side, ptr.Focus);
  const std::string category = identified ? Item_Category_Word(it) : "?";
  std::string title = "Unknown";
  if (Sys.DEVHELP == 1)
    title = it.Description;
  else if (identified)
    title = it.Item_Category == IC_WAND
                ? it.Description + " [" + std::to_string(it.Spell_Power) + "]"
                : it.Description;

  // The width starts at 155 and grows only for the category line and the title. Each is measured
  // with its own font set first, and 14 pixels of margin come last: a title 180 wide gives 194.
  int W = 155;
  plat::SetImageFont(GameFont);
  W = std::max(W, plat::TextWidth("Category: " + category));
  plat::SetImageFont(LabelFont);
  const int titleWidth = plat::TextWidth(title);
  W = std::max(W, titleWidth);
  W += 14;

  // The panel sits right of and below the pointer unless it would leave the 800 by 600 screen;
  // then it flips. With W 169 and X 700 the limit is 631, so left becomes 537. With H 104 and Y
  // 500 the limit is 490, so top becomes 394.
  const int left = ptr.X < 800 - W ? ptr.X + 6 : ptr.X - W + 6;
  const int top = ptr.Y < 600 - (H + 6) ? ptr.Y + 6 : ptr.Y - (H + 2);

  plat::SetAlpha(0.9f);
  plat::SetColor(15, 15, 70);
  plat::DrawRect(float(left), float(top), float(W), float(H));
  GUI_SHADE(left, top, W - 1, H - 1);
  plat::SetAlpha(1.0f);

  // A near-black copy one pixel right and down goes first, so that the white title covers it and
  // keeps a shadow.
  plat::SetColor(5, 5, 5);
  plat::DrawText(title, float(left + 1 + (W - titleWidth) / 2), float(top + 7));
  plat::SetColor(255, 255, 255);
  plat::DrawText(title, float(left + (W - titleWidth) / 2), float(top + 6));

  std::vector<TLine> lines;
  auto plain = [&](const std::string& text, TColor c) { lines.push_back({text, "", c}); };
  auto labelled = [&](const std::string& label, const std::string& value, TColor c) {
    TLine l{label, value, c};
    l.labelled = true;
    lines.push_back(l);
  };
  // Zero falls to the loss colour, but it never shows: a zero modifier adds either no line or an
  // empty one.
  auto gain = [](int n) { return n > 0 ? kGain : kLoss; };
  labelled("Category: ", category, kLabel);
  if (identified) {
    if (it.Item_Category == IC_WAND)
      plain("Charges: " + std::to_string(it.Charges), {110, 255, 110});
    if (it.Description == "Lantern")
      plain("Turns Remaining: " + std::to_string(it.Charges), {110, 255, 110});
    if (it.Skill_Effected > 0) {
      const std::string text =
          it.Skill_Mod == 0 ? "" : Skill_Of(it.Skill_Effected) + " " + Signed(it.Skill_Mod);
      plain(text, gain(it.Skill_Mod));
    }
    if (it.Attribute_Effected > 0) {
      const std::string text = it.Attribute_Mod == 0
                                   ? ""
                                   : "[Attribute] " +
                                         std::string(Attribute_Name(it.Attribute_Effected)) + " " +
                                         Signed(it.Attribute_Mod);
      plain(text, gain(it.Attribute_Mod));
    }
    if (it.Base_Damage > 0) labelled("Base Damage: ", std::to_string(it.Base_Damage), kLabel);
    if (it.Base_AR > 0) labelled("Base Armor Rating: ", std::to_string(it.Base_AR), kLabel);
    if (it.Max_HP_Mod > 0)
      plain("+" + std::to_string(it.Max_HP_Mod) + " Hit Points", {255, 200, 100});
    if (it.Max_Mana_Mod > 0)
      plain("+" + std::to_string(it.Max_Mana_Mod) + " Mana Points", {255, 200, 100});
    if (it.ToHit_Mod != 0) plain(Signed(it.ToHit_Mod) + " ToHit", gain(it.ToHit_Mod));
    if (it.Damage_Mod != 0) plain(Signed(it.Damage_Mod) + " Damage", gain(it.Damage_Mod));
    if (it.AR_Mod != 0) plain(Signed(it.AR_Mod) + " Armor Rating", gain(it.AR_Mod));
    if (it.Resistance > 0) plain(Resistance_Text(it.Resistance), {255, 0, 255});
    if (it.Effect > 0) plain(Effect_Text(it.Effect), {0, 255, 255});
  }
  {
    // Only the label and the number are centred; " lbs" hangs off to the right, and the shift of
    // 10 to the left makes up for it.
    const std::string weight = Round(it.Weight);
    TLine l{"Weight: ", weight + " lbs", kLabel};
    l.labelled = true;
    l.shift = -10;
    l.measure = weight;
    lines.push_back(l);
  }
  labelled("Value: ", identified ? std::to_string(it.Value) : "?", kLabel);
  if (identified && side != 0) labelled("Merchant's Price: ", std::to_string(price), {255, 180, 0});

  plat::SetImageFont(GameFont);
  const int cx = left + W / 2;
  // Labels and coloured lines first, then every white value over the same places.
  for (int pass = 0; pass < 2; ++pass) {
    // Both passes start from the same height and step alike, which keeps values level with their
    // labels.
    int ly = top + 25;
    for (const TLine& l : lines) {
      if (!l.labelled) {
        if (pass == 0) {
          plat::SetColor(l.color.r, l.color.g, l.color.b);
          plat::DrawText(l.text, float(cx - plat::TextWidth(l.text) / 2), float(ly));
        }
      } else {
        const std::string value = l.measure.empty() ? l.value : l.measure;
        const int c = cx + l.shift;
        if (pass == 0) {
          std::string label = l.text;
          if (!label.empty() && label.back() == ' ') label.pop_back();
          plat::SetColor(l.color.r, l.color.g, l.color.b);
          plat::DrawText(label, float(c - plat::TextWidth(l.text + value) / 2), float(ly));
        } else {
          // The value starts where the label ends. With a label 60 wide, its trailing blank
          // included, and a value 20 wide, the label starts at c - 40 and the value at c - 10 + 30
          // = c + 20. The blank is cut from the drawn label but stays in the measured width, which
          // leaves the gap.
          plat::SetColor(255, 255, 255);
          plat::DrawText(l.value,
                         float(c - plat::TextWidth(value) / 2 + plat::TextWidth(l.text) / 2),
                         float(ly));
        }
      }
      ly += 15;
    }
    // The hint belongs to the second pass alone, when ly already stands below the last line; in
    // both passes it would be drawn twice.
    if (pass == 1 && identified && Use_Focus(ptr.Focus) && Sys.WINDOW_TRADE == 0 &&
        (!it.Script.empty() || Ingredient(it))) {
      const std::string lead = "Right-click to ";
      const std::string verb = Item_Use_Verb(it);
      const int start = cx - plat::TextWidth(lead + verb) / 2;
      plat::SetColor(255, 255, 255);
      plat::DrawText("Right-click to", float(start), float(ly));
      plat::SetColor(100, 255, 100);
      plat::DrawText(verb, float(start + plat::TextWidth(lead)), float(ly));
    }
  }
  // Read after the identification above, so an item just identified shows its lowered grade.
  if (Sys.DEVHELP == 1)
    plat::DrawText("Rarity:" + std::to_string(it.Rarity), float(ptr.X + 10), float(ptr.Y - 10));
  plat::SetColor(255, 255, 255);
  return 0;
}
