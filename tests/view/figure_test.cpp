// The player figure's equipment layers: which sheet each worn item chooses, that only
// changed layers are reloaded, and that hand frames stay within their facing's cells.
#include <gtest/gtest.h>

#include <string>

#include "render_fixture.h"

namespace figure_test {

namespace {

// The order matches the array built by Variants(), so an enumerator serves as the index of its
// layer there and in the expected arrays. NONE comes out as 6, one past the last element, and must
// not be used as an index.
enum Layer { HELM, TORSO, LEGS, BOOTS, WEAPON, SHIELD, NONE };

// One row puts one item in Slot and names the single layer expected to change. Slot 0 means that
// no item is placed, and Want 0 means that the layer stays empty. The rows are filled by position,
// so a field added anywhere but at the end shifts the values of every row.
struct EquipCase {
  const char* Label;
  int Slot;
  const char* Description;
  int Skill_Req, Icon, Base_AR, Charges;
  bool Torch;
  Layer Want_Layer;
  int Want;
};

// GoogleTest finds this through the namespace of EquipCase, so it has to stay beside the struct.
// Failures then show the label rather than a dump of the struct's bytes.
void PrintTo(const EquipCase& c, std::ostream* os) {
  *os << c.Label;
}

class FigureOverlay : public rendertest::RenderTest,
                      public ::testing::WithParamInterface<EquipCase> {};

// Gathers the six separate globals into one value in Layer order, so that a single comparison also
// catches a layer that should have been left alone.
std::array<int, 6> Variants() {
  return {COL_Helm, COL_Torso, COL_Legs, COL_Boots, COL_Weapon, COL_Shield};
}

// Each call gives a new item, so a test can swap a slot's item without touching the one worn
// before. Arguments left out stay 0.
ItemPtr Make(const char* description, int skill = 0, int icon = 0, int ar = 0, int charges = 0) {
  ItemPtr it = TItem::New();
  it->Description = description;
  it->Skill_Req = skill;
  it->Icon = icon;
  it->Base_AR = ar;
  it->Charges = charges;
  return it;
}

// The expectation starts as six zeros and gets at most one entry, so a sheet in the wrong layer
// fails just as a wrong sheet does.
TEST_P(FigureOverlay, ChoosesOneLayerAndLoadsItOnce) {
  const EquipCase& c = GetParam();
  if (c.Slot > 0)
    Player_Inventory[std::size_t(c.Slot)] =
        Make(c.Description, c.Skill_Req, c.Icon, c.Base_AR, c.Charges);
  if (c.Torch) Player->Light |= 1 << LIGHT_TORCH;

  EXPECT_EQ(Overlay_Update(), 0);
  std::array<int, 6> want{};
  // The guard keeps a NONE row from writing to want[6], outside the array.
  if (c.Want_Layer != NONE) want[c.Want_Layer] = c.Want;
  EXPECT_EQ(Variants(), want);
  // The count is compared with a plain 1 or 0, which needs it to start at zero for each case.
  // Choosing sheet 0 counts as no load.
  EXPECT_EQ(Overlay_Load_Count(), c.Want > 0 ? 1 : 0);

  // Nothing changed: nothing is loaded again.
  Overlay_Update();
  EXPECT_EQ(Variants(), want);
  EXPECT_EQ(Overlay_Load_Count(), c.Want > 0 ? 1 : 0);
}

// Neighbouring rows pin a limit or an order of tests. Helm armour 2 gives no layer and 3 gives
// sheet 1, while a name match wins over armour: a coif of armour 5 is sheet 2. When two names
// match, the later test wins, so "Coif and Wizard's Hat" gives 3. Weapons take a sheet from the
// skill, 19 to 23, unless the name overrides it; "Skullcrusher" gets 5 with skill 0. Name matches
// respect case, and in the off hand a lantern beats a torch, which beats a shield.
const EquipCase Equip_Cases[] = {
    {"Nothing", 0, "", 0, 0, 0, 0, false, NONE, 0},
    {"HelmLightArmourNoLayer", SLOT_HELM, "Leather Cap", 0, 0, 2, 0, false, HELM, 0},
    {"HelmByArmour", SLOT_HELM, "Iron Helm", 0, 0, 3, 0, false, HELM, 1},
    {"CoifBeatsArmour", SLOT_HELM, "Mail Coif", 0, 0, 5, 0, false, HELM, 2},
    {"CoifKeepsCase", SLOT_HELM, "mail coif", 0, 0, 0, 0, false, HELM, 0},
    {"WizardsHat", SLOT_HELM, "Wizard's Hat", 0, 0, 0, 0, false, HELM, 3},
    {"HatTestedAfterCoif", SLOT_HELM, "Coif and Wizard's Hat", 0, 0, 0, 0, false, HELM, 3},
    {"BootsBySkill", SLOT_BOOTS, "Boots", 5, 0, 0, 0, false, BOOTS, 1},
    {"BootsOtherSkill", SLOT_BOOTS, "Sandals", 4, 0, 0, 0, false, BOOTS, 0},
    {"LegsCloth", SLOT_LEGS, "Breeches", 0, 56, 0, 0, false, LEGS, 1},
    {"LegsPlate", SLOT_LEGS, "Greaves", 0, 77, 0, 0, false, LEGS, 2},
    {"TorsoJerkin", SLOT_TORSO, "Jerkin", 0, 80, 0, 0, false, TORSO, 1},
    {"TorsoHauberk", SLOT_TORSO, "Hauberk", 0, 83, 0, 0, false, TORSO, 2},
    {"TorsoChain", SLOT_TORSO, "Chain", 0, 64, 0, 0, false, TORSO, 3},
    {"TorsoPlate", SLOT_TORSO, "Plate", 0, 89, 0, 0, false, TORSO, 4},
    {"TorsoUnknownIcon", SLOT_TORSO, "Robe", 0, 90, 0, 0, false, TORSO, 0},
    {"Bow", SLOT_WEAPON, "Short Bow", 20, 0, 0, 0, false, WEAPON, 1},
    {"Dagger", SLOT_WEAPON, "Dirk", 22, 0, 0, 0, false, WEAPON, 2},
    {"Sword", SLOT_WEAPON, "Broadsword", 23, 0, 0, 0, false, WEAPON, 3},
    {"Bludgeon", SLOT_WEAPON, "Club", 19, 0, 0, 0, false, WEAPON, 4},
    {"Cleaver", SLOT_WEAPON, "Axe", 21, 0, 0, 0, false, WEAPON, 8},
    {"MaceByName", SLOT_WEAPON, "Flanged Mace", 19, 0, 0, 0, false, WEAPON, 5},
    {"MaceKeepsCase", SLOT_WEAPON, "flanged mace", 19, 0, 0, 0, false, WEAPON, 4},
    {"Cudgel", SLOT_WEAPON, "Cudgel", 19, 0, 0, 0, false, WEAPON, 5},
    {"Skullcrusher", SLOT_WEAPON, "Skullcrusher", 0, 0, 0, 0, false, WEAPON, 5},
    {"Quarterstaff", SLOT_WEAPON, "Quarterstaff", 19, 0, 0, 0, false, WEAPON, 6},
    {"Harpoon", SLOT_WEAPON, "Harpoon", 22, 0, 0, 0, false, WEAPON, 7},
    {"Spear", SLOT_WEAPON, "Boar Spear", 23, 0, 0, 0, false, WEAPON, 7},
    {"MacheteOverCleaver", SLOT_WEAPON, "Machete", 21, 0, 0, 0, false, WEAPON, 3},
    {"MacheteTestedLast", SLOT_WEAPON, "Spear Machete", 0, 0, 0, 0, false, WEAPON, 3},
    {"StaffAfterMace", SLOT_WEAPON, "Mace Quarterstaff", 0, 0, 0, 0, false, WEAPON, 6},
    {"LightShield", SLOT_SHIELD, "Buckler", 0, 0, 2, 0, false, SHIELD, 4},
    {"HeavyShield", SLOT_SHIELD, "Tower Shield", 0, 0, 5, 0, false, SHIELD, 5},
    {"TorchOverShield", SLOT_SHIELD, "Tower Shield", 0, 0, 5, 0, true, SHIELD, 1},
    {"TorchEmptyHand", 0, "", 0, 0, 0, 0, true, SHIELD, 1},
    {"LanternLit", SLOT_SHIELD, "Lantern", 0, 0, 0, 3, false, SHIELD, 2},
    {"LanternEmpty", SLOT_SHIELD, "Lantern", 0, 0, 0, 0, false, SHIELD, 3},
    {"LanternOverTorch", SLOT_SHIELD, "Lantern", 0, 0, 0, 3, true, SHIELD, 2},
    {"LanternNameExact", SLOT_SHIELD, "Hooded Lantern", 0, 0, 0, 3, false, SHIELD, 4},
    {"LanternNameKeepsCase", SLOT_SHIELD, "lantern", 0, 0, 0, 3, false, SHIELD, 4},
};

// The labels become part of the test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Equipment, FigureOverlay, ::testing::ValuesIn(Equip_Cases),
                         [](const auto& info) { return std::string(info.param.Label); });

class FigureLayers : public rendertest::RenderTest {};

// The load count runs on through the whole test, 4, 5, 5, 6, 6, so each step's expectation depends
// on the steps before it.
TEST_F(FigureLayers, ReloadsOnlyTheChangedLayer) {
  Player_Inventory[SLOT_HELM] = Make("Iron Helm", 0, 0, 3);
  Player_Inventory[SLOT_TORSO] = Make("Plate", 0, 89);
  Player_Inventory[SLOT_WEAPON] = Make("Broadsword", 23);
  Player_Inventory[SLOT_SHIELD] = Make("Lantern", 0, 0, 0, 3);
  Overlay_Update();
  // Helm 1, torso 4, weapon 3 and lantern 2 make four loads; the bare legs and feet add none.
  EXPECT_EQ(Overlay_Load_Count(), 4);
  const std::array<int, 6> before = Variants();

  // Another weapon: only the weapon layer is loaded.
  Player_Inventory[SLOT_WEAPON] = Make("Quarterstaff", 19);
  Overlay_Update();
  EXPECT_EQ(Overlay_Load_Count(), 5);
  // This copy is carried through the later steps and only the touched entry is edited, so every
  // comparison also proves that the other layers kept their sheets.
  std::array<int, 6> want = before;
  want[WEAPON] = 6;
  EXPECT_EQ(Variants(), want);

  // Another item of the same look: nothing is loaded.
  Player_Inventory[SLOT_HELM] = Make("Steel Helm", 0, 0, 4);
  // Armour 4 still chooses helm sheet 1, so a different item object alone must not cause a load.
  Overlay_Update();
  EXPECT_EQ(Overlay_Load_Count(), 5);

  // The lantern burns out: only the off-hand layer changes.
  Player_Inventory[SLOT_SHIELD]->Charges = 0;
  // The item was edited in place and the slot still holds the same pointer, so the change can only
  // be noticed by working out the sheet again: 3 charges give 2, none gives 3.
  Overlay_Update();
  EXPECT_EQ(Overlay_Load_Count(), 6);
  want[SHIELD] = 3;
  EXPECT_EQ(Variants(), want);

  // Taking the weapon off clears its layer without loading anything.
  Player_Inventory[SLOT_WEAPON] = nullptr;
  Overlay_Update();
  EXPECT_EQ(Overlay_Load_Count(), 6);
  want[WEAPON] = 0;
  EXPECT_EQ(Variants(), want);
}

// Hand sheets hold 20 cells a facing (18 for the bow) but frames run to 22: the late
// frames keep the facing's last cell and never reach the next facing or past the sheet.
TEST(FigureHandCell, FramesStayInTheirFacing) {
  // Want is (Facing - 1) times the cells a facing, plus the cell within it: frame 22 at facing 3
  // gives 2 * 20 + 19 = 59. The bow steps back five cells for frames 18 and 19, so frame 19 at
  // facing 2 gives 18 + 14 = 32, and holds cell 17 from frame 20 on.
  struct Case {
    int Frame, Facing;
    bool Bow;
    int Want;
  } cases[] = {
      {0, 1, false, 0},  {19, 1, false, 19}, {20, 1, false, 19},  {22, 1, false, 19},
      {5, 3, false, 45}, {22, 3, false, 59}, {22, 8, false, 159}, {17, 1, true, 17},
      {18, 1, true, 13}, {19, 2, true, 32},  {20, 1, true, 17},   {22, 8, true, 143},
  };
  for (const Case& c : cases)
    EXPECT_EQ(figure::Hand_Cell(c.Frame, c.Facing, c.Bow), c.Want)
        << "frame " << c.Frame << " facing " << c.Facing << (c.Bow ? " bow" : "");
}

}  // namespace

}  // namespace figure_test
