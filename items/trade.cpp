/*
 * Runs a modal trade: each frame of Trade_Mode draws the screen, maps the pointer to an area and
 * slot with Trade_Hit_Test, and passes clicks to the sell, buy or right-click functions. Those
 * work on Player, Merchant and Trade_Partner and do nothing if one of them is null. An emptied
 * player's cell gets a blank item, while an emptied merchant's cell becomes a null pointer. The
 * stock lives in Merchant between Open_Stock and Save_Stock, and TTradeScope clears the shared
 * state however the trade ends.
 */
#include "items/trade.h"

#include <algorithm>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "items/item_query.h"
#include "items/merchant.h"
#include "items/paperdoll.h"
#include "items/story_hold.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "script/quests.h"
#include "script/script.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "ui/range_selector.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/figure.h"
#include "view/render.h"

plat::ImagePtr Trade_Menu;
plat::ImagePtr Inventory_Window;
const TMerchantInfo* Trade_Partner = nullptr;

namespace {

// The highest Mercantile rating that prices honour: there Cost and Worth both come
// to 1.125 times the value.
constexpr int kTopMercantile = 25;

std::string Partner_Name() {
  return Trade_Partner ? Trade_Partner->Name : "";
}

// Everything a merchant says: the name, then the line, in white.
void Say(const std::string& text) {
  Add_Message(Partner_Name() + text, MSG_WHITE);
}

void Refuse(const std::string& text) {
  Say(text);
  plat::PlaySound(SFX_Notice);
}

bool Valid_Player_Slot(int slot) {
  return slot >= 1 && slot < INVENTORY_SLOTS;
}

bool Valid_Merchant_Slot(int slot) {
  return slot >= 1 && slot <= MERCHANT_LAST;
}

// A merchant's cell is free when null. The result 0 stands for a full stock or none at all, and
// cannot be mistaken for a cell because wares start at slot 1.
int Free_Merchant_Slot() {
  if (!Merchant) return 0;
  for (int s = 1; s <= MERCHANT_LAST; ++s)
    if (!Merchant->item[s]) return s;
  return 0;
}

bool Quest4_Open() {
  return Sys.Quest[4] != 9 && Sys.Quest[4] != -1;
}

std::string Units(long long n, const std::string& name) {
  return std::to_string(n) + " " + name + (n > 1 ? "s" : "");
}

}  // namespace

// Without a player the rating is 0. Only the top is bounded: 10 gives 10.0, while 40 gives 25.0.
float Trade_Skill() {
  const int s = Player ? Player->NET_SKILL[SKILL_MERCANTILE] : 0;
  // Guard: past 25 a unit bought for less than it sold, so buying and selling the same
  // item made gold without end; prices stop moving at 25.
  return float(std::min(s, kTopMercantile));
}

namespace {

// Guard: a merchant's purse grows with every purchase; it stops at the bound a stock
// file may hold, so that the file the trade writes reads back (gold beyond it is taken
// as damage, and the wares would be lost to a restock).
void Merchant_Receives(long long price) {
  // The sum is made in long long, so it cannot overflow int before the clamp. A negative price
  // counts as 0, and gold above GOLD_LIMIT is dropped.
  Merchant->Gold = int(std::clamp<long long>(Merchant->Gold + std::max(price, 0LL), 0, GOLD_LIMIT));
}

}  // namespace

// A known item fetches at least 1 gold per unit. For an unknown one that unit price is cut to 30
// percent and truncated, so 25 becomes 7.
int Merchant_Pays(const TItem& item, bool known) {
  const int unit = std::max(item.Worth(Trade_Skill()), 1);
  if (known) return unit;
  return int(float(unit) * 0.3f);
}

int Player_Pays(const TItem& item) {
  return item.Cost(Trade_Skill());
}

int Identify_Price(const TItem& item) {
  return int(double(item.Value) * 0.5);
}

