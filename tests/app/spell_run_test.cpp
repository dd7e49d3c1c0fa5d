// The real program, headless through the fast launch onto the sparring arena: the spell
// book readies Fire Dart into the quick slot of the held key 1 and a right click casts it
// at the salamander; then Air Shield is readied with key 2 held, chosen by typing "2"
// and cast on the map.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/graphics.h"
#include "support/arena.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace spell_run_test {

namespace {

constexpr int START_CELL = qtest::ARENA_START;
constexpr int TARGET_CELL = qtest::ARENA_FOE;
constexpr int AWAY_CELL = 27 + 100 * 168;  // bare ground of the yard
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

// The pre-made fighter, taught Fire Dart and Air Shield with Elemental 3, and steady.
void Write_Caster(const std::string& path) {
  Init_Player_Inventory();
  Player = TEntity::New();
  ASSERT_EQ(Player->Load(path), 0);
  Player->Spell[23] = 1;  // Air Shield
  Player->Spell[24] = 1;  // Fire Dart
  Player->SKILL[SKILL_ARCANE_ELEMENTAL] = 3;
  Player->GROSS_MP = Player->Current_MP = 20;
  // Concentration enough that the salamander beside them never breaks a cast.
  Player->ATTRIBUTE[8] = 60;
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

// Near-white pixels over a cell and the figure standing on it: particles glow, the
// green, the figures and their shadows do not.
int Glow(const plat::TPixmap& shot, TPoint centre) {
  int n = 0;
  for (int y = centre.Y - 40; y < centre.Y + 15; ++y)
    for (int x = centre.X - 30; x < centre.X + 30; ++x) {
      const uint32_t p = shot.ReadPixel(x, y);
      if (int((p >> 16) & 255) > 180 && int((p >> 8) & 255) > 180 && int(p & 255) > 180) ++n;
    }
  return n;
}

// Bright yellow-orange pixels over a cell: a fire's glow.
int Warm(const plat::TPixmap& shot, TPoint centre) {
  int n = 0;
  for (int y = centre.Y - 40; y < centre.Y + 15; ++y)
    for (int x = centre.X - 30; x < centre.X + 30; ++x) {
      const uint32_t p = shot.ReadPixel(x, y);
      if (int((p >> 16) & 255) > 200 && int((p >> 8) & 255) > 140) ++n;
    }
  return n;
}

int Mana(const std::string& report) {
  return std::stoi(qtest::ReportValue(report, "mp"));
}

TEST(SpellRun, TheBookReadiesAndARightClickCasts) {
  qtest::TempDir work, home, out;
  qtest::MakeArenaFolder(work.Path());
  Write_Caster(work / "data/fighter");

  // The book is centred: 280 x 292 at (261, 155).
  const TPoint target = Centre_Of(TARGET_CELL), away = Centre_Of(AWAY_CELL);
  std::ostringstream s;
  s << "1 move 165 400\n2 down 1\n3 up 1\n"
    << "20 state start\n20 shot start\n21 char m\n"
    << "35 move 361 227\n36 down 1\n37 up 1\n"  // Fire Dart, the second known row
    << "40 move 327 385\n41 down 1\n42 up 1\n"  // level 2
    << "45 move 150 170\n48 shot book\n"        // nothing highlighted
    << "50 key 49\n52 move 321 435\n53 down 1\n54 up 1\n56 keyup 49\n"
    << "58 state readied\n"
    << "60 move " << target.X << " " << target.Y << "\n62 down 2\n63 up 2\n"
    << "66 move 150 170\n"  // the pointer off the salamander, out of the pictures
    << "150 state dart\n"
    << "160 char m\n"
    << "175 move 361 212\n176 down 1\n177 up 1\n"  // Air Shield, the first row
    << "180 move 281 385\n181 down 1\n182 up 1\n"  // level 1
    << "185 key 50\n187 move 321 435\n188 down 1\n189 up 1\n191 keyup 50\n"
    << "193 char 2\n"
    << "196 move " << away.X << " " << away.Y << "\n198 down 2\n199 up 2\n"
    << "236 state shield\n";
  for (int f = 68; f <= 124; f += 4) s << f << " shot dart" << f << "\n";
  for (int f = 200; f <= 248; f += 3) s << f << " shot shield" << f << "\n";
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run =
      qtest::Run_Headless(work, home, out, {.Frames = 250, .AudioLog = "audio.log"});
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
  // The scroll arrows stand where their clicks fall, right of the list: the up arrow
  // between y 54 and 66 and the down arrow between 173 and 186 of the book, x 260 to 270.
  auto arrow = [&](int y0, int y1) {
    int light = 0;
    for (int y = 155 + y0 + 1; y < 155 + y1; ++y)
      for (int x = 261 + 261; x < 261 + 270; ++x) {
        const uint32_t p = book->ReadPixel(x, y);
        light += (p >> 16 & 255) > 180 && (p >> 8 & 255) > 170;
      }
    return light;
  };
  EXPECT_GE(arrow(54, 66), 15) << "the up arrow";
  EXPECT_GE(arrow(173, 186), 15) << "the down arrow";

  EXPECT_NE(readied.find("log: 5 Fire Dart, Level 2 has been readied in Quick Slot [1]."),
            std::string::npos)
      << readied;
  EXPECT_EQ(Mana(start) - Mana(dart), 4) << dart;
  // Fire Dart 2 burns for 2 to 4 points a level; the salamander loses what the log says.
  const std::string burn = "log: 4 Fanged Salamander suffers ";
  const std::size_t told = dart.find(burn);
  ASSERT_NE(told, std::string::npos) << dart;
  const int logged = std::stoi(dart.substr(told + burn.size()));
  EXPECT_EQ(Salamander_Hp(start) - Salamander_Hp(dart), logged) << dart;
  EXPECT_GE(logged, 4);
  EXPECT_LE(logged, 8);
  EXPECT_NE(dart.find(burn + std::to_string(logged) + " points of fire damage."),
            std::string::npos);
  EXPECT_EQ(Mana(dart) - Mana(shield), 2) << shield;
  EXPECT_EQ(qtest::ReportValue(shield, "effect.2"), "25") << shield;
  EXPECT_NE(shield.find("log: 3 A bubble of dense air surrounds you, protecting you from "
                        "projectiles."),
            std::string::npos);
  const std::size_t first = shield.find("Casting Fire Dart, Level 2...");
  const std::size_t second = shield.find("Casting Air Shield, Level 1...");
  ASSERT_NE(first, std::string::npos) << shield;
  ASSERT_NE(second, std::string::npos) << shield;
  EXPECT_LT(second, first) << "the log lists the newest line first";

  // The "Fireball" burst glows over the salamander when the dart lands, and the
  // "Bubble" forms about the player when the shield goes up; neither before.
  plat::PixmapPtr first_shot = plat::LoadPixmap(out / "start.png");
  ASSERT_TRUE(first_shot);
  const TPoint foe = Centre_Of(TARGET_CELL), me = Centre_Of(START_CELL);
  EXPECT_EQ(Warm(*first_shot, foe), 0);
  EXPECT_EQ(Glow(*first_shot, me), 0);
  int burst = 0, bubble = 0;
  for (int f = 68; f <= 124; f += 4) {
    plat::PixmapPtr shot = plat::LoadPixmap(out / ("dart" + std::to_string(f) + ".png"));
    ASSERT_TRUE(shot) << f;
    burst = std::max(burst, Warm(*shot, foe));
    EXPECT_EQ(Glow(*shot, me), 0) << f;
  }
  for (int f = 200; f <= 248; f += 3) {
    plat::PixmapPtr shot = plat::LoadPixmap(out / ("shield" + std::to_string(f) + ".png"));
    ASSERT_TRUE(shot) << f;
    bubble = std::max(bubble, Glow(*shot, me));
  }
  EXPECT_GE(burst, 100) << "the Fireball burst at the salamander";
  EXPECT_GE(bubble, 15) << "the Bubble at the player";

  const std::string audio = qtest::ReadTextFile(out / "audio.log");
  std::size_t at = 0;
  for (const char* sound : {"SFX_Magic", "SFX_CAST_ELEM", "SFX_Fire_Rush", "SFX_Magic",
                            "SFX_CAST_ELEM", "SFX_Deflect"}) {
    at = audio.find(sound, at);
    EXPECT_NE(at, std::string::npos) << sound << "\n" << audio;
    if (at == std::string::npos) break;
  }
}

// Larrus's body, as his last words leave it beside the player, answers no spell: with
// Left Shift held a right click casts the readied Charm and then Fleshboil at it, and
// each, its mana spent, finds no living creature there. Nothing is charmed and the body
// is not angered.
TEST(SpellRun, ABodyAnswersNoSpell) {
  qtest::TempDir work, home, out;
  qtest::MakePlayFolder(work.Path());
  std::string source = qtest::ReadTextFile(qtest::SourceDir() + "/content/maps/arena.qmap");
  const std::size_t key = source.find("\nkey arena\n");
  ASSERT_NE(key, std::string::npos);
  source.replace(key, 11, "\nkey 35\n");
  const std::string foe = "creature 1 31 176 6 drop_loot";
  const std::size_t at = source.find(foe);
  ASSERT_NE(at, std::string::npos);
  source.replace(at, foe.size(), "creature 72 31 176 6\ntrigger 30 176 npc_die 72");
  qtest::WriteTextFile(work / "body-35.qmap", source);
  const qtest::TRun built = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " +
      qtest::ShellQuote(work / "body-35.qmap") + " " + qtest::ShellQuote(work / "data"));
  ASSERT_EQ(built.Status, 0) << built.Err;

  Init_Player_Inventory();
  Player = TEntity::New();
  ASSERT_EQ(Player->Load(work / "data/fighter"), 0);
  Player->Readied_Spell[0] = "Charm";
  Player->Readied_Spell_Level[0] = 6;
  Player->Readied_Spell[1] = "Fleshboil";
  Player->Readied_Spell_Level[1] = 1;
  Player->SKILL[SKILL_ARCANE_DIVINATION] = 20;
  Player->GROSS_MP = Player->Current_MP = 60;
  Player->ATTRIBUTE[8] = 60;
  ASSERT_TRUE(Save_Character(work / "data/fighter"));
  Player.reset();

  const TPoint body = Centre_Of(TARGET_CELL);
  std::ostringstream s;
  s << "1 move 165 400\n2 down 1\n3 up 1\n"  // the launcher's play button
    << "20 state start\n30 key 0xA0\n"
    << "32 move " << body.X << " " << body.Y << "\n34 down 2\n35 up 2\n"
    << "100 char 2\n104 down 2\n105 up 2\n"
    << "170 keyup 0xA0\n";
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run = qtest::Run_Headless(work, home, out, {.Frames = 180});
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string start = qtest::ReadTextFile(out / "start.txt");
  const std::string after = qtest::ReadTextFile(out / "state.txt");
  EXPECT_NE(start.find("creature: 72 " + std::to_string(TARGET_CELL) + " 0 0 1"), std::string::npos)
      << "Larrus lies dead beside the player\n"
      << start;
  for (const char* cast : {"Casting Charm, Level 6...", "Casting Fleshboil, Level 1..."})
    EXPECT_NE(after.find(cast), std::string::npos) << cast << "\n" << after;
  std::size_t refused = 0;
  for (std::size_t i = after.find("This spell must be focused on a living creature.");
       i != std::string::npos;
       i = after.find("This spell must be focused on a living creature.", i + 1))
    ++refused;
  EXPECT_EQ(refused, 2u) << after;
  EXPECT_EQ(after.find("charmed"), std::string::npos) << after;
  EXPECT_EQ(after.find("Larrus suffers"), std::string::npos) << after;
  EXPECT_NE(after.find("creature: 72 " + std::to_string(TARGET_CELL) + " 0 0 1"), std::string::npos)
      << "still a peaceful body\n"
      << after;
  EXPECT_EQ(Mana(start) - Mana(after), 36 + 2) << after;
}

}  // namespace

}  // namespace spell_run_test
