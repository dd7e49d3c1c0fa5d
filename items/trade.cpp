// Stand-in until the trade screen lands: the request is recorded for tests.
#include "items/trade.h"

#include "creatures/combat.h"

int Trade_Mode(const std::string& key) {
  Log_Stand_In({"Trade_Mode", nullptr, nullptr, 0, key});
  return 0;
}
