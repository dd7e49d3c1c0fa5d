// The real program, played in-process into the recording surface by the same scripts as
// the gallery of screens: on every screen a player meets, no text is written over another
// text or over a label painted into a picture, every text lies on the screen, and a text
// that stands on a window's picture lies inside it.
//
// Each run plays in a child process (the program's globals start fresh each time, and a
// run ends by the frame limit's quit request), which writes one line per problem found in
// the frames that show the screens; the parent reports them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/system.h"
#include "support/screen_scenes.h"
#include "support/test_support.h"

namespace screen_text_run_test {

namespace {

struct TBox {
  float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
  bool Overlaps(const TBox& o) const { return X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1; }
  bool Holds(const TBox& o) const {
    return o.X0 >= X0 - 0.5f && o.Y0 >= Y0 - 0.5f && o.X1 <= X1 + 0.5f && o.Y1 <= Y1 + 0.5f;
  }
  bool Contains(float x, float y) const { return x >= X0 && x < X1 && y >= Y0 && y < Y1; }
};

struct TLabel {
  int X = 0, Y = 0, W = 0, H = 0;
  std::string Text;
};

// A written thing on screen: a text the code draws, or a label of a picture.
struct TWriting {
  TBox Box;
  std::string Text;
  bool Label = false;
  std::size_t Order = 0;  // its place among the frame's calls
};

struct TPanel {
  TBox Box;
  std::string Name;
  std::size_t Order = 0;
};

// The windows' and panels' pictures: a text that stands on one lies inside it.
const std::set<std::string> kPanels = {
    "Inventory_Window.png", "PD_Male.png",     "container_chest.png", "container_rock.png",
    "Mixer.png",            "Trade_Menu.png",  "Stats_Window.png",    "Spell_Tablet.png",
    "Option_Menu.png",      "msg_window.png",  "saveload.png",        "SOL1.png",
    "SOL2.png",             "QT1.png",         "Big_Text_Window.png", "Note_Sheet.png",
    "Buttons.png",          "OptionsText.png", "loading_plaque.png",  "ChEd.png",
    "ChEd_Top.png",         "ChEd_Help.png"};

// Overlaps the game's own layout makes unavoidable, by screen and the two texts (each
// matched by its beginning; "*" any).
struct TAllowed {
  const char* Screen;
  const char* A;
  const char* B;
};
const TAllowed kAllowed[] = {
    // The level-up editor's help is two lines written across the top of the screen, the
    // second at y 25 and 660 pixels long, where the header "Level N - Title" drops in to
    // y 29 and the editor writes the points it has left: the help's own place.
    {"editor_level_up_help", "2) Distibute", "Level "},
    {"editor_level_up_help", "2) Distibute", "*"},
};

bool Starts(const std::string& text, const char* head) {
  return std::string(head) == "*" || text.rfind(head, 0) == 0;
}

bool Allowed(const std::string& screen, const std::string& a, const std::string& b) {
  for (const TAllowed& x : kAllowed) {
    if (!*x.Screen || screen != x.Screen) continue;
    if ((Starts(a, x.A) && Starts(b, x.B)) || (Starts(b, x.A) && Starts(a, x.B))) return true;
  }
  return false;
}

uint64_t Hash_Pixels(const plat::TPixmap& p, int x0, int y0, int w, int h) {
  uint64_t hash = 1469598103934665603ull ^ (uint64_t(w) << 32) ^ uint64_t(h);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      hash ^= p.ReadPixel(x, y);
      hash *= 1099511628211ull;
    }
  return hash;
}

// Every generated picture that carries labels or is a panel, known by the pixels of its
// first frame (the game loads its pictures itself; the recording keeps only the image).
class TPictures {
 public:
  explicit TPictures(const std::set<std::string>& also) {
    std::ifstream assets(qtest::SourceDir() + "/content/assets.tsv");
    std::map<std::string, std::pair<int, int>> frame;
    for (std::string line; std::getline(assets, line);) {
      std::vector<std::string> f;
      std::stringstream ss(line);
      for (std::string cell; std::getline(ss, cell, '\t');) f.push_back(cell);
      if (f.size() < 4 || f[0] == "name") continue;
      frame[f[0]] = {std::atoi(f[2].c_str()), std::atoi(f[3].c_str())};
    }
    std::ifstream manifest(qtest::BinaryDir() + "/art-labels.tsv");
    for (std::string line; std::getline(manifest, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::stringstream ss(line);
      std::string name;
      TLabel l;
      std::getline(ss, name, '\t');
      ss >> l.X >> l.Y >> l.W >> l.H;
      ss.get();
      std::getline(ss, l.Text);
      labels_[name].push_back(l);
    }
    std::set<std::string> names(kPanels);
    names.insert(also.begin(), also.end());
    for (const auto& [name, list] : labels_) names.insert(name);
    for (const std::string& name : names) {
      plat::PixmapPtr p = plat::LoadPixmap(qtest::BinaryDir() + "/content-gfx/" + name);
      if (!p) continue;
      auto [fw, fh] = frame.count(name) ? frame[name] : std::make_pair(0, 0);
      if (fw <= 0 || fw > p->Width) fw = p->Width;
      if (fh <= 0 || fh > p->Height) fh = p->Height;
      by_hash_[Hash_Pixels(*p, 0, 0, fw, fh)] = name;
      frame_w_[name] = fw;
    }
  }
  bool Usable() const { return !labels_.empty() && !by_hash_.empty(); }
  // "" for a picture that is neither.
  const std::string& Name(const plat::ImagePtr& img) {
    static const std::string none;
    if (!img || img->Frames.empty() || !img->Frames[0]) return none;
    auto it = cache_.find(img);
    if (it == cache_.end()) {
      const plat::TPixmap& p = *img->Frames[0];
      auto found = by_hash_.find(Hash_Pixels(p, 0, 0, p.Width, p.Height));
      it = cache_.emplace(img, found == by_hash_.end() ? none : found->second).first;
    }
    return it->second;
  }
  // The labels of one frame, in the frame's own pixels.
  std::vector<TLabel> Labels(const std::string& name, int frame) const {
    std::vector<TLabel> out;
    auto it = labels_.find(name);
    if (it == labels_.end()) return out;
    const int fw = frame_w_.count(name) ? frame_w_.at(name) : 0;
    for (TLabel l : it->second) {
      if (fw > 0 && (l.X < frame * fw || l.X >= (frame + 1) * fw)) continue;
      l.X -= frame * fw;
      out.push_back(l);
    }
    return out;
  }

 private:
  std::map<std::string, std::vector<TLabel>> labels_;
  std::map<uint64_t, std::string> by_hash_;
  std::map<std::string, int> frame_w_;
  // Keyed by the image's ownership, not its address: a closed window's image is freed
  // and the next one may be allocated at the same address, but a weak reference kept
  // here keeps its owner apart from every later image's.
  std::map<std::weak_ptr<plat::TImage>, std::string, std::owner_less<>> cache_;
};

TBox Clip(TBox b, const plat::TDrawCall& c) {
  if (c.VW < 0) return b;
  b.X0 = std::max(b.X0, float(c.VX));
  b.Y0 = std::max(b.Y0, float(c.VY));
  b.X1 = std::min(b.X1, float(c.VX + c.VW));
  b.Y1 = std::min(b.Y1, float(c.VY + c.VH));
  return b;
}

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// The problems of one frame, one line each.
std::vector<std::string> Check_Frame(const std::string& screen, const std::string& picture,
                                     const std::vector<plat::TDrawCall>& calls,
                                     TPictures& pictures) {
  std::vector<std::string> problems;
  std::vector<TWriting> writing;
  std::vector<TPanel> panels;
  bool saw_picture = picture.empty();
  const plat::FontPtr keep = plat::GetImageFont();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const plat::TDrawCall& c = calls[i];
    if (c.Alpha <= 0.05f) continue;
    if (c.Kind == plat::TDrawCall::IMAGE && c.Img) {
      const std::string& name = pictures.Name(c.Img);
      if (name.empty()) continue;
      if (name == picture) saw_picture = true;
      const float x = c.X + c.OriginX - c.Img->HandleX * c.ScaleX,
                  y = c.Y + c.OriginY - c.Img->HandleY * c.ScaleY;
      const TBox whole{x, y, x + c.Img->Width * c.ScaleX, y + c.Img->Height * c.ScaleY};
      // A picture that runs past the screen's edges (a scrolling text) shows only the
      // part of each label inside them.
      const bool inside = TBox{0, 0, 800, 600}.Holds(whole);
      if (kPanels.count(name))
        panels.push_back({Clip({x, y, x + c.Img->Width * c.ScaleX, y + c.Img->Height * c.ScaleY}, c),
                          name, i});
      for (const TLabel& l : pictures.Labels(name, c.Frame)) {
        TBox b = Clip({x + l.X * c.ScaleX, y + l.Y * c.ScaleY, x + (l.X + l.W) * c.ScaleX,
                       y + (l.Y + l.H) * c.ScaleY},
                      c);
        if (!inside) b = {std::max(b.X0, 0.f), std::max(b.Y0, 0.f), std::min(b.X1, 800.f),
                          std::min(b.Y1, 600.f)};
        if (b.Empty()) continue;
        // The same picture again in the same place (a lit frame fading in over the plain
        // one) is the same lettering.
        bool again = false;
        for (const TWriting& o : writing)
          if (o.Label && o.Text == name + ": " + l.Text && std::abs(o.Box.X0 - b.X0) <= 2 &&
              std::abs(o.Box.Y0 - b.Y0) <= 2)
            again = true;
        if (!again) writing.push_back({b, name + ": " + l.Text, true, i});
      }
    } else if (c.Kind == plat::TDrawCall::TEXT) {
      if (c.Text.find_first_not_of(' ') == std::string::npos) continue;
      plat::SetImageFont(c.Font);
      const float w = float(plat::TextWidth(c.Text)) * c.ScaleX,
                  h = float(plat::FontHeight(c.Font ? c.Font : plat::GetDefaultFont())) * c.ScaleY;
      TBox b = Clip({c.X + c.OriginX, c.Y + c.OriginY, c.X + c.OriginX + w, c.Y + c.OriginY + h}, c);
      if (b.Empty()) continue;
      // A shadowed text: the same words again a pixel or two off are one writing, the
      // one drawn last (the shadow goes first, under it).
      bool merged = false;
      for (TWriting& o : writing)
        if (!o.Label && o.Text == c.Text && std::abs(o.Box.X0 - b.X0) <= 2 &&
            std::abs(o.Box.Y0 - b.Y0) <= 2) {
          o.Box = b;
          o.Order = i;
          merged = true;
          break;
        }
      if (!merged) writing.push_back({b, c.Text, false, i});
    }
  }
  plat::SetImageFont(keep);
  if (!saw_picture) problems.push_back(screen + ": the frame does not show " + picture);
  // A window drawn later over a writing hides it: only what the player can see counts.
  writing.erase(std::remove_if(writing.begin(), writing.end(),
                               [&](const TWriting& w) {
                                 const float cx = (w.Box.X0 + w.Box.X1) / 2,
                                             cy = (w.Box.Y0 + w.Box.Y1) / 2;
                                 for (const TPanel& p : panels)
                                   if (p.Order > w.Order && p.Box.Contains(cx, cy)) return true;
                                 return false;
                               }),
                writing.end());
  const TBox screen_box{0, 0, 800, 600};
  for (const TWriting& w : writing) {
    if (!screen_box.Holds(w.Box)) problems.push_back(screen + ": " + Quoted(w.Text) + " runs off the screen");
    if (w.Label) continue;
    // The picture it stands on: the last panel drawn before it under its centre.
    const TPanel* under = nullptr;
    for (const TPanel& p : panels)
      if (p.Order < w.Order &&
          p.Box.Contains((w.Box.X0 + w.Box.X1) / 2, (w.Box.Y0 + w.Box.Y1) / 2))
        under = &p;
    if (under && !under->Box.Holds(w.Box))
      problems.push_back(screen + ": " + Quoted(w.Text) + " runs past the edge of " + under->Name);
  }
  for (std::size_t a = 0; a < writing.size(); ++a)
    for (std::size_t b = a + 1; b < writing.size(); ++b) {
      const TWriting &x = writing[a], &y = writing[b];
      if (!x.Box.Overlaps(y.Box) || Allowed(screen, x.Text, y.Text)) continue;
      std::ostringstream m;
      m << screen << ": " << Quoted(x.Text) << " at (" << x.Box.X0 << ", " << x.Box.Y0
        << ") and " << Quoted(y.Text) << " at (" << y.Box.X0 << ", " << y.Box.Y0
        << ") overlap";
      problems.push_back(m.str());
    }
  return problems;
}

// Plays a run in a child process; returns the problems, or one line saying why the run
// itself failed.
std::vector<std::string> Play(const qtest::TScreenRun& run) {
  qtest::TempDir scratch;
  const std::string script = scratch / "run.txt", result = scratch / "problems.txt";
  qtest::WriteTextFile(script, run.Script);
  std::filesystem::create_directories(scratch / "home");
  const pid_t pid = fork();
  if (pid == 0) {
    std::ofstream out(result);
    if (chdir(qtest::WorkDir().c_str()) != 0) _exit(3);
    setenv("QUENDRAL_VIDEO", "offscreen", 1);
    setenv("QUENDRAL_AUDIO", "null", 1);
    setenv("QUENDRAL_FASTLAUNCH", run.FastLaunch ? "1" : "0", 1);
    setenv("QUENDRAL_CLOCK", std::to_string(run.Clock).c_str(), 1);
    setenv("QUENDRAL_SEED", "3", 1);
    setenv("QUENDRAL_FRAMES", std::to_string(run.Frames).c_str(), 1);
    setenv("QUENDRAL_INPUT", script.c_str(), 1);
    setenv("QUENDRAL_HOME", (scratch / "home").c_str(), 1);
    unsetenv("QUENDRAL_SHOTS");
    unsetenv("QUENDRAL_STATE");
    unsetenv("QUENDRAL_INCBIN_DIR");
    std::set<std::string> shown;
    for (const qtest::TScreenShot& s : run.Shots)
      if (!s.Picture.empty()) shown.insert(s.Picture);
    TPictures pictures(shown);
    if (!pictures.Usable()) {
      out << "the label list or the pictures of the build are missing\n";
      _exit(0);
    }
    std::map<int, const qtest::TScreenShot*> wanted;
    for (const qtest::TScreenShot& s : run.Shots) wanted[s.Frame] = &s;
    std::set<int> seen;
    plat::Harness_SetFlipObserver([&](int shown) {
      std::vector<plat::TDrawCall> calls = plat::StopRecording();
      auto it = wanted.find(shown);
      if (it != wanted.end()) {
        seen.insert(shown);
        for (const std::string& p : Check_Frame(it->second->Name, it->second->Picture, calls, pictures))
          out << p << "\n";
        out.flush();
      }
      plat::StartRecording();
    });
    plat::StartRecording();
    try {
      Quendral_Main();
    } catch (const plat::TQuitRequest&) {
    } catch (const std::exception& e) {
      out << run.Name << ": the program stopped: " << e.what() << "\n";
    }
    for (const auto& [frame, shot] : wanted)
      if (!seen.count(frame)) out << shot->Name << ": frame " << frame << " never came\n";
    out.close();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::vector<std::string> problems;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    problems.push_back(run.Name + ": the run ended abnormally (status " + std::to_string(status) + ")");
  std::ifstream in(result);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) problems.push_back(line);
  return problems;
}

class ScreenTextRun : public ::testing::TestWithParam<int> {};

TEST_P(ScreenTextRun, NoTextOverTextOnAnyScreen) {
  const std::vector<qtest::TScreenRun> runs = qtest::Screen_Runs();
  ASSERT_LT(std::size_t(GetParam()), runs.size());
  const qtest::TScreenRun& run = runs[std::size_t(GetParam())];
  for (const std::string& p : Play(run)) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(Runs, ScreenTextRun, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return qtest::Screen_Runs()[std::size_t(info.param)].Name;
                         });

}  // namespace

}  // namespace screen_text_run_test
