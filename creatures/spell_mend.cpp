// Spells that mend the caster and spells that bend a creature's will, plus the rules
// every spell body shares.
#include <string>

#include "core/sound.h"
#include "creatures/entity.h"
#include "creatures/spell_bodies.h"
#include "platform/system.h"
#include "resources/tw_framework.h"
#include "ui/messages.h"
#include "view/effects.h"
#include "world/tile.h"

namespace spellbody {

void No_Creature(const std::string& sound) {
  Add_Message("This spell must be focused on a living creature.", MSG_YELLOW);
  SFX(sound);
}

// The crime test reads the alignment as the first test leaves it, so the order of the two decides
// how a peaceful target is judged.
void Harm(TEntity& target) {
  if (target.Alignment == ALIGN_PEACEFUL) target.Alignment = ALIGN_ANGERED;
  if (target.Alignment > ALIGN_HOSTILE) Player->CommitedCrime = 1;
}

bool Saves_Vs_Magick(const TEntity& target) {
  // The draw must fall strictly below the resistance: 30 saves on 1 to 29, and a resistance of 1
  // or less never saves.
  return plat::Rand(1, 100) < target.NET_MAG_RESIST;
}

bool On_Grid(int tile) {
  return Tile_In_Map(tile);
}

bool Cure_Disease(TSpell& s) {
  Player->Cure_Disease(s.Level);
  return true;
}

bool Detox(TSpell& s) {
  Player->Cure_Poison(s.Level);
  return true;
}

bool Dehex(TSpell& s) {
  TEntity& p = *Player;
  if (CheckBit(p.FLAG_AILMENT, DISEASE_CURSED) == 0) {
    Add_Message("You are not current cursed or hexed. This spell has no effect on you.", MSG_WHITE);
    return false;
  }
  static constexpr int kBound[] = {0, 3, 5, 7, 9, 11};
  // The bound is on the player's own level and is strict: a level 3 cast lifts the curse up to
  // character level 6. From spell level 6 there is no bound, and a level below 1 lifts nothing.
  // The range tests come first because the table ends at index 5.
  const bool lifted = s.Level >= 6 || (s.Level >= 1 && p.Level() < kBound[s.Level]);
  if (!lifted) {
    Add_Message(
        "The curse was too strong. You must cast this spell at a higher level to be "
        "effective.",
        MSG_YELLOW);
    SFX("sfx_negative");
    return false;
  }
  p.Remove_Curse();
  return true;
}

bool Divine_Heal(TSpell& s) {
  TEntity& p = *Player;
  const int amount = RollDice(s.Level, 3, 6);
  Add_Effect("Divine Light", p.X + 100 * p.Y, 0);
  Add_Message(
      "You are bathed in divine light which heals you " + std::to_string(amount) + " Hit Points.",
      MSG_GREEN);
  p.Heal(amount, 0);
  SFX("SFX_Bless");
  return true;
}

bool Charm(TSpell& s) {
  if (!s.XEntity) {
    No_Creature("SFX_Spellfail");
    return false;
  }
  TEntity& t = *s.XEntity;
  // The save comes before the strength test. A target that saves stops the cast early with false,
  // while one that is too strong still runs to the common end.
  if (Saves_Vs_Magick(t)) {
    Add_Message("[Save vs Magick: SUCCESS!] " + t.Name + " has avoided being charmed!", MSG_WHITE);
    return false;
  }
  // Whole-number division: 40 hit points give 3, so level 4 is needed. Level 6 reaches 71 hit
  // points, since 72 already gives 6.
  if (s.Level > t.MAX_HP / 12) {
    Add_Effect("Flare", s.XTile, 1);
    Add_Effect("Shower", s.XTile, 2);
    SFX("SFX_positive");
    t.Alignment = ALIGN_PEACEFUL;
    t.Attk_Entity.reset();
    t.Effect[EFFECT_CHARMED] = 50;
    Add_Message("[Save vs Magick: FAILED!] " + t.Name +
                    " has been charmed and will temporarily defend you.",
                MSG_WHITE);
  } else if (t.MAX_HP > 72) {
    Add_Message("This target appears to be uneffected by the spell.", MSG_RED);
  } else {
    Add_Message(
        "Target was not charmed, but it appears they may be effected if the spell were cast at "
        "a higher level.",
        MSG_YELLOW);
  }
  return true;
}

bool Dancing_Lights(TSpell& s) {
  if (!s.XEntity) {
    No_Creature("SFX_Spellfail");
    return false;
  }
  Add_Effect("Port", s.XTile, 0);
  ADVANCED_SFX("SFX_Chimes", s.XTile);
  // Level 3 gives 20 and frightens creatures of up to 19 maximum hit points; a level outside 1 to
  // 6 gives 0. The light and chimes come either way.
  const int bound = s.Level >= 1 && s.Level <= 6 ? 5 * s.Level + 5 : 0;
  if (s.XEntity->MAX_HP < bound) s.XEntity->Effect[EFFECT_SCARED] = 50;
  return true;
}

bool Entangle(TSpell& s) {
  if (!s.XEntity) {
    No_Creature("SFX_Notice");
    return false;
  }
  TEntity& t = *s.XEntity;
  ADVANCED_SFX("SFX_Entangle", t.Tile);
  Add_Effect("Flare", s.XTile, 2);
  // Charm's strength test, but without a save. Level 3 binds up to 35 hit points with a value of
  // 12; while that is non-zero, May_Move refuses the steps of MoveTowards, MoveAway, MoveRandom
  // and Move_From_Fire.
  if (s.Level > t.MAX_HP / 12) {
    t.Effect[EFFECT_ENTANGLED] = 4 * s.Level;
    Add_Message("Weeds and tanglebrush ensnare your target's legs, temporarily binding them!",
                MSG_WHITE);
    t.Attk_Entity.reset();
  } else if (t.MAX_HP >= 72) {
    Add_Message("This target is too powerful to become entangled.", MSG_RED);
  } else {
    Add_Message(
        "Target was not entangled, but it appears they may be effected if the spell were cast "
        "at a higher level.",
        MSG_YELLOW);
  }
  return true;
}

}  // namespace spellbody
