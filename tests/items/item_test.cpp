/*
 * Checks an item's buying and selling price, its trade group, and the ways its fields travel: as a
 * byte record in a stream, through Clone, and as a copy from the master table. Price and group are
 * driven by tables of cases, while the record tests write to a memory bank through one stream and
 * read it back through another. Projectile is set aside in the comparisons because loading and
 * cloning leave the target's own value alone. The master table is global, so the test that alters
 * it puts it back.
 */
#include "items/item.h"

#include <gtest/gtest.h>

#include "items/item_sheet.h"
#include "platform/stream.h"
#include "support/item_fixture.h"

namespace item_test {

namespace {

// Below the saturation limit, and give or take the truncation noted in the table, the rows fit a
// cost of value * (2 - 0.035 * skill) and a worth of value * (0.5 + 0.025 * skill). A value of 35
// at skill 10 gives 57.75 and 26.25, hence 57 and 26. An item named Arrow has a cost and worth of
// 1 whatever its value.
struct PriceCase {
  const char* name;
  int value;
  float skill;
  int cost;
  int worth;
};

class ItemPrice : public ::testing::TestWithParam<PriceCase> {};

TEST_P(ItemPrice, CostAndWorth) {
  const PriceCase& c = GetParam();
  TItem item;
  item.Description = c.name;
  item.Value = c.value;
  EXPECT_EQ(item.Cost(c.skill), c.cost);
  EXPECT_EQ(item.Worth(c.skill), c.worth);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ItemPrice,
    ::testing::Values(
        PriceCase{"Sword", 100, 0.0f, 200, 50}, PriceCase{"Sword", 100, 1.0f, 196, 52},
        PriceCase{"Sword", 100, 4.0f, 185, 60},
        // 165 in exact arithmetic: the single-precision factor truncates one lower.
        PriceCase{"Sword", 100, 10.0f, 164, 75}, PriceCase{"Lantern", 35, 10.0f, 57, 26},
        PriceCase{"Sword", 100, 20.0f, 129, 100}, PriceCase{"Ring", 7, 0.0f, 14, 3},
        PriceCase{"Ring", 7, 20.0f, 9, 7},
        // Above 28.57 the buying price falls below the value; no bound applies,
        // and the selling price 150 again truncates one lower.
        PriceCase{"Sword", 100, 40.0f, 60, 149}, PriceCase{"Arrow", 500, 0.0f, 1, 1},
        PriceCase{"Arrow", 500, 17.0f, 1, 1},
        // Only the exact name is priced as an arrow.
        PriceCase{"arrow", 10, 0.0f, 20, 5}, PriceCase{"Steel Arrow", 10, 0.0f, 20, 5},
        // Absurd values from a file saturate instead of overflowing.
        PriceCase{"Gem", 2147483647, 0.0f, 2147483647, 1073741823}));

// The group of a note turns on its value: 0 or less is special, 1 or more is ordinary goods.
// Categories 0, 27 and -1 fall in no group.
TEST(ItemGroup, Table) {
  struct {
    int category, value, group;
  } cases[] = {{0, 5, IG_NONE},
               {IC_WEAPON, 0, IG_WEAPONS},
               {IC_QUIVER, 0, IG_WEAPONS},
               {IC_HELM, 0, IG_ARMOR},
               {IC_BOOTS, 0, IG_ARMOR},
               {IC_AMULET, 0, IG_MAGIC},
               {IC_REACTANT, 0, IG_MAGIC},
               {IC_MISC, 0, IG_GOODS},
               {IC_FOOD, 0, IG_GOODS},
               {IC_GOLD, 9, IG_SPECIAL},
               {IC_NOTE, 0, IG_SPECIAL},
               {IC_NOTE, -3, IG_SPECIAL},
               {IC_NOTE, 1, IG_GOODS},
               {IC_QUEST, 0, IG_SPECIAL},
               {IC_KEY, 0, IG_SPECIAL},
               {27, 0, IG_NONE},
               {-1, 0, IG_NONE}};
  for (const auto& c : cases) {
    TItem item;
    item.Item_Category = c.category;
    item.Value = c.value;
    EXPECT_EQ(item.Group(), c.group) << "category " << c.category << " value " << c.value;
  }
}

void ExpectSameButProjectile(const TItem& a, const TItem& b) {
  // Working on copies leaves the caller's items intact while Projectile is levelled. The byte
  // comparison covers whatever Save_Item writes, so a new field takes part as soon as it is saved.
  TItem x = a, y = b;
  x.Projectile = y.Projectile = 0;
  plat::BankPtr ba = std::make_shared<plat::TBank>(), bb = std::make_shared<plat::TBank>();
  x.Save_Item(*plat::CreateBankStream(ba));
  y.Save_Item(*plat::CreateBankStream(bb));
  EXPECT_EQ(ba->Data, bb->Data);
  EXPECT_EQ(x.Description, y.Description);
  EXPECT_EQ(x.Weight, y.Weight);
}

TEST(ItemRecord, EmptyItemIs102BytesOfKnownLayout) {
  auto bank = std::make_shared<plat::TBank>();
  TItem().Save_Item(*plat::CreateBankStream(bank));
  ASSERT_EQ(bank->Size(), 102u);
  // Category, then the empty name as a bare CR LF.
  EXPECT_EQ(bank->Data[4], 13);
  EXPECT_EQ(bank->Data[5], 10);
}

TEST(ItemRecord, RoundTripRestoresAllButProjectile) {
  const TItem src = qtest::Full_Item();
  auto bank = std::make_shared<plat::TBank>();
  auto out = plat::CreateBankStream(bank);
  src.Save_Item(*out);
  src.Save_Item(*out);  // records follow one another with no framing
  EXPECT_EQ(bank->Size(),
            2 * (102 + src.Description.size() + src.Script.size() + src.Spell.size()));

  auto in = plat::CreateBankStream(bank);
  TItem a, b;
  b.Projectile = 42;
  a.Load_Item(*in);
  b.Load_Item(*in);
  ExpectSameButProjectile(a, src);
  ExpectSameButProjectile(b, src);
  EXPECT_EQ(a.Projectile, 0);
  EXPECT_EQ(b.Projectile, 42);  // loading leaves it as it was
  // Reaching the end after two loads shows that each consumed exactly its own record.
  EXPECT_TRUE(plat::Eof(*in));
}

TEST(ItemRecord, ShortRecordThrowsAndLeavesItemUnchanged) {
  auto bank = std::make_shared<plat::TBank>();
  qtest::Full_Item().Save_Item(*plat::CreateBankStream(bank));
  const std::size_t full = bank->Size();
  // A cut of 3 ends inside the four-byte category, and full - 1 lacks just the last byte, so even
  // the latest possible failure must leave the target's fields untouched.
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{10}, full / 2, full - 1}) {
    auto part = std::make_shared<plat::TBank>(
        std::vector<uint8_t>(bank->Data.begin(), bank->Data.begin() + cut));
    TItem target;
    target.Description = "Keep";
    target.Value = 77;
    EXPECT_THROW(target.Load_Item(*plat::CreateBankStream(part)), plat::TStreamReadException)
        << "cut at " << cut;
    EXPECT_EQ(target.Description, "Keep");
    EXPECT_EQ(target.Value, 77);
  }
}

