// The real program on a real X server (Xvfb, no window manager), full screen and in a
// window, at two screen sizes, its frame drawn in memory and by OpenGL: the root
// window is grabbed and the frame must stand whole in its letterboxed place, with
// black bars beside it, close to the offscreen frame of the same script; the pointer
// moved to the frame's corners from outside lands on the frame's corners. A machine
// that cannot start Xvfb fails the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics.h"
#include "resources/quendral_launcher.h"
#include "support/test_support.h"

namespace xserver_run_test {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A child process in its own process group, killed with the group when the object goes.
class TChild {
 public:
  // `passFd`, when not -1, is handed to the child as its descriptor 3.
  TChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
         const std::string& cwd, const std::string& log, int passFd = -1) {
    pid_ = fork();
    if (pid_ != 0) return;
    setpgid(0, 0);
    if (passFd >= 0 && passFd != 3) dup2(passFd, 3);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    for (const std::string& e : env) {
      const auto eq = e.find('=');
      if (eq == std::string::npos)
        unsetenv(e.c_str());
      else
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  ~TChild() { Stop(); }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
      pid_ = -1;
      return false;
    }
    return true;
  }
  // Asks politely (SIGTERM), then kills the group; the exit status, or -1.
  int Stop(int graceMs = 120000) {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      const auto end = Clock::now() + std::chrono::milliseconds(graceMs);
      while (Running() && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (pid_ > 0) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
      }
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

bool WaitFor(const std::string& path, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The display number a server writes to the pipe once it listens, or -1.
int Read_Display(int fd, int ms) {
  std::string got;
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  fcntl(fd, F_SETFL, O_NONBLOCK);
  while (Clock::now() < end) {
    char buf[32];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) got.append(buf, std::size_t(n));
    if (!got.empty() && got.back() == '\n') return std::atoi(got.c_str());
    if (n == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// A picture read from an XWD file (the root window as xwd writes it), as 0xRRGGBB.
struct TGrab {
  int W = 0, H = 0;
  std::vector<uint32_t> Px;
  uint32_t At(int x, int y) const { return Px[std::size_t(y) * W + x]; }
};

uint32_t Be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

int MaskShift(uint32_t m) {
  int s = 0;
  while (m && !(m & 1)) {
    m >>= 1;
    ++s;
  }
  return s;
}

uint16_t Be16(const unsigned char* p) {
  return uint16_t(p[0] << 8 | p[1]);
}

// xwd takes the visual of the window it finds under the root's pixels: TrueColor, or
// DirectColor with its colour ramps in the file; pixels of 24 or 32 bits, rows padded.
bool ReadXwd(const std::string& path, TGrab& g, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 100) return why = "short file", false;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const uint32_t headerSize = Be32(b), version = Be32(b + 4), format = Be32(b + 8);
  const uint32_t w = Be32(b + 16), h = Be32(b + 20), byteOrder = Be32(b + 28);
  const uint32_t bpp = Be32(b + 44), stride = Be32(b + 48), visualClass = Be32(b + 52);
  const uint32_t rm = Be32(b + 56), gm = Be32(b + 60), bm = Be32(b + 64), ncolors = Be32(b + 76);
  const uint32_t step = bpp / 8;
  if (version != 7 || format != 2 || (bpp != 24 && bpp != 32) || w == 0 || h == 0 || w > 8192 ||
      h > 8192 || stride < w * step || headerSize < 100 || ncolors > 65536) {
    why = "not a 24- or 32-bit ZPixmap XWD, header:";
    for (int i = 0; i < 25; ++i) why += " " + std::to_string(Be32(b + 4 * i));
    return false;
  }
  const std::size_t map = headerSize, start = map + std::size_t(ncolors) * 12;
  if (bytes.size() < start + std::size_t(stride) * h) return why = "truncated", false;
  // DirectColor: each channel's value indexes that channel's ramp in the colour map.
  const bool ramps = visualClass == 5 && ncolors >= 256;
  auto ramp = [&](uint32_t v, int channel) -> uint32_t {
    if (!ramps || v >= ncolors) return v;
    return Be16(b + map + std::size_t(v) * 12 + 4 + 2 * channel) >> 8;
  };
  g.W = int(w);
  g.H = int(h);
  g.Px.resize(std::size_t(w) * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const unsigned char* p = b + start + std::size_t(y) * stride + x * step;
      uint32_t v = 0;
      for (uint32_t k = 0; k < step; ++k)
        v |= uint32_t(p[byteOrder == 0 ? k : step - 1 - k]) << (8 * k);
      const uint32_t r = ramp((v & rm) >> MaskShift(rm), 0),
                     gg = ramp((v & gm) >> MaskShift(gm), 1),
                     bb = ramp((v & bm) >> MaskShift(bm), 2);
      g.Px[std::size_t(y) * w + x] = r << 16 | gg << 8 | bb;
    }
  return true;
}

int Channel(uint32_t p, int k) {
  return int(p >> (16 - 8 * k)) & 255;
}

struct TRect {
  int X, Y, W, H;
};

// Where the 800 x 600 frame must stand on a screen of sw x sh.
TRect FrameRect(int sw, int sh, bool full) {
  if (!full) return {(sw - 800) / 2, (sh - 600) / 2, 800, 600};
  int w = sw, h = sw * 600 / 800;
  if (h > sh) {
    h = sh;
    w = sh * 800 / 600;
  }
  return {(sw - w) / 2, (sh - h) / 2, w, h};
}

// Mean difference per channel between the offscreen frame and the grab, over a
// rectangle of the frame, reading the grab at each frame pixel's centre.
double MeanDiff(const plat::TPixmap& frame, const TGrab& g, TRect r, int x0, int y0, int w, int h) {
  double sum = 0;
  long n = 0;
  for (int y = y0; y < y0 + h; y += 2)
    for (int x = x0; x < x0 + w; x += 2) {
      const int gx = r.X + int((x + 0.5) * r.W / 800), gy = r.Y + int((y + 0.5) * r.H / 600);
      const uint32_t a = frame.ReadPixel(x, y), c = g.At(gx, gy);
      for (int k = 0; k < 3; ++k) sum += std::abs(Channel(a, k) - Channel(c, k));
      n += 3;
    }
  return n ? sum / n : 0;
}

// How far the pixels of a rectangle of the frame differ from their mean: a drawn
// panel or world, not a blank.
double Spread(const plat::TPixmap& frame, int x0, int y0, int w, int h) {
  double sum = 0, sq = 0;
  long n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint32_t p = frame.ReadPixel(x, y);
      const double v = (Channel(p, 0) + Channel(p, 1) + Channel(p, 2)) / 3.0;
      sum += v;
      sq += v * v;
      ++n;
    }
  const double m = sum / n;
  return std::sqrt(std::max(0.0, sq / n - m * m));
}

// The script of every run: past the launcher, stand still; at frame 300 a screenshot
// and a report; from then on the devices' pointer counts, and a report every 5 frames.
constexpr int SHOT_FRAME = 300;
constexpr int LAST_REPORT = 20000;

std::string Run_Script(bool reports) {
  std::ostringstream s;
  s << "1 move 165 400\n2 down 1\n3 up 1\n"
    << SHOT_FRAME << " shot at" << SHOT_FRAME << "\n"
    << SHOT_FRAME << " state at" << SHOT_FRAME << "\n";
  if (reports) {
    s << SHOT_FRAME + 1 << " devices\n";
    for (int f = SHOT_FRAME + 5; f <= LAST_REPORT; f += 5) s << f << " state p" << f << "\n";
  }
  return s.str();
}

// The newest "pN" report written so far, or 0.
int Newest_Report(const std::string& dir) {
  int best = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.size() > 5 && n[0] == 'p' && n.substr(n.size() - 4) == ".txt")
      best = std::max(best, std::atoi(n.substr(1, n.size() - 5).c_str()));
  }
  return best;
}

void Write_Video_Config(const std::string& home, bool full) {
  const std::string saves = home + "/Quendral Book 1 Saved Games/";
  fs::create_directories(saves);
  TVideoConfig cfg{2, 32, full ? 1 : 2, 60};
  ASSERT_TRUE(Write_Config(saves + "quendral.cfg", cfg));
}

std::vector<std::string> Game_Env(const std::string& home, const std::string& out) {
  return {"QUENDRAL_FASTLAUNCH=1", "QUENDRAL_AUDIO=null",   "SDL_AUDIODRIVER=dummy",
          "QUENDRAL_CLOCK=16",     "QUENDRAL_SEED=1",       "QUENDRAL_INPUT=run.txt",
          "QUENDRAL_HOME=" + home, "QUENDRAL_SHOTS=" + out, "QUENDRAL_STATE=" + out + "/state.txt"};
}

struct TXCase {
  const char* Name;
  int ScreenW, ScreenH;
  bool Full;
  // How the window's frame is drawn: "" as the driver chooses (in memory on Xvfb's
  // software OpenGL), "renderer" by OpenGL as on a GPU.
  const char* Raster = "";
};

class XServerRun : public ::testing::TestWithParam<TXCase> {
 protected:
  // The offscreen frame of the same script, made once for every case.
  static void SetUpTestSuite() {
    work_ = new qtest::TempDir;
    qtest::MakePlayFolder(work_->Path());
    qtest::TempDir home, out;
    qtest::WriteTextFile(*work_ / "run.txt", Run_Script(false));
    std::ostringstream cmd;
    for (const std::string& e : Game_Env(home.Path(), out.Path())) {
      const auto eq = e.find('=');
      cmd << e.substr(0, eq + 1) << qtest::ShellQuote(e.substr(eq + 1)) << " ";
    }
    cmd << "QUENDRAL_VIDEO=offscreen QUENDRAL_FRAMES=" << SHOT_FRAME + 2 << " "
        << qtest::ShellQuote(qtest::BinaryDir() + "/quendral");
    const qtest::TRun run = qtest::RunCommand(cmd.str(), work_->Path());
    if (run.Status == 0)
      offscreen_ = plat::LoadPixmap(out / ("at" + std::to_string(SHOT_FRAME) + ".png"));
    offscreen_error_ = run.Err;
  }
  static void TearDownTestSuite() {
    delete work_;
    work_ = nullptr;
    offscreen_.reset();
  }
  static qtest::TempDir* work_;
  static plat::PixmapPtr offscreen_;
  static std::string offscreen_error_;
};

qtest::TempDir* XServerRun::work_ = nullptr;
plat::PixmapPtr XServerRun::offscreen_;
std::string XServerRun::offscreen_error_;

TEST_P(XServerRun, TheFrameStandsWholeInItsPlaceAndThePointerMapsThroughIt) {
  const TXCase c = GetParam();
  ASSERT_TRUE(offscreen_) << "the offscreen run failed: " << offscreen_error_;

  // A server of our own, with a black root and no window manager, on a display
  // number it picks itself (so cases running side by side never collide).
  qtest::TempDir home, out;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  TChild xvfb({"Xvfb", "-displayfd", "3", "-screen", "0",
               std::to_string(c.ScreenW) + "x" + std::to_string(c.ScreenH) + "x24", "-br",
               "-nolisten", "tcp"},
              {}, "", out / "xvfb.log", pipeFds[1]);
  close(pipeFds[1]);
  const int display = Read_Display(pipeFds[0], 15000);
  close(pipeFds[0]);
  ASSERT_GE(display, 0) << "Xvfb did not start: " << qtest::ReadTextFile(out / "xvfb.log");
  const std::string dpy = ":" + std::to_string(display);

  Write_Video_Config(home.Path(), c.Full);
  qtest::WriteTextFile(*work_ / "run.txt", Run_Script(true));
  std::vector<std::string> env = Game_Env(home.Path(), out.Path());
  env.push_back("QUENDRAL_VIDEO");  // unset: a real window
  env.push_back("SDL_VIDEODRIVER=x11");
  env.push_back("DISPLAY=" + dpy);
  env.push_back("QUENDRAL_FRAMES=" + std::to_string(LAST_REPORT + 10));
  env.push_back(*c.Raster ? std::string("QUENDRAL_RASTER=") + c.Raster : "QUENDRAL_RASTER");
  // Drawn by the OpenGL driver, the game runs the driver's worker threads too, and at the
  // game's exit the leak checker's tracer, stopping every thread to look, once crashed
  // ("Tracer caught signal 11", the exit status 1) on a loaded machine. The game's own
  // leaks are checked by every other run of it; here the leak check is left out.
  if (std::string(c.Raster) == "renderer") {
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back("ASAN_OPTIONS=" + std::string(asan ? std::string(asan) + ":" : "") +
                  "detect_leaks=0");
  }
  TChild game({qtest::BinaryDir() + "/quendral"}, env, work_->Path(), out / "game.log");

  const std::string at = out / ("at" + std::to_string(SHOT_FRAME) + ".txt");
  ASSERT_TRUE(WaitFor(at, 180000)) << qtest::ReadTextFile(out / "game.log");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the frame on the screen
  const qtest::TRun grab = qtest::RunCommand("DISPLAY=" + dpy + " xwd -root -silent -out " +
                                             qtest::ShellQuote(out / "root.xwd"));
  ASSERT_EQ(grab.Status, 0) << grab.Err;
  TGrab g;
  std::string why;
  ASSERT_TRUE(ReadXwd(out / "root.xwd", g, why)) << why;
  ASSERT_EQ(g.W, c.ScreenW);
  ASSERT_EQ(g.H, c.ScreenH);

  const TRect r = FrameRect(c.ScreenW, c.ScreenH, c.Full);
  if (c.Full && c.ScreenW == 1280 && c.ScreenH == 1024) {
    // Scaled by 1.6 to 1280 x 960 with 32-pixel bars above and below.
    EXPECT_EQ(r.X, 0);
    EXPECT_EQ(r.Y, 32);
    EXPECT_EQ(r.W, 1280);
    EXPECT_EQ(r.H, 960);
  }

  // Everything beside the frame is black.
  long lit = 0;
  for (int y = 0; y < g.H; ++y)
    for (int x = 0; x < g.W; ++x) {
      if (x >= r.X && x < r.X + r.W && y >= r.Y && y < r.Y + r.H) continue;
      const uint32_t p = g.At(x, y);
      if (Channel(p, 0) > 8 || Channel(p, 1) > 8 || Channel(p, 2) > 8) ++lit;
    }
  EXPECT_EQ(lit, 0) << "pixels lit outside the frame's place";

  // The right-hand HUD panel, the log and panel below, and the four corners of the
  // world view, each drawn and each where the letterbox puts it.
  const plat::TPixmap& f = *offscreen_;
  const struct {
    const char* What;
    int X, Y, W, H;
  } parts[] = {
      {"right HUD panel", 572, 0, 226, 600},  {"bottom HUD and log", 0, 450, 800, 150},
      {"world, top left", 0, 0, 60, 60},      {"world, top right", 508, 0, 60, 60},
      {"world, bottom left", 0, 386, 60, 60}, {"world, bottom right", 508, 386, 60, 60},
  };
  for (const auto& p : parts) {
    EXPECT_GT(Spread(f, p.X, p.Y, p.W, p.H), 3.0) << p.What << " is blank in the offscreen frame";
    EXPECT_LT(MeanDiff(f, g, r, p.X, p.Y, p.W, p.H), 24.0) << p.What;
  }
  EXPECT_LT(MeanDiff(f, g, r, 0, 0, 800, 600), 16.0) << "the whole frame";

  // The pointer at the frame's top-left and bottom-right corners on the screen.
  const struct {
    int ScreenX, ScreenY, FrameX, FrameY;
  } corners[] = {{r.X, r.Y, 0, 0}, {r.X + r.W - 1, r.Y + r.H - 1, 799, 599}};
  for (const auto& k : corners) {
    const qtest::TRun move =
        qtest::RunCommand("DISPLAY=" + dpy + " xdotool mousemove " + std::to_string(k.ScreenX) +
                          " " + std::to_string(k.ScreenY));
    ASSERT_EQ(move.Status, 0) << move.Err;
    // A report two steps after the newest one of the move is read after the move.
    const int after = Newest_Report(out.Path()) + 10;
    ASSERT_LE(after, LAST_REPORT) << "the run ended before the pointer was checked";
    const std::string report = out / ("p" + std::to_string(after) + ".txt");
    ASSERT_TRUE(WaitFor(report, 60000)) << qtest::ReadTextFile(out / "game.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // written whole
    EXPECT_EQ(qtest::ReportValue(qtest::ReadTextFile(report), "pointer"),
              std::to_string(k.FrameX) + " " + std::to_string(k.FrameY))
        << "screen (" << k.ScreenX << ", " << k.ScreenY << ")";
  }

  // Closed from outside, the game ends cleanly.
  EXPECT_EQ(game.Stop(), 0) << qtest::ReadTextFile(out / "game.log");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, XServerRun,
    ::testing::Values(TXCase{"FullScreen1280x1024", 1280, 1024, true},
                      TXCase{"FullScreen1920x1080", 1920, 1080, true},
                      TXCase{"Windowed1280x1024", 1280, 1024, false},
                      TXCase{"Windowed1920x1080", 1920, 1080, false},
                      TXCase{"FullScreen1280x1024OpenGL", 1280, 1024, true, "renderer"},
                      TXCase{"Windowed1280x1024OpenGL", 1280, 1024, false, "renderer"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace xserver_run_test
