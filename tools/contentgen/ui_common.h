// Window furniture shared by the interface pictures: panels, bevels, slots,
// buttons, parchment, and the scenic backdrops of the title screens.
#pragma once
#include "art.h"
#include "rng.h"
#include "text.h"

namespace cg {

// A framed panel of dark wood and iron with a light top-left bevel.
void Panel(Canvas& c, float x, float y, float w, float h, Col body = pal::Panel, uint32_t seed = 1);
// Parchment with burnt edges `burn` pixels deep.
void Parchment(Canvas& c, float x, float y, float w, float h, uint32_t seed = 2, float burn = 8);
// Opaque parchment filling the whole rectangle, its border a little darker.
void Page(Canvas& c, float x, float y, float w, float h, uint32_t seed = 3);
// A sunken slot for an item cell.
void Slot(Canvas& c, float x, float y, float w, float h);
// A raised button with a centred label (lit: the hot version).
void Button(Canvas& c, float x, float y, float w, float h, const std::string& label, bool lit,
            Face face = Face::Label, int px = 16);
// A sky-and-hills landscape band (for the title and ending backdrops), seamless
// horizontally when `wrap` is set.
void Sky(Canvas& c, Col top, Col bottom, uint32_t seed, int stars);
void Hills(Canvas& c, float base, float amp, Col col, uint32_t seed, bool wrap, float scale = 1);

}  // namespace cg
