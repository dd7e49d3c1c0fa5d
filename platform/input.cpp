#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>

#include "platform/gfx_internal.h"
#include "platform/graphics.h"

namespace plat {

namespace {

constexpr std::size_t kMaxQueuedChars = 256;

struct TInputState {
  std::array<bool, 256> Down{};  // what KeyDown reports
  std::array<bool, 256> Held{};  // what the keyboard holds, whatever a flush forgot
  std::array<int, 256> Hits{};
  std::deque<int> Chars;
  int X = 0, Y = 0, Z = 0;
  std::array<bool, 4> Button{};
  std::array<int, 4> ButtonHits{};
  std::array<int, 4> PressFrame{-1, -1, -1, -1};  // the frame (FlipCount) of the last press
  std::array<unsigned, 4> Presses{};  // presses since the reset, never asked away (wraps)
  bool Terminate = false;
  bool Devices = true;
};

TInputState& In() {
  static TInputState s;
  return s;
}

bool ValidKey(int vk) {
  return vk > 0 && vk < 256;
}
bool ValidButton(int b) {
  return b >= 1 && b <= 3;
}

// SDL key codes to the virtual-key numbering the game uses; 0 for keys it never reads.
int VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + int(k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + int(k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + int(k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 0x61 + int(k - SDLK_KP_1);
  switch (k) {
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_END:
      return VK_END;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_INSERT:
      return 0x2D;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_PAUSE:
      return 0x13;
    case SDLK_CAPSLOCK:
      return 0x14;
    case SDLK_KP_0:
      return 0x60;
    case SDLK_KP_MULTIPLY:
      return 0x6A;
    case SDLK_KP_PLUS:
      return 0x6B;
    case SDLK_KP_MINUS:
      return 0x6D;
    case SDLK_KP_PERIOD:
      return 0x6E;
    case SDLK_KP_DIVIDE:
      return 0x6F;
    case SDLK_LSHIFT:
      return VK_LSHIFT;
    case SDLK_RSHIFT:
      return VK_RSHIFT;
    case SDLK_LCTRL:
      return VK_LCONTROL;
    case SDLK_RCTRL:
      return VK_RCONTROL;
    case SDLK_LALT:
      return 0xA4;
    case SDLK_RALT:
      return 0xA5;
    case SDLK_SEMICOLON:
      return 0xBA;
    case SDLK_EQUALS:
      return 0xBB;
    case SDLK_COMMA:
      return 0xBC;
    case SDLK_MINUS:
      return 0xBD;
    case SDLK_PERIOD:
      return 0xBE;
    case SDLK_SLASH:
      return 0xBF;
    case SDLK_BACKQUOTE:
      return VK_TILDE;
    case SDLK_LEFTBRACKET:
      return 0xDB;
    case SDLK_BACKSLASH:
      return 0xDC;
    case SDLK_RIGHTBRACKET:
      return 0xDD;
    case SDLK_QUOTE:
      return 0xDE;
    default:
      return 0;
  }
}

// Keys that type a control character as well as going down, repeating while held.
int TypedControl(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

// SDL hands typed text over as UTF-8; the game reads one code point per call.
void QueueUtf8(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    int cp = 0, extra = 0;
    if (*p < 0x80)
      cp = *p;
    else if ((*p & 0xE0) == 0xC0)
      cp = *p & 0x1F, extra = 1;
    else if ((*p & 0xF0) == 0xE0)
      cp = *p & 0x0F, extra = 2;
    else if ((*p & 0xF8) == 0xF0)
      cp = *p & 0x07, extra = 3;
    else {
      ++p;
      continue;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (*p & 0x3F);
    }
    if (ok) InjectChar(cp);
  }
}

// The game works in the frame's pixels: a window of another size shows the frame
// letterboxed, and the pointer is mapped through the same rectangle.
void ToSurface(uint32_t windowId, int& x, int& y) {
  gfx::WindowToFrame(SDL_GetWindowFromID(windowId), x, y);
}

int SdlButton(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

int GetChar() {
  auto& s = In();
  if (s.Chars.empty()) return 0;
  int c = s.Chars.front();
  s.Chars.pop_front();
  return c;
}

int KeyDown(int vk) {
  return ValidKey(vk) && In().Down[std::size_t(vk)] ? 1 : 0;
}

int KeyHit(int vk) {
  if (!ValidKey(vk)) return 0;
  int n = In().Hits[std::size_t(vk)];
  In().Hits[std::size_t(vk)] = 0;
  return n;
}

// The keys that only change what a click or the view does, read for as long as held.
static bool Stays_Held(std::size_t vk) {
  return vk == VK_TAB || vk == VK_LSHIFT || vk == VK_RSHIFT || vk == VK_LCONTROL ||
         vk == VK_RCONTROL;
}

void FlushKeys() {
  FlushKeysBut(0);
}

void FlushKeysBut(int held) {
  auto& s = In();
  // Guard: a flush used to forget every held key until it was let go and pressed again,
  // so a held Tab, Shift or Ctrl dropped whenever some handler flushed: those stay held.
  // Every other key counts again only once pressed anew: the Space, letter or Escape that
  // closed a screen must not go on to pass a round or act on the map, and a held F1, F2
  // or F3 would show a tip, save or open the sheet on every frame. The key whose own
  // action flushes (Space passing a round) stays held, or holding it would wait for the
  // keyboard's repeat, which comes late or never.
  for (std::size_t vk = 0; vk < s.Down.size(); ++vk)
    if (!Stays_Held(vk) && !(int(vk) == held && s.Held[vk])) s.Down[vk] = false;
  s.Hits.fill(0);
  s.Chars.clear();
}

int MouseX() {
  return In().X;
}
int MouseY() {
  return In().Y;
}
int MouseZ() {
  return In().Z;
}

int MouseDown(int button) {
  return ValidButton(button) && In().Button[std::size_t(button)] ? 1 : 0;
}

int MouseHit(int button) {
  if (!ValidButton(button)) return 0;
  int n = In().ButtonHits[std::size_t(button)];
  In().ButtonHits[std::size_t(button)] = 0;
  return n;
}

bool MousePressedThisFrame(int button) {
  // Guard: asking used to take the press away, so a second reader of the same frame (a
  // scroll arrow read after the window's own test) missed the click it was given. Every
  // reader sees the press; only a flush forgets it.
  return ValidButton(button) && In().PressFrame[std::size_t(button)] == FlipCount();
}

unsigned MousePressCount(int button) {
  return ValidButton(button) ? In().Presses[std::size_t(button)] : 0u;
}

void FlushMouse() {
  auto& s = In();
  s.Button.fill(false);
  s.ButtonHits.fill(0);
  s.PressFrame.fill(-1);
}

bool AppTerminate() {
  return In().Terminate;
}

void PollSystem() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  auto& s = In();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        InjectQuit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) InjectQuit();
        break;
      default:
        break;
    }
    if (!s.Devices) continue;  // an input script stands in for the devices
    switch (e.type) {
      case SDL_KEYDOWN:
        // Guard: a held key's repeats type again but do not count as new presses; taken
        // as presses, a key held to close a window would open the next one and act on it.
        if (int vk = VirtualKey(e.key.keysym.sym)) {
          if (e.key.repeat)
            InjectKeyRepeat(vk);
          else
            InjectKey(vk, true);
        }
        if (int c = TypedControl(e.key.keysym.sym)) InjectChar(c);
        break;
      case SDL_KEYUP:
        if (int vk = VirtualKey(e.key.keysym.sym)) InjectKey(vk, false);
        break;
      case SDL_TEXTINPUT:
        QueueUtf8(e.text.text);
        break;
      case SDL_MOUSEMOTION: {
        int x = e.motion.x, y = e.motion.y;
        ToSurface(e.motion.windowID, x, y);
        InjectMouseMove(x, y);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int x = e.button.x, y = e.button.y;
        ToSurface(e.button.windowID, x, y);
        InjectMouseMove(x, y);
        if (int b = SdlButton(e.button.button)) InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL:
        InjectWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
      default:
        break;
    }
  }
}

void InjectKey(int vk, bool down) {
  if (!ValidKey(vk)) return;
  auto& s = In();
  auto i = std::size_t(vk);
  if (down && !s.Held[i]) ++s.Hits[i];
  s.Down[i] = down;
  s.Held[i] = down;
}

void InjectKeyRepeat(int /*vk*/) {
  // A repeat is no new press and brings back no key a flush forgot: what the game reads
  // must not hang on how fast, or whether, this keyboard repeats.
}

void InjectChar(int ch) {
  auto& s = In();
  // Guard: while nothing reads the queue (a long modal wait) it must not grow without end.
  if (ch <= 0 || s.Chars.size() >= kMaxQueuedChars) return;
  s.Chars.push_back(ch);
}

void InjectMouseMove(int x, int y) {
  In().X = x;
  In().Y = y;
}

void InjectMouseButton(int button, bool down) {
  if (!ValidButton(button)) return;
  auto& s = In();
  auto i = std::size_t(button);
  if (down && !s.Button[i]) {
    ++s.ButtonHits[i];
    ++s.Presses[i];
    s.PressFrame[i] = FlipCount();
  }
  s.Button[i] = down;
}

void InjectWheel(int delta) {
  // Guard: a script (or a long session of scrolling) could add past the range of
  // int; the position sums in 64 bits and stops at the ends.
  const int64_t z = int64_t(In().Z) + delta;
  In().Z =
      int(std::clamp<int64_t>(z, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void InjectQuit() {
  In().Terminate = true;
}

void UseDeviceInput(bool on) {
  In().Devices = on;
}

void ResetInput() {
  const bool devices = In().Devices;
  // The press counts run on: a reader's remembered count must never match a new press.
  const auto presses = In().Presses;
  In() = TInputState{};
  In().Devices = devices;
  In().Presses = presses;
}

}  // namespace plat
