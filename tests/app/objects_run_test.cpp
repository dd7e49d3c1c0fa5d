// The real program, headless through the fast launch on the map-object yard (started
// as map "35") with a fixture fighter whose disarm and picking chances pass 100, so
// that the seed decides nothing: the hidden dart trap of the chest east of the start
// springs and the chest opens with its window; the seen trap of the locked chest to the
// west is disarmed and its lock picked, each in its timed scene; the lit sconce north
// of the start gives up its torch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "world/geometry.h"

namespace objects_run_test {

namespace {

constexpr int START = 30 + 100 * 100;
constexpr int HIDDEN_CHEST = START + 1, SEEN_CHEST = START - 1, SCONCE = START - 200;

// A picture of the generated art cut into `count` frames of w x h (0: whole).
plat::ImagePtr Strip(const std::string& name, int w, int h, int count) {
  const plat::PixmapPtr pixels = plat::LoadPixmap(qtest::BinaryDir() + "/content-gfx/" + name);
  if (!pixels) return nullptr;
  return count > 0 ? plat::LoadAnimImage(pixels, w, h, 0, count) : plat::LoadImage(pixels);
}

bool Opaque(const plat::ImagePtr& img, int frame, int x, int y) {
  return img && frame < img->FrameCount() && (img->Frames[frame]->ReadPixel(x, y) >> 24) > 200;
}

// A solidly opaque pixel of `frame` (its neighbours within r too, or failing that within
// r - 1), the nearest to (tx, ty) of the frame, so that a
// click there lands on the picture; false when the frame is empty.
bool Solid_Point(const plat::ImagePtr& img, int frame, int tx, int ty, int& ox, int& oy,
                 int r = 2) {
  int best = -1;
  for (int y = r; y < img->Height - r; ++y)
    for (int x = r; x < img->Width - r; ++x) {
      bool solid = true;
      for (int dy = -r; dy <= r && solid; ++dy)
        for (int dx = -r; dx <= r && solid; ++dx) solid = Opaque(img, frame, x + dx, y + dy);
      const int d = (x - tx) * (x - tx) + (y - ty) * (y - ty);
      if (solid && (best < 0 || d < best)) {
        best = d;
        ox = x;
        oy = y;
      }
    }
  return best >= 0 || (r > 0 && Solid_Point(img, frame, tx, ty, ox, oy, r - 1));
}

// Pixels of a rectangle that differ between two shots.
int Changed(const plat::TPixmap& a, const plat::TPixmap& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += a.ReadPixel(x, y) != b.ReadPixel(x, y);
  return n;
}

// Pixels of frame `frame` of `img` drawn at (x, y) that the shot shows unchanged, out
// of those that are opaque in the frame and not covered by `over` drawn at (ox, oy).
double Shown(const plat::TPixmap& shot, const plat::ImagePtr& img, int frame, int x, int y,
             const plat::ImagePtr& over, int ox, int oy) {
  int opaque = 0, same = 0;
  for (int py = 0; py < img->Height; ++py)
    for (int px = 0; px < img->Width; ++px) {
      const uint32_t p = img->Frames[frame]->ReadPixel(px, py);
      if ((p >> 24) != 255) continue;
      if (over && (over->Frames[0]->ReadPixel(x + px - ox, y + py - oy) >> 24) != 0) continue;
      ++opaque;
      same += (shot.ReadPixel(x + px, y + py) & 0xFFFFFF) == (p & 0xFFFFFF);
    }
  return opaque == 0 ? 0.0 : double(same) / opaque;
}

// Pixels of the frame `frame` drawn at (fx, fy) that the shot does not show as the
// frame's own opaque pixels, outside the w x h picture at (x, y) that it frames.
int Not_Frame(const plat::TPixmap& shot, const plat::ImagePtr& frame, int fx, int fy, int x,
              int y, int w, int h) {
  int n = 0;
  for (int py = 0; py < frame->Height; ++py)
    for (int px = 0; px < frame->Width; ++px) {
      const int sx = fx + px, sy = fy + py;
      if (x <= sx && sx < x + w && y <= sy && sy < y + h) continue;
      const uint32_t p = frame->Frames[0]->ReadPixel(px, py);
      n += (p >> 24) != 255 || (shot.ReadPixel(sx, sy) & 0xFFFFFF) != (p & 0xFFFFFF);
    }
  return n;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(ObjectsRun, TrapsLocksAndASconceBesideTheStart) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  // The yard becomes the start map "35".
  for (const char* ext : {".map", ".ent", ".opq"}) {
    std::filesystem::remove(work / (std::string("data/35") + ext));
    std::filesystem::copy_file(work / (std::string("data/objects") + ext),
                               work / (std::string("data/35") + ext));
  }
  // Skullduggery 25 with Intuition 18 disarms a dart trap at 4 x 31 - 1; Pick Locks 20
  // picks the warded lock (20) at 100 + 25 - 20 and more.
  qtest::WriteTextFile(work / "fighter.txt",
                       "Name: Tamsin\nSex: Female\nPortrait: 0\nOrigin: Nor'lander\n"
                       "Axiom: Agnostic\nClass: Fighter\nRoll: 13 12 12 11 9 9 10 10\n"
                       "Attributes: 17 14 18 13 9 9 10 18\n"
                       "Skills: Swords 6; Skullduggery 25; Pick Locks 20; Move Silently 2\n"
                       "Gold: 25\nWorn: 1 Iron Short Sword; 4 Lock Pick x3\n");
  std::filesystem::remove(work / "data/fighter");
  const qtest::TRun made = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/premade/premade") + " data fighter.txt",
      work.Path());
  ASSERT_EQ(made.Status, 0) << made.Err;

