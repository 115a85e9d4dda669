// `check --report` and `info --json` read back with Python's strict XML and JSON parsers, and the
// JUnit report with a kept JUnit parser: the JUnit XML has a testsuite a group and a testcase a
// check named by its id, with its severity, and robustness failures skipped unless --strict,
// reading apart from checks that did not run; the JSON holds the same; a report of several
// modules holds each; both stay well-formed whatever bytes a plugin's texts hold.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "HostProcess.h"

namespace {

using hosttest::host;

// Prints, for each testcase: suite, name, outcome (passed, failure, skipped, error), severity,
// and the ASCII form of its title; and the root's counts first.
const char* const kReadJUnit = R"(
import sys, xml.dom.minidom
root = xml.dom.minidom.parse(sys.argv[1]).documentElement
assert root.tagName == 'testsuites'
print('root', root.getAttribute('tests'), root.getAttribute('failures'),
      root.getAttribute('skipped'), root.getAttribute('errors'), sep='\t')
for suite in root.getElementsByTagName('testsuite'):
    for case in suite.getElementsByTagName('testcase'):
        outcome = 'passed'
        for kind in ('failure', 'skipped', 'error'):
            if case.getElementsByTagName(kind):
                outcome = kind
        properties = {p.getAttribute('name'): p.getAttribute('value')
                      for p in case.getElementsByTagName('property')}
        print(suite.getAttribute('name'), case.getAttribute('name'), outcome,
              properties.get('severity', ''), ascii(properties.get('title', '')), sep='\t')
)";

// Prints the summary, then for each check: group, id, result, severity, counted, ASCII title.
const char* const kReadJson = R"(
import sys, json
report = json.load(open(sys.argv[1], encoding='utf-8'))
s = report['summary']
print('summary', s['checks'], s['passed'], s['failed'], s['failedBySeverity']['breaks hosts'],
      s['failedBySeverity']['breaks some hosts'], s['failedBySeverity']['robustness'],
      report['exitStatus'], report['protocol'], sep='\t')
for group in report['groups']:
    for check in group['checks']:
        print(group['id'], check['id'], check['result'], check['severity'],
              str(check['counted']).lower(), ascii(check['title']), sep='\t')
)";

std::vector<std::vector<std::string>> rowsOf(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : hosttest::lines(text)) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    rows.push_back(fields);
  }
  return rows;
}

// Runs check with a report into a new folder and reads it back with `script`.
std::vector<std::vector<std::string>> reportRows(const std::vector<std::string>& arguments,
                                                 const char* file, const char* script,
                                                 int expectedStatus) {
  const std::string path = hosttest::makeTempFolder() + "/" + file;
  std::vector<std::string> all = arguments;
  all.insert(all.end(), {"--report", path});
  const auto run = host(all, {}, 240.0);
  EXPECT_EQ(run.exitStatus, expectedStatus) << run.out << run.err;
  const auto read = hosttest::python(script, {path});
  EXPECT_EQ(read.exitStatus, 0) << "not well-formed: " << read.err;
  return rowsOf(read.out);
}

TEST(CheckReport, JUnitHasASuiteAGroupAndRobustnessFailuresSkipped) {
  SKIP_WITHOUT_PYTHON();
  const auto rows = reportRows({"check", kSdkFaultsPlugin2}, "report.xml", kReadJUnit, 0);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"root", "145", "0", "11", "0"}));
  std::map<std::string, std::string> outcomes;
  std::set<std::string> suites;
  for (size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 5u);
    const auto& row = rows[i];
    suites.insert(row[0]);
    EXPECT_EQ(row[1].rfind(row[0] + ".", 0), 0u) << row[1] << " outside its suite " << row[0];
    outcomes[row[1]] = row[2] + " " + row[3];
  }
  EXPECT_EQ(suites.size(), 20u);
  EXPECT_EQ(outcomes.at("ffgl2.strings.group-null-buffer"), "skipped robustness");
  EXPECT_EQ(outcomes.at("ffgl2.addresses.resize-null-record"), "skipped robustness");
  EXPECT_EQ(outcomes.at("ffgl2.strings.group-within"), "passed breaks some hosts");
  EXPECT_EQ(outcomes.at("ffgl2.values.round-trip[5]"), "passed breaks hosts");
  int skipped = 0;
  for (const auto& [id, outcome] : outcomes) skipped += outcome.rfind("skipped", 0) == 0;
  EXPECT_EQ(skipped, 11);
}

