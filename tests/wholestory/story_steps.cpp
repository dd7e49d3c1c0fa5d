// The story's steps, as a player plays them: each is a script of the real program,
// headless, driven by mouse and keys alone (no console, nothing written into the game),
// from the cairn through Maddock's errand, the amulet read, the four Goblin Keys and on
// to each ending. Each step starts from the saved game the step before it left, so a
// step holds only what the story has given by then, at the level a player has by then.
// Every class plays the same steps; its own ways to fight are the player's
// (support/story_player.cpp), its kit is taken up in Take_Up_Kit.
#include "wholestory/story_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/system.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "items/item.h"
#include "platform/input.h"
#include "resources/tw_framework.h"
#include "script/dialogue.h"
#include "support/map_reading.h"
#include "support/story_player.h"
#include "support/story_tactics.h"
#include "support/test_support.h"
#include "tools/contentcheck/difficulty.h"
#include "ui/pointer.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/effects.h"
#include "view/hud.h"
#include "wholestory/first_steps.h"
#include "wholestory/people.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace story_steps {

namespace {

using namespace first_steps;
using namespace people;

// How the hero's class plays, by the class the stats window names.
const qtest::TTactics& Tactics() {
  return qtest::Tactics_Of(Player->Class);
}


// What the character is and carries at the end of a step, for the log: the next step
// starts from it.
void Kit(qtest::TStoryPlayer& p) {
  p.Fact("level",
         std::to_string(Player->Current_Level) + " (" + std::to_string(Player->Current_XP) +
             " xp), hp " + std::to_string(Player->Current_HP) + "/" +
             std::to_string(Player->MAX_HP) + ", mana " + std::to_string(Player->Current_MP) + "/" +
             std::to_string(Player->MAX_MP) + ", to-hit " + std::to_string(Player->NET_ToHit) +
             ", AR " + std::to_string(Player->NET_AR) + ", damage " +
             std::to_string(Player->Base_Damage) + "+" + std::to_string(Player->Bonus_Damage) +
             ", dodge " + std::to_string(Player->NET_SKILL[SKILL_DODGE]) + ", gold " +
             std::to_string(Player->Gold) + ", torches " + std::to_string(Player->Torches) +
             ", on map " + Map_Filename);
  std::string carried;
  for (const ItemPtr& i : Player_Inventory)
    if (i && !i->Description.empty())
      carried += (carried.empty() ? "" : ", ") + i->Description +
                 (i->Quantity > 1 ? " x" + std::to_string(i->Quantity) : "");
  p.Fact("carried", carried);
}

// A step played well, and where it went, what it fought and what it spent, for the log.
void Expect_Step(const qtest::TStoryResult& r) {
  Expect_Played(r);
  for (const char* k : {"carried", "reached", "toll", "fought", "drank", "rest_refused", "levelled",
                        "bought", "ending_words"}) {
    const auto it = r.Facts.find(k);
    if (it == r.Facts.end()) continue;
    for (const std::string& v : it->second) std::printf("%s: %s\n", k, v.c_str());
  }
}


// The ranger's quiver filled at Farwick's with the gold above `keep`, up to `full` arrows
// (a quiver and a half); the arrows go into the quiver and the bow into the hand.
void Restock_Arrows(qtest::TStoryPlayer& p, int keep, int full = 60) {
  const int want = std::min(full - p.Count("Arrow"), Player->Gold - keep);
  if (want > 0) p.Buy(kFarwick, "Let me see your wares", {{"Arrow", want}});
  p.Ready_Weapon();
}

// What a rogue or a ranger buys when the way passes Aridell's shops, with the gold above
// `keep`: the ranger's arrows first, then Healing Elixir I at Abygale's.
void Stock_Up(qtest::TStoryPlayer& p, int keep) {
  // A weapon that acid has eaten (the trophy chest's trap) is bought again first: the
  // bow wherever it is carried (the knife may be in hand), the blade in the hand.
  const std::string arm = Tactics().Arm;
  const ItemPtr& hand = Player_Inventory[SLOT_WEAPON];
  const bool armed = arm.empty() || (Tactics().Bow ? p.Carries(arm)
                                                    : hand && !hand->Description.empty());
  if (!armed) {
    p.Buy(kFarwick, "Let me see your wares", {{arm, 1}});
    if (!Tactics().Bow) p.Wield(arm);
  }
  if (Tactics().Bow) Restock_Arrows(p, keep);
  // Torches for the fights by night: a few at Porter's, a few coppers each.
  if (Tactics().Lights_Torch && Player->Torches < 4 && Player->Gold - keep >= 30)
    p.Buy(kPorter, "What do you have for sale?", {{"Torch", 4 - Player->Torches}});
  // Her stock of the lesser elixir runs out first; the Owl's Roost keeps a few more.
  if (const int n = (Player->Gold - keep) / 50; n > 0) {
    const int had = p.Count("Healing Elixir I");
    p.Buy(kAbygale, "Show me what you have", {{"Healing Elixir I", n}});
    const int more = std::min(n - (p.Count("Healing Elixir I") - had), (Player->Gold - keep) / 50);
    if (more > 0) p.Buy(kPorter, "What do you have for sale?", {{"Healing Elixir I", more}});
  }
  // Both sold out: the greater elixir with what is left.
  if (const int n = (Player->Gold - keep) / 140; n > 0)
    p.Buy(kAbygale, "Show me what you have", {{"Healing Elixir II", n}});
}

// Up to a foe as the class fights: the ranger stops where its bow has a clear shot a
// few cells off (an arrow loosed beside its mark flies wide), the others at its side.
void Close_In(qtest::TStoryPlayer& p, int tile, const std::string& what) {
  if (!Tactics().Bow) return p.Walk_To(tile, 1, what);
  p.Walk([tile](int c) { return Distance(c, tile) <= 52 * 4 && LineOfSight(c, tile, 0) == 0; },
         what);
}

// The foe named `name`, who keeps somewhere about the cells `search`, fought until the
// screen shows him fall: the one the screen shows, else where he was last seen, else on
// to the next of those cells to look for him.
void Hunt(qtest::TStoryPlayer& p, const std::string& name, std::vector<int> search, int cells,
          const std::function<bool()>& leave = nullptr) {
  for (int rounds = 0; p.Seen_Fall(name) < 0 && !(leave && leave()); ++rounds) {
    if (rounds > 40) p.Fail("the " + name + " would not fall");
    if (const EntityPtr e = p.Drawn(name)) {
      Close_In(p, e->Tile, "to the " + name);
      // One the screen does not tell for a foe (no look found its figure) is struck all
      // the same: the story has named him.
      if (p.Hostile_Near(cells))
        p.Fight(cells);
      else
        p.Force_Blow(e);
    } else if (const int seen = p.Last_Seen(name); seen >= 0) {
      Close_In(p, seen, "to where the " + name + " was last seen");
      if (!p.Drawn(name)) p.Forget_Sighting(seen);
    } else if (!search.empty()) {
      p.Walk_To(search.front(), 1, "looking for the " + name);
      search.erase(search.begin());
    } else {
      p.Fail("no " + name + " to be found");
    }
  }
}

// A disease the status panel names, cured with the potion found on the way: it slows
// the hand and every rest after.
void Cure_Disease(qtest::TStoryPlayer& p) {
  if (p.Status_Shows("Diseased")) p.Drink("Potion of Cure Lesser Disease");
}

// An ailment the status panel names: a disease or a curse.
bool Ailing(const qtest::TStoryPlayer& p) {
  return p.Status_Shows("Diseased") || p.Status_Shows("Cursed");
}

// The sextant found with the whiskey goes back to Garrett at the Owl's Roost.
void Sextant(qtest::TStoryPlayer& p) {
  p.Talk(kGarrett, {"Here is your sextant", "What happened to your sextant", "I will find it"});
  if (p.Quest(11) != 9) p.Fail("Garrett did not take his sextant back");
  // The crypt's dead leave a fever that slows every rest after: Brother Michael in
  // the chapel takes it away for a donation, from Garrett's gold.
  if (!Ailing(p)) return;
  // He turns the Nefarious and the faithless away ("seek aid elsewhere"): they buy
  // Abygale's Potion of Cure Lesser Disease with that gold instead.
  if (Player->Axiom == "Nefarious" || Player->Axiom == "Atheistic") {
    p.Buy(kAbygale, "Show me what you have", {{"Potion of Cure Lesser Disease", 1}});
    if (!p.Drink("Potion of Cure Lesser Disease")) p.Fail("no cure for the fever was to be had");
    if (Ailing(p)) p.Fail("the potion did not cure the fever");
    return;
  }
  p.Talk(kMichael, {"Can you heal me?"});
  p.Answer_Box('o');  // the donation: Ok
  p.Wait(20);
  p.Answer(kMichael.Name, {"Farewell", "Goodbye"});
  if (Ailing(p))
    p.Fail("Brother Michael did not cure the fever (gold " + std::to_string(Player->Gold) + ")");
}

// ---------------------------------------------------------------- the amulet read
// Grimmhold's gate, Lilith in Tangletree, the Hive Queen's stinger, and the amulet made
// a passkey.

constexpr int kGatehouseLever = Cell(9, 19);
constexpr int kGuardsmansChest = Cell(14, 28);

// Map 34, Tangletree Forest.

// Map 43, the Loneloft Highlands.
constexpr const char* kHiveQueen = "Hive Queen";
constexpr int kHiveMouth = Cell(50, 113), kHiveDepths = Cell(50, 100);
constexpr int kHiveRemains = Cell(58, 84);

// The bands along the map's sides that lead onto the next map.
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

// Grimmhold's jammed gate. The sword from the coffer goes into the hand, Garrett's gold
// buys a serum against the gatehouse's Noximanders and elixirs at the Owl's Roost, then
// the Gatekeeper's key, and the lever by day.
void Grimmhold(qtest::TStoryPlayer& p) {
  Wield_Kit(p);
  if (Tactics().Bow) {
    // The ranger's elixirs go on arrows, a gold piece each: its bow strikes nothing
    // without them, and the Hive beyond the forest takes a full quiver or two.
    p.Buy(kPorter, "What do you have for sale?", {{"Detox Serum", 1}});
    Restock_Arrows(p, 0, 90);
  } else {
    p.Buy(
        kPorter, "What do you have for sale?",
        {{"Detox Serum", 1}, {"Healing Elixir I", 1}, {"Detox Serum", 1}, {"Healing Elixir I", 1}});
  }
  if (!p.Carries("Detox Serum")) p.Fail("bought no Detox Serum");
  // The guards' elixir from their chest in the yard.
  p.Use_Object(kGuardsmansChest, "the guardsman's chest");
  p.Take_All();
  p.Talk(kGatekeeper, {"Give me the key", "Why is the gate stuck"});
  if (!p.Carries("Gate Key")) p.Fail("the Gatekeeper gave no key");
  p.Wait_For_Day();
  p.Use_Object(kGatehouseLever, "the gatehouse lever");
  if (p.Quest(6) != 9) p.Fail("the lever did not open the gate");
  p.Fight(6);
  p.Rest();
}

// West through the gate into Tangletree, to Lilith at the heart of the wood.
void Lilith(qtest::TStoryPlayer& p) {
  p.Walk_Off(West_Edge, "34", "west through Grimmhold's gate");
  p.Talk(kLilith, {"read this amulet"});
  if (p.Quest(3) != 9 || p.Quest(7) < 1) p.Fail("Lilith did not read the amulet");
}

// North by day past the northern woods into the Loneloft Highlands, into the Hive, and
// the Queen's stinger.
void Hive(qtest::TStoryPlayer& p) {
  p.Wait_For_Day();
  p.Walk_Off(North_Edge, "43", "north to the Loneloft Highlands");
  p.Walk_To(kHiveMouth, 1, "to the Hive's mouth");
  p.Wait_For_Day();
  if (Tactics().Slow_Blade) {
    // A rogue's dagger is slow against the Queen: a rogue too hurt to go on, with no elixir
    // left, leaves her (she follows on the highland, so south into Tangletree), camps there
    // and comes back whole by day to finish her. She mends only half of what she lost while
    // the hero is off her highland.
    const auto spent = [&p] {
      return Player->Current_HP * 2 < Player->MAX_HP && !p.Carries("Healing Elixir I") &&
             !p.Carries("Healing Elixir II");
    };
    for (int bouts = 0; p.Seen_Fall(kHiveQueen) < 0; ++bouts) {
      if (bouts > 6) p.Fail("the Hive Queen would not fall");
      p.Break_Off(spent);
      Hunt(p, kHiveQueen, {kHiveDepths, kHiveRemains}, 4, spent);
      if (p.Seen_Fall(kHiveQueen) >= 0) break;
      p.Walk_Off(South_Edge, "34", "south away from the Hive Queen");
      p.Break_Off(nullptr);
      p.Wait_For_Day();
      p.Walk_Off(North_Edge, "43", "north again to the Hive");
      p.Walk_To(kHiveMouth, 1, "back to the Hive's mouth");
    }
    p.Break_Off(nullptr);
  } else {
    Hunt(p, kHiveQueen, {kHiveDepths, kHiveRemains}, 4);
  }
  // The stinger falls where she fell when her death has played out (an arrow's kill leaves
  // the hero ready before that); she may have come out and died while he waited for day.
  p.Until([&p] { return p.Drop_Seen_Near(p.Seen_Fall(kHiveQueen)); }, 300,
          "the stinger to fall");
  if (!p.Take_Dropped("Hive Queen Stinger", p.Seen_Fall(kHiveQueen)))
    p.Fail("no stinger from the Hive Queen");
  // What the Hive's last visitor left: an elixir, a serum and his purse, deeper in, where
  // the Hive's bloodsippers feed. A rogue, whose dagger takes long over a swarm, goes on
  // whole: camped first when the Queen has left her mark.
  if (Tactics().Slow_Blade && Player->Current_HP * 5 < Player->MAX_HP * 4) p.Rest();
  p.Use_Object(kHiveRemains, "the adventurer's remains");
  p.Take_All();
  p.Rest();
}

// Back south to Lilith with the stinger: the amulet is a passkey.
void Passkey(qtest::TStoryPlayer& p) {
  p.Walk_Off(South_Edge, "34", "south to Tangletree");
  p.Talk(kLilith, {"stinger of the Hive Queen"});
  if (p.Quest(7) != 9 || p.Quest(8) < 1) p.Fail("Lilith did not read the passkey");
  if (!p.Carries("Amulet Passkey 15")) p.Fail("the amulet was not renamed");
}

// ---- from the passkey to Rerizuva
// North with the passkey to the Vault of Rerizuva: the Gold key and Larrus's note. Kept
// in a namespace of its own so that its helpers stand apart from the other sections'.
namespace to_rerizuva {

// The Wayfarer's Stones of Aridell (map 35) and Bordertown (map 14).
constexpr int kAridellStone = Cell(72, 40);
constexpr int kBordertownStone = Cell(42, 120);
constexpr int kAridellPlace = 1, kBordertownPlace = 2;  // their rows in the quick-travel panel

// Map 35: the Grimm Road east of Grimmhold.
constexpr int kGrimmRoad = Cell(32, 31);

// Map 51, the Upper City of Rerizuva.

// Onto the map `key` by the cells `exit` accepts, noting the frame of the arrival.
void Cross(qtest::TStoryPlayer& p, const std::function<bool(int)>& exit, const std::string& key,
           const std::string& where) {
  p.Walk_Off(exit, key, where);
  p.Fact("reached", key + " at frame " + std::to_string(p.Frame()));
}

// East out of Tangletree by Grimmhold's open gate into the Vale.
void EastGate(qtest::TStoryPlayer& p) {
  // The sword from the warden's coffer, taken up if the hand is still empty; the
  // wood's wanderers are not met half blind in the dark.
  Wield_Kit(p);
  p.Wait_For_Day();
  Cross(p, East_Edge, "35", "east through Grimmhold's gate");
  // Out of the fort onto the Grimm Road, away from the band that leads back west
  // and from the Gatekeeper, to camp.
  p.Walk_To(kGrimmRoad, 1, "onto the Grimm Road");
  p.Rest();
}

// Down the Grimm Road to Aridell: elixirs from Porter's store with Garrett's gold, and
// the Wayfarer's Stone woken for the way back.
void Vale(qtest::TStoryPlayer& p) {
  // Elixirs while the purse keeps a reserve: the road south takes a toll. The ranger's
  // arrows come first.
  if (Tactics().Bow) Restock_Arrows(p, 75);
  if (const int spare = (Player->Gold - 75) / 50; spare > 0)
    p.Buy(kPorter, "What do you have for sale", {{"Healing Elixir I", std::min(spare, 2)}});
  p.Use_Object(kAridellStone, "Aridell's Wayfarer's Stone");
  if (!p.Stone_Found(kAridellPlace)) p.Fail("Aridell's stone did not wake");
}

// North up the Vale's road to Bordertown and its Wayfarer's Stone.
void Bordertown(qtest::TStoryPlayer& p) {
  Cross(p, North_Edge, "14", "north up the Vale's road to Bordertown");
  p.Use_Object(kBordertownStone, "Bordertown's Wayfarer's Stone");
  if (!p.Stone_Found(kBordertownPlace)) p.Fail("Bordertown's stone did not wake");
  p.Rest();
}

// Out of Bordertown by the north road to the Southern Gate of Rerizuva.
void NorthRoad(qtest::TStoryPlayer& p) {
  Cross(p, North_Edge, "52", "north up the road to Rerizuva");
}

// Up the Lower City's street to the Lantern Arch and the Upper City.
void LowerCity(qtest::TStoryPlayer& p) {
  Cross(p, North_Edge, "51", "north through the Lantern Arch");
}

// The Vault of Rerizuva: the Vault Master opens deposit 15 for the passkey; the
// bloodstained note in it, read from the backpack.
void Rerizuva(qtest::TStoryPlayer& p) {
  p.Talk(kVaultMaster, {"This amulet is a key", "Can this amulet open a deposit"});
  if (p.Quest(8) != 9 || p.Quest(55) < 1) p.Fail("the Vault Master opened no deposit");
  if (!p.Carries("Gold Goblin Key")) p.Fail("no Gold Goblin Key from the deposit");
  p.Use_Item("Bloodstained Note");
  if (p.Quest(29) < 1) p.Fail("the bloodstained note opened no quest");
}

}  // namespace to_rerizuva

// ---- from Rerizuva to the four keys
// The three Goblin Keys after the gold one, in the order the curve expects: Gruzz's
// prize in the Tomb of Lorus, the blue key from Shadowmirk after Larrus, and Omar's
// green key for the skull from Camp Thorndike.
// (In a namespace of its own, so that its helpers meet no others of the same name.)
namespace four_keys {

// Wayfarer's Stones by number, and where they stand.
constexpr int kStoneAridell = 1, kStoneGrimmholdEast = 3, kStoneGrimmholdWest = 4;
constexpr int kStoneVela = 6, kStoneLoneloft = 7, kStoneOssuary = 8;
constexpr int kGrimmholdEastStone = Cell(6, 25);   // map 35
constexpr int kGrimmholdWestStone = Cell(96, 18);  // map 34
constexpr int kOssuaryStoneCell = Cell(22, 135);   // map 44
// The cellar under Bordertown (14_basement): its stair up.
constexpr int kCellarStair = Cell(30, 72);
// Map 43: Gruzz in the Whistling Cave; Omar on the plains; Camp Thorndike's chest.
constexpr const char* kMercenary = "Barrea Mercenary";
constexpr int kTrophyChest = Cell(84, 128);
constexpr int kThorndikeGate = Cell(68, 130);
constexpr int kMedicineChest = Cell(72, 138);
// Map 35: Abygale's shop in Aridell sells elixirs.
// Map 34: Hangman's Cut, where Vidar stops the road south.
constexpr int kAboveTheCut = Cell(42, 93), kHangmansCut = Cell(42, 95);
// Map 44 and the tomb ("to"): the tomb's gate, its mourners' box of torches, the six
// sconces about the altar, the urn with the red key, and the way out.
constexpr int kTombGate = Cell(30, 150);
constexpr int kMournersBox = Cell(79, 184);
constexpr int kSconces[] = {Cell(73, 143), Cell(75, 139), Cell(76, 145),
                            Cell(74, 143), Cell(76, 139), Cell(77, 145)};
constexpr int kAltar = Cell(75, 141);
constexpr int kUrn = Cell(80, 80);
constexpr int kTombDoor = Cell(75, 187);
// Map 22: Larrus in the ferryman's hut, the abbey stair; in Shadowmirk the stair up, the
// black door the Order's knife waits behind, and Erubor.
constexpr int kAbbeyStair = Cell(18, 70), kRuinsYard = Cell(18, 74);
constexpr int kAbbeyExit = Cell(50, 182);
constexpr int kBlackDoor = Cell(50, 98);
constexpr int kTitheChest = Cell(46, 178);

// The classes that fight with their spells, while the mana lasts.
bool Casts() {
  return *Tactics().Spell != 0;
}

bool Off_North(int cell) {
  return cell / 100 < 2;
}
bool Off_South(int cell) {
  return cell / 100 > 197;
}
bool Off_West(int cell) {
  return cell % 100 < 2;
}
bool Off_East(int cell) {
  return cell % 100 > 97;
}

// Tangletree's one way south: Vidar stops whoever comes through Hangman's Cut, and the
// toll is paid when the purse holds it (his gang of four is no fight for the level a
// player has by then).
void Through_Hangmans_Cut(qtest::TStoryPlayer& p) {
  if (Player->Tile / 100 > kHangmansCut / 100) return;
  p.Walk_To(kAboveTheCut, 0, "to Hangman's Cut");
  const std::size_t seen = Talk_Log().size();
  // One step down the screen into the Cut, the button held as walking does; Vidar's
  // words stop the walk there.
  auto in = [seen] { return Player->Tile == kHangmansCut || Talk_Log().size() > seen; };
  for (int tries = 0; tries < 6 && !in(); ++tries) {
    p.Until_Ready("a round to step into the Cut");
    p.Click(POINTER_ORIGIN_X, POINTER_ORIGIN_Y + 100 + 20 * tries, 1, 6);
    p.Until(in, 40, "the step into the Cut");
  }
  // Vidar calls out from down the road the first time the Cut is entered.
  for (int i = 0; i < 300 && Talk_Log().size() == seen; ++i) p.Next();
  const int purse = Player->Gold;
  if (Talk_Log().size() > seen) {
    p.Answer_Talk(seen, kVidar.Name, {Player->Gold >= 75 ? "Here is your toll" : "I pay nothing"});
    p.Wait(20);
    for (int rounds = 0; rounds < 6 && p.Hostile_Near(6); ++rounds) p.Fight(6);
  }
  p.Fact("toll", Player->Gold < purse ? "paid" : "the road is open");
}

// Onto map `key` by the way a player takes from where the hero stands: the Wayfarer's
// Stones already woken where they save a walk, then the roads from map to map.
void Go_To_Map(qtest::TStoryPlayer& p, const std::string& key) {
  for (int maps = 0; maps < 10 && Map_Filename != key; ++maps) {
    const std::string at = Map_Filename;
    if (at == "52") {
      p.Walk_Off(Off_South, "14", "down the Lower City to Bordertown");
    } else if (at == "51") {
      // No Wayfarer's Stone answers within the city: out by the way in, the Lower City's
      // street down to the Southern Gate (the goblins' pad to Oswell's cellar is shorter,
      // but their bombthugs wait at its foot).
      p.Walk_Off(Off_South, "52", "down through the Lantern Arch");
    } else if (at == "14_basement") {
      p.Take_Portal(kCellarStair, "14", "the cellar stair up into Bordertown");
    } else if (at == "to") {
      p.Take_Portal(kTombDoor, "44", "the tomb's door");
    } else if (at == "shadowmirk_l1") {
      p.Take_Portal(kAbbeyExit, "22", "the abbey stair up");
    } else if (key == "34" || key == "43" || key == "44") {
      // Tangletree lies between the Vale and both the highlands and the Ossuary.
      if (key == "44" && p.Quick_Travel(kStoneOssuary)) continue;
      if (key == "43" && p.Quick_Travel(kStoneLoneloft)) continue;
      if (at == "34" && key == "44") {
        Through_Hangmans_Cut(p);
        p.Walk_Off(Off_South, key, "down the toll road to the Ossuary");
      } else if (at == "34") {
        p.Walk_Off(Off_North, key, "out of Tangletree to the highlands");
      } else if (key == "34" && at == "35") {
        p.Walk_Off(Off_West, "34", "west through Grimmhold's gate");
      } else if (at == "43" || at == "44") {
        p.Walk_Off(at == "43" ? Off_South : Off_North, "34", "to Tangletree");
      } else if (p.Quick_Travel(kStoneGrimmholdWest)) {
      } else if (at != "35" && p.Quick_Travel(kStoneAridell)) {
      } else if (at == "35") {
        p.Walk_Off(Off_West, "34", "west through Grimmhold's gate");
      } else if (at == "22") {
        // No stone answers with foes about: the marsh road west.
        p.Walk_Off(Off_West, "35", "west along the marsh road");
      } else {
        p.Fail("no way from map " + at + " to map " + key);
      }
    } else if (key == "22") {
      if (p.Quick_Travel(kStoneVela)) continue;
      if (at == "35") {
        p.Walk_Off(Off_East, "22", "east along the marsh road");
      } else if (at == "34") {
        p.Walk_Off(Off_East, "35", "east through Grimmhold's gate");
      } else if (at == "43" || at == "44") {
        if (!p.Quick_Travel(kStoneAridell) && !p.Quick_Travel(kStoneGrimmholdEast))
          p.Walk_Off(at == "43" ? Off_South : Off_North, "34", "to Tangletree");
      } else if (!p.Quick_Travel(kStoneAridell)) {
        p.Fail("no way from map " + at + " to map " + key);
      }
    } else if (key == "35") {
      if (p.Quick_Travel(kStoneAridell) || p.Quick_Travel(kStoneGrimmholdEast)) continue;
      if (at == "34" || at == "22") {
        p.Walk_Off(at == "34" ? Off_East : Off_West, "35", "to the Vale");
      } else if (at == "14") {
        // No stone answers with foes about: down the Vale's road.
        p.Walk_Off(Off_South, "35", "down the Vale's road to Aridell");
      } else if (at == "43" || at == "44") {
        // Nor here: on foot through Tangletree, and east from there.
        p.Walk_Off(at == "43" ? Off_South : Off_North, "34", "to Tangletree");
      } else {
        p.Fail("no way from map " + at + " to map " + key);
      }
    } else {
      p.Fail("no way planned to map " + key);
    }
  }
  if (Map_Filename != key) p.Fail("did not come to map " + key);
}

// What a healer's purse buys at Abygale's in Aridell, `keep` gold kept back: a cure for
// a disease caught (drunk at once); the scrolls of Divine Heal and Leatherskin, once the
// purse holds them beside four potions of each kind (a thin purse buys the potions the
// fight ahead asks for first; the one spell turns mana, which a rest gives back, into hit
// points for less gold than any elixir, the other blunts every blow for a hundred
// rounds), read at once and readied in the second and third quick slots; then mana
// potions with `mana_share` percent of what is left and elixirs with the rest, the
// greater ones when the lesser are sold out.
void Healer_Buys(qtest::TStoryPlayer& p, int keep, int mana_share) {
  constexpr int kCure = 80, kScroll = 80, kManaPotion = 60, kElixir = 50;
  constexpr int kGreaterMana = 160, kGreaterElixir = 140;
  const bool diseased = p.Status_Shows("Diseased");
  int purse = Player->Gold - keep - (diseased ? kCure : 0);
  if (purse < kManaPotion + kElixir && !(diseased && purse >= 0)) return;
  if (Map_Filename != "35") Go_To_Map(p, "35");
  const bool learn = !p.Knows("Divine Heal") && purse >= 2 * kScroll + 4 * (kManaPotion + kElixir);
  if (learn) purse -= 2 * kScroll;
  const int mana = std::max(purse, 0) * mana_share / 100 / kManaPotion;
  p.Buy(kAbygale, "Show me what you have",
        {{"Potion of Cure Lesser Disease", diseased ? 1 : 0},
         {"Scroll of Divine Heal", learn ? 1 : 0},
         {"Scroll of Leatherskin", learn ? 1 : 0},
         {"Mana Potion I", mana},
         {"Healing Elixir I", std::max(purse - mana * kManaPotion, 0) / kElixir}});
  if (diseased) p.Drink("Potion of Cure Lesser Disease");
  const std::string attack = Readied_Spell_Label().Name;
  int slot = 1;
  for (const char* spell : {"Divine Heal", "Leatherskin"}) {
    if (!p.Carries(std::string("Scroll of ") + spell)) continue;
    p.Use_Item(std::string("Scroll of ") + spell);
    p.Ready_Spell(spell, slot++);
    p.Choose_Spell(attack);
  }
  // What the lesser potions' stock left unspent.
  if (const int left = Player->Gold - keep; left >= kGreaterElixir) {
    const int mana_ii = left * mana_share / 100 / kGreaterMana;
    p.Buy(kAbygale, "Show me what you have",
          {{"Mana Potion II", mana_ii},
           {"Healing Elixir II", (left - mana_ii * kGreaterMana) / kGreaterElixir}});
  }
}

// What a caster's purse buys at Abygale's in Aridell, at the prices her trade screen
// asks, `keep` gold kept back: a cure for a disease caught (drunk at once), then mana
// potions with `mana_share` percent of what is left (half, unless the fight ahead wants
// more spells than the mana holds) and elixirs with the rest, so that a long fight runs
// dry neither of spells nor of hit points.
void Caster_Buys(qtest::TStoryPlayer& p, int keep = 0, int mana_share = 50) {
  if (Tactics().Heals_Self) return Healer_Buys(p, keep, mana_share);
  constexpr int kCure = 80, kManaPotion = 60, kElixir = 50;
  const bool diseased = p.Status_Shows("Diseased");
  const int purse = Player->Gold - keep - (diseased ? kCure : 0);
  if (purse < kManaPotion + kElixir && !(diseased && purse >= 0)) return;
  if (Map_Filename != "35") Go_To_Map(p, "35");
  const int mana = std::max(purse, 0) * mana_share / 100 / kManaPotion;
  p.Buy(kAbygale, "Show me what you have",
        {{"Potion of Cure Lesser Disease", diseased ? 1 : 0},
         {"Mana Potion I", mana},
         {"Healing Elixir I", std::max(purse - mana * kManaPotion, 0) / kElixir}});
  if (diseased) p.Drink("Potion of Cure Lesser Disease");
}

// Out of Rerizuva through the Lower City to Bordertown, by the stone to Aridell and west
// through Grimmhold's gate into Tangletree, waking the stones on both sides of it.
void WestGate(qtest::TStoryPlayer& p) {
  // Poisoned, the hero could neither travel by the stones nor outlast the road on foot:
  // Siam's shop by the vault sells the serum, paid from the deposit.
  if (Map_Filename == "51" && p.Status_Shows("Poisoned") && !p.Carries("Detox Serum"))
    p.Buy(kSiam, "Show me your wares", {{"Detox Serum", 1}});
  if (p.Status_Shows("Poisoned")) p.Drink("Detox Serum");
  Go_To_Map(p, "35");
  // Through Aridell with the vault's pay: what the Tomb asks for, all but Vidar's toll.
  if (Map_Filename == "35" && Tactics().Shops) Stock_Up(p, 75);
  if (Map_Filename == "35" && !p.Stone_Found(kStoneGrimmholdEast))
    p.Use_Object(kGrimmholdEastStone, "Grimmhold's east Wayfarer's Stone");
  Go_To_Map(p, "34");
  if (!p.Stone_Found(kStoneGrimmholdWest))
    p.Use_Object(kGrimmholdWestStone, "Grimmhold's west Wayfarer's Stone");
  p.Rest();
}

// North to the Loneloft Highlands: Gruzz in the Whistling Cave tells of his prize, the
// red key in the Tomb of Lorus.
void Gruzz(qtest::TStoryPlayer& p) {
  Go_To_Map(p, "43");
  p.Talk(kGruzz, {"Is there anything worth finding out here?", "I will find it"});
  if (p.Quest(9) != 1) p.Fail("Gruzz told of no prize");
  p.Rest();
}

// South through Tangletree, Vidar paid at Hangman's Cut, down the toll road to the
// Ossuary, whose Wayfarer's Stone is woken.
void TollRoad(qtest::TStoryPlayer& p) {
  // A caster's mana sees two of the tomb's dead through, not three: what the purse
  // holds beyond Vidar's toll buys more.
  if (Casts()) Caster_Buys(p, 75);
  Go_To_Map(p, "44");
  if (!p.Stone_Found(kStoneOssuary))
    p.Use_Object(kOssuaryStoneCell, "the Ossuary's Wayfarer's Stone");
  p.Rest();
}

// The Tomb of Lorus: a torch from the mourners' box into each of the six sconces, the
// altar opens the wall, and the urn at the end of the corridor holds Gruzz's red key.
void Tomb(qtest::TStoryPlayer& p) {
  p.Take_Portal(kTombGate, "to", "the tomb's gate");
  p.Use_Object(kMournersBox, "the mourners' box");
  p.Take_All();
  if (Player->Torches < 6) p.Fail("six torches were not to be had");
  for (int sconce : kSconces) p.Light_Sconce(sconce);
  // The wall behind the altar slides away, the log tells, at the six flames.
  p.Use_Object_Until(kAltar, "the altar of Lorus",
                     [&p] { return p.Logged("the wall behind the altar slides away"); });
  p.Use_Object_Until(
      kUrn, "the funerary urn", [] { return bool(GUI_Container); }, 'y');
  p.Take_All();
  if (!p.Carries("Red Goblin Key")) p.Fail("no red key in the urn");
  if (p.Quest(9) != 9) p.Fail("the prize did not finish Gruzz's errand");
  // A caster comes out with its mana spent: whole again in the tomb's quiet, and out by
  // day, not among the Ossuary's bats at night.
  if (Casts()) p.Wait_For_Day();
  // A rogue, too, with the corpses' fever cured first (it slows the rest): the Ossuary's
  // Noximanders poison a dagger-hand unseen in the dark and it carries no second serum.
  if (Tactics().Cures_After_Tomb) Cure_Disease(p);
  if (Tactics().Slow_Blade) p.Wait_For_Day();
  Go_To_Map(p, "44");
  p.Rest();
}

// East to the Vela Coast and the ferryman's hut in the Marshes of Boradan, where Larrus
// lies dying: he sends the player to Shadowmirk.
void Larrus(qtest::TStoryPlayer& p) {
  if (Tactics().Shops) {
    // By Aridell's shops, with the Tomb's gold: the marsh's slimes and Shadowmirk's knife
    // come before any other.
    Go_To_Map(p, "35");
    Stock_Up(p, 0);
  }
  Go_To_Map(p, "22");
  p.Talk(kLarrus, {"Larrus! Hold on", "I'm here, Larrus", "I will stop him"});
  // The errand to find him may never have come into the journal: his new one, to
  // Shadowmirk, is what shows.
  if (p.Quest(20) < 1) p.Fail("Larrus sent nobody to Shadowmirk");
  // Back up the boardwalk out of the slimes' reach to the ruins to rest.
  p.Walk_To(kRuinsYard, 1, "up the boardwalk to the Shadowmirk ruins");
  p.Rest();
}

// Down the abbey stair into Shadowmirk: the Order's knife waits behind the black door,
// and Erubor at his mirror gives the blue key for a promise.
void Shadowmirk(qtest::TStoryPlayer& p) {
  // The tomb's gold buys a caster what the knife will ask of it, on the eve of the
  // fight: his hide takes more spells than a caster's mana holds.
  if (Casts() && Map_Filename != "shadowmirk_l1") Caster_Buys(p, 0, 100);
  // The knife comes out when the black door is touched: rested first, above.
  if (Map_Filename != "shadowmirk_l1") {
    Go_To_Map(p, "22");
    if (Player->Current_HP < Player->MAX_HP) p.Rest();
    p.Take_Portal(kAbbeyStair, "shadowmirk_l1", "the abbey stair");
  }
  // No party comes upon a camp in the abbey's depths: a caster rests its mana full at the
  // stair's foot.
  if (Casts()) p.Rest();
  p.Walk_To(kBlackDoor + 200, 0, "to the black door");
  const std::size_t seen = Talk_Log().size();
  p.Use_Object_Until(kBlackDoor, "the black door", [seen] {
    return Talk_Log().size() > seen || !qtest::map_reading::Door_Shut(kBlackDoor);
  });
  if (Talk_Log().size() > seen) {
    p.Answer_Talk(seen, kKnife.Name, {"Then try", "Then come and earn it", "Stand aside"});
    // Erubor has no word for anyone while the knife stands ("too busy"): the knife is
    // fought until the screen shows him fall, wherever he went.
    Hunt(p, kKnife.Name, {kKnife.Home, kBlackDoor + 200}, 8);
  }
  for (int rounds = 0; rounds < 4 && p.Hostile_Near(8); ++rounds) p.Fight(8);
  p.Rest();
  p.Talk(kErubor, {"I have come for the blue key", "I accept your offer"});
  if (!p.Carries("Blue Goblin Key")) p.Fail("Erubor gave no blue key");
  if (p.Quest(20) != 9) p.Fail("Shadowmirk's errand is not done");
  if (Tactics().Takes_Tithe) {
    // The tithe chest in the entrance hall, passed on the way out.
    p.Use_Object(kTitheChest, "the tithe chest");
    p.Take_All();
  }
  p.Take_Portal(kAbbeyExit, "22", "the abbey stair up");
}

// North again to the Timberland Plains: Omar asks for his chief's skull, and the skull
// is won from Camp Thorndike's trophy chest, its key from the mercenaries' foreman.
void Thorndike(qtest::TStoryPlayer& p) {
  // Elixirs for the mercenaries, from Abygale's shop in Aridell on the way.
  Go_To_Map(p, "35");
  if (Casts())
    Caster_Buys(p);
  else if (Tactics().Shops)
    Stock_Up(p, Player->Gold / 2);  // the other half for the Citadel road
  else
    p.Buy(kAbygale, "Show me what you have", {{"Healing Elixir I", Player->Gold / 25}});
  Go_To_Map(p, "43");
  p.Talk(kOmar, {"What is that goblin key at your belt", "I will bring it"});
  if (p.Quest(49) < 1) p.Fail("Omar asked for no skull");
  // The rogue's dagger finds the mercenaries half as often in the dark: it goes by day;
  // so does a healer, whose cudgel is all she has once her mana is spent.
  if (Tactics().Fights_By_Day)
    p.Wait_For_Day();
  else
    p.Rest();
  p.Walk_To(kThorndikeGate, 1, "to Camp Thorndike's gate");
  // The mercenaries as the screen shows them: the one in sight, else to where one was
  // last seen, else on into the camp towards the chest, where they keep.
  bool looked = false;
  for (int rounds = 0; rounds < 12; ++rounds) {
    if (const EntityPtr m = p.Drawn(kMercenary)) {
      Close_In(p, m->Tile, "to a mercenary");
      p.Fight(6);
    } else if (const int seen = p.Last_Seen(kMercenary); seen >= 0) {
      Close_In(p, seen, "to where a mercenary was last seen");
      if (!p.Drawn(kMercenary)) p.Forget_Sighting(seen);
    } else if (!looked) {
      looked = true;
      p.Walk_To(kTrophyChest, 2, "into Camp Thorndike");
    } else {
      break;
    }
  }
  if (!p.Carries("Heavy Key")) {
    // The key falls with a flare when the foreman's death has played out.
    p.Until([&p] { return p.Drops_Seen() > 0; }, 300, "the foreman's key to fall");
    for (int looks = 0; looks < 3 && !p.Take_Dropped("Heavy Key", 0); ++looks) p.Wait(100);
    if (!p.Carries("Heavy Key"))
      p.Fail(std::string("the foreman dropped no key") +
             (p.Last_Seen(kMercenary) >= 0 ? " (a mercenary stands)" : ""));
  }
  // A camp in the plains at this level may wake to a gang of thugs: camped only when
  // the fight has left little.
  if (Player->Current_HP * 5 < Player->MAX_HP * 2) p.Rest();
  p.Use_Object_Until(
      kTrophyChest, "the trophy chest", [] { return bool(GUI_Container); }, 'y');
  p.Take_All();
  if (!p.Carries("Giant Skull")) p.Fail("no skull in the trophy chest");
  // The mercenaries' medicine chest by the stockade's wall: the rogue finds no more
  // elixirs for sale before the Citadel.
  if (Tactics().Scavenges) {
    p.Use_Object(kMedicineChest, "the mercenaries' medicine chest");
    p.Take_All();
  }
}

// The skull to Omar, who gives the green key: the four Goblin Keys are carried, and the
// Ossuary's stone is the way on.
void FourKeys(qtest::TStoryPlayer& p) {
  Go_To_Map(p, "43");
  p.Talk(kOmar, {"I have brought your chief's skull"});
  if (p.Quest(29) != 9 || p.Quest(49) != 9) p.Fail("Omar kept his key");
  for (const char* k : {"Gold", "Red", "Blue", "Green"})
    if (!p.Carries(std::string(k) + " Goblin Key")) p.Fail(std::string("no ") + k + " Goblin Key");
}

}  // namespace four_keys

// ---- the endings
// From the four Goblin Keys to each of the three endings.
// (In a namespace of its own, so that its helpers meet no others of the same name.)
namespace endings {

// Map 44, the Ossuary: the Four-Lock Stone before the Citadel's gate, and the gate.
constexpr int kFourLockStone = Cell(73, 52);
constexpr int kAridellStoneNumber = 1;  // its Wayfarer's Stone
using four_keys::kStoneGrimmholdEast, four_keys::kStoneOssuary, four_keys::kStoneVela;
constexpr int kCitadelGate = Cell(72, 48);
// The goblins' road from where it leaves the road south to the gap in the dividing cliff
// and on east to the stone.
constexpr int kGoblinRoadTop = Cell(44, 40);
constexpr int kGoblinRoad[] = {Cell(44, 40), Cell(50, 58), Cell(56, 62), Cell(66, 62)};
// What the goblins left lying on their road: a supply cart overturned above its second
// stretch, and the gate-wardens' stores on the forecourt.
constexpr int kGoblinCart = Cell(50, 50), kWardensStores = Cell(75, 56);
// The Citadel: the Outer Halls' stair down; in the Brood Warren Gramuk, the vault, the
// Crux's chest, the goblins' portal to the Spire and the stair up.
constexpr int kWarrenStair = Cell(50, 20);
constexpr const char* kDirachnid = "Dirachnid";
// What the log tells of the two deaths.
constexpr const char* kGramukSplits = "Gramuk's body splits open";
constexpr const char* kDirachnidFalls = "The Dirachnid screams and falls";
constexpr int kCruxVaultDoor = Cell(82, 27);
constexpr int kCruxChest = Cell(88, 27);
constexpr int kSpirePortal = Cell(48, 70);
// The little ring of runes by the door, back to the Brood Warren.
constexpr int kSpireReturnPad = Cell(54, 101);
constexpr int kOuterHallsStair = Cell(20, 23);
// The crate of the Spire's stores the goblins carried off, by the Warren's stair:
// elixirs and mana.
constexpr int kSpireStores = Cell(16, 28);
// The Outer Halls from the gate: the gate hall's head, the long hall's, and the east
// passage past the armoury to the stair's hall.
constexpr int kOuterHallsWay[] = {Cell(50, 158), Cell(50, 136), Cell(50, 112), Cell(50, 84),
                                  Cell(57, 70),  Cell(57, 50),  Cell(57, 34)};
constexpr int kOuterHallsExit = Cell(50, 182);
// Bastion Spire: the Pedestal of Ages; the Chancellor revived by the Crux; the guards.
constexpr int kPedestal = Cell(50, 99);
constexpr int kCruxHall[] = {Cell(42, 99), Cell(34, 99)};  // west from the pedestal
constexpr const char* kSpireGuard = "Spire Guard";
constexpr int kPhysicCoffer = Cell(60, 96);  // by the portal's landing
// Round the Crux Hall's pillars and down the guard hall.
constexpr int kGuardSearch[] = {Cell(34, 98), Cell(46, 95), Cell(56, 98),
                                Cell(46, 101), Cell(34, 112), Cell(34, 120)};
// Shadowmirk: the abbey stair on the Vela Coast and Erubor's Umbral Mirror.
constexpr int kAbbeyStair = Cell(18, 70);
constexpr int kUmbralMirror = Cell(50, 52);

// On to the Ossuary with the four keys.
void Ossuary(qtest::TStoryPlayer& p) {
  p.Fact("class", Tactics().Class);
  p.Level_Up();
  Wield_Kit(p);
  // The stronger elixirs for the goblins' road, from Abygale in Aridell by the stones,
  // with what the keys' road left in the purse.
  if (four_keys::Casts()) {
    four_keys::Caster_Buys(p);
  } else if (Tactics().Shops) {
    if (p.Quick_Travel(kAridellStoneNumber)) {
      // The goblins' halls, Gramuk and the Spire's guards take more arrows than a quiver
      // and a half, and no shop lies beyond: the ranger's purse, full by now, buys more.
      if (Tactics().Bow) Restock_Arrows(p, 0, 150);
      Stock_Up(p, 0);
    }
  } else {
    // A trapped chest's acid may have eaten the sword ("Your weapon was destroyed by
    // acid!"), and the goblins are not fought barehanded: Farwick's smithy sells swords,
    // the longer one when the purse keeps a greater elixir beside it.
    const ItemPtr& hand = Player_Inventory[SLOT_WEAPON];
    const bool armed = hand && !hand->Description.empty();
    constexpr int kLongSword = 120, kShortSword = 60, kGreaterElixir = 140;
    const bool rearm = !armed && Player->Gold >= kShortSword;
    if ((rearm || Player->Gold >= 100) && p.Quick_Travel(kAridellStoneNumber)) {
      if (rearm) {
        const std::string sword = Player->Gold >= kLongSword + kGreaterElixir
                                      ? "Iron Long Sword"
                                      : "Iron Short Sword";
        p.Buy(kFarwick, "Let me see your wares", {{sword, 1}});
        p.Wield(sword);
      }
      p.Buy(kAbygale, "Show me what you have", {{"Healing Elixir II", 4}});
    }
  }
  four_keys::Go_To_Map(p, "44");
}

// Before the goblins' road, what a player sees to: a disease caught on the way slows the
// hand and every rest after (a Potion of Cure Lesser Disease from Abygale ends it), and
// the purse buys what elixirs it can. By the Wayfarer's Stones to Aridell and back.
void Ready_For_The_Road(qtest::TStoryPlayer& p) {
  const bool diseased = p.Status_Shows("Diseased");
  if (!diseased && Player->Gold < 25) return;
  if (!p.Quick_Travel(kAridellStoneNumber)) return;
  p.Buy(kAbygale, "Show me what you have",
        {{"Potion of Cure Lesser Disease", diseased ? 1 : 0},
         {"Healing Elixir II", 4},
         {"Healing Elixir I", 6}});
  if (diseased) {
    p.Drink("Potion of Cure Lesser Disease");
    if (p.Status_Shows("Diseased")) p.Fail("the disease was not cured");
  }
  if (!p.Quick_Travel(kStoneOssuary)) four_keys::Go_To_Map(p, "44");
}

// Gramuk's Citadel opens to the four keys at the Four-Lock Stone, up the Citadel road.
void Citadel(qtest::TStoryPlayer& p) {
  Ready_For_The_Road(p);
  // Down the goblins' road by day, a stretch at a time, whole again between the fights
  // (a camp back up the road, away from the rest of them). An archer that shoots from
  // further off is gone after, or it follows to the camp and shoots into it.
  p.Wait_For_Day();
  // A caster whose blade is none of hers (the status list names the penalty: one made in
  // the editor holds the coffer's dagger) has nothing once her mana is spent: she takes
  // up the goblins' stores as well, their mana potions for the Outer Halls.
  const bool scavenges =
      Tactics().Scavenges || (four_keys::Casts() && p.Status_Shows("Unskilled Weapon Penalty"));
  for (const int cell : kGoblinRoad) {
    if (Player->Current_HP * 5 < Player->MAX_HP * 4) {
      p.Walk_To(kGoblinRoadTop, 2, "back up the road to camp");
      p.Rest();
    }
    p.Walk_To(cell, 1, "down the goblins' road");
    if (p.Hostile_Near(8)) p.Fight(8);
    p.Clear(10, "the goblins' road");
    // A rogue, its elixirs bought out of Aridell's shops by now, takes up what the
    // goblins' cart spilled once the stretch beside it is clear.
    if (scavenges && cell == kGoblinRoad[1]) {
      p.Use_Object(kGoblinCart, "the overturned supply cart");
      p.Take_All();
    }
  }
  p.Use_Object(kFourLockStone, "the Four-Lock Stone");
  if (p.Quest(55) != 9) p.Fail("the Four-Lock Stone did not take the four keys");
  p.Level_Up();
  // Up to the gate, where the last of the road's goblins keep; whole again before
  // going in.
  p.Walk([](int c) { return c != kCitadelGate && Distance(c, kCitadelGate) <= 52 * 2; },
         "up to the Citadel's gate");
  if (p.Hostile_Near(6)) p.Fight(6);
  // The wardens fallen, their stores go with the rogue into the Outer Halls.
  if (scavenges) {
    p.Use_Object(kWardensStores, "the gate-wardens' stores");
    p.Take_All();
  }
  if (Player->Current_HP < Player->MAX_HP) p.Rest();
  p.Take_Portal(kCitadelGate, "goblin_cit_l1", "the Citadel's gate");
}

// Through the Outer Halls, fighting the goblins that come, and down into the Brood Warren.
void OuterHalls(qtest::TStoryPlayer& p) {
  // A caster spent in the halls, where the goblins in view refuse her camp, goes back
  // out of the gate to camp before the Citadel, where the road's goblins lie slain, and
  // in again: with her mana gone her fists or her cudgel are all she has against them.
  if (four_keys::Casts())
    p.Camp_Away = [&p] {
      const int from = Player->Tile;
      p.Take_Portal(kOuterHallsExit, "44", "the Citadel's gate, out to camp");
      p.Rest();
      p.Take_Portal(kCitadelGate, "goblin_cit_l1", "the Citadel's gate");
      p.Walk_To(from, 1, "back into the Outer Halls");
    };
  // Hall by hall, whole again between them (a caster with her mana too); round the
  // Warlord's armoury by the east passage.
  const auto spent = [] {
    return Player->Current_HP * 5 < Player->MAX_HP * 4 ||
           (four_keys::Casts() && Player->Current_MP * 2 < Player->MAX_MP);
  };
  if (spent()) p.Rest();
  for (const int cell : kOuterHallsWay) {
    p.Walk_To(cell, 1, "up the Outer Halls");
    if (p.Hostile_Near(6)) p.Fight(6);
    if (spent()) p.Rest();
  }
  p.Camp_Away = nullptr;
  p.Take_Portal(kWarrenStair, "goblin_cit_l2", "the stair down to the Brood Warren");
  p.Level_Up();
  p.Rest();
}

// Gramuk, challenged, dies and the Dirachnid crawls out of him; its Silver Key.
void Dirachnid(qtest::TStoryPlayer& p) {
  // A caster's few hit points and her mana, her blows and (a healer's) her mending, and
  // a rogue's dagger, slow against the Dirachnid's hide, want every potion the Warren
  // holds before the Dirachnid: the Spire's stores by the stair.
  if (Tactics().Spire_Stores) {
    p.Use_Object(kSpireStores, "the crate of the Spire's stores");
    p.Take_All();
  }
  // The strongest potion carried is for the Warren's mistress: drunk before the challenge.
  p.Drink("Potion of Ogre Strength");
  p.Talk(kGramuk, {"I have come for the Crux"});
  // Between Gramuk's fall and the Dirachnid's coming there is a moment with neither.
  for (int rounds = 0; !p.Logged(kDirachnidFalls); ++rounds) {
    if (rounds > 200) p.Fail("Gramuk and the Dirachnid would not die");
    const EntityPtr foe = p.Drawn("Gramuk") ? p.Drawn("Gramuk") : p.Drawn(kDirachnid);
    if (!foe) {
      // One gone out of view: after it, to where it was last seen.
      const int seen =
          p.Last_Seen("Gramuk") >= 0 ? p.Last_Seen("Gramuk") : p.Last_Seen(kDirachnid);
      if (seen >= 0 && Distance(Player->Tile, seen) > 52 * 2) {
        p.Walk_To(seen, 1, "to where the foe was last seen");
        if (!p.Drawn("Gramuk") && !p.Drawn(kDirachnid)) p.Forget_Sighting(seen);
      } else {
        p.Wait(5);
      }
      continue;
    }
    if (Distance(Player->Tile, foe->Tile) > 52 * 2) p.Walk_To(foe->Tile, 1, "after the foe");
    // The log has told who they are: one the screen does not tell for a foe (no look at
    // it found its figure) is struck all the same, and none is stood beside idle.
    if (p.Hostile_Near(4))
      p.Fight(4);
    else
      p.Force_Blow(foe);
  }
  if (!p.Logged(kGramukSplits) || !p.Logged(kDirachnidFalls))
    p.Fail("Gramuk's death and the Dirachnid's did not tell of themselves");
  // The husk lies where the Dirachnid fell, maybe behind the shrine's pools and totems.
  if (!p.Take_Dropped("Silver Key", p.Seen_Fall(kDirachnid)))
    p.Fail("the Silver Key was not taken");
  p.Level_Up();
  p.Rest();
}

// The vault opens to the Silver Key; taking the Crux of Ages gives the last errand.
void Crux(qtest::TStoryPlayer& p) {
  p.Use_Object(kCruxChest, "the vault of the Crux");
  p.Take_All();
  if (!p.Carries("Crux of Ages")) p.Fail("no Crux of Ages in the vault");
  if (p.Quest(56) != 1) p.Fail("taking the Crux gave no errand");
}

// Through the goblins' portal into the Spire's Crux Hall.
void Spire(qtest::TStoryPlayer& p) {
  p.Take_Portal(kSpirePortal, "bs", "the goblins' portal to the Spire");
}

// The Crux set on the Pedestal of Ages; the Chancellor rises.
void Set_The_Crux(qtest::TStoryPlayer& p) {
  p.Use_Object(kPedestal, "the Pedestal of Ages");
  if (p.Quest(56) != 9) p.Fail("the pedestal did not take the Crux");
  // Nothing of him shows from the pedestal: the hall, the one way on, is walked until the
  // screen shows him.
  for (const int cell : kCruxHall)
    if (!p.Drawn(kChancellor.Name)) p.Walk_To(cell, 1, "down the Crux Hall");
  if (!p.Drawn(kChancellor.Name)) p.Fail("the Chancellor did not rise");
}

void GoodEnding(qtest::TStoryPlayer& p) {
  Set_The_Crux(p);
  p.Talk(kChancellor, {"It is over"});
}

// Where a blade meets many foes: the open cell near `from` that the fewest open cells
// touch (a corner, a niche), so that few of them strike at once; -1 when none is near.
int Back_To_The_Wall(int from) {
  using qtest::map_reading::Carries_Off, qtest::map_reading::Step, qtest::map_reading::Walkable;
  // Away from what carries the walker off (the ring back to the Warren): a step the fight
  // forces would take it.
  std::vector<int> away;
  for (int c = 0; c < 100 * 200; ++c)
    if (Carries_Off(c)) away.push_back(c);
  const auto near_away = [&away](int c) {
    return std::any_of(away.begin(), away.end(), [c](int a) { return Distance(c, a) <= 52 * 2; });
  };
  int best = -1, fewest = 6;
  for (int c = 0; c < 100 * 200; ++c) {
    if (!Walkable(c) || Distance(c, from) > 52 * 8 || near_away(c) ||
        Map_Tile[c].Tile_Code == TC_DOOR)
      continue;
    int open = 0;
    for (int d = 1; d <= 8; ++d)
      if (const int n = Step(c, d); n > 0 && Walkable(n)) ++open;
    if (open >= 1 && open < fewest) best = c, fewest = open;
  }
  return best;
}

// A rogue with no elixir left goes back for them before it strikes the Chancellor down:
// its blade alone does not outlast sixteen guards. By the pad to the Warren, up and out
// of the Citadel, by the stones to Aridell's shops and back, and down to the portal again.
void Back_For_Elixirs(qtest::TStoryPlayer& p) {
  if (!Tactics().Slow_Blade || Player->Gold < 50) return;
  if (p.Count("Healing Elixir I") + p.Count("Healing Elixir II") > 0) return;
  // The pad's flash outlasts a portal's step: the walk ends when the Warren is reached.
  p.Until_Done([&p] { p.Take_Portal(kSpireReturnPad, "goblin_cit_l2", "the pad to the Warren"); },
               [] { return Map_Filename == "goblin_cit_l2"; });
  p.Until_Ready("the arrival in the Brood Warren");
  p.Take_Portal(kOuterHallsStair, "goblin_cit_l1", "the stair up to the Outer Halls");
  p.Take_Portal(kOuterHallsExit, "44", "the Citadel's gate");
  // No stone answers with foes about the gate: north on foot to Tangletree, then on.
  if (!p.Quick_Travel(kAridellStoneNumber)) {
    four_keys::Go_To_Map(p, "34");
    four_keys::Go_To_Map(p, "35");
  }
  Stock_Up(p, 0);
  if (!p.Quick_Travel(kStoneOssuary)) four_keys::Go_To_Map(p, "44");
  p.Walk([](int c) { return c != kCitadelGate && Distance(c, kCitadelGate) <= 52 * 2; },
         "up to the Citadel's gate");
  p.Take_Portal(kCitadelGate, "goblin_cit_l1", "the Citadel's gate");
  for (const int cell : kOuterHallsWay) p.Walk_To(cell, 1, "up the Outer Halls");
  p.Take_Portal(kWarrenStair, "goblin_cit_l2", "the stair down to the Brood Warren");
  p.Take_Portal(kSpirePortal, "bs", "the goblins' portal to the Spire");
}

// The Chancellor struck down: sixteen Spire Guards, all of them slain.
void DestroyerEnding(qtest::TStoryPlayer& p) {
  Back_For_Elixirs(p);
  // The Chancellor's own draughts, before he is struck down.
  p.Use_Object(kPhysicCoffer, "the Chancellor's physic coffer");
  p.Take_All();
  Set_The_Crux(p);
  p.Strike(kChancellor.Name);
  p.Until([&p] { return p.Logged("a platoon of Spire Guards rushes"); }, 300,
          "the guards to be called");
  // A rogue's blade takes them with its back to the walls while they come to it, and a
  // caster's spell, her hit points kept from all but the one or two that reach her
  // there; the guards that keep away are gone after as the others do.
  const bool wall = Tactics().Back_To_Wall;
  const int corner = wall ? Back_To_The_Wall(Player->Tile) : -1;
  // The rogue strikes what stands beside it, a caster what her spell reaches.
  const int reach = four_keys::Casts() ? 6 : 1;
  if (corner >= 0) {
    p.Walk([corner](int c) { return c == corner; }, "back to the wall");
    p.Fact("stood", "at cell " + std::to_string(corner));
  }
  // The last guard's death puts up a box over the game: the fight stops there.
  p.Until_Done(
      [&p, corner, reach] {
        int idle = 0;    // rounds waited at the wall with none coming
        int waited = 0;  // and away from it, with none in sight
        std::size_t search = 0;
        for (int rounds = 0;; ++rounds) {
          if (rounds > 200) p.Fail("the Spire Guards were not all slain");
          if (corner >= 0 && idle < 12 && Player->Tile == corner) {
            if (p.Hostile_Near(reach)) {
              p.Fight(reach);
              idle = 0;
            } else {
              p.Until_Ready("the guards to come to the wall");
              p.Key(plat::VK_SPACE);
              p.Wait(2);
              ++idle;
            }
            --rounds;
          } else if (p.Hostile_Near(20)) {
            p.Fight(20);
          } else if (const EntityPtr shown = p.Drawn(kSpireGuard)) {
            // One the screen shows that has lost sight of the hero behind a pillar
            // stands where it is: round the pillar to it.
            p.Walk_To(shown->Tile, 1, "round the pillar to a Spire Guard");
          } else if (const int seen = p.Last_Seen(kSpireGuard); seen >= 0) {
            // One the screen showed and no longer shows: after it, to where it stood.
            p.Walk_To(seen, 1, "to where a Spire Guard was last seen");
            p.Forget_Sighting(seen);
          } else if (waited < 12) {
            p.Until_Ready("the guards to come");
            p.Key(plat::VK_SPACE);
            ++waited;
          } else {
            // None comes: one stands where neither sees the other, past a pillar or
            // down in the guard hall. Round the halls to find it.
            p.Walk_To(kGuardSearch[search++ % std::size(kGuardSearch)], 1,
                      "round the halls for the last guards");
          }
        }
      },
      [&p] { return p.Box_Shown("title Destroyer"); });
  // The box that names the Destroyer, then the ending.
  for (int tries = 0; tries < 10 && !p.Ending_Shown(qtest::TEnding::Destroyer); ++tries) {
    p.Wait(20);
    if (!p.Ending_Shown(qtest::TEnding::Destroyer)) p.Type('a');
  }
}

// The Crux carried back up and out of the Citadel, and on towards the coast: by the
// Wayfarer's Stones to Vela or Grimmhold, else north through Tangletree and east through
// Grimmhold's gate.
void DarkRoad(qtest::TStoryPlayer& p) {
  p.Take_Portal(kOuterHallsStair, "goblin_cit_l1", "the stair up to the Outer Halls");
  p.Take_Portal(kOuterHallsExit, "44", "the Citadel's gate");
  // Whole again under the sky before the long road (the Warren's fights leave their mark).
  if (Player->Current_HP * 5 < Player->MAX_HP * 4) p.Rest();
  // By the Wayfarer's Stones found on the way, or on foot.
  if (!p.Quick_Travel(kStoneVela) && !p.Quick_Travel(kStoneGrimmholdEast)) {
    p.Walk_Off(North_Edge, "34", "north to Tangletree");
    p.Walk_Off(East_Edge, "35", "east through Grimmhold's gate");
  }
  p.Rest();
}

// To Erubor's Umbral Mirror in Shadowmirk with the Crux: the dark ending.
void DarkEnding(qtest::TStoryPlayer& p) {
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
      p.Answer(kKnife.Name, {"Then try", "Then come and earn it", "Stand aside"});
      p.Until_Ready("the knife's answer");
      Hunt(p, kKnife.Name, {kKnife.Home}, 8);
    }
  }
  for (int tries = 0; tries < 4 && !p.Ending_Shown(qtest::TEnding::Dark); ++tries) {
    p.Until_Ready("a round at the mirror");
    p.Click_Cell(kUmbralMirror);
    p.Wait(10);
    p.Type('d');  // "Do it"
    p.Wait(30);
  }
}

}  // namespace endings

