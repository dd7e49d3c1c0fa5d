/*
 * Turns one vessel, one reagent and one reactant into a potion, a refilled lantern or an imbued
 * piece of gear, and runs the window around them. Do_Functions reads the pointer, moves items
 * between Held_Item and Mixer_Slot, and calls Mix for its button. Mix settles an outcome from
 * exact item names, the vessel's category and the Alchemy rating, then applies its effects and
 * spends or keeps the items. GUI_Mixer holds the open window; Close empties that pointer, so
 * methods that may close the window keep a copy of it while they run.
 */
#include "items/mixer.h"

#include "core/sound.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/item_query.h"
#include "items/story_hold.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/tw_framework.h"
#include "ui/messages.h"
#include "ui/msgbox.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/effects.h"
#include "view/screen_fx.h"

namespace {

// One potion recipe: the pair, the minimum rating and the products by band. A band
// starts at its rating; the last band that the rating reaches gives the product.
struct TRecipe {
  // Compared letter for letter with the item's Description. The two places are not
  // interchangeable: no recipe has Sulfur as its reagent.
  const char* Reagent;
  const char* Reactant;
  // Equals the first band's From in every row. With a lower value, ratings between the two would
  // find no product and end as a fizzle quoting a rating already reached.
  int Minimum;
  // Bands must rise by From, since the search keeps the last one reached. Unused bands are
  // excluded by their null Product; their From of 0 alone would not stop them.
  struct Band {
    int From;
    const char* Product;
  } Bands[3];
};

constexpr TRecipe kRecipes[] = {
    {"Willow Sap",
     "Sulfur",
     1,
     {{1, "Healing Elixir I"}, {5, "Healing Elixir II"}, {10, "Healing Elixir III"}}},
    {"Mandrake Root",
     "Acid",
     1,
     {{1, "Mana Potion I"}, {5, "Mana Potion II"}, {10, "Mana Potion III"}}},
    {"Mandrake Root",
     "Mercury",
     5,
     {{5, "Potion of Haste I"}, {10, "Potion of Haste II"}, {15, "Potion of Haste III"}}},
    {"Ambergris", "Sulfur", 4, {{4, "Demon Oil I"}, {10, "Demon Oil II"}, {15, "Demon Oil III"}}},
    {"Willow Sap",
     "Serpent Venom",
     5,
     {{5, "Leatherskin I"}, {10, "Leatherskin II"}, {15, "Leatherskin III"}}},
    {"Ectoplasm",
     "Charcoal",
     10,
     {{10, "Invisibility I"}, {15, "Invisibility II"}, {20, "Invisibility III"}}},
    {"Willow Sap", "Bromine", 1, {{1, "Potion of Cat's Eyes"}, {0, nullptr}, {0, nullptr}}},
    {"Belladonna",
     "Charcoal",
     5,
     {{5, "Potion of Cure Lesser Disease"}, {10, "Potion of Cure Greater Disease"}, {0, nullptr}}},
    {"Ambergris", "Acid", 2, {{2, "Potion of Keensight"}, {0, nullptr}, {0, nullptr}}},
    {"Jelly Fungus", "Bromine", 4, {{4, "Potion of Ogre Strength"}, {0, nullptr}, {0, nullptr}}},
    {"Ectoplasm", "Sulfur", 4, {{4, "Potion of Greater Protection"}, {0, nullptr}, {0, nullptr}}},
    {"Belladonna", "Serpent Venom", 4, {{4, "Detox Serum"}, {0, nullptr}, {0, nullptr}}},
    {"Jelly Fungus", "Mercury", 3, {{3, "Potion of Nimbleness"}, {0, nullptr}, {0, nullptr}}},
    {"Mandrake Root", "Bromine", 3, {{3, "Potion of Fortified Mana"}, {0, nullptr}, {0, nullptr}}},
    {"Jelly Fungus", "Serpent Venom", 3, {{3, "Potion of Stoneskin"}, {0, nullptr}, {0, nullptr}}},
};

// Value added by an imbue of level 1..3.
constexpr int kDamageValue[4] = {0, 100, 225, 500};
// Indexed by imbue level. Mix reads these tables with level 1 or more, so entry 0 is filler.
constexpr int kToHitValue[4] = {0, 50, 125, 300};
constexpr int kArmorValue[4] = {0, 100, 250, 500};

// Window areas, relative to the corner; both ends excluded.
struct TArea {
  // Both bounds are strict: an area of 58 to 102 takes pixels 59 to 101.
  int X1, X2, Y1, Y2;
  bool Holds(int px, int py) const { return X1 < px && px < X2 && Y1 < py && py < Y2; }
};
// Indexed by slot number. Entry 0 is an area no point can fall in, matching the unused slot 0.
constexpr TArea kSlotArea[4] = {
    {0, 0, 0, 0}, {58, 102, 33, 75}, {31, 73, 86, 128}, {86, 128, 86, 128}};
constexpr TArea kMixButton = {14, 144, 158, 185};
constexpr TArea kHandle = {0, 24, 0, 24};
// The close box runs from here to the window's right edge, which comes from the image width.
constexpr int kCloseLeft = 136;
// Icon positions by slot number, at or near the middle of the click areas: the vessel's 58 to 102
// has its middle at 80.
constexpr int kIconX[4] = {0, 80, 52, 108};
constexpr int kIconY[4] = {0, 55, 108, 108};

void Refuse(const std::string& text) {
  Add_Message(text, MSG_YELLOW);
  plat::PlaySound(SFX_Notice);
}

// Without a player the rating is 0, which is below the minimum of every recipe and gives no imbue
// level.
int Rating() {
  return Player ? Player->NET_SKILL[SKILL_ALCHEMY] : 0;
}

}  // namespace