TEST(ItemRecord, CloneCopiesEverythingButProjectile) {
  const TItem src = qtest::Full_Item();
  TItem copy;
  copy.Projectile = 3;
  copy.Clone(src);
  ExpectSameButProjectile(copy, src);
  EXPECT_EQ(copy.Resistance, 2);
  EXPECT_EQ(copy.Effect, 7);
  EXPECT_EQ(copy.Projectile, 3);
}

TEST(ItemRecord, CopyMasterTakesSheetFieldsOnly) {
  // This copies the table's pointers, not the items, which is enough because the test replaces an
  // entry instead of editing one.
  auto saved = Master_Item;
  TItem row = qtest::Full_Item();
  Master_Item[3] = std::make_shared<TItem>(row);
  ItemPtr it = TItem::Copy_Master(3);
  EXPECT_NE(it.get(), Master_Item[3].get());
  EXPECT_EQ(it->Description, row.Description);
  EXPECT_EQ(it->Quantity, row.Quantity);
  EXPECT_EQ(it->Effect, 7);
  EXPECT_EQ(it->Resistance, 2);
  EXPECT_EQ(it->Script, row.Script);
  // The source row's spell, spell power and charges are not carried over, unlike its script,
  // effect and resistance.
  EXPECT_EQ(it->Spell, "");
  EXPECT_EQ(it->Spell_Power, 0);
  EXPECT_EQ(it->Charges, 0);
  EXPECT_EQ(it->Projectile, 0);
  // Rows outside the table or never loaded give an empty item.
  for (int bad : {-1, 4, MASTER_ITEM_SIZE, 100000}) {
    ItemPtr e = TItem::Copy_Master(bad);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Description, "") << bad;
  }
  Master_Item = saved;
}

}  // namespace

}  // namespace item_test
