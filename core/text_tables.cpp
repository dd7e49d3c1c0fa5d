/*
 * Holds the game's numbered text tables (effects, skills, quests, diseases) and the item category
 * each equipment slot takes. The arrays are blank or zero until Init_Text_Tables fills them, so it
 * has to run before they are read. Quest data starts in the constant Quest_Entries, from which
 * Init_Text_Tables joins the journal texts and copies the awards into arrays indexed by quest
 * number. Quest_Opening reads the constant table directly and does not depend on that call, while
 * Find_Effect searches the filled array and finds nothing before it.
 */
#include "core/text_tables.h"

#include <cstring>

// An effect's number is its position: 1 is "Stunned", 9 "Haste" and 26 "Greater Protection".
// Find_Effect turns a name back into that number, so reordering or rewording entries changes what
// a lookup by name returns.
std::array<std::string, EFFECT_TOTAL + 1> EFFECT_DESCRIPTION;
// Skill names as a plain phrase, numbered in step with Skill_TechName. An insertion in one array
// has to be made at the same place in the other, or the two would name different skills for one
// number.
std::array<std::string, SKILL_TOTAL + 1> Skill_Name;
// The same skills with the group put first where there is one: number 23 is "Swords" in Skill_Name
// and "Weapon, Swords" here, while number 1 is "Alchemy" in both.
std::array<std::string, SKILL_TOTAL + 1> Skill_TechName;
// Full journal text by quest number, joined from the two parts of a TQuestEntry. It stays empty
// for a number without an entry, such as 10, and for an entry that has no opening.
std::array<std::string, QUEST_TOTAL + 1> Quest_TX;
// Experience award by quest number, 0 where Quest_Entries has no entry. An award does not imply a
// journal text: quest 67 has 2000 here and an empty Quest_TX.
std::array<int, QUEST_TOTAL + 1> Quest_XP;
// Shares its numbering with Disease_Description: 6 is "Fleshrot" in this array and the warning
// about Fleshrot in the other, so both must be edited together.
std::array<std::string, DISEASE_TOTAL + 1> Disease_Name;
std::array<std::string, DISEASE_TOTAL + 1> Disease_Description;
// Indexed by equipment slot, with the accepted item category as the value. Slots 10 and 11 both
// hold 12, so two rings can be worn, and slots 6 and 14 both hold 1 for weapons. Entry 0 is no
// slot.
std::array<int, EQUIP_SLOT_TOTAL + 1> Accepted_Item;