// An empty result has two meanings, told apart by minimum: 0 for a pair in no recipe, above 0 for
// a known potion beyond the rating. Mix relies on this to choose between a fizzle and an
// explosion.
std::string Potion_Product(const std::string& reagent, const std::string& reactant, int rating,
                           int& minimum) {
  for (const TRecipe& r : kRecipes) {
    if (reagent != r.Reagent || reactant != r.Reactant) continue;
    minimum = r.Minimum;
    if (rating < r.Minimum) return "";
    // Willow Sap and Sulfur at rating 7 reach the bands at 1 and 5 but not 10, so the product ends
    // as Healing Elixir II.
    const char* product = "";
    for (const auto& b : r.Bands)
      if (b.Product && rating >= b.From) product = b.Product;
    return product;
  }
  minimum = 0;
  return "";
}

int Imbue_Level(int rating) {
  if (rating >= 15) return 3;
  if (rating >= 10) return 2;
  if (rating >= 5) return 1;
  return 0;
}

std::vector<std::string> Mixer_Item_Names() {
  // These are the names Mix compares in its own code; the recipe table supplies the rest. Repeats
  // are kept: Ectoplasm is here and in two recipes.
  std::vector<std::string> names = {"Empty Flask", "Lantern",       "Cotton Wick", "Oil",
                                    "Ectoplasm",   "Serpent Venom", "Mercury",     "Spider Silk"};
  for (const TRecipe& r : kRecipes) {
    names.emplace_back(r.Reagent);
    names.emplace_back(r.Reactant);
    for (const auto& b : r.Bands)
      if (b.Product) names.emplace_back(b.Product);
  }
  return names;
}

int TMixer::Create() {
  // A second call leaves the open window and the items in it untouched.
  if (GUI_Mixer) return 0;
  auto w = std::make_shared<TMixer>();
  w->x = 320;
  w->y = 160;
  w->Mixer_Window = plat::LoadImage(GFXpath + "Mixer.png");
  if (w->Mixer_Window) {
    plat::SetImageHandle(w->Mixer_Window, 0, 0);
    w->width = w->Mixer_Window->Width - 1;
    w->height = w->Mixer_Window->Height - 1;
  }
  GUI_Mixer = w;
  SFX("SFX_Magic");
  return 0;
}