TEST(CheckReport, JUnitCountsRobustnessFailuresWithStrict) {
  SKIP_WITHOUT_PYTHON();
  const auto rows =
      reportRows({"check", kSdkFaultsPlugin2, "--strict"}, "report.xml", kReadJUnit, 1);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"root", "145", "11", "0", "0"}));
}

TEST(CheckReport, JsonHoldsTheSummaryAndEveryCheck) {
  SKIP_WITHOUT_PYTHON();
  const auto rows = reportRows({"check", kFaultyPlugin2}, "report.json", kReadJson, 1);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"summary", "145", "139", "6", "4", "2", "0", "1",
                                               "FFGL 2.1"}));
  std::map<std::string, std::string> results;
  for (size_t i = 1; i < rows.size(); ++i) results[rows[i][1]] = rows[i][2] + " " + rows[i][4];
  EXPECT_EQ(results.size(), 145u);
  EXPECT_EQ(results.at("ffgl2.gl-state.blending"), "failed true");
  EXPECT_EQ(results.at("ffgl2.strings.group-null-buffer"), "passed false");
}

// Reads a JUnit report with python3-junitparser, a kept parser of the kind CI services use, and
// prints each suite (name, its module and GL context properties) and each case in it: name,
// outcome (passed, failure, skipped, error) and the ASCII form of its result's message.
const char* const kReadWithJUnitParser = R"(
import sys
from junitparser import JUnitXml
for suite in JUnitXml.fromfile(sys.argv[1]):
    properties = {p.name: p.value for p in suite.properties()}
    print('suite', suite.name, properties.get('module', ''), properties.get('gl-version', ''),
          properties.get('gl-renderer', ''), sep='\t')
    for case in suite:
        outcome, message = 'passed', ''
        for result in case.result:
            outcome, message = type(result).__name__.lower(), result.message or ''
        print(suite.name, case.name, outcome, ascii(message), sep='\t')
)";

// One report of two planted-fault plugins, as a CI service reads it: each check under its
// module's suite with its outcome; a robustness failure without --strict skipped with a message
// that says so, a check that did not run skipped with one that says that; the GL context named.
TEST(CheckReport, AJUnitParserFindsEachCheckWithItsOutcome) {
  SKIP_WITHOUT_JUNITPARSER();
  const std::string path = hosttest::makeTempFolder() + "/report.xml";
  const auto run =
      host({"check", kSdkFaultsPlugin2, kRefusingInstances, "--report", path}, {}, 240.0);
  EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
  const auto read = hosttest::systemPython(kReadWithJUnitParser, {path});
  ASSERT_EQ(read.exitStatus, 0) << read.err;
  std::map<std::string, std::vector<std::string>> cases;  // "suite case" → outcome, message
  size_t suites = 0;
  for (const auto& row : rowsOf(read.out)) {
    if (row[0] == "suite") {
      ++suites;
      ASSERT_EQ(row.size(), 5u);
      EXPECT_EQ(row[1].rfind(row[2] + ": ffgl2.", 0), 0u) << "suite " << row[1] << " of " << row[2];
      EXPECT_NE(row[3], "") << row[1] << " names no GL version";
      EXPECT_NE(row[4], "") << row[1] << " names no renderer";
      continue;
    }
    ASSERT_EQ(row.size(), 4u);
    cases[row[0] + " " + row[1]] = {row[2], row[3]};
  }
  EXPECT_EQ(suites, 40u) << read.out;  // each module's twenty groups
  const std::string faults = std::string(kSdkFaultsPlugin2) + ": ",
                    refusing = std::string(kRefusingInstances) + ": ";
  struct Expected {
    std::string key;
    const char* outcome;
    const char* message;  // how the message begins
  };
  const Expected expected[] = {
      {faults + "ffgl2.strings ffgl2.strings.group-null-buffer", "skipped",
       "'robustness failure, counts with --strict: parameter 0: a null address answered 0x0 "
       "instead of FF_FAIL'"},
      {faults + "ffgl2.addresses ffgl2.addresses.resize-null-record", "skipped",
       "'robustness failure, counts with --strict: "},
      {faults + "ffgl2.strings ffgl2.strings.group-within", "passed", "''"},
      {faults + "ffgl2.values ffgl2.values.announced[4]", "passed", "''"},
      {refusing + "ffgl2.strings ffgl2.setup.instantiate", "failure",
       "'breaks hosts: answered FF_FAIL'"},
      {refusing + "ffgl2.strings ffgl2.strings.display-name-within", "skipped",
       "'not run: \"FF_INSTANTIATEGL answers an instance\" failed'"},
      {refusing + "ffgl2.records ffgl2.records.info-record", "passed", "''"},
  };
  for (const Expected& each : expected) {
    ASSERT_EQ(cases.count(each.key), 1u) << each.key << "\n" << read.out;
    EXPECT_EQ(cases[each.key][0], each.outcome) << each.key;
    EXPECT_EQ(cases[each.key][1].rfind(each.message, 0), 0u)
        << each.key << ": " << cases[each.key][1];
  }
}