// How a step is played: one that saves by itself, one that ends in a quick save for the
// next, an ending (watched a while; nothing saved after it).
enum class TKind { Plain, Saved, Ending };

struct TStep {
  const char* Name;
  const char* After;  // the step whose saved game it starts from; "": a new game
  void (*Body)(qtest::TStoryPlayer&);
  TKind Kind = TKind::Saved;
  qtest::TEnding Ending = qtest::TEnding::Good;
};

// The story in the order it is played.
const TStep kSteps[] = {
    {"Arrival", "", Arrival, TKind::Plain},
    {"Whiskey", "Arrival", Whiskey, TKind::Plain},
    {"Amulet", "Whiskey", Amulet, TKind::Plain},
    {"Sextant", "Amulet", Sextant},
    {"Grimmhold", "Sextant", Grimmhold},
    {"Lilith", "Grimmhold", Lilith},
    {"Hive", "Lilith", Hive},
    {"Passkey", "Hive", Passkey},
    {"EastGate", "Passkey", to_rerizuva::EastGate},
    {"Vale", "EastGate", to_rerizuva::Vale},
    {"Bordertown", "Vale", to_rerizuva::Bordertown},
    {"NorthRoad", "Bordertown", to_rerizuva::NorthRoad},
    {"LowerCity", "NorthRoad", to_rerizuva::LowerCity},
    {"Rerizuva", "LowerCity", to_rerizuva::Rerizuva},
    {"WestGate", "Rerizuva", four_keys::WestGate},
    {"Gruzz", "WestGate", four_keys::Gruzz},
    {"TollRoad", "Gruzz", four_keys::TollRoad},
    {"Tomb", "TollRoad", four_keys::Tomb},
    {"Larrus", "Tomb", four_keys::Larrus},
    {"Shadowmirk", "Larrus", four_keys::Shadowmirk},
    {"Thorndike", "Shadowmirk", four_keys::Thorndike},
    {"FourKeys", "Thorndike", four_keys::FourKeys},
    {"Ossuary", "FourKeys", endings::Ossuary},
    {"Citadel", "Ossuary", endings::Citadel},
    {"OuterHalls", "Citadel", endings::OuterHalls},
    {"Dirachnid", "OuterHalls", endings::Dirachnid},
    {"Crux", "Dirachnid", endings::Crux},
    {"Spire", "Crux", endings::Spire},
    {"GoodEnding", "Spire", endings::GoodEnding, TKind::Ending, qtest::TEnding::Good},
    {"DestroyerEnding", "Spire", endings::DestroyerEnding, TKind::Ending,
     qtest::TEnding::Destroyer},
    {"DarkRoad", "Crux", endings::DarkRoad},
    {"DarkEnding", "DarkRoad", endings::DarkEnding, TKind::Ending, qtest::TEnding::Dark},
};

