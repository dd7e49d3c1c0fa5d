/*
 * Checks random numbers, the clock, date and time stamps, notices and the quit request. Generator
 * and clock are shared by the whole process, so tests that draw numbers seed first for repeatable
 * results. The fixture's TearDown then puts both back for the next test.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include <set>

namespace system_test {

namespace {

// '9' stands for any digit, 'A' for a capital, 'a' for a small letter.
bool Shaped(const std::string& text, const std::string& shape) {
  // Equal lengths first: shape[i] then stays in range, and text with a tail fails.
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char t = text[i], s = shape[i];
    bool ok = s == '9'   ? (t >= '0' && t <= '9')
              : s == 'A' ? (t >= 'A' && t <= 'Z')
              : s == 'a' ? (t >= 'a' && t <= 'z')
                         : t == s;
    if (!ok) return false;
  }
  return true;
}

class SystemTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, so a fixed seed or virtual clock cannot leak into the next
  // test.
  void TearDown() override {
    plat::ReleaseRndSeed();
    plat::UseRealClock();
  }
};

// Low and High go to Rand as written; Min and Max are the same bounds in order.
struct RandCase {
  int Low, High, Min, Max;
};

class RandBounds : public SystemTest, public ::testing::WithParamInterface<RandCase> {};

TEST_P(RandBounds, IncludesBothBoundsInEitherOrder) {
  const auto& c = GetParam();
  plat::SeedRnd(7);
  std::set<int> seen;
  for (int i = 0; i < 4000; ++i) {
    int v = plat::Rand(c.Low, c.High);
    ASSERT_GE(v, c.Min);
    ASSERT_LE(v, c.Max);
    seen.insert(v);
  }
  // Only narrow ranges must turn up whole: 1 to 6 needs 6 distinct values. The subtraction is
  // widened because INT32_MAX - INT32_MIN does not fit in an int.
  if (int64_t(c.Max) - c.Min < 20) {
    EXPECT_EQ(int64_t(seen.size()), int64_t(c.Max) - c.Min + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RandBounds,
    ::testing::Values(RandCase{1, 6, 1, 6}, RandCase{6, 1, 1, 6}, RandCase{-3, 3, -3, 3},
                      RandCase{5, 5, 5, 5}, RandCase{0, 1, 0, 1},
                      RandCase{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX},
                      RandCase{INT32_MAX, INT32_MAX - 2, INT32_MAX - 2, INT32_MAX}));

TEST_F(SystemTest, OneArgumentRandDrawsFromOne) {
  plat::SeedRnd(3);
  for (int i = 0; i < 500; ++i) {
    int v = plat::Rand(4);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 4);
  }
}

TEST_F(SystemTest, RndStaysBelowTheLargerBound) {
  plat::SeedRnd(11);
  for (int i = 0; i < 2000; ++i) {
    double v = plat::Rnd(2.0, -1.0);
    ASSERT_GE(v, -1.0);
    ASSERT_LT(v, 2.0);
  }
  // With equal bounds the bound itself comes back, the one case where the result is not below it.
  EXPECT_EQ(plat::Rnd(4.0, 4.0), 4.0);
}

TEST_F(SystemTest, ASeedGivesTheSameSequence) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 16; ++i) v.push_back(plat::Rand(1, 1000000));
    return v;
  };
  plat::SeedRnd(42);
  auto a = draw();
  plat::SeedRnd(43);
  auto b = draw();
  plat::SeedRnd(42);
  EXPECT_EQ(draw(), a);
  EXPECT_NE(a, b);
  EXPECT_EQ(plat::RndSeed(), 42u);
  // A fixed algorithm (PCG32): the sequence must not change between builds or platforms.
  plat::SeedRnd(1);
  EXPECT_EQ(plat::RandRaw(), 0xf063dc4bu);
}

TEST_F(SystemTest, FixedSeedOverridesTheGamesSeeding) {
  plat::FixRndSeed(99);
  int first = plat::Rand(1, 1 << 30);
  plat::SeedRnd(12345);  // as start-up seeds from the clock
  // SeedRnd restarted the fixed sequence instead of taking 12345, so the first draw comes again.
  EXPECT_EQ(plat::Rand(1, 1 << 30), first);
  EXPECT_EQ(plat::RndSeed(), 99u);
  plat::ReleaseRndSeed();
  plat::SeedRnd(12345);
  EXPECT_EQ(plat::RndSeed(), 12345u);
}

TEST_F(SystemTest, VirtualClockMovesOnlyWhenTold) {
  plat::UseVirtualClock(16, 1000);
  EXPECT_TRUE(plat::ClockIsVirtual());
  EXPECT_EQ(plat::MilliSecs(), 1000);
  EXPECT_EQ(plat::ClockStepPerFlip(), 16);
  plat::Delay(5);
  plat::Delay(-5);
  plat::AdvanceClock(10);
  // 1000 + 5 + 10: the negative delay adds nothing.
  EXPECT_EQ(plat::MilliSecs(), 1015);
  plat::UseRealClock();
  EXPECT_EQ(plat::ClockStepPerFlip(), 0);
  int t = plat::MilliSecs();
  plat::Delay(20);
  EXPECT_GE(plat::MilliSecs() - t, 20);
}

TEST_F(SystemTest, DateAndTimeStamps) {
  EXPECT_TRUE(Shaped(plat::CurrentDate(), "99 Aaa 9999")) << plat::CurrentDate();
  EXPECT_TRUE(Shaped(plat::CurrentTime(), "99:99:99")) << plat::CurrentTime();
  // Under the virtual clock the stamps follow it, so replays save the same text.
  plat::UseVirtualClock(0, 0);
  // Five days are 432,000,000 ms, which fits in an int; from 1 January 2000 that gives the 6th,
  // and 3723 s is 1 h 2 min 3 s.
  plat::AdvanceClock(5 * 24 * 3600 * 1000);
  plat::AdvanceClock(3723 * 1000);
  EXPECT_EQ(plat::CurrentDate(), "06 Jan 2000");
  EXPECT_EQ(plat::CurrentTime(), "01:02:03");
}

TEST_F(SystemTest, NoticeGoesToStandardErrorWithoutADisplay) {
  ::testing::internal::CaptureStderr();
  plat::Notify("ERROR: something is missing.", true);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR: something is missing.\n");
}

TEST_F(SystemTest, EndThrowsTheQuitRequest) {
  // End leaves by an exception, so the status is read from what was caught.
  try {
    plat::End(3);
    FAIL();
  } catch (const plat::TQuitRequest& q) {
    EXPECT_EQ(q.Status, 3);
  }
}

}  // namespace

}  // namespace system_test
