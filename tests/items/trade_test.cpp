// The trade screen: prices, the hit test, selling and buying with their refusals and
// answers, paid identification, the merchant's comments, Farwick's and the sextant's
// quests, and the dimmed backpack beside the equipment window.
#include "items/trade.h"

#include "core/volumes.h"
#include "creatures/spells.h"
#include "items/merchant.h"
#include "items/paperdoll.h"
#include "items_fixture.h"
#include "platform/filesys.h"
#include "script/quests.h"
#include "support/bounds.h"
#include "view/assets.h"

namespace trade_test {

namespace {

// Every test starts with the same deal: a player with 1000 gold facing Farwick, who has 1000 gold
// and an empty stock, and all quest states at zero. The gold figures in the tests are sums on
// those two starting amounts.
class TradeTest : public itemtest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    Load_Common_Sounds();
    Load_Spell_Table();
    // SavePath is global, so its old value is kept for TearDown. The new one ends in a slash
    // because file names are appended to it directly, as with "tmp" below.
    old_save_ = SavePath;
    SavePath = save_.Path() + "/";
    plat::CreateDir(SavePath + "tmp");
    Sys.Quest = {};
    Player->Name = "Tamsin";
    Player->Gold = 1000;
    Player->Current_XP = 0;
    With("farwick");
  }
  // Clears the trading globals before the base fixture is torn down, so no merchant, open trade
  // window or quest state reaches the next test.
  void TearDown() override {
    Merchant.reset();
    Trade_Partner = nullptr;
    Sys.WINDOW_TRADE = 0;
    Sys.Quest = {};
    SavePath = old_save_;
    ItemsTest::TearDown();
  }
  // Trades with `key` from here on: an empty stock and `gold`.
  static void With(const char* key, int gold = 1000) {
    // A new TMerchant replaces the last one on each call, so loops that call this start each pass
    // without the stock or gold of the pass before. An unknown key fails here, before the stock is
    // replaced.
    Trade_Partner = Find_Merchant(key);
    ASSERT_TRUE(Trade_Partner);
    Merchant = std::make_shared<TMerchant>();
    Merchant->Gold = gold;
  }
  // Answers the message box opened by the next call: 'y', 'n', 'o' or 27 for Esc.
  void Answer(const std::string& key) { Script("2 char " + key + "\n", 40); }

 private:
  qtest::TempDir save_;
  std::string old_save_;
};

// Prices of an item of value 100 by the Mercantile rating: what the player pays, what
// the merchant pays for a known and for an unknown piece.
struct PriceCase {
  int Skill;
  int Cost;
  int Worth;
  int Unknown;
};
class Prices : public TradeTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(Prices, CappedAt25) {
  const PriceCase& c = GetParam();
  // The rating is the only input that varies. The unknown price follows from the known one as
  // three tenths, rounded down: 50 gives 15, and 112 gives 33 rather than 33.6.
  Player->NET_SKILL[SKILL_MERCANTILE] = c.Skill;
  TItem it;
  it.Description = "Iron Mace";
  it.Value = 100;
  EXPECT_EQ(Player_Pays(it), c.Cost);
  EXPECT_EQ(Merchant_Pays(it, true), c.Worth);
  EXPECT_EQ(Merchant_Pays(it, false), c.Unknown);
  // From rating 25 on both prices are 112, so equality has to be allowed; a merchant paying even
  // one coin more would make gold out of a round trip.
  EXPECT_LE(Merchant_Pays(it, true), Player_Pays(it));  // no gold from buying and selling
}

// Rating 20 lies below the cap and 25 on it. The ratings above repeat the figures of 25, so a
// price that went on moving past the cap would fail.
INSTANTIATE_TEST_SUITE_P(Skills, Prices,
                         ::testing::Values(PriceCase{0, 200, 50, 15}, PriceCase{20, 129, 100, 30},
                                           PriceCase{25, 112, 112, 33}, PriceCase{26, 112, 112, 33},
                                           PriceCase{40, 112, 112, 33},
                                           PriceCase{60, 112, 112, 33}));

