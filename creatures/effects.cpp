// Timed effects: starting an effect (its timer, strength, message, particles and
// sound) and what happens when its timer runs out.
#include "view/effects.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "core/sound.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "platform/system.h"
#include "ui/messages.h"

namespace {

// Cat's eyes, the flame and haste change the player whoever the effect is put on;
// only the player ever gets them, and with no player about the entity takes them.
TEntity& Player_Or_Self(TEntity& self) {
  return Player ? *Player : self;
}

int Player_Tile(const TEntity& self) {
  return Player ? Player->Tile : self.Tile;
}

void Apply_Poison(TEntity& e, int amount) {
  if (plat::Rand(1, 100) <= e.NET_TOX_RESIST) {
    Add_Message("[Save vs Toxins: SUCCESS!] " + e.Name + " has resisted the effects of poison!",
                MSG_WHITE);
    return;
  }
  if (e.Effect[EFFECT_POISONED] == 0)
    Add_Message("[Save vs Toxins: FAILED!] " + e.Name + " has been poisoned!", MSG_YELLOW);
  else
    Add_Message("[Save vs Toxins: FAILED!] " + e.Name + " has been further poisoned!", MSG_RED);
  // Guard: poison adds up, and a huge amount from a script would overflow the sum
  // into a negative count that never runs out; it stops at the bound a saved game may
  // hold, so that the save still loads.
  const int64_t sum = int64_t(e.Effect[EFFECT_POISONED]) + amount;
  e.Effect[EFFECT_POISONED] =
      int(std::clamp<int64_t>(sum, -ENTITY_VALUE_LIMIT, ENTITY_VALUE_LIMIT));
  if (e.Effect[EFFECT_POISONED] > e.MAX_HP)
    Add_Message(e.Name + " is mortally poisoned...", MSG_RED);
  Add_Effect("Blood", e.Tile, 1);
}

// Enchanted and Enkindled Weapon differ only in the kind of damage the message names.
void Imbue_Weapon(TEntity& e, int id, int value, const char* damage_text) {
  e.Effect[id] = 50;
  e.Effect_Level[id] = value;
  Add_Message("Weapons held in your hand now produce an additional " + std::to_string(2 * value) +
                  damage_text,
              MSG_WHITE);
  SFX("SFX_Chimes");
  Add_Effect("Shower", e.Tile, 2);
}

// Leatherskin and Stoneskin each end the other.
void Neutralize_Skin(TEntity& e, int other, const char* message) {
  if (e.Effect[other] == 0) return;
  Add_Message(message, MSG_RED);
  e.Effect[other] = 0;
  e.Effect_Level[other] = 0;
}

}  // namespace

