// SPDX-License-Identifier: Zlib
// Integer raster geometry: a two-component vector and a range between two points.
//
// Plain signed 32-bit arithmetic, component by component: no normalisation, no ordering of the
// two points of a range, no overflow check. A result past the int range wraps round as 32-bit
// two's complement arithmetic does (INT_MAX + 1 == INT_MIN) instead of overflowing.
//
//   zt::ras::Vec2_t v1(1, 2), v2(3, 4);
//   zt::ras::Range2_t r(v1, v2);
//   r.Delta() == v2 - v1;   // (2, 2)
#pragma once

namespace zt::ras {

namespace detail {
// The sum, difference and product modulo 2^32: computed unsigned, where a result past the int
// range is defined, and taken back as the int with the same bits.
inline int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}
inline int WrapSub(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}
inline int WrapMul(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b));
}
}  // namespace detail

// A two-component integer vector or point.
struct Vec2_t {
  // The vector (x, y).
  Vec2_t(int x, int y) : m_x(x), m_y(y) {}

  // Component by component.
  bool operator==(const Vec2_t& v) const { return m_x == v.m_x && m_y == v.m_y; }
  bool operator!=(const Vec2_t& v) const { return !(*this == v); }

  // Sum, difference and scaling, component by component.
  Vec2_t operator+(const Vec2_t& v) const {
    return Vec2_t(detail::WrapAdd(m_x, v.m_x), detail::WrapAdd(m_y, v.m_y));
  }
  Vec2_t operator-(const Vec2_t& v) const {
    return Vec2_t(detail::WrapSub(m_x, v.m_x), detail::WrapSub(m_y, v.m_y));
  }
  Vec2_t operator*(int n) const { return Vec2_t(detail::WrapMul(n, m_x), detail::WrapMul(n, m_y)); }

  // In place: add v.
  Vec2_t& operator+=(const Vec2_t& v) {
    m_x = detail::WrapAdd(m_x, v.m_x);
    m_y = detail::WrapAdd(m_y, v.m_y);
    return *this;
  }
  // In place: subtract v.
  Vec2_t& operator-=(const Vec2_t& v) {
    m_x = detail::WrapSub(m_x, v.m_x);
    m_y = detail::WrapSub(m_y, v.m_y);
    return *this;
  }
  // In place: scale by n.
  Vec2_t& operator*=(int n) {
    m_x = detail::WrapMul(m_x, n);
    m_y = detail::WrapMul(m_y, n);
    return *this;
  }

  int m_x;  // first component
  int m_y;  // second component
};

// Scaling with the factor first: n * v == v * n.
inline Vec2_t operator*(int n, const Vec2_t& v) { return v * n; }

// A first point m_v1 and a second point m_v2; Delta() is the extent from the first to the second.
struct Range2_t {
  // The range from (x1, y1) to (x2, y2), or from v1 to v2.
  Range2_t(int x1, int y1, int x2, int y2) : m_v1(x1, y1), m_v2(x2, y2) {}
  Range2_t(const Vec2_t& v1, const Vec2_t& v2) : m_v1(v1), m_v2(v2) {}

  // Both points equal.
  bool operator==(const Range2_t& r) const { return m_v1 == r.m_v1 && m_v2 == r.m_v2; }
  bool operator!=(const Range2_t& r) const { return !(*this == r); }

  // m_v2 - m_v1.
  Vec2_t Delta() const { return m_v2 - m_v1; }

  Vec2_t m_v1;  // first point
  Vec2_t m_v2;  // second point
};

}  // namespace zt::ras
