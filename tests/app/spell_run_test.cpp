// The real program, headless through the fast launch: the spell book readies Fire Dart
// into the quick slot of the held key 1 and a right click casts it at a salamander;
// then Air Shield is readied with key 2 held, chosen by typing "2" and cast on the map.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/graphics.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace {

constexpr int START_CELL = 30 + 100 * 176;
constexpr int TARGET_CELL = 27 + 100 * 183;  // the salamander in clear sight
constexpr int AWAY_CELL = 27 + 100 * 168;
constexpr int SALAMANDER_ID = 1;

struct TPoint {
  int X, Y;
};

// The centre of a cell in the view while the player stands on the start cell.
TPoint Centre_Of(int cell) {
  Global_Map_HandleX = START_CELL % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = START_CELL / 100 - VIEW_PLAYER_ROW;
  return {Tile_View_X(cell) + 26, Tile_View_Y(cell) + 13};
}

// The pre-made fighter, taught Fire Dart and Air Shield with Elemental 3.
void Write_Caster(const std::string& path) {
  Init_Player_Inventory();
  Player = TEntity::New();
  ASSERT_EQ(Player->Load(path), 0);
  Player->Spell[23] = 1;  // Air Shield
  Player->Spell[24] = 1;  // Fire Dart
  Player->SKILL[SKILL_ARCANE_ELEMENTAL] = 3;
  Player->GROSS_MP = Player->Current_MP = 20;
  ASSERT_TRUE(Save_Character(path));
  Player.reset();
}

int Salamander_Hp(const std::string& report) {
  int hp = 0;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("creature: ", 0) != 0) continue;
    int id = 0, cell = 0, h = 0;
    std::istringstream(line.substr(10)) >> id >> cell >> h;
    if (id == SALAMANDER_ID) hp += h;
  }
  return hp;
}

int Mana(const std::string& report) {
  return std::stoi(qtest::ReportValue(report, "mp"));
}

TEST(SpellRun, TheBookReadiesAndARightClickCasts) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  Write_Caster(work / "data/fighter");

  // The book is centred: 280 x 292 at (261, 155).
  const TPoint target = Centre_Of(TARGET_CELL), away = Centre_Of(AWAY_CELL);
  std::ostringstream s;
  s << "1 move 165 400\n2 down 1\n3 up 1\n"
    << "20 state start\n21 char m\n"
    << "35 move 361 227\n36 down 1\n37 up 1\n"  // Fire Dart, the second known row
    << "40 move 327 385\n41 down 1\n42 up 1\n"  // level 2
    << "45 move 150 170\n48 shot book\n"        // nothing highlighted
    << "50 key 49\n52 move 321 435\n53 down 1\n54 up 1\n56 keyup 49\n"
    << "58 state readied\n"
    << "60 move " << target.X << " " << target.Y << "\n62 down 2\n63 up 2\n"
    << "100 shot dart\n150 state dart\n"
    << "160 char m\n"
    << "175 move 361 212\n176 down 1\n177 up 1\n"  // Air Shield, the first row
    << "180 move 281 385\n181 down 1\n182 up 1\n"  // level 1
    << "185 key 50\n187 move 321 435\n188 down 1\n189 up 1\n191 keyup 50\n"
    << "193 char 2\n"
    << "196 move " << away.X << " " << away.Y << "\n198 down 2\n199 up 2\n"
    << "236 state shield\n236 shot shield\n";
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run = qtest::RunCommand(
      "QUENDRAL_FASTLAUNCH=1 QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 "
      "QUENDRAL_SEED=1 QUENDRAL_FRAMES=240 QUENDRAL_INPUT=run.txt QUENDRAL_HOME=" +
          qtest::ShellQuote(home.Path()) + " QUENDRAL_SHOTS=" + qtest::ShellQuote(out.Path()) +
          " QUENDRAL_AUDIO_LOG=" + qtest::ShellQuote(out / "audio.log") +
          " QUENDRAL_STATE=" + qtest::ShellQuote(out / "state.txt") + " " +
          qtest::ShellQuote(qtest::BinaryDir() + "/quendral"),
      work.Path());
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string start = qtest::ReadTextFile(out / "start.txt");
  const std::string readied = qtest::ReadTextFile(out / "readied.txt");
  const std::string dart = qtest::ReadTextFile(out / "dart.txt");
  const std::string shield = qtest::ReadTextFile(out / "shield.txt");
  ASSERT_EQ(qtest::ReportValue(start, "player_cell"), std::to_string(START_CELL)) << start;

  // The book: the selection bar on the Fire Dart row and the chosen level's tint.
  plat::PixmapPtr book = plat::LoadPixmap(out / "book.png");
  ASSERT_TRUE(book);
  const uint32_t bar = book->ReadPixel(261 + 200, 155 + 52 + 15 + 7);
  EXPECT_EQ(bar & 0xFFFFFF, 0x961400u);
  auto mean = [&](int n, int shift) {
    long sum = 0;
    for (int y = 10; y < 36; ++y)
      for (int x = 10; x < 36; ++x)
        sum += book->ReadPixel(261 + 46 * (n - 1) + x, 155 + 218 + y) >> shift & 255;
    return int(sum / (26 * 26));
  };
  EXPECT_GT(mean(2, 16), mean(2, 8) + 20) << "level 2 tinted (170, 40, 0)";
  EXPECT_GT(mean(2, 16), mean(5, 16) + 20) << "level 5 tinted (10, 10, 10)";

  EXPECT_NE(readied.find("log: 5 Fire Dart, Level 2 has been readied in Quick Slot [1]."),
            std::string::npos)
      << readied;
  EXPECT_EQ(Mana(start) - Mana(dart), 4) << dart;
  const int lost = Salamander_Hp(start) - Salamander_Hp(dart);
  EXPECT_GE(lost, 4) << dart;
  EXPECT_LE(lost, 8) << dart;
  EXPECT_EQ(Mana(dart) - Mana(shield), 2) << shield;
  EXPECT_EQ(qtest::ReportValue(shield, "effect.2"), "25") << shield;
  const std::size_t first = shield.find("Casting Fire Dart, Level 2...");
  const std::size_t second = shield.find("Casting Air Shield, Level 1...");
  ASSERT_NE(first, std::string::npos) << shield;
  ASSERT_NE(second, std::string::npos) << shield;
  EXPECT_LT(second, first) << "the log lists the newest line first";

  const std::string audio = qtest::ReadTextFile(out / "audio.log");
  std::size_t at = 0;
  for (const char* sound : {"SFX_Magic", "SFX_CAST_ELEM", "SFX_Fire_Rush", "SFX_Magic",
                            "SFX_CAST_ELEM", "SFX_Deflect"}) {
    at = audio.find(sound, at);
    EXPECT_NE(at, std::string::npos) << sound << "\n" << audio;
    if (at == std::string::npos) break;
  }
}

}  // namespace
