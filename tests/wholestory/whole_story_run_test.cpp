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
#include <functional>
#include <string>

#include "core/system.h"
#include "items/inventory.h"
#include "platform/input.h"
#include "support/story_player.h"
#include "support/test_support.h"
#include "world/geometry.h"
#include "world/mapfile.h"

namespace whole_story_run_test {

namespace fs = std::filesystem;

namespace {

// Cells are column + 100 x row.
constexpr int Cell(int column, int row) {
  return column + 100 * row;
}

// Map 35, the Vale of Aridell.
constexpr int kKitCoffer = Cell(32, 173);
constexpr int kMaddock = 51, kLeurik = 67;
constexpr int kWatchtowerRubble = Cell(44, 146);
constexpr int kCasket = Cell(56, 106);
constexpr int kCemeteryGate = Cell(50, 128);
constexpr int kGarrett = 56;

std::string Saves(const std::string& step) {
  return qtest::BinaryDir() + "/whole-story-saves/" + step;
}

// The saved game a step starts from; the step before must have run.
std::string From(const std::string& step) {
  const std::string dir = Saves(step);
  if (!fs::exists(dir)) ADD_FAILURE() << "no saved game from the step " << step << " (run it first)";
  return dir;
}

void Expect_Played(const qtest::TStoryResult& r) {
  ASSERT_EQ(r.Failure, "") << r.All();
  ::testing::Test::RecordProperty("frames", r.First("frames"));
  if (std::getenv("STORY_VERBOSE")) std::printf("%s", r.All().c_str());
  std::printf("frames: %s, level %s\n", r.First("frames").c_str(), r.First("level").c_str());
}

// The first steps: the kit from the coffer by the cairn, and Maddock in Aridell, who
// sends the player for the amulet.
TEST(WholeStory, Arrival) {
  const auto r = qtest::Play_Story(
      {.Name = "Arrival", .Premade = "fighter", .SaveTo = Saves("Arrival")},
      [](qtest::TStoryPlayer& p) {
        p.Use_Object(kKitCoffer, "the warden's coffer");
        p.Take_All();
        p.Talk(kMaddock, {"note"});
        if (p.Quest(2) < 1) p.Fail("Maddock gave no errand");
        p.Quick_Save();
      });
  Expect_Played(r);
}

// The crypt key: Leurik asks for whiskey, found in the old watchtower's rubble.
TEST(WholeStory, Whiskey) {
  const auto r = qtest::Play_Story(
      {.Name = "Whiskey", .LoadFrom = From("Arrival"), .SaveTo = Saves("Whiskey")},
      [](qtest::TStoryPlayer& p) {
        p.Talk(kLeurik, {"Here is your whiskey", "need the key", "bring you some whiskey"});
        if (p.Quest(14) < 1) p.Fail("Leurik asked for no whiskey");
        p.Use_Object(kWatchtowerRubble, "the watchtower's rubble");
        p.Take_All();
        if (!p.Carries("Bottle of Whiskey")) p.Fail("no whiskey in the watchtower");
        p.Talk(kLeurik, {"Here is your whiskey"});
        if (!p.Carries("Crypt Key")) p.Fail("Leurik gave no key");
        p.Quick_Save();
      });
  Expect_Played(r);
}

// The amulet from Adler Keldam's casket in the crypt, rested before going down.
TEST(WholeStory, Amulet) {
  const auto r = qtest::Play_Story(
      {.Name = "Amulet", .LoadFrom = From("Whiskey"), .SaveTo = Saves("Amulet")},
      [](qtest::TStoryPlayer& p) {
        p.Use_Object(kCasket, "Adler Keldam's casket");
        p.Take_All();
        if (p.Quest(2) != 9 || p.Quest(3) < 1) p.Fail("the amulet did not finish the errand");
        // Out of the crypt and the cemetery before camping and saving.
        p.Walk_To(kCemeteryGate, 1, "out of the cemetery");
        p.Rest();
        p.Quick_Save();
        p.Fact("level", std::to_string(Player->Current_Level));
      });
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

// ---- the lead's steps from Grimmhold to the passkey (Grimmhold, Lilith, Hive, Passkey)

// ---- from the passkey to Rerizuva
// North with the passkey to the Vault of Rerizuva: the Gold key and Larrus's note. Kept
// in a namespace of its own so that its helpers stand apart from the other sections'.
namespace to_rerizuva {

// The Wayfarer's Stones of Aridell (map 35) and Bordertown (map 14).
constexpr int kAridellStone = Cell(72, 40);
constexpr int kBordertownStone = Cell(42, 120);

// Map 35: the Grimm Road east of Grimmhold.
constexpr int kGrimmRoad = Cell(32, 31);

// Porter, who keeps the general store in Aridell.
constexpr int kPorter = 57;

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

// The character at the end of a step, for the lead to read the chain's progress by.
void Note_State(qtest::TStoryPlayer& p) {
  p.Fact("level", std::to_string(Player->Current_Level));
  p.Fact("hp", std::to_string(Player->Current_HP) + "/" + std::to_string(Player->MAX_HP) +
                   ", " + std::to_string(Player->Current_XP) + " xp, " +
                   std::to_string(Player->Gold) + " gold");
  std::string carried;
  for (int s = 1; s < INVENTORY_SLOTS; ++s) {
    const ItemPtr& i = Player_Inventory[s];
    if (!i || i->Description.empty()) continue;
    carried += (carried.empty() ? "" : ", ") + i->Description;
    if (i->Quantity > 1) carried += " x" + std::to_string(i->Quantity);
  }
  p.Fact("carried", carried);
}

// East out of Tangletree by Grimmhold's open gate into the Vale.
TEST(WholeStory, EastGate) {
  const auto r = qtest::Play_Story(
      {.Name = "EastGate", .LoadFrom = From("Passkey"), .SaveTo = Saves("EastGate")},
      [](qtest::TStoryPlayer& p) {
        // The sword from the warden's coffer, taken up if the hand is still empty; the
        // wood's wanderers are not met half blind in the dark.
        p.Wield("Iron Short Sword");
        p.Rest_Until_Day();
        Cross(p, East_Edge, "35", "east through Grimmhold's gate");
        // Out of the fort onto the Grimm Road, away from the band that leads back west
        // and from the Gatekeeper, to camp.
        p.Walk_To(kGrimmRoad, 1, "onto the Grimm Road");
        p.Rest();
        p.Quick_Save();
        Note_State(p);
      });
  Expect_Keys_Played(r);
}

// Down the Grimm Road to Aridell: elixirs from Porter's store with Garrett's gold, and
// the Wayfarer's Stone woken for the way back.
TEST(WholeStory, Vale) {
  const auto r = qtest::Play_Story(
      {.Name = "Vale", .LoadFrom = From("EastGate"), .SaveTo = Saves("Vale")},
      [](qtest::TStoryPlayer& p) {
        p.Buy_From(kPorter, "What do you have for sale", "Healing Elixir I", 2);
        p.Use_Object(kAridellStone, "Aridell's Wayfarer's Stone");
        if (!(Sys.QuickTravel & (1 << 1))) p.Fail("Aridell's stone did not wake");
        p.Quick_Save();
        Note_State(p);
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
        Note_State(p);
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
        Note_State(p);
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
        Note_State(p);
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
        Note_State(p);
      });
  Expect_Keys_Played(r);
}

}  // namespace to_rerizuva

}  // namespace

}  // namespace whole_story_run_test
