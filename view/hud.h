// State of the HUD frame drawn over the world view.
#pragma once
#include <string>

#include "platform/graphics.h"

extern float MenuRot1;  // turn of the white star of the menu buttons' flares, degrees
extern float MenuRot2;  // turn of the blue star, degrees
extern plat::ImagePtr Warning_Plaque;  // the paralysis warning, loaded when first shown

// Puts the flares, their turns and the plaque back to their start (tests, a fresh start).
void Reset_HUD_State();

// The day dial's angle in degrees as the frame draws it (the sun and the moon turn once a
// day), or -1 where the frame draws no dial: indoors, or with the dial turned off.
float Day_Dial_Angle();
// The level icon flashes: a level the experience has earned waits to be taken.
bool Level_Icon_Flashing();
// The flame burns over the torch button: the player holds a lit torch.
bool Torch_Burning();

// The label over the view that names the quick spell: the spell in the quick slot the digit
// keys chose and the level it is readied at. No name when that slot holds none: the frame
// then draws no label.
struct TReadiedLabel {
  std::string Name;
  int Level = 0;
};
TReadiedLabel Readied_Spell_Label();
