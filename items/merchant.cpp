/*
 * Keeps the merchants' wares: what each one stocks, deals in and starts with, and how a stock
 * lasts between visits. Open_Stock reads the merchant's stock file and, when it is recent and
 * sound, takes gold and wares from it; otherwise Build_Stock forges new wares from the merchant's
 * table. Save_Stock writes the wares back through Encode_Stock, whose layout Decode_Stock reads.
 * All of this goes through the one shared Merchant object, so a save must name the merchant opened
 * last and pass on the day Open_Stock returned.
 */
#include "items/merchant.h"

#include "core/system.h"
#include "core/volumes.h"
#include "creatures/entity.h"
#include "platform/filesys.h"
#include "platform/stream.h"
#include "ui/messages.h"

// Empty until the first Open_Stock, which creates it; later openings reuse the same object for
// whichever merchant is visited.
std::shared_ptr<TMerchant> Merchant;

namespace {

// The stock tables. "RANDOM" rows carry a count and a trade group.
constexpr TStockRow kAbygale[] = {
    {"Willow Sap", 3, 0},
    {"Mandrake Root", 4, 0},
    {"Acid", 3, 0},
    {"Sulfur", 5, 0},
    {"Healing Elixir I", 6, 0},
    {"Healing Elixir II", 3, 0},
    {"Mana Potion I", 5, 0},
    {"Mana Potion II", 3, 0},
    {"Potion of Cat's Eyes", 3, 0},
    {"Invisibility I", 2, 0},
    {"Potion of Cure Lesser Disease", 2, 0},
    {"Wizard's Hat", 1, 0},
    {"Scroll of Bless", 1, 0},
    {"Scroll of Cat's Eyes", 1, 0},
    {"Scroll of Divine Heal", 1, 0},
    {"Scroll of Leatherskin", 1, 0},
    {"Scroll of Lore", 1, 0},
    {"Scroll of Gravedigger's Flame", 1, 0},
    {"Scroll of Air Shield", 1, 0},
    {"Scroll of Sonic Blast", 1, 0},
    {"Scroll of Reveal Map", 1, 0},
    {"Scroll of Dancing Lights", 1, 0},
    {"RANDOM", 10, 3},
    {"RANDOM", 5, 3},
    {"END", 0, 0},
};
// The "END" row is what stops the loops over a table, so a table without it would be read past its
// end. A "RANDOM" row asks for separate draws: {"RANDOM", 7, 4} is seven pieces of trade group 4,
// each in its own slot.
constexpr TStockRow kEeru[] = {
    {"Lock Pick", 30, 0}, {"Torch", 6, 0},  {"RANDOM", 7, 4},
    {"RANDOM", 5, 2},     {"RANDOM", 5, 3}, {"END", 0, 0},
};
// Large counts such as 250 arrows rely on the item sheet marking the item as stackable. Otherwise
// they would be forged piece by piece, fill all 69 slots and crowd out the rows below.
constexpr TStockRow kErik[] = {
    {"Yew Longbow", 1, 0},
    {"Demon Oil II", 2, 0},
    {"Mahogany Quarterstaff", 1, 0},
    {"Studded Leather Belt", 1, 0},
    {"Scout's Sandals", 1, 0},
    {"Quality Cloak", 1, 0},
    {"Iron Bracers", 1, 0},
    {"Iron Half-Helm", 1, 0},
    {"Chainmail Leggings", 1, 0},
    {"Small Steel Shield", 1, 0},
    {"Studded Leather Hauberk", 1, 0},
    {"Stiletto", 1, 0},
    {"Steel Long Sword", 1, 0},
    {"Spiked Mace", 1, 0},
    {"Steel Kama", 1, 0},
    {"Arrow", 250, 0},
    {"Steel Arrow", 100, 0},
    {"Steel Throwing Dart", 50, 0},
    {"Hard Leather Banded Armor", 1, 0},
    {"Iron Plated Boots", 1, 0},
    {"RANDOM", 3, 1},
    {"RANDOM", 3, 2},
    {"RANDOM", 3, 1},
    {"RANDOM", 3, 2},
    {"END", 0, 0},
};
constexpr TStockRow kFarwick[] = {
    {"Leather Belt", 1, 0},
    {"Leather Boots", 1, 0},
    {"Light Cloak", 1, 0},
    {"Leather Gloves", 1, 0},
    {"Leather Skullcap", 1, 0},
    {"Hide Leggings", 1, 0},
    {"Wooden Buckler", 1, 0},
    {"Leather Jerkin", 1, 0},
    {"Wooden Cudgel", 1, 0},
    {"Iron Mace", 1, 0},
    {"Iron Short Sword", 1, 0},
    {"Iron Long Sword", 1, 0},
    {"Iron Dagger", 1, 0},
    {"Birch Short Bow", 1, 0},
    {"Iron Hand Axe", 1, 0},
    {"Arrow", 320, 0},
    {"Iron Throwing Dart", 20, 0},
    {"Demon Oil I", 5, 0},
    {"Hard Leather Banded Armor", 1, 0},
    {"Iron Plated Boots", 1, 0},
    {"RANDOM", 7, 1},
    {"RANDOM", 7, 2},
    {"END", 0, 0},
};
constexpr TStockRow kGamfari[] = {
    {"Scroll of Predator Sight", 1, 0},
    {"Scroll of Lock Melt", 1, 0},
    {"Scroll of Trapkill", 1, 0},
    {"Acid", 3, 0},
    {"Bromine", 4, 0},
    {"Charcoal", 3, 0},
    {"Sulfur", 4, 0},
    {"Mandrake Root", 3, 0},
    {"Belladonna", 3, 0},
    {"Jelly Fungus", 4, 0},
    {"Ambergris", 4, 0},
    {"Healing Elixir I", 5, 0},
    {"Healing Elixir II", 5, 0},
    {"Mana Potion I", 5, 0},
    {"Mana Potion II", 5, 0},
    {"Potion of Cure Lesser Disease", 3, 0},
    {"Detox Serum", 5, 0},
    {"Potion of Haste I", 2, 0},
    {"Empty Flask", 7, 0},
    {"RANDOM", 8, 3},
    {"Invisibility II", 2, 0},
    {"END", 0, 0},
};
// With the arrows stacked this takes at most 43 slots: three stacks and 5 + 5 + 10 + 10 + 5 + 5 =
// 40 random pieces.
constexpr TStockRow kGunther[] = {
    {"Arrow", 300, 0}, {"Steel Arrow", 200, 0}, {"Flight Arrow", 150, 0}, {"RANDOM", 5, 1},
    {"RANDOM", 5, 2},  {"RANDOM", 10, 1},       {"RANDOM", 10, 2},        {"RANDOM", 5, 1},
    {"RANDOM", 5, 2},  {"END", 0, 0},
};
constexpr TStockRow kKrista[] = {
    {"Bottle of Wine", 1, 0}, {"Bread", 2, 0},  {"Salted Fish", 2, 0}, {"Torch", 5, 0},
    {"Lock Pick", 25, 0},     {"Oil", 1, 0},    {"Cotton Wick", 1, 0}, {"Lantern", 1, 0},
    {"RANDOM", 8, 3},         {"RANDOM", 8, 4}, {"END", 0, 0},
};
constexpr TStockRow kPorter[] = {
    {"Bottle of Ale", 2, 0},    {"Bottle of Wine", 2, 0},  {"Bottle of Whiskey", 1, 0},
    {"Salted Fish", 2, 0},      {"Apple", 3, 0},           {"Detox Serum", 3, 0},
    {"Healing Elixir I", 2, 0}, {"Mana Potion I", 1, 0},   {"Lock Pick", 20, 0},
    {"Torch", 10, 0},           {"Map of Orvandel", 1, 0}, {"END", 0, 0},
};
constexpr TStockRow kVekkar[] = {
    {"Scroll of Sunder Flesh", 1, 0},
    {"Scroll of Ogre Strength", 1, 0},
    {"Scroll of Poison Spray", 1, 0},
    {"Scroll of Haste", 1, 0},
    {"Scroll of Nimbleness", 1, 0},
    {"Scroll of Stoneskin", 1, 0},
    {"Scroll of Deep Freeze", 1, 0},
    {"Scroll of Enkindled Weapon", 1, 0},
    {"Scroll of Element Armor", 1, 0},
    {"Scroll of Enchanted Weapon", 1, 0},
    {"Scroll of Fireball", 1, 0},
    {"Scroll of Reveal Map", 1, 0},
    {"Scroll of Compress Atmosphere", 1, 0},
    {"Serpent Venom", 5, 0},
    {"Mercury", 4, 0},
    {"Ectoplasm", 1, 0},
    {"Invisibility II", 2, 0},
    {"Healing Elixir II", 6, 0},
    {"Mana Potion II", 7, 0},
    {"Detox Serum", 5, 0},
    {"Potion of Cure Greater Disease", 3, 0},
    {"RANDOM", 5, 3},
    {"RANDOM", 10, 3},
    {"END", 0, 0},
};
constexpr TStockRow kSiam[] = {
    {"Scroll of Mass Boil", 1, 0},
    {"Scroll of Portal", 1, 0},
    {"Scroll of Supernova", 1, 0},
    {"Scroll of Invisibility", 1, 0},
    {"Scroll of Dehex", 1, 0},
    {"Ectoplasm", 3, 0},
    {"Invisibility III", 2, 0},
    {"Healing Elixir III", 4, 0},
    {"Mana Potion III", 4, 0},
    {"Detox Serum", 5, 0},
    {"Potion of Cure Greater Disease", 3, 0},
    {"RANDOM", 5, 3},
    {"RANDOM", 10, 3},
    {"END", 0, 0},
};

// Compares the texts; a plain == on two char pointers would compare addresses.
bool Is(const char* a, const char* b) {
  return std::string(a) == b;
}


}  // namespace

