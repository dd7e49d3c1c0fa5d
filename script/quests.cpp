#include "script/quests.h"

#include "core/system.h"

namespace {
bool ValidQuest(int q) {
  return q >= 1 && q < static_cast<int>(Sys.Quest.size());
}
}  // namespace

int FinishQuest(int q) {
  if (ValidQuest(q)) Sys.Quest[q] = 9;
  return 0;
}

int TriggerQuest(int q) {
  if (ValidQuest(q) && Sys.Quest[q] == 0) Sys.Quest[q] = 1;
  return 0;
}
