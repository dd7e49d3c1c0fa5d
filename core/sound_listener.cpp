// Stand-in until the creature record (and its global Player) lands: positional
// sounds hear from the cell held here.
#include "core/sound.h"

TSoundListener Sound_Listener_StandIn;

TSoundListener Sound_Listener() { return Sound_Listener_StandIn; }