  // Click points: solid pixels of the chests' picture (object 11, drawn 26 above the
  // cell's corner) and of the lit sconce's wall decal (17, drawn 52 above).
  const plat::ImagePtr objects = Strip("iso_tileset_obj_a.png", 52, 52, 96);
  const plat::ImagePtr decals = Strip("iso_tileset_obj_decals.png", 52, 78, 60);
  ASSERT_TRUE(objects && decals);
  int cx, cy, sx, sy;
  ASSERT_TRUE(Solid_Point(objects, 10, 26, 26, cx, cy));
  ASSERT_TRUE(Solid_Point(decals, 16, 26, 30, sx, sy));
  int x, y;
  // The container window's close box lies right of x + 196 above y + 19 of (342, 61):
  // while a window is open no object under the pointer is picked.
  const char* close_window = " move 549 70\n";
  std::ostringstream script;
  script << "1 move 165 400\n2 down 1\n3 up 1\n";
  qtest::Cell_In_View(HIDDEN_CHEST, START, x, y);
  script << "20 state start\n"
         << "22 move " << x + cx << " " << y - 26 + cy << "\n24 down 1\n25 up 1\n"
         << "40 shot opened\n40 state opened\n"
         << "44" << close_window << "45 down 1\n46 up 1\n";
  // The seen trap: Yes to the question, then the disarm scene (about 1.5 s and 1.2 s
  // of result). Disarmed, the chest is still locked: a second click examines the lock,
  // Yes again, and the picking scene plays (about 2.8 s). 'y' is no key of the map.
  qtest::Cell_In_View(SEEN_CHEST, START, x, y);
  for (int f : {60, 128})
    script << f << " move " << x + cx << " " << y - 26 + cy << "\n"
           << f + 2 << " down 1\n"
           << f + 3 << " up 1\n"
           << f + 4 << " move 700 520\n";
  for (int f = 66; f <= 90; f += 3) script << f << " char y\n";
  for (int f = 134; f <= 160; f += 3) script << f << " char y\n";
  script << "76 shot disarming\n76 state disarming\n"
         << "164 shot picking\n164 state picking\n"
         << "200 state picked\n"
         << "204" << close_window << "205 down 1\n206 up 1\n";
  qtest::Cell_In_View(SCONCE, START, x, y);
  script << "214 move " << x + sx << " " << y - 52 + sy << "\n216 down 1\n217 up 1\n"
         << "218 move 700 520\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run =
      qtest::Run_Headless(work, home, out, {.Frames = 230, .Clock = 50, .AudioLog = "audio.txt"});
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string start = qtest::ReadTextFile(out / "start.txt");
  ASSERT_EQ(qtest::ReportValue(start, "player_cell"), std::to_string(START)) << start;

  // The hidden trap springs on the first click, then the chest opens with its window.
  const std::string opened = qtest::ReadTextFile(out / "opened.txt");
  EXPECT_NE(opened.find("log: 1 A trap has been sprung! [Stinger Dart]\n"), std::string::npos)
      << opened;
  EXPECT_NE(opened.find("object: " + std::to_string(HIDDEN_CHEST) + " 3 2 0 0\n"),
            std::string::npos)
      << opened;
  const std::vector<std::string> sounds = Lines(qtest::ReadTextFile(out / "audio.txt"));
  auto at = [&](const std::string& name, std::size_t from) {
    for (std::size_t i = from; i < sounds.size(); ++i)
      if (sounds[i].find(name) != std::string::npos) return i;
    return sounds.size();
  };
  const std::size_t fail = at("SFX_Disarm_Fail", 0);
  const std::size_t dart = at("SFX_Trap_Dart", fail);
  const std::size_t open = at("SFX_Chest_Open", dart);
  EXPECT_LT(open, sounds.size()) << qtest::ReadTextFile(out / "audio.txt");

