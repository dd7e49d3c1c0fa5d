// The images and fonts that the whole game shares, loaded once at start-up.
#pragma once
#include <array>

#include "platform/graphics.h"

extern plat::FontPtr GameFont;   // text face, 12
extern plat::FontPtr SmallFont;  // text face, 10
extern plat::FontPtr StatFont;   // statistics face, 12
extern plat::FontPtr LabelFont;  // label face, 18

extern plat::ImagePtr Iso_Tileset_Base;                // ground cells, 52 x 26
extern plat::ImagePtr Iso_Tileset_Obj_A;               // objects, 52 x 52
extern plat::ImagePtr Iso_Tileset_Obj_B;               // objects, 52 x 78
extern plat::ImagePtr Iso_Tileset_Obj_C;               // objects, 52 x 78
extern plat::ImagePtr Iso_Tileset_Base_Decal;          // ground decals, 52 x 26
extern plat::ImagePtr Iso_Tileset_Obj_Decal;           // object decals, 52 x 78
extern plat::ImagePtr Iso_Trees;                       // trees, 52 x 130
extern plat::ImagePtr Iso_Grid;                        // one cell outline
extern plat::ImagePtr Water_Anim;                      // water phases
extern plat::ImagePtr Fire_Anim;                       // fire phases
extern plat::ImagePtr Torch_Flame;                     // torch flame phases
extern plat::ImagePtr Player_GFX;                      // the player figure, 216 frames
extern plat::ImagePtr Item_Icons;                      // item icons, 42 x 42
extern plat::ImagePtr MagFrame;                        // glow over magic item icons
extern plat::ImagePtr SunMoon;                         // the day dial's disc
extern plat::ImagePtr combcorn;                        // corner mark of stackable items
extern plat::ImagePtr phasedial;                       // the day dial's frame
extern plat::ImagePtr QT_Menu;                         // quick-travel menu
extern plat::ImagePtr QT_Menu_Active;                  // its rows
extern plat::ImagePtr QT_Menu_HL;                      // its highlighted rows
extern std::array<plat::ImagePtr, 16> FX_Bitmap;       // effect particles
extern plat::ImagePtr Menu_Bar;                        // HUD buttons
extern plat::ImagePtr LevelUp;                         // level-up notice
extern plat::ImagePtr SOL1;                            // right-hand panel
extern plat::ImagePtr SOL2;                            // bottom panel
extern plat::ImagePtr Compass;                         // compass letters
extern plat::ImagePtr Color_Bar;                       // status bars
extern plat::ImagePtr MiniNumbers;                     // tiny digits
extern plat::ImagePtr MsgFloat;                        // floating message plate
extern plat::ImagePtr Player_Marker;                   // automap marker
extern plat::ImagePtr PixelPoint;                      // one-pixel particle
extern plat::ImagePtr Reticle;                         // target reticle
extern plat::ImagePtr OL_CLOAK;                        // cloak overlay of the player figure
extern std::array<plat::ImagePtr, 100> Entity_Sprite;  // creature sheets, loaded when first needed
extern std::array<float, 13> LowAlphaFlare;            // flare alphas
extern std::array<int, 2> Tile_Shake;                  // [0] the cell whose object shakes, [1] the TGTicks it began