int TMixer::Close(int ending) {
  const auto w = GUI_Mixer;
  if (!w) return 0;
  bool left = false;
  // A full backpack does not end the loop or undo what was returned. With three filled slots and
  // one free backpack slot, the vessel goes back and the other two items stay.
  for (int k = MIXER_VESSEL; k <= MIXER_REACTANT; ++k) {
    ItemPtr& it = w->Mixer_Slot[k];
    if (!it) continue;
    const int free = First_Free_Backpack_Slot();
    if (free == 0) {
      left = true;
      continue;
    }
    Player_Inventory[free] = it;
    Add_Message(it->Description + " returned to inventory.", MSG_BLUE);
    it.reset();
  }
  // Guard: with the backpack full an item would have overwritten an occupied slot or
  // vanished; it stays in the mixer, which stays open, unless the game is ending.
  if (left && ending == 0) {
    Refuse("Your inventory is full!");
    return 0;
  }
  // Items can still be in the slots here if ending is set; they are let go with the window.
  plat::PlaySound(MouseClick);
  GUI_Mixer.reset();
  return 0;
}

int TMixer::Do_Functions() {
  // Closing empties GUI_Mixer; this window must outlive the frame's work.
  const auto keep = GUI_Mixer;
  if (!Pointer) return 0;
  const TPointer& p = *Pointer;
  // A dragged window is placed so that the pointer sits 12 pixels in, the middle of the 24-pixel
  // handle. Slots and buttons are ignored until the button is released.
  if (Bite == 1) {
    x = p.X - 12;
    y = p.Y - 12;
    if (p.M1 == MOUSE_UP) Bite = 0;
    return 0;
  }
  const int px = p.X - x, py = p.Y - y;
  // Worked out before the click test, because Draw_Window also needs it on frames without a click.
  HL_Mixer_Item = 0;
  for (int k = MIXER_VESSEL; k <= MIXER_REACTANT; ++k)
    if (kSlotArea[k].Holds(px, py)) HL_Mixer_Item = k;
  const bool onMix = kMixButton.Holds(px, py);
  const bool onHandle = kHandle.Holds(px, py);
  const bool onClose = kCloseLeft < px && px < width && 0 < py && py < 24;
  if (p.M1 != MOUSE_HIT) return 0;

  if (onHandle) {
    Bite = 1;
    return 0;
  }
  if (onClose) {
    Close();
    return 0;
  }
  const bool handEmpty = !Held_Item;
  // The checks are not exclusive, so a stack of the wrong category brings two refusals. The vessel
  // slot has no category check; Mix decides later what the vessel is good for.
  if (HL_Mixer_Item > 0 && Held_Item) {
    bool failed = false;
    if (Held_Item->Quantity > 1) {
      Refuse(
          "You can only place one item into each mixer slot. Right-click on this stack of items "
          "in the inventory window to pick up just one.");
      failed = true;
    }
    if (HL_Mixer_Item == MIXER_REAGENT && Held_Item->Item_Category != IC_REAGENT) {
      Refuse("You can only put Reagents in this slot.");
      failed = true;
    }
    if (HL_Mixer_Item == MIXER_REACTANT && Held_Item->Item_Category != IC_REACTANT) {
      Refuse("You can only put Reactants in this slot.");
      failed = true;
    }
    // Guard: a failed mix destroys all three slots and an imbue renames the vessel, so a
    // key, a note or a token the story asks for later was lost or no longer answered to
    // its name. Such items stay out of the mixer.
    if (!failed && Story_Keeps(*Held_Item, TItemLoss::Mixer)) {
      Refuse(MIXER_KEEPS_TEXT);
      failed = true;
    }
    if (!failed) {
      ItemPtr& slot = Mixer_Slot[HL_Mixer_Item];
      if (!slot) {
        slot = Held_Item;
        Held_Item.reset();
        EQP_SFX(slot);
      } else {
        // A filled slot changes places with the hand, so neither item is lost.
        std::swap(slot, Held_Item);
      }
    }
    Pointer->ClearMouse();
    return 0;
  }
  if (handEmpty && HL_Mixer_Item > 0 && Mixer_Slot[HL_Mixer_Item]) {
    Held_Item = Mixer_Slot[HL_Mixer_Item];
    Mixer_Slot[HL_Mixer_Item].reset();
    SFX("SFX_Pickup");
  }
  // The slot areas end at y 128 and this button starts at 158, so one click cannot both pick up an
  // item and mix.
  if (onMix) Mix();
  return 0;
}