TEST_F(TradeTest, SmallPricesAndIdentification) {
  TItem it;
  // Half of 7, rounded down, is 3 for a known piece; three tenths of that is 0.9, so an unknown
  // one brings 0. The lower limit of 1 asserted below is for known pieces.
  it.Value = 7;
  EXPECT_EQ(Merchant_Pays(it, true), 3);
  EXPECT_EQ(Merchant_Pays(it, false), 0);
  it.Value = 1;
  EXPECT_EQ(Merchant_Pays(it, true), 1);  // never below 1 when known
  // Identification costs half the item's value, rounded down: 35 gives 17.
  it.Value = 35;
  EXPECT_EQ(Identify_Price(it), 17);
  // The value is still 35 here, so the price of 1 in both directions comes from the description
  // alone.
  it.Description = "Arrow";
  EXPECT_EQ(Player_Pays(it), 1);
  EXPECT_EQ(Merchant_Pays(it, true), 1);
}

// Focus is a slot number handed to the hit test along with the point, 0 for none. Paperdoll says
// whether the equipment window is open first. Area and Slot are the expected results.
struct HitCase {
  int X, Y, Focus;
  bool Paperdoll;
  int Area, Slot;
};
class HitTest : public TradeTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, SlotAndArea) {
  const HitCase& c = GetParam();
  // The window's place is fixed here because the expected cells are counted from its corner.
  if (c.Paperdoll) {
    TPaperdoll::Create(35, 40);
    GUI_Paperdoll->x = 35;
    GUI_Paperdoll->y = 40;
  }
  // No case expects -1, so a point that hits no slot passes only if the hit test itself writes 0.
  int slot = -1;
  EXPECT_EQ(Trade_Hit_Test(c.X, c.Y, c.Focus, slot), c.Area);
  EXPECT_EQ(slot, c.Slot);
}

// The point (20, 35) appears twice: slot 1 with the equipment window closed, slot 0 with it open.
// With the window at (35, 40) the weapon cell starts at (63, 208), so (70, 220) falls inside it.
// In the quick slot case the slot comes from the focus, 85, which is handed back as the slot.
INSTANTIATE_TEST_SUITE_P(
    Points, HitTest,
    ::testing::Values(HitCase{20, 35, 0, false, TRADE_AREA_PLAYER, 1},
                      HitCase{300, 440, 0, false, TRADE_AREA_PLAYER, 70},
                      HitCase{15, 35, 0, false, TRADE_AREA_NONE, 0},  // edges excluded
                      HitCase{500, 80, 0, false, TRADE_AREA_MERCHANT, 8},
                      HitCase{400, 350, 0, false, TRADE_AREA_EQUIPMENT, 0},
                      HitCase{400, 430, 0, false, TRADE_AREA_DONE, 0},
                      HitCase{600, 500, 85, false, TRADE_AREA_PLAYER, 85},  // a quick slot
                      // The backpack is not pointable beside the equipment window; its
                      // cells are (the weapon cell at 28 + 35, 168 + 40).
                      HitCase{20, 35, 0, true, TRADE_AREA_PLAYER, 0},
                      HitCase{70, 220, 0, true, TRADE_AREA_PLAYER, SLOT_WEAPON}));

TEST_F(TradeTest, SellingAStackOfOneAndAnItemOfLittleWorth) {
  // An arrow trades at 1 gold, so exactly one coin moves from the merchant to the player. The sold
  // piece goes into the merchant's first slot, which is number 1.
  Player_Inventory[3] = Make("Arrow", 1);
  Answer("y");
  Trade_Sell(3, true);
  EXPECT_TRUE(Said("1 Arrow removed from inventory.")) << Log_Text();
  EXPECT_TRUE(Said("Farwick: Pleasure doing business with you!"));
  EXPECT_EQ(Name(3), "");
  EXPECT_EQ(Player->Gold, 1001);
  EXPECT_EQ(Merchant->Gold, 999);
  ASSERT_TRUE(Merchant->item[1]);
  EXPECT_EQ(Merchant->item[1]->Quantity, 1);

  // Unknown and worth 3 a piece: offered 0, and it still changes hands.
  Reset_Messages();
  // Value 7 makes the known price 3 and the unknown price 0. The purses therefore stay at 1001 and
  // 999 while the dagger moves to the next free stock slot.
  Player_Inventory[4] = Make("Iron Dagger");
  Player_Inventory[4]->Value = 7;
  Player_Inventory[4]->Rarity = 3;
  Answer("o");
  Trade_Sell(4, false);
  EXPECT_EQ(Name(4), "");
  EXPECT_EQ(Player->Gold, 1001);
  EXPECT_EQ(Merchant->Gold, 999);
  ASSERT_TRUE(Merchant->item[2]);
  // The piece was sold with rarity 3 and lies in the stock with rarity 1, the same value that paid
  // identification gives.
  EXPECT_EQ(Merchant->item[2]->Rarity, 1);
}

