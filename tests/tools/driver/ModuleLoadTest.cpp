// A module that cannot be loaded, told by reason, with the path and the system's own account:
// nothing at the path, a folder, a file the loader refuses, a module without plugMain.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/Module.h"

namespace {

using Reason = driver::LoadError::Reason;

// Looks for a part only, because the system's own words within a message differ between platforms.
bool says(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ModuleFile, NothingAtThePathAndAFolderAreNoModuleFile) {
  const std::string missing = "no-such-folder/ffglNothing.module";
  const auto none = driver::moduleFileProblem(missing);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->reason(), Reason::NoFile);
  // The expected text stops at the parenthesis, after which the varying part begins.
  EXPECT_TRUE(says(none->what(), "no plugin module at " + missing + " (")) << none->what();

  // The working directory is a folder that exists wherever the test runs.
  const std::string folder = std::filesystem::current_path().string();
  const auto notAFile = driver::moduleFileProblem(folder);
  ASSERT_TRUE(notAFile);
  EXPECT_EQ(notAFile->reason(), Reason::NotAFile);
  EXPECT_EQ(std::string(notAFile->what()), folder + " is not a plugin module file");
}

// The same missing path as above, but given straight to the constructor: it reports what the
// loader said, NotLoadable, and not the NoFile of the separate file check.
TEST(ModuleLoad, AFileTheLoaderRefusesIsNotLoadable) {
  const std::string missing = "no-such-folder/ffglNothing.module";
  try {
    driver::Module module(missing);
    // Reached only if nothing was thrown; without it a successful load would pass the test.
    ADD_FAILURE() << "loaded";
  } catch (const driver::LoadError& error) {
    EXPECT_EQ(error.reason(), Reason::NotLoadable);
    EXPECT_TRUE(says(error.what(), "cannot load " + missing + ": ")) << error.what();
    // Either a text or a code is enough.
    EXPECT_TRUE(!error.systemText().empty() || error.systemCode() != 0) << "the system's account";
  }
}

#ifdef SPARKFALL_NO_ENTRY_MODULE
TEST(ModuleLoad, AModuleWithoutPlugMainHasNoEntry) {
  try {
    driver::Module module(SPARKFALL_NO_ENTRY_MODULE);
    ADD_FAILURE() << "loaded";
  } catch (const driver::LoadError& error) {
    EXPECT_EQ(error.reason(), Reason::NoEntry);
    // This message has no system text in it, so it is compared whole.
    EXPECT_EQ(std::string(error.what()), std::string(SPARKFALL_NO_ENTRY_MODULE) +
                                             " is not an FFGL plugin: it exports no plugMain");
  }
}
#endif

}  // namespace
