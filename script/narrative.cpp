// Stand-in until the reading windows land: the request is recorded for tests.
#include "script/narrative.h"

#include "creatures/combat.h"

int Narrative(int number, int kind, int window) {
  Log_Stand_In(
      {"Narrative", nullptr, nullptr, number, std::to_string(kind) + " " + std::to_string(window)});
  return 0;
}