// Prints, for each module of a JSON report of several: its path, exit status, GL version and
// renderer; and the whole report's exit status first.
const char* const kReadModules = R"(
import sys, json
report = json.load(open(sys.argv[1], encoding='utf-8'))
print('report', report['exitStatus'], len(report['modules']), sep='\t')
for module in report['modules']:
    gl = module['gl'] or {'version': '', 'renderer': ''}
    print(module['module'], module['exitStatus'], module['summary']['checks'], gl['version'],
          gl['renderer'], sep='\t')
)";

TEST(CheckReport, JsonOfSeveralModulesHoldsEachAndTheHighestStatus) {
  SKIP_WITHOUT_PYTHON();
  const auto rows = reportRows({"check", kTestPlugin2, kUnannouncedEvents2, "--only", "values"},
                               "report.json", kReadModules, 1);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"report", "1", "2"}));
  EXPECT_EQ(rows[1][0], kTestPlugin2);
  EXPECT_EQ(rows[1][1], "0");
  EXPECT_EQ(rows[2][0], kUnannouncedEvents2);
  EXPECT_EQ(rows[2][1], "1");
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][3].rfind("4.", 0), 0u) << "a 4.x core context: " << rows[i][3];
    EXPECT_NE(rows[i][4], "");
  }
}

TEST(CheckReport, SaysWhyWhenThePluginCannotBeChecked) {
  SKIP_WITHOUT_PYTHON();
  const auto rows = reportRows({"check", kNoInfoModule}, "report.xml", kReadJUnit, 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"root", "1", "0", "0", "1"}));
  EXPECT_EQ(rows[1][2], "error");
}

// Every check `--list` names for a protocol runs on our module of that protocol, and no other;
// for FFGL 2 with the test plugin that takes no audio too, since only a plugin without a buffer
// parameter runs the check that finds none; and with the test effect of each version in the two
// groups whose checks of an input frame only an effect runs (the whole run of each is
// HostCheck's). Each passes, but for the offset viewport on our FFGL 1.5 module, whose adapter
// clears the whole framebuffer, whatever the viewport.
TEST(CheckReport, OurModulesRunExactlyTheListedChecks) {
  SKIP_WITHOUT_SPARKFALL();
  SKIP_WITHOUT_SPARKFALL2();
  SKIP_WITHOUT_PYTHON();
  const auto listing = host({"check", "--list"});
  const std::vector<std::pair<std::vector<const char*>, const char*>> runs = {
      {{kSparkfallPlugin, kTestEffect}, "ffgl1."},
      {{kSparkfallPlugin2, kTestPlugin2, kTestEffect2}, "ffgl2."}};
  const std::string expectedFailure = "ffgl1.geometry.offset-viewport";
  for (const auto& [modules, prefix] : runs) {
    std::set<std::string> listed;
    for (const std::string& line : hosttest::lines(listing.out))
      if (line.rfind(std::string("  ") + prefix, 0) == 0 &&
          line.find("(a setup step") == std::string::npos)
        listed.insert(line.substr(2, line.find(' ', 2) - 2));
    std::set<std::string> ran;
    for (const char* module : modules) {
      const bool ours15 = std::string(module) == kSparkfallPlugin;
      std::vector<std::string> arguments = {"check", module};
      if (module == kTestEffect || module == kTestEffect2)
        arguments.insert(arguments.end(), {"--only", "geometry,picture"});
      const auto rows = reportRows(arguments, "report.json", kReadJson, ours15 ? 1 : 0);
      for (size_t i = 1; i < rows.size(); ++i) {
        const bool expected = ours15 && rows[i][1] == expectedFailure;
        EXPECT_EQ(rows[i][2], expected ? "failed" : "passed") << module << " " << rows[i][1];
        ran.insert(rows[i][1].substr(0, rows[i][1].find('[')));
      }
    }
    EXPECT_EQ(ran, listed) << prefix;
  }
}

