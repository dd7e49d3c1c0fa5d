/*
 * These definitions register nothing; a program may link only one AddTileArt.
 */
#include "art.h"
namespace cg {
void AddTileArt(ImageRegistry&) {}
void AddFigureArt(ImageRegistry&) {}
void AddItemArt(ImageRegistry&) {}
void AddUiArt(ImageRegistry&) {}
void AddScreenArt(ImageRegistry&) {}
void AddEffectArt(ImageRegistry&) {}
}
