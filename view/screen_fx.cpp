#include "view/screen_fx.h"

std::list<std::shared_ptr<TScreenFX>> TScreenFX::List;
std::list<std::shared_ptr<TPointStar>> TPointStar::StarField;

// Stand-in until the screen particles land: nothing makes any yet.
void TScreenFX::Draw() {}

int TScreenFX::Last_Created = 0;

// Stand-in until the screen particles land: the preset is noted, nothing is made.
void TScreenFX::Create(int kind, float, float, int) {
  Last_Created = kind;
}
