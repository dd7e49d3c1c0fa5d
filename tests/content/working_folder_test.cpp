// The generated working folder against the manifest content/assets.tsv: every
// picture is in gfx.pak at its size and frame layout, the picking mask carries
// its four corner values, every sound and piece of music decodes to something,
// loops wrap without a click, and the generator makes the same bytes again.
#include <gtest/gtest.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "items/item_sheet.h"
#include "resources/archives.h"
#include "resources/pakfile.h"
#include "support/test_support.h"

namespace working_folder_test {

namespace fs = std::filesystem;

namespace {

struct Row {
  std::string name, kind, constraints, notes;
  int fw = 0, fh = 0, frames = 1;
};

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<Row> Manifest() {
  std::ifstream f(qtest::SourceDir() + "/content/assets.tsv");
  std::vector<Row> rows;
  std::string line;
  std::getline(f, line);
  while (std::getline(f, line)) {
    std::vector<std::string> c;
    std::stringstream ss(line);
    std::string col;
    while (std::getline(ss, col, '\t')) c.push_back(col);
    c.resize(8);
    Row r{c[0], c[1], c[6], c[7]};
    r.fw = std::atoi(c[2].c_str());
    r.fh = std::atoi(c[3].c_str());
    r.frames = std::max(1, std::atoi(c[4].c_str()));
    bool shipped = r.name.find('<') == std::string::npos && r.kind != "font" && r.kind != "data" &&
                   Lower(r.notes).find("not shipped") == std::string::npos;
    if (shipped) rows.push_back(r);
  }
  return rows;
}

bool Loops(const Row& r) {
  std::string c = Lower(r.constraints);
  return r.kind == "sound-looped" || c.rfind("looped", 0) == 0 ||
         c.find("make it loop") != std::string::npos;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0xAARRGGBB
};

bool DecodePng(const std::vector<uint8_t>& bytes, Picture& out) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return false;
  img.format = PNG_FORMAT_BGRA;
  out.px.resize(std::size_t(img.width) * img.height);
  if (!png_image_finish_read(&img, nullptr, out.px.data(), 0, nullptr)) return false;
  out.w = int(img.width);
  out.h = int(img.height);
  return true;
}

// The archive, read once, by lower-cased item name.
const std::map<std::string, std::vector<uint8_t>>& Pak() {
  static std::map<std::string, std::vector<uint8_t>> items = [] {
    std::map<std::string, std::vector<uint8_t>> m;
    auto pak = TPakFile::Create(qtest::WorkDir() + "/gfx.pak");
    if (pak)
      for (auto& item : pak->Items) m[Lower(item->Name)] = item->GetBinary();
    return m;
  }();
  return items;
}

// A file of the working folder found without regard to case, as the game finds it.
std::string Find(const std::string& name) {
  auto slash = name.find('/');
  fs::path dir = fs::path(qtest::WorkDir()) / Lower(name.substr(0, slash));
  std::string want = Lower(name.substr(slash + 1));
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (Lower(e.path().filename().string()) == want) return e.path().string();
  return "";
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Decoded samples of the first channel, -1..1.
bool DecodeAudio(const std::string& path, std::vector<float>& out) {
  out.clear();
  if (Lower(path).size() > 4 && Lower(path).substr(path.size() - 4) == ".ogg") {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    int ch = ov_info(&vf, -1)->channels, section = 0;
    float** pcm;
    long n;
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
      for (long i = 0; i < n; ++i) out.push_back(pcm[0][i]);
    ov_clear(&vf);
    return ch > 0;
  }
  std::vector<uint8_t> b = ReadBytes(path);
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return false;
  std::size_t pos = 12;
  int channels = 0, bits = 0;
  while (pos + 8 <= b.size()) {
    std::string id(b.begin() + long(pos), b.begin() + long(pos) + 4);
    uint32_t len = uint32_t(b[pos + 4]) | uint32_t(b[pos + 5]) << 8 | uint32_t(b[pos + 6]) << 16 |
                   uint32_t(b[pos + 7]) << 24;
    if (pos + 8 + len > b.size()) return false;
    if (id == "fmt ") {
      channels = b[pos + 10] | b[pos + 11] << 8;
      bits = b[pos + 22] | b[pos + 23] << 8;
    } else if (id == "data") {
      if (channels < 1 || bits != 16) return false;
      for (std::size_t i = pos + 8; i + 1 < pos + 8 + len; i += 2 * std::size_t(channels))
        out.push_back(int16_t(b[i] | b[i + 1] << 8) / 32768.0f);
      return true;
    }
    pos += 8 + len + (len & 1);
  }
  return false;
}

TEST(WorkingFolder, EveryPictureIsInTheArchiveWithItsFrameLayout) {
  ASSERT_FALSE(Pak().empty()) << "gfx.pak is missing or empty in " << qtest::WorkDir();
  int checked = 0;
  for (const Row& r : Manifest()) {
    if (r.kind != "image" && r.kind != "strip" && r.kind != "pixmap") continue;
    SCOPED_TRACE(r.name);
    auto it = Pak().find(Lower(r.name));
    ASSERT_NE(it, Pak().end()) << "not in gfx.pak";
    Picture p;
    ASSERT_TRUE(DecodePng(it->second, p));
    EXPECT_GT(p.w, 0);
    EXPECT_GT(p.h, 0);
    if (r.fw > 0) {
      // Cells read left to right, then top to bottom: they must fit and be enough.
      ASSERT_EQ(p.w % r.fw, 0);
      ASSERT_EQ(p.h % r.fh, 0);
      EXPECT_GE((p.w / r.fw) * (p.h / r.fh), r.frames);
      if (r.kind != "strip") {
        EXPECT_EQ(p.w, r.fw);
        EXPECT_EQ(p.h, r.fh);
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

TEST(WorkingFolder, PicturesMeetTheirPlacementRules) {
  struct Case {
    const char* name;
    int minW, minH, maxW, maxH;
  };
  // Sizes the screens rely on: hit boxes and text places inside the pictures.
  const Case cases[] = {{"pixelpoint.png", 1, 1, 1, 1},
                        {"SOL1.png", 230, 600, 230, 600},
                        {"SOL2.png", 570, 152, 570, 152},
                        {"Inventory_Window.png", 315, 421, 9999, 9999},
                        {"PD_Male.png", 202, 395, 9999, 9999},
                        {"container_chest.png", 198, 99, 9999, 9999},
                        {"Mixer.png", 145, 186, 9999, 9999},
                        {"Trade_Menu.png", 134, 424, 155, 9999},
                        {"Stats_Window.png", 278, 417, 9999, 9999},
                        {"Spell_Tablet.png", 277, 290, 9999, 9999},
                        {"Option_Menu.png", 300, 300, 300, 9999},
                        {"msg_window.png", 320, 196, 320, 9999},
                        {"Note_Sheet.png", 376, 410, 376, 9999},
                        {"Big_Text_Window.png", 376, 410, 9999, 9999},
                        {"ChEd.png", 640, 350, 800, 600},
                        {"linux_launch.png", 330, 420, 9999, 9999},
                        {"credits.png", 400, 1, 400, 9999},
                        {"endsky.png", 1700, 600, 9999, 9999},
                        {"keyboard_shortcuts.png", 1, 1, 800, 600},
                        {"Port_Frame.png", 78, 78, 78, 78},
                        {"slider_knob.png", 1, 1, 30, 30},
                        {"Warning_Frame.png", 54, 54, 54, 54},
                        {"QT1.png", 204, 201, 9999, 9999},
                        {"fx_divine.png", 52, 1, 52, 9999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto it = Pak().find(Lower(c.name));
    ASSERT_NE(it, Pak().end());
    Picture p;
    ASSERT_TRUE(DecodePng(it->second, p));
    EXPECT_GE(p.w, c.minW);
    EXPECT_GE(p.h, c.minH);
    EXPECT_LE(p.w, c.maxW);
    EXPECT_LE(p.h, c.maxH);
  }
}

TEST(WorkingFolder, LetteringOnClearPicturesStaysInsideThem) {
  // Titles on a clear ground scale up on screen: a word cut at the picture's
  // edge leaves ink on its outermost columns.
  for (const char* name : {"HarrowelGames.png", "Presents.png"}) {
    SCOPED_TRACE(name);
    auto it = Pak().find(Lower(name));
    ASSERT_NE(it, Pak().end());
    Picture p;
    ASSERT_TRUE(DecodePng(it->second, p));
    for (int y = 0; y < p.h; ++y)
      for (int x : {0, p.w - 1})
        EXPECT_LT(p.px[std::size_t(y) * std::size_t(p.w) + std::size_t(x)] >> 24, 64u)
            << x << "," << y;
  }
}

// The quick-travel menu: "QT1.png" at (586, 76), its rows ("QT2.png" known, "QT3.png"
// under the pointer) 22 pixels apart from (586, 100). No row covers the menu's 2-pixel
// frame or reaches past it, the last one included.
TEST(WorkingFolder, QuickTravelRowsLeaveTheMenusFrameShowing) {
  Picture menu;
  ASSERT_TRUE(DecodePng(Pak().at("qt1.png"), menu));
  for (const char* name : {"qt2.png", "qt3.png"}) {
    Picture rows;
    ASSERT_TRUE(DecodePng(Pak().at(name), rows));
    ASSERT_EQ(rows.w, 8 * 200);
    for (int k = 0; k < 8; ++k) {
      int covered = 0;
      for (int y = 0; y < rows.h; ++y)
        for (int x = 0; x < 200; ++x) {
          if ((rows.px[std::size_t(y) * std::size_t(rows.w) + std::size_t(k * 200 + x)] >> 24) ==
              0)
            continue;
          const int mx = x, my = 24 + 22 * k + y;  // in the menu picture
          const bool inside = mx >= 2 && mx < menu.w - 2 && my >= 2 && my < menu.h - 2;
          covered += !inside;
        }
      EXPECT_EQ(covered, 0) << name << " row " << k + 1;
    }
  }
}

// The editor's panel is drawn for a new character and for a level gained alike: none of
// the words on it speaks of creating one.
TEST(WorkingFolder, TheEditorPanelFitsBothItsModes) {
  std::ifstream labels(qtest::BinaryDir() + "/art-labels.tsv");
  ASSERT_TRUE(labels);
  int words = 0;
  for (std::string line; std::getline(labels, line);) {
    if (line.rfind("ChEd.png\t", 0) != 0) continue;
    ++words;
    EXPECT_EQ(line.find("Creat"), std::string::npos) << line;
  }
  EXPECT_GT(words, 20);
}

TEST(WorkingFolder, PickingMaskMarksTheFourNeighbours) {
  auto it = Pak().find("iso_mousemap.png");
  ASSERT_NE(it, Pak().end());
  Picture p;
  ASSERT_TRUE(DecodePng(it->second, p));
  ASSERT_EQ(p.w, 52);
  ASSERT_EQ(p.h, 26);
  auto red = [&](int x, int y) { return int((p.px[std::size_t(y) * 52 + x] >> 16) & 255); };
  struct Corner {
    int x, y, value;
  };
  for (Corner c : {Corner{0, 0, 50}, Corner{51, 0, 100}, Corner{51, 25, 150}, Corner{0, 25, 200}})
    EXPECT_EQ(red(c.x, c.y), c.value);
  // The middle belongs to the cell itself, and so does every pixel of its diamond.
  std::map<int, int> counts;
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 52; ++x) {
      int v = red(x, y);
      counts[v]++;
      bool inside = std::fabs(x + 0.5f - 26) / 26 + std::fabs(y + 0.5f - 13) / 13 <= 1.0f;
      bool corner = v == 50 || v == 100 || v == 150 || v == 200;
      EXPECT_NE(inside, corner) << x << "," << y;
    }
  EXPECT_EQ(counts[50], counts[100]);
  EXPECT_EQ(counts[150], counts[200]);
  EXPECT_EQ(counts[50] + counts[100] + counts[150] + counts[200], 52 * 26 / 2);
}

TEST(WorkingFolder, EverySoundAndPieceOfMusicDecodesAndLoopsCleanly) {
  int checked = 0;
  for (const Row& r : Manifest()) {
    if (r.kind != "sound" && r.kind != "sound-looped" && r.kind != "music") continue;
    SCOPED_TRACE(r.name);
    std::string path = Find(r.name);
    ASSERT_FALSE(path.empty()) << "missing from the working folder";
    std::vector<float> s;
    ASSERT_TRUE(DecodeAudio(path, s));
    ASSERT_GT(s.size(), 100u);
    float peak = 0, meanStep = 0, maxStep = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::fabs(s[i]));
      if (i)
        meanStep += std::fabs(s[i] - s[i - 1]),
            maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
    }
    meanStep /= float(s.size() - 1);
    EXPECT_GT(peak, 0.01f) << "silent";
    if (Loops(r)) {
      // Played again from the start, the last sample runs into the first one.
      // Ogg Vorbis is lossy: there the wrap may be no steeper than the steepest
      // step inside the piece; a cut loop jumps by a large part of the signal.
      float jump = std::fabs(s.front() - s.back());
      if (Lower(path).find(".ogg") != std::string::npos)
        EXPECT_LE(jump, maxStep);
      else
        EXPECT_LE(jump, 4 * meanStep + 0.02f);
    }
    ++checked;
  }
  EXPECT_GT(checked, 150);
}

// Each item row's icon cell holds a picture, and no cell is shared by rows of
// different categories (one of them would show the wrong thing). The contact sheet of
// every row with its icon and name is made with the content.
TEST(WorkingFolder, ItemIconsShowTheirRows) {
  Register_Embedded_Files();
  ASSERT_TRUE(Load_Item_Sheet());
  Picture strip;
  ASSERT_TRUE(DecodePng(Pak().at("items_mastersheet.png"), strip));
  ASSERT_EQ(strip.w, 42 * 240);
  std::map<int, const TItem*> owner;
  for (int r = 2; r <= Total_Items; ++r) {
    const TItem& it = *Master_Item[r];
    if (it.Item_Category == 0) continue;  // the container placeholders are never shown
    ASSERT_GE(it.Icon, 0);
    ASSERT_LT(it.Icon, 240);
    int opaque = 0;
    for (int y = 0; y < 42; ++y)
      for (int x = 0; x < 42; ++x)
        opaque += (strip.px[std::size_t(y) * strip.w + it.Icon * 42 + x] >> 24) > 128;
    EXPECT_GT(opaque, 60) << it.Description << " icon " << it.Icon;
    auto [at, fresh] = owner.emplace(it.Icon, &it);
    if (!fresh) {
      EXPECT_EQ(at->second->Item_Category, it.Item_Category)
          << it.Description << " shares icon " << it.Icon << " with " << at->second->Description;
    }
  }
  Reset_Item_Sheet();
  EXPECT_TRUE(fs::exists(qtest::BinaryDir() + "/items-contact-sheet.png"));
}

// A cliff is a crag of rock over the whole of its cell, not a slab of wall along one of
// its diagonals: a mass of them runs together with no ground showing between them, where
// the slabs stood in rows with the dark floor between. In strip C (object n is frame
// n - 161, 52 x 78) the cell's diamond has its centre 13 pixels above the frame's foot.
TEST(WorkingFolder, CliffsCoverTheirWholeCell) {
  Picture strip;
  ASSERT_TRUE(DecodePng(Pak().at("iso_tileset_obj_c.png"), strip));
  ASSERT_EQ(strip.h, 78);
  for (int obj : {161, 162}) {
    int inside = 0, inked = 0;
    for (int y = 52; y < 78; ++y)
      for (int x = 0; x < 52; ++x) {
        // Short of the diamond's rim, where the edge is smoothed.
        if (std::fabs(x + 0.5f - 26) / 26 + std::fabs(y + 0.5f - 65) / 13 > 0.85f) continue;
        ++inside;
        inked += (strip.px[std::size_t(y) * strip.w + std::size_t(obj - 161) * 52 + x] >> 24) > 128;
      }
    ASSERT_GT(inside, 0);
    EXPECT_GE(inked * 100, inside * 95)
        << "cliff " << obj << " covers " << inked << " of the " << inside
        << " pixels of its cell's diamond";
  }
}

// A door stands up from its cell and a ring of runes lies flat on its floor: in strip A
// (object n is frame n - 1, its floor's centre 13 pixels above the frame's foot) the doors'
// frames are inked well above the floor and the rings' are not. The ranger's lodge once
// showed a ring in its doorway, the rings drawn over the rotten door's numbers.
TEST(WorkingFolder, DoorsStandAndRingsLieFlat) {
  Picture strip;
  ASSERT_TRUE(DecodePng(Pak().at("iso_tileset_obj_a.png"), strip));
  ASSERT_EQ(strip.h, 52);
  // Opaque pixels of object n's frame above row `top` of it.
  const auto inked_above = [&](int n, int top) {
    int inked = 0;
    for (int y = 0; y < top; ++y)
      for (int x = 0; x < 52; ++x)
        inked += (strip.px[std::size_t(y) * strip.w + std::size_t(n - 1) * 52 + x] >> 24) > 128;
    return inked;
  };
  struct TCase {
    int Obj;
    const char* What;
    bool Stands;
  };
  const TCase cases[] = {{7, "the rotten door, shut", true},
                         {8, "the rotten door, open", true},
                         {35, "the ring of runes", false},
                         {65, "the ring of runes, cold", false}};
  for (const TCase& c : cases) {
    if (c.Stands)
      EXPECT_GT(inked_above(c.Obj, 20), 40) << c.What << " (" << c.Obj << ") does not stand";
    else
      EXPECT_EQ(inked_above(c.Obj, 26), 0) << c.What << " (" << c.Obj << ") does not lie flat";
  }
}

TEST(WorkingFolder, GeneratorMakesTheSameBytesAgain) {
  qtest::TempDir tmp;
  std::string gen = qtest::BinaryDir() + "/tools/contentgen/contentgen";
  ASSERT_TRUE(fs::exists(gen));
  for (const char* only : {"reticle", "sound/step_", "MO5.png"}) {
    std::string cmd = gen + " --manifest " + qtest::SourceDir() + "/content/assets.tsv --fonts " +
                      qtest::BinaryDir() + "/fonts --gfx " + tmp.Path() + "/gfx --out " +
                      tmp.Path() + " --only " + only + " --jobs 2 > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  for (const char* name : {"reticle.png", "Pointer_Reticle.png", "MO5.png"})
    EXPECT_EQ(ReadBytes(tmp.Path() + "/gfx/" + name), Pak().at(Lower(name))) << name;
  for (auto& e : fs::directory_iterator(tmp.Path() + "/sound"))
    EXPECT_EQ(ReadBytes(e.path().string()),
              ReadBytes(qtest::WorkDir() + "/sound/" + e.path().filename().string()))
        << e.path().filename();
}

}  // namespace

}  // namespace working_folder_test
