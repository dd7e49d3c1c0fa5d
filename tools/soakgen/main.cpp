// soakgen FRAMES SEED [--from-menu]: prints an input script of FRAMES frames of random
// play for the soak run (docs/input-script.md). The same seed always gives the same
// script: it draws from the game's own generator, seeded once. With --from-menu the
// script begins as a player does without the fast launch: it skips the intro, picks
// New Game in the main menu and takes the first pre-made character in the editor.
//
// The play is what a restless player does: clicks and right clicks on the map, clicks
// on the panels and buttons, the command keys, drags, the wheel and typed text, with a
// few frames between actions so that animations and windows get to answer.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system.h"

namespace {

struct TOut {
  std::vector<std::pair<int, std::string>> Lines;
  void Add(int frame, const std::string& text) { Lines.emplace_back(frame, text); }
};

// The main menu's Quit row: a click there ends the program, and with it the soak, so
// the player never clicks it (every other exit asks first, or is the menu's). The menu
// picks its row by the pointer's height alone, strictly between 480 and 515, so the row
// runs the whole width of the screen; the script cannot know whether the menu is up.
bool On_Quit_Row(int y) { return y > 480 && y < 515; }

void Click(TOut& o, int f, int x, int y, int button) {
  if (On_Quit_Row(y)) y -= 50;
  o.Add(f, "move " + std::to_string(x) + " " + std::to_string(y));
  o.Add(f, "down " + std::to_string(button));
  o.Add(f + 1, "up " + std::to_string(button));
}

// Letters and digits the command table answers, typed; keys held for a frame.
const char* const kTyped = "iesmwtcjxrlqbnopkaz123456789";
const int kHeld[] = {32, 9, 0x70, 0x71, 0x72, 0xA0, 0xA2, 27};

int Emit(TOut& o, int f) {
  const int pick = plat::Rand(1, 100);
  if (pick <= 38) {  // walk, act or attack on the world view
    Click(o, f, plat::Rand(5, 565), plat::Rand(5, 443), 1);
    return 2;
  }
  if (pick <= 46) {  // cast at a place on the world view
    Click(o, f, plat::Rand(5, 565), plat::Rand(5, 443), 2);
    return 2;
  }
  if (pick <= 60) {  // the panels: the right column and the bottom bar, and any open window
    if (plat::Rand(1, 2) == 1)
      Click(o, f, plat::Rand(570, 797), plat::Rand(2, 597), 1);
    else
      Click(o, f, plat::Rand(2, 797), plat::Rand(448, 597), plat::Rand(1, 4) == 1 ? 2 : 1);
    return 2;
  }
  if (pick <= 70) {  // a typed command
    const std::string c(1, kTyped[plat::Rand(0, int(std::string(kTyped).size()) - 1)]);
    o.Add(f, "char " + c);
    return 1;
  }
  if (pick <= 78) {  // a held key, Shift and Ctrl with a click
    const int vk = kHeld[plat::Rand(0, int(std::size(kHeld)) - 1)];
    o.Add(f, "key " + std::to_string(vk));
    if (vk == 0xA0 || vk == 0xA2) Click(o, f, plat::Rand(5, 565), plat::Rand(5, 443), 1);
    if (vk == 27) o.Add(f, "char 27");
    o.Add(f + 1, "keyup " + std::to_string(vk));
    return 2;
  }
  if (pick <= 86) {  // a drag: windows, items, sliders
    int x = plat::Rand(5, 795), y = plat::Rand(5, 595);
    if (On_Quit_Row(y)) y -= 50;
    o.Add(f, "move " + std::to_string(x) + " " + std::to_string(y));
    o.Add(f, "down 1");
    const int steps = plat::Rand(2, 6);
    for (int s = 1; s <= steps; ++s) {
      x = std::clamp(x + plat::Rand(-60, 60), 0, 799);
      y = std::clamp(y + plat::Rand(-60, 60), 0, 599);
      if (On_Quit_Row(y)) y -= 50;
      o.Add(f + s, "move " + std::to_string(x) + " " + std::to_string(y));
    }
    o.Add(f + steps + 1, "up 1");
    return steps + 2;
  }
  if (pick <= 90) {  // the wheel
    o.Add(f,
          "wheel " + std::to_string(plat::Rand(1, 2) == 1 ? -plat::Rand(1, 3) : plat::Rand(1, 3)));
    return 1;
  }
  if (pick <= 95) {  // typed text, as into a name or the console, sometimes ended by Enter
    const int n = plat::Rand(1, 6);
    for (int i = 0; i < n; ++i) {
      const int code = plat::Rand(1, 10) == 1 ? 8 : plat::Rand(32, 122);
      o.Add(f + i, "char " + std::to_string(code));
    }
    if (plat::Rand(1, 3) == 1) o.Add(f + n, "char 13");
    return n + 1;
  }
  o.Add(f, "move " + std::to_string(plat::Rand(0, 799)) + " " + std::to_string(plat::Rand(0, 599)));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool fromMenu = argc == 4 && std::string(argv[3]) == "--from-menu";
  if (argc != 3 && !fromMenu) {
    std::fprintf(stderr, "usage: soakgen FRAMES SEED [--from-menu]\n");
    return 2;
  }
  char* end = nullptr;
  const long frames = std::strtol(argv[1], &end, 10);
  const long least = fromMenu ? 420 : 40;
  if (*end || frames < least || frames > 10'000'000) {
    std::fprintf(stderr, "soakgen: FRAMES must be a number from %ld to 10000000\n", least);
    return 2;
  }
  const unsigned long seed = std::strtoul(argv[2], &end, 10);
  if (*end) {
    std::fprintf(stderr, "soakgen: SEED must be a number\n");
    return 2;
  }
  plat::SeedRnd(static_cast<uint32_t>(seed));

  TOut o;
  // The launcher's play button, as every headless run starts.
  o.Add(1, "move 165 400");
  o.Add(2, "down 1");
  o.Add(3, "up 1");
  int first = 30;
  if (fromMenu) {
    o.Add(20, "key 27");  // the intro
    o.Add(21, "keyup 27");
    Click(o, 60, 10, 380, 1);  // New Game; the editor opens some 255 frames later
    o.Add(340, "key " + std::to_string(0x70));  // F1: the first pre-made character
    o.Add(341, "keyup " + std::to_string(0x70));
    first = 400;
  }
  // The last frames are left quiet so that a modal loop opened near the end still
  // sees the run's frame limit rather than a half-given click.
  for (int f = first; f < frames - 10;) f += Emit(o, f) + plat::Rand(1, 5);

  std::printf("# soakgen %ld %lu\n", frames, seed);
  for (const auto& [frame, text] : o.Lines)
    if (frame < frames) std::printf("%d %s\n", frame, text.c_str());
  return 0;
}
