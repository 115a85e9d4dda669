// `check --report FILE`: the run's results as a JUnit XML file (FILE.xml), the format CI
// services and test dashboards read, or as JSON (FILE.json), both holding every check by its id
// with its severity, result and text.
#pragma once

#include <string>

#include "check/Results.h"

namespace ffglhost {

// One testsuite a group, one testcase a check named by its id; a failure that does not count
// (robustness without --strict) is a skipped testcase with its failure text.
std::string junitReport(const RunResults& results);

// The same as a JSON object.
std::string jsonReport(const RunResults& results);

// Writes the report its extension names; throws HostError when the file cannot be written.
void writeReport(const RunResults& results, const std::string& path);

}  // namespace ffglhost
