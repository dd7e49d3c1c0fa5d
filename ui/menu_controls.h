// The HUD buttons under the map.
#pragma once

// Acts on the HUD button under the pointer on a left press (Pointer.Focus 12..32).
// Always 0.
int Check_Menu_Controls();