TEST_F(TradeTest, SaleRefusalsStack) {
  // Each case names the item offered, the merchant's gold, whether the stock is full, and a piece
  // of every refusal expected.
  struct Case {
    const char* item;
    int merchantGold;
    bool full;
    std::vector<const char*> lines;
  } cases[] = {
      {"Healing Elixir I", 1000, false, {"I generally don't purchase that type"}},
      {"Iron Dagger", 0, false, {"I do not have enough gold. Come back next week."}},
      {"Iron Dagger", 1000, true, {"I am overstocked right now"}},
      {"Bread",
       0,
       true,
       {"I generally don't purchase", "not have enough gold", "I am overstocked"}},
  };
  // The reasons are tested one by one without stopping at the first, so the bread, which fails on
  // type, gold and room, gets three remarks. No answer is scripted, as a refused sale never
  // reaches the offer.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Reset_Messages();
    // The sound count below is per case, so the sounds of earlier cases have to go.
    plat::ClearAudioLog();
    With("farwick", c.merchantGold);
    if (c.full)
      for (int k = 1; k <= MERCHANT_LAST; ++k) Merchant->item[k] = Make("Iron Mace");
    Player_Inventory[5] = Make(c.item);
    Trade_Sell(5, true);
    for (const char* line : c.lines) EXPECT_TRUE(Said(line)) << Log_Text();
    // One notice sounds for each refusal: three for the bread, one for the others.
    EXPECT_EQ(Played("SFX_Notice"), int(c.lines.size()));
    EXPECT_EQ(Name(5), c.item);
    EXPECT_EQ(Player->Gold, 1000);
  }
  // A worthless item is kept back.
  Reset_Messages();
  With("farwick");
  Player_Inventory[5] = Make("Iron Dagger");
  // Gold, room and item type are all in order here, which leaves the value of 0 as the only reason
  // to refuse.
  Player_Inventory[5]->Value = 0;
  Trade_Sell(5, true);
  EXPECT_TRUE(Said("Farwick: Hmm, that item looks important."));
}

TEST_F(TradeTest, EscOrNoDeclinesBothOffers) {
  // Both ways of saying no must behave alike, for the sale first and then for the purchase. A
  // declined sale leaves the stock empty, so slot 1 is free for the mace.
  for (const char* key : {"27", "n"}) {
    SCOPED_TRACE(key);
    Reset_Messages();
    With("farwick");
    Player_Inventory[6] = Make("Iron Dagger");
    Answer(key);
    Trade_Sell(6, true);
    EXPECT_EQ(Name(6), "Iron Dagger");
    EXPECT_TRUE(Said("Farwick: Hmm, you'll get no better deal from any other merchant."));

    Merchant->item[1] = Make("Iron Mace");
    Answer(key);
    Trade_Buy(1);
    EXPECT_TRUE(Merchant->item[1]);
    EXPECT_EQ(Player->Gold, 1000);
    EXPECT_EQ(Merchant->Gold, 1000);
    EXPECT_TRUE(Said("Farwick: I'm sure we can find something that better suits you."));
  }
}