// The key is both what Find_Merchant matches, letter case included, and the name of the stock
// file, so changing one cuts that merchant off from a stock already saved.
const std::array<TMerchantInfo, 10> Merchant_Table = {{
    {"abygale", "Abygale", 800, IG_MAGIC, IG_GOODS, "", kAbygale},
    {"eeru", "Eeru", 3500, IG_MAGIC, IG_GOODS, "", kEeru},
    {"erik", "Erik", 2600, IG_WEAPONS, IG_ARMOR, "", kErik},
    {"farwick", "Farwick", 1300, IG_WEAPONS, IG_ARMOR, "Bar of Mithril", kFarwick},
    {"gamfari", "Gamfari", 1800, IG_MAGIC, IG_NONE, "", kGamfari},
    {"gunther", "Gunther", 4500, IG_WEAPONS, IG_ARMOR, "", kGunther},
    {"krista", "Krista", 2000, IG_MAGIC, IG_GOODS, "", kKrista},
    {"porter", "Porter", 650, IG_GOODS, IG_NONE, "", kPorter},
    {"vekkar", "Vekkar", 5000, IG_MAGIC, IG_GOODS, "", kVekkar},
    {"siam", "Siam", 2000, IG_MAGIC, IG_NONE, "", kSiam},
}};

const TMerchantInfo* Find_Merchant(const std::string& key) {
  for (const TMerchantInfo& m : Merchant_Table)
    if (key == m.Key) return &m;
  return nullptr;
}

