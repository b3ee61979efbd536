// Whole-number arithmetic that cannot overflow: money, prices, levels and counts go through it.
//
// Sums and differences saturate at the int limits instead of wrapping, and a whole number scaled
// by a float factor (a price rise) is multiplied in single precision, truncated toward zero and
// clamped to the int range (NaN gives 0). Inside the int range the results are exactly those of
// plain int arithmetic and of static_cast<int>(factor * float(value)).
#pragma once

#include <cmath>
#include <limits>

namespace platform {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

constexpr int ClampToInt(long long v) { return v > kIntMax ? kIntMax : v < kIntMin ? kIntMin : static_cast<int>(v); }

constexpr int AddSaturated(int a, int b) { return ClampToInt(static_cast<long long>(a) + b); }
constexpr int SubSaturated(int a, int b) { return ClampToInt(static_cast<long long>(a) - b); }

// Truncates toward zero; values beyond the int range give its limits, NaN gives 0.
inline int TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(kIntMax)) return kIntMax;
  if (v <= static_cast<double>(kIntMin)) return kIntMin;
  return static_cast<int>(v);
}

// factor × value in single precision, truncated toward zero and kept in the int range.
inline int ScaleTruncated(int value, float factor) {
  return TruncateToInt(static_cast<double>(factor * static_cast<float>(value)));
}

}  // namespace platform