// A chain played on another seed than its own (scripts/story_seeds.sh): STORY_SEED.
int Seed_Asked() {
  const char* seed = std::getenv("STORY_SEED");
  return seed && *seed ? std::atoi(seed) : 0;
}

// The name a chain keeps a step's saved games under: the fighter's, which came first, at
// the top; a chain on another seed apart from the chains on their own.
std::string Saved_As(const TChain& chain, const std::string& step) {
  const std::string seed = Seed_Asked() ? "seed" + std::to_string(Seed_Asked()) + "/" : "";
  return seed + (chain.Class.empty() ? step : chain.Class + "/" + step);
}

// The times a lost step is played again from the saved game it started from, as a player
// reloads: each time the dice fall otherwise. Twice, or as STORY_RETRIES asks (0 to 8:
// more than a player would, to find what stops a chain further on).
int Retries_Asked() {
  const char* retries = std::getenv("STORY_RETRIES");
  return retries && *retries ? std::clamp(std::atoi(retries), 0, 8) : 2;
}

// The character the curve makes in the editor for `cls`, or none.
const cc::TMadeCharacter* Made_As(const std::string& cls) {
  for (const cc::TMadeCharacter& m : cc::Made_Characters())
    if (cls == m.cls) return &m;
  return nullptr;
}