bool Merchant_Buys(const TMerchantInfo& info, const TItem& item) {
  const int g = item.Group();
  if (g == info.Group1 || g == info.Group2) return true;
  // The first character is tested so that an empty Quest_Item means none; without that, an item
  // with an empty Description would match it. Farwick takes a "Bar of Mithril" whatever its trade
  // group.
  return *info.Quest_Item && item.Description == info.Quest_Item;
}

int Build_Stock(TMerchant& m, const TMerchantInfo& info) {
  int s = 1;
  // Guard: a table longer than the wares' slots must not write past slot 69.
  auto put = [&](ItemPtr it) {
    // A failed forging uses up no slot, so the wares stay in an unbroken run from slot 1.
    if (!it || s > MERCHANT_LAST) return;
    // Wares carry the grade that identifying an item leaves behind, whatever grade the sheet gives
    // them.
    it->Rarity = 1;
    m.item[s++] = std::move(it);
  };
  for (const TStockRow* row = info.Stock; row && !Is(row->Name, "END"); ++row) {
    if (Is(row->Name, "RANDOM")) {
      for (int k = 0; k < row->Count; ++k) put(TItem::Forge_Item("", row->Group));
      continue;
    }
    ItemPtr first = TItem::Forge_Item(row->Name, 0);
    if (!first) continue;
    // For a stackable item the count replaces the starting stack, so {"Arrow", 250} becomes one
    // slot of 250. A count of 1 leaves the forged stack as it came.
    if (row->Count > 1 && first->Combinable != 0) {
      first->Quantity = row->Count;
      put(std::move(first));
      continue;
    }
    put(std::move(first));
    // Starts at 1 because the first piece is already placed. Each further piece is forged anew, so
    // no two slots share an item.
    for (int k = 1; k < row->Count; ++k) put(TItem::Forge_Item(row->Name, 0));
  }
  return 0;
}

std::string Stock_Path(const std::string& key) {
  return SavePath + "tmp/" + key + ".mer";
}

// Fills a local record and moves it to `out` only at the end, so a refused file leaves `out` as it
// was. One unsound ware refuses the whole file.
bool Decode_Stock(const uint8_t* data, std::size_t size, TStockFile& out) {
  auto s = plat::CreateStaticStream(data, size);
  TStockFile f;
  try {
    f.Day = plat::ReadInt(*s);
    const int count = plat::ReadInt(*s);
    f.Gold = plat::ReadInt(*s);
    // Guard: the count sizes the wares, which have 69 slots; a damaged or foreign
    // file must not overrun them, nor hand the merchant a debt.
    if (count < 0 || count > MERCHANT_LAST || f.Gold < 0) return false;
    // Guard: a purse beyond the bound a trade stops at would overflow on the next
    // purchase, and a ware of negative value sells at a negative price.
    if (f.Gold > GOLD_LIMIT) return false;
    for (int k = 0; k < count; ++k) {
      auto it = TItem::New();
      it->Load_Item(*s);
      if (!it->Stored_Values_Sound()) return false;
      f.Items.push_back(std::move(it));
    }
  } catch (const plat::TStreamReadException&) {
    // Guard: a record cut short counts as no file rather than half a stock.
    return false;
  }
  out = std::move(f);
  return true;
}

