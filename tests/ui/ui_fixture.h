// A headless screen, silent audio with its play log, the generated pictures and
// sounds, the game's text face and a fresh pointer, log and window set for the
// tests of the pointer, the log, the message box, the slider and the windows.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "support/test_support.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/render.h"
#include "world/geometry.h"

namespace uitest {

inline int Red(uint32_t p) {
  return int(p >> 16 & 255);
}
inline int Green(uint32_t p) {
  return int(p >> 8 & 255);
}
inline int Blue(uint32_t p) {
  return int(p & 255);
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::Start_Headless_Game());
    GameFont = plat::LoadImageFont(qtest::BinaryDir() + "/fonts/f1.ttf", 12);
    ASSERT_TRUE(GameFont);
    TPointer::Create();
    Reset_Windows();
    Reset_Messages();
    HL_Tile = 0;
    Player.reset();
    Global_Map_HandleX = Global_Map_HandleY = 0;
  }
  void TearDown() override {
    Reset_Windows();
    Reset_Messages();
    Player.reset();
    Pointer.reset();
    GameFont.reset();
    plat::Harness_Reset();
    plat::ResetInput();
    plat::ResetGraphics();
  }

  // Drives the following frames from an input script, counted from 0 again; the
  // frame limit ends a loop that never returns with a quit request.
  static void Script(const std::string& text, int maxFrames = 200) {
    std::string error;
    ASSERT_TRUE(qtest::Drive_Script(text, maxFrames, &error)) << error;
  }

  // How many sounds whose file name contains `part` were started.
  static int Played(const std::string& part) {
    int n = 0;
    for (const plat::TAudioLogEntry& e : plat::AudioLog())
      if (e.Name.find(part) != std::string::npos) ++n;
    return n;
  }

  static uint32_t At(int x, int y) { return plat::GrabPixmap(x, y, 1, 1)->Pixels[0]; }
  static uint32_t Shown(int x, int y) { return plat::GrabFrame()->ReadPixel(x, y); }
};

}  // namespace uitest
