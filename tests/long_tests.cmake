# The tests that run far longer than the rest, with the seconds of processor time each
# took run alone in the sanitizer build (the game run as a child counted in); the cores
# were shared with other work, which puts these above what one quiet core takes. CTest
# starts the costliest first, so that none of them is left running alone at the end;
# names no longer found are passed over. The chained story runs take their costs from
# their chains (tests/test_groups.cmake).
foreach(cost_and_test IN ITEMS
    "77 MenuDepthRun.ThreeDeathsAndThreeExitsEachOneMenuDeep"
    "66 EditorRun.FromTheLauncherThroughTheEditorToAQuickSave"
    "65 Runs/FirstHour.Played/PremadeMagickUser"
    "58 GameKillTrials.TheSlotIsWholeOldOrWholeNewAfterTheNextStart"
    "54 Runs/FirstHour.Played/PremadeRogue"
    "52 Runs/FirstHour.Played/PremadeRanger"
    "50 Runs/FirstHour.Played/WeakestFighter"
    "50 Runs/FirstHour.Played/WeakestRanger"
    "50 Runs/FirstHour.Played/PremadeHealer"
    "49 Runs/FirstHour.Played/PremadeFighter"
    "49 Runs/FirstHour.Played/WeakestMagickUser"
    "49 Runs/FirstHour.Played/WeakestRogue"
    "49 Runs/FirstHour.Played/WeakestHealer"
    "29 Screens/XServerRun.TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt/FullScreen1280x1024OpenGL"
    "25 EditorLabelsRun.ANewPlayerReadsThePanelAndMakesACharacterWithTheMouse"
    "20 Screens/XServerRun.TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt/Windowed1280x1024OpenGL"
    "18 MapEdgeRun.TheWayOutSinksIntoTheDarkBeforeTheBlack"
    "16 GameKillTrials.ALoadStoppedAnywhereLeavesTheSlotAndTheNextLoadIsWhole"
    "14 StoryRun.GoodEndingEndsByItselfOrAtAKey"
    "13 WorkingFolder.EverySoundAndPieceOfMusicDecodesAndLoopsCleanly"
    "13 Screens/XServerRun.TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt/Windowed1920x1080"
    "13 Screens/XServerRun.TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt/FullScreen1280x1024"
    "12 Screens/XServerRun.TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt/FullScreen1920x1080"
    "11 Saving.AFullDiskAtAnyStepLeavesTheOldSlotWhole"
    "11 Screens/XServerRun.TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt/Windowed1280x1024"
    "11 Saves/KillTrials.EveryFileIsWholeOldOrWholeNew/character"
    "11 Runs/ScreenTextRun.NoTextOverTextOnAnyScreen/world"
    "10 WorldRun.CrossingTheUpperCitysSouthEdgeTellsNarrative51Once"
    "10 WalkOffTheEdge.TheHeldButtonWalksOffTheSouthEdgeOntoTheNextMap"
    "9 WorldStoryRun.OpeningPassageJournalEntryAndMaddock"
    "8 SpellRun.TheBookReadiesAndARightClickCasts"
    "7 WorldRun.WalkWestOutOfGrimmholdIntoTangletree"
    "6 CombatRun.ThePlayerStrikesTheSalamanderDownAndItLeavesItsLoot"
    "6 ObjectsRun.TrapsLocksAndASconceBesideTheStart"
    "5 Materials/WallJoin.NoGapInTheMapOverview/spire"
    "5 WorldStoryRun.OmarsDeathLeavesTheGreenKey")
  string(REPLACE " " ";" pair "${cost_and_test}")
  list(GET pair 0 cost)
  list(GET pair 1 test)
  set_tests_properties("${test}" PROPERTIES COST ${cost})
endforeach()
