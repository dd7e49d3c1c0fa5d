# The tests that take longest, with about the seconds each takes alone on a quiet core
# of the sanitized build. CTest starts the costliest first; names no longer found are
# passed over. Keep the list to the tests that run for much longer than the rest.
set_tests_properties(
  MenuDepthRun.ThreeDeathsAndThreeExitsEachOneMenuDeep
  PROPERTIES COST 45)
set_tests_properties(
  GameKillTrials.TheSlotIsWholeOldOrWholeNewAfterTheNextStart
  GameKillTrials.ALoadStoppedAnywhereLeavesTheSlotAndTheNextLoadIsWhole
  PROPERTIES COST 25)
