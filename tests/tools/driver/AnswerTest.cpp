// plugMain's answers read as a host reads them: a number by its low 32 bits, an address by the
// whole value, FF_FAIL never taken for an address.
#include <gtest/gtest.h>

#include <cstdint>

#include "driver/Answer.h"

namespace {

using driver::addressIn;
using driver::instanceIn;
using driver::isFail;
using driver::upperBitsZero;
using driver::wholeBits;

FFMixed wideValue(uint64_t bits) {
  FFMixed answer;
  answer.PointerValue = reinterpret_cast<void*>(static_cast<uintptr_t>(bits));
  return answer;
}

TEST(HostAnswer, FailAndNullAreNoAddress) {
  int record = 0;
  EXPECT_EQ(addressIn(ffNumber(FF_FAIL)), nullptr);
  EXPECT_EQ(addressIn(ffPointer(nullptr)), nullptr);
  EXPECT_EQ(addressIn(ffPointer(&record)), &record);
  EXPECT_EQ(instanceIn(ffNumber(FF_FAIL)), nullptr);
  EXPECT_EQ(instanceIn(ffPointer(&record)), static_cast<FFInstanceID>(&record));
}

TEST(HostAnswer, NumbersAreTheLowBitsAndTheirUpperHalfIsSeen) {
  EXPECT_TRUE(isFail(ffNumber(FF_FAIL)));
  EXPECT_FALSE(isFail(ffNumber(FF_SUCCESS)));
  EXPECT_EQ(wholeBits(ffNumber(FF_FAIL)), 0xFFFFFFFFu);
  EXPECT_TRUE(upperBitsZero(ffNumber(FF_FAIL)));
  if (sizeof(void*) < 8) GTEST_SKIP() << "a 32-bit answer has no upper half";
  // A number whose upper half a plugin left set: a host reading the whole value sees another
  // number, and no FF_FAIL, so it is an address to that host.
  const FFMixed stale = wideValue(0x12345678FFFFFFFFull);
  EXPECT_TRUE(isFail(stale));
  EXPECT_FALSE(upperBitsZero(stale));
  EXPECT_EQ(wholeBits(stale), 0x12345678FFFFFFFFull);
  EXPECT_EQ(addressIn(stale), stale.PointerValue);
}

}  // namespace
