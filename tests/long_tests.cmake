# The tests that run far longer than the rest, with their seconds in one run of
# ./test.sh on two busy cores. CTest starts the costliest first, so that none of them is
# left running alone at the end; names no longer found are passed over.
foreach(cost_and_test IN ITEMS
    "290 MenuDepthRun.ThreeDeathsAndThreeExitsEachOneMenuDeep"
    "92 MapEdgeRun.TheWayOutSinksIntoTheDarkBeforeTheBlack"
    "64 EditorRun.FromTheLauncherThroughTheEditorToAQuickSave"
    "61 EditorLabelsRun.ANewPlayerReadsThePanelAndMakesACharacterWithTheMouse"
    "59 Screens/XServerRun.TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt/FullScreen1280x1024OpenGL"
    "53 Screens/XServerRun.TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt/Windowed1280x1024OpenGL"
    "40 StoryRun.GoodEndingEndsByItselfOrAtAKey"
    "29 Screens/XServerRun.TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt/Windowed1920x1080"
    "28 WorkingFolder.EverySoundAndPieceOfMusicDecodesAndLoopsCleanly"
    "27 WorldRun.WalkWestOutOfGrimmholdIntoTangletree"
    "27 WalkOffTheEdge.TheHeldButtonWalksOffTheSouthEdgeOntoTheNextMap"
    "26 WorldStoryRun.OpeningPassageJournalEntryAndMaddock"
    "26 Screens/XServerRun.TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt/Windowed1280x1024"
    "26 SpellRun.TheBookReadiesAndARightClickCasts"
    "26 Screens/XServerRun.TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt/FullScreen1280x1024"
    "25 Screens/XServerRun.TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt/FullScreen1920x1080"
    "24 Runs/ScreenTextRun.NoTextOverTextOnAnyScreen/world"
    "22 GameKillTrials.TheSlotIsWholeOldOrWholeNewAfterTheNextStart"
    "20 Saving.AFullDiskAtAnyStepLeavesTheOldSlotWhole"
    "19 ObjectsRun.TrapsLocksAndASconceBesideTheStart"
    "19 GameKillTrials.ALoadStoppedAnywhereLeavesTheSlotAndTheNextLoadIsWhole"
    "18 WorldRun.CrossingTheUpperCitysSouthEdgeTellsNarrative51Once"
    "17 Endings/FightTeardownRun.EndsCleanlyMidFight/MapChangesAsTheyStrike"
    "17 Materials/WallJoin.NoGapInTheMapOverview/spire"
    "16 Endings/FightTeardownRun.EndsCleanlyMidFight/EndsAsTheyStrike"
    "16 Saves/KillTrials.EveryFileIsWholeOldOrWholeNew/character"
    "16 CombatRun.ThePlayerStrikesTheSalamanderDownAndItLeavesItsLoot"
    "16 WorldStoryRun.OmarsDeathLeavesTheGreenKey"
    "16 Runs/ScreenTextRun.NoTextOverTextOnAnyScreen/menu")
  string(REPLACE " " ";" pair "${cost_and_test}")
  list(GET pair 0 cost)
  list(GET pair 1 test)
  set_tests_properties("${test}" PROPERTIES COST ${cost})
endforeach()
