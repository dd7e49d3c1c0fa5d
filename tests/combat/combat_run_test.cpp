// The real program, headless through the fast launch onto the sparring arena: the player
// clicks the salamander beside them until it dies and leaves its loot; then a frail
// player stands still beside it until it kills them and the death screen asks for a key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/graphics.h"
#include "support/arena.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace combat_run_test {

namespace {

using qtest::ARENA_FOE;
using qtest::ARENA_START;

struct TPoint {
  int X, Y;
};

// The top-left corner of a cell in the view while the player stands on the start cell.
TPoint Corner_Of(int cell) {
  Global_Map_HandleX = ARENA_START % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = ARENA_START / 100 - VIEW_PLAYER_ROW;
  return {Tile_View_X(cell), Tile_View_Y(cell)};
}

// The pre-made fighter with changes made by `edit`, saved back in place.
template <typename Edit>
void Write_Fighter(const std::string& path, Edit edit) {
  Init_Player_Inventory();
  Player = TEntity::New();
  ASSERT_EQ(Player->Load(path), 0);
  edit(*Player);
  ASSERT_TRUE(Save_Character(path));
  Player.reset();
}

std::vector<std::string> Lines_Starting(const std::string& report, const std::string& key) {
  std::vector<std::string> out;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) out.push_back(line.substr(key.size()));
  return out;
}

qtest::TRun Run_Game(const std::string& work, const std::string& home, const std::string& out,
                     int clock_ms, int frames) {
  return qtest::RunCommand(
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=" +
          std::to_string(clock_ms) + " QUENDRAL_SEED=1 QUENDRAL_FRAMES=" + std::to_string(frames) +
          " QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" + qtest::ShellQuote(home) + " QUENDRAL_SHOTS=" +
          qtest::ShellQuote(out) + " QUENDRAL_AUDIO_LOG=" + qtest::ShellQuote(out + "/audio.log") +
          " QUENDRAL_STATE=" + qtest::ShellQuote(out + "/state.txt") + " " +
          qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
      work);
}

// Pixels of a box brighter than `level` in every channel (text, flares).
int Bright(const plat::TPixmap& shot, int x0, int y0, int w, int h, int level) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(600, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(800, x0 + w); ++x) {
      const uint32_t p = shot.ReadPixel(x, y);
      if (int((p >> 16) & 255) > level && int((p >> 8) & 255) > level && int(p & 255) > level) ++n;
    }
  return n;
}

// Pixels of the salamander's reddish-brown hide about a cell.
int Salamander_Pixels(const plat::TPixmap& shot, TPoint cell) {
  int n = 0;
  for (int y = cell.Y - 10; y < cell.Y + 30; ++y)
    for (int x = cell.X + 10; x < cell.X + 50; ++x) {
      const uint32_t p = shot.ReadPixel(x, y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      if (r > 150 && g > 60 && g < 170 && b < 80 && r - g > 50) ++n;
    }
  return n;
}

// The mean of the three channels over a box.
int Mean_Light(const plat::TPixmap& shot, int x0, int y0, int w, int h) {
  long long sum = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint32_t p = shot.ReadPixel(x, y);
      sum += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
    }
  return int(sum / (3LL * w * h));
}

// Whether the audio log holds sounds with these parts of their names, in this order.
::testing::AssertionResult Heard_In_Order(const std::string& path,
                                          const std::vector<std::string>& parts) {
  const std::string audio = qtest::ReadTextFile(path);
  std::size_t at = 0;
  for (const std::string& part : parts) {
    at = audio.find(part, at);
    if (at == std::string::npos)
      return ::testing::AssertionFailure() << part << " missing or out of order in\n" << audio;
  }
  return ::testing::AssertionSuccess();
}

