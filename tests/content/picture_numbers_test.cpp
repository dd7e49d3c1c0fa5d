// Object pictures by number: a number given twice is refused and named, the first picture
// kept (a door once vanished under a ring of runes given the same numbers later); a
// number taken over on purpose is no fault.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tools/contentgen/numbering.h"

namespace picture_numbers_test {

namespace {

struct TGiven {
  int Number;
  const char* Name;
  bool On_Purpose;  // Take_Over rather than Give
};

struct TNumberCase {
  const char* What;
  std::vector<TGiven> Given;
  std::vector<std::string> Faults;
  std::vector<std::pair<int, std::string>> Kept;  // number, the name it draws
};

const TNumberCase kCases[] = {
    {"each number once",
     {{7, "rotten door shut", false}, {8, "rotten door open", false}, {35, "rune ring", false}},
     {},
     {{7, "rotten door shut"}, {8, "rotten door open"}, {35, "rune ring"}}},
    {"a door's numbers given again",
     {{7, "rotten door shut", false},
      {8, "rotten door open", false},
      {7, "rune ring", false},
      {8, "rune ring, cold", false}},
     {"picture 7 is given twice: \"rotten door shut\", then \"rune ring\"",
      "picture 8 is given twice: \"rotten door open\", then \"rune ring, cold\""},
     {{7, "rotten door shut"}, {8, "rotten door open"}}},
    {"a frame taken over on purpose",
     {{110, "bare table", false}, {110, "citadel low wall <", true}},
     {},
     {{110, "citadel low wall <"}}},
    {"a number taken over, then given again",
     {{192, "roof", false}, {192, "citadel low wall >", true}, {192, "chimney", false}},
     {"picture 192 is given twice: \"citadel low wall >\", then \"chimney\""},
     {{192, "citadel low wall >"}}},
};

class PictureNumbers : public testing::TestWithParam<TNumberCase> {};

TEST_P(PictureNumbers, ASecondPictureUnderOneNumberIsRefused) {
  const TNumberCase& c = GetParam();
  cg::TNumbered<int> table;
  int value = 0;
  for (const TGiven& g : c.Given) {
    if (g.On_Purpose)
      table.Take_Over(g.Number, g.Name, ++value);
    else
      table.Give(g.Number, g.Name, ++value);
  }
  EXPECT_EQ(table.Faults(), c.Faults);
  std::vector<std::pair<int, std::string>> kept;
  for (const auto& [n, entry] : table.Table()) kept.emplace_back(n, entry.first);
  EXPECT_EQ(kept, c.Kept);
}

INSTANTIATE_TEST_SUITE_P(Content, PictureNumbers, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TNumberCase>& i) {
                           std::string name;
                           for (const char* p = i.param.What; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

}  // namespace

}  // namespace picture_numbers_test
