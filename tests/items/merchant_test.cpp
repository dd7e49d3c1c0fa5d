// Merchant stock: the tables, making the wares, the restock timing, the stock file
// byte for byte, and damaged files falling back to a fresh stock.
#include "items/merchant.h"

#include <climits>

#include "core/volumes.h"
#include "creatures/entity.h"
#include "items/forge.h"
#include "items/trade.h"
#include "items_fixture.h"
#include "platform/filesys.h"
#include "platform/stream.h"
#include "support/bounds.h"

namespace merchant_test {

namespace {

// Points the save folder at a temporary directory and starts each test on day 0 with an empty
// merchant, so stock files written by one test cannot reach another or the real saves.
class MerchantTest : public itemtest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    old_save_ = SavePath;
    // Paths are built by plain joining, as in the next line, so the slash at the end is required.
    SavePath = save_.Path() + "/";
    plat::CreateDir(SavePath + "tmp");
    Sys.TGDays = 0;
    Merchant = std::make_shared<TMerchant>();
  }
  void TearDown() override {
    Merchant.reset();
    // The save path is global and must be put back before the temporary directory member is
    // destroyed with the fixture.
    SavePath = old_save_;
    Sys.TGDays = 0;
    ItemsTest::TearDown();
  }
  static const TMerchantInfo& Info(const char* key) {
    const TMerchantInfo* m = Find_Merchant(key);
    EXPECT_TRUE(m) << key;
    return *m;
  }
  // A missing file gives an empty vector, which looks the same as an empty file.
  static std::vector<uint8_t> File(const std::string& key) {
    plat::BankPtr b = plat::LoadBank(Stock_Path(key));
    return b ? b->Data : std::vector<uint8_t>{};
  }
  static void Write(const std::string& key, const std::vector<uint8_t>& bytes) {
    auto s = plat::WriteFile(Stock_Path(key));
    ASSERT_TRUE(s);
    plat::WriteBytes(*s, bytes.data(), bytes.size());
    // The file is closed before returning so that the bytes are complete when the code under test
    // opens it.
    plat::CloseFile(s);
  }
  // A stock file of `count` wares and `gold`, stored on `day`.
  static std::vector<uint8_t> Stock_Bytes(int day, int count, int gold) {
    // Wares start at slot 1, because slot 0 is not used for stock.
    TMerchant m;
    for (int k = 1; k <= count; ++k) m.item[k] = Make("Iron Dagger");
    m.Gold = gold;
    return Encode_Stock(day, m);
  }
  static int Count(const TMerchant& m) {
    int n = 0;
    for (const ItemPtr& it : m.item)
      if (it) ++n;
    return n;
  }

 private:
  qtest::TempDir save_;
  std::string old_save_;
};

TEST_F(MerchantTest, EveryTableFitsAndEveryWareIsKnownToAll) {
  int largest = 0;
  for (const TMerchantInfo& info : Merchant_Table) {
    SCOPED_TRACE(info.Key);
    TMerchant m;
    Build_Stock(m, info);
    // The slots on either side of the usable range must stay empty after a build.
    EXPECT_FALSE(m.item[0]);
    EXPECT_FALSE(m.item[70]);
    for (const ItemPtr& it : m.item)
      if (it) {
        // Rarity 1 is what a player without Lore recognises, so wares are shown by name.
        EXPECT_EQ(it->Rarity, 1) << it->Description;
      }
    largest = std::max(largest, Count(m));
  }
  EXPECT_LE(largest, MERCHANT_LAST);
  // Every name the tables make by name is a row of the sheet.
  std::string error;
  EXPECT_TRUE(Check_Item_Sheet(&error)) << error;
}

// A stacking row takes one slot and carries its number in Quantity, as with 250 arrows. Other rows
// repeat the item over several slots with a Quantity of 0, as with five torches.
TEST_F(MerchantTest, NamedRowsStackOrSpreadOverSlots) {
  struct Case {
    const char* key;
    const char* name;
    int slots;     // slots the row fills
    int quantity;  // the first slot's count
  } cases[] = {
      {"erik", "Arrow", 1, 250},           {"farwick", "Arrow", 1, 320},
      {"krista", "Bread", 2, 0},           {"krista", "Torch", 5, 0},
      {"eeru", "Lock Pick", 1, 30},        {"gamfari", "Empty Flask", 1, 7},
      {"porter", "Map of Orvandel", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.name);
    TMerchant m;
    Build_Stock(m, Info(c.key));
    // The row's slots follow one another (random wares may repeat a name later).
    int first = 1;
    while (first <= MERCHANT_LAST && !(m.item[first] && m.item[first]->Description == c.name))
      ++first;
    // If the name is not found, first ends at MERCHANT_LAST + 1 and the test stops before reading
    // that slot.
    ASSERT_LE(first, MERCHANT_LAST);
    int slots = 0;
    while (m.item[first + slots] && m.item[first + slots]->Description == c.name) ++slots;
    EXPECT_EQ(slots, c.slots);
    EXPECT_EQ(m.item[first]->Quantity, c.quantity);
  }
}