// Later tests override earlier ones, so their order counts: focus, the player's side, the
// merchant's grid, then the menu buttons. A focus code from 85 up is itself the slot number, and
// it stands when the pointer is above or below the grids. The slot can stay 0 or lie past the last
// ware, so callers must check it before indexing.
int Trade_Hit_Test(int x, int y, int focus, int& slot) {
  int area = TRADE_AREA_NONE;
  slot = 0;
  if (focus >= 85) {
    slot = focus;
    area = TRADE_AREA_PLAYER;
  }
  if (!(Trade_InvY < y && y < Trade_InvY + 419)) return area;
  if (!GUI_Paperdoll) {
    if (Trade_InvX < x && x < Trade_InvX + 293) {
      // Cells are 42 pixels apart, seven to a row, counted from 1. With the grid at (15, 30), the
      // point (100, 80) is in column 2, row 1, giving 2 + 7 + 1 = slot 10.
      slot = int((x - Trade_InvX) / 42) + 7 * int((y - Trade_InvY) / 42) + 1;
      area = TRADE_AREA_PLAYER;
    }
  } else {
    const TPaperdoll& pd = *GUI_Paperdoll;
    for (const TSlotLayout& r : Slot_Layout) {
      int cx = r.x, cy = r.y;
      if (r.slot < 85) {
        cx = int(float(r.x) + pd.x);
        cy = int(float(r.y) + pd.y);
      }
      if (cx < x && x < cx + SLOT_CELL && cy < y && y < cy + SLOT_CELL) slot = r.slot;
    }
    // While the equipment window is open, the area is the player's even between cells, where slot
    // may still be 0.
    area = TRADE_AREA_PLAYER;
  }
  if (Trade_TrdX < x && x < Trade_TrdX + 293) {
    slot = int((x - Trade_TrdX) / 42) + 7 * int((y - Trade_TrdY) / 42) + 1;
    area = TRADE_AREA_MERCHANT;
  }
  if (342 < x && x < 453) {
    if (342 < y && y < 365) area = TRADE_AREA_EQUIPMENT;
    if (420 < y && y < 443) area = TRADE_AREA_DONE;
  }
  return area;
}

int Trade_Right_Click(int area, int slot, bool known) {
  if (!Player || !Merchant || !Trade_Partner) return 0;
  if (area == TRADE_AREA_PLAYER && Valid_Player_Slot(slot) && !Slot_Empty(Player_Inventory[slot])) {
    const ItemPtr it = Player_Inventory[slot];
    if (!known) {
      const int price = Identify_Price(*it);
      const int answer = MSGBox(
          Partner_Name() + ": You don't know what that is, eh? I'll tell you what it is for ^" +
              std::to_string(price) + " ^gold. ",
          "OK", "No Thanks");
      if (answer == 1) {
        if (Player->Gold < price) {
          Refuse(": Sorry, you don't have enough gold.");
        } else {
          // Guard: only backpack slots were marked, so identification bought at a quick
          // slot or an equipment cell took the gold and left the item unknown.
          it->Rarity = 1;
          // One payment identifies the kind, not just the piece: items with the same Description
          // become known too.
          for (int s = 1; s < INVENTORY_SLOTS; ++s) {
            if (s == 70) continue;
            const ItemPtr& o = Player_Inventory[s];
            if (!Slot_Empty(o) && o->Description == it->Description) o->Rarity = 1;
          }
          Player->Gold -= price;
          Merchant_Receives(price);
          Add_Message("-" + std::to_string(price) + " gold pieces.", MSG_GREEN);
          Say(": Thank you!");
        }
      } else {
        Say(": Hey, you don't need to know what it is to sell it to me. I'll still make you an "
            "offer for it.");
      }
    } else if (!Merchant_Buys(*Trade_Partner, *it)) {
      Say(": That's a fine item but I usually don't buy that sorta thing.");
    } else {
      Say(": That's a fine " + it->Description + ". You lookin' to sell it?");
    }
    return 0;
  }
  if (area == TRADE_AREA_MERCHANT && Valid_Merchant_Slot(slot) && Merchant->item[slot]) {
    const TItem& it = *Merchant->item[slot];
    if (it.Item_Category == IC_SCROLL) {
      // The spell name is what follows the first ten characters. The size test matters because
      // substr throws when its start lies past the end.
      const std::string spell = it.Description.size() > 10 ? it.Description.substr(10) : "";
      Add_Message(".: " + spell + " :.", MSG_WHITE);
      // Decided: a scroll that names no spell of the table shows the heading only.
      if (auto s = TSpell::Fetch_Spell(spell, 1)) Add_Message(s->description, MSG_GREEN);
    } else if (it.Item_Category == IC_POTION) {
      Show_Potion_Description(it.Description);
    }
  }
  return 0;
}

