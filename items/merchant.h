// The ten merchants: who they are, what they buy, the tables their wares are made
// from, and the stock file that keeps a merchant's wares and gold between visits.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "items/item.h"

constexpr int MERCHANT_SLOTS = 71;  // wares in 1..69; 0 and 70 stay empty
constexpr int MERCHANT_LAST = 69;

// The wares and the purse of the merchant being traded with.
class TMerchant {
 public:
  std::array<ItemPtr, MERCHANT_SLOTS> item{};  // an empty slot holds no item at all
  int Gold = 0;
  int ID_Level = 0;    // unused
  int LastDayInv = 0;  // unused: the restock day lives in the stock file
};

// The merchant of the trade in progress; empty outside a trade.
extern std::shared_ptr<TMerchant> Merchant;

// One row of a stock table: a named item and its count, or "RANDOM" with a count and
// a trade group, or "END".
struct TStockRow {
  const char* Name;
  int Count;
  int Group;
};

// One merchant of the merchant table.
struct TMerchantInfo {
  const char* Key;         // lower case, as scripts name the merchant
  const char* Name;        // begins every line the merchant says
  int Starting_Gold;       // the purse after every restock
  int Group1, Group2;      // trade groups bought; Group2 0 when only one
  const char* Quest_Item;  // also bought, whatever its group; "" none
  const TStockRow* Stock;  // ends with an "END" row
};

extern const std::array<TMerchantInfo, 10> Merchant_Table;

// The merchant of `key` (exact, case-sensitive); none for a key outside the table.
const TMerchantInfo* Find_Merchant(const std::string& key);

// True when the merchant buys `item`: its trade group is one of the two, or it is the
// merchant's quest item.
bool Merchant_Buys(const TMerchantInfo& info, const TItem& item);

// Fills the merchant's slots from its stock table, from slot 1 on. Always 0.
int Build_Stock(TMerchant& m, const TMerchantInfo& info);

// A stock file is a few kilobytes; anything far larger is not one of ours.
constexpr int64_t STOCK_FILE_MAX_BYTES = 4 << 20;
// Where the merchant's stock file lives: SavePath + "tmp/" + key + ".mer".
std::string Stock_Path(const std::string& key);

// A decoded stock file.
struct TStockFile {
  int Day = 0;
  int Gold = 0;
  std::vector<ItemPtr> Items;
};
// Reads a whole stock file; false for anything damaged: cut short, a count outside
// 0..69, or gold below 0.
bool Decode_Stock(const uint8_t* data, std::size_t size, TStockFile& out);
// The stock file's bytes for the wares and gold of `m`, with `day` stored.
std::vector<uint8_t> Encode_Stock(int day, const TMerchant& m);

// Fills Merchant for a visit: the stored wares, or a fresh stock when there is no
// sound file or more than three days have passed since the stored day. Writes the
// greeting. Returns the day read from the file (0 without one) for Save_Stock.
int Open_Stock(const TMerchantInfo& info);
// The day the stock file keeps after a visit that read `day`.
int Stock_Day_To_Keep(int day);
// Writes Merchant's wares and gold to the merchant's stock file, staged beside it and
// renamed into place. False when it could not be written (the old file stays).
bool Save_Stock(const std::string& key, int day);

// Every item name the stock tables make by name.
std::vector<std::string> Stock_Item_Names();
