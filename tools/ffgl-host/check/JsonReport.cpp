/*
 * Writes the results of a check run as JSON text, laid out by hand with fixed indentation. Small
 * functions return a check, a group or the GL context as an object, and jsonReport joins them
 * under a summary taken from RunResults. For several runs, each module's finished report is
 * indented and placed in a list, so the single report's layout, its final newline included, is
 * something the list depends on.
 */
#include <algorithm>
#include <cstdio>

#include "check/Reports.h"
#include "shared/TextEscape.h"

namespace ffglhost {
namespace {

// The switch has no default; a value outside the enumerators falls through to the last return and
// reads as failed, not as passed.
const char* statusWord(const CheckResult& check) {
  switch (check.status) {
    case Status::Passed:
      return "passed";
    case Status::Failed:
      return "failed";
    case Status::NotRun:
      return "not run";
  }
  return "failed";
}

// What a check measured, by name: {"frame-p99-ms": 4.2, "frames": 300}.
std::string figuresObject(const CheckResult& check) {
  std::string json = "{";
  for (size_t i = 0; i < check.figures.size(); ++i)
    json += (i ? ", " : "") + jsonQuoted(check.figures[i].name) + ": " +
            jsonNumber(check.figures[i].value);
  return json + "}";
}

// The result and whether it counts are separate keys, because a failed check can be one that
// results.counts leaves out.
std::string checkObject(const RunResults& results, const CheckResult& check) {
  return "        {\"id\": " + jsonQuoted(check.id) + ", \"title\": " + jsonQuoted(check.title) +
         ", \"severity\": " + jsonQuoted(severityName(check.severity)) +
         ", \"result\": " + jsonQuoted(statusWord(check)) +
         ", \"counted\": " + (results.counts(check) ? "true" : "false") +
         ", \"text\": " + jsonQuoted(check.text) + ", \"seconds\": " + jsonNumber(check.seconds) +
         ", \"figures\": " + figuresObject(check) + "}";
}

std::string groupObject(const RunResults& results, const GroupResults& group) {
  std::string json = "    {\"id\": " + jsonQuoted(group.id) +
                     ", \"name\": " + jsonQuoted(group.name) + ",\n      \"checks\": [\n";
  for (size_t i = 0; i < group.checks.size(); ++i)
    json += checkObject(results, group.checks[i]) + (i + 1 < group.checks.size() ? ",\n" : "\n");
  json += "      ],\n      \"notes\": [";
  for (size_t i = 0; i < group.notes.size(); ++i)
    json += (i ? ", " : "") + jsonQuoted(group.notes[i]);
  return json + "]}";
}

// The GL context the checks drew in, or null when none was made.
std::string contextObject(const RunResults& results) {
  const GLContext context = results.context();
  if (context.version.empty()) return "null";
  return "{\"version\": " + jsonQuoted(context.version) +
         ", \"renderer\": " + jsonQuoted(context.renderer) + "}";
}

// Each line of `json` indented by `spaces` more.
std::string indented(const std::string& json, size_t spaces) {
  std::string text;
  size_t start = 0;
  while (start < json.size()) {
    const size_t end = json.find('\n', start);
    // Each piece runs up to and including its newline, so "a\nb" by 4 becomes "    a\n    b". A
    // newline at the very end adds no line of bare spaces, as start has then reached the size.
    const size_t stop = end == std::string::npos ? json.size() : end + 1;
    text += std::string(spaces, ' ') + json.substr(start, stop - start);
    start = stop;
  }
  return text;
}

}  // namespace

std::string jsonReport(const RunResults& results) {
  std::string json =
      "{\n  \"module\": " + jsonQuoted(results.module) +
      ",\n  \"protocol\": " + jsonQuoted(results.protocol) +
      ",\n  \"gl\": " + contextObject(results) +
      ",\n  \"strict\": " + (results.strict ? "true" : "false") +
      ",\n  \"exitStatus\": " + std::to_string(results.exitStatus()) +
      ",\n  \"error\": " + (results.error.empty() ? "null" : jsonQuoted(results.error)) +
      ",\n  \"summary\": {\"checks\": " +
      std::to_string(results.count(Status::Passed) + results.count(Status::Failed) +
                     results.count(Status::NotRun)) +
      ", \"passed\": " + std::to_string(results.count(Status::Passed)) +
      ", \"failed\": " + std::to_string(results.count(Status::Failed)) +
      ", \"notRun\": " + std::to_string(results.count(Status::NotRun)) +
      ", \"failedBySeverity\": {";
  // The cast relies on the Severity enumerators running from 0 to kSeverityCount - 1 without gaps.
  // Severities with no failures are written too, as 0.
  for (int s = 0; s < kSeverityCount; ++s) {
    const auto severity = static_cast<Severity>(s);
    json += std::string(s ? ", " : "") + jsonQuoted(severityName(severity)) + ": " +
            std::to_string(results.failures(severity));
  }
  json += "}},\n  \"groups\": [\n";
  for (size_t i = 0; i < results.groups.size(); ++i)
    json +=
        groupObject(results, results.groups[i]) + (i + 1 < results.groups.size() ? ",\n" : "\n");
  return json + "  ]\n}\n";
}

// One run gives its report unwrapped, so a reader meets two shapes: a module's object, or an
// object with a list of modules. The exit status of several is the highest of theirs, so 0, 2 and
// 1 give 2; no runs give 0 and an empty list.
std::string jsonReport(const std::vector<RunResults>& runs) {
  if (runs.size() == 1) return jsonReport(runs[0]);
  int status = 0;
  std::string modules;
  for (size_t i = 0; i < runs.size(); ++i) {
    status = std::max(status, runs[i].exitStatus());
    std::string one = jsonReport(runs[i]);
    // Left in place, the newline would push the comma that follows onto a line of its own.
    one.pop_back();  // its final newline
    modules += indented(one, 4) + (i + 1 < runs.size() ? ",\n" : "\n");
  }
  return "{\n  \"exitStatus\": " + std::to_string(status) + ",\n  \"modules\": [\n" + modules +
         "  ]\n}\n";
}

}  // namespace ffglhost