// QUENDRAL_KEEP_RUN=folder keeps a run's shots, reports and audio log for a look.
void Keep_Run(const std::string& out) {
  if (const char* keep = std::getenv("QUENDRAL_KEEP_RUN"))
    std::filesystem::copy(out, keep,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

TEST(CombatRun, ThePlayerStrikesTheSalamanderDownAndItLeavesItsLoot) {
  qtest::TempDir work, home, out;
  qtest::MakeArenaFolder(work.Path());
  // A strong arm: every blow that lands kills the salamander.
  Write_Fighter(work / "data/fighter", [](TEntity& p) {
    for (int a : {1, 2, 4, 8}) p.ATTRIBUTE[a] = 60;
  });

  const TPoint foe = Corner_Of(ARENA_FOE);
  std::ostringstream s;
  s << "1 move 165 400\n2 down 1\n3 up 1\n"
    << "20 state start\n";
  s << "25 shot before\n"
    << "30 move " << foe.X + 26 << " " << foe.Y + 13 << "\n31 down 1\n32 up 1\n"
    << "36 move 150 100\n";  // off the creature, so its reticle does not hide it
  for (int f = 40; f <= 130; f += 6) s << f << " shot f" << f << "\n";
  s << "250 shot after\n250 state after\n";
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run = Run_Game(work.Path(), home.Path(), out.Path(), 16, 252);
  ASSERT_EQ(run.Status, 0) << run.Err;
  Keep_Run(out.Path());

  const std::string start = qtest::ReadTextFile(out / "start.txt");
  const std::string after = qtest::ReadTextFile(out / "after.txt");
  ASSERT_EQ(qtest::ReportValue(start, "player_cell"), std::to_string(ARENA_START)) << start;
  ASSERT_EQ(Lines_Starting(start, "creature: "),
            std::vector<std::string>{"1 " + std::to_string(ARENA_FOE) + " 9 1 0"})
      << start;

  // The reports: the creature gone, its experience paid, its loot on its own cell (the
  // first free one once it is gone), no effect on the player, the log in order.
  EXPECT_TRUE(Lines_Starting(after, "creature: ").empty()) << after;
  EXPECT_EQ(std::stoi(qtest::ReportValue(after, "xp")) - std::stoi(qtest::ReportValue(start, "xp")),
            8);
  EXPECT_EQ(Lines_Starting(after, "object: "),
            std::vector<std::string>{std::to_string(ARENA_FOE) + " 4 0 0 0"})
      << after;
  EXPECT_EQ(Lines_Starting(after, "object_name: "),
            std::vector<std::string>{std::to_string(ARENA_FOE) + " dropped loot."})
      << after;
  EXPECT_TRUE(Lines_Starting(after, "effect.").empty()) << after;
  const std::vector<std::string> log = Lines_Starting(after, "log: ");
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[0], "3 Something has been dropped!");
  EXPECT_EQ(log[1], "4 +8 experience points.");
  EXPECT_EQ(log[2], "4 Fanged Salamander suffers 10 points of damage and dies!");
  EXPECT_EQ(log[3], "5        HIT!  Damage Roll: 10");
  EXPECT_EQ(log[4], "5 Halvard attacks Fanged Salamander, ToHit probability [98%]");

  // The audio log: the salamander's hurt and death cries as the damage lands, the
  // blow's hit sound after them, then the loot.
  EXPECT_TRUE(Heard_In_Order(out / "audio.log", {"sound/MO1_HURT", "sound/MO1_DIE",
                                                 "sound/combat_hit", "sound/sfx_loot"}));

  // The screenshots: the salamander's figure by the player, then a damage number over
  // it and the loot's flare on its cell, then the figure gone.
  plat::PixmapPtr before = plat::LoadPixmap(out / "before.png");
  plat::PixmapPtr last = plat::LoadPixmap(out / "after.png");
  ASSERT_TRUE(before && last);
  EXPECT_GE(Salamander_Pixels(*before, foe), 8);
  EXPECT_EQ(Salamander_Pixels(*last, foe), 0);
  EXPECT_EQ(Bright(*before, foe.X + 5, foe.Y - 30, 45, 50, 190), 0);
  int number = 0, flare = 0;
  for (int f = 40; f <= 130; f += 6) {
    plat::PixmapPtr shot = plat::LoadPixmap(out / ("f" + std::to_string(f) + ".png"));
    ASSERT_TRUE(shot) << f;
    number = std::max(number, Bright(*shot, foe.X + 15, foe.Y - 30, 40, 25, 190));
    flare = std::max(flare, Bright(*shot, foe.X + 5, foe.Y - 15, 45, 35, 200));
  }
  EXPECT_GE(number, 20) << "the damage number floats up over the salamander";
  EXPECT_GE(flare, 40) << "the loot's flare";
  EXPECT_EQ(Bright(*last, foe.X + 5, foe.Y - 30, 45, 50, 200), 0) << "both gone in the end";
}

TEST(CombatRun, TheSalamanderKillsAFrailPlayerAndTheDeathScreenAsksForAKey) {
  qtest::TempDir work, home, out;
  qtest::MakeArenaFolder(work.Path());
  // One hit point and no agility: the first blow that lands kills.
  Write_Fighter(work / "data/fighter", [](TEntity& p) {
    p.Current_HP = 1;
    p.ATTRIBUTE[2] = p.ATTRIBUTE[4] = 1;
  });
  std::ostringstream s;
  s << "1 move 165 400\n2 down 1\n3 up 1\n"
    << "20 state start\n";
  // A step west first: standing in the open lights the player up for the salamander.
  const TPoint west = Corner_Of(ARENA_START - 1);
  s << "30 move " << west.X + 26 << " " << west.Y + 13 << "\n31 down 1\n36 up 1\n";
  // Space passes the round; it is no typed key, so the death screen does not hear it.
  for (int f = 50; f <= 250; f += 20) s << f << " key 32\n" << f + 2 << " keyup 32\n";
  s << "240 shot died\n400 shot deaf\n520 shot prompt\n520 state prompt\n";
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run = Run_Game(work.Path(), home.Path(), out.Path(), 50, 522);
  ASSERT_EQ(run.Status, 0) << run.Err;
  Keep_Run(out.Path());

  const std::string report = qtest::ReadTextFile(out / "prompt.txt");
  EXPECT_LE(std::stoi(qtest::ReportValue(report, "hp")), 0) << report;
  EXPECT_TRUE(Heard_In_Order(out / "audio.log",
                             {"sound/MO1_ATTACK", "sound/SFX_Hurt3", "music/death.ogg"}));

  plat::PixmapPtr died = plat::LoadPixmap(out / "died.png");
  plat::PixmapPtr deaf = plat::LoadPixmap(out / "deaf.png");
  plat::PixmapPtr prompt = plat::LoadPixmap(out / "prompt.png");
  ASSERT_TRUE(died && deaf && prompt);
  // The world still shows as the player falls; later only the stars, the words and the
  // prompt below them, which comes last.
  EXPECT_GT(Mean_Light(*died, 0, 0, 570, 440), 30);
  EXPECT_LT(Mean_Light(*prompt, 0, 0, 570, 200), 10);
  EXPECT_GT(Bright(*prompt, 100, 230, 600, 110, 60), 500) << "the axiom's words";
  EXPECT_GT(Bright(*prompt, 300, 576, 200, 20, 150), 30) << "the prompt at the bottom";
  EXPECT_LT(Bright(*deaf, 300, 576, 200, 20, 150), 3) << "no prompt before ten seconds";
}

}  // namespace

}  // namespace combat_run_test
