// Recording keeps every drawing call with its state and draws nothing; a replay
// draws the same pixels as the calls made directly.
#include "graphics_fixture.h"

namespace graphics_record_test {

using namespace gtest_gfx;

namespace {

class RecordTest : public GfxTest {};

// Leaves the viewport at the full frame, the blend at ALPHABLEND and alpha at 1, but the colours
// stay changed, so the test resets the state between passes.
void Some_Drawing(const plat::ImagePtr& img) {
  plat::SetClsColor(10, 20, 30);
  plat::Cls();
  plat::SetColor(200, 100, 50);
  plat::SetAlpha(0.5f);
  plat::DrawImage(img, 100, 100, 1);
  plat::SetBlend(plat::LIGHTBLEND);
  plat::DrawRect(300, 300, 20, 10);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(1);
  // The line spans x 0 to 799 but the viewport only 52 to 151, so a replay that lost the viewport
  // would colour extra pixels.
  plat::SetViewport(52, 52, 100, 100);
  plat::DrawLine(0, 60, 799, 60);
  plat::Plot(60, 70);
  plat::SetViewport(0, 0, 800, 600);
}

TEST_F(RecordTest, RecordsWithStateAndReplaysTheSamePixels) {
  auto strip = plat::CreatePixmap(8, 4);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 4; ++y) strip->WritePixel(x, y, x < 4 ? Argb(255, 0, 0) : Argb(0, 255, 0));
  // Two 4 x 4 cells: frame 0 is red, frame 1, the one drawn, is green.
  auto img = plat::LoadAnimImage(strip, 4, 4, 0, 2);
  Some_Drawing(img);
  auto direct = plat::GrabPixmap(0, 0, 800, 600);

  // Wipes the direct picture, so black at (101, 101) later shows that neither the Cls nor the
  // image reached the surface.
  Fill(0, 0, 0);
  plat::ResetDrawState();
  plat::StartRecording();
  EXPECT_TRUE(plat::IsRecording());
  Some_Drawing(img);
  auto calls = plat::StopRecording();
  EXPECT_FALSE(plat::IsRecording());
  EXPECT_EQ(At(101, 101), Argb(0, 0, 0)) << "nothing rasterised while recording";
  // Cls, image, rectangle, line and plot; the Set calls add no entries and show up as fields of
  // the draws after them.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[1].Kind, plat::TDrawCall::IMAGE);
  EXPECT_EQ(calls[1].Frame, 1);
  EXPECT_EQ(calls[1].R, 200);
  EXPECT_FLOAT_EQ(calls[1].Alpha, 0.5f);
  EXPECT_EQ(calls[2].Blend, plat::LIGHTBLEND);
  EXPECT_EQ(calls[3].Kind, plat::TDrawCall::LINE);
  EXPECT_EQ(calls[3].VX, 52);
  EXPECT_EQ(calls[3].VW, 100);
  EXPECT_EQ(calls[0].VW, -1) << "the whole surface";

  plat::ResetDrawState();
  plat::ReplayDrawCalls(calls);
  auto replayed = plat::GrabPixmap(0, 0, 800, 600);
  EXPECT_EQ(replayed->Pixels, direct->Pixels);
}

}  // namespace

}  // namespace graphics_record_test
