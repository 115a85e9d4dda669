#include <cstdio>

#include "check/Reports.h"
#include "shared/TextEscape.h"

namespace ffglhost {
namespace {

std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + xmlEscaped(value) + "\"";
}

std::string attribute(const char* name, long value) {
  return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// A figure's value as the reports write it: as many digits as it has, up to nine.
std::string figureText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

struct Counts {
  long tests = 0, failures = 0, skipped = 0;
  double seconds = 0;
};

Counts countsOf(const RunResults& results, const GroupResults& group) {
  Counts counts;
  for (const CheckResult& check : group.checks) {
    ++counts.tests;
    counts.seconds += check.seconds;
    if (results.counts(check))
      ++counts.failures;
    else if (check.status != Status::Passed)
      ++counts.skipped;
  }
  return counts;
}

std::string testcase(const RunResults& results, const GroupResults& group,
                     const CheckResult& check) {
  const std::string severity = severityName(check.severity);
  std::string xml = "    <testcase" + attribute("name", check.id) +
                    attribute("classname", group.id) + attribute("time", seconds(check.seconds)) +
                    ">\n";
  xml += "      <properties>\n        <property" + attribute("name", "severity") +
         attribute("value", severity) + "/>\n        <property" + attribute("name", "title") +
         attribute("value", check.title) + "/>\n";
  for (const Figure& figure : check.figures)
    xml += "        <property" + attribute("name", figure.name) +
           attribute("value", figureText(figure.value)) + "/>\n";
  xml += "      </properties>\n";
  const std::string message = check.title + ": " + check.text;
  if (results.counts(check)) {
    xml += "      <failure" + attribute("message", severity + ": " + check.text) +
           attribute("type", severity) + ">" + xmlEscaped(message + " (" + severity + ")") +
           "</failure>\n";
  } else if (check.status == Status::Failed) {
    xml += "      <skipped" +
           attribute("message", "failed, robustness (counts with --strict): " + check.text) +
           "/>\n";
  } else if (check.status == Status::NotRun) {
    xml += "      <skipped" + attribute("message", check.text) + "/>\n";
  } else if (!check.text.empty()) {
    xml += "      <system-out>" + xmlEscaped(check.text) + "</system-out>\n";
  }
  return xml + "    </testcase>\n";
}

}  // namespace

std::string junitReport(const RunResults& results) {
  Counts total;
  std::string suites;
  for (const GroupResults& group : results.groups) {
    const Counts counts = countsOf(results, group);
    total.tests += counts.tests;
    total.failures += counts.failures;
    total.skipped += counts.skipped;
    total.seconds += counts.seconds;
    suites += "  <testsuite" + attribute("name", group.id) + attribute("tests", counts.tests) +
              attribute("failures", counts.failures) + attribute("errors", 0L) +
              attribute("skipped", counts.skipped) + attribute("time", seconds(counts.seconds)) +
              ">\n";
    for (const CheckResult& check : group.checks) suites += testcase(results, group, check);
    std::string notes;
    for (const std::string& note : group.notes) notes += note + "\n";
    if (!notes.empty()) suites += "    <system-out>" + xmlEscaped(notes) + "</system-out>\n";
    suites += "  </testsuite>\n";
  }
  if (!results.error.empty()) {
    // The plugin could not be checked at all: one test in error says why.
    ++total.tests;
    suites += "  <testsuite" + attribute("name", "load") + attribute("tests", 1L) +
              attribute("failures", 0L) + attribute("errors", 1L) + attribute("skipped", 0L) +
              ">\n    <testcase" + attribute("name", "load") + attribute("classname", "load") +
              ">\n      <error" + attribute("message", results.error) +
              attribute("type", "not checked") + ">" + xmlEscaped(results.error) +
              "</error>\n    </testcase>\n  </testsuite>\n";
  }
  const std::string name = "ffgl-host check " + results.module +
                           (results.protocol.empty() ? "" : " (" + results.protocol + ")");
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + attribute("name", name) +
         attribute("tests", total.tests) + attribute("failures", total.failures) +
         attribute("errors", results.error.empty() ? 0L : 1L) +
         attribute("skipped", total.skipped) + attribute("time", seconds(total.seconds)) + ">\n" +
         suites + "</testsuites>\n";
}

}  // namespace ffglhost
