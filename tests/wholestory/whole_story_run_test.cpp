// The story, played: the real program, headless, driven by mouse and keys alone (no
// console, nothing written into the game), from the cairn through Maddock's errand and
// the side errand found on the way. Each step starts from the saved game the step
// before it left, so a step holds only what the story has given by then, at the level
// a player has by then.
// The steps run in the order they stand here; CTest chains them the same way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/system.h"
#include "platform/input.h"
#include "support/story_player.h"
#include "wholestory/first_steps.h"
#include "support/test_support.h"
#include "world/geometry.h"
#include "world/mapfile.h"

namespace whole_story_run_test {

namespace fs = std::filesystem;

namespace {

using namespace first_steps;

constexpr int kGarrett = 56;  // at the Owl's Roost in Aridell

// The first steps: the kit from the coffer by the cairn, and Maddock in Aridell, who
// sends the player for the amulet.
TEST(WholeStory, Arrival) {
  const auto r = qtest::Play_Story(
      {.Name = "Arrival", .Premade = "fighter", .SaveTo = Saves("Arrival")},
      Arrival);
  Expect_Played(r);
}

// The crypt key: Leurik asks for whiskey, found in the old watchtower's rubble.
TEST(WholeStory, Whiskey) {
  const auto r = qtest::Play_Story(
      {.Name = "Whiskey", .LoadFrom = From("Arrival"), .SaveTo = Saves("Whiskey")},
      Whiskey);
  Expect_Played(r);
}

// The amulet from Adler Keldam's casket in the crypt, rested before going down.
TEST(WholeStory, Amulet) {
  const auto r = qtest::Play_Story(
      {.Name = "Amulet", .LoadFrom = From("Whiskey"), .SaveTo = Saves("Amulet")},
      Amulet);
  Expect_Played(r);
}

// The sextant found with the whiskey goes back to Garrett at the Owl's Roost.
TEST(WholeStory, Sextant) {
  const auto r = qtest::Play_Story(
      {.Name = "Sextant", .LoadFrom = From("Amulet"), .SaveTo = Saves("Sextant")},
      [](qtest::TStoryPlayer& p) {
        p.Talk(kGarrett, {"Here is your sextant", "What happened to your sextant", "I will find it"});
        if (p.Quest(11) != 9) p.Fail("Garrett did not take his sextant back");
        p.Quick_Save();
        p.Fact("level", std::to_string(Player->Current_Level));
      });
  Expect_Played(r);
}

// ---------------------------------------------------------------- the amulet read
// Grimmhold's gate, Lilith in Tangletree, the Hive Queen's stinger, and the amulet made
// a passkey.

constexpr int kPorter = 57;
constexpr int kGatekeeper = 62;
constexpr int kGatehouseLever = Cell(9, 19);

// Map 34, Tangletree Forest.
constexpr int kLilith = 59;

// Map 43, the Loneloft Highlands.
constexpr int kHiveQueen = 13;
constexpr int kHiveMouth = Cell(50, 113);

// The bands along the map's sides that lead onto the next map.
bool West_Edge(int cell) {
  return cell % 100 < 2;
}
bool North_Edge(int cell) {
  return cell / 100 < 4;
}
bool South_Edge(int cell) {
  return cell / 100 > 196;
}

// The level, the hit points, the gold and the potions at a step's end, for the log.
void Tally(qtest::TStoryPlayer& p) {
  p.Fact("level", std::to_string(Player->Current_Level));
  std::string carried = "hp " + std::to_string(Player->Current_HP) + "/" +
                        std::to_string(Player->MAX_HP) + ", gold " + std::to_string(Player->Gold);
  for (const char* potion : {"Healing Elixir I", "Healing Elixir II", "Detox Serum"})
    carried += std::string(", ") + potion + " x" + std::to_string(p.Count(potion));
  p.Fact("carried", carried);
  p.Fact("stats", "to-hit " + std::to_string(Player->NET_ToHit) + ", armour " +
                      std::to_string(Player->NET_AR) + ", damage " +
                      std::to_string(Player->Base_Damage) + "+" +
                      std::to_string(Player->Bonus_Damage) + ", dodge " +
                      std::to_string(Player->NET_SKILL[SKILL_DODGE]));
}

void Expect_Tallied(const qtest::TStoryResult& r) {
  Expect_Played(r);
  std::printf("%s\n%s\n", r.First("carried").c_str(), r.First("stats").c_str());
  for (const char* k : {"bought", "drank", "fought"}) {
    const auto it = r.Facts.find(k);
    if (it == r.Facts.end()) continue;
    for (const std::string& v : it->second) std::printf("%s: %s\n", k, v.c_str());
  }
}

// Grimmhold's jammed gate. The sword from the coffer goes into the hand, Garrett's gold
// buys a serum against the gatehouse's Noximanders and elixirs at the Owl's Roost, then
// the Gatekeeper's key, and the lever by day.
TEST(WholeStory, Grimmhold) {
  const auto r = qtest::Play_Story(
      {.Name = "Grimmhold", .LoadFrom = From("Sextant"), .SaveTo = Saves("Grimmhold")},
      [](qtest::TStoryPlayer& p) {
        p.Wield("Iron Short Sword");
        p.Buy(kPorter, "What do you have for sale?",
              {{"Detox Serum", 1}, {"Healing Elixir I", 1}, {"Detox Serum", 1},
               {"Healing Elixir I", 1}});
        if (!p.Carries("Detox Serum")) p.Fail("bought no Detox Serum");
        p.Talk(kGatekeeper, {"Give me the key", "Why is the gate stuck"});
        if (!p.Carries("Gate Key")) p.Fail("the Gatekeeper gave no key");
        p.Wait_For_Day();
        p.Use_Object(kGatehouseLever, "the gatehouse lever");
        if (p.Quest(6) != 9) p.Fail("the lever did not open the gate");
        p.Fight(6);
        p.Rest();
        p.Quick_Save();
        Tally(p);
      });
  Expect_Tallied(r);
}

// West through the gate into Tangletree, to Lilith at the heart of the wood.
TEST(WholeStory, Lilith) {
  const auto r = qtest::Play_Story(
      {.Name = "Lilith", .LoadFrom = From("Grimmhold"), .SaveTo = Saves("Lilith")},
      [](qtest::TStoryPlayer& p) {
        p.Walk_Off(West_Edge, "34", "west through Grimmhold's gate");
        p.Talk(kLilith, {"read this amulet"});
        if (p.Quest(3) != 9 || p.Quest(7) < 1) p.Fail("Lilith did not read the amulet");
        p.Quick_Save();
        Tally(p);
      });
  Expect_Tallied(r);
}

// North by day past the northern woods into the Loneloft Highlands, into the Hive, and
// the Queen's stinger.
TEST(WholeStory, Hive) {
  const auto r = qtest::Play_Story(
      {.Name = "Hive", .LoadFrom = From("Lilith"), .SaveTo = Saves("Hive")},
      [](qtest::TStoryPlayer& p) {
        p.Wait_For_Day();
        p.Walk_Off(North_Edge, "43", "north to the Loneloft Highlands");
        p.Walk_To(kHiveMouth, 1, "to the Hive's mouth");
        p.Wait_For_Day();
        const EntityPtr queen = p.Creature(kHiveQueen);
        if (!queen) p.Fail("no Hive Queen");
        p.Walk_To(queen->Tile, 1, "to the Hive Queen");
        int where = queen->Tile;
        while (const EntityPtr q = p.Creature(kHiveQueen)) {
          where = q->Tile;
          p.Fight(4);
          if (p.Creature(kHiveQueen)) p.Walk_To(q->Tile, 1, "after the Hive Queen");
        }
        if (!p.Carries("Hive Queen Stinger")) {
          p.Use_Object(where, "the Hive Queen's remains");
          p.Take_All();
        }
        if (!p.Carries("Hive Queen Stinger")) p.Fail("no stinger from the Hive Queen");
        p.Rest();
        p.Quick_Save();
        Tally(p);
      });
  Expect_Tallied(r);
}

// Back south to Lilith with the stinger: the amulet is a passkey.
TEST(WholeStory, Passkey) {
  const auto r = qtest::Play_Story(
      {.Name = "Passkey", .LoadFrom = From("Hive"), .SaveTo = Saves("Passkey")},
      [](qtest::TStoryPlayer& p) {
        p.Walk_Off(South_Edge, "34", "south to Tangletree");
        p.Talk(kLilith, {"stinger of the Hive Queen"});
        if (p.Quest(7) != 9 || p.Quest(8) < 1) p.Fail("Lilith did not read the passkey");
        if (!p.Carries("Amulet Passkey 15")) p.Fail("the amulet was not renamed");
        p.Quick_Save();
        Tally(p);
      });
  Expect_Tallied(r);
}

// ---- from the passkey to Rerizuva
// North with the passkey to the Vault of Rerizuva: the Gold key and Larrus's note. Kept
// in a namespace of its own so that its helpers stand apart from the other sections'.
namespace to_rerizuva {

// The Wayfarer's Stones of Aridell (map 35) and Bordertown (map 14).
constexpr int kAridellStone = Cell(72, 40);
constexpr int kBordertownStone = Cell(42, 120);

// Map 35: the Grimm Road east of Grimmhold.
constexpr int kGrimmRoad = Cell(32, 31);

// Map 51, the Upper City of Rerizuva.
constexpr int kVaultMaster = 68;

// The bands along the map's sides that lead onto the next map.
bool East_Edge(int cell) {
  return cell % 100 > 97;
}
bool North_Edge(int cell) {
  return cell / 100 < 4;
}

// Where a step went and what it fought, for the log.
void Expect_Keys_Played(const qtest::TStoryResult& r) {
  Expect_Played(r);
  for (const char* k :
       {"reached", "fought", "drank", "rest_refused", "levelled", "bought", "hp", "carried"}) {
    const auto it = r.Facts.find(k);
    if (it == r.Facts.end()) continue;
    for (const std::string& v : it->second) std::printf("%s: %s\n", k, v.c_str());
  }
}

// Onto the map `key` by the cells `exit` accepts, noting the frame of the arrival.
void Cross(qtest::TStoryPlayer& p, const std::function<bool(int)>& exit, const std::string& key,
           const std::string& where) {
  p.Walk_Off(exit, key, where);
  p.Fact("reached", key + " at frame " + std::to_string(p.Frame()));
}

// East out of Tangletree by Grimmhold's open gate into the Vale.
TEST(WholeStory, EastGate) {
  const auto r = qtest::Play_Story(
      {.Name = "EastGate", .LoadFrom = From("Passkey"), .SaveTo = Saves("EastGate")},
      [](qtest::TStoryPlayer& p) {
        // The sword from the warden's coffer, taken up if the hand is still empty; the
        // wood's wanderers are not met half blind in the dark.
        p.Wield("Iron Short Sword");
        p.Wait_For_Day();
        Cross(p, East_Edge, "35", "east through Grimmhold's gate");
        // Out of the fort onto the Grimm Road, away from the band that leads back west
        // and from the Gatekeeper, to camp.
        p.Walk_To(kGrimmRoad, 1, "onto the Grimm Road");
        p.Rest();
        p.Quick_Save();
        Tally(p);
      });
  Expect_Keys_Played(r);
}

// Down the Grimm Road to Aridell: elixirs from Porter's store with Garrett's gold, and
// the Wayfarer's Stone woken for the way back.
TEST(WholeStory, Vale) {
  const auto r = qtest::Play_Story(
      {.Name = "Vale", .LoadFrom = From("EastGate"), .SaveTo = Saves("Vale")},
      [](qtest::TStoryPlayer& p) {
        p.Buy(kPorter, "What do you have for sale", {{"Healing Elixir I", 2}});
        p.Use_Object(kAridellStone, "Aridell's Wayfarer's Stone");
        if (!(Sys.QuickTravel & (1 << 1))) p.Fail("Aridell's stone did not wake");
        p.Quick_Save();
        Tally(p);
      });
  Expect_Keys_Played(r);
}

// North up the Vale's road to Bordertown and its Wayfarer's Stone.
TEST(WholeStory, Bordertown) {
  const auto r = qtest::Play_Story(
      {.Name = "Bordertown", .LoadFrom = From("Vale"), .SaveTo = Saves("Bordertown")},
      [](qtest::TStoryPlayer& p) {
        Cross(p, North_Edge, "14", "north up the Vale's road to Bordertown");
        p.Use_Object(kBordertownStone, "Bordertown's Wayfarer's Stone");
        if (!(Sys.QuickTravel & (1 << 2))) p.Fail("Bordertown's stone did not wake");
        p.Rest();
        p.Quick_Save();
        Tally(p);
      });
  Expect_Keys_Played(r);
}

// Out of Bordertown by the north road to the Southern Gate of Rerizuva.
TEST(WholeStory, NorthRoad) {
  const auto r = qtest::Play_Story(
      {.Name = "NorthRoad", .LoadFrom = From("Bordertown"), .SaveTo = Saves("NorthRoad")},
      [](qtest::TStoryPlayer& p) {
        Cross(p, North_Edge, "52", "north up the road to Rerizuva");
        p.Quick_Save();
        Tally(p);
      });
  Expect_Keys_Played(r);
}

// Up the Lower City's street to the Lantern Arch and the Upper City.
TEST(WholeStory, LowerCity) {
  const auto r = qtest::Play_Story(
      {.Name = "LowerCity", .LoadFrom = From("NorthRoad"), .SaveTo = Saves("LowerCity")},
      [](qtest::TStoryPlayer& p) {
        Cross(p, North_Edge, "51", "north through the Lantern Arch");
        p.Quick_Save();
        Tally(p);
      });
  Expect_Keys_Played(r);
}

// The Vault of Rerizuva: the Vault Master opens deposit 15 for the passkey; the
// bloodstained note in it, read from the backpack.
TEST(WholeStory, Rerizuva) {
  const auto r = qtest::Play_Story(
      {.Name = "Rerizuva", .LoadFrom = From("LowerCity"), .SaveTo = Saves("Rerizuva")},
      [](qtest::TStoryPlayer& p) {
        p.Talk(kVaultMaster, {"This amulet is a key", "Can this amulet open a deposit"});
        if (p.Quest(8) != 9 || p.Quest(55) < 1) p.Fail("the Vault Master opened no deposit");
        if (!p.Carries("Gold Goblin Key")) p.Fail("no Gold Goblin Key from the deposit");
        p.Use_Item("Bloodstained Note");
        if (p.Quest(29) < 1) p.Fail("the bloodstained note opened no quest");
        p.Quick_Save();
        Tally(p);
      });
  Expect_Keys_Played(r);
}

}  // namespace to_rerizuva

}  // namespace

}  // namespace whole_story_run_test
