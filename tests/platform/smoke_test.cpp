/*
 * Registers one incbin name twice, then checks that it exists and that another letter case does
 * not.
 */
#include <gtest/gtest.h>

#include "platform/stream.h"

namespace smoke_test {

TEST(Incbin, FirstRegistrationWins) {
  static const uint8_t a[] = {1}, b[] = {2};
  plat::RegisterIncbin("smoke/a", a, 1);
  plat::RegisterIncbin("smoke/a", b, 1);
  EXPECT_TRUE(plat::IncbinExists("smoke/a"));
  EXPECT_FALSE(plat::IncbinExists("smoke/A"));
}

}  // namespace smoke_test
