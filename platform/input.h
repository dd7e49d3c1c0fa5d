// Polled input: keys by virtual-key code, typed characters, mouse in 800 x 600
// coordinates. Events come from the devices or from an input script.
#pragma once
#include <string>

namespace plat {

enum {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_DELETE = 0x2E,
  VK_F1 = 0x70,
  VK_F2,
  VK_F3,
  VK_F4,
  VK_F5,
  VK_F6,
  VK_F7,
  VK_F8,
  VK_F9,
  VK_F10,
  VK_F11,
  VK_F12,
  VK_LSHIFT = 0xA0,
  VK_RSHIFT = 0xA1,
  VK_LCONTROL = 0xA2,
  VK_RCONTROL = 0xA3,
  VK_TILDE = 192
};

int GetChar();        // next typed character, 0 when none
int KeyDown(int vk);  // 1 while held
int KeyHit(int vk);   // presses since last asked
// Forgets presses, typed characters and held keys but Tab, Shift and Ctrl; a forgotten key
// counts again once pressed anew.
void FlushKeys();
// The same, but the key `held` stays down while the keyboard still holds it: the flush
// after a held key's own action (Space passing a round) does not end the hold.
void FlushKeysBut(int held);
int MouseX();
int MouseY();
int MouseZ();               // wheel position
int MouseDown(int button);  // 1 left, 2 right, 3 middle
int MouseHit(int button);  // presses since last asked
// A press came in this frame (since the last Flip) and no FlushMouse has forgotten it.
// Asking takes nothing away: every reader of the frame sees the same press. One that no
// reader took in its own frame never counts later (a click on a screen that was not
// listening).
bool MousePressedThisFrame(int button);
// Presses of the button since start (a reset does not restart the count); a reader that
// must take each press once remembers the count it took.
unsigned MousePressCount(int button);
// Forgets the held buttons and their presses, this frame's included: the one step that
// consumes a click.
void FlushMouse();
bool AppTerminate();  // the window was asked to close
void PollSystem();    // reads pending device events (Flip calls it)

// Seams for tests and the input script.
void InjectKey(int vk, bool down);
// The keyboard's repeat of a held key: not a new press, and it changes no key state.
void InjectKeyRepeat(int vk);
void InjectChar(int ch);
void InjectMouseMove(int x, int y);
void InjectMouseButton(int button, bool down);
void InjectWheel(int delta);
void InjectQuit();
// Off while an input script drives the program: device events are then dropped
// (a window close still counts).
void UseDeviceInput(bool on);
// Forgets every key, button, typed character, the pointer and the close request.
void ResetInput();

}  // namespace plat
