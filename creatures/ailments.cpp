// Ailments (the six diseases and the curse), healing, mana, the low-health heartbeat
// and the cures of poison, curse and disease.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/sound.h"
#include "creatures/entity.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "ui/messages.h"
#include "view/effects.h"

namespace {

// The highest disease a player of that level can catch when none is named.
int Worst_Disease(int level) {
  if (level >= 16) return 6;
  if (level >= 13) return 5;
  if (level >= 10) return 4;
  if (level >= 7) return 3;
  if (level >= 4) return 2;
  return 1;
}

std::string Number(int n) {
  return std::to_string(n);
}

// Adds amount to value, up to max, in 64 bits and held to what a character file holds;
// returns what value gained.
int Add_Up_To(int& value, int amount, int max) {
  const int before = value;
  value = int(std::clamp<int64_t>(std::min<int64_t>(int64_t(value) + amount, max),
                                  -ENTITY_VALUE_LIMIT, ENTITY_VALUE_LIMIT));
  return value - before;
}

}  // namespace

int TEntity::Catch_Disease(int id) {
  if (ID != 0) {  // creatures never carry ailments: only the show of it
    Add_Effect("Colored Smoke", Tile, 2);
    SFX("SFX_Disease");
    return 0;
  }
  // Guard: a number below 0 read the disease tables out of range; any number outside
  // the ailments only recomputes the statistics, as one above the curse always did.
  if (id < 0 || id > DISEASE_CURSED) {
    Update_Stats();
    return 0;
  }
  if (id == 0) {
    const int worst = Worst_Disease(Current_Level);
    id = worst == 1 ? 1 : plat::Rand(1, worst);
  }
  if (id != DISEASE_CURSED) {
    if (plat::Rand(1, 100) < NET_DIS_RESIST) {
      Add_Message("[Save vs Disease: SUCCESS!] You have succuessfully fought off the disease '" +
                      Disease_Name[id] + "'!",
                  MSG_WHITE);
      return 0;
    }
    Add_Message("[Save vs Disease: FAILED!] You have caught '" + Disease_Name[id] + "'!", MSG_RED);
    Add_Message(Disease_Description[id], MSG_YELLOW);
    FLAG_AILMENT |= 1 << id;
    Add_Effect("Colored Smoke", Tile, 2);
    SFX("SFX_Disease");
    Update_Stats();
    return 0;
  }
  const int roll = plat::Rand(1, Axiom == "Virtuous" ? 75 : 50);
  if (Axiom == "Atheistic") {
    Add_Message(
        "A curse was cast upon you, however as an atheist find the idea absurd and suffer no "
        "effect.",
        MSG_WHITE);
    return 0;
  }
  if (roll > NET_ATT[6]) {  // Wisdom
    SFX("Cursed");
    Add_Effect("Shower", Tile, 1);
    Add_Message("[Wisdom check: FAILED!] You have been cursed!!", MSG_RED);
    FLAG_AILMENT |= 1 << DISEASE_CURSED;
  } else {
    Add_Message("[Wisdom check: SUCCESS!] Your Wisdom is strong and you have avoided being cursed!",
                MSG_WHITE);
  }
  Update_Stats();
  return 0;
}

int TEntity::Heal(int amount, int quiet) {
  if (Current_HP == MAX_HP) return 0;
  // Guard: a large amount (scripts pass any) overflowed the sum; it is taken in 64 bits.
  // The result is held to what a character file holds: a script's negative amount, or a
  // maximum above that bound, would make the game write a save it refuses to load.
  const int gain = Add_Up_To(Current_HP, amount, MAX_HP);
  if (quiet == 0) {
    const int cell = X + 100 * Y;
    Add_Effect("Blue Sparkles", cell, 0);
    Add_Effect("Flare", cell, 4);
    Add_Message(
        "+" + Number(gain) + " Hit Points (" + Number(Current_HP) + "/" + Number(MAX_HP) + ")",
        MSG_GREEN);
  }
  AdjHeartBeat();
  return 0;
}

int TEntity::AdjHeartBeat() {
  // Guard: below 2 hit points of maximum the threshold came out 0 and the volume and
  // rate were divided by it; the heartbeat counts from a threshold of at least 1.
  const int threshold = std::max(1, MAX_HP >= 30 ? 15 : MAX_HP / 2);
  if (Current_HP > threshold) {
    if (plat::ChannelPlaying(HeartBeat)) plat::PauseChannel(HeartBeat);
    return 0;
  }
  const int k = threshold - Current_HP + 1;
  plat::SetChannelVolume(HeartBeat, 0.25f + float(k) * 0.6f / float(threshold));
  plat::SetChannelRate(HeartBeat, 1.1f + float(k) * 1.4f / float(threshold));
  plat::ResumeChannel(HeartBeat);
  return 0;
}

int TEntity::Restore(int amount) {
  if (Current_MP == MAX_MP) return 0;
  // Guard: as for hit points, the sum is taken in 64 bits and held to what a character
  // file holds.
  const int gain = Add_Up_To(Current_MP, amount, MAX_MP);
  const int cell = X + 100 * Y;
  Add_Effect("Flare", cell, 3);
  Add_Effect("Green Sparkles", cell, 0);
  Add_Message(
      "+" + Number(gain) + " Mana Points (" + Number(Current_MP) + "/" + Number(MAX_MP) + ")",
      MSG_GREEN);
  return 0;
}

int TEntity::Cure_Poison(int level) {
  int& poison = Effect[EFFECT_POISONED];
  if (poison == 0) {
    Add_Message("You are not currently poisoned. This has no effect on you.", MSG_YELLOW);
    plat::PlaySound(SFX_Notice);
    return 0;
  }
  static constexpr int kRemoved[7] = {0, 10, 20, 40, 80, 160, 320};
  const int removed = level >= 1 && level <= 6 ? kRemoved[level] : 0;
  if (poison > removed)
    Add_Message("The toxins in your bloodstream have been reduced, but you are still poisoned.",
                MSG_YELLOW);
  else
    Add_Message("You have removed all toxins from your bloodstream.", MSG_WHITE);
  poison = std::max(0, poison - removed);
  Add_Effect("Green Sparkles", Tile, 2);
  SFX("SFX_Bubble");
  return 0;
}

int TEntity::Remove_Curse() {
  FLAG_AILMENT &= ~(1 << DISEASE_CURSED);
  SFX("dehex");
  Add_Effect("Shower", Tile, 2);
  Update_Stats();
  Add_Message("A curse has been lifted off of you!", MSG_WHITE);
  return 0;
}

int TEntity::Cure_Disease(int strength) {
  const char* sound = nullptr;
  for (int b = DISEASE_DUNGEON_FEVER; b <= DISEASE_FLESHROT; ++b) {
    if (!(FLAG_AILMENT & (1 << b))) continue;
    if (strength >= b) {
      Add_Message("The disease " + Disease_Name[b] + " was eliminated from your body.", MSG_WHITE);
      FLAG_AILMENT &= ~(1 << b);
      Add_Effect("Flare Burst", Tile, 3);
      sound = "SFX_Positive";
    } else {
      Add_Message("You have not been cured of the disease " + Disease_Name[b] +
                      ". Try a stronger potion or spell, or seek help from a healer",
                  MSG_YELLOW);
      sound = "SFX_Negative";
    }
  }
  if (sound) SFX(sound);
  Update_Stats();
  return 0;
}
