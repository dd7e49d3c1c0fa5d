// Experience, levels, rank and class titles.
#include <algorithm>
#include <array>
#include <limits>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "ui/messages.h"
#include "view/assets.h"

namespace {

struct TLevelRow {
  int xp;
  const char* title;
};

// Experience needed for levels 1..21 and their rank titles; entry 0 unused.
constexpr std::array<TLevelRow, LEVEL_TOP + 1> kLevels = {{
    {0, ""},
    {0, "Layman"},
    {1000, "Greenhorn"},
    {2000, "Neophyte"},
    {3500, "Initiate"},
    {5000, "Apprentice"},
    {7000, "Senior Apprentice"},
    {11000, "Yeoman"},
    {15000, "Artisan Initiate"},
    {20000, "Artisan"},
    {30000, "Senior Artisan"},
    {40000, "Journeyman"},
    {50000, "Senior Journeyman"},
    {60000, "Headmaster Journeyman"},
    {70000, "Adept"},
    {80000, "Adept Authority"},
    {90000, "Expert"},
    {100000, "Specialist"},
    {120000, "Master"},
    {140000, "Grandmaster"},
    {160000, "Archmaster"},
    {180000, "Supreme Archmaster"},
}};

constexpr int kTopBound = 200000;  // upper bound of the last level

// Class titles by axiom value (0, 5, .. 20) plus class value (1..5); entry 0 unused.
constexpr std::array<const char*, 26> kClassTitles = {
    "",           "Mercenary",  "Bard",      "Sawbones", "Illusionist", "Naturalist",  "Preserver",
    "Shadowlark", "True Druid", "Conjuror",  "Guardian", "Paladin",     "Rebel",       "Cleric",
    "Mage",       "Shepherd",   "Berserker", "Assassin", "Warlock",     "Necromancer", "Blighter",
    "Barbarian",  "Thief",      "Theurgist", "Mystic",   "Vanquisher"};

}  // namespace

int TEntity::Experience_Levels(int level) const {
  if (level < 1 || level > LEVEL_TOP) return 0;
  return kLevels[level].xp;
}

int TEntity::Level() {
  int level = 0;
  for (int l = LEVEL_TOP; l >= 1; --l) {
    const int bound = l == LEVEL_TOP ? kTopBound : kLevels[l + 1].xp;
    if (Current_XP < bound) {
      level = l;
      Level_Title = kLevels[l].title;
    }
  }
  // Guard: experience at or above the last bound found no level and gave 0, which the
  // level-up screen would copy and the experience bar would divide by; such a
  // character holds the top level.
  if (level == 0) {
    level = LEVEL_TOP;
    Level_Title = kLevels[LEVEL_TOP].title;
  }
  return level;
}

int TEntity::Gain_Experience(int points) {
  // Guard: experience read from a character file may lie at the edge of the int range,
  // where adding would overflow, and a loss could carry it below what a character file
  // may hold, so the next save would not load; the total stops at those bounds instead.
  const long long total = static_cast<long long>(Current_XP) + points;
  Current_XP = static_cast<int>(std::clamp<long long>(total, -static_cast<long long>(GOLD_LIMIT),
                                                      std::numeric_limits<int>::max()));
  // Guard: a "+" before a negative award read "+-5 experience points.", a gain of a
  // loss; a loss shows its minus sign alone.
  Add_Message((points < 0 ? "" : "+") + std::to_string(points) + " experience points.", MSG_GREEN);
  if (Current_Level < Level() && Sys.Level_Notify == 0) {
    SFX("SFX_Level");
    Add_Message("LEVEL UP! Click the flashing level icon to advance your level.", MSG_WHITE);
    LowAlphaFlare[8] = 1.0f;
    Sys.Level_Notify = 1;
  }
  return 0;
}

std::string TEntity::Class_Title() const {
  if (Sys.Quest[60] == 16) return "Destroyer";
  if (Axiom.empty() || Class.empty()) return "";
  int n = 0;
  if (Axiom == "Druidic")
    n = 5;
  else if (Axiom == "Virtuous")
    n = 10;
  else if (Axiom == "Nefarious")
    n = 15;
  else if (Axiom == "Agnostic")
    n = 20;
  if (Class == "Fighter")
    n += 1;
  else if (Class == "Rogue")
    n += 2;
  else if (Class == "Healer")
    n += 3;
  else if (Class == "Magick User")
    n += 4;
  else if (Class == "Ranger")
    n += 5;
  if (n < 1 || n > 25) return "";
  return kClassTitles[n];
}
