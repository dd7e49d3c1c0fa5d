// Item sheet rules: the text format, the names the game looks up, and the coverage
// that random draws and merchants need to find a row at all.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>

#include "core/text_tables.h"
#include "creatures/spells.h"
#include "items/item_sheet.h"
#include "resources/pakfile.h"
#include "tools/contentcheck/report.h"
#include "world/tile.h"

namespace cc {

namespace {

// The header line is compared with these by position, each wrapped in double quotes first, so a
// correct title written bare still fails. The index here is also the field index: entry 1 heads
// the name column and entry 21 the script column.
const char* const kHeader[22] = {"ITEM CATEGORY",
                                 "DESCRIPTION",
                                 "LBS",
                                 "SKILL REQUIRED",
                                 "RARE",
                                 "ICON",
                                 "$$",
                                 "COMB",
                                 "DAM",
                                 "AR",
                                 "ATTR",
                                 "AT m",
                                 "SKILL",
                                 "SK m",
                                 "HP m",
                                 "MANA m",
                                 "2H m",
                                 "DMG m",
                                 "AR m",
                                 "RES m",
                                 "Effect",
                                 "Script (called when USED)"};

// Rows the game, the start kits, the quests and the special events name, with the
// category each rule needs (0: any). Stackable -1: either.
struct TNeed {
  const char* name;
  // 0 switches the category test off, so this table cannot demand category 0 itself. The rows that
  // must have it, "Empty" and "Random", are held to it in the row loop of Check_Item_Sheet.
  int category;
  int combinable;
};
// A missing name is reported once, from this table. The special rules further down that repeat
// some of these names stay silent when the row is absent.
const TNeed kNeeds[] = {
    {"Widget", 0, -1},
    {"Empty", 0, -1},
    {"Random", 0, -1},
    {"Iron Short Sword", IC_WEAPON, -1},
    {"Lock Pick", IC_LOCKPICK, 1},
    {"Scroll of Fleshboil", IC_SCROLL, -1},
    {"Scroll of Fire Dart", IC_SCROLL, -1},
    {"Birch Short Bow", IC_WEAPON, -1},
    {"Arrow", IC_QUIVER, 1},
    {"Flight Arrow", IC_QUIVER, 1},
    {"Ectoplasm", IC_REAGENT, 1},
    {"Silver Key", IC_KEY, -1},
    {"Skull", 0, -1},
    {"Femur", 0, -1},
    {"Lantern", IC_SHIELD, -1},
    {"Torch", IC_TORCH, -1},
    {"Empty Flask", 0, 1},
    {"Willow Sap", IC_REAGENT, 1},
    {"Mandrake Root", IC_REAGENT, 1},
    {"Ambergris", IC_REAGENT, 1},
    {"Belladonna", IC_REAGENT, 1},
    {"Jelly Fungus", IC_REAGENT, 1},
    {"Cotton Wick", IC_REAGENT, 1},
    {"Sulfur", IC_REACTANT, 1},
    {"Acid", IC_REACTANT, 1},
    {"Mercury", IC_REACTANT, 1},
    {"Serpent Venom", IC_REACTANT, 1},
    {"Charcoal", IC_REACTANT, 1},
    {"Bromine", IC_REACTANT, 1},
    {"Oil", IC_REACTANT, 1},
    {"Spider Silk", IC_REACTANT, 1},
    {"Healing Elixir I", IC_POTION, -1},
    {"Healing Elixir II", IC_POTION, -1},
    {"Healing Elixir III", IC_POTION, -1},
    {"Mana Potion I", IC_POTION, -1},
    {"Mana Potion II", IC_POTION, -1},
    {"Mana Potion III", IC_POTION, -1},
    {"Potion of Haste I", IC_POTION, -1},
    {"Potion of Haste II", IC_POTION, -1},
    {"Potion of Haste III", IC_POTION, -1},
    {"Demon Oil I", IC_WEAPON, 1},
    {"Demon Oil II", IC_WEAPON, 1},
    {"Demon Oil III", IC_WEAPON, 1},
    {"Leatherskin I", IC_POTION, -1},
    {"Leatherskin II", IC_POTION, -1},
    {"Leatherskin III", IC_POTION, -1},
    {"Invisibility I", IC_POTION, -1},
    {"Invisibility II", IC_POTION, -1},
    {"Invisibility III", IC_POTION, -1},
    {"Potion of Cat's Eyes", IC_POTION, -1},
    {"Potion of Cure Lesser Disease", IC_POTION, -1},
    {"Potion of Cure Greater Disease", IC_POTION, -1},
    {"Potion of Keensight", IC_POTION, -1},
    {"Potion of Ogre Strength", IC_POTION, -1},
    {"Potion of Greater Protection", IC_POTION, -1},
    {"Detox Serum", IC_POTION, -1},
    {"Potion of Nimbleness", IC_POTION, -1},
    {"Potion of Fortified Mana", IC_POTION, -1},
    {"Potion of Stoneskin", IC_POTION, -1},
    {"Flask of Incinerator Fuel", IC_WEAPON, 1},
    {"Strange Amulet", 0, -1},
    {"Crux of Ages", 0, -1},
    {"Gravedigger's Amulet", IC_AMULET, -1},
    {"Hive Larvae", 0, 0},
    {"Ceramic Crucible", 0, -1},
    {"Bar of Mithril", 0, -1},
    {"Antique Sextant", 0, -1},
    {"Potion of Absolute Restoration", IC_POTION, -1},
    {"Purest Water", 0, -1},
    {"Gold Goblin Key", IC_KEY, 0},
    {"Blue Goblin Key", IC_KEY, 0},
    {"Green Goblin Key", IC_KEY, 0},
    {"Red Goblin Key", IC_KEY, 0},
    {"Easter Egg", 0, 0},
    {"Ash", 0, -1},
    {"Apple", 0, -1},
    {"Journal Entry", IC_NOTE, -1},
};

// The skill books: item, book entry, read mark.
struct TSkillBook {
  const char* name;
  int book, mark;
};
// Both numbers go into the script the row must carry: "The Lumberjack" has to read "book 26 ;
// learn_book 30".
const TSkillBook kSkillBooks[] = {
    {"The Lumberjack", 26, 30},
    {"The Art of Brewing", 27, 31},
    {"The Greatest Ranger", 28, 32},
    {"It's a Trap!", 29, 33},
    {"Light Armor Field Guide", 30, 34},
    {"Keyholes and Tumblers", 31, 35},
    {"Bones to Splinters", 32, 36},
    {"The Legendary Swordsman", 33, 37},
    {"Elements of Magick", 34, 38},
    {"Mapping Your World", 35, 39},
    {"Buying and Selling", 36, 40},
    {"Embrace the Night", 37, 41},
    {"Hidden Dangers and Treasures", 38, 42},
    {"Magicka Divine", 39, 43},
    {"Heavy Armor Field Guide", 40, 44},
};

// Item names in the parentheses of the script commands that look items up.
std::vector<std::string> ScriptItems(const std::string& script) {
  // The text between the parentheses is returned as it stands, with no trimming or splitting, so
  // "give_item (Torch)" gives "Torch". Names come grouped by command rather than in script order,
  // and a name used twice appears twice.
  std::vector<std::string> names;
  for (const char* command :
       {"give_item (", "remove_item (", "cond_item (", "drop_item (", "convert ("}) {
    const std::string word = command;
    for (std::size_t at = script.find(word); at != std::string::npos;
         at = script.find(word, at + 1)) {
      // The space and opening parenthesis are part of the search word, so the name starts right
      // after it. A command that is never closed yields no name.
      const std::size_t open = at + word.size(), close = script.find(')', open);
      if (close != std::string::npos) names.push_back(script.substr(open, close - open));
    }
  }
  return names;
}

// Metals in the order their weapons grow in damage.
const char* const kMetals[] = {"Iron",         "Steel",      "Mithril",
                               "Diamond-edge", "Adamantine", "Divine Ore"};

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test must come first: with a tail longer than the string the subtraction would wrap
  // round to a huge position.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A field is bare or wholly quoted; a quote anywhere else is a quote inside it.
bool FieldHasStrayQuote(const std::string& f) {
  std::string t = f;
  // One outer pair is taken off before the search. The length test keeps a field that is a single
  // quote from counting as its own pair, so it is reported; an empty field passes.
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  return t.find('"') != std::string::npos;
}

}  // namespace

// Works in two passes, first over the raw lines and then over the loaded Master_Item table, so the
// items and spells must be loaded before the call. No fault ends the check: each is reported and
// the rest still runs. The maps and sets filled in the row loop feed the look-up, scroll, metal
// and coverage rules after it.
void Check_Item_Sheet(const TSheetText& text, TReport& report) {
  const std::string& file = text.file;
  // Row 0 stands for the sheet as a whole, used where no single row is to blame, such as a missing
  // name.
  auto fail = [&](int row, const std::string& rule) { report.Fail(file, row, rule); };

  // The text itself.
  if (!text.crlf) fail(0, "lines must end in CR LF");
  if (text.blankEnd) fail(int(text.lines.size()), "the sheet must not end with a blank line");
  // Slots run up to MASTER_ITEM_SIZE - 1. The row loops stop at the same bound, so an overlong
  // sheet is reported here without being read past the table.
  if (Total_Items > MASTER_ITEM_SIZE - 1) fail(0, "more than 404 lines");
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    const std::string& line = text.lines[i];
    // Only an empty last line is passed over, since blankEnd covers the end of the sheet. An empty
    // line further up goes on and fails as a line of 1 field.
    if (line.empty() && i + 1 == text.lines.size()) continue;
    // Starting with one field makes the count the commas plus one, so 21 commas give 22 fields.
    // Quotes do not protect a comma here.
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == ',')
        fields.emplace_back();
      else
        fields.back().push_back(c);
    }
    const int row = int(i) + 1;
    // A wrong count does not end the work on the line, which is why the column tests below check
    // the index against fields.size() before reading.
    if (fields.size() != 22)
      fail(row, "has " + std::to_string(fields.size()) +
                    " fields, 22 wanted (a comma inside a field splits it)");
    for (const std::string& f : fields)
      if (FieldHasStrayQuote(f)) {
        fail(row, "a double quote inside a field");
        // One report a line is enough, even if several of its fields have the fault.
        break;
      }
    if (i == 0) {
      for (std::size_t k = 0; k < 22 && k < fields.size(); ++k)
        if (fields[k] != Quote(kHeader[k]))
          fail(1, "header column " + std::to_string(k + 1) + " must be " + Quote(kHeader[k]));
      continue;
    }
    // Category and skill words belong only in their columns.
    for (std::size_t k : {std::size_t(1), std::size_t(21)})
      if (k < fields.size() && (fields[k].find("IC_") != std::string::npos ||
                                fields[k].find("SKILL_") != std::string::npos))
        fail(row, "an IC_ or SKILL_ word in the name or script is replaced by a number");
  }

  // The rows as the game reads them.
  std::map<std::string, int> firstRow;
  // Pairs of trade group and RARE value found in the sheet. The coverage rule at the end asks it
  // for grades 1 to 4 only, so the entries for 8 and 9 do no harm.
  std::set<std::pair<int, int>> groupGrade;
  std::set<int> ingredientGrades;
  // Scrolls counted by spell name, so that both a spell without a scroll and one with two can be
  // reported later.
  std::map<std::string, int> scrolls;
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r) {
    if (!Master_Item[r]) continue;
    const TItem& it = *Master_Item[r];
    auto bad = [&](const std::string& rule) { fail(r, Quote(it.Description) + ": " + rule); };
    if (it.Description.empty()) {
      fail(r, "a row without a name");
      // Skipped before it reaches any map or set, so a nameless row cannot fill a gap in the
      // coverage.
      continue;
    }
    // emplace leaves an existing entry alone, so firstRow keeps the lowest row of a repeated name,
    // the one look-ups find. The repeated row still goes through the rest of the tests here, but
    // the later rules that walk firstRow do not see it.
    if (auto [at, fresh] = firstRow.emplace(it.Description, r); !fresh)
      bad("the name is used again (first on row " + std::to_string(at->second) +
          "; look-ups only find the first)");
    // 32 characters pass and 33 fail.
    if (it.Description.size() > 32) bad("a name longer than 32 characters");
    if (it.Description == "Gold") bad("a row named \"Gold\" can never be looked up");
    const int cat = it.Item_Category;
    const bool placeholder = it.Description == "Empty" || it.Description == "Random";
    // Category 0 is for the two placeholders alone; on any other row it is a fault even though the
    // number is in range.
    if (cat < 0 || cat > IC_KEY || (cat == 0 && !placeholder))
      bad("category " + std::to_string(cat) + " is not an item category");
    if (placeholder && (cat != 0 || it.Rarity != RARITY_PLACEHOLDER))
      bad("a container placeholder must have category IC_RANDOM and RARE 8");
    // A quest item, like every item the story needs (the story's check names them), is
    // kept out of random draws by RARE 8 instead of 9: a unique item in the hand can be
    // thrown away for good, an item of the story cannot be dropped.
    const bool questItem = cat == IC_QUEST;
    // Decided by the RARE value alone. The placeholders carry the same value and are left out by
    // name, so they are not taken for story items.
    const bool storyItem = !placeholder && it.Rarity == RARITY_STORY;
    const bool crucible = it.Description == "Ceramic Crucible";
    if (!placeholder && it.Rarity != RARITY_UNIQUE && !storyItem &&
        (it.Rarity < 1 || it.Rarity > 4))
      bad("RARE " + std::to_string(it.Rarity) + " is not a grade 1-4, 8 or 9");
    // The crucible is let off because a later rule demands the opposite of it: it must be unique.
    if (questItem && !crucible && it.Rarity == RARITY_UNIQUE)
      bad("a quest item (category 25) must not be unique (RARE 9): a unique item dropped "
          "from the hand is destroyed; give it RARE 8");
    if (it.Icon < 0 || it.Icon > 239) bad("icon " + std::to_string(it.Icon) + " is not 0-239");
    if (it.Weight < 0) bad("a negative weight");
    if (it.Value < 0) bad("a negative price");
    const int group = it.Group();
    // Recorded even when the row has already failed a test, so one bad row does not also bring up
    // a misleading coverage fault.
    groupGrade.insert({group, it.Rarity});
    if (group == IG_SPECIAL && it.Rarity != RARITY_UNIQUE && !storyItem)
      bad("gold, quest items, keys and notes without a price must have RARE 8 or 9, else they "
          "are drawn as random loot");
    if (cat == IC_REAGENT || cat == IC_REACTANT) {
      // Kept apart from groupGrade because ingredients have a coverage rule of their own, for
      // grades 1 and 2.
      ingredientGrades.insert(it.Rarity);
      if (!it.Script.empty())
        bad("an alchemy ingredient must have no script (it would be used, not mixed)");
      if (!it.Combinable) bad("an alchemy ingredient must stack (COMB 1)");
    }
    if (cat == IC_QUIVER && !it.Combinable) bad("ammunition must stack (COMB 1)");
    if (cat == IC_WEAPON && it.Skill_Req == SKILL_WEAPON_THROWN && !it.Combinable)
      bad("a thrown weapon must stack (COMB 1)");
    // A range test, which relies on the weapon skills being numbered without a gap from
    // bludgeoning to thrown.
    if (cat == IC_WEAPON &&
        (it.Skill_Req < SKILL_WEAPON_BLUDGEONING || it.Skill_Req > SKILL_WEAPON_THROWN))
      bad("a weapon needs a weapon skill (19-24)");
    // to_flask has to be the very last text: a script with another command or even a space after
    // it fails.
    if (cat == IC_POTION && !EndsWith(it.Script, "to_flask"))
      bad("a potion's script must end with to_flask");
    // The Lantern has the shield category but must not need the skill, so it is excused here and
    // tested the other way round below.
    if (cat == IC_SHIELD && it.Description != "Lantern" && it.Skill_Req != SKILL_ARMOR_SHIELDS)
      bad("a shield needs the Shields skill");
    if (cat == IC_SCROLL) {
      const std::string prefix = "Scroll of ";
      const std::string spell =
          it.Description.rfind(prefix, 0) == 0 ? it.Description.substr(prefix.size()) : "";
      // 0 means that no spell of that name was found. "Scroll of Fire Dart" is cut to "Fire Dart"
      // and compared letter for letter, case included.
      int realm = 0;
      for (int s = 1; s < MASTER_SPELL_SIZE; ++s)
        if (Master_Spell[s] && Master_Spell[s]->Name == spell) realm = Master_Spell[s]->Realm;
      if (realm == 0)
        bad("a scroll must be named \"Scroll of \" and a spell");
      else {
        ++scrolls[spell];
        // Divination has its own skill; spells of any other realm fall under the elemental one.
        const int skill =
            realm == REALM_DIVINATION ? SKILL_ARCANE_DIVINATION : SKILL_ARCANE_ELEMENTAL;
        if (it.Skill_Req != skill)
          bad("a scroll needs its spell's realm skill (" + std::to_string(skill) + ")");
      }
      // The whole script is compared, so a missing space or a different case fails too.
      if (it.Script != "Learn ; Remove") bad("a scroll's script must be \"Learn ; Remove\"");
    }
  }

  // Names the rules look up, with what those rules need of them.
  auto row = [&](const std::string& name) -> const TItem* {
    // Gives the first row of that name, or null when there is none, so callers test the pointer
    // before use. Master_Item keeps ownership.
    auto at = firstRow.find(name);
    return at == firstRow.end() ? nullptr : Master_Item[at->second].get();
  };
  auto rowNumber = [&](const std::string& name) {
    // count comes first because firstRow[name] would add a missing name with row 0. The later
    // loops walk firstRow and read Master_Item at each row, so such an entry must not appear.
    return firstRow.count(name) ? firstRow[name] : 0;
  };
  for (const TNeed& n : kNeeds) {
    const TItem* it = row(n.name);
    if (!it) {
      fail(0, "no row named " + Quote(n.name) + " (the game looks it up)");
      continue;
    }
    if (n.category && it->Item_Category != n.category)
      fail(rowNumber(n.name), Quote(n.name) + ": must have category " + std::to_string(n.category));
    // Both sides are reduced to yes or no, so any COMB value but 0 counts as stacking. A need of
    // -1 skips the test.
    if (n.combinable >= 0 && (it->Combinable != 0) != (n.combinable != 0))
      fail(rowNumber(n.name),
           Quote(n.name) + (n.combinable ? ": must stack (COMB 1)" : ": must not stack (COMB 0)"));
  }
  if (const TItem* it = row("Lantern"); it && it->Skill_Req == SKILL_ARMOR_SHIELDS)
    fail(rowNumber("Lantern"), "\"Lantern\": must not need the Shields skill");
  // The first letter tells the two kits apart: 'I' for the sword, otherwise the bow. Another kit
  // in this list would need a better test.
  for (const char* kit : {"Iron Short Sword", "Birch Short Bow"})
    if (const TItem* it = row(kit);
        it && it->Skill_Req != (kit[0] == 'I' ? SKILL_WEAPON_SWORD : SKILL_WEAPON_BOW))
      fail(rowNumber(kit), Quote(kit) + ": a start kit must match the class skill");
  for (const char* thrown :
       {"Demon Oil I", "Demon Oil II", "Demon Oil III", "Flask of Incinerator Fuel"})
    if (const TItem* it = row(thrown); it && it->Skill_Req != SKILL_WEAPON_THROWN)
      fail(rowNumber(thrown), Quote(thrown) + ": must be a thrown weapon (skill 24)");
  if (const TItem* it = row("Widget"); it && it->Script.empty())
    fail(rowNumber("Widget"), "\"Widget\": must say that it does not belong here");
  // Drinking the water gives up both the tree's quest and the acorn only the tree gives.
  if (const TItem* it = row("Purest Water");
      it && it->Script !=
                "sound (SFX_Quaff) ; cond_special 12 ; kill_quest 25 ; kill_quest 58 ; to_flask")
    fail(rowNumber("Purest Water"),
         "\"Purest Water\": the script must run special event 12 exactly");
  if (const TItem* it = row("Ceramic Crucible"); it && it->Rarity != RARITY_UNIQUE)
    fail(rowNumber("Ceramic Crucible"), "\"Ceramic Crucible\": must be unique (RARE 9)");
  for (const char* sold : {"Antique Sextant", "Bar of Mithril", "Potion of Absolute Restoration"})
    if (const TItem* it = row(sold);
        it && (it->Value <= 0 || it->Group() < IG_WEAPONS || it->Group() > IG_GOODS))
      fail(rowNumber(sold),
           Quote(sold) + ": a merchant must be able to buy it (price and trade group 1-4)");

  // Scrolls: one for each of the 39 spells.
  for (int s = 1; s < MASTER_SPELL_SIZE; ++s) {
    if (!Master_Spell[s]) continue;
    // The name is looked up with count before it is read, so asking about a spell without a scroll
    // does not add it to the map. Both 0 and 2 scrolls then fail.
    const int n = scrolls.count(Master_Spell[s]->Name) ? scrolls[Master_Spell[s]->Name] : 0;
    if (n != 1)
      fail(0, "spell " + Quote(Master_Spell[s]->Name) + " has " + std::to_string(n) +
                  " scrolls, 1 wanted");
  }

  // Skill books open their text and teach their skill once.
  for (const TSkillBook& b : kSkillBooks) {
    const std::string want =
        "book " + std::to_string(b.book) + " ; learn_book " + std::to_string(b.mark);
    const TItem* it = row(b.name);
    if (!it)
      fail(0, "no row named " + Quote(b.name) + " (skill book)");
    else if (it->Script != want)
      fail(rowNumber(b.name), Quote(b.name) + ": a skill book's script must be \"" + want + "\"");
  }

  // A weapon or a piece of armour of one kind is no weaker, and costs more, in a better
  // metal.
  std::map<std::pair<int, std::string>, std::vector<std::pair<int, const TItem*>>> kinds;
  for (const auto& [name, r] : firstRow) {
    const TItem& it = *Master_Item[r];
    // Relies on the weapon and armour categories lying together from IC_WEAPON to IC_BOOTS.
    // Quivers lie in that range too and are taken out by hand.
    if (it.Item_Category < IC_WEAPON || it.Item_Category > IC_BOOTS ||
        it.Item_Category == IC_QUIVER)
      continue;
    for (int m = 0; m < int(std::size(kMetals)); ++m) {
      // The space makes the metal a whole word. "Iron Short Sword" is filed as kind "Short Sword"
      // with metal 0, while "Birch Short Bow" starts with none of the metals and is never
      // compared.
      const std::string metal = std::string(kMetals[m]) + " ";
      if (name.rfind(metal, 0) == 0)
        kinds[{it.Item_Category, name.substr(metal.size())}].push_back({m, &it});
    }
  }
  for (auto& [kind, list] : kinds) {
    // Sorts by metal, worst first. Names in firstRow are unique, so a kind holds each metal at
    // most once and the pointers never decide the order.
    std::sort(list.begin(), list.end());
    const bool weapon = kind.first == IC_WEAPON;
    // Each entry is compared with the one before it, and a metal the sheet lacks is stepped over:
    // with Iron and Mithril but no Steel, those two are compared. A kind in a single metal has
    // nothing to meet.
    for (std::size_t k = 1; k < list.size(); ++k) {
      const TItem& better = *list[k].second;
      const TItem& worse = *list[k - 1].second;
      const bool weaker =
          weapon ? better.Base_Damage < worse.Base_Damage : better.Base_AR < worse.Base_AR;
      // Equal damage or armour is allowed but an equal price is not: 8 damage for 100 against 8
      // for 90 passes, 8 for 100 against 8 for 100 fails.
      if (weaker || better.Value <= worse.Value)
        fail(rowNumber(better.Description),
             Quote(better.Description) +
                 (weapon ? ": must hit at least as hard" : ": must armour at least as well") +
                 " and cost more than " + Quote(worse.Description));
    }
  }

  // Item scripts name only rows of the sheet.
  for (const auto& [name, r] : firstRow)
    for (const std::string& item : ScriptItems(Master_Item[r]->Script))
      if (!firstRow.count(item))
        fail(r, Quote(name) + ": its script names " + Quote(item) + ", which is no row");

  // Coverage: random draws loop until they find a row of the group and grade.
  for (int g = IG_WEAPONS; g <= IG_GOODS; ++g)
    for (int grade = 1; grade <= 4; ++grade)
      if (!groupGrade.count({g, grade}))
        fail(0, "trade group " + std::to_string(g) + " has no row of grade " +
                    std::to_string(grade) + " (a random draw would never end)");
  // Ingredients are required in grades 1 and 2 only, unlike the trade groups, which need all four.
  for (int grade : {1, 2})
    if (!ingredientGrades.count(grade))
      fail(0, "no alchemy ingredient of grade " + std::to_string(grade) +
                  " (a random draw would never end)");
}

}  // namespace cc

