#include "wholestory/first_steps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "creatures/entity.h"
#include "items/inventory.h"
#include "support/story_tactics.h"
#include "support/test_support.h"
#include "wholestory/people.h"

namespace first_steps {

namespace {

using namespace people;

// Map 35, the Vale of Aridell.
constexpr int kKitCoffer = Cell(32, 173);
constexpr int kWatchtowerRubble = Cell(44, 146);
constexpr int kCasket = Cell(56, 106);
constexpr int kCryptHall = Cell(55, 114);
constexpr int kGravediggersChest = Cell(59, 111);
constexpr int kCemeteryGate = Cell(50, 128);

}  // namespace

std::string Saves(const std::string& step) {
  return qtest::BinaryDir() + "/whole-story-saves/" + step;
}

std::string From(const std::string& step) {
  const std::string dir = Saves(step);
  if (!std::filesystem::exists(dir))
    ADD_FAILURE() << "no saved game from the step " << step << " (run it first)";
  return dir;
}

void Expect_Played(const qtest::TStoryResult& r) {
  ASSERT_EQ(r.Failure, "") << r.All();
  ::testing::Test::RecordProperty("frames", r.First("frames"));
  if (std::getenv("STORY_VERBOSE")) std::printf("%s", r.All().c_str());
  std::printf("frames: %s, level %s\n", r.First("frames").c_str(), r.First("level").c_str());
}

void Take_Up_Kit(qtest::TStoryPlayer& p) {
  const qtest::TTactics& t = p.Tactics();
  if (*t.Weapon) p.Equip(t.Weapon, SLOT_WEAPON);
  if (*t.Ammo) p.Equip(t.Ammo, SLOT_QUIVER);
  // A hand the kit leaves empty (a character made in the editor comes with nothing in
  // it) takes the coffer's dagger.
  p.Wield("Iron Dagger");
  if (*t.Spell) {
    p.Use_Item(std::string("Scroll of ") + t.Spell);
    p.Ready_Spell(t.Spell);
  }
  p.Fact("class", t.Class);
}

void Wield_Kit(qtest::TStoryPlayer& p) {
  if (*p.Tactics().Weapon) p.Wield(p.Tactics().Weapon);
}

void Arrival(qtest::TStoryPlayer& p) {
  p.Use_Object(kKitCoffer, "the warden's coffer");
  p.Take_All();
  Take_Up_Kit(p);
  p.Talk(kMaddock, {"note"});
  if (p.Quest(2) < 1) p.Fail("Maddock gave no errand");
  p.Quick_Save();
}

void Whiskey(qtest::TStoryPlayer& p) {
  p.Talk(kLeurik, {"Here is your whiskey", "need the key", "bring you some whiskey"});
  if (p.Quest(14) < 1) p.Fail("Leurik asked for no whiskey");
  p.Use_Object(kWatchtowerRubble, "the watchtower's rubble");
  p.Take_All();
  if (!p.Carries("Bottle of Whiskey")) p.Fail("no whiskey in the watchtower");
  p.Talk(kLeurik, {"Here is your whiskey"});
  if (!p.Carries("Crypt Key")) p.Fail("Leurik gave no key");
  p.Quick_Save();
}

// The hall's salamanders are cleared before the door to the inner chamber opens, and the
// wounds rested off outside (there is no camping within sight of the chamber's dead).
void Amulet(qtest::TStoryPlayer& p) {
  if (Player->Current_HP < Player->MAX_HP) p.Rest();
  p.Walk_To(kCryptHall, 0, "into the crypt hall");
  p.Clear(6, "the crypt hall");
  // The gravedigger's chest by the hall's east wall: elixirs and a cure for the chamber.
  p.Use_Object(kGravediggersChest, "the gravedigger's chest");
  p.Take_All();
  if (Player->Current_HP * 5 < Player->MAX_HP * 4) p.Rest();
  p.Use_Object(kCasket, "Adler Keldam's casket");
  p.Take_All();
  if (p.Quest(2) != 9 || p.Quest(3) < 1) p.Fail("the amulet did not finish the errand");
  // Out of the crypt and the cemetery before camping and saving.
  p.Walk_To(kCemeteryGate, 1, "out of the cemetery");
  p.Rest();
  p.Quick_Save();
  p.Fact("level", std::to_string(Player->Current_Level));
}

}  // namespace first_steps
