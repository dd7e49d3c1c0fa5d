#include "core/text_tables.h"

std::array<std::string, EFFECT_TOTAL + 1> EFFECT_DESCRIPTION;
std::array<std::string, SKILL_TOTAL + 1> Skill_Name;
std::array<std::string, SKILL_TOTAL + 1> Skill_TechName;
std::array<std::string, QUEST_TOTAL + 1> Quest_TX;
std::array<int, QUEST_TOTAL + 1> Quest_XP;
std::array<std::string, DISEASE_TOTAL + 1> Disease_Name;
std::array<std::string, DISEASE_TOTAL + 1> Disease_Description;
std::array<int, EQUIP_SLOT_TOTAL + 1> Accepted_Item;

namespace {

struct TQuestEntry {
  int Id;
  int XP;
  const char* Opening;  // the journal text's fixed opening words
  const char* Rest;     // the remainder of the journal text
};

// CONTENT: each journal text continues after its opening words into one plain
// sentence or paragraph of 70 to 279 characters in all, with no markup characters.
// The continuations ("Rest") are written by the content pass and filled in here;
// until then the journal shows the opening words alone.
const TQuestEntry Quest_Entries[] = {
    {1, 300, "Find Maddock in the village of Aridell.", ""},
    {2, 500, "Recover your amulet from the casket of 'Adler Keldam'.", ""},
    {3, 400, "Take your recovered amulet to Lilith 'at the heart' of Tangletree Forest.", ""},
    {4, 300, "Farwick, the blacksmith in Aridell, has asked you to recover a bar of Mithril", ""},
    {5, 300, "Abygale, the magick shop owner in Aridell, has asked you to bring her a book", ""},
    {6, 400, "To release the gates and make Grimmhold passible again", ""},
    {7, 500, "Lilith has agreed to give you more information about your amulet", ""},
    {8, 500, "You have discovered that your amulet is actually a key.", ""},
    {9, 400, "Locate a 'prize' that the Goblin Gruzz has told you about.", ""},
    {11, 300,
     "Garrett, the drunk staying at the Owl's Roost Tavern in Aridell, has lost an antique "
     "sextant.",
     ""},
    {14, 150, "Leurik has agreed to give you a key to the crypt in Eversleep Cemetery", ""},
    {17, 150, "You found a note that says if you register under the name 'Foozgrumph'", ""},
    {18, 300, "You have agreed take a potion of Absolute Restoration to a sick man", ""},
    {19, 400, "You have agreed to take an incriminating note to the Captain of Darkford", ""},
    {20, 2000, "Your dying brother said you need to go to Shadowmirk", ""},
    {21, 1000, "A note you left for yourself says you must find your brother.", ""},
    {22, 300,
     "Mary, a stranded woman in the northern area of North Parish, has asked you to locate her "
     "husband.",
     ""},
    {23, 200, "You have learned of a chest in an abandoned house, deep in Tangletree Forest", ""},
    {24, 1000, "You have agreed to deliver an 70 pound crucible to Gunther", ""},
    {25, 1000, "Oolaseph, a talking tree in Northern Tangletree Forest", ""},
    {29, 5000, "Retrieve a Goblin Key from a giant named Omar in the Timberland Plains area.", ""},
    {45, 500, "You have offered to kill all of the Fungal Sludges in the Marshes of Boradan area",
     ""},
    {47, 1500,
     "A shadey character in Lonely Spirits Tavern in Blackwater has offered to pay you 500 gold "
     "to kill Lilith",
     ""},
    // U+2019 (typographic apostrophe), kept as its UTF-8 bytes.
    {49, 1000, "Retrieve the Giant Chieftain\xE2\x80\x99s skull from Camp Thorndike", ""},
    {52, 1500,
     "You have learned of a great bow hidden in Lorus of Eastleaf's tomb in Tangletree "
     "Ossuray.",
     ""},
    {55, 2500, "Recover all four Goblin Keys and use them to enter the Goblin Citadel.", ""},
    {56, 5000,
     "Take the Crux of Ages back to Bastion Spire through a portal in the Goblin Citadel.", ""},
    {58, 500,
     "Vezzar, the Magick Shop owner in Blackwater, has asked you to bring him back an acorn", ""},
    {59, 400,
     "A friendly Goblin in Whistling Cave said that a locked chest in the Goblin Citadel "
     "contains a powerful weapon.",
     ""},
    {61, 500,
     "You have found a letter that needs to be delivered to a woman named Penelope in "
     "Blackwater.",
     ""},
    {62, 1000, "Gunther, the smith in Blackwater, wants you to get his Divine Ore back", ""},
    {63, 500, "Krista, the tavern owner in Bordertown, has asked you to retrieve a locket", ""},
    {64, 400, "William, the Council Head of Blackwater, has asked you to investigate a rumor", ""},
    {65, 500, "You have offered to locate and bring 10 giant larvae to Hesham", ""},
    // An award without a journal text.
    {67, 2000, nullptr, nullptr},
};

}  // namespace

void Init_Text_Tables() {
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

  Quest_TX.fill(std::string());
  Quest_XP.fill(0);
  for (const TQuestEntry& q : Quest_Entries) {
    Quest_XP[q.Id] = q.XP;
    if (q.Opening) {
      std::string text = q.Opening;
      if (q.Rest && *q.Rest) text += std::string(" ") + q.Rest;
      Quest_TX[q.Id] = text;
    }
  }
}

int Find_Effect(const std::string& name) {
  for (int i = 1; i <= EFFECT_TOTAL; ++i) {
    if (!EFFECT_DESCRIPTION[i].empty() && EFFECT_DESCRIPTION[i] == name) return i;
  }
  return 0;
}
