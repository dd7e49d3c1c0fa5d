// The real program, headless in the world: the story's player, told where someone keeps,
// goes there and looks round, and finds them wherever they have wandered to about it.
#include <gtest/gtest.h>

#include <string>

#include "creatures/entity.h"
#include "support/story_player.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace look_for_run_test {

namespace {

constexpr int Cell(int column, int row) {
  return column + 100 * row;
}

// Omar keeps on the Timberland Plains below Camp Thorndike; a wanderer turns home only
// once this far off (the distance the world measures), so he may stand anywhere within it.
constexpr int kOmarHome = Cell(60, 150);
constexpr int kWanders = 500;

struct TCase {
  const char* Name;
  int Omar;  // where he has wandered to
  int From;  // where the player comes from
};

void PrintTo(const TCase& c, std::ostream* os) {
  *os << c.Name;
}

class LookForRun : public ::testing::TestWithParam<TCase> {};

// Omar, as his wandering left him at `cell`.
void Wander(int cell) {
  for (const EntityPtr& e : Entity_List) {
    if (!e || e->Name != "Omar") continue;
    Map_Tile[e->Tile].Flag &= ~(1 << TFLAG_ENTITY);
    e->X = cell % 100;
    e->Y = cell / 100;
    e->Tile = cell;
    Map_Tile[cell].Flag |= 1 << TFLAG_ENTITY;
    e->UpdateZones();
  }
}

// From the camp's side of the plains, as one comes with the skull: Omar found at the far
// ends of his wandering, the west one where a look from the near side of each place
// round his own never showed him.
TEST_P(LookForRun, OmarIsFoundWhereverHeHasWandered) {
  const TCase c = GetParam();
  ASSERT_LE(Distance(c.Omar, kOmarHome), kWanders + 52) << "further than Omar wanders";
  const qtest::TStoryResult r = qtest::Play_Story(
      {.Name = std::string("look_for_") + c.Name, .Premade = "fighter", .FrameLimit = 6000},
      [&](qtest::TStoryPlayer& p) {
        qtest::Console(p, "map_port 43 ; move_player " + std::to_string(c.From));
        if (Map_Filename != "43") p.Fail("not on map 43");
        Wander(c.Omar);
        p.Wait(2);
        const EntityPtr omar = p.Look_For({"Omar", kOmarHome});
        p.Fact("found", omar ? omar->Name + " at " + std::to_string(omar->Tile) : "");
      });
  EXPECT_EQ(r.Failure, "") << r.All();
  EXPECT_EQ(r.First("found").rfind("Omar at ", 0), 0u) << r.All();
}

INSTANTIATE_TEST_SUITE_P(Cases, LookForRun,
                         ::testing::Values(TCase{"West", Cell(49, 151), Cell(72, 150)},
                                           TCase{"East", Cell(70, 149), Cell(52, 150)},
                                           TCase{"South", Cell(60, 168), Cell(72, 150)}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace look_for_run_test