// Control characters, bytes that are no UTF-8 and markup in a plugin's texts. The module draws
// nothing and keeps no host time, so the picture group, which holds no text of the plugin's, would
// wait 5 s of real time for a first picture in each run: it is left out.
TEST(CheckReport, StaysWellFormedWhateverThePluginsTextsHold) {
  SKIP_WITHOUT_PYTHON();
  const auto xml =
      reportRows({"check", kOddTextsPlugin, "--skip", "picture"}, "report.xml", kReadJUnit, 1);
  const auto json =
      reportRows({"check", kOddTextsPlugin, "--skip", "picture"}, "report.json", kReadJson, 1);
  auto titleOf = [](const std::vector<std::vector<std::string>>& rows, const std::string& id,
                    size_t column) {
    for (const auto& row : rows)
      if (row.size() > column && row[1] == id) return row[column];
    return std::string();
  };
  // XML cannot hold U+001F even as a reference: it becomes U+FFFD, as the stray bytes do.
  EXPECT_EQ(titleOf(xml, "ffgl1.parameters.definition[0]", 4),
            R"('parameter 0 "p\ufffd(<\ufffd": name, type and default')");
  EXPECT_EQ(titleOf(json, "ffgl1.parameters.definition[0]", 5),
            R"('parameter 0 "p\ufffd(<\x1f": name, type and default')");
}

// Prints the fields of info --json a script would read, in ASCII form.
const char* const kReadInfo = R"(
import sys, json
info = json.load(open(sys.argv[1], encoding='utf-8'))
print(ascii(info['name']), info['protocol'], info['apiVersion'], info['type'],
      ascii(info['description']), ascii(info['about']), sep='\t')
print('capabilities', *['%s=%s' % item for item in sorted(info['capabilities'].items())], sep='\t')
print('thumbnail', info.get('thumbnail'), sep='\t')
for p in info['parameters']:
    print(p['index'], ascii(p['name']), p['type'], p['default'], p['range'], ascii(p['display']),
          ascii(p.get('group')), ascii(p.get('displayName')), sep='\t')
)";

std::string infoJsonRows(const char* module) {
  const auto info = host({"info", module, "--json"});
  EXPECT_EQ(info.exitStatus, 0) << info.err;
  const std::string path = hosttest::makeTempFolder() + "/info.json";
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(info.out.data(), 1, info.out.size(), file);
  std::fclose(file);
  const auto read = hosttest::python(kReadInfo, {path});
  EXPECT_EQ(read.exitStatus, 0) << "not JSON: " << read.err << info.out;
  return read.out;
}

TEST(InfoJson, GivesIdentityCapabilitiesAndParametersOfAnFFGL2Plugin) {
  SKIP_WITHOUT_PYTHON();
  const auto rows = rowsOf(infoJsonRows(kTestPlugin2));
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0][0], "'Test Pattern 2'");
  EXPECT_EQ(rows[0][1], "FFGL 2.1");
  EXPECT_EQ(rows[0][2], "2.1");
  EXPECT_EQ(rows[0][3], "source");
  EXPECT_EQ(rows[1],
            (std::vector<std::string>{"capabilities", "hostTime=True", "maximumInputFrames=0",
                                      "minimumInputFrames=0", "topLeftTextures=False"}));
  EXPECT_EQ(rows[2][1], "{'width': 8, 'height': 6}");
  EXPECT_EQ(rows[3],
            (std::vector<std::string>{"0", "'red'", "float", "191", "{'min': 0, 'max': 255}",
                                      "'191'", "'Colour'", "'Red'"}));
  EXPECT_EQ(rows[8][5], "'25 %'");
}

TEST(InfoJson, GivesTheTextsOfAnFFGL1PluginAsValidUtf8) {
  SKIP_WITHOUT_PYTHON();
  const auto rows = rowsOf(infoJsonRows(kOddTextsPlugin));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], R"('Odd\x01<&"\ufffd]]>')");
  EXPECT_EQ(rows[0][4], R"('tab\there "quoted" \\ back\x7f')");
  EXPECT_EQ(rows[0][5], R"('<about> & \xe9t\xe9')");
  EXPECT_EQ(rows[2][1], "None");  // FFGL 1.5 has no thumbnail
  EXPECT_EQ(rows[3],
            (std::vector<std::string>{"0", R"('p\ufffd(<\x1f')", "float", "0.5", "None",
                                      R"('\u20ac 5 \ufffd\ufffd\ufffd')", "None", "None"}));
}

}  // namespace
