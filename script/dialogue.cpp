// Stand-in until conversations land: the creature has nothing to say yet.
#include "script/dialogue.h"

#include "creatures/combat.h"

int NPC_INTERACT(const std::shared_ptr<TEntity>& who) {
  Log_Stand_In({"NPC_INTERACT", nullptr, who.get(), 0});
  return 0;
}
