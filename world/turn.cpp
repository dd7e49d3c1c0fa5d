#include "world/turn.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "creatures/stats.h"
#include "items/inventory.h"
#include "platform/system.h"
#include "ui/messages.h"
#include "view/figure.h"
#include "world/objects.h"
#include "world/save.h"
#include "world/tile.h"

namespace {

// Loudness of each kind of last action: base distance and how much each point of
// Move Silently takes off it.
struct TNoise {
  int Base, PerSkill;
};

bool Noise_Of(int action, TNoise& out) {
  switch (action) {
    case ACTION_READY:
      out = {80, 3};
      return true;
    case ACTION_WALK:
      out = {300, 13};
      return true;
    case ACTION_MELEE:
      out = {450, 13};
      return true;
    case ACTION_RANGED:
      out = {150, 13};
      return true;
    case ACTION_BOW:
      out = {300, 13};
      return true;
    case ACTION_CAST:
      out = {400, 13};
      return true;
    default:
      return false;
  }
}

int Worn_Skill(int slot) {
  const ItemPtr& it = Player_Inventory[slot];
  return it ? it->Skill_Req : 0;
}

bool Bit(int value, int bit) {
  return (value >> bit) & 1;
}

}  // namespace

int Player_Noise_Range(int action_last_turn, int keep) {
  TNoise noise;
  if (!Noise_Of(action_last_turn, noise)) return keep;
  // One heavy piece outweighs any light one.
  float factor = 1.0f;
  static constexpr int kArmourSlots[] = {SLOT_TORSO, SLOT_LEGS, SLOT_BOOTS};
  for (int slot : kArmourSlots)
    if (Worn_Skill(slot) == SKILL_ARMOR_LIGHT) factor = 1.15f;
  for (int slot : kArmourSlots)
    if (Worn_Skill(slot) == SKILL_ARMOR_HEAVY) factor = 1.3f;
  // The single-precision factor is widened, not rounded: 80 x 1.15 gives 91.
  const double heard = double(noise.Base) * double(factor) -
                       double(noise.PerSkill) * double(Player->NET_SKILL[SKILL_MOVE_SILENT]);
  return Trunc_Int(heard);
}

int Advance_Stage() {
  const int entry_stage = Sys.STAGE;
  Sys.RoundCount += 1;
  if (Sys.STAGE == STAGE_PLAYER && Player) {
    // Guard: a damaged character file can hold a round length outside 1..3; an exact
    // test would then never pass the turn and stop the clock and the creatures for
    // good. Such a value counts as 1, and a count past the length passes it too.
    int rounds = Player->RoundsPerTurn;
    if (rounds < 1 || rounds > 3) rounds = 1;
    if (Sys.RoundCount >= rounds) {
      Sys.STAGE = STAGE_CREATURES;
      Player->NoiseRange = Player_Noise_Range(Player->ActionLastTurn, Player->NoiseRange);
    }
  }
  if (entry_stage == STAGE_CREATURES) {
    EndOfTurn(1);
    Sys.STAGE = STAGE_PLAYER;
    Sys.RoundCount = 0;
  }
  return 0;
}