namespace cc {

// Holds the names used on the maps, in items placed on cells and in the scripts of cells and
// creatures, against the loaded table. Master_Item must be filled first, or every name would be
// reported.
void Check_Item_Names(const std::vector<TMapFile>& maps, TReport& report) {
  auto known = [](const std::string& name) {
    // A plain scan with an exact comparison, so a difference in case makes a name unknown.
    for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r)
      if (Master_Item[r] && Master_Item[r]->Description == name) return true;
    return false;
  };
  for (const TMapFile& m : maps) {
    for (const TTInfoPtr& rec : m.data.Records) {
      if (!rec) continue;
      for (std::size_t k = 0; k < rec->Item.size(); ++k) {
        // An empty slot gives an empty name, which is passed over and not reported.
        const std::string name = rec->Item[k] ? rec->Item[k]->Description : "";
        if (!name.empty() && !known(name))
          report.Fail(m.path, 0,
                      "cell " + std::to_string(rec->Tile) + " item " + std::to_string(k) + " " +
                          Quote(name) + " is no row of the item sheet (it would become a Widget)");
      }
      for (const std::string& item : ScriptItems(rec->Script))
        if (!known(item))
          report.Fail(m.path, 0,
                      "the script of cell " + std::to_string(rec->Tile) + " names " + Quote(item) +
                          ", which is no row of the item sheet");
    }
    for (const TEntityRecord& c : m.data.Creatures)
      for (const std::string& item : ScriptItems(c.Script))
        if (!known(item))
          report.Fail(m.path, 0,
                      "the script of creature " + std::to_string(c.ID) + " names " + Quote(item) +
                          ", which is no row of the item sheet");
  }
}

}  // namespace cc