// The outcome is chosen first, and apart from a brewed potion taking the vessel slot, no item
// changes before the switch. This is why a refused mix leaves the slots as they were.
int TMixer::Mix() {
  const auto keep = GUI_Mixer;
  static const char* const kEmpty[4] = {
      "",
      ("You must place an item (such as an empty flask) in the Vessel slot before you can attempt "
       "to &MIX components."),
      "You must place a ^Reagent in the Reagent Slot before attempting to &Mix components.",
      "You must place a ^Reactant in the Reactant Slot before attempting to &Mix components."};
  // The loop goes on after the first gap, so each empty slot gets its own message. The code below
  // dereferences all three slots and depends on this check.
  bool missing = false;
  for (int k = MIXER_VESSEL; k <= MIXER_REACTANT; ++k) {
    if (Mixer_Slot[k]) continue;
    MSGBox(kEmpty[k], "Ok", "XXX");
    missing = true;
  }
  if (missing) return MIX_EMPTY;
  // Guard: the slots take no item the story keeps, but one that got there all the same
  // is neither blown up nor renamed: nothing is tried.
  for (int k = MIXER_VESSEL; k <= MIXER_REACTANT; ++k)
    if (Story_Keeps(*Mixer_Slot[k], TItemLoss::Mixer)) {
      Refuse(MIXER_KEEPS_TEXT);
      return MIX_KEPT;
    }

  TItem& vessel = *Mixer_Slot[MIXER_VESSEL];
  // Both names refer to text inside the slot items, so they must not be read once the slots are
  // emptied.
  const std::string& reagent = Mixer_Slot[MIXER_REAGENT]->Description;
  const std::string& reactant = Mixer_Slot[MIXER_REACTANT]->Description;
  const int rating = Rating();
  int outcome = MIX_NONE;
  int minimum = 0;
  // Mandrake Root and Mercury at rating 3 give minimum 5 and no product: a fizzle. A pair in no
  // recipe gives minimum 0 and leaves the outcome at MIX_NONE.
  if (vessel.Description == "Empty Flask") {
    const std::string product = Potion_Product(reagent, reactant, rating, minimum);
    if (minimum > 0 && product.empty()) {
      outcome = MIX_FIZZLE;
    } else if (!product.empty()) {
      // Guard: a product missing from the sheet would leave the vessel slot holding
      // nothing that the window can show; such a brew fails like an unknown mix.
      if (ItemPtr brewed = TItem::Forge_Item(product, 0)) {
        Mixer_Slot[MIXER_VESSEL] = brewed;
        outcome = MIX_POTION;
      }
    }
  }
  const int level = Imbue_Level(rating);
  // Fetched again because a brew has put a new item in the slot, and the earlier reference may
  // point to a flask that is gone.
  TItem& v = *Mixer_Slot[MIXER_VESSEL];
  if (outcome == MIX_NONE) {
    const int c = v.Item_Category;
    const bool weapon = c == IC_WEAPON || c == IC_QUIVER;
    // Depends on the armour categories forming one unbroken run from IC_HELM to IC_BOOTS.
    const bool armour = c >= IC_HELM && c <= IC_BOOTS;
    if (v.Description == "Lantern" && reagent == "Cotton Wick" && reactant == "Oil") {
      outcome = MIX_LANTERN;
    } else if (weapon && reagent == "Ectoplasm" && reactant == "Serpent Venom") {
      // Any positive bonus blocks the imbue, so a weapon at 1 is not raised to 3 by a rating of
      // 15. With no bonus and a rating below 5 the outcome stays MIX_NONE, and the mix explodes.
      if (v.Damage_Mod > 0)
        outcome = MIX_ALREADY;
      else if (level > 0)
        outcome = MIX_IMBUE_DAMAGE;
    } else if (weapon && reagent == "Ectoplasm" && reactant == "Mercury") {
      // Checked apart from the damage bonus, so one weapon can carry both.
      if (v.ToHit_Mod > 0)
        outcome = MIX_ALREADY;
      else if (level > 0)
        outcome = MIX_IMBUE_TOHIT;
    } else if (armour && reagent == "Ectoplasm" && reactant == "Spider Silk") {
      if (v.AR_Mod > 0)
        outcome = MIX_ALREADY;
      else if (level > 0)
        outcome = MIX_IMBUE_AR;
    }
  }

  const int tile = Player ? Player->Tile : 0;
  // The vessel slot is left alone, since it holds the result.
  auto consume = [&] {
    Mixer_Slot[MIXER_REAGENT].reset();
    Mixer_Slot[MIXER_REACTANT].reset();
  };
  auto imbued = [&](const char* text) {
    SFX("sfx_positive");
    TScreenFX::Create(11, float(x + 80), float(y + 53), 0);
    consume();
    Add_Message(text, MSG_WHITE);
  };
  switch (outcome) {
    case MIX_NONE:
      Add_Effect("Colored Smoke", tile, 5);
      Add_Effect("Blast", tile, 0);
      SFX("SFX_Blast1");
      if (Player) Player->Trauma(10 + plat::Rand(1, 10), DMG_FIRE, 0);
      // Emptied before Close, which then has nothing to return, so a full backpack cannot keep the
      // window open after an explosion.
      for (ItemPtr& s : Mixer_Slot) s.reset();
      Add_Message("Be careful what you are mixing!", MSG_RED);
      Close();
      break;
    case MIX_FIZZLE:
      Add_Effect("Colored Smoke", tile, 3);
      SFX("SFX_Poison");
      Add_Message("...fizzle... You need an Alchemy Skill rating of " + std::to_string(minimum) +
                      " or higher to properly mix this potion.",
                  MSG_YELLOW);
      // Nothing was spent, so Close hands the three items back, or keeps the window open with
      // those that do not fit.
      Close();
      break;
    case MIX_POTION:
      consume();
      SFX("SFX_Potion");
      TScreenFX::Create(10, float(x), float(y), 0);
      Mixer_Slot[MIXER_VESSEL]->Rarity = 1;
      break;
    case MIX_LANTERN:
      v.Charges = 500;
      SFX("SFX_Potion");
      Add_Message("You have successfully refilled your lantern.", MSG_WHITE);
      consume();
      break;
    case MIX_IMBUE_DAMAGE:
      // Rating 12 gives level 2: Damage_Mod becomes 2, the name gains " +2" and 225 is passed to
      // Add_Value.
      v.Damage_Mod = level;
      v.Description += " +" + std::to_string(level);
      v.Add_Value(kDamageValue[level]);
      imbued("This weapon has been imbued with additional damage!");
      break;
    case MIX_IMBUE_TOHIT:
      v.ToHit_Mod = level;
      // Unlike the other two imbues, this one leaves the Description as it was.
      v.Add_Value(kToHitValue[level]);
      imbued("This weapon has been enhanced to penetrate armor better!");
      break;
    case MIX_IMBUE_AR:
      v.AR_Mod = level;
      v.Description += " +" + std::to_string(level);
      v.Add_Value(kArmorValue[level]);
      imbued("This armor has been imbued with additional protection!");
      break;
    case MIX_ALREADY:
      Refuse("This item has already been imbued this way. Nothing more can be done with it.");
      break;
  }
  return outcome;
}

int TMixer::Draw_Window() {
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1);
  if (Mixer_Window) plat::DrawImage(Mixer_Window, float(x), float(y), 0);
  GUI_SHADE(x, y, width, height);
  for (int k = MIXER_VESSEL; k <= MIXER_REACTANT; ++k)
    if (Mixer_Slot[k]) Mixer_Slot[k]->DrawIcon(x + kIconX[k], y + kIconY[k]);
  if (HL_Mixer_Item > 0) Attach_Query_To_Mouse(Mixer_Slot[HL_Mixer_Item], 0);
  return 0;
}