// The curve's made character as a player's clicks in the editor: the same rows, points
// and skills, and a name.
qtest::TMadeChoices Choices(const cc::TMadeCharacter& m) {
  qtest::TMadeChoices c{.Class = m.cls, .Origin = m.origin, .Axiom = m.axiom, .Name = "Wren"};
  c.Points.assign(std::begin(m.points), std::end(m.points));
  for (const cc::TMadeSkill& s : m.skills)
    if (s.skill > 0) c.Skills.emplace_back(s.skill, s.level);
  return c;
}

// The editor made what was clicked: the class, the rows, every skill at its level and no
// other, the rolled attributes with the origin's bonus (a Nor'lander's Endurance +2,
// Concentration +1) and five points on each chosen one, nothing left to spend.
void Expect_Made(const qtest::TStoryResult& r, const cc::TMadeCharacter& m) {
  EXPECT_EQ(r.First("made_class"), m.cls);
  EXPECT_EQ(r.First("made_name"), "Wren");
  EXPECT_EQ(r.First("made_origin"), std::string(m.origin) + ", " + m.axiom);
  EXPECT_EQ(r.First("made_map"), "35");  // on the cairn, as every new game starts
  EXPECT_EQ(r.First("made_points"), "0 0");
  std::map<int, int> want;
  for (const cc::TMadeSkill& s : m.skills)
    if (s.skill > 0) want[s.skill] = s.level;
  std::string skills;
  for (const auto& [s, level] : want)
    skills += (skills.empty() ? "" : " ") + std::to_string(s) + ":" + std::to_string(level);
  EXPECT_EQ(r.First("made_skills"), skills);
  std::istringstream rolled(r.First("made_roll"));
  std::vector<int> att(9, 0);
  for (int a = 1; a <= 8; ++a) {
    rolled >> att[std::size_t(a)];
    EXPECT_GE(att[std::size_t(a)], 7) << "attribute " << a << " rolled";
    EXPECT_LE(att[std::size_t(a)], 14) << "attribute " << a << " rolled";
  }
  constexpr int kEndurance = 3, kConcentration = 8;
  att[kEndurance] += 2;
  att[kConcentration] += 1;
  for (const int a : m.points) att[std::size_t(a)] += 5;
  std::string attributes;
  for (int a = 1; a <= 8; ++a)
    attributes += (a > 1 ? " " : "") + std::to_string(att[std::size_t(a)]);
  EXPECT_EQ(r.First("made_attributes"), attributes) << "rolled " << r.First("made_roll");
}

}  // namespace

