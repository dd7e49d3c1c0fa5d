/*
 * Wraps messages into log lines and supplies the fixed texts for playing tips and potions.
 * Add_Message cuts its text into words, fits them to the line width measured in GameFont and hands
 * each finished line to Push_Line, which puts it at the front of Message_List and advances
 * Message_Scroller. The list, the scroller and MSG_WINDOW_HANDLE are shared globals, so lines
 * should enter through Add_Message, which also trims the list and resets the handle. Potion
 * descriptions take that same path, while tips bypass the log and appear in MSGBox, with the
 * running tip number kept in Sys.
 */
#include "ui/messages.h"

#include <array>
#include <utility>

#include "core/system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "ui/msgbox.h"
#include "view/assets.h"

// Lines enter at the front and are dropped from the back, so a message of three lines ends with
// its last line first in the list.
std::list<TextLinePtr> Message_List;
// Rises by one line height for each pushed line: three lines pushed from 0 leave it at 42.
int Message_Scroller = 0;
// Goes back to 0 with each message, which gives up the position the player had scrolled to.
int MSG_WINDOW_HANDLE = 0;

namespace {

// Indexed by tip number, with the empty entry 0 doubling as the answer to numbers out of range. A
// new tip needs TIP_COUNT raised with it; raising the count alone would leave an empty tip at the
// end. The texts use MSGBox markup, where a colour mark lasts only to the next blank, so a phrase
// of two words needs a mark on each. The double bar after the heading moves down two lines and so
// leaves one line clear.
const std::array<std::string, TIP_COUNT + 1> kTips = {
    "",
    "Helpful playing tip: ||Quendral's game world operates on *Turns. Nothing happens until you "
    "take a step or perform an action. Learn to use this to your advantage!",
    "Helpful playing tip: ||Torches on walls can be taken, so don't get caught in the dark without "
    "any extras!",
    "Helpful playing tip: ||Click on the Automap window to see the locations you can Quick Travel "
    "to. To activate each location, you must travel there and &touch the local marker for that "
    "area. After that, you can Quick Travel back so long as you are not in a dungeon or with "
    "enemies nearby.",
    "Helpful playing tip: ||When you ready a spell in your Spell Journal, you can hold down a "
    "number key 1-5 when you press 'OK' to *Quick *Set that spell. Then you can recall the spell "
    "later by just pressing the corresponding number.",
    "Helpful playing tip: ||Wearing a piece of armor without being skilled in the appropriate "
    "category still gives you some physical protection, but it reduces your ToHit accuracy and the "
    "defensive bonuses you may have acquired through your ^Dexterity and ^Speed.",
    "Helpful playing tip: ||The &3rd &mouse &button or the &W key will enable Walk Lock. Your "
    "character will walk in the direction of the cursor arrow until you press any key.",
    "Helpful playing tip: ||When you discover a locked object, any keys in your inventory are "
    "tried on the lock. If you have the proper key, the lock will release auto- matically. If you "
    "have lockpicks in your inventory, you will be given the option to pick the lock.",
    "Helpful playing tip: ||Hold down the &Left &Shift button while left-clicking on a highlighted "
    "object to bash it with your currently held weapon. It's just another way to open locked "
    "chests and doors!",
    "Helpful playing tip: ||To cast a *Readied *Spell you must &Right-Click the target. Mac users "
    "with one mouse button can hold down the &Left &Control button while clicking.",
    "Helpful playing tip: ||Even the best Mage can't rely on Magick all the time. Consider a minor "
    "skill using a melee weapon for when your magick fails you.",
    "Helpful playing tip: ||When you see *Silent in the Active Effects window that means no other "
    "creature can currently hear you. If you want to reduce the distance at which others can hear "
    "you, increase your ^Move ^Silent skill or stand still by pressing the &Space bar.",
    "Helpful playing tip: ||Demon Oil is a multi-purpose tool...you can injure enemies with it, "
    "create barriers of fire, or use it to destroy doors and chests!",
    "Helpful playing tip: ||To rid yourself of an inventory item, you can pick it up from your "
    "inventory and drop it into the game window. However, you can also save items by placing them "
    "in chests. They will be safe until you return to retrieve them.",
    "Helpful playing tip: ||Bashing objects is very hard on your weapons. Anytime you bash an "
    "object you run the slight risk of destroying your weapon in the process, so don't use your "
    "expensive weapons to do the job!",
    "Helpful playing tip: ||A spell or potion granting you ^Cats ^Eyes allows you to see in the "
    "dark without producing any light. It's perfect for when you are trying to be stealthy.",
    "Helpful playing tip: ||To make ^Hide ^in ^Shadows more effective, stay next to a wall or in a "
    "corner surrounded by several walls; this will increase the effect of the Skill. Being "
    "surrounded by many trees, especially at night, will also increase the effect of the Skill "
    "dramatically.",
    "Helpful playing tip: ||Maximum Weapon Damage is calculated from the weapon itself and your "
    "skill with it, as well as certain physical Attributes as follows: Bows use ^Dexterity and "
    "^Concentration; Thrown weapons use ^Strength and ^Dexterity; Melee Weapons use ^Strength and "
    "^Speed.",
    "Helpful playing tip: ||*Mana *Points recover more quickly than *Hit *Points, but if you "
    "depend on spells for your survival it's smart to keep a few Mana Potions on hand for instant "
    "mana rejunvination.",
    "Helpful playing tip: ||Press the &Tab key to display the tactical grid and highlight enemies "
    "that may be hidden behind walls.",
    "Helpful playing tip: ||A switch can be flipped at a distance by throwing something at it, or "
    "hitting it with a spell that can damage map objects. Remember, this is the same as bashing, "
    "so hold down the &Left &Shift ket to target it.",
};

struct TPotionText {
  // The lookup key, which must match the requested name letter for letter, case included.
  const char* Name;
  // Goes through Add_Message, which knows no markup, so colour marks and bars would stay in the
  // line as ordinary characters.
  const char* Text;
};
// Searched from the top, so the order has no effect while the names are distinct; of two equal
// names only the first would be found. The figures are plain prose: nothing ties them to a
// potion's effect, so both have to be kept in step by hand.
const TPotionText kPotions[] = {
    {"Potion of Cat's Eyes",
     "Grants the drinker cat-like eyesight to see in the darkest of conditions. Effect lasts 200 "
     "rounds."},
    {"Leatherskin I",
     "Causes the skin of the drinker to become thick and leathery, increasing Armor Rating +2 and "
     "reducing the effects of physical damage. Effect lasts 100 rounds."},
    {"Potion of Haste I",
     "Causes the drinker to move at increased speed, allowing an extra action per round. The "
     "duration is 30 rounds."},
    {"Healing Elixir I", "Heals physical wounds when drank. Restores +15 Hit Points."},
    {"Mana Potion I", "Restores +15 Mana points when drank."},
    {"Potion of Cure Lesser Disease",
     "This serum cures common diseases such as Dungeon Fever, Rusty Knuckles, and Eye Fungus."},
    {"Potion of Cure Greater Disease",
     "This serum cures serious diseases such as Blister Pox, Insanity Fever, and Fleshrot."},
    {"Potion of Greater Protection",
     "Grants the drinker increased protection from elements, magick, disease and toxins. This "
     "protection lasts 120 rounds."},
    {"Healing Elixir II", "Heals physical wounds when drank. Restores +40 Hit Points."},
    {"Detox Serum", "This serum removes most poisons and toxins from the drinker's bloodstream."},
    {"Potion of Ogre Strength",
     "This potion grants the drinker +15 points of Strength for 120 rounds."},
    {"Mana Potion II", "Restores +40 Mana points when drank."},
    {"Potion of Keensight",
     "This potion grants the drinker steadfast eyesight and concentration, which gives him +8 "
     "ToHit abililty. Effect lasts 100 rounds."},
    {"Potion of Fortified Mana",
     "When drank, this potion allows a caster to use only half the amount of Mana normally spent "
     "when casting a spell. The effect only lasts 10 rounds."},
    {"Leatherskin II",
     "Causes the skin of the user to become thick and leathery, increasing Armor Rating +4 and "
     "reducing the effects of physical damage. Effect lasts 100 rounds."},
    {"Potion of Nimbleness",
     "This potion grants the drinker +15 points of Dexterity. The effect lasts 120 rounds."},
    {"Potion of Haste II",
     "Causes the drinker to move at increased speed, allowing an extra action per round. The "
     "duration is 40 rounds."},
    {"Invisibility I",
     "Causes the drinker to become completely invisibile. The duration is 10 rounds."},
    {"Healing Elixir III", "Heals physical wounds when drank. Restores +100 Hit Points."},
    {"Potion of Stoneskin",
     "This potion causes the skin of the drinker to become hard like stone, increasing his Armor "
     "Rating +8 and reducing the effects of physical damage. The duration is 160 rounds."},
    {"Potion of Haste III",
     "Causes the drinker to move at increased speed, allowing an extra action per round. The "
     "duration is 50 rounds."},
    {"Invisibility II",
     "Causes the drinker to become completely invisibile. The duration is 20 rounds."},
    {"Invisibility III",
     "Causes the drinker to become completely invisibile. The duration is 30 rounds."},
    {"Mana Potion III", "Restores +100 Mana points when drank."},
    {"Leatherskin III",
     "Causes the skin of the user to become thick and leathery, increasing Armor Rating +6 and "
     "reducing the effects of physical damage. Effect lasts 100 rounds."},
};

// Adds one finished line without measuring it; wrapping and trimming are left to Add_Message. The
// list can therefore hold more than 30 lines for a moment while a long message is being added.
void Push_Line(const std::string& text, int style) {
  auto line = std::make_shared<TTextLine>();
  line->TextLine = text;
  line->style = style;
  Message_List.push_front(std::move(line));
  // Guard: the scroller grew without bound while only 30 lines exist, so a burst of
  // messages blanked the log for seconds as it eased back through lines long gone.
  Message_Scroller = std::min(Message_Scroller + MESSAGE_LINE_HEIGHT, MESSAGE_SCROLL_MAX);
}

// Selects GameFont for measuring and puts the caller's font back afterwards.
class TMeasure {
 public:
  // The font in use is read in the initialiser, before the body replaces it. The other way round,
  // the destructor would put GameFont back instead of the caller's font.
  TMeasure() : saved_(plat::GetImageFont()) { plat::SetImageFont(GameFont); }
  ~TMeasure() { plat::SetImageFont(saved_); }
  // Measures in the font current at the call, which is GameFont as long as nothing selects another
  // during this object's life.
  int operator()(const std::string& s) const { return plat::TextWidth(s); }

