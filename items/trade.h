// Trading with merchants: the modal trade screen with the player's backpack on the
// left, the merchant's wares on the right, and every sale, purchase and paid
// identification settled at once in gold.
#pragma once
#include <string>

#include "items/item.h"
#include "platform/graphics.h"

struct TMerchantInfo;

// The areas of the trade screen under the pointer.
enum : int {
  TRADE_AREA_NONE = 0,
  TRADE_AREA_PLAYER = 1,
  TRADE_AREA_MERCHANT = 2,
  TRADE_AREA_DONE = 3,       // the lower menu button: leave
  TRADE_AREA_EQUIPMENT = 4,  // the upper menu button: the equipment window
};

// The two grids' top-left corners.
constexpr float Trade_InvX = 15, Trade_InvY = 30;
constexpr float Trade_TrdX = 485, Trade_TrdY = 30;

extern plat::ImagePtr Trade_Menu;        // "Trade_Menu.png" while trading
extern plat::ImagePtr Inventory_Window;  // the frame behind each grid while trading
// The merchant being traded with; none outside a trade (tests set it).
extern const TMerchantInfo* Trade_Partner;

// The whole trade with the merchant of `key` ("porter", "farwick", ...); returns when
// its screen closes. A key outside the merchant table opens nothing. Always 0.
int Trade_Mode(const std::string& key);

// The Mercantile rating that prices use: the player's, but at most 25, where buying
// and selling meet.
float Trade_Skill();
// What the merchant pays for one unit; `known` false for an item the player cannot
// identify.
int Merchant_Pays(const TItem& item, bool known);
// What the player pays for one unit.
int Player_Pays(const TItem& item);
// The price of having the item identified.
int Identify_Price(const TItem& item);

// The slot and area under the screen point with the pointer's focus code.
int Trade_Hit_Test(int x, int y, int focus, int& slot);
// A right click on `area`/`slot`; `known` as taken at the start of the frame. Always 0.
int Trade_Right_Click(int area, int slot, bool known);
// A left click on a player's slot: the sale. Always 0.
int Trade_Sell(int slot, bool known);
// A left click on a merchant's slot: the purchase. Always 0.
int Trade_Buy(int slot);
// The trade screen's drawing pass of the world drawing. Always 0.
int Draw_Trade_Screen();
