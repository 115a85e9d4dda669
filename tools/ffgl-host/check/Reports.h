// `check --report FILE`: the run's results as a JUnit XML file (FILE.xml), the format CI
// services and test dashboards read, or as JSON (FILE.json), both holding every check by its id
// with its severity, result and text.
#pragma once

#include <string>
#include <vector>

#include "check/Results.h"

namespace ffglhost {

// One testsuite a group, one testcase a check named by its id; a failure that does not count
// (robustness without --strict) is a skipped testcase whose message says so, as a check that did
// not run says "not run:". Each suite names the module and the GL context the checks drew in.
std::string junitReport(const RunResults& results);
// Several modules' suites in one report, each suite's name (and its cases' class name) starting
// with its module ("build/A.so: ffgl2.strings"); one module's as above.
std::string junitReport(const std::vector<RunResults>& runs);

// The same as a JSON object.
std::string jsonReport(const RunResults& results);
// Several modules: {"exitStatus": the highest, "modules": [each module's object]}; one module's
// as above.
std::string jsonReport(const std::vector<RunResults>& runs);

// Writes the report of the run's modules that its extension names; throws HostError when the
// file cannot be written.
void writeReport(const std::vector<RunResults>& runs, const std::string& path);

}  // namespace ffglhost