// The count goes ahead of the wares, so the slots are walked twice with the same test; a differing
// test would make the count lie to Decode_Stock. Empty slots are not written, so wares in slots 1
// and 3 come back in 1 and 2.
std::vector<uint8_t> Encode_Stock(int day, const TMerchant& m) {
  auto bank = std::make_shared<plat::TBank>();
  auto s = plat::CreateBankStream(bank);
  int count = 0;
  for (int k = 1; k <= MERCHANT_LAST; ++k)
    if (m.item[k]) ++count;
  plat::WriteInt(*s, day);
  plat::WriteInt(*s, count);
  plat::WriteInt(*s, m.Gold);
  for (int k = 1; k <= MERCHANT_LAST; ++k)
    if (m.item[k]) m.item[k]->Save_Item(*s);
  return bank->Data;
}

// On day 10 a stock of day 7 is saved as day 10, while one of day 8 keeps its 8. A stale day
// handed back by Open_Stock is always past this limit, so a restock made for age is dated today
// when saved.
int Stock_Day_To_Keep(int day) {
  // Guard: a stored day near the integer limit must not overflow the test.
  return int64_t(Sys.TGDays) > int64_t(day) + 2 ? Sys.TGDays : day;
}

int Open_Stock(const TMerchantInfo& info) {
  if (!Merchant) Merchant = std::make_shared<TMerchant>();
  TMerchant& m = *Merchant;
  const std::string path = Stock_Path(info.Key);
  int day = 0;
  // Restocking is the default: a file that is absent, too large, too short or refused needs no
  // handling of its own and leaves the day at 0.
  bool restock = true;
  const int64_t size = plat::FileSize(path);
  if (size >= 0 && size <= STOCK_FILE_MAX_BYTES) {
    if (plat::BankPtr bank = plat::LoadBank(path)) {
      TStockFile f;
      if (bank->Size() >= 8) {
        // The day is read ahead through its own stream, so a stale or future stock is turned down
        // before its wares are decoded.
        auto s = plat::CreateStaticStream(bank->Buf(), bank->Size());
        const int stored = plat::ReadInt(*s);
        // On day 10 a stock of day 6 is stale, since 10 > 9, while one of day 7 may still be kept.
        if (int64_t(Sys.TGDays) > int64_t(stored) + 3) {
          day = stored;  // stale: restock, the day kept for the saving rule
        } else if (stored > Sys.TGDays) {
          // Guard: a day still to come can only be a damaged file; trusted, it kept its
          // gold and wares for good and the merchant never restocked. Restock today.
          day = Sys.TGDays;
        } else if (Decode_Stock(bank->Buf(), bank->Size(), f)) {
          day = f.Day;
          restock = false;
          m.Gold = f.Gold;
          for (int k = 0; k < int(f.Items.size()); ++k) m.item[k + 1] = f.Items[k];
        }
      }
    }
  }
  if (!restock) {
    Add_Message(std::string(info.Name) +
                    ": I don't believe I've gotten any new inventory since your last visit, but "
                    "please take a look.",
                MSG_WHITE);
    return day;
  }
  Add_Message(std::string(info.Name) +
                  ": I just got some new items recently. I'm sure I've got something of "
                  "interest to you.",
              MSG_WHITE);
  // Build_Stock fills from slot 1 and leaves higher slots alone, so old wares would remain there
  // without this.
  m.item = {};
  Build_Stock(m, info);
  m.Gold = info.Starting_Gold;
  return day;
}

// False when no merchant has been opened yet, otherwise the result of the write. The key is not
// checked against the wares: they go to the file it names.
bool Save_Stock(const std::string& key, int day) {
  if (!Merchant) return false;
  const std::vector<uint8_t> bytes = Encode_Stock(Stock_Day_To_Keep(day), *Merchant);
  // Guard: the file used to be rewritten in place, so a crash while writing lost the
  // wares, the items sold and the gold; it is staged beside its place and renamed.
  return plat::WriteFileStaged(
      Stock_Path(key), [&](plat::TStream& s) { plat::WriteBytes(s, bytes.data(), bytes.size()); });
}

// A name appears once for each row that has it, so "Arrow", stocked by three merchants, is listed
// three times.
std::vector<std::string> Stock_Item_Names() {
  std::vector<std::string> names;
  for (const TMerchantInfo& m : Merchant_Table)
    for (const TStockRow* row = m.Stock; !Is(row->Name, "END"); ++row)
      if (!Is(row->Name, "RANDOM")) names.emplace_back(row->Name);
  return names;
}
