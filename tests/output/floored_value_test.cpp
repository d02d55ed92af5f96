#include "output/floored_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tbx {
namespace {

TEST(FlooredToPlaces, TowardMinusInfinityOnTheValueAsItReads) {
  const struct {
    double value;
    int places;
    double floored;
  } cases[] = {
      {12.345, 2, 12.34},  {-12.345, 2, -12.35}, {2.678, 1, 2.6}, {-2.61, 1, -2.7},
      {7.9, 0, 7},         {-0.5, 0, -1},        {-3, 2, -3},     {0.001, 2, 0},
      {-0.001, 2, -0.01},  {1.5e20, 1, 1.5e20},  {12.5, -1, 12},
      // The double nearest 4.35 lies a shade below it: floored in binary it would lose a
      // hundredth the value never lacked.
      {4.35, 2, 4.35},     {0.1 + 0.2, 1, 0.3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FlooredToPlaces(c.value, c.places), c.floored) << c.value << " to " << c.places;
  EXPECT_EQ(FlooredToPlaces(-HUGE_VAL, 2), -HUGE_VAL);
  EXPECT_TRUE(std::isnan(FlooredToPlaces(std::numeric_limits<double>::quiet_NaN(), 2)));
}

}  // namespace
}  // namespace tbx
