// Drawing an item's icon: the picture, the stack mark and count, and the magic glow.
#include <string>

#include "items/item.h"
#include "platform/graphics.h"
#include "view/assets.h"

namespace {

// Positive modifiers and a carried spell make an item magic; a poor item's negative
// modifiers do not.
bool Glows(const TItem& it) {
  for (int v : {it.Attribute_Effected, it.Skill_Effected, it.Max_HP_Mod, it.Max_Mana_Mod,
                it.ToHit_Mod, it.Damage_Mod, it.AR_Mod, it.Resistance, it.Effect})
    if (v > 0) return true;
  return it.Spell.compare("0") > 0;
}

}  // namespace

int TItem::DrawIcon(int x, int y) const {
  const bool glow = Glows(*this);
  // The icon strip's handle is its centre.
  if (Item_Icons) plat::DrawImage(Item_Icons, float(x), float(y), Icon);
  if (Combinable != 0) {
    if (combcorn) {
      // The mark hangs from its top-left corner whatever handle the image carries.
      plat::DrawImage(combcorn, float(x + 15) + combcorn->HandleX,
                      float(y - 21) + combcorn->HandleY);
    }
    if (Quantity > 1 && SmallFont) {
      plat::SetImageFont(SmallFont);
      plat::DrawText(std::to_string(Quantity), float(x - 17), float(y + 7));
    }
  }
  if (glow && MagFrame) {
    plat::SetBlend(plat::LIGHTBLEND);
    plat::DrawImage(MagFrame, float(x), float(y));
    plat::SetBlend(plat::ALPHABLEND);
  }
  return 0;
}
