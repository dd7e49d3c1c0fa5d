/*
 * Provides the single definition of the fonts, images and small tables that the drawing code
 * shares. Nothing is loaded here: the pointers start empty and the numbers at zero until other
 * code fills them.
 */
#include "view/assets.h"

plat::FontPtr GameFont, SmallFont, StatFont, LabelFont;
plat::ImagePtr Iso_Tileset_Base, Iso_Tileset_Obj_A, Iso_Tileset_Obj_B, Iso_Tileset_Obj_C,
    Iso_Tileset_Base_Decal, Iso_Tileset_Obj_Decal, Iso_Trees, Iso_Grid, Water_Anim, Fire_Anim,
    Torch_Flame, Player_GFX, Item_Icons, MagFrame, SunMoon, combcorn, phasedial, QT_Menu,
    QT_Menu_Active, QT_Menu_HL, Menu_Bar, LevelUp, SOL1, SOL2, Compass, Color_Bar, MiniNumbers,
    MsgFloat, Player_Marker, PixelPoint, Reticle, OL_CLOAK;
std::array<plat::ImagePtr, 16> FX_Bitmap;
std::array<plat::ImagePtr, 100> Entity_Sprite;
std::array<float, 13> LowAlphaFlare{};
std::array<int, 2> Tile_Shake{};
