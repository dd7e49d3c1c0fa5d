// contentgen: makes the game's working folder from our own generators: every
// picture of the manifest (packed into gfx.pak by the build), every sound as
// 16-bit WAV in sound/, every piece of music in music/.
//
//   contentgen --manifest content/assets.tsv --fonts DIR --gfx DIR --out DIR
//              [--sheet FILE.png] [--only TEXT] [--jobs N]
//              [--items master_item_sheet.csv] [--item-sheet FILE.png] [--labels FILE.tsv]
//   contentgen --fonts DIR --screens DIR --screens-sheet FILE.png
//
// --labels lists every text painted into a picture: one line per label,
// "picture x y w h text" separated by tabs, x counted across the whole strip.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "art.h"
#include "manifest.h"
#include "objects.h"
#include "pngio.h"
#include "sheet.h"
#include "sounds.h"
#include "text.h"

namespace fs = std::filesystem;
using namespace cg;

namespace {

struct Options {
  std::string manifest = "content/assets.tsv", fonts = "fonts", gfx = "content-gfx", out = "game",
              sheet, only, items, itemSheet, labels, screens, screensSheet;
  int jobs = 0;
};

bool Shipped(const Asset& a) {
  if (a.IsPattern()) return false;
  if (a.Kind == "font" || a.Kind == "data") return false;  // embedded or built by other tools
  return Lower(a.Notes).find("not shipped") == std::string::npos;
}

// Tabs and line ends in a text would break the line's fields.
std::string Field(std::string s) {
  for (char& ch : s)
    if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
  return s;
}

bool WriteLabels(const std::map<std::string, std::vector<TextLabel>>& labels,
                 const std::string& path) {
  const std::string staging = path + ".tmp";
  FILE* f = std::fopen(staging.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "# picture\tx\ty\tw\th\ttext\n");
  for (const auto& [name, list] : labels)
    for (const TextLabel& l : list)
      std::fprintf(f, "%s\t%d\t%d\t%d\t%d\t%s\n", name.c_str(), l.X, l.Y, l.W, l.H,
                   Field(l.Text).c_str());
  const bool ok = std::fclose(f) == 0;
  std::error_code ec;
  if (ok) fs::rename(staging, path, ec);
  return ok && !ec;
}

int Usage() {
  std::fprintf(stderr,
               "usage: contentgen --manifest FILE --fonts DIR --gfx DIR --out DIR [--sheet "
               "FILE.png] [--only TEXT] [--labels FILE.tsv] "
               "[--jobs N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string jobs;
    if (a == "--manifest"     ? !next(o.manifest)
        : a == "--fonts"      ? !next(o.fonts)
        : a == "--gfx"        ? !next(o.gfx)
        : a == "--out"        ? !next(o.out)
        : a == "--sheet"      ? !next(o.sheet)
        : a == "--only"       ? !next(o.only)
        : a == "--items"      ? !next(o.items)
        : a == "--item-sheet" ? !next(o.itemSheet)
        : a == "--labels"     ? !next(o.labels)
        : a == "--screens"    ? !next(o.screens)
        : a == "--screens-sheet" ? !next(o.screensSheet)
        : a == "--jobs"       ? !next(jobs)
                              : true)
      return Usage();
    if (!jobs.empty()) o.jobs = std::atoi(jobs.c_str());
  }
  // The gallery's sheet alone: the screenshots are made by the game, not here.
  if (!o.screensSheet.empty()) {
    SetFontDir(o.fonts);
    if (DrawScreensSheet(o.screens, o.screensSheet)) return 0;
    std::fprintf(stderr, "contentgen: cannot write %s\n", o.screensSheet.c_str());
    return 1;
  }
  auto start = std::chrono::steady_clock::now();
  std::vector<Asset> assets;
  std::string error;
  if (!LoadManifest(o.manifest, assets, error)) {
    std::fprintf(stderr, "contentgen: %s\n", error.c_str());
    return 1;
  }
  SetFontDir(o.fonts);
  if (!o.items.empty()) {
    std::vector<ItemRow> rows;
    if (!ReadItemRows(o.items, rows, error)) {
      std::fprintf(stderr, "contentgen: %s\n", error.c_str());
      return 1;
    }
    SetItemRows(std::move(rows));
  }
  // A number given twice draws only one of its pictures: nothing is written then.
  if (const std::vector<std::string> faults = ObjectNumberFaults(); !faults.empty()) {
    for (const std::string& f : faults) std::fprintf(stderr, "contentgen: object %s\n", f.c_str());
    return 1;
  }
  ImageRegistry reg;
  AddTileArt(reg);
  AddFigureArt(reg);
  AddItemArt(reg);
  AddUiArt(reg);
  AddScreenArt(reg);
  AddEffectArt(reg);

  // One file per name without regard to case: the game's loaders ignore case.
  std::vector<Asset> todo;
  std::set<std::string> seen;
  for (const Asset& a : assets) {
    if (!Shipped(a) || !seen.insert(Lower(OutputName(a))).second) continue;
    if (!o.only.empty() && Lower(a.Name).find(Lower(o.only)) == std::string::npos) continue;
    todo.push_back(a);
  }
  std::error_code ec;
  fs::create_directories(o.gfx, ec);
  fs::create_directories(o.out + "/sound", ec);
  fs::create_directories(o.out + "/music", ec);

  // Longest jobs first, so the threads finish together.
  auto cost = [](const Asset& a) { return a.Kind == "music" ? 3 : a.Frames >= 100 ? 2 : 1; };
  std::stable_sort(todo.begin(), todo.end(),
                   [&](const Asset& x, const Asset& y) { return cost(x) > cost(y); });

  std::atomic<std::size_t> next{0};
  std::mutex logMutex;
  std::vector<std::string> failures;
  std::map<std::string, std::vector<TextLabel>> labels;  // by output name
  auto fail = [&](const std::string& msg) {
    std::lock_guard<std::mutex> lock(logMutex);
    failures.push_back(msg);
  };
  auto worker = [&]() {
    for (std::size_t i; (i = next++) < todo.size();) {
      const Asset& a = todo[i];
      std::string outName = OutputName(a);
      if (a.IsPicture()) {
        const ImageFn* fn = reg.Find(a.Name);
        if (!fn) {
          fail(a.Name + ": no picture maker");
          continue;
        }
        Canvas c = (*fn)(a);
        int wantW = a.FrameW ? a.FrameW * a.Frames : c.W, wantH = a.FrameH ? a.FrameH : c.H;
        if (c.W != wantW || c.H != wantH || c.W <= 0 || c.H <= 0) {
          fail(a.Name + ": made " + std::to_string(c.W) + "x" + std::to_string(c.H) + ", wanted " +
               std::to_string(wantW) + "x" + std::to_string(wantH));
          continue;
        }
        if (!SavePng(c, o.gfx + "/" + outName)) fail(a.Name + ": cannot write");
        std::lock_guard<std::mutex> lock(logMutex);
        labels[outName] = std::move(c.Labels);
      } else if (a.Kind == "music") {
        Sound s = MakeMusic(a);
        std::string path = o.out + "/" + outName;
        bool ok = Lower(path).size() > 4 && Lower(path).substr(path.size() - 4) == ".ogg"
                      ? WriteOgg(s, path, uint32_t(HashName(Lower(a.Name))))
                      : WriteWav(s, path);
        if (!ok) fail(a.Name + ": cannot write");
      } else if (a.IsSound()) {
        if (!WriteWav(MakeSound(a), o.out + "/" + outName)) fail(a.Name + ": cannot write");
      }
    }
  };
  int threads = o.jobs > 0 ? o.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  for (const auto& f : failures) std::fprintf(stderr, "contentgen: %s\n", f.c_str());

  if (!o.labels.empty() && !WriteLabels(labels, o.labels)) {
    std::fprintf(stderr, "contentgen: cannot write the label list %s\n", o.labels.c_str());
    return 1;
  }
  if (!o.sheet.empty()) {
    std::vector<Asset> pics;
    for (const Asset& a : todo)
      if (a.IsPicture()) pics.push_back(a);
    std::stable_sort(pics.begin(), pics.end(),
                     [](const Asset& x, const Asset& y) { return Lower(x.Name) < Lower(y.Name); });
    if (!DrawContactSheet(pics, o.gfx, reg, o.sheet)) {
      std::fprintf(stderr, "contentgen: cannot write the contact sheet %s\n", o.sheet.c_str());
      return 1;
    }
  }
  if (!o.itemSheet.empty() &&
      !DrawItemContactSheet(o.gfx + "/items_mastersheet.png", o.itemSheet)) {
    std::fprintf(stderr, "contentgen: cannot write the item contact sheet %s\n",
                 o.itemSheet.c_str());
    return 1;
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("contentgen: %zu files in %.1f s on %d threads\n", todo.size(), secs, threads);
  return failures.empty() ? 0 : 1;
}
