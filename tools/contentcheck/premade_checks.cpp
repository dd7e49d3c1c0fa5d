// Pre-made characters: each file loads through the game's loader and is a character
// the creator could have made, able to use its class's start kit.
#include <filesystem>

#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "tools/contentcheck/report.h"

namespace cc {

namespace {

struct TPremade {
  const char* file;
  const char* cls;
  int classSkill;
  int kitAttribute;  // attribute the kit's scroll needs at 10, 0 none
};
const TPremade kPremades[] = {
    {"fighter", "Fighter", SKILL_WEAPON_SWORD, 0},
    {"rogue", "Rogue", SKILL_PICK_LOCKS, 0},
    {"magick", "Magick User", SKILL_ARCANE_ELEMENTAL, 5},
    {"healer", "Healer", SKILL_ARCANE_DIVINATION, 6},
    {"ranger", "Ranger", SKILL_WEAPON_BOW, 0},
};

struct TOrigin {
  const char* name;
  int attribute[2], bonus[2];
};
const TOrigin kOrigins[] = {
    {"Nor'lander", {3, 8}, {2, 1}}, {"Barrean", {4, 1}, {2, 1}}, {"Rifter", {7, 6}, {2, 1}},
    {"Therish", {8, 2}, {2, 1}},    {"Kessian", {6, 5}, {2, 1}},
};
const char* const kAxioms[] = {"Atheistic", "Druidic", "Virtuous", "Nefarious", "Agnostic"};

constexpr int kCreationPoints = 15;
constexpr int kSkillPoints = 20;

}  // namespace

void Check_Premades(const std::string& workDir, TReport& report) {
  for (const TPremade& pm : kPremades) {
    const std::string path = workDir + "/data/" + pm.file;
    const std::string file = std::string("data/") + pm.file;
    auto fail = [&](const std::string& rule) { report.Fail(file, 0, rule); };
    if (!std::filesystem::exists(path)) {
      fail("missing");
      continue;
    }
    Player = TEntity::New();
    Init_Player_Inventory();
    std::string error;
    if (Player->Load(path, &error) != 0) {
      fail("does not load: " + error);
      continue;
    }
    const TEntity& p = *Player;
    if (p.Class != pm.cls) fail("class \"" + p.Class + "\", \"" + pm.cls + "\" wanted");
    const TOrigin* origin = nullptr;
    for (const TOrigin& o : kOrigins)
      if (p.Origin == o.name) origin = &o;
    if (!origin) fail("origin \"" + p.Origin + "\" is not one of the five");
    bool axiom = false;
    for (const char* a : kAxioms) axiom |= p.Axiom == a;
    if (!axiom) fail("axiom \"" + p.Axiom + "\" is not one of the five");
    if (p.Name.empty()) fail("no name");
    if (p.Portrait < 0 || p.Portrait > 6)
      fail("portrait " + std::to_string(p.Portrait) + " is not 0-6");

    // Attributes: a roll of 7-14 each, the origin bonus, and all 15 points spent.
    if (origin) {
      int above = 0, low = 0, high = 0;
      for (int i = 1; i <= 8; ++i) {
        int base = p.ATTRIBUTE[i];
        for (int k = 0; k < 2; ++k)
          if (origin->attribute[k] == i) base -= origin->bonus[k];
        if (base < 7)
          fail("attribute " + std::to_string(i) + " is below a roll of 7 with its bonus");
        above += base;
        low += std::max(0, base - 14);  // points that must have been spent on it
        high += std::max(0, base - 7);  // points that could have been spent on it
      }
      if (low > kCreationPoints || high < kCreationPoints)
        fail("attributes cannot come from a roll of 7-14 plus the origin bonus plus 15 points");
      (void)above;
    }

    // Skills: the class level is free, a new skill costs 3, each further level 1, at
    // most 5 levels bought per skill, exactly 20 points in all.
    int spent = 0;
    for (int s = 1; s <= SKILL_TOTAL; ++s) {
      const int level = p.SKILL[s];
      if (level < 0) fail("skill " + std::to_string(s) + " is negative");
      if (level <= 0) continue;
      const int bought = s == pm.classSkill ? level - 1 : level;
      spent += s == pm.classSkill ? level - 1 : 3 + level - 1;
      if (bought > 5) fail("skill " + Skill_Name[s] + " has more than 5 bought levels");
    }
    if (p.SKILL[pm.classSkill] < 1)
      fail("the class skill " + Skill_Name[pm.classSkill] + " is missing");
    if (spent != kSkillPoints)
      fail("skills cost " + std::to_string(spent) + " points, " + std::to_string(kSkillPoints) +
           " wanted");

    if (p.GROSS_HP != 2 * p.ATTRIBUTE[3] + p.ATTRIBUTE[1])
      fail("hit points " + std::to_string(p.GROSS_HP) + " are not 2 x Endurance + Strength");
    if (p.GROSS_MP != 2 * p.ATTRIBUTE[7] + p.ATTRIBUTE[5])
      fail("mana points " + std::to_string(p.GROSS_MP) + " are not 2 x Perception + Intelligence");
    if (p.Current_XP != 0 || p.Current_Level != 1) fail("must start with no experience at level 1");
    if (pm.kitAttribute && p.ATTRIBUTE[pm.kitAttribute] < 10)
      fail("the start scroll needs attribute " + std::to_string(pm.kitAttribute) + " of 10");
    for (int s = 0; s < SPELL_SLOTS; ++s)
      if (p.Spell[s]) {
        fail("must know no spell");
        break;
      }

    // Slots: 0 and 70 hold nothing; each equipment slot only its own category.
    for (int slot : {0, 70})
      if (Player_Inventory[slot] && !Player_Inventory[slot]->Description.empty())
        fail("slot " + std::to_string(slot) + " must be empty");
    for (int k = 1; k <= EQUIP_SLOT_TOTAL; ++k) {
      const ItemPtr& it = Player_Inventory[SLOT_QUIVER + k - 1];
      if (it && !it->Description.empty() && it->Item_Category != Accepted_Item[k])
        fail("slot " + std::to_string(SLOT_QUIVER + k - 1) + " holds \"" + it->Description +
             "\", which it does not take");
    }
  }
  Player.reset();
  Init_Player_Inventory();
}

}  // namespace cc
