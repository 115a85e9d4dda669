/*
 * Turns the results of a check run into a JUnit XML document, with a testsuite for a group and a
 * testcase for a check. The text is built from the inside out: attribute and property make the
 * small pieces, testcase a check, moduleSuites a module's suites, and document wraps them last.
 * That order matters, since the root element carries the totals, which moduleSuites adds to a
 * Counts passed by reference while it builds the suites. Tallies and elements both ask
 * RunResults::counts whether a failure counts, so the two agree.
 */
#include <cstdio>

#include "check/Reports.h"
#include "shared/TextEscape.h"

namespace ffglhost {
namespace {

// How a skipped case's message begins: a robustness failure without --strict is no check that did
// not run, and a dashboard's reader should see which of the two it is.
constexpr const char* kUncounted = "robustness failure, counts with --strict: ";
// Also the prefix notRunMessage looks for, so changing it changes which texts are taken as already
// prefixed.
constexpr const char* kNotRun = "not run: ";

// Starts with a space so that calls chain straight after an element's name. The value is escaped,
// the name is not and has to be valid XML as it stands.
std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + xmlEscaped(value) + "\"";
}

// A double would convert to long here and lose its fraction, so times go through seconds() first.
std::string attribute(const char* name, long value) {
  return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// Three decimals, so 1.23456 becomes "1.235".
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

// The indentation fits a suite's properties; testcase puts two more spaces before each call for
// its deeper level.
std::string property(const char* name, const std::string& value) {
  return "      <property" + attribute("name", name) + attribute("value", value) + "/>\n";
}

// The tally of one suite or, through add, of the whole document. countsOf leaves errors at zero;
// moduleSuites raises it in the total when a module has an error.
struct Counts {
  long tests = 0, failures = 0, errors = 0, skipped = 0;
  double seconds = 0;
  void add(const Counts& more) {
    tests += more.tests;
    failures += more.failures;
    errors += more.errors;
    skipped += more.skipped;
    seconds += more.seconds;
  }
};

// A check lands in one bucket at most: a failure that counts, or skipped for whatever else did not
// pass. Ten checks with one counted failure, one uncounted failure and two not run give tests 10,
// failures 1, skipped 3.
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

std::string notRunMessage(const std::string& text) {
  // rfind from position 0 can match only at the start, so "not run: no display" stays as it is and
  // "no display" gains the prefix.
  return text.rfind(kNotRun, 0) == 0 ? text : kNotRun + text;
}

std::string testcase(const RunResults& results, const std::string& suite,
                     const CheckResult& check) {
  const std::string severity = severityName(check.severity);
  std::string xml = "    <testcase" + attribute("name", check.id) + attribute("classname", suite) +
                    attribute("time", seconds(check.seconds)) + ">\n";
  xml += "      <properties>\n  " + property("severity", severity) + "  " +
         property("title", check.title);
  for (const Figure& figure : check.figures)
    xml += "  " + property(figure.name.c_str(), figureText(figure.value));
  xml += "      </properties>\n";
  const std::string message = check.title + ": " + check.text;
  // Asked before the status, in the order countsOf uses: a failed check that counts must become a
  // failure here and not reach the skipped branch below.
  if (results.counts(check)) {
    xml += "      <failure" + attribute("message", severity + ": " + check.text) +
           attribute("type", severity) + ">" + xmlEscaped(message + " (" + severity + ")") +
           "</failure>\n";
  } else if (check.status == Status::Failed) {
    xml += "      <skipped" + attribute("message", kUncounted + check.text) + "/>\n";
  } else if (check.status == Status::NotRun) {
    xml += "      <skipped" + attribute("message", notRunMessage(check.text)) + "/>\n";
  } else if (!check.text.empty()) {
    xml += "      <system-out>" + xmlEscaped(check.text) + "</system-out>\n";
  }
  return xml + "    </testcase>\n";
}

// What every suite of a module says of the run: the module, and the GL context the checks drew
// in.
std::string suiteProperties(const RunResults& results) {
  const GLContext context = results.context();
  std::string xml = "    <properties>\n" + property("module", results.module);
  if (!context.version.empty())
    xml += property("gl-version", context.version) + property("gl-renderer", context.renderer);
  return xml + "    </properties>\n";
}

// A module's suites, one a group; their names start with `prefix` ("" for the one module of a
// run, "MODULE: " for each of several).
std::string moduleSuites(const RunResults& results, const std::string& prefix, Counts& total) {
  std::string suites;
  const std::string properties = suiteProperties(results);
  for (const GroupResults& group : results.groups) {
    const Counts counts = countsOf(results, group);
    total.add(counts);
    const std::string name = prefix + group.id;
    suites += "  <testsuite" + attribute("name", name) + attribute("tests", counts.tests) +
              attribute("failures", counts.failures) + attribute("errors", 0L) +
              attribute("skipped", counts.skipped) + attribute("time", seconds(counts.seconds)) +
              ">\n" + properties;
    for (const CheckResult& check : group.checks) suites += testcase(results, name, check);
    std::string notes;
    for (const std::string& note : group.notes) notes += note + "\n";
    if (!notes.empty()) suites += "    <system-out>" + xmlEscaped(notes) + "</system-out>\n";
    suites += "  </testsuite>\n";
  }
  // This suite has no GroupResults for countsOf to tally, so the total is raised by hand; without
  // that the root's tests and errors would fall one short of the suites.
  if (!results.error.empty()) {
    // The plugin could not be checked at all: one test in error says why.
    ++total.tests;
    ++total.errors;
    const std::string name = prefix + "load";
    suites += "  <testsuite" + attribute("name", name) + attribute("tests", 1L) +
              attribute("failures", 0L) + attribute("errors", 1L) + attribute("skipped", 0L) +
              ">\n" + properties + "    <testcase" + attribute("name", "load") +
              attribute("classname", name) + ">\n      <error" +
              attribute("message", results.error) + attribute("type", "not checked") + ">" +
              xmlEscaped(results.error) + "</error>\n    </testcase>\n  </testsuite>\n";
  }
  return suites;
}

std::string document(const std::string& name, const Counts& total, const std::string& suites) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + attribute("name", name) +
         attribute("tests", total.tests) + attribute("failures", total.failures) +
         attribute("errors", total.errors) + attribute("skipped", total.skipped) +
         attribute("time", seconds(total.seconds)) + ">\n" + suites + "</testsuites>\n";
}

}  // namespace

std::string junitReport(const RunResults& results) {
  Counts total;
  // Has to run before document, which reads the total this call fills.
  const std::string suites = moduleSuites(results, "", total);
  const std::string name = "ffgl-host check " + results.module +
                           (results.protocol.empty() ? "" : " (" + results.protocol + ")");
  return document(name, total, suites);
}

// A single run gives the same document as the overload above, without a prefix. With several, the
// prefix keeps equal group names apart, and one total runs through all modules.
std::string junitReport(const std::vector<RunResults>& runs) {
  if (runs.size() == 1) return junitReport(runs[0]);
  Counts total;
  std::string suites;
  for (const RunResults& results : runs)
    suites += moduleSuites(results, results.module + ": ", total);
  return document("ffgl-host check of " + std::to_string(runs.size()) + " modules", total, suites);
}

}  // namespace ffglhost
