// SPDX-License-Identifier: Zlib
#include <gtest/gtest.h>

#include "ras/ztmath.h"

namespace {

using zt::ras::Range2_t;
using zt::ras::Vec2_t;

TEST(Vec2, Algebra) {
  const Vec2_t a(1, 2), b(3, 4);
  EXPECT_TRUE(a == a);
  EXPECT_FALSE(a != a);
  EXPECT_TRUE(a != b);
  EXPECT_FALSE(a == b);
  // One differing component is enough for inequality.
  EXPECT_TRUE(a != Vec2_t(1, 3));
  EXPECT_TRUE(a != Vec2_t(0, 2));

  Vec2_t c(a);
  EXPECT_EQ(&(c += b), &c);
  EXPECT_EQ(c.m_x, 4);
  EXPECT_EQ(c.m_y, 6);
  EXPECT_EQ(&(c -= b), &c);
  EXPECT_TRUE(c == a);

  Vec2_t d(a);
  EXPECT_EQ(&(d *= 2), &d);
  EXPECT_TRUE(d == a + a);
  EXPECT_TRUE(2 * a == a + a);
  EXPECT_TRUE(a * 2 == a + a);
  EXPECT_TRUE(a * -3 == Vec2_t(-3, -6));
  EXPECT_TRUE(b - a == Vec2_t(2, 2));
  EXPECT_TRUE(a - b == Vec2_t(-2, -2));
}

TEST(Range2, EqualityAndDelta) {
  const Vec2_t a(1, 2), b(3, 4);
  const Range2_t r1(a, b), r2(5, 6, 7, 8);
  EXPECT_TRUE(r1 == r1);
  EXPECT_TRUE(r1 != r2);
  EXPECT_TRUE(r1 == Range2_t(1, 2, 3, 4));
  EXPECT_TRUE(r1 != Range2_t(1, 2, 3, 5));  // second point differs
  EXPECT_TRUE(r1 != Range2_t(0, 2, 3, 4));  // first point differs
  EXPECT_TRUE(r1.Delta() == b - a);
  EXPECT_TRUE(r1.Delta() == Vec2_t(2, 2));
  // Second point left of and above the first: negative extent, no reordering.
  EXPECT_TRUE(Range2_t(b, a).Delta() == Vec2_t(-2, -2));
  EXPECT_TRUE(Range2_t(5, 1, 2, 9).Delta() == Vec2_t(-3, 8));
}

}  // namespace
