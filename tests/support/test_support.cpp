/*
 * Gives tests their scratch folders, their input scripts and two ways to run the game. In the
 * first, environment settings and a command go through the shell to the built program, whose
 * output streams are captured in a scratch folder and read back. In the second, screen, sound and
 * input harness are set up inside the test's own process, and a script then drives the frames. The
 * script helpers return text with absolute frame numbers, so pieces made for different moments can
 * be joined.
 */
#include "support/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/sound.h"
#include "core/system.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "resources/archives.h"
#include "view/screen_fx.h"
#include "world/level.h"

namespace fs = std::filesystem;

namespace qtest {

// The process id keeps test programs running side by side apart, and the counter keeps apart the
// folders of one process: 4242-0, then 4242-1. A process id can come round again, so whatever an
// earlier run left under the same name is cleared first.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ =
      BinaryDir() + "/test-scratch/" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code the removal reports failure instead of throwing, which would end the
  // program from inside a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string SourceDir() {
  return QUENDRAL_SOURCE_DIR;
}
std::string BinaryDir() {
  return QUENDRAL_BINARY_DIR;
}
std::string WorkDir() {
  return BinaryDir() + "/game";
}

std::string ShellQuote(const std::string& word) {
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so each one closes the quoting, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

TRun RunCommand(const std::string& command, const std::string& cwd) {
  TempDir capture;
  std::string line;
  if (!cwd.empty()) line = "cd " + ShellQuote(cwd) + " && ";
  // The parentheses make the redirections cover the whole command, even one joined with && or a
  // semicolon. They are opened after the cd, so the capture paths must be absolute when `cwd` is
  // given. A command that reads its input meets the end at once instead of waiting.
  line += "( " + command + " ) >" + ShellQuote(capture / "out") + " 2>" +
          ShellQuote(capture / "err") + " </dev/null";
  TRun run;
  int raw = std::system(line.c_str());
  if (raw != -1 && WIFEXITED(raw)) run.Status = WEXITSTATUS(raw);
  run.Out = ReadTextFile(capture / "out");
  run.Err = ReadTextFile(capture / "err");
  return run;
}

TRun Run_Headless(const TempDir& work, const TempDir& home, const TempDir& out,
                  const THeadless& run) {
  std::string env =
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null "
      "QUENDRAL_INPUT=run.txt QUENDRAL_CLOCK=" +
      std::to_string(run.Clock) + " QUENDRAL_SEED=" + std::to_string(run.Seed) +
      " QUENDRAL_FRAMES=" + std::to_string(run.Frames) +
      " QUENDRAL_HOME=" + ShellQuote(home.Path());
  if (run.Shots) env += " QUENDRAL_SHOTS=" + ShellQuote(out.Path());
  if (!run.State.empty()) env += " QUENDRAL_STATE=" + ShellQuote(out / run.State);
  if (!run.AudioLog.empty()) env += " QUENDRAL_AUDIO_LOG=" + ShellQuote(out / run.AudioLog);
  // Goes in unquoted so that it can hold several assignments, and last so that one of them can
  // override a setting above.
  if (!run.Env.empty()) env += " " + run.Env;
  return RunCommand(env + " " + ShellQuote(BinaryDir() + "/quendral"), work.Path());
}

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadTextFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool Start_Headless_Game() {
  plat::Harness_Reset();
  plat::ResetInput();
  plat::UseOffscreen(true);
  plat::ResetGraphics();
  // The offscreen choice is made before the screen is opened. If either device fails, the game's
  // state and folders are left as they were.
  if (!plat::Graphics(800, 600, 0, 0) || !plat::AudioInit("null")) return false;
  plat::ClearAudioLog();
  TSystem::Reset_For_Tests();
  // Screen particles of an earlier test would go on drawing over this one's frames.
  Reset_Screen_FX();
  Wire_Core_Hooks();
  GFXpath = BinaryDir() + "/content-gfx/";
  Reset_Sound_Effects();
  Sound_Folder = WorkDir();
  return true;
}

// Call it after Start_Headless_Game(), which resets the harness and would drop the script.
bool Drive_Script(const std::string& text, int maxFrames, std::string* error) {
  plat::Harness_Reset();
  plat::THarnessConfig cfg;
  cfg.Offscreen = true;
  cfg.MaxFrames = maxFrames;
  plat::Harness_Apply(cfg);
  return plat::Harness_LoadScript(text, error);
}

std::map<std::string, std::string> File_Tree(const std::string& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  if (!fs::exists(folder)) return out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    // Folders get no entry, so an empty one leaves no trace. Linked files are read, but linked
    // folders are not entered.
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    out[fs::relative(e.path(), folder).string()] = o.str();
  }
  return out;
}

// `dir` must exist already and hold none of these names, since making a link or copying over an
// existing file throws.
void MakePlayFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  const std::string game = WorkDir();
  for (const char* f : {"gfx.pak", "sound", "music"})
    fs::create_symlink(game + "/" + f, dir + "/" + f);
  fs::create_directories(dir + "/data");
  fs::copy_file(game + "/data/fighter", dir + "/data/fighter");
  for (const auto& f : fs::directory_iterator(BinaryDir() + "/test-data/maps"))
    fs::copy_file(f.path(), dir + "/data/" + f.path().filename().string());
}