namespace cc {

// Collects the sounds and pictures present in the working folder, then looks up each one the item
// scripts call for. Reports carry the sheet's file and row, since the script is where the name
// stands.
void Check_Item_Media(const std::string& sheetFile, const std::string& workDir, TReport& report) {
  auto lower = [](std::string t) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for letters outside ASCII.
    for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  std::set<std::string> sounds, pictures;
  std::error_code ec;
  // With the error code a missing folder does not throw but gives an empty loop. The set stays
  // empty and each sound the scripts name is then reported.
  for (const auto& e : std::filesystem::directory_iterator(workDir + "/sound", ec))
    sounds.insert(lower(e.path().filename().string()));
  // If the pak does not open, the pictures set stays empty in the same way. Names pass through
  // PakKey both here and at the look-up, so the two sides stay comparable.
  if (auto pak = TPakFile::Create(workDir + "/gfx.pak"))
    for (auto& item : pak->Items) pictures.insert(PakKey(item->Name));
  // The same scan as ScriptItems, for one command word given by the caller, who includes the space
  // and the parenthesis.
  auto named = [](const std::string& script, const std::string& word) {
    std::vector<std::string> out;
    for (std::size_t at = script.find(word); at != std::string::npos;
         at = script.find(word, at + 1)) {
      const std::size_t open = at + word.size(), close = script.find(')', open);
      if (close != std::string::npos) out.push_back(script.substr(open, close - open));
    }
    return out;
  };
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r) {
    if (!Master_Item[r]) continue;
    const TItem& it = *Master_Item[r];
    // Scripts name sounds without the extension and in any case: "sound (SFX_Quaff)" is looked up
    // as "sfx_quaff.wav".
    for (const std::string& s : named(it.Script, "sound ("))
      if (!sounds.count(lower(s + ".wav")))
        report.Fail(sheetFile, r,
                    Quote(it.Description) + ": its script plays " + Quote(s) +
                        ", which is not in the working folder's sounds");
    for (const std::string& p : named(it.Script, "display ("))
      if (!pictures.count(PakKey(p)))
        report.Fail(sheetFile, r,
                    Quote(it.Description) + ": its script shows " + Quote(p) +
                        ", which is not in the working folder's pictures");
  }
}

}  // namespace cc
