#include <gtest/gtest.h>

#include "platform/input.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ResetInput(); }
  void TearDown() override { plat::ResetInput(); }
};

TEST_F(InputTest, TypedCharactersComeOneAtATimeInOrder) {
  for (int c : {int('a'), 13, 0x20AC}) plat::InjectChar(c);
  plat::InjectChar(0);  // not a character
  EXPECT_EQ(plat::GetChar(), 'a');
  EXPECT_EQ(plat::GetChar(), 13);
  EXPECT_EQ(plat::GetChar(), 0x20AC);
  EXPECT_EQ(plat::GetChar(), 0);
}

TEST_F(InputTest, CharacterQueueIsBounded) {
  for (int i = 0; i < 100000; ++i) plat::InjectChar('x');
  int n = 0;
  while (plat::GetChar()) ++n;
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 100000);
}

TEST_F(InputTest, KeysHeldAndHitByVirtualKeyCode) {
  plat::InjectKey(plat::VK_F1, true);
  plat::InjectKey(plat::VK_F1, true);  // still held: not a second press
  EXPECT_EQ(plat::KeyDown(0x70), 1);
  EXPECT_EQ(plat::KeyHit(0x70), 1);
  EXPECT_EQ(plat::KeyHit(0x70), 0);
  plat::InjectKey(plat::VK_F1, false);
  EXPECT_EQ(plat::KeyDown(0x70), 0);
  for (int bad : {0, -1, 256, 100000}) {
    plat::InjectKey(bad, true);
    EXPECT_EQ(plat::KeyDown(bad), 0);
    EXPECT_EQ(plat::KeyHit(bad), 0);
  }
}

TEST_F(InputTest, FlushKeysForgetsHeldKeysAndTypedCharacters) {
  plat::InjectKey(plat::VK_SPACE, true);
  plat::InjectChar('q');
  plat::FlushKeys();
  EXPECT_EQ(plat::KeyDown(plat::VK_SPACE), 0);
  EXPECT_EQ(plat::KeyHit(plat::VK_SPACE), 0);
  EXPECT_EQ(plat::GetChar(), 0);
}

TEST_F(InputTest, MouseButtonsWheelAndFlush) {
  plat::InjectMouseMove(799, 599);
  plat::InjectMouseButton(2, true);
  plat::InjectWheel(3);
  plat::InjectWheel(-1);
  EXPECT_EQ(plat::MouseX(), 799);
  EXPECT_EQ(plat::MouseY(), 599);
  EXPECT_EQ(plat::MouseZ(), 2);
  EXPECT_EQ(plat::MouseDown(2), 1);
  EXPECT_EQ(plat::MouseDown(1), 0);
  EXPECT_EQ(plat::MouseHit(2), 1);
  EXPECT_EQ(plat::MouseDown(4), 0);
  plat::InjectMouseButton(3, true);
  plat::FlushMouse();
  EXPECT_EQ(plat::MouseDown(3), 0);
  EXPECT_EQ(plat::MouseHit(3), 0);
  EXPECT_EQ(plat::MouseX(), 799);  // the pointer stays where it is
}

TEST_F(InputTest, CloseRequestStaysUntilReset) {
  EXPECT_FALSE(plat::AppTerminate());
  plat::InjectQuit();
  EXPECT_TRUE(plat::AppTerminate());
  EXPECT_TRUE(plat::AppTerminate());
  plat::PollSystem();  // no video: nothing to read, nothing lost
  EXPECT_TRUE(plat::AppTerminate());
}

}  // namespace