// Farwick takes the Bar of Mithril and Erik refuses it, so the answer depends on the merchant as
// well as the item.
TEST_F(MerchantTest, TradeGroupsAndTheQuestItem) {
  struct Case {
    const char* key;
    const char* item;
    bool buys;
  } cases[] = {
      {"porter", "Bread", true},          {"porter", "Healing Elixir I", false},
      {"gamfari", "Sulfur", true},        {"gamfari", "Torch", false},
      {"siam", "Scroll of Lore", true},   {"siam", "Iron Dagger", false},
      {"farwick", "Iron Dagger", true},   {"farwick", "Bar of Mithril", true},
      {"erik", "Bar of Mithril", false},  {"krista", "Torch", true},
      {"farwick", "Leather Boots", true}, {"eeru", "Leather Boots", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Merchant_Buys(Info(c.key), *Make(c.item)), c.buys) << c.key << " " << c.item;
}

// Stored day D (-1: no file) and a visit on day T: restock or not, and the day kept.
struct TimingCase {
  int Stored;
  int Today;
  bool Restock;
  int Kept;
};

// MerchantTest already derives from the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring that base in a second time.
class StockTiming : public MerchantTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(StockTiming, RestockAndTheDayKept) {
  const TimingCase& c = GetParam();
  // Three wares and 777 gold differ from Erik's fresh stock of 2600 gold and over 20 wares, so the
  // checks below can tell which one was opened.
  if (c.Stored != -1) Write("erik", Stock_Bytes(c.Stored, 3, 777));
  Sys.TGDays = c.Today;
  // Open_Stock returns the day to keep, and the caller must hand it to Save_Stock for the next
  // visit's timing to be right.
  const int day = Open_Stock(Info("erik"));
  // The log is joined into one text because a long greeting is wrapped over several lines.
  const std::string greeting = Log_Text();
  if (c.Restock) {
    EXPECT_EQ(greeting,
              "Erik: I just got some new items recently. I'm sure I've got something of interest "
              "to you.");
    EXPECT_EQ(Merchant->Gold, 2600);
    EXPECT_GT(Count(*Merchant), 20);
  } else {
    EXPECT_EQ(greeting,
              "Erik: I don't believe I've gotten any new inventory since your last visit, but "
              "please take a look.");
    EXPECT_EQ(Merchant->Gold, 777);
    EXPECT_EQ(Count(*Merchant), 3);
  }
  EXPECT_EQ(Message_List.front()->style, MSG_WHITE);
  ASSERT_TRUE(Save_Stock("erik", day));
  TStockFile f;
  const std::vector<uint8_t> bytes = File("erik");
  ASSERT_TRUE(Decode_Stock(bytes.data(), bytes.size(), f));
  EXPECT_EQ(f.Day, c.Kept);
}

// Adding three days to either of the last two stored days would overflow an int, so they check
// that such dates are still recognised as lying in the future.
INSTANTIATE_TEST_SUITE_P(
    Visits, StockTiming,
    ::testing::Values(TimingCase{-1, 0, true, 0}, TimingCase{-1, 2, true, 0},
                      TimingCase{-1, 3, true, 3}, TimingCase{0, 2, false, 0},
                      TimingCase{0, 3, false, 3}, TimingCase{0, 4, true, 4},
                      TimingCase{10, 12, false, 10}, TimingCase{10, 13, false, 13},
                      TimingCase{10, 14, true, 14},
                      // A day still to come is a damaged file: a restock dated today.
                      TimingCase{5, 5, false, 5}, TimingCase{6, 5, true, 5},
                      TimingCase{INT_MAX, 5, true, 5}, TimingCase{INT_MAX - 2, 5, true, 5}));

TEST_F(MerchantTest, GapsCloseUpInTheirOldOrderAndBytesComeBackUnchanged) {
  Open_Stock(Info("farwick"));
  std::vector<std::string> names;
  for (int k = 1; k <= 20; ++k) {
    ASSERT_TRUE(Merchant->item[k]);
    if (k != 5) names.push_back(Merchant->item[k]->Description);
  }
  // Cutting the stock to 20 slots gives a known count: with slot 5 emptied as well, 19 wares are
  // saved.
  for (int k = 21; k <= MERCHANT_LAST; ++k) Merchant->item[k].reset();
  Merchant->item[5].reset();  // bought
  Merchant->Gold = 1234;
  ASSERT_TRUE(Save_Stock("farwick", 0));
  const std::vector<uint8_t> first = File("farwick");
  // No file with the .new ending may remain once the save has succeeded.
  EXPECT_EQ(plat::FileType(Stock_Path("farwick") + ".new"), plat::FILETYPE_NONE);

  // A fresh merchant ensures that what is checked next came from the file. Day 1 is too soon for a
  // restock, so the saved wares are kept.
  Merchant = std::make_shared<TMerchant>();
  Sys.TGDays = 1;
  Open_Stock(Info("farwick"));
  EXPECT_EQ(Merchant->Gold, 1234);
  // The wares after the gap move down by one: slot 5 now holds what was in slot 6.
  for (int k = 1; k <= 19; ++k) EXPECT_EQ(Merchant->item[k]->Description, names[k - 1]);
  EXPECT_FALSE(Merchant->item[20]);
  ASSERT_TRUE(Save_Stock("farwick", 0));
  EXPECT_EQ(File("farwick"), first);
  // day, count, gold, then the records.
  ASSERT_GE(first.size(), 12u);
  // The header is three four-byte numbers, low byte first. The gold's first two bytes are 210 and
  // 4, and 210 + 4 * 256 = 1234.
  EXPECT_EQ(first[0] | first[1] << 8, 0);
  EXPECT_EQ(first[4], 19);
  EXPECT_EQ(first[8] | first[9] << 8, 1234);
}

TEST_F(MerchantTest, DamagedFilesGiveAFreshStock) {
  std::vector<uint8_t> cut = Stock_Bytes(0, 4, 500);
  // A record is at least 102 bytes long, so losing 7 bytes ends the file inside the fourth one.
  cut.resize(cut.size() - 7);
  std::vector<uint8_t> header_only = Stock_Bytes(0, 0, 500);
  header_only.resize(6);
  const struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"count 70",
       [] {  // 70 whole records behind a count of 70
         auto b = Stock_Bytes(0, 69, 500);
         const auto one = Stock_Bytes(0, 1, 500);
         // Skipping 12 bytes drops the second file's header and appends just its record, so the
         // count is what makes this file wrong, not a lack of data.
         b.insert(b.end(), one.begin() + 12, one.end());
         b[4] = 70;
         return b;
       }()},
      {"count -1",
       [] {
         auto b = Stock_Bytes(0, 0, 500);
         b[4] = b[5] = b[6] = b[7] = 0xFF;
         return b;
       }()},
      {"a cut record", cut},
      {"gold -5", Stock_Bytes(0, 2, -5)},
      {"gold beyond a purse", Stock_Bytes(0, 2, qtest::kPurseBound + 1)},
      {"gold at the int limit", Stock_Bytes(0, 2, 2147483647)},
      {"a ware of negative value",
       [] {
         TMerchant m;
         m.item[1] = Make("Iron Dagger");
         // The first ware is sound and the second is not, which shows that one bad ware rejects
         // the whole file.
         m.item[2] = Make("Iron Dagger");
         m.item[2]->Value = -2000;
         m.Gold = 500;
         return Encode_Stock(0, m);
       }()},
      {"a ware of a negative stack",
       [] {
         TMerchant m;
         m.item[1] = Make("Iron Dagger");
         m.item[1]->Quantity = -3;
         m.Gold = 500;
         return Encode_Stock(0, m);
       }()},
      {"a header cut short", header_only},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Said searches the whole log, so a greeting left from the previous case would hide a failure.
    Reset_Messages();
    Merchant = std::make_shared<TMerchant>();
    Write("farwick", c.bytes);
    // The files are dated day 0 and today is day 0, so a good file would be kept; a restock can
    // come only from the file being refused.
    EXPECT_EQ(Open_Stock(Info("farwick")), 0);
    EXPECT_TRUE(Said("Farwick: I just got some new items"));
    EXPECT_EQ(Merchant->Gold, 1300);
    EXPECT_TRUE(Merchant->item[1]);
    EXPECT_EQ(Merchant->item[1]->Description, "Leather Belt");
  }
}

TEST_F(MerchantTest, AnUnknownKeyOpensNothingAndWritesNoFile) {
  // Starting from null shows that a failed lookup does not create a merchant.
  Merchant.reset();
  Trade_Mode("nobody");
  Trade_Mode("Farwick");  // keys are exact
  EXPECT_FALSE(Merchant);
  EXPECT_EQ(Sys.WINDOW_TRADE, 0);
  EXPECT_TRUE(Message_List.empty());
  EXPECT_TRUE(qtest::File_Tree(SavePath + "tmp").empty());
}

}  // namespace

}  // namespace merchant_test