const std::vector<TChain>& Chains() {
  static const std::vector<TChain> chains{
      {.Suite = "WholeStory", .Class = "", .Premade = "fighter"},
      {.Suite = "WholeStoryRogue", .Class = "Rogue", .Premade = "rogue"},
      {.Suite = "WholeStoryRanger", .Class = "Ranger", .Premade = "ranger"},
      {.Suite = "WholeStoryMagickUser", .Class = "MagickUser", .Premade = "magick"},
      {.Suite = "WholeStoryHealer", .Class = "Healer", .Premade = "healer"},
      // The characters a first-time player makes in the editor, by the curve's table.
      {.Suite = "WholeStoryMadeFighter", .Class = "MadeFighter", .Made = "Fighter"},
      {.Suite = "WholeStoryMadeRogue", .Class = "MadeRogue", .Made = "Rogue"},
      {.Suite = "WholeStoryMadeRanger", .Class = "MadeRanger", .Made = "Ranger"},
      {.Suite = "WholeStoryMadeMagickUser", .Class = "MadeMagickUser", .Made = "Magick User"},
      {.Suite = "WholeStoryMadeHealer", .Class = "MadeHealer", .Made = "Healer"},
  };
  return chains;
}

std::vector<TStepName> Steps() {
  std::vector<TStepName> steps;
  for (const TStep& s : kSteps) steps.push_back({s.Name, s.After});
  return steps;
}