// The sale is a chain of tests sharing `handled`: once it is set, by a refusal or a settled quest,
// no offer follows and the closing payment is skipped. The purse and free-slot tests run
// regardless, so one click can bring more than one refusal. The price is per unit until a quantity
// is chosen, then it is the total.
int Trade_Sell(int slot, bool known) {
  if (!Player || !Merchant || !Trade_Partner || !Valid_Player_Slot(slot)) return 0;
  const ItemPtr it = Player_Inventory[slot];
  if (Slot_Empty(it)) return 0;
  const TMerchantInfo& m = *Trade_Partner;
  const bool mithril = it->Description == "Bar of Mithril" && std::string(m.Key) == "farwick";
  bool handled = false;
  long long price = Merchant_Pays(*it, true);

  if (mithril) {
    // In state 1 the bar is handed over instead of sold: it does not join the wares, and the 375
    // gold is not taken from the merchant's purse.
    if (Sys.Quest[4] == 1) {
      FinishQuest(4);
      Add_Message(it->Description + " removed from inventory.", MSG_BLUE);
      Player_Inventory[slot] = TItem::New();
      Player->GoldTransaction(375);
      Say(": Thank you for retrieving this for me!");
      handled = true;
    } else if (Quest4_Open()) {
      // Guard: a finished or removed quest must not come back by a click on the bar.
      Sys.Quest[4] = 2;
    }
  }
  // Guard: only worthless items were refused, so a locket, a bar or a book the story
  // asks for later sold like any ware, and the merchant's restock then threw it away.
  // The merchant refuses an item the story keeps as he refuses a worthless one.
  if (!handled && (it->Value == 0 || Story_Keeps(*it, TItemLoss::Sell, m.Key))) {
    Refuse(": Hmm, that item looks important. I think you should just hang on to it.");
    handled = true;
  }
  if (!Merchant_Buys(m, *it)) {
    if (!handled)
      Refuse(
          ": I'm sorry, I generally don't purchase that type of merchandise. I'm sure you can "
          "find another merchant who will buy it.");
    handled = true;
  }
  if (Merchant->Gold < price) {
    Refuse(
        ": I wish I could do more business with you, but I do not have enough gold. Come back "
        "next week.");
    handled = true;
  }
  const int free = Free_Merchant_Slot();
  if (free == 0) {
    Refuse(
        ": I'm sorry- I am overstocked right now and cannot purchase any more. Come back next "
        "week after I have a chance to sell some of my inventory.");
    handled = true;
  }
  if (!handled) {
    int answer;
    if (!known) {
      price = Merchant_Pays(*it, false);
      answer = MSGBox(
          m.Name + std::string(": That item really isn't worth much to me, but I'll give you ^") +
              std::to_string(price) + " ^gold for it.",
          "OK", "No Thanks");
    } else {
      Say(": Sure, I'll make you an offer on that...");
      answer = MSGBox(std::string(m.Name) + " offers you ^" + std::to_string(price) +
                          " ^gold for this " + it->Description + ". Is this an acceptable offer?",
                      "Yes", "No");
    }
    // Guard: Esc in the offer used to accept it and sell the item; only the first
    // button accepts.
    if (answer != 1) {
      Say(": Hmm, you'll get no better deal from any other merchant.");
      handled = true;
    }
  }
  long long n = 1;
  // Quantity 0 marks an item that does not stack: n stays 1 and price stays the unit price. A
  // stack of one skips the slider. Five units at 12 gold make the price 60.
  if (!handled && it->Quantity > 0) {
    n = it->Quantity == 1 ? 1 : Range_Selector(it, int(price), RANGE_SELL);
    // Guard: the slot may have changed under the slider; nothing beyond the stack.
    if (n <= 0 || n > it->Quantity || Player_Inventory[slot] != it)
      handled = true;
    else
      price = n * price;
  }
  ItemPtr sold;
  if (!handled && it->Quantity <= 0) {
    if (it->Description == "Antique Sextant") {
      if (Sys.Quest[11] == 1)
        FinishQuest(11);
      else
        Sys.Quest[11] = 9;
    }
    Add_Message(it->Description + " removed from inventory.", MSG_BLUE);
    Merchant->item[free] = it;
    Player_Inventory[slot] = TItem::New();
    it->Rarity = 1;
    sold = it;
  } else if (!handled) {
    // The purse is tested again because price is now the total: with 100 gold and a unit price of
    // 30, the earlier test passes, but five units at 150 fail here.
    if (Merchant->Gold < price) {
      Refuse(": Oh, I'm sorry. I can't afford all of those right now.");
      handled = true;
    } else {
      Add_Message(Units(n, it->Description) + " removed from inventory.", MSG_BLUE);
      sold = TItem::New();
      // The sold units become a separate item, so lowering the player's count does not touch the
      // merchant's: 2 sold out of 6 leaves 4.
      sold->Clone(*it);
      sold->Quantity = int(n);
      Merchant->item[free] = sold;
      it->Quantity -= int(n);
      if (it->Quantity <= 0) Player_Inventory[slot] = TItem::New();
    }
  }
  // Refused and declined deals leave here, before the payment. On either path that goes on, price
  // has already been held against the merchant's purse.
  if (handled) return 0;
  EQP_SFX(sold);
  Merchant->Gold -= int(price);
  Player->GoldTransaction(int(price));
  Say(": Pleasure doing business with you!");
  // Quest 4 is closed only once the bar has really been sold; a click followed by a declined offer
  // leaves it in state 2.
  if (std::string(m.Name) == "Farwick" && sold->Description == "Bar of Mithril" && Quest4_Open())
    Sys.Quest[4] = 9;
  if (Sys.Quest[18] == 1 && sold->Description == "Potion of Absolute Restoration")
    Parse_Script("kill_quest 18", Player->Tile, 0, 0);
  return 0;
}

