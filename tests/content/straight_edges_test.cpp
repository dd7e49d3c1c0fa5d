// Where two open grounds of an outdoor map meet, the line wanders: small world maps built
// through mapc, each a field laid in the heath, and the checker's word on each.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace straight_edges_test {

namespace {

const char* const kHead = R"(name Edge Test
start 50 20
outdoors 1
player_cell 666
brush heath base=79..82 barrier=0 obj=0
brush field base=1..8 barrier=0 obj=0
brush moss base=73..78 barrier=0 obj=0
brush road base=21..28 barrier=0 obj=0
brush flags base=37..44 barrier=0 obj=0
brush fence barrier=1 obj=137|138
brush wall barrier=1 obj=111
brush crop barrier=1 obj=70
rect heath 0 0 99 199
)";

const struct TCase {
  const char* Key;
  const char* Body;
  const char* Reported;    // a line the checker reports, "" for none at all
  const char* Unreported;  // a line it must not report, "" for none
} kCases[] = {
    // A field laid as a box: its top and bottom edges run straight across the screen for
    // 21 cells, its sides straight down it for 41 rows.
    {"box", "rect field 30 60 50 100\n", "grass meets soil in a straight line across", ""},
    {"box_down", "rect field 30 60 32 100\n", "grass meets soil in a straight line down", ""},
    // Six cells across and 24 rows down: as long as a line may run.
    {"short", "rect field 30 60 35 83\n", "", ""},
    // The same box with its lines swung into bays, its crops kept on the field.
    {"wandered", "rect field 30 60 50 100\nrect crop 32 62 48 98\nwander 0 0 99 199\n", "", ""},
    // Fenced in, the field may end straight along the fence, on either side of it.
    {"fenced", "rect field 30 60 50 100\nframe fence 30 60 50 100\n", "", ""},
    {"fenced_outside", "rect field 29 59 51 101\nframe fence 30 60 50 100\n", "", ""},
    // A wall along the field's top edge only: its bottom edge still runs straight.
    {"walled_top", "rect field 30 60 50 100\nwall wall 30 60 50 60\n",
     "soil meets grass in a straight line across", "grass meets soil in a straight line across"},
    // Moss beside the field: any two open grounds.
    {"moss", "rect moss 10 10 40 50\nrect field 41 10 60 50\n",
     "moss meets soil in a straight line down", ""},
    // Paving keeps the course it was laid along.
    {"flags", "rect flags 30 100 50 120\n", "", ""},
    // A road laid as a ruler's line runs between two straight edges; one whose course
    // bends a row every few cells winds, as one along a fence follows the fence.
    {"road", "line road w3 20 40 80 40\n", "grass meets road in a straight line across", ""},
    {"road_down", "line road w5 40 20 40 120\n", "meets road in a straight line down", ""},
    {"road_wound",
     "line road w3 20 40 23 41 26 42 29 43 32 42 35 41 38 40 41 41 44 42 47 41 50 40\n", "", ""},
    {"road_fenced", "line road w3 20 40 80 40\nwall fence 20 38 80 38\nwall fence 20 42 80 42\n",
     "", ""},
};

class StraightEdges : public ::testing::TestWithParam<TCase> {};

TEST_P(StraightEdges, TheCheckerReportsALineThatRunsStraightAwayFromWalls) {
  const TCase& c = GetParam();
  qtest::TempDir tmp;
  const std::string data = tmp / "data";
  std::filesystem::create_directories(data);
  const std::string qmap = tmp / (std::string(c.Key) + ".qmap");
  qtest::WriteTextFile(qmap, std::string("key ") + c.Key + "\n" + kHead + c.Body);
  const qtest::TRun built =
      qtest::RunCommand(qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " +
                        qtest::ShellQuote(qmap) + " " + qtest::ShellQuote(data));
  ASSERT_EQ(built.Status, 0) << built.Out << built.Err;
  const qtest::TRun run =
      qtest::RunCommand(qtest::ShellQuote(qtest::BinaryDir() + "/tools/contentcheck/contentcheck") +
                        " " + qtest::ShellQuote(tmp / ""));
  // The checker's lines about this map's straight lines.
  const std::string map = std::string("map \"") + c.Key + "\": ";
  std::string lines;
  for (std::size_t at = run.Out.find(map); at != std::string::npos;
       at = run.Out.find(map, at + 1)) {
    const std::string line = run.Out.substr(at, run.Out.find('\n', at) - at);
    if (line.find(" in a straight line ") != std::string::npos) lines += line + "\n";
  }
  if (*c.Reported == 0)
    EXPECT_EQ(lines, "");
  else
    EXPECT_NE(lines.find(c.Reported), std::string::npos) << lines << run.Out;
  if (*c.Unreported != 0) EXPECT_EQ(lines.find(c.Unreported), std::string::npos) << lines;
}

INSTANTIATE_TEST_SUITE_P(Fields, StraightEdges, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Key); });

}  // namespace

}  // namespace straight_edges_test
