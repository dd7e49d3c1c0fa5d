#include "view/screen_fx.h"

std::list<std::shared_ptr<TScreenFX>> TScreenFX::List;
std::list<std::shared_ptr<TPointStar>> TPointStar::StarField;

// Stand-ins until the star field lands: stars are counted in the field but not drawn.
void TPointStar::Add(int n) {
  for (int i = 0; i < n; ++i) StarField.push_back(std::make_shared<TPointStar>());
}
void TPointStar::DrawStarField() {}
void TPointStar::Kill() {
  StarField.clear();
}

// Stand-in until the screen particles land: nothing makes any yet.
void TScreenFX::Draw() {}

int TScreenFX::Last_Created = 0;

// Stand-in until the screen particles land: the preset is noted, nothing is made.
void TScreenFX::Create(int kind, float, float, int) {
  Last_Created = kind;
}
