// Facing, surroundings, hiding and carried light.
#include "creatures/surroundings.h"

#include <algorithm>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/movement.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/system.h"
#include "script/script.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "view/figure.h"
#include "view/render.h"
#include "view/screen_fx.h"
#include "world/level.h"
#include "world/objects.h"
#include "world/tile.h"

// Takes a bit number, not a mask: callers test the bit in Light themselves. A number with no light
// of its own gives NO_CARRIED_LIGHT.
TCarriedLight Light_Source(int bit) {
  switch (bit) {
    case LIGHT_TORCH:
      return {160, 150, 125, 0.8f};
    case LIGHT_FLAME:
      return {240, 120, 60, 0.92f};
    case LIGHT_CATS_EYES:
      return {15, 95, 90, 0.62f};
    case LIGHT_LANTERN:
      return {230, 220, 210, 0.76f};
    default:
      return NO_CARRIED_LIGHT;
  }
}

int TEntity::Face(int tile) {
  Facing = Towards_Direction(Tile_Angle(Tile, tile));
  return 0;
}

// Has to run after Tile changes, since AreaCheck and Check_HideInShadow read these cells instead
// of working them out again. Clamping keeps every entry a valid index into the map.
int TEntity::UpdateZones() {
  AreaTile[0] = Tile;
  for (int d = 1; d <= 8; ++d) AreaTile[d] = std::clamp(Neighbour_Tile(Tile, d), 0, MAP_CELLS - 1);
  return 0;
}

// Merges the burning sources by taking the brightest value of each channel, so two lights do not
// add up. Falloff comes from the last burning source in the loop's order: flame with Cat's Eyes
// gives 240, 120, 90 and a falloff of 0.62.
int TEntity::Adjust_Light() {
  TCarriedLight light = NO_CARRIED_LIGHT;
  for (int bit : {LIGHT_TORCH, LIGHT_FLAME, LIGHT_CATS_EYES, LIGHT_LANTERN}) {
    if (!(Light & (1 << bit))) continue;
    const TCarriedLight s = Light_Source(bit);
    light.R = std::max(light.R, s.R);
    light.G = std::max(light.G, s.G);
    light.B = std::max(light.B, s.B);
    light.Falloff = s.Falloff;
  }
  LightR = light.R;
  LightG = light.G;
  LightB = light.B;
  Light_Falloff = light.Falloff;
  return 0;
}

int TEntity::AreaCheck() {
  const int spot = Ability_Spot();
  // Remembered so that a map change during the loop can be noticed.
  const int map = Maps_Entered;
  for (int i = 0; i <= 8; ++i) {
    const int c = AreaTile[i];
    if (c <= 0 || c >= MAP_CELLS) continue;
    const int code = Map_Tile[c].Tile_Code;
    if (code < 1 || code > 24) continue;
    const TTInfoPtr rec = TTile::GetExtTile(c);
    if (!rec) continue;
    // Trap kinds 1 to 4 are easier to notice: with a spot ability of 10 the chance is 10 in 20,
    // against 10 in 30 for the others.
    const int roll = (rec->Trap >= 1 && rec->Trap <= 4) ? plat::Rand(1, 20) : plat::Rand(1, 30);
    if (i == 0) {
      if (rec->Trap > 0) {
        if (Tile_In_Map(rec->Tile)) Map_Tile[rec->Tile].Base_Decal = 54;
        Deploy_Trap(rec, Player);
      }
      if (code == TC_STEP_TRIGGER && !rec->Script.empty())
        Parse_Script(rec->Script, rec->Tile, 0, 1);
    } else {
      if (code == TC_NEAR_SCRIPT && !rec->Script.empty())
        Parse_Script(rec->Script, rec->Tile, 0, 1);
      // The map is compared again because the script just above may have moved the player, and c
      // would then name a cell of the new map.
      if (map == Maps_Entered && rec->Trap > 0 && rec->Discovered != 1 && roll <= spot) {
        rec->Discovered = 1;
        TTile& cell = Map_Tile[c];
        cell.Flag |= 1 << TFLAG_TRAP_SEEN;
        if (cell.Obj == 0) cell.Base_Decal = 54;
        plat::PlaySound(SFX_Notice);
        Add_Message("You have discovered a trap nearby!", MSG_YELLOW);
        // Drops queued input and stops continuous walking, so the player does not walk on into the
        // trap just found.
        plat::FlushKeys();
        if (Pointer) Pointer->ClearMouse();
        Sys.ConstWalk = 0;
      }
    }
    // Guard: a script or trap that took the player to another map leaves these
    // neighbours pointing at the new map's cells; the check ends there.
    if (map != Maps_Entered) break;
  }
  return 0;
}

// Each neighbour with an Obj above 109 adds 8 to the cover, up to 64. With a net skill of 8 and
// two such neighbours the limit is 32 + 16 = 48, so a Lum of 47 hides and 48 does not.
int TEntity::Check_HideInShadow() {
  int cover = 0;
  for (int d = 1; d <= 8; ++d)
    if (Tile_In_Map(AreaTile[d]) && Map_Tile[AreaTile[d]].Obj > 109) cover += 8;
  if (Tile_In_Map(Tile)) {
    const TTile& cell = Map_Tile[Tile];
    // Cat's Eyes alone lights nothing the watchers see: its glow is left out.
    const int light = Light == (1 << LIGHT_CATS_EYES) ? cell.BaseShader : cell.Shader;
    Lum = (((light >> 16) & 0xFF) + ((light >> 8) & 0xFF) + (light & 0xFF)) / 3;
  }
  FLAG_HIDDEN = 0;
  const int lit = (1 << LIGHT_TORCH) | (1 << LIGHT_FLAME) | (1 << LIGHT_LANTERN);
  // Tests the base skill, so a bonus from worn items alone does not allow hiding.
  if (SKILL[SKILL_HIDE_SHADOWS] == 0 || (Light & lit) != 0) return 0;
  if (Lum < 4 * NET_SKILL[SKILL_HIDE_SHADOWS] + cover) FLAG_HIDDEN = 1;
  return 0;
}

int TEntity::TorchOn() {
  SFX("SFX_TorchOn");
  Light |= 1 << LIGHT_TORCH;
  Adjust_Light();
  TScreenFX::Create(8, 0, 0, 0);
  Overlay_Update();
  Draw_Game_Screen();
  Sys.Xflip();
  // With the torch bit set this always ends hiding.
  Check_HideInShadow();
  return 0;
}

int TEntity::TorchOff() {
  SFX("SFX_TorchOff");
  // Clears only the torch's bit, so Adjust_Light falls back to any other source still burning.
  Light &= ~(1 << LIGHT_TORCH);
  Adjust_Light();
  Overlay_Update();
  Draw_Game_Screen();
  Sys.Xflip();
  Check_HideInShadow();
  return 0;
}
