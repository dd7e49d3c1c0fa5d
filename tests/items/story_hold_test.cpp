// The items the story needs leave the player's hands only by the story: every way an
// item can be thrown away, destroyed, renamed or sold, tried on each of them, and the
// few acts the story answers for itself, which still let the item go.
#include "items/story_hold.h"

#include <cctype>
#include <sstream>

#include "app/main_loop.h"
#include "core/volumes.h"
#include "items/forge.h"
#include "items/merchant.h"
#include "items/mixer.h"
#include "items/trade.h"
#include "items_fixture.h"
#include "support/test_support.h"
#include "world/objects.h"

namespace story_hold_test {

namespace {

enum class TPath {
  Drop,      // DROP on the unique box, with a copy still graded unique
  Yes,       // "Yes" on "This item will be lost forever if dropped!"
  Sell,      // sold to a merchant who trades in its kind
  Vessel,    // put into the mixer's vessel slot
  Reagent,   // put into the mixer's reagent slot
  Reactant,  // put into the mixer's reactant slot
  Imbue,     // in the vessel, mixed with Ectoplasm and Serpent Venom at Alchemy 15
  Forge,     // marked with a quality
};

const char* Path_Name(TPath p) {
  static const char* const kNames[] = {"Drop",    "Yes",      "Sell",  "Vessel",
                                       "Reagent", "Reactant", "Imbue", "Forge"};
  return kNames[int(p)];
}

struct TCase {
  const char* item;
  TPath path;
  const char* merchant;  // the buyer, for a sale
  bool kept;
};

std::ostream& operator<<(std::ostream& os, const TCase& c) {
  return os << c.item << " by " << Path_Name(c.path) << (*c.merchant ? " to " : "") << c.merchant;
}

constexpr TPath kPaths[] = {TPath::Drop,     TPath::Yes,      TPath::Sell,  TPath::Vessel,
                            TPath::Reagent,  TPath::Reactant, TPath::Imbue, TPath::Forge};

// A merchant who buys the item's kind, so that a sale is refused only for the story.
const char* Buyer(const char* item) {
  const std::string name = item;
  if (name == "Hive Queen Stinger") return "erik";
  return "vekkar";
}

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  // The keys, the stinger, the quest items, the notes and tokens of the main arc and of
  // the side errands: each kept on every path.
  for (const char* item :
       {"Green Goblin Key", "Strange Amulet", "Hive Queen Stinger", "Crux of Ages",
        "Bloodstained Note", "Brass Locket", "Bar of Mithril", "The Greatest Ranger",
        "Burley Acorn", "Antique Sextant", "Potion of Absolute Restoration"})
    for (const TPath p : kPaths) {
      const std::string name = item;
      // The sales that settle their own errands are the story's own.
      const bool errand = name == "Antique Sextant" || name == "Potion of Absolute Restoration";
      if (p == TPath::Sell && errand) continue;
      cases.push_back({item, p, p == TPath::Sell ? Buyer(item) : "", true});
    }
  // The acts the story answers for itself.
  cases.push_back({"Antique Sextant", TPath::Sell, "porter", false});
  cases.push_back({"Potion of Absolute Restoration", TPath::Sell, "vekkar", false});
  cases.push_back({"Bar of Mithril", TPath::Sell, "farwick", false});
  cases.push_back({"Ceramic Crucible", TPath::Drop, "", false});
  // An ordinary ware goes by each path that takes it.
  for (const TPath p : {TPath::Drop, TPath::Yes, TPath::Sell, TPath::Vessel, TPath::Imbue})
    cases.push_back({"Iron Dagger", p, p == TPath::Sell ? "erik" : "", false});
  cases.push_back({"Willow Sap", TPath::Reagent, "", false});
  return cases;
}

class StoryHold : public itemtest::ItemsTest, public ::testing::WithParamInterface<TCase> {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    Load_Common_Sounds();
    Sys.Quest = {};
    Player->Tile = 5050;
    Player->MAX_HP = Player->Current_HP = 60;
    Player->Gold = 1000;
    Player->NET_SKILL[SKILL_ALCHEMY] = 15;
    HL_Entity.reset();
    HL_Tile = 0;
    Sys.ForceAttack = 0;
  }
  void TearDown() override {
    GUI_Mixer.reset();
    Merchant.reset();
    Trade_Partner = nullptr;
    Sys.Quest = {};
    ItemsTest::TearDown();
  }
  // Answers the message box the next call opens.
  static void Answer(char key) { Script(std::string("2 char ") + key + "\n", 40); }
  // A press on mixer slot `slot` this frame.
  static void Press_Slot(int slot) {
    static const int kAt[4][2] = {{0, 0}, {80, 55}, {52, 108}, {108, 108}};
    Pointer->X = GUI_Mixer->x + kAt[slot][0];
    Pointer->Y = GUI_Mixer->y + kAt[slot][1];
    Pointer->M1 = MOUSE_HIT;
    GUI_Mixer->Do_Functions();
  }
  // Where the item named `name` is now: the hand, the backpack or a mixer slot.
  static bool Still_Has(const std::string& name) {
    if (Held_Item && Held_Item->Description == name) return true;
    for (int s = 1; s < INVENTORY_SLOTS; ++s)
      if (Player_Inventory[s] && Player_Inventory[s]->Description == name) return true;
    if (GUI_Mixer)
      for (const ItemPtr& it : GUI_Mixer->Mixer_Slot)
        if (it && it->Description == name) return true;
    return false;
  }
};

