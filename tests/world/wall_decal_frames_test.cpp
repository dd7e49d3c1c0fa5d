// The wall-decal strip has 60 frames, and mapc hangs several kinds of piece on it:
// door jambs, solid rock, joined roofs and low front walls, beside the sconces and
// the writing that maps place by hand. Two kinds claiming one frame would draw a
// roof where a low wall should stand, so every frame belongs to at most one kind.
#include <gtest/gtest.h>

#include <string>

#include "tools/mapc/low_walls.h"
#include "tools/mapc/roof_pieces.h"
#include "tools/mapc/solid_rock.h"
#include "tools/mapc/wall_pieces.h"

namespace wall_decal_frames_test {

namespace {

TEST(WallDecalFrames, EachFrameServesOneKindOnlyAndAllFitTheStrip) {
  constexpr int kStripFrames = 60;
  for (int d = 1; d <= 255; ++d) {
    std::string kinds;
    int a = 0, b = 0;
    if (walls::Jamb_Of(d, a, b)) kinds += " jamb";
    if (solid_rock::Is_Rock(d)) kinds += " rock";
    if (roofs::Piece_Of(d, a, b)) kinds += " roof";
    if (low_walls::Low_Of(d, a, b)) kinds += " low-wall";
    if (d >= 15 && d <= 18) kinds += " sconce";
    if (d == 20) kinds += " writing";
    if (kinds.empty()) continue;
    EXPECT_LE(d, kStripFrames) << "decal " << d << " (" << kinds << ") lies past the strip";
    EXPECT_EQ(kinds.find(' ', 1), std::string::npos) << "decal " << d << " serves" << kinds;
  }
}

}  // namespace

}  // namespace wall_decal_frames_test
