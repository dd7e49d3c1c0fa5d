// Pitching the tent and resting.
#pragma once
#include <string>

extern int GUI_Camping;  // 1 while the camping question or the rest is up

// Rests until the player stops, dies or is found by an encounter. Always 0.
int Player_Camp();

// The encounter's creature and number for a player level (every creature of one
// encounter is alike).
void Camp_Encounter_Draw(int level, int& id, int& count);
// Whether the map of file key `key` never sends a party to a camp.
bool Camp_Quiet_Map(const std::string& key);
// Whether a drawn column and row may take an encounter creature.
bool Camp_Encounter_Cell_Fit(int x, int y);
