// Entering a map: the only reader of a map's three files into the game in play.
#pragma once
#include <string>

// Arrival rule of the next map load: -1..-4 the north, east, south and west edges,
// 0 the stored or start position, above 0 a cell index. Every return of
// Load_Dungeon_Level sets it back to 0.
extern int Player_Port_To;
// Completed map loads since start: a walk over the map's cells that runs scripts stops
// when a script changed the map under it.
extern int Maps_Entered;

// Replaces the map in play by `map` (a file key). transition 1: the player travels
// (the map left is stored first and its creatures recover on return); any other value
// drops the map in play. Returns 1 when the map was entered, 0 when not (not found,
// damaged, arrival off the map), with the reason as a red message and nothing changed.
int Load_Dungeon_Level(const std::string& map, int transition);

// Connects map files to the creatures: creatures read are made and listed, and the
// creatures and the player's cell are handed to Save_World. Start-up calls it once.
void Wire_Map_Hooks();
// Connects the game core to what it asks of the layers above it: where positional
// sounds are heard from (the player), what is drawn over each finished frame (the
// screen particles) and who lights the sconces at dusk. Every program that plays
// calls it once at its start, before the first frame; unwired, each does nothing.
void Wire_Core_Hooks();
// Forgets the arrival rule (tests).
void Reset_Level_State();
