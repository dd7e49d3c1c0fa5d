// Pitching the tent and resting.
#pragma once

extern int GUI_Camping;  // 1 while the camping question or the rest is up

// Rests until the player stops, dies or is found by an encounter. Always 0.
int Player_Camp();
