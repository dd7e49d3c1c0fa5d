// The real program, headless through the fast launch onto the sparring arena: clicks
// while a turn still plays out. A chest's take-all works through the flinch a blow
// leaves the player in, and is refused with a word while the player's own spell is being
// cast; a click on an archer beside the player, in the midst of its shot, says why no
// blow follows, and a click once the shot has ended strikes it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "creatures/entity.h"
#include "items/inventory.h"
#include "support/arena.h"
#include "support/test_support.h"
#include "world/geometry.h"

namespace busy_round_run_test {

namespace {

using qtest::ARENA_FOE;
using qtest::ARENA_START;

constexpr int CHEST = ARENA_START - 1;  // west of the player, within reach
constexpr int ARCHER_ID = 10;           // Goblin Archer
const char* const kWait = "Please wait for all turns to finish before attempting this action.";

// The chest beside the player, and the arena's salamander or an archer in its place.
std::vector<std::pair<std::string, std::string>> Arena(bool archer) {
  std::vector<std::pair<std::string, std::string>> edits = {
      {"creature 1 31 176 6 drop_loot",
       (archer ? "creature 10 31 176 7\n" : "creature 1 31 176 6\n") +
           std::string("object 29 176\n  barrier 1\n  obj 11\n  tile_code 3\n"
                       "  description Sparring Chest\n  state 1\n  script no_crime\n"
                       "  item Apple\n  item Arrow\nend\n")}};
  return edits;
}

struct TPoint {
  int X, Y;
};

// The centre of a cell's diamond in the view while the player stands on the start.
TPoint Centre_Of(int cell) {
  Global_Map_HandleX = ARENA_START % 100 - VIEW_PLAYER_COLUMN;
  Global_Map_HandleY = ARENA_START / 100 - VIEW_PLAYER_ROW;
  return {Tile_View_X(cell) + 26, Tile_View_Y(cell) + 13};
}

// The pre-made fighter with changes made by `edit`, saved back in place. Never hidden in
// shadow, so the foe sees the player from the first turn.
template <typename Edit>
void Write_Fighter(const std::string& path, Edit edit) {
  Init_Player_Inventory();
  Player = TEntity::New();
  ASSERT_EQ(Player->Load(path), 0);
  Player->SKILL[SKILL_HIDE_SHADOWS] = 0;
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

bool Logged(const std::string& report, const std::string& text) {
  for (const std::string& line : Lines_Starting(report, "log: "))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

int Value(const std::string& report, const std::string& key) {
  return std::stoi(qtest::ReportValue(report, key));
}

int Notices(const std::string& audio_log) {
  int n = 0;
  std::istringstream in(qtest::ReadTextFile(audio_log));
  for (std::string line; std::getline(in, line);) n += line.rfind("sound/SFX_Notice", 0) == 0;
  return n;
}

// The chest is open beside the player when the archer's arrow strikes: a click on the
// chest's first slot while the player flinches takes the apple (a flinch spends no
// round). While the player's own spell is being cast, the take-all button is refused
// with the game's word and the notice sound, and the arrows stay; once the spell is
// cast, the take-all takes them and closes the window.
TEST(BusyRoundRun, TakingGoesOnThroughAFlinchAndWaitsForTheOwnSpell) {
  qtest::TempDir work, home, out;
  qtest::MakeArenaFolder(work.Path(), Arena(true));
  // Slow to dodge and hard to fell; Air Shield readied in the first quick slot.
  Write_Fighter(work / "data/fighter", [](TEntity& p) {
    p.GROSS_HP = p.Current_HP = 200;
    p.ATTRIBUTE[2] = p.ATTRIBUTE[4] = 1;
    p.ATTRIBUTE[8] = 60;  // no cast broken off
    p.Spell[23] = 1;
    p.SKILL[SKILL_ARCANE_ELEMENTAL] = 3;
    p.GROSS_MP = p.Current_MP = 20;
    p.Readied_Spell[0] = "Air Shield";
    p.Readied_Spell_Level[0] = 1;
  });
  const TPoint chest = Centre_Of(CHEST), away = Centre_Of(ARENA_START - 300);
  // The window stands at (342, 61): its first slot's centre at (386, 96), the take-all
  // button right of x + 196 between y + 19 and y + 39.
  std::ostringstream s;
  s << "1 move 165 400\n2 down 1\n3 up 1\n"
    << "22 move " << chest.X << " " << chest.Y - 8 << "\n24 down 1\n25 up 1\n"
    << "30 state open\n"
    << "64 move 386 96\n65 state flinch\n66 down 1\n67 up 1\n70 state apple\n"
    << "100 move " << away.X << " " << away.Y << "\n102 down 2\n103 up 2\n"
    << "108 move 545 90\n109 state casting\n110 down 1\n111 up 1\n116 state refused\n"
    << "158 state cast\n160 down 1\n161 up 1\n180 state taken\n";
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run =
      qtest::Run_Headless(work, home, out, {.Frames = 182, .AudioLog = "audio.log"});
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string open = qtest::ReadTextFile(out / "open.txt");
  ASSERT_EQ(qtest::ReportValue(open, "windows"), "container") << open;
  const std::string flinch = qtest::ReadTextFile(out / "flinch.txt");
  ASSERT_EQ(Value(flinch, "action"), ACTION_HURT) << "the arrow has struck\n" << flinch;
  const std::string apple = qtest::ReadTextFile(out / "apple.txt");
  EXPECT_EQ(qtest::ReportValue(apple, "slot.1"), "Apple x0") << apple;
  EXPECT_TRUE(Logged(apple, "3 Apple added to inventory.")) << apple;
  EXPECT_EQ(qtest::ReportValue(apple, "windows"), "container");

  const std::string casting = qtest::ReadTextFile(out / "casting.txt");
  ASSERT_EQ(Value(casting, "action"), ACTION_CAST) << casting;
  const std::string refused = qtest::ReadTextFile(out / "refused.txt");
  EXPECT_EQ(Lines_Starting(refused, "log: ").front(), std::string("1 ") + kWait) << refused;
  EXPECT_EQ(qtest::ReportValue(refused, "windows"), "container");
  EXPECT_EQ(qtest::ReportValue(refused, "slot.2"), "");
  EXPECT_NE(refused.find("object_item: " + std::to_string(CHEST) + " 1 Arrow x"), std::string::npos)
      << refused;
  EXPECT_EQ(Notices(out / "audio.log"), 1);

  const std::string cast = qtest::ReadTextFile(out / "cast.txt");
  ASSERT_EQ(Value(cast, "action"), ACTION_READY) << cast;
  const std::string taken = qtest::ReadTextFile(out / "taken.txt");
  EXPECT_EQ(qtest::ReportValue(taken, "slot.2").rfind("Arrow x", 0), 0u) << taken;
  EXPECT_EQ(qtest::ReportValue(taken, "windows"), "") << taken;
  EXPECT_EQ(taken.find("object_item: " + std::to_string(CHEST)), std::string::npos) << taken;
}

// An archer beside the player shoots when the player passes the round. A click on it in
// the midst of its shot starts no blow and tells the player to let the turns play out,
// with the notice sound; a click once its shot has ended, and the player's flinch with
// it, strikes it.
TEST(BusyRoundRun, AnArcherInItsShotIsStruckOnlyAfterItAndTheClickSaysWhy) {
  qtest::TempDir work, home, out;
  qtest::MakeArenaFolder(work.Path(), Arena(true));
  Write_Fighter(work / "data/fighter", [](TEntity& p) { p.GROSS_HP = p.Current_HP = 200; });
  const TPoint archer = Centre_Of(ARENA_FOE);
  std::ostringstream s;
  s << "1 move 165 400\n2 down 1\n3 up 1\n"
    << "20 move " << archer.X << " " << archer.Y << "\n30 state start\n"
    << "35 key 32\n36 keyup 32\n"
    << "44 state shooting\n45 down 1\n46 up 1\n50 state refused\n"
    << "99 state shot\n100 down 1\n101 up 1\n104 state struck\n";
  qtest::WriteTextFile(work / "run.txt", s.str());
  const qtest::TRun run =
      qtest::Run_Headless(work, home, out, {.Frames = 106, .AudioLog = "audio.log"});
  ASSERT_EQ(run.Status, 0) << run.Err;

  const std::string start = qtest::ReadTextFile(out / "start.txt");
  ASSERT_EQ(qtest::ReportValue(start, "pointer_shape"), "attack") << start;
  const std::string shooting = qtest::ReadTextFile(out / "shooting.txt");
  ASSERT_EQ(Lines_Starting(shooting, "creature: "),
            std::vector<std::string>{std::to_string(ARCHER_ID) + " " + std::to_string(ARENA_FOE) +
                                     " 38 5 0"})
      << "the archer in its shot\n"
      << shooting;
  ASSERT_EQ(Value(shooting, "action"), ACTION_READY) << shooting;
  const std::string refused = qtest::ReadTextFile(out / "refused.txt");
  EXPECT_EQ(Value(refused, "action"), ACTION_READY) << refused;
  EXPECT_EQ(Lines_Starting(refused, "log: ").front(), std::string("1 ") + kWait) << refused;
  EXPECT_EQ(Notices(out / "audio.log"), 1);

  const std::string shot = qtest::ReadTextFile(out / "shot.txt");
  ASSERT_EQ(Value(shot, "action"), ACTION_READY) << shot;
  ASSERT_NE(shot.find("creature: " + std::to_string(ARCHER_ID) + " " + std::to_string(ARENA_FOE) +
                      " 38 1 0"),
            std::string::npos)
      << "the shot has ended\n"
      << shot;
  const std::string struck = qtest::ReadTextFile(out / "struck.txt");
  EXPECT_EQ(Value(struck, "action"), ACTION_MELEE) << struck;
  EXPECT_EQ(Notices(out / "audio.log"), 1) << "no refusal the second time";
}

}  // namespace

}  // namespace busy_round_run_test