namespace {

// One quest as written in the source. The text is split so that Quest_Opening can hand out the
// opening words alone while the journal gets both parts joined.
struct TQuestEntry {
  // Used directly as an array index with no range check, so it must lie in 1..QUEST_TOTAL. Gaps
  // are fine. Numbers should be unique: for a repeated one the filled arrays would keep the last
  // entry, while Quest_Opening returns the first that has an opening.
  int Id;
  int XP;
  // Null marks an entry that only carries an award; Init_Text_Tables and Quest_Opening both test
  // for it before making a string.
  const char* Opening;  // the journal text's fixed opening words
  // The first character decides how it joins the opening: a comma, full stop, semicolon or colon
  // attaches directly, anything else after a space. It should not begin with a space of its own,
  // which would double the gap.
  const char* Rest;     // the remainder of the journal text
};

// CONTENT: each journal text continues after its opening words into one plain
// sentence or paragraph of 70 to 279 characters in all, with no markup characters.
// The continuations ("Rest") are our own world's words.
const TQuestEntry Quest_Entries[] = {
    {1, 300, "Find Maddock in the village of Aridell.",
     "The note in your own hand says he will know what you have forgotten; the village lies "
     "north-east of the Stormwatch Cairn, up the road past Eversleep Cemetery."},
    {2, 500, "Recover your amulet from the casket of 'Adler Keldam'.",
     "Maddock says you hid it there yourself, in the crypt of Eversleep Cemetery, down the road "
     "south-west of Aridell; Leurik the gravedigger keeps the crypt key."},
    {3, 400, "Take your recovered amulet to Lilith 'at the heart' of Tangletree Forest.",
     "The forest lies west of Aridell, beyond the gates of Grimmhold."},
    {4, 300, "Farwick, the blacksmith in Aridell, has asked you to recover a bar of Mithril",
     "that highwaymen took from his cart on the Tangletree road. Bring it back to him and he will "
     "pay you well."},
    {5, 300, "Abygale, the magick shop owner in Aridell, has asked you to bring her a book",
     "called 'Secrets of Transference Circuits', last seen in the cellar of Oswell the alchemist "
     "in Bordertown."},
    {6, 400, "To release the gates and make Grimmhold passible again",
     ", take the Gatekeeper's key into the gatehouse north-east of the Gatekeeper, drive out what "
     "nests there and throw the great lever."},
    {7, 500, "Lilith has agreed to give you more information about your amulet",
     "once you bring her the stinger of the Hive Queen. Her Hive lies in the Loneloft Highlands, "
     "north of Tangletree Forest: take the forest road north, where the signposts name Loneloft."},
    {8, 500, "You have discovered that your amulet is actually a key.",
     "Lilith read 'Passkey Fifteen' on it: it opens a warden's deposit in the Vault of Rerizuva, "
     "north of Bordertown."},
    {9, 400, "Locate a 'prize' that the Goblin Gruzz has told you about.",
     "He hid it in a funerary urn deep in the Tomb of Lorus, in the Tangletree Ossuary south of "
     "Tangletree Forest, past six cold sconces that open the way when lit, a torch in each."},
    {11, 300,
     "Garrett, the drunk staying at the Owl's Roost Tavern in Aridell, has lost an antique "
     "sextant.",
     "He last remembers having it at the old watchtower south of Eversleep Cemetery, and he swears "
     "he will pay for its return."},
    {14, 150, "Leurik has agreed to give you a key to the crypt in Eversleep Cemetery",
     ", once you bring him a bottle of whiskey. Porter sells it at the Owl's Roost; without the "
     "gold, look in the rubble of the old watchtower, south of Eversleep Cemetery on the road to "
     "the Stormwatch Cairn."},
    {17, 150, "You found a note that says if you register under the name 'Foozgrumph'",
     "at the Lonely Spirits Tavern in Blackwater, the keeper will hand over a package left for "
     "that name."},
    {18, 300, "You have agreed take a potion of Absolute Restoration to a sick man",
     ": Oswell, the old alchemist of Bordertown, whose lungs are failing. Brother Michael of "
     "Aridell sends it."},
    {19, 400, "You have agreed to take an incriminating note to the Captain of Darkford",
     ". It proves that someone in his garrison smuggles for the Order of Shadowmirk; Darkford "
     "guards the ford south of Blackwater."},
    {20, 2000, "Your dying brother said you need to go to Shadowmirk",
     ", the drowned abbey in the Marshes of Boradan north of the ferryman's hut, and stop Erubor "
     "before the Order claims the Crux of Ages."},
    {21, 1000, "A note you left for yourself says you must find your brother.",
     "Larrus rode with you from Rerizuva; ask in Aridell, then search the Vela Coast east of "
     "Aridell and the marshes beyond it."},
    {22, 300,
     "Mary, a stranded woman in the northern area of North Parish, has asked you to locate her "
     "husband.",
     "Aaron went south to the Darkford crossing a week ago and never came back."},
    {23, 200, "You have learned of a chest in an abandoned house, deep in Tangletree Forest",
     ". Oolaseph says the ranger who lived there locked it before the forest swallowed the house."},
    {24, 1000, "You have agreed to deliver an 70 pound crucible to Gunther",
     ", the smith of Blackwater. It cannot travel by magick: you must walk it there, and dropping "
     "it will break it."},
    {25, 1000, "Oolaseph, a talking tree in Northern Tangletree Forest",
     ", asks for a flask of Purest Water from the spring beneath Loneloft Falls to heal his "
     "rotting roots."},
    {29, 5000, "Retrieve a Goblin Key from a giant named Omar in the Timberland Plains area.",
     "Larrus's note says the giant took it from a goblin war-party and keeps it as a trophy. The "
     "plains lie in the Loneloft Highlands, south-east of the Hive."},
    {45, 500, "You have offered to kill all of the Fungal Sludges in the Marshes of Boradan area",
     "for Captain Morgan of Darkford; eight of them creep through the marshes, from the ford "
     "down past the old ferry."},
    {47, 1500,
     "A shadey character in Lonely Spirits Tavern in Blackwater has offered to pay you 500 gold "
     "to kill Lilith",
     ", the witch who lives at the heart of Tangletree Forest."},
    // U+2019 (typographic apostrophe), kept as its UTF-8 bytes.
    {49, 1000, "Retrieve the Giant Chieftain\xE2\x80\x99s skull from Camp Thorndike",
     ", the loggers' stockade north-east of the Timberland Plains, and return it to Omar so that "
     "his people can bury their chief."},
    {52, 1500,
     "You have learned of a great bow hidden in Lorus of Eastleaf's tomb in Tangletree "
     "Ossuray.",
     "Its chest has a slider lock; the book says Lorus lived one hundred and thirty-seven "
     "winters."},
    {55, 2500, "Recover all four Goblin Keys and use them to enter the Goblin Citadel.",
     "It stands in the Tangletree Ossuary, south of Tangletree Forest. The gold is yours, Omar has "
     "the green, Erubor the blue; Gruzz, in the Whistling Cave north-east of the Hive, knows where "
     "the red lies."},
    {56, 5000,
     "Take the Crux of Ages back to Bastion Spire through a portal in the Goblin Citadel.",
     "It stands south-west of the Crux's vault, down in the Brood Warren. Set the Crux upon the "
     "Pedestal of Ages in the Crux Hall; once set, the Pedestal holds it for good."},
    {58, 500,
     "Vezzar, the Magick Shop owner in Blackwater, has asked you to bring him back an acorn",
     "from Oolaseph, the talking tree of Tangletree Forest."},
    {59, 400,
     "A friendly Goblin in Whistling Cave said that a locked chest in the Goblin Citadel "
     "contains a powerful weapon.",
     "It lies in the warlord's armoury of the outer halls, behind a stout lock and, Gruzz warns, a "
     "nasty trap."},
    {61, 500,
     "You have found a letter that needs to be delivered to a woman named Penelope in "
     "Blackwater.",
     "The courier who carried it lies dead beside the east road out of Bordertown."},
    {62, 1000, "Gunther, the smith in Blackwater, wants you to get his Divine Ore back",
     ". It went down with a ship off Vela, and the wreckers who darkened the lighthouse may have "
     "it."},
    {63, 500, "Krista, the tavern owner in Bordertown, has asked you to retrieve a locket",
     "stolen from her room by thieves who came up from somewhere beneath the town."},
    {64, 400, "William, the Council Head of Blackwater, has asked you to investigate a rumor",
     "that the Vela lighthouse has gone dark and that ships are being lured onto the rocks."},
    {65, 500, "You have offered to locate and bring 10 giant larvae to Hesham",
     ", the beekeeper of Loneloft, from the great hive in the highlands."},
    // An award without a journal text.
    {67, 2000, nullptr, nullptr},
};

}  // namespace

