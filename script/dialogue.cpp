// Stand-in until conversations land: the creature has nothing to say yet.
#include "script/dialogue.h"

int NPC_INTERACT(const std::shared_ptr<TEntity>&) {
  return 0;
}