 private:
  plat::FontPtr saved_;
};

}  // namespace

// Fills lines greedily: a word, with its trailing blank, joins the line if the sum fits in 545
// pixels and otherwise opens the next one. With 500 pixels on the line, a 40-pixel word gives 540
// and stays, while a 60-pixel word gives 560 and wraps. An empty text still adds one empty line.
void Add_Message(const std::string& text, int style) {
  const TMeasure width;
  // line holds the words already accepted and word the one being read; together they are the text
  // not yet pushed.
  std::string line, word;
  for (char c : text) {
    word += c;
    // Only a blank finishes a word, so a text without a final blank leaves its last word to the
    // code after the loop.
    if (c != ' ') continue;
    if (width(line + word) > MESSAGE_LINE_WIDTH) {
      // Guard: carrying the word on while the line stays empty put empty lines in the
      // log and glued every later word to a wide one; the carried word now starts
      // the next line, alone when it is wider than a line itself.
      if (!line.empty()) Push_Line(line, style);
      // The explicit clear that follows is needed because a moved-from string has no promised
      // content.
      line = std::move(word);
      word.clear();
      // A word wider than a whole line is pushed unbroken, and line is emptied so that the next
      // word starts afresh.
      if (width(line) > MESSAGE_LINE_WIDTH) {
        Push_Line(line, style);
        line.clear();
      }
    } else {
      line += word;
      word.clear();
    }
  }
  // Settles what the loop left open, as one line if both parts fit and otherwise as two, pushed in
  // reading order. A final word that is too wide by itself also goes in whole.
  if (width(line + word) > MESSAGE_LINE_WIDTH) {
    if (!line.empty()) Push_Line(line, style);
    Push_Line(word, style);
  } else {
    Push_Line(line + word, style);
  }
  while (Message_List.size() > std::size_t(MESSAGE_LOG_LINES)) Message_List.pop_back();
  // The trimming before this takes the oldest lines, so a message of 32 lines loses its own first
  // two.
  MSG_WINDOW_HANDLE = 0;
}