// `declined` gathers a bad quantity, a No to the offer and a full backpack, which all end in the
// same closing line. Too little gold returns earlier with its own message. Gold and goods move
// only after these tests.
int Trade_Buy(int slot) {
  if (!Player || !Merchant || !Trade_Partner || !Valid_Merchant_Slot(slot)) return 0;
  const ItemPtr it = Merchant->item[slot];
  if (!it) return 0;
  bool declined = false;
  Say(": I'll make you a great deal on that!");
  long long price = Player_Pays(*it);
  long long n = 1;
  if (it->Quantity > 0) {
    n = it->Quantity == 1 ? 1 : Range_Selector(it, int(price), RANGE_BUY);
    // Guard: nothing beyond the stack, and the stack must still be the one asked for.
    if (n <= 0 || n > it->Quantity || Merchant->item[slot] != it)
      declined = true;
    else
      price = n * price;
  }
  if (!declined) {
    std::string text;
    if (it->Quantity <= 0 || n == 1)
      text = Partner_Name() + ": My price for this " + it->Description + " is ^" +
             std::to_string(price) + " ^gold. Are you interested in purchasing it?";
    else
      text = Partner_Name() + ": It'll be ^" + std::to_string(price) + " ^gold for these " +
             Units(n, it->Description) + ". Are you interested in purchasing them?";
    // Guard: Esc in the purchase box used to accept and spend the gold; only the first
    // button buys.
    if (MSGBox(text, "Yes", "No") != 1) declined = true;
  }
  if (!declined && Player->Gold < price) {
    Refuse(": Hey, you don't have enough gold to purchase this item!");
    return 0;
  }
  int free = 0;
  if (!declined) {
    // A purchase needs an empty backpack cell even if the same kind is already carried, since
    // nothing here merges stacks.
    free = First_Free_Backpack_Slot();
    if (free == 0) {
      Add_Message("Your inventory is full!", MSG_YELLOW);
      plat::PlaySound(SFX_Notice);
      declined = true;
    }
  }
  if (declined) {
    Say(": I'm sure we can find something that better suits you.");
    return 0;
  }
  EQP_SFX(it);
  Player->GoldTransaction(int(-price));
  Merchant_Receives(price);
  Say(": Thank you!");
  if (it->Quantity <= 0) {
    if (it->Description == "Torch") {
      Player->Torches += 1;
      LowAlphaFlare[1] = 1.0f;
    } else {
      Player_Inventory[free] = it;
    }
    Add_Message(it->Description + " added to inventory.", MSG_BLUE);
    Merchant->item[slot].reset();
  } else {
    // Buying the full stack moves the object itself; buying part of it clones, so 3 out of 10
    // leaves 7 with the merchant. The local `it` keeps the item alive for the message below after
    // its cell is reset.
    if (n == it->Quantity) {
      Player_Inventory[free] = it;
      Merchant->item[slot].reset();
    } else {
      auto part = TItem::New();
      part->Clone(*it);
      part->Quantity = int(n);
      it->Quantity -= int(n);
      Player_Inventory[free] = part;
    }
    Add_Message(Units(n, it->Description) + " added to inventory.", MSG_BLUE);
  }
  return 0;
}

