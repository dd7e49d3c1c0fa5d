// The real program in a running game: the statistics key pops the window up and
// shows its page, F1 shows the playing tips in a message box that answers a click
// on "Next Tip" and the key "e"; checked on screenshots and the audio log.
#include <filesystem>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "ui_fixture.h"

namespace ui_run_test {

namespace {


class UiRun : public ::testing::Test {
 protected:
  // The folders are made with the suite, not with the program: a second pass of the
  // suite (--gtest_repeat) needs them again after the first pass removed them.
  static void SetUpTestSuite() {
    work_ = new qtest::TempDir;
    home_ = new qtest::TempDir;
    qtest::MakePlayFolder(work_->Path());
    // Past the launcher; the game runs from about frame 25.
    qtest::WriteTextFile(work_->Path() + "/run.txt",
                         "1 move 165 400\n2 down 1\n3 up 1\n"
                         "29 move 560 430\n"
                         "40 shot before\n"
                         "40 char s\n43 shot outline\n49 shot outline9\n51 shot page\n"
                         "60 char s\n"
                         "64 key 0x70\n66 keyup 0x70\n70 shot tip1\n"
                         "71 move 300 370\n72 down 1\n73 up 1\n76 shot tip2\n"
                         "78 char e\n82 shot closed\n");
    run_ = qtest::RunCommand(
        "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
        "QUENDRAL_SEED=1 QUENDRAL_FRAMES=85 QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" +
            qtest::ShellQuote(home_->Path()) +
            " QUENDRAL_SHOTS=shots QUENDRAL_AUDIO_LOG=audio.txt " +
            qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
        work_->Path());
  }
  static void TearDownTestSuite() {
    delete work_;
    delete home_;
    work_ = home_ = nullptr;
  }
  static plat::PixmapPtr Shot(const std::string& name) {
    return plat::LoadPixmap(work_->Path() + "/shots/" + name + ".png");
  }
  static plat::PixmapPtr Art(const std::string& name) {
    return plat::LoadPixmap(qtest::BinaryDir() + "/content-gfx/" + name);
  }
  // How many of the art's opaque pixels, placed at (x, y), the shot shows unchanged,
  // sampling a grid that avoids the places the window writes on.
  static double Matching(const plat::PixmapPtr& shot, const plat::PixmapPtr& art, int x, int y,
                         int fromY, int toY) {
    int same = 0, all = 0;
    for (int j = fromY; j < toY && j < art->Height; j += 7)
      for (int i = 3; i < art->Width; i += 11) {
        const uint32_t a = art->ReadPixel(i, j);
        if ((a >> 24) != 255) continue;
        ++all;
        same += (shot->ReadPixel(x + i, y + j) & 0xFFFFFF) == (a & 0xFFFFFF);
      }
    return all ? double(same) / all : 0;
  }
  static inline qtest::TempDir* work_ = nullptr;
  static inline qtest::TempDir* home_ = nullptr;
  static inline qtest::TRun run_;
};

TEST_F(UiRun, StatisticsKeyShowsTheOutlineThenThePage) {
  ASSERT_EQ(run_.Status, 0) << run_.Err;
  const auto before = Shot("before"), outline = Shot("outline"), page = Shot("page");
  const auto art = Art("Stats_Window.png");
  ASSERT_TRUE(before && outline && page && art);
  // The page's art at (15, 20) from the frames after the pop-up, not before.
  EXPECT_GT(Matching(page, art, 15, 20, 60, 180), 0.8);
  EXPECT_LT(Matching(outline, art, 15, 20, 60, 180), 0.3);
  EXPECT_LT(Matching(Shot("outline9"), art, 15, 20, 60, 180), 0.3);
  // The fourth outline frame (the pop-up begins in the key's own frame): a white
  // rectangle three steps out from the window's centre.
  const float w = float(art->Width - 1), h = float(art->Height - 1);
  const int top = int(20 + h / 2 - 3 * (h / 20)), left = int(15 + w / 2 - 3 * (w / 20));
  const int bottom = int(20 + h / 2 + 3 * (h / 20)), right = int(15 + w / 2 + 3 * (w / 20));
  // Lines at fractional places land on the pixel on either side.
  auto white = [&](int x, int y, int dx, int dy) {
    return (outline->ReadPixel(x, y) & 0xFFFFFF) == 0xFFFFFFu ||
           (outline->ReadPixel(x + dx, y + dy) & 0xFFFFFF) == 0xFFFFFFu;
  };
  EXPECT_TRUE(white(int(15 + w / 2), top, 0, 1));
  EXPECT_TRUE(white(int(15 + w / 2), bottom, 0, 1));
  EXPECT_TRUE(white(left, int(20 + h / 2), 1, 0));
  EXPECT_TRUE(white(right, int(20 + h / 2), 1, 0));
  EXPECT_FALSE(white(int(15 + w / 2), top - 3, 0, 1));  // not the fifth frame's
}

TEST_F(UiRun, TipsAnswerAClickAndTheirHotKey) {
  ASSERT_EQ(run_.Status, 0) << run_.Err;
  const auto tip1 = Shot("tip1"), tip2 = Shot("tip2"), closed = Shot("closed");
  const auto box = Art("msg_window.png");
  ASSERT_TRUE(tip1 && tip2 && closed && box);
  EXPECT_GT(Matching(tip1, box, 240, 190, 120, 160), 0.8);
  EXPECT_GT(Matching(tip2, box, 240, 190, 120, 160), 0.8);
  EXPECT_LT(Matching(closed, box, 240, 190, 120, 160), 0.3);
  // Same heading line, different bodies from the third line on.
  auto rows = [](const plat::PixmapPtr& p, int y0, int y1) {
    std::vector<uint32_t> out;
    for (int y = y0; y < y1; ++y)
      for (int x = 265; x < 530; ++x) out.push_back(p->ReadPixel(x, y));
    return out;
  };
  EXPECT_EQ(rows(tip1, 212, 226), rows(tip2, 212, 226));
  EXPECT_NE(rows(tip1, 242, 256), rows(tip2, 242, 256));
  const std::string audio = qtest::ReadTextFile(work_->Path() + "/audio.txt");
  EXPECT_NE(audio.find("SFX_Stats_Open"), std::string::npos) << audio;
  EXPECT_NE(audio.find("SFX_Key_Punch"), std::string::npos) << audio;
}

}  // namespace

}  // namespace ui_run_test
