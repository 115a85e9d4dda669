/*
 * Pins down the small float helpers and the vector type that the particle code computes with.
 * Results are compared exactly, in one case bit for bit, because colours and motion elsewhere are
 * tested for equality and a different rounding would show there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "particles/NumericHelpers.h"
#include "particles/Vector3f.h"

namespace {

// Copying the bytes reinterprets the bits without breaking the aliasing rules, as a pointer cast
// would.
float fromBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint32_t toBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

TEST(WrapAngle, BringsHuesIntoOneTurn) {
  struct Case {
    float value, expected;
  };
  // Whole turns are added or taken away: 431 - 360 = 71 and -730 + 3 * 360 = 350. 360 itself is
  // kept, not turned into 0.
  const Case cases[] = {
      {431.0f, 71.0f}, {-10.0f, 350.0f}, {360.0f, 360.0f},  {720.5f, 0.5f},
      {0.0f, 0.0f},    {200.0f, 200.0f}, {-730.0f, 350.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapAngle(c.value, 360.0f), c.expected) << c.value;
}

TEST(FloatPow, SquaresRepeatedlyInSinglePrecision) {
  struct Case {
    float x;
    int n;
    float expected;
  };
  // A negative exponent gives the reciprocal, 1 / 2^2 = 0.25, and exponent 0 gives 1. These
  // results are exact in binary, so equality is fair.
  const Case cases[] = {
      {0.5f, 7, 0.0078125f}, {1.0f, 7, 1.0f},   {3.0f, 0, 1.0f},
      {2.0f, -2, 0.25f},     {-2.0f, 3, -8.0f}, {0.0f, 7, 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(floatPow(c.x, c.n), c.expected) << c.x << "^" << c.n;
}

TEST(FloatPow, SeventhPowerRoundsLikeTheSquaringChain) {
  // (x * x^2) * x^4 rounds differently here from both the correctly rounded power and the
  // left-to-right product x * x * ... * x; the fade law depends on this chain.
  const float x = fromBits(0x3F000307u);
  EXPECT_EQ(toBits(floatPow(x, 7)), 0x3C001532u);
}

TEST(FloatMath, RoundsTheDoubleResultToFloat) {
  EXPECT_EQ(floatSqrt(16.0f), 4.0f);
  EXPECT_EQ(floatSqrt(2.0f), 1.41421356f);
  EXPECT_EQ(floatCos(0.0f), 1.0f);
  EXPECT_EQ(floatSin(0.0f), 0.0f);
  // The argument is only the float nearest to half pi; the double sine falls just short of 1 and
  // rounds up to it.
  EXPECT_EQ(floatSin(1.5707964f), 1.0f);
}

TEST(Vector3f, NormalizesToUnitLength) {
  Vector3f v(3.0f, 0.0f, 4.0f);
  // Normalizes in place and answers the vector itself, so calls can be chained. The length here is
  // 5.
  Vector3f& same = v.normalize();
  EXPECT_EQ(&same, &v);
  EXPECT_EQ(v.x, 0.6f);
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_EQ(v.z, 0.8f);
}

// A zero vector has no direction, and dividing by its length would give NaN.
TEST(Vector3f, ZeroVectorNormalizesToStraightUp) {
  Vector3f v(0.0f, 0.0f, 0.0f);
  v.normalize();
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.y, 1.0f);
  EXPECT_EQ(v.z, 0.0f);
}

TEST(Vector3f, ArithmeticWorksPerComponent) {
  Vector3f a(1.0f, -2.0f, 0.5f);
  const Vector3f b(0.25f, 4.0f, -1.0f);

  const Vector3f scaled = a * 2.0f;
  EXPECT_EQ(scaled.x, 2.0f);
  EXPECT_EQ(scaled.y, -4.0f);
  EXPECT_EQ(scaled.z, 1.0f);
  EXPECT_EQ(a.x, 1.0f) << "operator* leaves its operand alone";

  const Vector3f difference = a - b;
  EXPECT_EQ(difference.x, 0.75f);
  EXPECT_EQ(difference.y, -6.0f);
  EXPECT_EQ(difference.z, 1.5f);

  a += b;
  EXPECT_EQ(a.x, 1.25f);
  EXPECT_EQ(a.y, 2.0f);
  EXPECT_EQ(a.z, -0.5f);

  // Works on the sum left by += above: 1.25 * -2 = -2.5.
  a *= -2.0f;
  EXPECT_EQ(a.x, -2.5f);
  EXPECT_EQ(a.y, -4.0f);
  EXPECT_EQ(a.z, 1.0f);
}
