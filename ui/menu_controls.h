// The HUD buttons under the map and the quick-travel panel beside it.
#pragma once

// Acts on the HUD button under the pointer on the frame the left button goes down
// (Pointer.Focus 12..21, 24, 25..32). Makes GameFont the current font. Always 0.
int Check_Menu_Controls();
