// The player figure: the body sheet with the equipment layers laid over it, chosen
// by Overlay_Update from what is worn and drawn by the frame renderer.
#include "view/figure.h"

#include <algorithm>
#include <array>
#include <string>

#include "resources/archives.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "view/assets.h"
#include "view/render.h"
#include "world/tile.h"

// Turns worn items into six small variant numbers, loads a sheet when a number changes, and stacks
// the sheets on the body at draw time. Each layer is an OL_ image paired with a COL_ number; the
// update writes both and the drawing reads them, so a change of gear shows only after
// Overlay_Update has run. The cloak is the exception: its slot is read at each draw. A COL_ of 0
// means the layer is not drawn, even though its image may still hold the last sheet.
plat::ImagePtr OL_Helm, OL_Torso, OL_Legs, OL_Boots, OL_Weapon, OL_Shield;
int COL_Helm = 0, COL_Torso = 0, COL_Legs = 0, COL_Boots = 0, COL_Weapon = 0, COL_Shield = 0;

namespace {

// Counts load attempts, including those that return no image.
int Load_Count = 0;

// One sheet: file name, cell width and height, number of cells, and the handle point within a
// cell. Counts are 8 facings times the cells per facing: 216 is 8 x 27, 160 is 8 x 20, 144 is 8 x
// 18. The 78-pixel-high cells have their handle at 52 instead of 26, so both sizes keep 26 rows
// below it.
struct TSheet {
  const char* File;
  int W, H, Count, HX, HY;
};

// Sheets by layer and variant (index 0 unused).
const std::array<TSheet, 4> Helm_Sheets = {{{},
                                            {"ol_helm.png", 52, 52, 216, 0, 26},
                                            {"ol_coif.png", 52, 52, 216, 0, 26},
                                            {"ol_wizhat.png", 52, 52, 216, 0, 26}}};
const std::array<TSheet, 5> Torso_Sheets = {{{},
                                             {"OL_LJerk.png", 52, 52, 216, 0, 26},
                                             {"OL_LHauberk.png", 52, 52, 216, 0, 26},
                                             {"OL_CJerk.png", 52, 52, 216, 0, 26},
                                             {"OL_TPlate.png", 52, 52, 216, 0, 26}}};
const std::array<TSheet, 3> Legs_Sheets = {
    {{}, {"OL_CLegs.png", 52, 52, 216, 0, 26}, {"OL_PLegs.png", 52, 52, 216, 0, 26}}};
const std::array<TSheet, 2> Boots_Sheets = {{{}, {"OL_Boots.png", 52, 52, 216, 0, 26}}};
const std::array<TSheet, 9> Weapon_Sheets = {{{},
                                              {"ol_bow.png", 52, 52, 144, 0, 26},
                                              {"ol_dagger.png", 52, 52, 160, 0, 26},
                                              {"ol_sword.png", 52, 78, 160, 13, 52},
                                              {"ol_bludge.png", 52, 78, 160, 13, 52},
                                              {"ol_mace.png", 52, 78, 160, 13, 52},
                                              {"ol_staff.png", 52, 78, 160, 13, 52},
                                              {"ol_spear.png", 52, 78, 160, 13, 52},
                                              {"ol_cleave.png", 52, 78, 160, 13, 52}}};
const std::array<TSheet, 6> Shield_Sheets = {{{},
                                              {"ol_torch.png", 52, 52, 160, 0, 26},
                                              {"ol_lantern.png", 52, 52, 160, 0, 26},
                                              {"ol_lantern_off.png", 52, 52, 160, 0, 26},
                                              {"ol_shield.png", 52, 52, 160, 0, 26},
                                              {"ol_shield2.png", 52, 52, 160, 0, 26}}};

// An empty slot yields a shared default item, so callers can test fields without a null check. The
// result is a reference into the inventory; use it before the slot changes.
const TItem& Slot(int slot) {
  static const TItem empty;
  const ItemPtr& it = Player_Inventory[std::size_t(slot)];
  return it ? *it : empty;
}

// Case-sensitive match anywhere in the description, so longer item names containing the word also
// count.
bool Has(const TItem& it, const char* text) {
  return it.Description.find(text) != std::string::npos;
}

bool One_Of(int v, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// Variant 0 changes only the number and leaves the old image in place, so going 1, 0, 1 loads the
// sheet twice. The number is stored even when loading fails, which keeps later calls from retrying
// until the variant changes.
template <std::size_t N>
void Reload(int want, int& col, plat::ImagePtr& img, const std::array<TSheet, N>& sheets) {
  if (want == col) return;
  if (want > 0 && want < int(N)) {
    const TSheet& s = sheets[std::size_t(want)];
    img = plat::LoadAnimImage(GFXpath + s.File, s.W, s.H, 0, s.Count);
    if (img) plat::SetImageHandle(img, float(s.HX), float(s.HY));
    ++Load_Count;
  }
  col = want;
}

}  // namespace

// Within each layer the tests run from general to specific and the last match wins, so their order
// matters. A coif with Base_AR 5 first gets helm 1, then 2.
int Overlay_Update() {
  const TItem& helm = Slot(SLOT_HELM);
  int v_helm = 0;
  if (helm.Base_AR > 2) v_helm = 1;
  if (Has(helm, "Coif")) v_helm = 2;
  if (Has(helm, "Wizard's Hat")) v_helm = 3;

  const int v_boots = Slot(SLOT_BOOTS).Skill_Req == 5 ? 1 : 0;

  const int legs_icon = Slot(SLOT_LEGS).Icon;
  int v_legs = 0;
  if (One_Of(legs_icon, {56, 78})) v_legs = 1;
  if (legs_icon == 77) v_legs = 2;

  const int torso_icon = Slot(SLOT_TORSO).Icon;
  int v_torso = 0;
  if (One_Of(torso_icon, {78, 80, 82, 86, 87})) v_torso = 1;
  if (One_Of(torso_icon, {81, 83})) v_torso = 2;
  if (One_Of(torso_icon, {64, 79, 84, 85})) v_torso = 3;
  if (One_Of(torso_icon, {88, 89})) v_torso = 4;

  const TItem& weapon = Slot(SLOT_WEAPON);
  int v_weapon = 0;
  switch (weapon.Skill_Req) {
    case 20:
      v_weapon = 1;
      break;
    case 22:
      v_weapon = 2;
      break;
    case 23:
      v_weapon = 3;
      break;
    case 19:
      v_weapon = 4;
      break;
    case 21:
      v_weapon = 8;
      break;
    default:
      break;
  }
  // Names override the skill-based choice: a "Mace" with Skill_Req 19 starts as 4 and ends as 5.
  if (Has(weapon, "Mace")) v_weapon = 5;
  if (Has(weapon, "Cudgel")) v_weapon = 5;
  if (Has(weapon, "Skullcrusher")) v_weapon = 5;
  if (Has(weapon, "Quarterstaff")) v_weapon = 6;
  if (Has(weapon, "Harpoon")) v_weapon = 7;
  if (Has(weapon, "Spear")) v_weapon = 7;
  if (Has(weapon, "Machete")) v_weapon = 3;

  const TItem& off = Slot(SLOT_SHIELD);
  int v_off = 0;
  // Armour rating splits the shields: 3 gives variant 4, 4 gives variant 5. A burning torch
  // replaces either, and an item named exactly "Lantern" replaces even the torch, lit or unlit by
  // its charges.
  if (!off.Description.empty() && off.Base_AR < 4) v_off = 4;
  if (off.Base_AR > 3) v_off = 5;
  if (Player && (Player->Light & (1 << LIGHT_TORCH))) v_off = 1;
  if (off.Description == "Lantern") v_off = off.Charges > 0 ? 2 : 3;

  Reload(v_helm, COL_Helm, OL_Helm, Helm_Sheets);
  Reload(v_boots, COL_Boots, OL_Boots, Boots_Sheets);
  Reload(v_legs, COL_Legs, OL_Legs, Legs_Sheets);
  Reload(v_torso, COL_Torso, OL_Torso, Torso_Sheets);
  Reload(v_weapon, COL_Weapon, OL_Weapon, Weapon_Sheets);
  Reload(v_off, COL_Shield, OL_Shield, Shield_Sheets);
  return 0;
}

namespace figure {

// The cell of a weapon or off-hand sheet for the player's frame.
// Guard: frames past the facing's group (the sheets hold 20 cells a facing, 18 for the
// bow, but are drawn up to frame 22) would show the next facing's cells, or read past
// the sheet for facing 8; they keep the facing's last cell.
int Hand_Cell(int frame, int facing, bool bow) {
  // A bow at frame 18, facing 2 becomes 13, then 13 + 18 = cell 31. Another weapon at frame 22,
  // facing 8 is held to 19, then 19 + 140 = 159, the last of 160 cells.
  const int per = bow ? 18 : 20;
  int f = frame;
  if (bow && (frame == 18 || frame == 19)) f -= 5;
  f = std::min(f, per - 1);
  return f + (facing - 1) * per;
}

}  // namespace figure

void Draw_Player_Figure() {
  if (!Player) return;
  const TEntity& p = *Player;
  const float x = float(Sys.RendXOffset + 260), y = 234.0f;
  // The clamp keeps the index inside the map. The shader packs red, green and blue in 8 bits each:
  // 0xFF8040 gives 255, 128, 64.
  const int shader = Map_Tile[std::size_t(std::clamp(p.Tile, 0, MAP_CELLS - 1))].Shader;
  const int R = (shader >> 16) & 255, G = (shader >> 8) & 255, B = shader & 255;
  plat::SetColor(R, G, B);
  // When both effects are active the second call wins, giving 0.6. The value holds for every layer
  // until the reset after drawing.
  if (p.Effect[11] > 0) plat::SetAlpha(0.3f);
  if (p.Effect[22] > 0) plat::SetAlpha(0.6f);
  if (p.Action == ACTION_RESTING) {
    plat::DrawImage(Iso_Tileset_Obj_A, 260, 208, 78);
    plat::DrawImage(Iso_Tileset_Obj_A, 312, 208, 79);
  } else {
    // Body, clothing and cloak share this cell: frame 4, facing 3 gives 4 + 2 x 27 = 58.
    const int f27 = p.Frame + (p.Facing - 1) * 27;
    if (p.Current_HP > -5) plat::DrawImage(Player_GFX, x, y, f27);
    if (COL_Helm > 0) plat::DrawImage(OL_Helm, x, y, f27);
    if (COL_Torso > 0) plat::DrawImage(OL_Torso, x, y, f27);
    if (COL_Legs > 0) plat::DrawImage(OL_Legs, x, y, f27);
    if (COL_Boots > 0) plat::DrawImage(OL_Boots, x, y, f27);
    auto weapon = [&] {
      if (p.Action == ACTION_CAST || COL_Weapon <= 0 || p.Frame >= 23) return;
      plat::DrawImage(OL_Weapon, x, y, figure::Hand_Cell(p.Frame, p.Facing, COL_Weapon == 1));
    };
    auto cloak = [&] {
      if (!Slot(SLOT_CLOAK).Description.empty()) plat::DrawImage(OL_CLOAK, x, y, f27);
    };
    auto off_hand = [&] {
      if (COL_Shield <= 0 || p.Action == ACTION_CAST || p.Action == ACTION_BOW || p.Frame >= 23)
        return;
      // A torch or lit lantern ignores the cell's tint. The tint must be put back afterwards,
      // because in some facings the cloak and weapon are drawn next.
      if (COL_Shield == 1 || COL_Shield == 2) plat::SetColor(255, 255, 255);
      plat::DrawImage(OL_Shield, x, y, figure::Hand_Cell(p.Frame, p.Facing, false));
      plat::SetColor(R, G, B);
    };
    // Later draws cover earlier ones: facings 5 to 8 put the off hand on top, the others the
    // weapon. The cloak stays between them.
    if (p.Facing >= 5 && p.Facing <= 8) {
      weapon();
      cloak();
      off_hand();
    } else {
      off_hand();
      cloak();
      weapon();
    }
  }
  plat::SetAlpha(1.0f);
  // Comes after the alpha reset, so the flame keeps full strength on a faded figure, and it is
  // drawn while resting too.
  if (p.Light & (1 << LIGHT_FLAME)) {
    plat::SetBlend(plat::LIGHTBLEND);
    plat::SetColor(255, 0, 0);
    plat::DrawImage(Torch_Flame, float(Sys.RendXOffset + 286), 207, Flame_Cycle);
    plat::SetBlend(plat::ALPHABLEND);
  }
}

int Overlay_Load_Count() {
  return Load_Count;
}

// Images and numbers must be cleared together: with a number left over, Reload would see no change
// and leave the image empty.
void Reset_Overlays() {
  OL_Helm = OL_Torso = OL_Legs = OL_Boots = OL_Weapon = OL_Shield = nullptr;
  COL_Helm = COL_Torso = COL_Legs = COL_Boots = COL_Weapon = COL_Shield = 0;
  Load_Count = 0;
}
