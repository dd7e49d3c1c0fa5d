#include "platform/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace input_test {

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

// After a flush nothing typed or pressed is left to act on. A key that acts when it
// is pressed (closing or opening a screen, a shortcut, typing) counts again only once
// pressed anew; the keys that only change what the pointer does for as long as they are
// held (Tab shows the picked cell, Left Ctrl makes the left button the right one, Left
// Shift forces an attack) stay held, or a flush in the middle of a click would drop them.
TEST_F(InputTest, FlushKeysForgetsPressesAndTypedCharactersAndHeldKeysButTheHeldOnes) {
  struct Case {
    int vk;
    bool held_after;
  } cases[] = {{0x09, true},   // Tab
               {0xA2, true},   // Left Ctrl
               {0xA0, true},   // Left Shift
               {0xA1, true},   // Right Shift
               {0x20, false},  // Space closed a sheet: pressed again to pass a round
               {0x1B, false},  // Escape closes the windows
               {0x0D, false},  // Enter confirms
               {0x70, false},  // F1 shows a tip
               {0x71, false},  // F2 saves
               {0x72, false},  // F3 opens the shortcut sheet
               {0x7B, false},  // F12 toggles the help: one press, one toggle
               {0x4B, false}};  // K, a letter
  for (const Case& c : cases) {
    plat::InjectKey(c.vk, true);
    plat::InjectChar('q');
    plat::FlushKeys();
    EXPECT_EQ(plat::KeyDown(c.vk), c.held_after ? 1 : 0) << c.vk;
    EXPECT_EQ(plat::KeyHit(c.vk), 0) << c.vk;
    EXPECT_EQ(plat::GetChar(), 0) << c.vk;
    plat::InjectKey(c.vk, false);
  }
}

// A key forgotten by a flush counts again only once pressed anew: the keyboard's repeat
// brings none back. The flush that spares a key keeps it while it is held, and brings it
// back neither once let go nor once an earlier flush forgot it.
TEST_F(InputTest, AFlushedKeyComesBackOnlyPressedAnew) {
  struct Case {
    int vk;
    bool spared;         // flushed by FlushKeysBut(vk)
    bool flushed_first;  // an earlier FlushKeys forgot it while held
    bool down_after;
  } cases[] = {{plat::VK_SPACE, false, false, false}, {plat::VK_ESCAPE, false, false, false},
               {plat::VK_F2, false, false, false},    {'J', false, false, false},
               {plat::VK_SPACE, true, false, true},   {plat::VK_SPACE, true, true, false},
               {'J', true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vk << (c.spared ? " spared" : "")
                                    << (c.flushed_first ? " flushed first" : ""));
    plat::ResetInput();
    plat::InjectKey(c.vk, true);
    plat::InjectKey(plat::VK_ESCAPE == c.vk ? 'J' : plat::VK_ESCAPE, true);
    plat::InjectChar('q');
    if (c.flushed_first) plat::FlushKeys();
    if (c.spared)
      plat::FlushKeysBut(c.vk);
    else
      plat::FlushKeys();
    EXPECT_EQ(plat::KeyDown(c.vk), c.down_after ? 1 : 0);
    EXPECT_EQ(plat::KeyDown(plat::VK_ESCAPE == c.vk ? 'J' : plat::VK_ESCAPE), 0);  // not spared
    EXPECT_EQ(plat::KeyHit(c.vk), 0);
    EXPECT_EQ(plat::GetChar(), 0);
    for (int frame = 0; frame < 40; ++frame) plat::InjectKeyRepeat(c.vk);
    EXPECT_EQ(plat::KeyDown(c.vk), c.down_after ? 1 : 0);  // a repeat changes nothing
    EXPECT_EQ(plat::KeyHit(c.vk), 0);                      // and is not a new press
    plat::InjectKey(c.vk, false);
    if (c.spared) {
      plat::FlushKeysBut(c.vk);  // let go: nothing to keep
      EXPECT_EQ(plat::KeyDown(c.vk), 0);
    }
    plat::InjectKey(c.vk, true);  // pressed anew
    EXPECT_EQ(plat::KeyDown(c.vk), 1);
  }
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

// A press of the frame is there for every reader that asks; only a flush forgets it.
// Its count runs on across a reset, so a count a reader remembers is never a new press's.
TEST_F(InputTest, APressOfTheFrameStaysForEveryReaderUntilFlushed) {
  const unsigned before = plat::MousePressCount(1);
  plat::InjectMouseButton(1, true);
  plat::InjectMouseButton(1, false);
  for (int reader = 0; reader < 3; ++reader) EXPECT_TRUE(plat::MousePressedThisFrame(1));
  EXPECT_FALSE(plat::MousePressedThisFrame(2));
  EXPECT_EQ(plat::MousePressCount(1), before + 1);
  plat::FlushMouse();
  EXPECT_FALSE(plat::MousePressedThisFrame(1));
  EXPECT_EQ(plat::MousePressCount(1), before + 1);
  plat::InjectMouseButton(1, true);
  plat::ResetInput();
  EXPECT_FALSE(plat::MousePressedThisFrame(1));
  EXPECT_EQ(plat::MousePressCount(1), before + 2);
}

TEST_F(InputTest, CloseRequestStaysUntilReset) {
  EXPECT_FALSE(plat::AppTerminate());
  plat::InjectQuit();
  EXPECT_TRUE(plat::AppTerminate());
  EXPECT_TRUE(plat::AppTerminate());
  plat::PollSystem();  // no video: nothing to read, nothing lost
  EXPECT_TRUE(plat::AppTerminate());
}

// Device events as SDL delivers them, on the dummy video driver (no display needed).
class DeviceEvents : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    plat::PollSystem();  // whatever start-up queued
    plat::ResetInput();
  }
  void TearDown() override {
    plat::UseDeviceInput(true);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    InputTest::TearDown();
  }
  static void Key(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
};