TEST_F(TradeTest, BuyingSinglesTorchesAndStacks) {
  // Ten arrows are already carried, so a purchase merged into that stack would show as 11 in slot
  // 1.
  Player_Inventory[1] = Make("Arrow", 10);
  Merchant->item[2] = Make("Arrow", 1);
  Merchant->item[3] = Make("Torch");
  Merchant->item[4] = Make("Iron Mace");
  Answer("y");
  Trade_Buy(2);
  // A bought stack lands apart from the one carried.
  EXPECT_EQ(Player_Inventory[1]->Quantity, 10);
  EXPECT_EQ(Name(2), "Arrow");
  EXPECT_EQ(Player_Inventory[2]->Quantity, 1);
  EXPECT_TRUE(Said("1 Arrow added to inventory."));
  EXPECT_FALSE(Merchant->item[2]);
  EXPECT_EQ(Player->Gold, 999);

  // Cleared first, so that the 1.0 found below can only come from buying the torch.
  LowAlphaFlare = {};
  Answer("y");
  Trade_Buy(3);
  // A torch raises a counter and takes no backpack slot; slot 3 stays empty and receives the mace
  // afterwards.
  EXPECT_EQ(Player->Torches, 1);
  EXPECT_EQ(Name(3), "");
  EXPECT_EQ(LowAlphaFlare[1], 1.0f);
  EXPECT_TRUE(Said("Torch added to inventory."));

  // The price is read before the purchase because the merchant's slot is empty once the item is
  // sold.
  const int cost = Player_Pays(*Merchant->item[4]);
  Answer("y");
  Trade_Buy(4);
  EXPECT_EQ(Name(3), "Iron Mace");
  EXPECT_EQ(Player->Gold, 999 - 3 * 2 - cost);  // the torch cost 6 at Mercantile 0
  EXPECT_EQ(Merchant->Gold, 1000 + 1 + 6 + cost);

  // Too little gold, then a full backpack (which refuses a torch too).
  Reset_Messages();
  // The offer is still made and accepted with 1 gold; the shortage shows only after the answer.
  // The remark about declining must then stay away.
  Player->Gold = 1;
  Merchant->item[5] = Make("Iron Mace");
  Answer("y");
  Trade_Buy(5);
  EXPECT_TRUE(Said("Farwick: Hey, you don't have enough gold to purchase this item!"));
  EXPECT_FALSE(Said("better suits you"));
  // The gold is restored so that the full backpack is the only thing left to stop the torch.
  Player->Gold = 1000;
  Fill_Backpack();
  Merchant->item[6] = Make("Torch");
  Answer("y");
  Trade_Buy(6);
  EXPECT_TRUE(Said("Your inventory is full!"));
  EXPECT_EQ(Player->Torches, 1);
  EXPECT_TRUE(Merchant->item[6]);
}

TEST_F(TradeTest, AFullPurseStopsAtItsBoundAndTheStockStillReads) {
  // One coin below the bound, so the price of a mace would carry the purse past it. The sale still
  // goes through and the purse stops at the bound.
  With("farwick", qtest::kPurseBound - 1);
  Merchant->item[1] = Make("Iron Mace");
  Player->Gold = 100000;
  Answer("y");
  Trade_Buy(1);
  EXPECT_FALSE(Merchant->item[1]);  // sold
  EXPECT_EQ(Merchant->Gold, qtest::kPurseBound);
  // The mace has left slot 1; the dagger put there is the single item expected in the decoded
  // file. Saving and decoding again shows that a purse exactly at the bound is accepted by the
  // reader.
  Merchant->item[1] = Make("Iron Dagger");
  ASSERT_TRUE(Save_Stock("farwick", 0));
  const plat::BankPtr bank = plat::LoadBank(Stock_Path("farwick"));
  ASSERT_TRUE(bank);
  TStockFile f;
  ASSERT_TRUE(Decode_Stock(bank->Buf(), bank->Size(), f));
  EXPECT_EQ(f.Gold, qtest::kPurseBound);
  EXPECT_EQ(f.Items.size(), 1u);
}

// Quest 4 at Farwick: a click on the bar, a declined offer and a completed sale.
struct QuestCase {
  int Before;
  const char* Answer;
  int After;
  bool Sold;
};
class MithrilQuest : public TradeTest, public ::testing::WithParamInterface<QuestCase> {};