namespace {

void Centred(const std::string& text, int x, int y) {
  plat::DrawText(text, float(x - plat::TextWidth(text) / 2), float(y));
}

}  // namespace

int Draw_Trade_Screen() {
  if (Sys.WINDOW_TRADE == 0) return 0;
  if (Trade_Menu) plat::DrawImage(Trade_Menu, 320, 20, 0);
  if (Inventory_Window) {
    plat::DrawImage(Inventory_Window, Trade_InvX - 10, Trade_InvY - 10, 0);
    plat::DrawImage(Inventory_Window, Trade_TrdX - 10, Trade_TrdY - 10, 0);
  }
  const std::string mine = Player ? std::to_string(Player->Gold) : "0";
  const std::string theirs = Merchant ? std::to_string(Merchant->Gold) : "0";
  plat::SetImageFont(GameFont);
  // The near-black text goes down first, one pixel right of and below the white text drawn later,
  // and shows as its shadow.
  plat::SetColor(5, 5, 5);
  Centred(mine, int(Trade_InvX) + 275, int(Trade_InvY) + 405);
  Centred(theirs, int(Trade_TrdX) + 275, int(Trade_TrdY) + 405);
  plat::SetAlpha(0.5f);
  for (int k = 1; k <= 6; ++k) {
    const float dx = float(42 * k);
    plat::DrawLine(float(int(Trade_InvX + dx)), Trade_InvY + 1, float(int(Trade_InvX + dx)),
                   Trade_InvY + 418);
    plat::DrawLine(float(int(Trade_TrdX + dx)), Trade_InvY + 1, float(int(Trade_TrdX + dx)),
                   Trade_InvY + 418);
  }
  for (int k = 1; k <= 9; ++k) {
    const float yy = float(int(Trade_InvY + float(42 * k)));
    plat::DrawLine(Trade_InvX, yy, Trade_InvX + 294, yy);
    plat::DrawLine(Trade_TrdX, yy, Trade_TrdX + 294, yy);
  }
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  Centred(mine, int(Trade_InvX) + 274, int(Trade_InvY) + 404);
  Centred(theirs, int(Trade_TrdX) + 274, int(Trade_TrdY) + 404);
  for (int row = 0; row <= 9; ++row) {
    for (int col = 0; col <= 6; ++col) {
      // The numbering matches Trade_Hit_Test, so a click on an icon selects the cell it was drawn
      // from: row 1, column 2 is slot 10. Adding 21 gives the middle of the 42-pixel cell as the
      // drawing point.
      const int s = row * 7 + col + 1;
      // The backpack is dimmed while the equipment window is open. Alpha goes back to 1 before the
      // ware is drawn, or the merchant's side would be dimmed as well.
      plat::SetAlpha(GUI_Paperdoll ? 0.3f : 1.0f);
      const ItemPtr& mineItem = Player_Inventory[s];
      if (!Slot_Empty(mineItem))
        mineItem->DrawIcon(int(Trade_InvX + 42 * col + 21), int(Trade_InvY + 42 * row + 21));
      plat::SetAlpha(1);
      if (Merchant && s <= MERCHANT_LAST + 1 && Merchant->item[s])
        Merchant->item[s]->DrawIcon(int(Trade_TrdX + 42 * col + 21),
                                    int(Trade_TrdY + 42 * row + 21));
    }
  }
  return 0;
}

