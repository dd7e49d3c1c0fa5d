// The pointer's per-frame update with every window open (the longest focus walk)
// and the message log taking a long wrapped message.
#include <benchmark/benchmark.h>

#include "items/container_window.h"
#include "items/inventory_window.h"
#include "items/mixer.h"
#include "items/paperdoll.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/spell_selector.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "world/geometry.h"

namespace {

// The windows are made once, before timing, and stay open throughout; the globals are let go at
// the end so that later benchmarks do not inherit them.
void BM_UpdatePointer(benchmark::State& state) {
  Pointer = std::make_shared<TPointer>();
  MouseMap = plat::LoadPixmap(std::string(QUENDRAL_BINARY_DIR) + "/content-gfx/iso_mousemap.png");
  TInventory::Create();
  TPaperdoll::Create(15, 20);
  TStats::Create();
  GUI_Container = std::make_shared<TContainer>();
  GUI_Spell = std::make_shared<TSpell_Selector>();
  GUI_Mixer = std::make_shared<TMixer>();
  int x = 0;
  for (auto _ : state) {
    // A new position each pass, within 800 x 600: pass 100 gives (100, 100), pass 900 gives (100,
    // 300).
    plat::InjectMouseMove(x % 800, (x * 7) % 600);
    Pointer->UpdatePointer();
    benchmark::DoNotOptimize(Pointer->Tile);
    ++x;
  }
  Reset_Windows();
  Pointer.reset();
  MouseMap.reset();
}
BENCHMARK(BM_UpdatePointer);

void BM_AddMessage(benchmark::State& state) {
  GameFont = plat::LoadImageFont(std::string(QUENDRAL_BINARY_DIR) + "/fonts/f1.ttf", 12);
  std::string text;
  // 60 words of 6 or 7 characters with their spaces, 410 in all.
  for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
  // The log is not emptied between passes, so each message joins those already there;
  // Reset_Messages runs only after the timing.
  for (auto _ : state) Add_Message(text, MSG_WHITE);
  Reset_Messages();
  GameFont.reset();
}
BENCHMARK(BM_AddMessage);

}  // namespace