void Play(const TChain& chain, const std::string& name) {
  const auto step = std::find_if(std::begin(kSteps), std::end(kSteps),
                                 [&name](const TStep& s) { return name == s.Name; });
  ASSERT_NE(step, std::end(kSteps)) << "no step " << name;
  qtest::TStoryRun run{.Name = chain.Class + name};
  const cc::TMadeCharacter* made = nullptr;
  if (*step->After == 0 && !chain.Made.empty()) {
    made = Made_As(chain.Made);
    ASSERT_NE(made, nullptr) << "the curve makes no " << chain.Made;
    run.Made = Choices(*made);
  } else if (*step->After == 0)
    run.Premade = chain.Premade;
  else
    run.LoadFrom = From(Saved_As(chain, step->After));
  if (step->Kind != TKind::Ending) run.SaveTo = Saves(Saved_As(chain, name));
  if (Seed_Asked()) run.Seed = Seed_Asked();
  const int seed = run.Seed;
  qtest::TStoryResult r;
  for (int retry = 0; retry <= Retries_Asked(); ++retry) {
    run.Seed = seed + 1000 * retry;
    r = qtest::Play_Story(run, [step](qtest::TStoryPlayer& p) {
      step->Body(p);
      if (step->Kind == TKind::Saved) p.Quick_Save();
      Kit(p);
      if (step->Kind == TKind::Ending) p.Watch_Ending(step->Ending, 300);
    });
    if (r.Failure.empty()) {
      std::printf("retries: %d\n", retry);
      break;
    }
    std::printf("lost (%s): %s\n", retry < Retries_Asked() ? "played again" : "given up",
                r.Failure.c_str());
  }
  Expect_Step(r);
  if (made) Expect_Made(r, *made);
  if (step->Kind == TKind::Ending) {
    EXPECT_NE(r.First("ending_frame"), "");
  }
}

}  // namespace story_steps
