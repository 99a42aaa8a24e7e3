// SPDX-License-Identifier: Zlib
#include <gtest/gtest.h>

#include <climits>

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

// At the ends of the int range every operation wraps round as 32-bit two's complement
// arithmetic does, component by component; none may overflow (which the sanitizer build
// reports), and the in-place forms agree with the others.
TEST(Vec2, ArithmeticWrapsAtTheEndsOfTheIntRange) {
  constexpr int kMin = INT_MIN, kMax = INT_MAX;
  struct Case_t {
    Vec2_t a, b;
    Vec2_t Sum, Diff;
  };
  const Case_t aSums[] = {
      {{kMax, kMin}, {1, -1}, {kMin, kMax}, {kMax - 1, kMin + 1}},
      {{kMax, kMax}, {kMax, kMin}, {-2, -1}, {0, -1}},
      {{kMin, kMin}, {kMin, kMax}, {0, -1}, {0, 1}},
      {{0, -1}, {kMin, kMin}, {kMin, kMax}, {kMin, kMax}},
  };
  for (const Case_t& C : aSums) {
    EXPECT_EQ(C.a + C.b, C.Sum) << C.a.m_x << ", " << C.a.m_y;
    EXPECT_EQ(C.a - C.b, C.Diff) << C.a.m_x << ", " << C.a.m_y;
    Vec2_t v = C.a;
    EXPECT_EQ(v += C.b, C.Sum);
    v = C.a;
    EXPECT_EQ(v -= C.b, C.Diff);
  }
  struct Scale_t {
    Vec2_t a;
    int n;
    Vec2_t Product;
  };
  const Scale_t aScales[] = {
      {{kMin, kMax}, -1, {kMin, kMin + 1}},
      {{kMax, kMin}, 2, {-2, 0}},
      {{kMin / 2, 65536}, 4, {0, 262144}},
      {{65536, -65536}, 65536, {0, 0}},
      {{kMax, 3}, kMax, {1, kMax - 2}},
  };
  for (const Scale_t& S : aScales) {
    EXPECT_EQ(S.a * S.n, S.Product) << S.a.m_x << ", " << S.a.m_y << " by " << S.n;
    EXPECT_EQ(S.n * S.a, S.Product) << S.a.m_x << ", " << S.a.m_y << " by " << S.n;
    Vec2_t v = S.a;
    EXPECT_EQ(v *= S.n, S.Product) << S.a.m_x << ", " << S.a.m_y << " by " << S.n;
  }
}

TEST(Range2, DeltaWrapsAtTheEndsOfTheIntRange) {
  EXPECT_EQ(Range2_t(INT_MIN, INT_MAX, INT_MAX, INT_MIN).Delta(), Vec2_t(-1, 1));
  EXPECT_EQ(Range2_t(-1, 1, INT_MAX, INT_MIN).Delta(), Vec2_t(INT_MIN, INT_MAX));
}

}  // namespace