TEST_P(StoryHold, OnlyTheStoryLetsItGo) {
  const TCase& c = GetParam();
  const std::string name = c.item;
  ItemPtr it = Make(name);
  ASSERT_EQ(it->Description, name);
  if (it->Combinable) it->Quantity = 1;  // one piece, as each mixer slot takes
  switch (c.path) {
    case TPath::Drop:
    case TPath::Yes: {
      if (c.path == TPath::Drop) it->Rarity = RARITY_UNIQUE;
      Held_Item = it;
      Answer(c.path == TPath::Drop ? 'd' : 'y');
      Map_Click();
      EXPECT_EQ(Still_Has(name), c.kept);
      if (c.kept) {
        EXPECT_TRUE(Said("Just before you drop this item to the ground, you are suddenly "
                         "compelled to hang on to it."))
            << Log_Text();
      }
      break;
    }
    case TPath::Sell: {
      Trade_Partner = Find_Merchant(c.merchant);
      ASSERT_TRUE(Trade_Partner);
      Merchant = std::make_shared<TMerchant>();
      Merchant->Gold = 5000;
      Player_Inventory[7] = it;
      Answer('y');
      Trade_Sell(7, true);
      EXPECT_EQ(Name(7) == name, c.kept) << Log_Text();
      EXPECT_EQ(Merchant->item[1] != nullptr, !c.kept);
      if (c.kept) {
        EXPECT_TRUE(Said(std::string(Trade_Partner->Name) +
                         ": Hmm, that item looks important. I think you should just hang on to "
                         "it."))
            << Log_Text();
      }
      break;
    }
    case TPath::Vessel:
    case TPath::Reagent:
    case TPath::Reactant: {
      const int slot = c.path == TPath::Vessel    ? MIXER_VESSEL
                       : c.path == TPath::Reagent ? MIXER_REAGENT
                                                  : MIXER_REACTANT;
      TMixer::Create();
      Held_Item = it;
      Press_Slot(slot);
      EXPECT_EQ(Held_Item == it, c.kept);
      EXPECT_EQ(GUI_Mixer->Mixer_Slot[slot] == it, !c.kept);
      // The vessel takes any other item: only the story refuses it there.
      if (c.kept && c.path == TPath::Vessel) EXPECT_TRUE(Said(MIXER_KEEPS_TEXT)) << Log_Text();
      break;
    }
    case TPath::Imbue: {
      TMixer::Create();
      TMixer& m = *GUI_Mixer;
      m.Mixer_Slot[MIXER_VESSEL] = it;
      m.Mixer_Slot[MIXER_REAGENT] = Make("Ectoplasm", 1);
      m.Mixer_Slot[MIXER_REACTANT] = Make("Serpent Venom", 1);
      const int outcome = m.Mix();
      EXPECT_EQ(Still_Has(name), c.kept) << outcome;
      if (c.kept) {
        EXPECT_EQ(outcome, MIX_KEPT);
        ASSERT_TRUE(GUI_Mixer);
        EXPECT_EQ(GUI_Mixer->Mixer_Slot[MIXER_VESSEL], it);
        EXPECT_TRUE(GUI_Mixer->Mixer_Slot[MIXER_REAGENT]);
        EXPECT_TRUE(GUI_Mixer->Mixer_Slot[MIXER_REACTANT]);
        EXPECT_TRUE(Said(MIXER_KEEPS_TEXT)) << Log_Text();
      } else {
        EXPECT_EQ(outcome, MIX_IMBUE_DAMAGE);
        EXPECT_EQ(it->Description, name + " +3");
      }
      break;
    }
    case TPath::Forge: {
      const int value = it->Value;
      Apply_Quality(*it, 2);
      EXPECT_EQ(it->Description, name);
      EXPECT_EQ(it->Value, value);
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PathsAndItems, StoryHold, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TCase>& info) {
                           std::string n;
                           for (const char* p = info.param.item; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                           n += std::string("_") + Path_Name(info.param.path);
                           if (*info.param.merchant) n += std::string("_") + info.param.merchant;
                           return n;
                         });

// The real program, headless: the Burley Acorn, given by the console, is taken onto the
// pointer by a right click in the backpack, which opens the mixer. Neither the reagent
// slot, where an acorn fits, nor the vessel takes it; the player puts it back.
TEST(StoryHoldRun, TheMixerRefusesTheAcornAndItGoesBackIntoTheBackpack) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  std::ostringstream s;
  s << "1 move 165 400\n2 down 1\n3 up 1\n";
  auto key = [&](int frame, int vk) {
    s << frame << " key " << vk << "\n" << frame + 1 << " keyup " << vk << "\n";
  };
  auto developer = [&](int frame) {
    for (int vk : {0xA1, 0x4B, 0x78}) key(frame, vk);
  };
  developer(20);
  key(26, 192);
  int f = 30;
  for (char c : std::string("give_item (Burley Acorn)"))
    s << f++ << " char " << (c == ' ' ? std::string("32") : std::string(1, c)) << "\n";
  s << f++ << " char 13\n";
  f += 6;
  developer(f);
  f += 4;
  s << f << " char i\n";
  s << f + 30 << " state given\n";
  // Backpack cell 1 is centred on (36, 51); the mixer opens at (320, 160), its reagent
  // slot centred 52, 108 and its vessel 80, 55 from there.
  s << f + 32 << " move 36 51\n" << f + 33 << " down 2\n" << f + 34 << " up 2\n";
  s << qtest::Click_Lines(f + 40, 372, 268, 1, 1);
  s << qtest::Click_Lines(f + 46, 400, 215, 1, 1);
  s << f + 52 << " state refused\n";
  s << qtest::Click_Lines(f + 54, 36, 51, 1, 1);
  s << f + 60 << " state back\n";
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = f + 62, .Shots = false});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto state = [&](const std::string& name) {
    return qtest::ReadTextFile(out / (name + ".txt"));
  };
  const auto acorn = [&](const std::string& name) {
    return qtest::ReportValue(state(name), "slot.1").rfind("Burley Acorn x", 0) == 0;
  };
  ASSERT_TRUE(acorn("given")) << state("given");
  EXPECT_FALSE(acorn("refused"));
  const std::string refused = state("refused");
  std::size_t n = 0;
  for (std::size_t at = refused.find(MIXER_KEEPS_TEXT); at != std::string::npos;
       at = refused.find(MIXER_KEEPS_TEXT, at + 1))
    ++n;
  EXPECT_EQ(n, 2u) << refused;
  EXPECT_TRUE(acorn("back")) << state("back");
}

}  // namespace

}  // namespace story_hold_test