namespace {

void Burn_Fires() {
  for (auto it = Fire_List.begin(); it != Fire_List.end();) {
    TFire_Tile& fire = **it;
    fire.Duration -= 1;
    // Guard: a fire record read from a damaged map may name a cell off the map.
    const bool on_map = Tile_In_Map(fire.Tile);
    if (on_map && Map_Tile[fire.Tile].Tile_Code > 0)
      TileTrauma(TTInfo::Get(fire.Tile), float(5 + plat::Rand(1, 5)), 3);
    if (fire.Duration == 0) {
      if (on_map) {
        Map_Tile[fire.Tile].Light &= ~(1 << TLIGHT_WARM);
        Map_Tile[fire.Tile].Flag &= ~(1 << TFLAG_BURNING);
      }
      it = Fire_List.erase(it);
    } else {
      ++it;
    }
  }
}

void Run_Effects(TEntity& p) {
  for (int e = 1; e <= EFFECT_TOTAL; ++e) {
    if (p.Effect[e] <= 0) continue;
    if (e == EFFECT_POISONED) {
      // Poison bites, and counts down, only every eighth minute.
      if (Sys.TGTurns % 8 != 0) continue;
      p.Trauma(1, DMG_POISON, 0);
    }
    p.Effect[e] -= 1;
    if (p.Effect[e] == 0) p.Remove_Effect(e);
  }
}

void Regenerate(TEntity& p) {
  if (Bit(p.FLAG_AILMENT, 7)) return;  // cursed
  const int diseases = std::popcount(unsigned(p.FLAG_AILMENT) & 0x7Eu);
  const int base = 1 + 40 * diseases;
  int hp_every = base + 60 - p.NET_ATT[3] - p.NET_SKILL[SKILL_SURVIVAL];
  int mp_every = base + 40 - p.NET_ATT[7] - p.NET_SKILL[SKILL_MEDITATION];
  if (hp_every < 3) hp_every = 3;
  if (mp_every < 3) mp_every = 3;
  if (p.Axiom == "Druidic") {
    const float f = Sys.Map_Outdoors != 0 ? 0.6f : 1.5f;
    hp_every = Mul_Trunc(hp_every, f);
    mp_every = Mul_Trunc(mp_every, f);
  }
  if (Sys.TGTurns % hp_every == 0 && p.Current_HP < p.MAX_HP) p.Heal(1, 1);
  if (Sys.TGTurns % mp_every == 0 && p.Current_MP < p.MAX_MP) p.Current_MP += 1;
}

void Burn_Torch(TEntity& p) {
  if (!Bit(p.Light, LIGHT_TORCH)) return;
  p.Torch_Time += 1;
  // Guard: a burn time already past 300 (a damaged character file) would never reach
  // it exactly and the torch would burn for ever.
  if (p.Torch_Time >= 300) {
    Add_Message("You have used up a torch.", MSG_YELLOW);
    p.Torches -= 1;
    p.Torch_Time = 0;
    p.TorchOff();
  }
}

void Burn_Lantern(TEntity& p) {
  const ItemPtr& lantern = Player_Inventory[SLOT_SHIELD];
  if (!lantern || lantern->Description != "Lantern") return;
  lantern->Charges -= 1;  // lit or not
  if (lantern->Charges == 0) {
    Add_Message("Your lantern has run out of oil.", MSG_YELLOW);
    SFX("SFX_TorchOff");
    p.Light &= ~(1 << LIGHT_LANTERN);
    p.Adjust_Light();
    Overlay_Update();
  } else if (lantern->Charges == -1) {
    lantern->Charges = 0;  // an empty lantern stays empty, quietly
  }
}

}  // namespace

int EndOfTurn(int turns) {
  // Guard: the clock stops at the bound a saved game may hold rather than wrap into
  // negative time (a loaded clock, a long wait).
  Sys.TGTurns = int(std::clamp<int64_t>(int64_t(Sys.TGTurns) + turns, 0, SAVE_CLOCK_LIMIT));
  Sys.Cycle = Sys.TGTurns % 1440;
  // Guard: the day count is bounded like the turns; a day past the bound would make a
  // save the game itself refuses to load.
  if (Sys.Cycle == 0 && Sys.TGDays < SAVE_CLOCK_LIMIT) Sys.TGDays += 1;
  Sys.DayPhase = float(Sys.Cycle / 4);
  if (!Fire_List.empty()) Burn_Fires();
  if (Player) {
    TEntity& p = *Player;
    Run_Effects(p);
    Regenerate(p);
    Burn_Torch(p);
    Burn_Lantern(p);
    if (Tile_In_Map(p.Tile) && Bit(Map_Tile[p.Tile].Flag, TFLAG_BURNING)) p.Trauma(5, DMG_FIRE, 0);
    p.CommitedCrime = 0;
  }
  Sys.Update_Map_Color();
  return 0;
}