// Clears the three globals together; a scroller or handle left behind would apply an old offset to
// the new log.
void Reset_Messages() {
  Message_List.clear();
  Message_Scroller = 0;
  MSG_WINDOW_HANDLE = 0;
}

// Returns a reference into the static table, so it stays valid for the whole run. The range test
// comes before the cast because a negative n would turn into a huge index.
const std::string& Tip_Text(int n) {
  return n >= 1 && n <= TIP_COUNT ? kTips[std::size_t(n)] : kTips[0];
}

// Steps the counter before each box, so Sys holds the number of the tip last shown and the next
// opening continues after it. Only the second button ends the loop; the first returns 1 and Esc
// returns 0, and both bring up the next tip.
void Display_Tip() {
  plat::FlushKeys();
  for (;;) {
    // Runs from 1 to 20 and wraps: 0 gives 1, 19 gives 20 and 20 gives 1. A negative or too large
    // value also restarts at 1.
    Sys.TipCount = Sys.TipCount >= TIP_COUNT || Sys.TipCount < 0 ? 1 : Sys.TipCount + 1;
    if (MSGBox(Tip_Text(Sys.TipCount), "Next Tip", "Exit") == 2) return;
  }
}

// The heading is written before the search, so it appears even for a name the table lacks.
void Show_Potion_Description(const std::string& name) {
  Add_Message(".: " + name + " :.", MSG_WHITE);
  for (const TPotionText& p : kPotions) {
    if (name == p.Name) {
      Add_Message(p.Text, MSG_GREEN);
      return;
    }
  }
  Add_Message("This seems to be a very rare or unique potions. It's effects are unknown.", MSG_RED);
}
