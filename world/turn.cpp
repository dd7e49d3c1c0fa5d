// Stand-in until the turn controller lands: a minute passes on the clock and nothing
// else happens yet.
#include "world/turn.h"

#include "core/system.h"

int EndOfTurn(int turns) {
  Sys.TGTurns += turns;
  return 0;
}
