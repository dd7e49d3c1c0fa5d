// Quest progress kept in Sys.Quest (0 not given, 1..8 steps, 9 done, -1 removed).
#pragma once

// Stand-in until the journal lands: only moves the quest state, without the
// experience, notices, glow and sound that go with it.
int FinishQuest(int q);
// Stand-in until the journal lands: moves a quest not yet given to its first step.
int TriggerQuest(int q);
