#include "symbol_decisions.h"

#include <algorithm>
#include <cmath>

namespace varnok {

namespace {

struct Cell {
  int b;  // I index
  int a;  // Q index
};

// The cross constellations: a square grid with cells removed at the corners, each group of
// removed cells replaced by the cells of the same group.
struct CrossTable {
  int size;  // levels per axis
  int cellsPerGroup;
  Cell removed[4][4];
  Cell replacements[4][4];
};

constexpr CrossTable kCrossTables[] = {
    {6,
     1,
     {{{0, 0}}, {{0, 5}}, {{5, 0}}, {{5, 5}}},
     {{{0, 1}, {1, 0}}, {{0, 4}, {1, 5}}, {{4, 0}, {5, 1}}, {{4, 5}, {5, 4}}}},
    {12,
     4,
     {{{0, 0}, {0, 1}, {1, 0}, {1, 1}},
      {{0, 10}, {0, 11}, {1, 10}, {1, 11}},
      {{10, 0}, {10, 1}, {11, 0}, {11, 1}},
      {{10, 10}, {10, 11}, {11, 10}, {11, 11}}},
     {{{0, 2}, {1, 2}, {2, 0}, {2, 1}},
      {{0, 9}, {1, 9}, {2, 10}, {2, 11}},
      {{9, 0}, {9, 1}, {10, 2}, {11, 2}},
      {{9, 10}, {9, 11}, {10, 9}, {11, 9}}}},
};

const CrossTable* crossTable(int size) {
  for (const CrossTable& table : kCrossTables) {
    if (table.size == size) return &table;
  }
  return nullptr;
}

// Replacement of a removed cell by the nearest replacement of its group (first on ties).
Cell replaceCorner(const CrossTable& table, Cell cell, double x, double y) {
  const int replacementsPerGroup = table.cellsPerGroup == 1 ? 2 : 4;
  for (int g = 0; g < 4; ++g) {
    for (int c = 0; c < table.cellsPerGroup; ++c) {
      if (table.removed[g][c].b != cell.b || table.removed[g][c].a != cell.a) continue;
      Cell best = table.replacements[g][0];
      double bestDistance = HUGE_VAL;
      for (int r = 0; r < replacementsPerGroup; ++r) {
        const Cell candidate = table.replacements[g][r];
        const double di = candidate.b + 0.5 - x;
        const double dq = candidate.a + 0.5 - y;
        const double distance = di * di + dq * dq;
        if (distance < bestDistance) {
          bestDistance = distance;
          best = candidate;
        }
      }
      return best;
    }
  }
  return cell;
}

double sign(double v, double magnitude) {
  return v >= 0.0 ? magnitude : -magnitude;
}

}  // namespace

Point decidePsk(double i, double q, double amplitude, int levels, bool rotating) {
  const double c = amplitude / std::sqrt(2.0);
  if (levels == 2) return {sign(i, amplitude), 0.0};
  if (levels == 4 && rotating) {
    // On the diagonal I = Q the point goes to the Q axis: (1, 1) decides (0, A).
    if (i > q) return -q > i ? Point{0.0, -amplitude} : Point{amplitude, 0.0};
    return -q > i ? Point{-amplitude, 0.0} : Point{0.0, amplitude};
  }
  if (levels == 4) return {sign(i, c), sign(q, c)};
  if (i == 0.0) return {0.0, sign(q, amplitude)};
  const double r = std::fabs(q / i);
  if (r <= 0.41421356237309503) return {sign(i, amplitude), 0.0};
  if (r > 2.414213562373095) return {0.0, sign(q, amplitude)};
  return {sign(i, c), sign(q, c)};
}

Point decideQam(double i, double q, double amplitude, int axisLevels) {
  const double e = amplitude / std::sqrt(2.0);
  if (!(e > 0.0)) return {0.0, 0.0};
  const int size = 2 * axisLevels;
  const double d = 2.0 * e / (size - 1);
  const double c = d * axisLevels;
  const double x = (c + i) / d;
  const double y = (c + q) / d;
  Cell cell{std::clamp(static_cast<int>(x), 0, size - 1), std::clamp(static_cast<int>(y), 0, size - 1)};
  if (const CrossTable* table = crossTable(size)) cell = replaceCorner(*table, cell, x, y);
  return {d * cell.b - (c - d / 2.0), d * cell.a - (c - d / 2.0)};
}

}  // namespace varnok
