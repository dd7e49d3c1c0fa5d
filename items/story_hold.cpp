#include "items/story_hold.h"

#include "items/item_sheet.h"

bool Story_Keeps(const TItem& it, TItemLoss loss, const std::string& merchant) {
  const std::string& name = it.Description;
  if (!Story_Item(name) && it.Item_Category != IC_QUEST) return false;
  switch (loss) {
    case TItemLoss::Drop:
      // DROP on the crucible's unique box ends its errand.
      return !(name == "Ceramic Crucible" && it.Rarity == RARITY_UNIQUE);
    case TItemLoss::Sell:
      // Each of these sales settles its errand, whatever state the errand is in.
      if (name == "Antique Sextant" || name == "Potion of Absolute Restoration") return false;
      return !(name == "Bar of Mithril" && merchant == "farwick");
    case TItemLoss::Mixer:
    case TItemLoss::Forge:
    case TItemLoss::Break:
      return true;
  }
  return true;
}