TEST_P(MithrilQuest, StateAfterTheClick) {
  const QuestCase& c = GetParam();
  Sys.Quest[4] = c.Before;
  Player_Inventory[7] = Make("Bar of Mithril");
  // At state 1 the bar is handed over without an offer, so there is no box for an answer to go to.
  if (*c.Answer) Answer(c.Answer);
  Trade_Sell(7, true);
  EXPECT_EQ(Sys.Quest[4], c.After);
  EXPECT_EQ(Name(7).empty(), c.Sold);
}

// From 0, the click alone moves the quest to 2 even when the offer is declined, and a sale takes
// it to 9. States 9 and -1 stay as they are whether or not the bar is sold.
INSTANTIATE_TEST_SUITE_P(States, MithrilQuest,
                         ::testing::Values(QuestCase{0, "n", 2, false}, QuestCase{0, "y", 9, true},
                                           QuestCase{9, "n", 9, false}, QuestCase{9, "y", 9, true},
                                           QuestCase{-1, "27", -1, false},
                                           QuestCase{-1, "y", -1, true},
                                           QuestCase{1, "", 9, true}));

TEST_F(TradeTest, TheBarAtStepOnePaysThroughTheQuestAndTheTestsStillRun) {
  Sys.Quest[4] = 1;
  // With an empty purse an ordinary sale would be refused. The player still gains 375 gold, 1000
  // to 1375, so the reward does not come from the merchant, and the bar does not enter the stock.
  With("farwick", 0);
  Player_Inventory[7] = Make("Bar of Mithril");
  Trade_Sell(7, true);
  EXPECT_EQ(Sys.Quest[4], 9);
  EXPECT_EQ(Name(7), "");
  EXPECT_EQ(Player->Gold, 1375);
  EXPECT_TRUE(Said("Bar of Mithril removed from inventory."));
  EXPECT_TRUE(Said("Farwick: Thank you for retrieving this for me!"));
  EXPECT_TRUE(Said("Farwick: I wish I could do more business with you"));
  EXPECT_FALSE(Merchant->item[1]);
}

TEST_F(TradeTest, TheSextantFinishesItsQuestWithAnyMerchant) {
  // The sale ends the quest at 9 from each of these states, not just from 1, and the partner is
  // not Farwick.
  for (int before : {1, 0, 5}) {
    SCOPED_TRACE(before);
    With("porter");
    Sys.Quest[11] = before;
    Player_Inventory[8] = Make("Antique Sextant");
    Answer("y");
    Trade_Sell(8, true);
    EXPECT_EQ(Sys.Quest[11], 9);
    EXPECT_EQ(Name(8), "");
  }
}

TEST_F(TradeTest, PaidIdentificationAtAQuickSlotMarksEveryCopy) {
  auto unknown = [] {
    ItemPtr it = Make("Iron Dagger");
    it->Rarity = 4;
    it->Value = 40;
    return it;
  };
  // Three separate pieces of the same kind lie in a quick slot, the backpack and the weapon slot.
  // One payment of 20, half of 40, identifies them all.
  Player_Inventory[85] = unknown();
  Player_Inventory[10] = unknown();
  Player_Inventory[SLOT_WEAPON] = unknown();
  Answer("o");
  Trade_Right_Click(TRADE_AREA_PLAYER, 85, false);
  for (int s : {85, 10, int(SLOT_WEAPON)}) EXPECT_EQ(Player_Inventory[s]->Rarity, 1) << s;
  EXPECT_EQ(Player->Gold, 980);
  EXPECT_EQ(Merchant->Gold, 1020);
  EXPECT_TRUE(Said("-20 gold pieces."));
  EXPECT_TRUE(Said("Farwick: Thank you!"));

  // Refused for want of gold; declined with a comment.
  Reset_Messages();
  // This piece arrives after the payment and is still unknown: identification marks the copies
  // carried at that moment, not later ones.
  Player_Inventory[11] = unknown();
  Player->Gold = 5;
  Answer("o");
  Trade_Right_Click(TRADE_AREA_PLAYER, 11, false);
  EXPECT_TRUE(Said("Farwick: Sorry, you don't have enough gold."));
  EXPECT_EQ(Player_Inventory[11]->Rarity, 4);
  // The player still has only 5 gold, yet the offer appears again; the gold is checked after it is
  // accepted.
  Answer("27");
  Trade_Right_Click(TRADE_AREA_PLAYER, 11, false);
  EXPECT_TRUE(Said("you don't need to know what it is to sell it to me."));
}

