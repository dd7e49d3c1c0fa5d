// Area hazards: fire set on a small area, explosions and acid splashes.
#include <array>
#include <string>
#include <vector>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/story_hold.h"
#include "platform/system.h"
#include "ui/messages.h"
#include "view/effects.h"
#include "view/figure.h"
#include "view/render.h"
#include "world/objects.h"
#include "world/tile.h"

namespace {

bool Never_Burns(int base) {
  return base == 0 || (base >= 55 && base <= 60) || (base >= 85 && base <= 102);
}

void Set_Fire(int k) {
  TTile& cell = Map_Tile[k];
  if (Never_Burns(cell.Base)) return;
  if (cell.Flag & (1 << TFLAG_BURNING)) {
    for (const TFire_TilePtr& fire : Fire_List)
      if (fire && fire->Tile == k) fire->Duration = 20;
    return;
  }
  cell.Light |= 1 << TLIGHT_WARM;
  cell.Flag |= 1 << TFLAG_BURNING;
  auto fire = std::make_shared<TFire_Tile>();
  fire->Tile = k;
  fire->Duration = 18 + plat::Rand(1, 3);
  Fire_List.push_back(fire);
  Add_Effect("Colored Smoke", k, 5);
  Add_Effect("Fireball", k, 0);
  if (cell.Base_Decal == 0) cell.Base_Decal = 23;
  if (cell.Obj >= 91 && cell.Obj <= 96) cell.Obj = 0;
}

// The creatures standing on a cell, taken before any of them is struck.
std::vector<EntityPtr> Creatures_On(int k) {
  std::vector<EntityPtr> found;
  for (const EntityPtr& e : Entity_List)
    if (e && e->Tile == k) found.push_back(e);
  return found;
}

// What acid does to one equipment slot of the player.
struct TAcidSlot {
  const char* First;  // the message before the loss or the hurt, "" none
  const char* Lost;   // the loss message ("%" the item's name), "" for no loss
  int HurtBonus;      // empty slot: 10 + 1..HurtBonus damage, 0 none
};
const std::array<TAcidSlot, 12> kAcidSlots = {{
    {"There is a spray of acid and you try to jump out of they way, but you are hit in the face!",
     "Your helm was destroyed!", 10},
    {"", "Your cloak was destroyed by acid!", 0},
    {"", "", 0},
    {"There is a spray of acid and you try to jump out of they way, but you are hit in the chest!",
     "Your torso armor was destroyed!", 15},
    {"", "Your weapon was destroyed by acid!", 0},
    {"", "Your belt was destroyed by acid!", 0},
    {"", "Your % were destroyed by acid!", 0},
    {"There is a spray of acid and you try to jump out of they way, but you are hit in the legs!",
     "Your leg armor was destroyed!", 10},
    {"", "", 0},
    {"", "", 0},
    {"", "Your % was destroyed by acid!", 0},
    {"", "Your % were destroyed by acid!", 0},
}};

void Acid_On_Player() {
  if (plat::Rand(1, 100) <= Player->NET_AR + 40) {
    Add_Message("You were able to avoid the splash of acid!", MSG_WHITE);
    return;
  }
  const int slot = plat::Rand(SLOT_HELM, SLOT_BOOTS);
  const TAcidSlot& row = kAcidSlots[slot - SLOT_HELM];
  if (*row.First) Add_Message(row.First, MSG_YELLOW);
  ItemPtr& item = Player_Inventory[slot];
  const bool worn = item && !item->Description.empty();
  if (worn) {
    std::string lost = row.Lost;
    if (lost.empty()) return;
    // Guard: acid ate a wielded or worn item the story still needs as it ate any other,
    // and its errand could then never end; such an item comes through unharmed.
    if (Story_Keeps(*item, TItemLoss::Break)) return;
    if (const auto at = lost.find('%'); at != std::string::npos)
      lost.replace(at, 1, item->Description);
    SFX("sfx_negative");
    Add_Message(lost, MSG_RED);
    item = TItem::New();
    Player->Update_Stats();
    Overlay_Update();
  } else if (row.HurtBonus > 0) {
    Player->Trauma(10 + plat::Rand(1, row.HurtBonus), DMG_PHYSICAL, 0);
  }
}

}  // namespace

std::array<int, 13> Area_Pattern(int c) {
  const bool odd = (c / MAP_COLUMNS) % 2 != 0;
  return {c,
          odd ? c - 100 : c - 101,
          odd ? c - 99 : c - 100,
          odd ? c + 101 : c + 100,
          odd ? c + 100 : c + 99,
          c - 1,
          c - 200,
          c + 1,
          c + 200,
          c + 199,
          c - 201,
          c - 199,
          c + 201};
}

int ScatterFire(int tile, int rings) {
  const int built = rings <= 0 ? 1 : rings == 1 ? 5 : rings == 2 ? 9 : 13;
  const std::array<int, 13> pattern = Area_Pattern(tile);
  ADVANCED_SFX("fire_burst", tile);
  for (int i = 0; i < built; ++i) {
    const int k = pattern[i];
    if (k == 0 || !Tile_In_Map(k)) continue;
    Set_Fire(k);
  }
  return 0;
}

int Blast(int tile, int damage) {
  const std::array<int, 13> pattern = Area_Pattern(tile);
  if (Tile_In_Map(tile)) {
    Add_Effect("Colored Smoke", tile, 5);
    Add_Effect("Sparks", tile, 0);
    Add_Effect("Blast", tile, 0);
    Add_Effect("Fireball", tile, 0);
  }
  ADVANCED_SFX("Fire_Burst", tile);
  for (int i = 0; i < 13; ++i) {
    if (i == 1 || i == 5 || i == 9) damage = int(float(damage) * 0.75f);
    const int k = pattern[i];
    if (Tile_In_Map(k)) {
      if (Player && Player->Tile == k) Player->Trauma(damage, DMG_PHYSICAL, 0);
      if (Map_Tile[k].Flag & (1 << TFLAG_ENTITY))
        for (const EntityPtr& e : Creatures_On(k)) e->Trauma(damage, DMG_PHYSICAL, 1);
      // Guard: a keg going off or a door destroyed here removes records from the list
      // while it is walked: strike a copy of the cell's records instead.
      std::vector<TTInfoPtr> records;
      for (const TTInfoPtr& r : Ext_Tile_List)
        if (r && r->Tile == k) records.push_back(r);
      for (const TTInfoPtr& r : records) TileTrauma(r, float(damage), 4);
    }
    Draw_Game_Screen();
    Sys.Xflip();
  }
  return 0;
}

int AcidSpray(int tile) {
  ADVANCED_SFX("SFX_Poison", tile);
  if (Tile_In_Map(tile)) Add_Effect("Colored Smoke", tile, 2);
  const std::array<int, 13> pattern = Area_Pattern(tile);
  for (int i = 0; i <= 8; ++i) {
    const int k = pattern[i];
    if (!Tile_In_Map(k)) continue;
    for (const EntityPtr& e : Creatures_On(k)) e->Trauma(10 + plat::Rand(1, 10), DMG_PHYSICAL, 1);
    if (Player && Player->Tile == k) Acid_On_Player();
  }
  return 0;
}
