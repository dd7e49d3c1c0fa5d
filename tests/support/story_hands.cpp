// The story player's hands: the pointer, the buttons and the keys, as a player works
// them, each act one frame or a few; an aimed click only when the frame shows under the
// pointer what was meant.
#include "platform/input.h"
#include "support/map_reading.h"
#include "support/story_player.h"
#include "support/story_sight.h"
#include "view/render.h"

namespace qtest {

using namespace map_reading;
using namespace sight;

// ---------------------------------------------------------------- plain input

void TStoryPlayer::Move(int x, int y) {
  plat::InjectMouseMove(x, y);
  hand_.X = x, hand_.Y = y;
}

void TStoryPlayer::Release() {
  Let_Go(hand_);
}

void TStoryPlayer::Click(int x, int y, int button, int hold) {
  Release();
  Move(x, y);
  Next();
  plat::InjectMouseButton(button, true);
  Wait(hold);
  plat::InjectMouseButton(button, false);
  Next();
}

void TStoryPlayer::Key(int vk, int hold) {
  plat::InjectKey(vk, true);
  Wait(hold);
  plat::InjectKey(vk, false);
  Next();
}

void TStoryPlayer::Type(int ch) {
  plat::InjectChar(ch);
  Next();
}

// Points at (x, y); clicks only when what the frame then shows under the pointer is
// what was meant.
void TStoryPlayer::Aim_Click(int x, int y, const std::function<bool()>& under, int button) {
  Release();
  Move(x, y);
  Wait(2);
  if (!under()) return;
  plat::InjectMouseButton(button, true);
  Next();
  plat::InjectMouseButton(button, false);
  Wait(2);
}

bool TStoryPlayer::Click_On(const EntityPtr& e, int button) {
  int x, y;
  Centre(e->Tile, x, y);
  static const int lift[] = {20, 30, 10, 40};
  bool aimed = false;
  Aim_Click(
      x, y - lift[aim_++ % 4], [e, &aimed] { return aimed = HL_Entity == e; }, button);
  return aimed;
}

// ---------------------------------------------------------------- looking

void TStoryPlayer::Look_At(const std::vector<EntityPtr>& unknown) {
  if (unknown.empty()) return;
  const int x = hand_.X, y = hand_.Y;
  Release();
  for (const EntityPtr& e : unknown) {
    // Told meanwhile (it struck, or another look showed its kind), or fallen.
    if (Sides.Side(e) != TSides::Unknown || !Standing(*e)) continue;
    Sides.Looked(e);
    // Where the figure stands over its cell, as Click_On aims.
    for (const int lift : {20, 30, 10}) {
      int cx, cy;
      Centre(e->Tile, cx, cy);
      plat::InjectMouseMove(cx, cy - lift);
      Wait(2);
      if (HL_Entity == e || Sides.Side(e) != TSides::Unknown) break;
    }
  }
  // The hand back where it was: a walk holds on from there.
  if (x >= 0) {
    plat::InjectMouseMove(x, y);
    Next();
  }
}

bool TStoryPlayer::Click_Cell(int cell) {
  for (int tries = 0; tries < 8; ++tries) {
    int x, y;
    Centre(cell, x, y);
    // Above the middle first, then about it: what stands in front may hide either.
    static const int dx[] = {0, -8, 8, 0, 0, -14, 14, 0}, dy[] = {-8, -18, -18, -28, 4, -4, -4, 10};
    const int k = aim_++ % 8;
    Release();
    Move(x + dx[k], y + dy[k]);
    Wait(2);
    if (HL_Tile != cell) continue;
    plat::InjectMouseButton(1, true);
    Next();
    plat::InjectMouseButton(1, false);
    Wait(2);
    return true;
  }
  return false;
}

}  // namespace qtest