// Assigns whole arrays, so calling it again restores the same contents and discards any changes
// made in between.
void Init_Text_Tables() {
  // The blank first string keeps number 0 free, which Find_Effect uses to mean that no effect has
  // the name. If the list is shorter than the array, the remaining entries become empty strings.
  EFFECT_DESCRIPTION = {"",
                        "Stunned",
                        "Air Shielded",
                        "Poisoned",
                        "Enchanted Weapon",
                        "Entangled",
                        "Cat's Eyes",
                        "Gravedigger's Flame",
                        "Blessed",
                        "Haste",
                        "Ogre Strength",
                        "Invisible",
                        "Leatherskin",
                        "Nimbleness",
                        "Charmed",
                        "Reveal Map",
                        "Stoneskin",
                        "Keensight",
                        "Paralyzed",
                        "Scared",
                        "Enkindled Weapon",
                        "Elemental Armor",
                        "Chameleon",
                        "Predator Sight",
                        "Off-Balance",
                        "Mana Fortified",
                        "Greater Protection"};

  Skill_Name = {"",
                "Alchemy",
                "Divination",
                "Elemental",
                "Light Armor",
                "Heavy Armor",
                "Shields",
                "Cartography",
                "Dodge",
                "Hide in Shadows",
                "Lore",
                "Meditation",
                "Mercantile",
                "Move Silently",
                "Pick Locks",
                "Skullduggery",
                "Spot Hidden",
                "Survival",
                "Unarmed Combat",
                "Bludgeoning Weapons",
                "Bow Weapons",
                "Cleaving Weapons",
                "Short Bladed Weapons",
                "Swords",
                "Thrown Weapons"};

  // Keeps the order of Skill_Name rather than sorting by these names, so "Arcane, Divination"
  // stays at 2 and "Armor, Light" at 4.
  Skill_TechName = {"",
                    "Alchemy",
                    "Arcane, Divination",
                    "Arcane, Elemental",
                    "Armor, Light",
                    "Armor, Heavy",
                    "Armor, Shields",
                    "Cartography",
                    "Dodge",
                    "Hide in Shadows",
                    "Lore",
                    "Meditation",
                    "Mercantile",
                    "Move Silently",
                    "Pick Locks",
                    "Skullduggery",
                    "Spot Hidden",
                    "Survival",
                    "Unarmed Combat",
                    "Weapon, Bludgeoning",
                    "Weapon, Bows",
                    "Weapon, Cleaving",
                    "Weapon, Short Bladed",
                    "Weapon, Swords",
                    "Weapon, Thrown"};

  Disease_Name = {"",           "Dungeon Fever", "Rusty Knuckles",
                  "Eye Fungus", "Blister Pox",   "Insanity Fever",
                  "Fleshrot",   "Cursed"};
  Disease_Description = {
      "",
      "You feel achy, sore and very weak.",
      "Your finger joints, elbows and knees become swollen and extremely painful.",
      "Your eyeslids are covered in crusty, seeping scabs, limiting your vision.",
      "You notice seeping blisters all over your body and you have a terrible fever.",
      "A sudden fever overwhelms you. You begin to hallucinate and cannot maintain clear "
      "thoughts.",
      "You have contracted Fleshrot. You will die soon without proper care.",
      "You are cursed!!"};

  // Item categories: 1 weapon, 2 quiver, 3 helm, 4 cloak, 5 torso, 6 belt, 7 gauntlets,
  // 8 legs, 9 shield, 10 boots, 11 amulet, 12 ring.
  Accepted_Item = {0, 2, 3, 4, 11, 5, 1, 6, 7, 8, 12, 12, 9, 10, 1};

  // Cleared first because the loop writes only the numbers that have an entry; without this, a
  // repeated call could leave old values in the gaps.
  Quest_TX.fill(std::string());
  Quest_XP.fill(0);
  for (const TQuestEntry& q : Quest_Entries) {
    // Set before the test on the opening, so that an entry without a journal text still gets its
    // award.
    Quest_XP[q.Id] = q.XP;
    if (q.Opening) {
      // Quest 1 opens with "Aridell." and continues with "The note", so a space goes between them.
      // Quest 6 continues with ", take the Gatekeeper's key", which attaches directly to "passible
      // again". The check for an empty rest matters because strchr also matches the terminating
      // zero.
      std::string text = q.Opening;
      // A rest that carries on the opening's sentence starts with its punctuation.
      if (q.Rest && *q.Rest)
        text += (std::strchr(",.;:", q.Rest[0]) ? "" : " ") + std::string(q.Rest);
      Quest_TX[q.Id] = text;
    }
  }
}

// Scans the constant table, which is short enough for a linear search, and returns a copy of the
// opening words without the rest. For quest 4 the result ends at "a bar of Mithril".
std::string Quest_Opening(int q) {
  for (const TQuestEntry& e : Quest_Entries)
    if (e.Id == q && e.Opening) return e.Opening;
  // Reached for a number with no entry and for one whose opening is null, such as 67; both give an
  // empty string.
  return {};
}

// The match is exact, including case and punctuation: "Poisoned" gives 3, while "poisoned" gives
// 0.
int Find_Effect(const std::string& name) {
  for (int i = 1; i <= EFFECT_TOTAL; ++i) {
    // Skipping blank entries makes an empty name return 0 instead of the number of the first
    // unused entry.
    if (!EFFECT_DESCRIPTION[i].empty() && EFFECT_DESCRIPTION[i] == name) return i;
  }
  return 0;
}
