/*
 * Runs the program from a script and a set of switches, so that a run can be repeated without
 * anyone at the keyboard. Switches come from environment variables or from a caller, and all of
 * them live in one shared state object next to the parsed script. Loading a script sorts its lines
 * into input events and captures, each list ordered by frame with a cursor that moves forward as
 * entries are used. Every flip then drives the work: captures of the frame just shown, the count,
 * the clock, and the input of the next frame through the Inject functions. Configuration has to be
 * stored before a script is loaded, since loading already applies the first events.
 */
#include "platform/harness.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/audio.h"
#include "platform/filesys.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/system.h"

namespace plat {

namespace {

enum class TVerb { Move, Down, Up, Wheel, Key, KeyUp, Char, Shot, State, Quit, Devices };

// The meaning of A and B depends on the verb: x and y for a move, otherwise A alone holds the
// button, wheel step, key code or character code. Name is filled just for captures and already
// carries its extension.
struct TScriptEvent {
  int Frame = 0;
  TVerb Verb = TVerb::Quit;
  int A = 0, B = 0;
  std::string Name;
};

struct THarnessState {
  bool ConfigRead = false;
  bool Initialised = false;
  THarnessConfig Config;
  std::vector<TScriptEvent> Input;  // by frame, in script order within a frame
  std::vector<TScriptEvent> Shots;  // screenshots and state reports, by frame
  std::function<std::string()> StateWriter;
  std::function<void(int)> FlipObserver;
  // Entries before these indexes are done. They are valid only while both lists stay sorted by
  // frame.
  std::size_t NextInput = 0, NextShot = 0;
  int Flips = 0;                // calls of Flip seen so far: the number of the frame being made
  std::map<int, int> HeldKeys;  // keys the script holds down, with the frame of their press
};

THarnessState& H() {
  static THarnessState h;
  return h;
}

constexpr std::size_t kMaxScriptBytes = 16u << 20;

// A whole number, decimal or 0x hex, optionally negative, within [lo, hi].
bool ParseNumber(const std::string& tok, int64_t lo, int64_t hi, int64_t& out) {
  // On any failure out keeps its old value, so callers can leave a default in place.
  if (tok.empty() || tok.size() > 20) return false;
  std::size_t i = 0;
  bool neg = false;
  if (tok[0] == '-') {
    neg = true;
    i = 1;
  }
  int base = 10;
  // At least one digit must follow the prefix: a bare "0x" is read as decimal and fails at the x.
  if (tok.size() > i + 2 && tok[i] == '0' && (tok[i + 1] == 'x' || tok[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Catches a lone "-".
  if (i >= tok.size()) return false;
  int64_t v = 0;
  for (; i < tok.size(); ++i) {
    char c = tok[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * base + d;
    // Checked after each digit, so v is at most 2^40 before the next step; times 16 plus 15 is
    // still far inside 64 bits and cannot overflow.
    if (v > (int64_t(1) << 40)) return false;
  }
  if (neg) v = -v;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// Guard: a script name such as "../x" must not write outside the screenshot folder.
bool SafeShotName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-' || c == '.'))
      return false;
  return true;
}

// The extension is compared without regard to case but the name keeps its own: "a.PNG" stays as it
// is, "a" becomes "a.png".
std::string WithPng(const std::string& name) {
  std::string ext = ExtractExt(name);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == "png" ? name : name + ".png";
}

// Splits a line into frame, verb and arguments, so the first argument is tok[2]. A blank or
// comment line returns true with empty set and ev untouched. On false, why holds the reason and ev
// may be half filled.
bool ParseLine(const std::string& raw, TScriptEvent& ev, bool& empty, std::string& why) {
  // The cut comes before any parsing, so "5 char #" loses its argument; that character has to be
  // given by code, as "5 char 35".
  std::string line = raw.substr(0, raw.find('#'));
  std::istringstream in(line);
  std::vector<std::string> tok;
  for (std::string t; in >> t;) tok.push_back(t);
  empty = tok.empty();
  if (empty) return true;
  int64_t n = 0;
  // ParseNumber takes "-0" as 0, which passes the range; the second test refuses it.
  if (!ParseNumber(tok[0], 0, 0x7FFFFFFF, n) || tok[0][0] == '-') {
    why = "the frame must be a whole number from 0";
    return false;
  }
  ev.Frame = int(n);
  if (tok.size() < 2) {
    why = "missing event";
    return false;
  }
  const std::string& verb = tok[1];
  std::size_t args = tok.size() - 2;
  // Has to run before number, which indexes tok without a check; the && chains below keep that
  // order.
  auto want = [&](std::size_t k) {
    if (args == k) return true;
    why = "'" + verb + "' takes " + std::to_string(k) + (k == 1 ? " argument" : " arguments");
    return false;
  };
  auto number = [&](std::size_t i, int64_t lo, int64_t hi, int& out, const char* what) {
    int64_t v;
    if (!ParseNumber(tok[i], lo, hi, v)) {
      why = std::string("bad ") + what + " '" + tok[i] + "'";
      return false;
    }
    // The cast loses nothing because each caller passes bounds that fit an int.
    out = int(v);
    return true;
  };
  if (verb == "move") {
    ev.Verb = TVerb::Move;
    return want(2) && number(2, -100000, 100000, ev.A, "x") &&
           number(3, -100000, 100000, ev.B, "y");
  }
  if (verb == "down" || verb == "up") {
    ev.Verb = verb == "down" ? TVerb::Down : TVerb::Up;
    return want(1) && number(2, 1, 3, ev.A, "button");
  }
  if (verb == "wheel") {
    ev.Verb = TVerb::Wheel;
    return want(1) && number(2, -100000, 100000, ev.A, "wheel step");
  }
  if (verb == "key" || verb == "keyup") {
    ev.Verb = verb == "key" ? TVerb::Key : TVerb::KeyUp;
    return want(1) && number(2, 1, 255, ev.A, "key code");
  }
  if (verb == "char") {
    ev.Verb = TVerb::Char;
    if (!want(1)) return false;
    const std::string& c = tok[2];
    // One character stands for itself, even a digit: "char 5" types the digit 5 (code 53), while
    // "char 0x5" gives code 5.
    if (c.size() == 1) {
      ev.A = static_cast<unsigned char>(c[0]);
      return true;
    }
    return number(2, 1, 0x10FFFF, ev.A, "character code");
  }
  if (verb == "shot") {
    ev.Verb = TVerb::Shot;
    if (!want(1)) return false;
    if (!SafeShotName(tok[2])) {
      why = "bad screenshot name '" + tok[2] + "' (letters, digits, _ - . only)";
      return false;
    }
    ev.Name = WithPng(tok[2]);
    return true;
  }
  if (verb == "state") {
    ev.Verb = TVerb::State;
    if (!want(1)) return false;
    if (!SafeShotName(tok[2])) {
      why = "bad state report name '" + tok[2] + "' (letters, digits, _ - . only)";
      return false;
    }
    // The extension is added whatever the name ends in: "a.txt" gives "a.txt.txt".
    ev.Name = tok[2] + ".txt";
    return true;
  }
  if (verb == "quit") {
    ev.Verb = TVerb::Quit;
    return want(0);
  }
  if (verb == "devices") {
    ev.Verb = TVerb::Devices;
    return want(0);
  }
  why = "unknown event '" + verb + "'";
  return false;
}

void ApplyEvent(const TScriptEvent& ev) {
  switch (ev.Verb) {
    case TVerb::Move:
      InjectMouseMove(ev.A, ev.B);
      break;
    case TVerb::Down:
      InjectMouseButton(ev.A, true);
      break;
    case TVerb::Up:
      InjectMouseButton(ev.A, false);
      break;
    case TVerb::Wheel:
      InjectWheel(ev.A);
      break;
    case TVerb::Key:
      InjectKey(ev.A, true);
      // emplace leaves an existing entry alone, so a second press without a keyup between them
      // keeps the frame of the first. The frame stored is the scripted one, even if the event is
      // applied late.
      H().HeldKeys.emplace(ev.A, ev.Frame);
      break;
    case TVerb::KeyUp:
      InjectKey(ev.A, false);
      H().HeldKeys.erase(ev.A);
      break;
    case TVerb::Char:
      InjectChar(ev.A);
      break;
    case TVerb::Quit:
      InjectQuit();
      break;
    case TVerb::Devices:
      // Hands control back to the real devices; later script events are still applied beside them.
      UseDeviceInput(true);
      break;
    case TVerb::Shot:
    case TVerb::State:
      break;
  }
}

// Input of every frame up to `frame` that has not been applied yet.
void ApplyInputUpTo(int frame) {
  auto& h = H();
  // The test is <= and not ==, so events for frames already past are caught up in order when a
  // script is loaded mid-run.
  while (h.NextInput < h.Input.size() && h.Input[h.NextInput].Frame <= frame)
    ApplyEvent(h.Input[h.NextInput++]);
  const int delay = h.Config.KeyRepeat;
  if (delay <= 0) return;
  // With a delay of 6, a key pressed in frame 10 gets its first repeat in frame 16 and one in each
  // frame after, until its keyup.
  for (const auto& [vk, pressed] : h.HeldKeys)
    if (frame - pressed >= delay) InjectKeyRepeat(vk);
}

std::string ShotPath(const std::string& name) {
  std::string dir = H().Config.ShotsDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + name;
}

void TakeShot(const std::string& name) {
  auto& cfg = H().Config;
  // Without a folder or open graphics a shot line is skipped silently.
  if (cfg.ShotsDir.empty() || !GraphicsOpen()) return;
  CreateDir(cfg.ShotsDir, true);
  if (!SaveScreenshot(ShotPath(name))) Notify("Could not write screenshot " + ShotPath(name));
}

// The folder of the QUENDRAL_STATE file, with its trailing "/", or "".
std::string StateFolder() {
  const std::string& file = H().Config.StateFile;
  const std::size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

void WriteState(const std::string& path) {
  auto& h = H();
  // Scripted reports need StateFile too, as its folder is where they go; without it or a writer
  // nothing is written.
  if (h.Config.StateFile.empty() || !h.StateWriter) return;
  if (const std::string dir = StateFolder(); !dir.empty()) CreateDir(dir, true);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << h.StateWriter();
  if (!out) Notify("Could not write the state report " + path);
}

void TakeCapture(const TScriptEvent& ev) {
  if (ev.Verb == TVerb::State)
    WriteState(StateFolder() + ev.Name);
  else
    TakeShot(ev.Name);
}

THarnessConfig ReadEnvironment(std::string* error) {
  THarnessConfig cfg;
  // Keeps the first problem only. A bad value leaves its field at the default, and with a null
  // error it passes unnoticed.
  auto fail = [&](const std::string& what) {
    if (error && error->empty()) *error = what;
  };
  std::string video = GetEnv("QUENDRAL_VIDEO");
  for (char& c : video) c = char(std::tolower(static_cast<unsigned char>(c)));
  cfg.Offscreen = video == "offscreen";
  cfg.InputScript = GetEnv("QUENDRAL_INPUT");
  int64_t n;
  if (std::string v = GetEnv("QUENDRAL_FRAMES"); !v.empty()) {
    if (ParseNumber(v, 0, 0x7FFFFFFF, n))
      cfg.MaxFrames = int(n);
    else
      fail("QUENDRAL_FRAMES must be a whole number from 0, not '" + v + "'");
  }
  cfg.ShotsDir = GetEnv("QUENDRAL_SHOTS");
  if (std::string v = GetEnv("QUENDRAL_CLOCK"); !v.empty()) {
    if (ParseNumber(v, 0, 1000000, n))
      cfg.ClockStep = int(n);
    else
      fail("QUENDRAL_CLOCK must be milliseconds per frame, not '" + v + "'");
  }
  if (std::string v = GetEnv("QUENDRAL_SEED"); !v.empty()) {
    if (ParseNumber(v, 0, 0xFFFFFFFFLL, n)) {
      // A separate flag, because 0 is a valid seed and could not mark a missing one.
      cfg.HaveSeed = true;
      cfg.Seed = unsigned(n);
    } else {
      fail("QUENDRAL_SEED must be a whole number from 0 to 4294967295, not '" + v + "'");
    }
  }
  if (std::string v = GetEnv("QUENDRAL_KEYREPEAT"); !v.empty()) {
    if (ParseNumber(v, 0, 0x7FFFFFFF, n))
      cfg.KeyRepeat = int(n);
    else
      fail("QUENDRAL_KEYREPEAT must be a whole number of frames from 0, not '" + v + "'");
  }
  cfg.Home = GetEnv("QUENDRAL_HOME");
  cfg.AudioDriver = GetEnv("QUENDRAL_AUDIO");
  cfg.AudioLog = GetEnv("QUENDRAL_AUDIO_LOG");
  cfg.StateFile = GetEnv("QUENDRAL_STATE");
  return cfg;
}

}  // namespace

void Harness_Apply(const THarnessConfig& cfg) {
  auto& h = H();
  // Stored first: loading the script below applies events at once and reads KeyRepeat from here.
  h.Config = cfg;
  h.ConfigRead = true;
  // A step of 0 leaves the clock as it is, and a missing seed likewise changes nothing;
  // Harness_Reset is what undoes earlier settings.
  if (cfg.ClockStep > 0) UseVirtualClock(cfg.ClockStep, 0);
  if (cfg.HaveSeed) FixRndSeed(cfg.Seed);
  if (!cfg.AudioLog.empty()) SetAudioLogFile(cfg.AudioLog);
  if (!cfg.ShotsDir.empty()) CreateDir(cfg.ShotsDir, true);
  if (!cfg.InputScript.empty()) {
    std::string error;
    if (!Harness_LoadScriptFile(cfg.InputScript, &error)) throw std::runtime_error(error);
  }
}

void Harness_Init() {
  auto& h = H();
  if (h.Initialised) return;
  // Set before anything can throw, so a call after a failed start returns quietly instead of
  // trying again.
  h.Initialised = true;
  std::string error;
  THarnessConfig cfg = ReadEnvironment(&error);
  if (!error.empty()) throw std::runtime_error(error);
  Harness_Apply(cfg);
}

// The reference points into the shared state, so a later Harness_Apply or Harness_Reset changes
// what the caller sees through it.
const THarnessConfig& Harness_Config() {
  auto& h = H();
  if (!h.ConfigRead) {
    // Asked before start-up applied it (tests, the surface): the environment as it stands.
    h.Config = ReadEnvironment(nullptr);
    h.ConfigRead = true;
  }
  return h.Config;
}

bool Harness_LoadScript(const std::string& text, std::string* error) {
  // Parsed into local lists first: a bad line returns before the shared state is touched, and the
  // script already running goes on.
  std::vector<TScriptEvent> input, shots;
  std::istringstream in(text);
  std::string line, why;
  for (int number = 1; std::getline(in, line); ++number) {
    // getline strips only the newline, so files with CRLF endings leave this behind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    TScriptEvent ev;
    bool empty = false;
    if (!ParseLine(line, ev, empty, why)) {
      if (error) *error = "input script line " + std::to_string(number) + ": " + why;
      return false;
    }
    if (!empty) {
      // Kept apart because input is applied before its frame is made and captures are taken after
      // it is shown.
      const bool capture = ev.Verb == TVerb::Shot || ev.Verb == TVerb::State;
      (capture ? shots : input).push_back(std::move(ev));
    }
  }
  auto byFrame = [](const TScriptEvent& a, const TScriptEvent& b) { return a.Frame < b.Frame; };
  // Stable, so "5 down 1" followed by "5 up 1" stays a click and is not turned round.
  std::stable_sort(input.begin(), input.end(), byFrame);
  std::stable_sort(shots.begin(), shots.end(), byFrame);
  auto& h = H();
  h.Input = std::move(input);
  h.Shots = std::move(shots);
  h.NextInput = h.NextShot = 0;
  h.HeldKeys.clear();
  // Shots of frames already shown are not taken late.
  while (h.NextShot < h.Shots.size() && h.Shots[h.NextShot].Frame < h.Flips) ++h.NextShot;
  UseDeviceInput(false);
  // Unlike old captures, input of earlier frames is not skipped but applied now.
  ApplyInputUpTo(h.Flips);
  return true;
}

bool Harness_LoadScriptFile(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "input script " + path + ": " + why;
    return false;
  };
  if (FileType(path) != FILETYPE_FILE) return fail("not found");
  // Guard: a script is a short list of events; refuse to read a huge file into memory.
  if (FileSize(path) > int64_t(kMaxScriptBytes)) return fail("too large");
  StreamPtr s = ReadFile(path);
  if (!s) return fail("cannot be read");
  std::vector<uint8_t> bytes;
  // The limit holds during the read as well, whatever size was reported before.
  const bool within = ReadAll(*s, kMaxScriptBytes, bytes);
  s->Close();
  if (!within) return fail("too large");
  std::string why;
  if (!Harness_LoadScript(std::string(bytes.begin(), bytes.end()), &why)) return fail(why);
  return true;
}

void Harness_OnFlip(int /*frameIndex*/) {
  auto& h = H();
  const int shown = h.Flips;
  if (h.FlipObserver) h.FlipObserver(shown);
  while (h.NextShot < h.Shots.size() && h.Shots[h.NextShot].Frame <= shown)
    TakeCapture(h.Shots[h.NextShot++]);
  // Raised after the observer and captures, so Harness_FrameCount still gives the shown frame to
  // them, and before the input, which belongs to the next one.
  h.Flips = shown + 1;
  AdvanceClock(ClockStepPerFlip());
  ApplyInputUpTo(h.Flips);
  // Comes last so the final frame's captures are done. With MaxFrames 3, frames 0, 1 and 2 are
  // shown and the third call throws.
  if (h.Config.MaxFrames > 0 && h.Flips >= h.Config.MaxFrames) throw TQuitRequest(0);
}

int Harness_FrameCount() {
  return H().Flips;
}

void Harness_AtExit() {
  TakeShot("last.png");
  WriteState(H().Config.StateFile);
}

void Harness_SetStateWriter(std::function<std::string()> writer) {
  H().StateWriter = std::move(writer);
}

void Harness_SetFlipObserver(std::function<void(int)> observer) {
  H().FlipObserver = std::move(observer);
}

void Harness_Reset() {
  // Moved out first, since the assignment below replaces the whole state. That also clears
  // Initialised, so Harness_Init will read the environment anew. Keys, buttons and pointer
  // position set by the script are not touched here; ResetInput clears those.
  auto writer = std::move(H().StateWriter);
  auto observer = std::move(H().FlipObserver);
  H() = THarnessState{};
  H().StateWriter = std::move(writer);
  H().FlipObserver = std::move(observer);
  UseDeviceInput(true);
  UseRealClock();
  ReleaseRndSeed();
}

}  // namespace plat