void Copy_Work_Folder(const std::string& dir) {
  namespace fs = std::filesystem;
  fs::create_directories(dir + "/data");
  for (const auto& f : fs::directory_iterator(WorkDir() + "/data"))
    fs::copy_file(f.path(), dir + "/data/" + f.path().filename().string());
  for (const auto& f : fs::directory_iterator(WorkDir()))
    if (!f.is_directory()) fs::create_symlink(f.path(), dir + "/" + f.path().filename().string());
}

void Make_World_Folder(const std::string& dir) {
  namespace fs = std::filesystem;
  MakePlayFolder(dir);
  // The test maps go first because copy_file throws when a world map has the same name as one of
  // them. Other files in data/, such as the fighter, stay.
  for (const auto& f : fs::directory_iterator(dir + "/data")) {
    const std::string ext = f.path().extension().string();
    if (ext == ".map" || ext == ".ent" || ext == ".opq") fs::remove(f.path());
  }
  for (const auto& f : fs::directory_iterator(WorkDir() + "/data")) {
    const std::string ext = f.path().extension().string();
    if (ext == ".map" || ext == ".ent" || ext == ".opq") {
      fs::copy_file(f.path(), dir + "/data/" + f.path().filename().string());
    }
  }
}

// A key counts only at the start of a line, so "bar" does not find "health_bar: 12". In "tile:
// 5\nhp: 12\n" the key "hp" is found at 7, its value starts at 12 and ends before 14. A last line
// without a newline is read to the end.
std::string ReportValue(const std::string& report, const std::string& key) {
  const std::string head = key + ": ";
  std::size_t start;
  if (report.compare(0, head.size(), head) == 0) {
    start = head.size();
  } else {
    const std::size_t at = report.find("\n" + head);
    if (at == std::string::npos) return "";
    start = at + 1 + head.size();
  }
  return report.substr(start, report.find('\n', start) - start);
}

std::string Click_Lines(int frame, int x, int y, int delay, int hold) {
  return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(frame + delay) + " down 1\n" + std::to_string(frame + delay + hold) +
         " up 1\n";
}

std::string Key_Lines(int frame, int vk) {
  return std::to_string(frame) + " key " + std::to_string(vk) + "\n" + std::to_string(frame + 1) +
         " keyup " + std::to_string(vk) + "\n";
}

// The buttons are 40 pixels apart: b = 1 clicks at y 236, b = 5 at y 396.
std::string Options_Button_Lines(int frame, int b) {
  return Click_Lines(frame, 401, 151 + 75 + 40 * (b - 1) + 10);
}

int Pixels_Near(const plat::TPixmap& shot, int x0, int y0, int w, int h, int r, int g, int b) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint32_t p = shot.ReadPixel(x, y);
      // The channels become int before subtracting, as unsigned values would wrap below zero. A
      // difference of 39 counts, 40 does not.
      n += std::abs(int(p >> 16 & 255) - r) < 40 && std::abs(int(p >> 8 & 255) - g) < 40 &&
           std::abs(int(p & 255) - b) < 40;
    }
  return n;
}

// Takes 18 frames plus one for each character: from `f` = 30, a four-letter command is typed on
// frames 39 to 42, entered on 43, and leaves `f` at 52.
std::string Console_Lines(int& f, const std::string& command) {
  std::ostringstream s;
  // The same chord switches developer mode on and off, so the two calls must stay paired.
  const auto chord = [&] {
    s << f << " key 0xA1\n" << f << " key 0x4B\n" << f << " key 0x78\n";
    s << f + 1 << " keyup 0xA1\n" << f + 1 << " keyup 0x4B\n" << f + 1 << " keyup 0x78\n";
    f += 5;
  };
  chord();
  s << f << " key 192\n" << f + 1 << " keyup 192\n";
  f += 4;
  for (char ch : command)
    s << f++ << " char " << (ch == ' ' ? std::string("32") : std::string(1, ch)) << "\n";
  s << f++ << " char 13\n";
  f += 3;
  chord();
  return s.str();
}

// The caller must keep the returned object while it reads the shots and reports, because its
// folders are deleted with it.
std::unique_ptr<TConsoleRun> Run_Console_Stops(const std::vector<TConsoleStop>& stops) {
  auto run = std::make_unique<TConsoleRun>();
  const std::string &work = run->Work.Path(), &home = run->Home.Path(), &out = run->Out.Path();
  Make_World_Folder(work);
  std::ostringstream script;
  script << "1 move 165 400\n2 down 1\n3 up 1\n";
  int f = 30;
  for (const TConsoleStop& p : stops) {
    script << Console_Lines(f, p.Command);
    f += 30;
    script << f << " move 700 520\n";
    f += 10;
    script << f << " shot " << p.Name << "\n" << f << " state " << p.Name << "\n";
    f += 5;
  }
  WriteTextFile(work + "/run.txt", script.str());
  run->Run = RunCommand(
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
      "QUENDRAL_SEED=1 QUENDRAL_FRAMES=" +
          std::to_string(f + 2) + " QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" + ShellQuote(home) +
          " QUENDRAL_SHOTS=" + ShellQuote(out) +
          " QUENDRAL_STATE=" + ShellQuote(out + "/state.txt") +
          " QUENDRAL_INCBIN_DIR=" + ShellQuote(BinaryDir() + "/test-data/incbin") + " " +
          ShellQuote(BinaryDir() + "/quendral"),
      work);
  return run;
}

}  // namespace qtest
