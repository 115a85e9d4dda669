/*
 * Runs the steps of a group in call order and turns each into tab-separated records for a sink,
 * which is either a pipe or a function in the same process. A step sends B when it begins, then an
 * M for each figure, then one of P, F, S or D; E ends the run. Steps are known by their number
 * alone, so a resumed run must make the same calls in the same order. The first failed require or
 * setup leaves its reason in blockedBy_, which turns the later steps away.
 */
#include "check/Checker.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

namespace ffglhost {
namespace {

// The report is line- and tab-separated: neither may appear inside a field.
std::string field(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  return text;
}

// "M", the step's number, the figure's name and its value, exact enough for any report.
std::string figureLine(int index, const Figure& figure) {
  char value[32];
  std::snprintf(value, sizeof value, "%.9g", figure.value);
  return "M\t" + std::to_string(index) + "\t" + field(figure.name) + "\t" + value;
}

}  // namespace

ReportSink pipeTo(int fd) {
  return [fd](const std::string& line) {
    const std::string text = line + "\n";
    const char* data = text.data();
    size_t left = text.size();
    // A pipe may take only part of the text in one call, so the loop goes on from the first byte
    // not yet written.
    while (left > 0) {
      const ssize_t written = write(fd, data, left);
      if (written <= 0) _exit(3);  // the parent is gone
      data += written;
      left -= static_cast<size_t>(written);
    }
  };
}

Checker::Checker(int reportFd, int resumeAfter, bool blockAtResume, const Selection& selection)
    : sink_(pipeTo(reportFd)),
      inChild_(true),
      resumeAfter_(resumeAfter),
      blockAtResume_(blockAtResume),
      selection_(selection) {}

// With resumeAfter_ at 0 no step counts as reported before, since numbers start at 1.
Checker::Checker(ReportSink sink, const Selection& selection)
    : sink_(std::move(sink)),
      inChild_(false),
      resumeAfter_(0),
      blockAtResume_(false),
      selection_(selection) {}

bool Checker::step(const StepLine& line, const std::function<Outcome()>& body) {
  // Counted before any return, so that steps left out or blocked keep their numbers and a resumed
  // run agrees with the earlier one.
  const int index = ++index_;
  StepKind kind = line.kind;
  const bool selected = kind == StepKind::Setup || selection_.selects(line.id);
  if (!selected && kind == StepKind::Check) return true;  // left out by --only or --skip
  // A require left out still runs, as the checks after it need it, but is shown only on failure.
  if (!selected) kind = StepKind::Setup;
  const bool reported = index > resumeAfter_;
  const std::string fields = std::to_string(index) + "\t" + field(line.id) + "\t" +
                             std::to_string(static_cast<int>(line.severity)) + "\t" +
                             field(line.title);
  if (!blockedBy_.empty()) {
    if (reported && kind != StepKind::Setup) send("S\t" + fields + "\t" + field(blockedBy_));
    return false;
  }
  // With resumeAfter_ 5, checks up to number 5 are passed over, while requires and setups among
  // them run again unreported; step 6 is the first reported.
  if (index <= resumeAfter_ && kind == StepKind::Check) return true;  // reported by an earlier run
  // Only a require or setup can get here, as a check of that number has returned above.
  if (index == resumeAfter_ && blockAtResume_) {
    blockedBy_ = "not run: \"" + line.title + "\" crashed or hung";
    return false;
  }
  // Sent for steps that run again too, so that a crash in one can still be tied to its number.
  send("B\t" + fields + "\t" + (kind == StepKind::Check ? "C" : "R"));
  Outcome outcome;
  try {
    outcome = body();
  } catch (const RunAborted& error) {
    // Caught ahead of std::exception, from which RunAborted derives; otherwise the abort would
    // become an ordinary failure.
    abortRun(error.what());
  } catch (const std::exception& error) {
    outcome = failure(error.what());
  } catch (...) {
    outcome = failure("an unknown exception");
  }
  if (!outcome.passed && kind != StepKind::Check)
    blockedBy_ = "not run: \"" + line.title + "\" failed";
  // Needs its own test because notRun() leaves `passed` true.
  if (!outcome.ran && kind != StepKind::Check) blockedBy_ = "not run: " + outcome.reason;
  if (reported)
    for (const Figure& figure : outcome.figures) send(figureLine(index, figure));
  if (reported) {
    if (!outcome.ran)
      send("S\t" + fields + "\t" + field(outcome.reason));
    else if (outcome.passed && kind != StepKind::Setup)
      send("P\t" + fields + "\t" + field(outcome.reason));
    else if (!outcome.passed)
      send("F\t" + fields + "\t" + field(outcome.reason));
    else
      send("D\t" + std::to_string(index) + "\t" + field(outcome.reason));  // a setup ended well
  } else {
    // A step run again still needs an end to its B, but its result is not reported twice.
    send("D\t" + std::to_string(index) + "\t" + field(outcome.reason));
  }
  return outcome.passed && outcome.ran;
}

void Checker::abortRun(const std::string& message) {
  send("E\t" + field(message));
  // E has already gone out through the sink, and _exit leaves without running static destructors
  // or exit handlers.
  if (inChild_) _exit(0);
  throw RunAborted(message);
}

}  // namespace ffglhost