TEST_F(DeviceEvents, KeysArriveAsVirtualKeyCodes) {
  const std::pair<SDL_Keycode, int> keys[] = {
      {SDLK_F1, 0x70},     {SDLK_F5, 0x74},    {SDLK_F12, 0x7B},      {SDLK_TAB, 9},
      {SDLK_RETURN, 13},   {SDLK_ESCAPE, 27},  {SDLK_SPACE, 32},      {SDLK_LSHIFT, 0xA0},
      {SDLK_RSHIFT, 0xA1}, {SDLK_LCTRL, 0xA2}, {SDLK_BACKQUOTE, 192}, {SDLK_k, 0x4B},
      {SDLK_a, 0x41},      {SDLK_0, 0x30},     {SDLK_9, 0x39},        {SDLK_LEFT, 0x25}};
  for (auto [sdl, vk] : keys) {
    SCOPED_TRACE(vk);
    Key(sdl, true);
    plat::PollSystem();
    EXPECT_EQ(plat::KeyDown(vk), 1);
    Key(sdl, false);
    plat::PollSystem();
    EXPECT_EQ(plat::KeyDown(vk), 0);
  }
}

TEST_F(DeviceEvents, TypingAndControlCharacters) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "a\xC3\xA9");  // "a", e acute
  Push(text);
  Key(SDLK_RETURN, true);
  Key(SDLK_RETURN, true, true);  // held: types again, is not a new press
  Key(SDLK_BACKSPACE, true);
  plat::PollSystem();
  EXPECT_EQ(plat::GetChar(), 'a');
  EXPECT_EQ(plat::GetChar(), 0xE9);
  EXPECT_EQ(plat::GetChar(), 13);
  EXPECT_EQ(plat::GetChar(), 13);
  EXPECT_EQ(plat::GetChar(), 8);
  EXPECT_EQ(plat::KeyHit(plat::VK_RETURN), 1);
  // After a flush a held key's repeats do not bring it back.
  plat::FlushKeys();
  Key(SDLK_ESCAPE, true, true);
  plat::PollSystem();
  EXPECT_EQ(plat::KeyDown(plat::VK_ESCAPE), 0);
}

// The keyboard's repeats bring back no key a flush forgot, Space no more than another:
// the Space that closed a screen must be pressed again. Pressed anew it is down, and the
// flush that spares it keeps it down through its repeats.
TEST_F(DeviceEvents, RepeatsBringBackNoFlushedKey) {
  Key(SDLK_SPACE, true);
  plat::PollSystem();
  plat::FlushKeys();
  EXPECT_EQ(plat::KeyDown(plat::VK_SPACE), 0);
  Key(SDLK_SPACE, true, true);
  plat::PollSystem();
  EXPECT_EQ(plat::KeyDown(plat::VK_SPACE), 0);
  EXPECT_EQ(plat::KeyHit(plat::VK_SPACE), 0);  // a repeat is not a press
  Key(SDLK_SPACE, false);
  Key(SDLK_SPACE, true);
  plat::PollSystem();
  EXPECT_EQ(plat::KeyDown(plat::VK_SPACE), 1);
  plat::FlushKeysBut(plat::VK_SPACE);
  Key(SDLK_SPACE, true, true);
  plat::PollSystem();
  EXPECT_EQ(plat::KeyDown(plat::VK_SPACE), 1);
  EXPECT_EQ(plat::KeyHit(plat::VK_SPACE), 0);
}

TEST_F(DeviceEvents, MouseWheelAndWindowClose) {
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_RIGHT;
  b.button.x = 30;
  b.button.y = 40;
  Push(b);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = -2;
  Push(w);
  plat::PollSystem();
  EXPECT_EQ(plat::MouseDown(2), 1);
  EXPECT_EQ(plat::MouseX(), 30);
  EXPECT_EQ(plat::MouseY(), 40);
  EXPECT_EQ(plat::MouseZ(), -2);
  b.type = SDL_MOUSEBUTTONUP;
  Push(b);
  plat::PollSystem();
  EXPECT_EQ(plat::MouseDown(2), 0);

  // An input script stands in for the devices; closing the window still counts.
  plat::UseDeviceInput(false);
  Key(SDLK_a, true);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  plat::PollSystem();
  EXPECT_EQ(plat::KeyDown('A'), 0);
  EXPECT_TRUE(plat::AppTerminate());
}

}  // namespace

}  // namespace input_test
