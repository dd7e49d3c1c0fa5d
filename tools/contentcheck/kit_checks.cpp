// Start kits: the weakest character the editor can make for a class can use every item
// of its kit, wearing what the start chest offers beside it, and finds a weapon there.
// The weakest has every die at 7, an origin and its 15 points that add nothing to what
// the kit asks, and only the free level of its class skill.
#include <filesystem>
#include <set>

#include "core/text_tables.h"
#include "creatures/spells.h"
#include "items/class_kit.h"
#include "items/item_sheet.h"
#include "tools/contentcheck/report.h"
#include "ui/char_editor.h"
#include "world/tile.h"

namespace cc {

namespace {

constexpr int kKitChest = 17332;
constexpr int kLowestRoll = 7;
const char* const kAttributeNames[] = {"",          "Strength",   "Dexterity",
                                       "Endurance", "Speed",      "Intelligence",
                                       "Wisdom",    "Perception", "Concentration"};

const TItem* Sheet_Row(const std::string& name) {
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r)
    if (Master_Item[r] && Master_Item[r]->Description == name) return Master_Item[r].get();
  return nullptr;
}

// What a kit item asks of its user: an attribute or a skill at a level.
struct TNeed {
  bool skill;  // a skill number, else an attribute number
  int which, level;
};

std::vector<TNeed> Needs_Of(const TItem& it, std::string& why) {
  std::vector<TNeed> needs;
  if (it.Item_Category == IC_SCROLL) {
    const std::string spell = it.Description.size() > 10 ? it.Description.substr(10) : "";
    const TSpell* s = nullptr;
    for (const SpellPtr& p : Master_Spell)
      if (p && p->Name == spell) {
        s = p.get();
        break;
      }
    if (!s) {
      why = "names no spell";
      return needs;
    }
    const bool divination = s->Realm == REALM_DIVINATION;
    needs.push_back(
        {true, divination ? SKILL_ARCANE_DIVINATION : SKILL_ARCANE_ELEMENTAL, s->Skill_Req(1)});
    needs.push_back({false, divination ? 6 : 5, s->Scroll_Attribute()});
  } else if (it.Item_Category == IC_LOCKPICK) {
    needs.push_back({true, SKILL_PICK_LOCKS, 1});
  } else if (it.Skill_Req >= 1 && it.Skill_Req <= SKILL_TOTAL) {
    needs.push_back({true, it.Skill_Req, 1});
  }
  return needs;
}

// The most the worn items can add to one attribute or skill: each equipment slot that
// changes it takes the best of the items it accepts, and no item is worn twice.
int Worn_Bonus(const std::vector<const TItem*>& wearable, const TNeed& need) {
  std::set<const TItem*> worn;
  int bonus = 0;
  for (int k = SLOT_HELM - SLOT_QUIVER + 1; k <= SLOT_BOOTS - SLOT_QUIVER + 1; ++k) {
    const TItem* best = nullptr;
    int most = 0;
    for (const TItem* it : wearable) {
      if (worn.count(it) || it->Item_Category != Accepted_Item[k]) continue;
      const int add = need.skill ? (it->Skill_Effected == need.which ? it->Skill_Mod : 0)
                                 : (it->Attribute_Effected == need.which ? it->Attribute_Mod : 0);
      if (add > most) most = add, best = it;
    }
    if (best) worn.insert(best), bonus += most;
  }
  return bonus;
}

}  // namespace

void Check_Kits(const std::string& workDir, const std::vector<TMapFile>& maps, TReport& report) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path world = fs::weakly_canonical(fs::path(workDir) / "data", ec);
  const TMapFile* start = nullptr;
  for (const TMapFile& m : maps)
    if (m.key == "35" && fs::weakly_canonical(fs::path(m.path).parent_path(), ec) == world)
      start = &m;
  if (!start) return;  // the world's own check names the missing map
  const TTInfo* chest = nullptr;
  for (const TTInfoPtr& r : start->data.Records)
    if (r && r->Tile == kKitChest) chest = r.get();
  // The chest's own items, but for the two the kit overwrites.
  std::vector<const TItem*> chestItems;
  if (chest)
    for (int i = 0; i < int(chest->Item.size()); ++i)
      if (i != 5 && i != 6 && chest->Item[i] && !chest->Item[i]->Description.empty())
        if (const TItem* it = Sheet_Row(chest->Item[i]->Description)) chestItems.push_back(it);

  for (const TClassKit& kit : Class_Kits) {
    std::vector<const TItem*> wearable = chestItems;
    std::vector<const TItem*> items;
    for (const TKitItem* k : {&kit.Item5, &kit.Item6}) {
      if (!*k->Name) continue;
      const TItem* it = Sheet_Row(k->Name);
      if (!it) continue;  // the sheet's check names a missing kit row
      items.push_back(it);
      wearable.push_back(it);
    }
    // A character of any class needs a weapon to strike with: bare hands are hurt by
    // every blow at a chest or a door, and the first foes wait behind one.
    bool weapon = false;
    for (const TItem* it : wearable) weapon = weapon || it->Item_Category == IC_WEAPON;
    if (!weapon)
      report.Fail(start->path, 0,
                  "cell 17332: the start chest holds no weapon for the " + std::string(kit.Class));
    const int classSkill = Class_Skill(kit.Class);
    for (const TItem* it : items) {
      std::string why;
      const std::vector<TNeed> needs = Needs_Of(*it, why);
      if (!why.empty())
        report.Fail(start->path, 0,
                    "cell 17332: the " + std::string(kit.Class) + "'s kit item \"" +
                        it->Description + "\" " + why);
      for (const TNeed& n : needs) {
        const int base = n.skill ? (n.which == classSkill ? 1 : 0) : kLowestRoll;
        const int has = base + Worn_Bonus(wearable, n);
        if (has >= n.level) continue;
        const std::string what = n.skill ? Skill_Name[n.which] : kAttributeNames[n.which];
        report.Fail(start->path, 0,
                    "cell 17332: the weakest " + std::string(kit.Class) + " cannot use \"" +
                        it->Description + "\": " + what + " " + std::to_string(has) +
                        " with what the start chest holds, " + std::to_string(n.level) + " wanted");
      }
    }
  }
}

}  // namespace cc