namespace {

// Puts back what the trade changed, however it ends (closing, or a quit unwinding it).
class TTradeScope {
 public:
  explicit TTradeScope(const TMerchantInfo* m) { Trade_Partner = m; }
  ~TTradeScope() {
    Sys.WINDOW_TRADE = 0;
    Trade_Menu.reset();
    Inventory_Window.reset();
    Merchant.reset();
    Trade_Partner = nullptr;
  }
  TTradeScope(const TTradeScope&) = delete;
  TTradeScope& operator=(const TTradeScope&) = delete;
};

}  // namespace

int Trade_Mode(const std::string& key) {
  const TMerchantInfo* info = Find_Merchant(key);
  // Decided: a key outside the merchant table opens nothing and writes no file.
  if (!info || !Player) return 0;
  // Declared before the trade scope, so it is destroyed after it: locals go in reverse order.
  const TModalState restore;
  plat::FlushKeys();
  plat::PlaySound(MouseClick);
  Sys.WINDOW_TRADE = 1;
  Merchant = std::make_shared<TMerchant>();
  const TTradeScope scope(info);
  const int day = Open_Stock(*info);
  if (!Inventory_Window) {
    Inventory_Window = plat::LoadImage(GFXpath + "Inventory_Window.png");
    if (Inventory_Window) plat::SetImageHandle(Inventory_Window, 0, 0);
  }
  if (!Trade_Menu) {
    Trade_Menu = plat::LoadImage(GFXpath + "Trade_Menu.png");
    if (Trade_Menu) plat::SetImageHandle(Trade_Menu, 0, 0);
  }

  while (Sys.WINDOW_TRADE != 0) {
    if (plat::AppTerminate()) plat::End(0);
    int slot = 0;
    if (Pointer) Pointer->UpdatePointer();
    Draw_Game_Screen();
    Sys.SoundEngine_Update();
    const int px = Pointer ? Pointer->X : 0, py = Pointer ? Pointer->Y : 0;
    const int area = Trade_Hit_Test(px, py, Pointer ? Pointer->Focus : 0, slot);
    // Taken before the clicks are handled, for the player's item under the pointer. Over the
    // merchant's grid slot counts wares instead, but buying and the ware descriptions do not use
    // this flag.
    const bool known = Valid_Player_Slot(slot) && Player_Inventory[slot] &&
                       Player->Ability_ID(Player_Inventory[slot]->Rarity) != 0;
    if (area == TRADE_AREA_PLAYER && Valid_Player_Slot(slot))
      Attach_Query_To_Mouse(Player_Inventory[slot], 0);
    else if (area == TRADE_AREA_MERCHANT && Valid_Merchant_Slot(slot) && Merchant->item[slot])
      Attach_Query_To_Mouse(Merchant->item[slot], 1);
    if (Pointer) Pointer->Draw_Arrow(px, py);
    if (plat::KeyDown(plat::VK_ESCAPE)) Sys.WINDOW_TRADE = 0;
    if (Pointer && Pointer->M2 == MOUSE_HIT) Trade_Right_Click(area, slot, known);
    if (Pointer && Pointer->M1 == MOUSE_HIT) {
      if (area == TRADE_AREA_PLAYER) Trade_Sell(slot, known);
      if (area == TRADE_AREA_MERCHANT) Trade_Buy(slot);
      if (area == TRADE_AREA_DONE) Sys.WINDOW_TRADE = 0;
      if (area == TRADE_AREA_EQUIPMENT) {
        if (auto pd = GUI_Paperdoll)
          pd->Close();
        else
          TPaperdoll::Create(35, 40);
      }
      // Drops key presses left over from a box or slider, such as the Esc that declined an offer,
      // which the next frame could otherwise take as leaving the trade.
      plat::FlushKeys();
      if (Player) Player->Update_Stats();
    }
    Sys.Xflip();
  }

  if (Pointer) Pointer->ClearMouse();
  // The Esc that ended the trade must not reach the main loop and open the options.
  plat::FlushKeys();
  SFX("SFX_CloseWin");
  Say(": Thank you for your business!");
  // Has to run before the function returns, because the scope's destructor drops Merchant and the
  // traded stock with it.
  Save_Stock(info->Key, day);
  if (auto pd = GUI_Paperdoll) pd->Close();
  if (Player) Player->Update_Stats();
  Overlay_Update();
  return 0;
}
