// The host side's table of codes held against both built modules, whose kits list their codes on
// their own: every code a module's standard lacks, and every per-instance code sent without an
// instance, answers FF_FAIL. A code the table put in the wrong standard, or marked per instance
// when a module answers it for the plugin as a whole, fails here.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "driver/Answer.h"
#include "driver/Protocol.h"
#include "support/PluginDriver.h"

namespace {

using driver::Protocol;

struct ModuleCase {
  const char* name;
  const char* path;
  Protocol protocol;
};

void PrintTo(const ModuleCase& module, std::ostream* out) { *out << module.name; }

const ModuleCase kModules[] = {
    {"FFGL15", SPARKFALL_MODULE, Protocol::FFGL_1},
    {"FFGL21", SPARKFALL_MODULE2, Protocol::FFGL_2},
};

// A zeroed record as large as any the codes read, aligned for any of them.
union ZeroedRecord {
  double time;
  void* address;
  unsigned char bytes[64];
};

class CodeTable : public ::testing::TestWithParam<ModuleCase> {
 protected:
  void SetUp() override { driver_ = std::make_unique<PluginDriver>(GetParam().path); }
  void TearDown() override { driver_.reset(); }

  const PluginDriver& driver() const { return *driver_; }

  // The code's answer without an instance, given a zeroed record when it reads one.
  uint64_t callWithoutInstance(FFUInt32 code) {
    ZeroedRecord record;
    std::memset(&record, 0, sizeof record);
    EXPECT_LE(GetParam().protocol.recordSize(code), sizeof record);
    const FFMixed input = GetParam().protocol.readsRecord(code) ? ffPointer(&record) : ffNumber(0);
    return driver::wholeBits(driver_->call(code, input));
  }

 private:
  std::unique_ptr<PluginDriver> driver_;
};

TEST_P(CodeTable, TheProtocolAgreesWithTheModulesInfoRecord) {
  EXPECT_EQ(Protocol::ofApi(driver().apiMajorVersion()), GetParam().protocol);
}

TEST_P(CodeTable, CodesTheStandardLacksAnswerFail) {
  const Protocol protocol = GetParam().protocol;
  for (FFUInt32 code = 0; code <= driver::kFirstFreeCode; ++code) {
    if (protocol.has(code)) continue;
    EXPECT_EQ(callWithoutInstance(code), FF_FAIL) << "code " << code;
  }
}

TEST_P(CodeTable, PerInstanceCodesAnswerFailWithoutAnInstance) {
  const Protocol protocol = GetParam().protocol;
  int sent = 0;
  for (const driver::FunctionCode& entry : driver::allCodes()) {
    if (!protocol.has(entry.code) || !entry.needsInstance) continue;
    EXPECT_EQ(callWithoutInstance(entry.code), FF_FAIL) << entry.name;
    ++sent;
  }
  EXPECT_GE(sent, 7) << "FFGL 1.5 alone has seven per-instance codes";
}

INSTANTIATE_TEST_SUITE_P(Modules, CodeTable, ::testing::ValuesIn(kModules),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
