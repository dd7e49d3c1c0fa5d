// Skill checks against traps, locks and hidden things, and gold changing hands.
#include <algorithm>
#include <cstdlib>

#include "core/sound.h"
#include "creatures/entity.h"
#include "creatures/stats.h"
#include "ui/messages.h"
#include "view/assets.h"

int TEntity::Ability_Disarm(int level) const {
  if (NET_SKILL[SKILL_SKULLDUGGERY] == 0) return 0;
  const int v = NET_SKILL[SKILL_SKULLDUGGERY] + NET_ATT[8] / 3 + NET_ATT[2] / 5;
  const int p = (level >= 1 && level <= 8) ? 1 + 5 * (level - 1) : 0;
  return 4 * v - p;
}

int TEntity::Ability_ID(int rarity) const {
  static constexpr int kThreshold[] = {0, 19, 25, 30, 35, 45};
  const int v = NET_SKILL[SKILL_LORE] + NET_ATT[5] / 5 + NET_ATT[6] / 10;
  const int t = (rarity >= 1 && rarity <= 5) ? kThreshold[rarity] : 0;
  return v + 25 - t > 0 ? 1 : 0;
}

int TEntity::Ability_PickLock(int difficulty) const {
  const double chance = 5.0 * NET_SKILL[SKILL_PICK_LOCKS] + NET_ATT[2] / 5 + NET_ATT[5] / 10 +
                        25.0 - static_cast<double>(difficulty);
  return std::max(0, Trunc_Int(chance));
}

int TEntity::Ability_Spot() const {
  return NET_SKILL[SKILL_SPOT_HIDDEN] + NET_ATT[7] / 5;
}

int TEntity::GoldTransaction(int amount) {
  if (amount != 0) {
    // The magnitude is taken in 64 bits so that the most negative amount prints whole.
    const long long n = std::llabs(static_cast<long long>(amount));
    // Guard: a purse near the integer limit (scripts pay any amount) wrapped round to a
    // debt; it stops at the bound a saved game may hold, without taking gold back.
    long long sum = static_cast<long long>(Gold) + amount;
    if (amount > 0 && sum > GOLD_LIMIT) sum = std::max<long long>(Gold, GOLD_LIMIT);
    if (amount < 0 && sum < -GOLD_LIMIT) sum = std::min<long long>(Gold, -GOLD_LIMIT);
    Gold = static_cast<int>(sum);
    SFX("SFX_Coins");
    Add_Message(std::to_string(n) + (n == 1 ? " gold piece has been" : " gold pieces have been") +
                    (amount < 0 ? " removed from " : " added to ") + Name + "'s inventory.",
                MSG_BLUE);
  }
  LowAlphaFlare[2] = 1.0f;
  return 0;
}
