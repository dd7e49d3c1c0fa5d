// 2,000 alpha-blended 52 x 52 sprites into the 800 x 600 offscreen frame: about
// the number of tiles the isometric view draws each frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/graphics.h"

namespace {

// A diamond tile: opaque inside, a soft rim, transparent corners.
plat::ImagePtr Sprite() {
  auto p = plat::CreatePixmap(52, 52);
  for (int y = 0; y < 52; ++y)
    for (int x = 0; x < 52; ++x) {
      float d = std::fabs(x - 25.5f) + std::fabs(y - 25.5f);
      int a = d < 22 ? 255 : (d < 26 ? int((26 - d) * 60) : 0);
      p->WritePixel(x, y, uint32_t(a) << 24 | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 90u);
    }
  return plat::LoadImage(p);
}

// state.range(0): 1 tints every sprite, as the lit map layers do.
void BM_DrawSprites(benchmark::State& state) {
  plat::UseOffscreen(true);
  plat::ResetGraphics();
  if (!plat::Graphics(800, 600)) {
    state.SkipWithError("no offscreen surface");
    return;
  }
  plat::ImagePtr img = Sprite();
  float xs[2000], ys[2000];
  for (int i = 0; i < 2000; ++i) {
    xs[i] = float((i * 37) % 800 - 26);
    ys[i] = float((i * 53) % 600 - 26);
  }
  plat::DrawImage(img, 0, 0);  // the texture is made outside the timing
  if (state.range(0)) plat::SetColor(200, 180, 150);
  for (auto _ : state) {
    plat::Cls();
    for (int i = 0; i < 2000; ++i) plat::DrawImage(img, xs[i], ys[i]);
  }
  state.SetItemsProcessed(state.iterations() * 2000);
  plat::ResetGraphics();
}
BENCHMARK(BM_DrawSprites)
    ->ArgName("tinted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
