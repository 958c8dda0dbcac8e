/*
 * Provides the integer point and rectangle arithmetic that views use for positions, sizes and
 * clipping. The rectangle operations that change their object return it, so calls can be chained.
 * Nothing puts the corners in order, so a rectangle may be inverted; isEmpty() is the test for
 * that.
 */
#pragma once

#include <algorithm>

namespace tv {

struct TPoint {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(TPoint, TPoint) = default;
    constexpr TPoint& operator+=(TPoint p) {
        x += p.x, y += p.y;
        return *this;
    }
    constexpr TPoint& operator-=(TPoint p) {
        x -= p.x, y -= p.y;
        return *this;
    }
    // `a` is taken by value, so the caller's point does not change.
    friend constexpr TPoint operator+(TPoint a, TPoint b) { return a += b; }
    friend constexpr TPoint operator-(TPoint a, TPoint b) { return a -= b; }
};

// A rectangle with inclusive top-left corner `a` and exclusive bottom-right corner `b`.
struct TRect {
    TPoint a;
    TPoint b;

    constexpr TRect() = default;
    constexpr TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    constexpr TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

    constexpr TRect& move(int dx, int dy) {
        a.x += dx, a.y += dy, b.x += dx, b.y += dy;
        return *this;
    }
    // Moves each side outwards, so the width changes by 2 * dx; negative values shrink the
    // rectangle and can invert it.
    constexpr TRect& grow(int dx, int dy) {
        a.x -= dx, a.y -= dy, b.x += dx, b.y += dy;
        return *this;
    }
    // Rectangles that do not meet give an inverted result: x ranges 0..5 and 8..10 become 8..5,
    // with width() -3 and isEmpty() true.
    constexpr TRect& intersect(const TRect& r) {
        a.x = std::max(a.x, r.a.x), a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x), b.y = std::min(b.y, r.b.y);
        return *this;
    }
    // Empty rectangles are not skipped: joining with a default TRect stretches the result to
    // include (0, 0).
    constexpr TRect& Union(const TRect& r) {
        a.x = std::min(a.x, r.a.x), a.y = std::min(a.y, r.a.y);
        b.x = std::max(b.x, r.b.x), b.y = std::max(b.y, r.b.y);
        return *this;
    }
    constexpr bool contains(TPoint p) const {
        return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y;
    }
    constexpr bool isEmpty() const { return a.x >= b.x || a.y >= b.y; }
    constexpr int width() const { return b.x - a.x; }
    constexpr int height() const { return b.y - a.y; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

} // namespace tv