int TEntity::Apply_Effect(int id, int value) {
  switch (id) {
    case EFFECT_AIR_SHIELDED:
      Effect[id] = value;
      Add_Message("A bubble of dense air surrounds you, protecting you from projectiles.",
                  MSG_BLUE);
      Add_Effect("Bubble", Player_Tile(*this), 0);
      SFX("SFX_Deflect");
      break;
    case EFFECT_POISONED:
      Apply_Poison(*this, value);
      break;
    case EFFECT_ENCHANTED_WEAPON:
      Imbue_Weapon(*this, id, value, " points of magick damage.");
      break;
    case EFFECT_CATS_EYES:
      Effect[id] = 70 * value;
      Player_Or_Self(*this).Light |= 1 << LIGHT_CATS_EYES;
      Adjust_Light();
      Add_Message("Your eyesight has become hyper-sensitive to the dark.", MSG_BLUE);
      Add_Effect("Flare", Tile, 3);
      SFX("SFX_Positive");
      break;
    case EFFECT_GRAVEDIGGERS_FLAME:
      Player_Or_Self(*this).Light |= 1 << LIGHT_FLAME;
      Adjust_Light();
      Effect[id] = 70 * value;
      Add_Message("A burning red flame hovers above your head, illuminating your surroundings.",
                  MSG_BLUE);
      Add_Effect("Flare", Tile, 3);
      SFX("SFX_TorchOn");
      break;
    case EFFECT_BLESSED:
      if (Axiom == "Nefarious")
        Add_Message(
            "The gods of the underworld have temporarily granted you heighten combative skills.",
            MSG_BLUE);
      else
        Add_Message(
            "You have been blessed by divinity and temporarily possess heighten combative skills.",
            MSG_BLUE);
      Add_Effect("Flare", Tile, 4);
      Add_Effect("Divine Light", Player_Tile(*this), 0);
      SFX("SFX_Bless");
      Effect[id] = 100;
      Effect_Level[id] = value;
      break;
    case EFFECT_HASTE:
      Effect[id] = 4 * value;
      Player_Or_Self(*this).RoundsPerTurn = 2;
      Add_Message("You feel as if you are moving twice as fast as the world around you.", MSG_BLUE);
      Add_Effect("Flare Burst", Tile, 4);
      SFX("SFX_Haste");
      break;
    case EFFECT_OGRE_STRENGTH:
      Effect[id] = 160;
      Effect_Level[id] = value;
      Add_Message("You feel a surge of strength and power.", MSG_BLUE);
      Add_Effect("Flare Burst", Tile, 1);
      SFX("SFX_Compress");
      break;
    case EFFECT_INVISIBLE:
      Effect[id] = 5 * value;
      Add_Message("You are now invisible!", MSG_BLUE);
      Add_Effect("Flare", Tile, 4);
      SFX("SFX_Compress");
      for (const EntityPtr& e : Entity_List)
        if (e && e->Attk_Entity.get() == this) e->Attk_Entity.reset();
      break;
    case EFFECT_LEATHERSKIN:
      Neutralize_Skin(*this, EFFECT_STONESKIN, "Your Stoneskin effect has been neutralized.");
      Effect[id] = 100;
      Effect_Level[id] = value;
      Add_Message("Your flesh becomes tough and thickened like leather.", MSG_BLUE);
      Add_Effect("Flare", Tile, 1);
      SFX("sfx_entangle");
      break;
    case EFFECT_NIMBLENESS:
      Effect[id] = 160;
      Effect_Level[id] = value;
      Add_Message("You feel much more nimble and swift.", MSG_BLUE);
      Add_Effect("Flare Burst", Tile, 4);
      SFX("SFX_Haste");
      break;
    case EFFECT_REVEAL_MAP: {
      Effect[id] = 10 * value;
      Effect_Level[id] = value;
      Add_Message("You've have greatly enhanced Cartography skills for the next " +
                      std::to_string(Effect[id]) + " rounds.",
                  MSG_BLUE);
      SFX("SFX_Ping");
      // Guard: a potion or a script's "effect" starts this with no spell being cast, and
      // the particle took its strength from that missing spell; the value given stands
      // in for the spell's level then.
      const int strength = Casting_Spell ? Casting_Spell->Level : value;
      Add_Effect("Sonic", Player_Tile(*this), strength);
      Update_Stats();
      break;
    }
    case EFFECT_STONESKIN:
      Neutralize_Skin(*this, EFFECT_LEATHERSKIN, "Your Leatherskin effect has been neutralized.");
      Effect[id] = 160;
      Effect_Level[id] = value;
      Add_Message("Your flesh becomes hard like stone, yet you still feel light and nimble.",
                  MSG_BLUE);
      Add_Effect("Flare", Tile, 1);
      SFX("sfx_entangle");
      break;
    case EFFECT_KEENSIGHT:
      Effect[id] = 100;
      Effect_Level[id] = value;
      Add_Message("You feel as if you have a heightened sense of accuracy.", MSG_BLUE);
      Add_Effect("Flare", Tile, 1);
      SFX("SFX_Positive");
      break;
    case EFFECT_PARALYZED:
      // A script's "Paralyzed" holds the player for the number of rounds it names, as
      // an attack's paralysis does; a number below 1 leaves the timer as it was, so a
      // negative one cannot hold the player for good.
      if (value > 0) Effect[id] = value;
      Add_Message(
          "You are paralyzed and cannot perform any actions. Press [SPACE] to pass this round.",
          MSG_WHITE);
      break;
    case EFFECT_ENKINDLED_WEAPON:
      Imbue_Weapon(*this, id, value, " points of fire damage.");
      break;
    case EFFECT_ELEMENTAL_ARMOR:
      Add_Message(
          "You have increased your tolerance to elements such as fire, cold and electricity.",
          MSG_BLUE);
      Effect[id] = 50;
      Effect_Level[id] = value;
      Add_Effect("Flare", Tile, 4);
      SFX("SFX_Compress");
      break;
    case EFFECT_CHAMELEON:
      Effect[id] = 20 * value;
      Add_Message(
          "You blend in with your surroundings, making it harder for your enemies to target you.",
          MSG_BLUE);
      SFX("SFX_Compress");
      Add_Effect("Flare", Tile, 2);
      break;
    case EFFECT_PREDATOR_SIGHT:
      Effect[id] = 40 * value;
      Add_Message("You can now see creatures in the infrared spectrum.", MSG_BLUE);
      Add_Effect("Flare", Tile, 3);
      SFX("SFX_Positive");
      break;
    case EFFECT_OFF_BALANCE:
      Effect[id] = 1;
      Add_Message(Name + " is off-balance for one round.", MSG_BLUE);
      Add_Effect("Stunned", Tile, 0);
      ADVANCED_SFX("sfx_slip", Tile);
      break;
    case EFFECT_MANA_FORTIFIED:
      Effect[id] = 10;
      Add_Message("For the next 10 rounds, all spell can be cast using half the mana as normal.",
                  MSG_BLUE);
      SFX("SFX_Positive");
      Add_Effect("Flare", Tile, 2);
      break;
    case EFFECT_GREATER_PROTECTION:
      Effect[id] = 120;
      Add_Message(
          "You have an overall increased level of protection again poisons, disease, elements and "
          "magick.",
          MSG_BLUE);
      SFX("SFX_Compress");
      Add_Effect("Flare Burst", Tile, 2);
      break;
    default:  // stun, entanglement, charm, fear and unknown numbers are set elsewhere
      break;
  }
  if (value >= 0 && ID == 0) Update_Stats();
  return 0;
}

int TEntity::Remove_Effect(int id) {
  switch (id) {
    case EFFECT_POISONED:
      Add_Message("Your body has successfully neutralized the poisons in your bloodstream.",
                  MSG_GREEN);
      break;
    case EFFECT_CATS_EYES:
      Player_Or_Self(*this).Light &= ~(1 << LIGHT_CATS_EYES);
      Adjust_Light();
      break;
    case EFFECT_GRAVEDIGGERS_FLAME:
      Light &= ~(1 << LIGHT_FLAME);
      Adjust_Light();
      break;
    case EFFECT_HASTE:
      RoundsPerTurn = 1;
      break;
    default:
      Update_Stats();
      break;
  }
  return 0;
}
