// The records both modules answer FF_GETINFO and FF_GETEXTENDEDINFO with, read as a host reads
// them: the info record byte for byte, the extended one field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/ffgl/FFGL.h"

namespace info_records {

// The record at `address` holds exactly the bytes of `expected`; a failure prints them all.
inline void expectBytes(const void* address, const unsigned char* expected, size_t size) {
  ASSERT_NE(address, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(address);
  EXPECT_EQ(std::memcmp(bytes, expected, size), 0)
      << "bytes: " << ::testing::PrintToString(std::vector<unsigned char>(bytes, bytes + size));
}

// Both modules' extended info: version 1.0, the description and the about text, no data block.
inline void expectExtendedInfoRecord(const void* address) {
  ASSERT_NE(address, nullptr);
  const auto& info = *static_cast<const PluginExtendedInfoStruct*>(address);
  EXPECT_EQ(info.PluginMajorVersion, 1u);
  EXPECT_EQ(info.PluginMinorVersion, 0u);
  ASSERT_NE(info.Description, nullptr);
  EXPECT_STREQ(info.Description, "Firework Particles Plugin (Made with OpenFrameworks)");
  ASSERT_NE(info.About, nullptr);
  EXPECT_STREQ(info.About, "by Tavrin for Vantorel");
  EXPECT_EQ(info.FreeFrameExtendedDataSize, 0u);
  EXPECT_EQ(info.FreeFrameExtendedDataBlock, nullptr);
}

}  // namespace info_records