  // During the disarm scene the chest is still trapped and locked.
  const std::string disarming_state = qtest::ReadTextFile(out / "disarming.txt");
  EXPECT_NE(disarming_state.find("object: " + std::to_string(SEEN_CHEST) + " 3 1 20 1\n"),
            std::string::npos)
      << disarming_state;

  // The seen trap is disarmed and the lock picked: the chest stands open, unlocked and
  // without its trap.
  const std::string picked = qtest::ReadTextFile(out / "picked.txt");
  EXPECT_NE(picked.find("Trap Disarmed!"), std::string::npos) << picked;
  EXPECT_NE(picked.find("log: 5 Unlocked!\n"), std::string::npos) << picked;
  EXPECT_NE(picked.find("object: " + std::to_string(SEEN_CHEST) + " 3 2 0 0\n"), std::string::npos)
      << picked;
  EXPECT_EQ(qtest::ReportValue(picked, "slot.4"), "Lock Pick x3");

  const std::string final_state = qtest::ReadTextFile(out / "state.txt");
  EXPECT_NE(final_state.find("log: 3 Torch added to inventory.\n"), std::string::npos)
      << final_state;

  plat::PixmapPtr opened_shot = plat::LoadPixmap(out / "opened.png");
  plat::PixmapPtr disarming = plat::LoadPixmap(out / "disarming.png");
  plat::PixmapPtr picking = plat::LoadPixmap(out / "picking.png");
  ASSERT_TRUE(opened_shot && disarming && picking);
  // The container window stands at (342, 61) over the world.
  const plat::ImagePtr window = Strip("container_chest.png", 0, 0, 0);
  ASSERT_TRUE(window);
  EXPECT_GT(Shown(*opened_shot, window, 0, 342, 61, nullptr, 0, 0), 0.6);
  // The disarm scene: the trap at rest or clicking at (52, 62) under the frame at
  // (32, 42).
  const plat::ImagePtr trap = Strip("Trap.png", 250, 99, 4);
  const plat::ImagePtr frame = Strip("Tumbler_Frame.png", 0, 0, 0);
  ASSERT_TRUE(trap && frame);
  EXPECT_GT(std::max(Shown(*disarming, trap, 0, 52, 62, frame, 32, 42),
                     Shown(*disarming, trap, 1, 52, 62, frame, 32, 42)),
            0.9);
  // The picking scene: five pins from (48, 60), 50 apart, each at rest, jiggled or
  // fallen, under the frame at (28, 40), and the chance text in white near (110, 61).
  const plat::ImagePtr pins = Strip("Tumbler_Anim.png", 50, 100, 15);
  ASSERT_TRUE(pins);
  for (int i = 0; i < 5; ++i) {
    double best = 0;
    for (int cell : {i, i + 5, i + 10})
      best = std::max(best, Shown(*picking, pins, cell, 48 + 50 * i, 60, frame, 28, 40));
    EXPECT_GT(best, 0.9) << "pin " << i;
  }
  // Near-white pixels of the text's line, against the same place in the disarm scene.
  auto whites = [](const plat::TPixmap& shot) {
    int n = 0;
    for (int py = 61; py < 61 + 16; ++py)
      for (int px = 110; px < 110 + 150; ++px) {
        const uint32_t p = shot.ReadPixel(px, py);
        n += ((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 200 && (p & 255) > 200;
      }
    return n;
  };
  EXPECT_GT(whites(*picking), whites(*disarming) + 60);
  EXPECT_GT(Changed(*disarming, *picking, 40, 55, 310, 170), 2000);
  // No world shows between a scene and its frame: inside the frame's rectangle, outside
  // the trap picture (250 x 99 at (52, 62)) or the five pins (250 x 100 at (48, 60)),
  // every pixel is the frame's own.
  EXPECT_EQ(Not_Frame(*disarming, frame, 32, 42, 52, 62, 250, 99), 0);
  EXPECT_EQ(Not_Frame(*picking, frame, 28, 40, 48, 60, 250, 100), 0);
}

// The sconce north of the start, empty or lit, clicked once by a fighter who carries no
// torch: the empty one refuses without a word, a sound or a round spent, and shows no
// flame; the lit one gives up its torch and its flame goes out.
struct TSconceCase {
  const char* Name;
  char Decal;         // the yard's grid character: '5' empty (15), '7' lit (17)
  const char* Added;  // the newest log line after the click
  bool Flame_Gone;
};

void PrintTo(const TSconceCase& c, std::ostream* os) { *os << c.Name; }

class SconceRun : public ::testing::TestWithParam<TSconceCase> {};

TEST_P(SconceRun, OneClickWithoutATorch) {
  const TSconceCase& c = GetParam();
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  // The yard, its north sconce as the case wants it, built as the start map "35".
  std::string yard = qtest::ReadTextFile(qtest::SourceDir() + "/content/maps/objects.qmap");
  const std::string key = "key objects\n", north = "grid obj_decal 30 98\n7\n";
  ASSERT_NE(yard.find(key), std::string::npos);
  ASSERT_NE(yard.find(north), std::string::npos);
  yard.replace(yard.find(key), key.size(), "key 35\n");
  yard.replace(yard.find(north), north.size(),
               std::string("grid obj_decal 30 98\n") + c.Decal + "\n");
  qtest::WriteTextFile(work / "yard.qmap", yard);
  for (const char* ext : {".map", ".ent", ".opq"})
    std::filesystem::remove(work / (std::string("data/35") + ext));
  const qtest::TRun built =
      qtest::RunCommand(qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") +
                            " build yard.qmap data",
                        work.Path());
  ASSERT_EQ(built.Status, 0) << built.Err;
  qtest::WriteTextFile(work / "fighter.txt",
                       "Name: Tamsin\nSex: Female\nPortrait: 0\nOrigin: Nor'lander\n"
                       "Axiom: Agnostic\nClass: Fighter\nRoll: 13 12 12 11 9 9 10 10\n"
                       "Attributes: 17 14 18 13 9 9 10 18\nSkills: Swords 6\nGold: 0\n"
                       "Worn: 1 Iron Short Sword\n");
  std::filesystem::remove(work / "data/fighter");
  const qtest::TRun made = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/premade/premade") + " data fighter.txt",
      work.Path());
  ASSERT_EQ(made.Status, 0) << made.Err;

  const plat::ImagePtr decals = Strip("iso_tileset_obj_decals.png", 52, 78, 60);
  ASSERT_TRUE(decals);
  // The flame: where the lit picture (17) differs from the empty one (15).
  int fx0 = 52, fy0 = 78, fx1 = 0, fy1 = 0;
  for (int py = 0; py < 78; ++py)
    for (int px = 0; px < 52; ++px)
      if (decals->Frames[16]->ReadPixel(px, py) != decals->Frames[14]->ReadPixel(px, py)) {
        fx0 = std::min(fx0, px), fy0 = std::min(fy0, py);
        fx1 = std::max(fx1, px + 1), fy1 = std::max(fy1, py + 1);
      }
  ASSERT_LT(fx0, fx1);
  int sx, sy, x, y;
  ASSERT_TRUE(Solid_Point(decals, 14, 26, 30, sx, sy));
  qtest::Cell_In_View(SCONCE, START, x, y);
  std::ostringstream script;
  script << "1 move 165 400\n2 down 1\n3 up 1\n"
         << "20 move " << x + sx << " " << y - 52 + sy << "\n"
         << "24 move 700 520\n30 shot before\n30 state before\n"
         << "32 move " << x + sx << " " << y - 52 + sy << "\n34 down 1\n35 up 1\n"
         << "36 move 700 520\n";
  qtest::WriteTextFile(work / "run.txt", script.str());
  const qtest::TRun run =
      qtest::Run_Headless(work, home, out, {.Frames = 50, .Clock = 50, .AudioLog = "audio.txt"});
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string before = qtest::ReadTextFile(out / "before.txt");
  const std::string after = qtest::ReadTextFile(out / "state.txt");
  ASSERT_EQ(qtest::ReportValue(before, "player_cell"), std::to_string(START)) << before;
  // The click reached the sconce: its description is read out.
  EXPECT_NE(after.find("log: 3 You see wall sconce\n"), std::string::npos) << after;
  EXPECT_EQ(qtest::ReportValue(after, "log"), c.Added) << after;
  EXPECT_EQ(qtest::ReportValue(after, "turns"), qtest::ReportValue(before, "turns"));
  const std::string sounds = qtest::ReadTextFile(out / "audio.txt");
  EXPECT_EQ(sounds.find("SFX_EQP_ARMM"), std::string::npos) << sounds;

  plat::PixmapPtr shot_before = plat::LoadPixmap(out / "before.png");
  plat::PixmapPtr shot_after = plat::LoadPixmap(out / "last.png");
  ASSERT_TRUE(shot_before && shot_after);
  const int changed = Changed(*shot_before, *shot_after, x + fx0, y - 52 + fy0, x + fx1,
                              y - 52 + fy1);
  if (c.Flame_Gone)
    EXPECT_GT(changed, (fx1 - fx0) * (fy1 - fy0) / 4);
  else
    EXPECT_EQ(changed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Yard, SconceRun,
    ::testing::Values(TSconceCase{"EmptyRefusesInSilence", '5', "3 You see wall sconce", false},
                      TSconceCase{"LitGivesItsTorch", '7', "3 Torch added to inventory.", true}),
    [](const ::testing::TestParamInfo<TSconceCase>& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace objects_run_test
