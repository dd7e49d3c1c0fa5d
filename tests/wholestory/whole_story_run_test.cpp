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
#include "items/inventory.h"
#include "items/item.h"
#include "platform/input.h"
#include "script/dialogue.h"
#include "support/story_player.h"
#include "support/test_support.h"
#include "ui/windows.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"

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

// ---- Grimmhold to the passkey (Grimmhold, Lilith, Hive, Passkey)

// ---- the east gate to Rerizuva (EastGate, Vale, Bordertown, NorthRoad, LowerCity, Rerizuva)

// ---- Rerizuva to the four keys (..., FourKeys)

// ---- the endings
// From the four Goblin Keys to each of the three endings.
// (In a namespace of its own, so that its helpers meet no others of the same name.)
namespace endings {

// Map 44, the Ossuary: the Four-Lock Stone before the Citadel's gate, and the gate.
constexpr int kFourLockStone = Cell(73, 52);
constexpr int kOssuaryStone = 8, kVelaStone = 6, kGrimmholdEastStone = 3;  // Wayfarer's Stones
constexpr int kCitadelGate = Cell(72, 48);
// The goblins' road from where it leaves the road south to the gap in the dividing cliff
// and on east to the stone.
constexpr int kGoblinRoadTop = Cell(44, 40);
constexpr int kGoblinRoad[] = {Cell(44, 40), Cell(50, 58), Cell(56, 62), Cell(66, 62)};
// The Citadel: the Outer Halls' stair down; in the Brood Warren Gramuk, the vault, the
// Crux's chest, the goblins' portal to the Spire and the stair up.
constexpr int kWarrenStair = Cell(50, 20);
constexpr int kGramuk = 87, kDirachnid = 17;
constexpr int kCruxVaultDoor = Cell(82, 27);
constexpr int kCruxChest = Cell(88, 27);
constexpr int kSpirePortal = Cell(48, 70);
constexpr int kOuterHallsStair = Cell(20, 23);
// The Outer Halls from the gate: the gate hall's head, the long hall's, and the east
// passage past the armoury to the stair's hall.
constexpr int kOuterHallsWay[] = {Cell(50, 158), Cell(50, 136), Cell(50, 112), Cell(50, 84),
                                  Cell(57, 70), Cell(57, 50), Cell(57, 34)};
constexpr int kOuterHallsExit = Cell(50, 182);
// Bastion Spire: the Pedestal of Ages; the Chancellor revived by the Crux; the guards.
constexpr int kPedestal = Cell(50, 99);
constexpr int kSpireReturnPad = Cell(54, 101);  // back to the Brood Warren
constexpr int kChancellor = 89;
constexpr int kSpireGuard = 23;
// Shadowmirk: the abbey stair on the Vela Coast and Erubor's Umbral Mirror.
constexpr int kAbbeyStair = Cell(18, 70);
constexpr int kUmbralMirror = Cell(50, 52);
constexpr int kKnife = 88;  // the Shady Character in the Vestibule of Knives

bool East_Edge(int cell) {
  return cell % 100 > 97;
}
bool West_Edge(int cell) {
  return cell % 100 < 2;
}
bool North_Edge(int cell) {
  return cell / 100 < 4;
}
bool South_Edge(int cell) {
  return cell / 100 > 196;
}

// What the character is and carries at the end of a step, for reading the chain's progress.
void Kit(qtest::TStoryPlayer& p) {
  p.Fact("level", std::to_string(Player->Current_Level) + " (" + std::to_string(Player->Current_XP) +
                      " xp), hp " + std::to_string(Player->Current_HP) + "/" +
                      std::to_string(Player->MAX_HP) + ", to-hit " + std::to_string(Player->NET_ToHit) +
                      ", AR " + std::to_string(Player->NET_AR) + ", gold " + std::to_string(Player->Gold));
  std::string carried;
  for (const ItemPtr& i : Player_Inventory)
    if (i && !i->Description.empty())
      carried += (carried.empty() ? "" : ", ") + i->Description +
                 (i->Quantity > 1 ? " x" + std::to_string(i->Quantity) : "");
  p.Fact("carried", carried);
}

// On to the Ossuary (map 44) from wherever the keys were gathered, by the roads and
// edges a player takes: out of the abbey, west along the coast, through Grimmhold's
// gate and south through Tangletree.
void To_Ossuary(qtest::TStoryPlayer& p) {
  for (int maps = 0; maps < 8 && Map_Filename != "44"; ++maps) {
    const std::string at = Map_Filename;
    if (Sys.Map_Outdoors != 0 && p.Quick_Travel(kOssuaryStone)) continue;
    if (at == "shadowmirk_l1") {
      p.Take_Portal(Cell(50, 182), "22", "the abbey stair up");
    } else if (at == "22") {
      p.Walk_Off(West_Edge, "35", "west along the marsh road");
    } else if (at == "35") {
      p.Walk_Off(West_Edge, "34", "west through Grimmhold's gate");
    } else if (at == "34") {
      p.Walk_Off(South_Edge, "44", "south to the Ossuary");
    } else if (at == "43") {
      p.Walk_Off(South_Edge, "34", "south to Tangletree");
    } else if (at == "14" || at == "32") {
      p.Walk_Off(South_Edge, at == "14" ? "35" : "22", "south");
    } else if (at == "to") {
      p.Take_Portal(Cell(75, 187), "44", "the tomb's door");
    } else {
      p.Fail("no way from map " + at + " to the Ossuary");
    }
  }
}

// On to the Ossuary with the four keys.
TEST(WholeStory, Ossuary) {
  const auto r = qtest::Play_Story(
      {.Name = "Ossuary", .LoadFrom = From("FourKeys"), .SaveTo = Saves("Ossuary")},
      [](qtest::TStoryPlayer& p) {
        p.Fact("class", Player->Class);
        p.Level_Up();
        p.Wield(Player->Class == "Ranger" ? "Birch Short Bow" : "Iron Short Sword");  // the kit's
        To_Ossuary(p);
        p.Quick_Save();
        Kit(p);
      });
  Expect_Played(r);
}

// Gramuk's Citadel opens to the four keys at the Four-Lock Stone, up the Citadel road.
TEST(WholeStory, Citadel) {
  const auto r = qtest::Play_Story(
      {.Name = "Citadel", .LoadFrom = From("Ossuary"), .SaveTo = Saves("Citadel")},
      [](qtest::TStoryPlayer& p) {
        // Down the goblins' road a stretch at a time, whole again between the fights (a camp
        // back up the road, away from the rest of them).
        for (const int cell : kGoblinRoad) {
          if (Player->Current_HP * 5 < Player->MAX_HP * 4) {
            p.Walk_To(kGoblinRoadTop, 2, "back up the road to camp");
            p.Rest();
          }
          p.Walk_To(cell, 1, "down the goblins' road");
          if (p.Hostile_Near(8)) p.Fight(8);
        }
        p.Use_Object(kFourLockStone, "the Four-Lock Stone");
        if (p.Quest(55) != 9) p.Fail("the Four-Lock Stone did not take the four keys");
        p.Level_Up();
        // Up to the gate, where the last of the road's goblins keep; whole again before
        // going in.
        p.Walk([](int c) { return c != kCitadelGate && Distance(c, kCitadelGate) <= 52 * 2; },
               "up to the Citadel's gate");
        if (p.Hostile_Near(6)) p.Fight(6);
        if (Player->Current_HP < Player->MAX_HP) p.Rest();
        p.Take_Portal(kCitadelGate, "goblin_cit_l1", "the Citadel's gate");
        p.Quick_Save();
        Kit(p);
      });
  Expect_Played(r);
}

// Through the Outer Halls, fighting the goblins that come, and down into the Brood Warren.
TEST(WholeStory, OuterHalls) {
  const auto r = qtest::Play_Story(
      {.Name = "OuterHalls", .LoadFrom = From("Citadel"), .SaveTo = Saves("OuterHalls")},
      [](qtest::TStoryPlayer& p) {
        // Hall by hall, whole again between them; round the Warlord's armoury by the
        // east passage.
        if (Player->Current_HP * 5 < Player->MAX_HP * 4) p.Rest();
        for (const int cell : kOuterHallsWay) {
          p.Walk_To(cell, 1, "up the Outer Halls");
          if (p.Hostile_Near(6)) p.Fight(6);
          if (Player->Current_HP * 5 < Player->MAX_HP * 4) p.Rest();
        }
        p.Take_Portal(kWarrenStair, "goblin_cit_l2", "the stair down to the Brood Warren");
        p.Level_Up();
        p.Rest();
        p.Quick_Save();
        Kit(p);
      });
  Expect_Played(r);
}

// Gramuk, challenged, dies and the Dirachnid crawls out of him; its Silver Key.
TEST(WholeStory, Dirachnid) {
  const auto r = qtest::Play_Story(
      {.Name = "Dirachnid", .LoadFrom = From("OuterHalls"), .SaveTo = Saves("Dirachnid")},
      [](qtest::TStoryPlayer& p) {
        p.Talk(kGramuk, {"I have come for the Crux"});
        // Between Gramuk's fall and the Dirachnid's coming there is a moment with neither.
        for (int rounds = 0; Sys.Narrative_Exp[77] == 0; ++rounds) {
          if (rounds > 200) p.Fail("Gramuk and the Dirachnid would not die");
          const EntityPtr foe = p.Creature(kGramuk) ? p.Creature(kGramuk) : p.Creature(kDirachnid);
          if (!foe) {
            p.Wait(5);
            continue;
          }
          if (Distance(Player->Tile, foe->Tile) > 52 * 2) p.Walk_To(foe->Tile, 1, "after the foe");
          p.Fight(4);
        }
        if (Sys.Narrative_Exp[76] == 0 || Sys.Narrative_Exp[77] == 0)
          p.Fail("Gramuk's death and the Dirachnid's did not tell of themselves");
        int pile = 0;
        for (const TTInfoPtr& rec : Ext_Tile_List)
          for (const auto& item : rec->Item)
            if (item && item->Description == "Silver Key") pile = rec->Tile;
        if (!pile) p.Fail("the Dirachnid left no Silver Key");
        // The husk lies where the Dirachnid fell, maybe behind the shrine's pools and
        // totems: clicked about until its pile opens.
        p.Walk([pile](int c) { return c != pile && Distance(c, pile) <= 60; },
               "to the Dirachnid's husk");
        for (int tries = 0; tries < 16 && !GUI_Container; ++tries) {
          p.Until_Ready("a round to search the husk");
          p.Click_Cell(pile);
          p.Wait(6);
        }
        if (!GUI_Container) p.Fail("could not open the Dirachnid's husk");
        p.Take_All();
        if (!p.Carries("Silver Key")) p.Fail("the Silver Key was not taken");
        p.Level_Up();
        p.Rest();
        p.Quick_Save();
        Kit(p);
      });
  Expect_Played(r);
}

// The vault opens to the Silver Key; taking the Crux of Ages gives the last errand.
TEST(WholeStory, Crux) {
  const auto r = qtest::Play_Story(
      {.Name = "Crux", .LoadFrom = From("Dirachnid"), .SaveTo = Saves("Crux")},
      [](qtest::TStoryPlayer& p) {
        p.Use_Object(kCruxChest, "the vault of the Crux");
        p.Take_All();
        if (!p.Carries("Crux of Ages")) p.Fail("no Crux of Ages in the vault");
        if (p.Quest(56) != 1) p.Fail("taking the Crux gave no errand");
        p.Quick_Save();
        Kit(p);
      });
  Expect_Played(r);
}

// Through the goblins' portal into the Spire's Crux Hall.
TEST(WholeStory, Spire) {
  const auto r = qtest::Play_Story(
      {.Name = "Spire", .LoadFrom = From("Crux"), .SaveTo = Saves("Spire")},
      [](qtest::TStoryPlayer& p) {
        p.Take_Portal(kSpirePortal, "bs", "the goblins' portal to the Spire");
        p.Quick_Save();
        Kit(p);
      });
  Expect_Played(r);
}

// The Crux set on the Pedestal of Ages; the Chancellor rises.
void Set_The_Crux(qtest::TStoryPlayer& p) {
  p.Shun(kSpireReturnPad);
  p.Use_Object(kPedestal, "the Pedestal of Ages");
  if (p.Quest(56) != 9) p.Fail("the pedestal did not take the Crux");
  if (!p.Creature(kChancellor)) p.Fail("the Chancellor did not rise");
}

TEST(WholeStory, GoodEnding) {
  const auto r = qtest::Play_Story(
      {.Name = "GoodEnding", .LoadFrom = From("Spire")},
      [](qtest::TStoryPlayer& p) {
        Set_The_Crux(p);
        p.Talk(kChancellor, {"It is over"});
        Kit(p);
        p.Watch_Ending(300);
      });
  Expect_Played(r);
  EXPECT_NE(r.First("ending_frame"), "");
}

// The Chancellor struck down: sixteen Spire Guards, all of them slain.
TEST(WholeStory, DestroyerEnding) {
  const auto r = qtest::Play_Story(
      {.Name = "DestroyerEnding", .LoadFrom = From("Spire")},
      [](qtest::TStoryPlayer& p) {
        Set_The_Crux(p);
        p.Strike(kChancellor);
        p.Until([&p] { return p.Quest(57) == 2; }, 300, "the Chancellor's death to be marked");
        // The last guard's death puts up a box over the game: the fight stops there.
        p.Until_Done(
            [&p] {
              for (int rounds = 0;; ++rounds) {
                if (rounds > 200) p.Fail("the Spire Guards were not all slain");
                if (p.Hostile_Near(20)) {
                  p.Fight(20);
                } else if (const EntityPtr guard = p.Creature(kSpireGuard)) {
                  p.Walk_To(guard->Tile, 1, "to a Spire Guard");  // one out of sight
                } else {
                  p.Until_Ready("the guards to come");
                  p.Key(plat::VK_SPACE);
                }
              }
            },
            [&p] { return p.Quest(60) >= 16; });
        // The box that names the Destroyer, then the ending.
        for (int tries = 0; tries < 10 && !p.Ending_Shown(); ++tries) {
          p.Wait(20);
          if (!p.Ending_Shown()) p.Type('a');
        }
        Kit(p);
        p.Watch_Ending(300);
      });
  Expect_Played(r);
  EXPECT_NE(r.First("ending_frame"), "");
}

// The Crux carried back up and out of the Citadel, and on towards the coast: by the
// Wayfarer's Stones to Vela or Grimmhold, else north through Tangletree and east through
// Grimmhold's gate.
TEST(WholeStory, DarkRoad) {
  const auto r = qtest::Play_Story(
      {.Name = "DarkRoad", .LoadFrom = From("Crux"), .SaveTo = Saves("DarkRoad")},
      [](qtest::TStoryPlayer& p) {
        p.Take_Portal(kOuterHallsStair, "goblin_cit_l1", "the stair up to the Outer Halls");
        p.Take_Portal(kOuterHallsExit, "44", "the Citadel's gate");
        // Whole again under the sky before the long road (the Warren's fights leave their mark).
        if (Player->Current_HP * 5 < Player->MAX_HP * 4) p.Rest();
        // By the Wayfarer's Stones found on the way, or on foot.
        if (!p.Quick_Travel(kVelaStone) && !p.Quick_Travel(kGrimmholdEastStone)) {
          p.Walk_Off(North_Edge, "34", "north to Tangletree");
          p.Walk_Off(East_Edge, "35", "east through Grimmhold's gate");
        }
        p.Rest();
        p.Quick_Save();
        Kit(p);
      });
  Expect_Played(r);
}

// To Erubor's Umbral Mirror in Shadowmirk with the Crux: the dark ending.
TEST(WholeStory, DarkEnding) {
  const auto r = qtest::Play_Story(
      {.Name = "DarkEnding", .LoadFrom = From("DarkRoad")},
      [](qtest::TStoryPlayer& p) {
        if (Map_Filename == "35") p.Walk_Off(East_Edge, "22", "east along the marsh road");
        const int roadStart = Player->Tile;
        // Whole before going down: a camp in the abbey always wakes to a party of foes.
        // Where the marsh's creatures will not let a camp be made by the stair, back to
        // where the marsh road began, and a camp there.
        p.Walk_To(kAbbeyStair + 200, 2, "to the abbey stair");
        p.Rest();
        if (Player->Current_HP * 5 < Player->MAX_HP * 4) {
          p.Walk_To(roadStart, 3, "back along the marsh road to camp");
          p.Rest();
          p.Walk_To(kAbbeyStair + 200, 2, "to the abbey stair");
        }
        p.Take_Portal(kAbbeyStair, "shadowmirk_l1", "the abbey stair");
        // The knife in the Vestibule may still be waiting (a player who came for the Blue
        // key by another way): the door calls him out; he is told to stand aside and fought.
        const auto to_mirror = [&p] {
          p.Walk([](int c) { return c != kUmbralMirror && Distance(c, kUmbralMirror) <= 60; },
                 "to the Umbral Mirror");
        };
        for (int tries = 0; tries < 3 && Distance(Player->Tile, kUmbralMirror) > 60; ++tries) {
          const std::size_t talks = Talk_Log().size();
          p.Until_Done(to_mirror, [talks] { return Talk_Log().size() > talks; });
          if (Talk_Log().size() > talks) {
            p.Answer(kKnife, {"Then try", "Then come and earn it", "Stand aside"});
            p.Until_Ready("the knife's answer");
            if (p.Hostile_Near(8)) p.Fight(8);
          }
        }
        for (int tries = 0; tries < 4 && !p.Ending_Shown(); ++tries) {
          p.Until_Ready("a round at the mirror");
          p.Click_Cell(kUmbralMirror);
          p.Wait(10);
          p.Type('d');  // "Do it"
          p.Wait(30);
        }
        Kit(p);
        p.Watch_Ending(300);
      });
  Expect_Played(r);
  EXPECT_NE(r.First("ending_frame"), "");
}

}  // namespace endings

}  // namespace

}  // namespace whole_story_run_test