TEST_F(TradeTest, RightClickComments) {
  // The dagger is a type Farwick buys and is named in the remark; the bread is not, and gets the
  // general one.
  Player_Inventory[1] = Make("Iron Dagger");
  Player_Inventory[2] = Make("Bread");
  Trade_Right_Click(TRADE_AREA_PLAYER, 1, true);
  Trade_Right_Click(TRADE_AREA_PLAYER, 2, true);
  EXPECT_TRUE(Said("Farwick: That's a fine Iron Dagger. You lookin' to sell it?"));
  EXPECT_TRUE(Said("Farwick: That's a fine item but I usually don't buy that sorta thing."));

  Reset_Messages();
  Merchant->item[1] = Make("Scroll of Fireball");
  Trade_Right_Click(TRADE_AREA_MERCHANT, 1, true);
  // The spell must be in the table before its description is read through the pointer on the next
  // line.
  ASSERT_TRUE(TSpell::Fetch_Spell("Fireball", 1));
  EXPECT_TRUE(Said(".: Fireball :." + TSpell::Fetch_Spell("Fireball", 1)->description))
      << Log_Text();
  EXPECT_EQ(Message_List.back()->style, MSG_WHITE);

  Reset_Messages();
  Merchant->item[2] = Make("Scroll of Fireball");
  // No spell has this name, so the title stands alone; comparing the whole log shows that nothing
  // follows it.
  Merchant->item[2]->Description = "Scroll of Nothing Known";
  Trade_Right_Click(TRADE_AREA_MERCHANT, 2, true);
  EXPECT_EQ(Log_Text(), ".: Nothing Known :.");

  Reset_Messages();
  Merchant->item[3] = Make("Healing Elixir I");
  Trade_Right_Click(TRADE_AREA_MERCHANT, 3, true);
  EXPECT_TRUE(Said(".: Healing Elixir I :.")) << Log_Text();

  Reset_Messages();
  // A mace in the merchant's own stock has nothing to explain, so the click says nothing.
  Merchant->item[4] = Make("Iron Mace");
  Trade_Right_Click(TRADE_AREA_MERCHANT, 4, true);
  EXPECT_TRUE(Message_List.empty());
}

TEST_F(TradeTest, TheBackpackDimsBesideTheEquipmentWindow) {
  // A plain white icon strip, so the icon's brightness is the alpha it was drawn with.
  auto strip = plat::CreatePixmap(42, 42);
  for (int y = 0; y < 42; ++y)
    for (int x = 0; x < 42; ++x) strip->WritePixel(x, y, 0xFFFFFFFFu);
  Item_Icons = plat::LoadAnimImage(strip, 42, 42, 0, 1);
  plat::MidHandleImage(Item_Icons);
  Player_Inventory[1] = Make("Iron Mace");
  Merchant->item[1] = Make("Iron Mace");
  // The strip has a single frame, number 0, so both items must use it.
  Player_Inventory[1]->Icon = Merchant->item[1]->Icon = 0;
  Sys.WINDOW_TRADE = 1;
  // Clears and redraws before each reading, so a dimmed icon is not blended over the bright one of
  // the last call.
  auto brightness = [](int x, int y) {
    plat::Cls();
    Draw_Trade_Screen();
    return uitest::Red(plat::GrabPixmap(x, y, 1, 1)->Pixels[0]);
  };
  // Must be read before the equipment window exists, as opening it is what dims the backpack.
  const int bright = brightness(36, 51);
  TPaperdoll::Create(35, 40);
  const int dimmed = brightness(36, 51);
  EXPECT_GT(bright, 200);
  EXPECT_LT(dimmed, bright / 2);
  EXPECT_GT(brightness(506, 51), 200);  // the merchant's side stays bright
  // The icon strip is global and would otherwise be drawn by later tests.
  Item_Icons = nullptr;
}

}  // namespace

}  // namespace trade_test
