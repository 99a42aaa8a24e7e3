// SPDX-License-Identifier: Zlib
// Checks the vector and range algebra; a correct build prints nothing.
#include "ras/ztmath.h"
#include "sys/ztassert.h"

int main() {
  using namespace zt::ras;
  const Vec2_t v1(1, 2);
  const Vec2_t v2(3, 4);
  ZT_CHECK(v1 == v1);
  ZT_CHECK(v1 != v2);

  Vec2_t v3(v1);
  v3 += v2;
  v3 -= v2;
  ZT_CHECK(v1 == v3);

  Vec2_t v4(v1);
  v4 *= 2;
  ZT_CHECK(v4 == v1 + v1);
  ZT_CHECK(2 * v1 == v1 + v1);
  ZT_CHECK(v1 * 2 == v1 + v1);

  const Range2_t r1(v1, v2);
  const Range2_t r2(5, 6, 7, 8);
  ZT_CHECK(r1 == r1);
  ZT_CHECK(r1 != r2);
  ZT_CHECK(r1.Delta() == v2 - v1);
  return 0;
}
