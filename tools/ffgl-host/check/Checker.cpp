#include "check/Checker.h"

#include <unistd.h>

#include <exception>

namespace ffglhost {
namespace {

// The report is line- and tab-separated: neither may appear inside a field.
std::string field(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  return text;
}

}  // namespace

Checker::Checker(int reportFd, int resumeAfter, bool blockAtResume, std::string groupId,
                 const Selection& selection)
    : fd_(reportFd),
      resumeAfter_(resumeAfter),
      blockAtResume_(blockAtResume),
      groupId_(std::move(groupId)),
      selection_(selection) {}

std::string Checker::idOf(const std::string& slug) const {
  // The setup steps every group shares are listed once, under "<protocol>.setup".
  if (slug.rfind("setup-", 0) == 0)
    return groupId_.substr(0, groupId_.find('.')) + ".setup." + slug.substr(6);
  return groupId_ + "." + slug;
}

void Checker::send(const std::string& line) {
  const std::string text = line + "\n";
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = write(fd_, data, left);
    if (written <= 0) _exit(3);  // the parent is gone
    data += written;
    left -= static_cast<size_t>(written);
  }
}

void Checker::check(const std::string& slug, const std::string& name,
                    const std::function<Outcome()>& body) {
  step(Kind::Check, slug, name, body);
}

bool Checker::require(const std::string& slug, const std::string& name,
                      const std::function<Outcome()>& body) {
  return step(Kind::Require, slug, name, body);
}

bool Checker::setup(const std::string& slug, const std::string& name,
                    const std::function<Outcome()>& body) {
  return step(Kind::Setup, slug, name, body);
}

bool Checker::step(Kind kind, const std::string& slug, const std::string& name,
                   const std::function<Outcome()>& body) {
  const int index = ++index_;
  const std::string id = idOf(slug);
  const bool selected = kind == Kind::Setup || selection_.selects(id);
  if (!selected && kind == Kind::Check) return true;  // left out by --only or --skip
  // A require left out still runs, as the checks after it need it, but is shown only on failure.
  if (!selected) kind = Kind::Setup;
  const bool reported = index > resumeAfter_;
  const std::string fields = std::to_string(index) + "\t" + field(id) + "\t" + field(name);
  if (!blockedBy_.empty()) {
    if (reported && kind != Kind::Setup) send("S\t" + fields + "\t" + field(blockedBy_));
    return false;
  }
  if (index <= resumeAfter_ && kind == Kind::Check) return true;  // reported by an earlier run
  if (index == resumeAfter_ && blockAtResume_) {
    blockedBy_ = "not run: \"" + name + "\" crashed or hung";
    return false;
  }
  send("B\t" + fields + "\t" + (kind == Kind::Check ? "C" : "R"));
  Outcome outcome;
  try {
    outcome = body();
  } catch (const std::exception& error) {
    outcome = failure(error.what());
  } catch (...) {
    outcome = failure("an unknown exception");
  }
  if (!outcome.passed && kind != Kind::Check) blockedBy_ = "not run: \"" + name + "\" failed";
  if (reported) {
    if (outcome.passed && kind != Kind::Setup)
      send("P\t" + fields + "\t" + field(outcome.reason));
    else if (!outcome.passed)
      send("F\t" + fields + "\t" + field(outcome.reason));
    else
      send("D\t" + std::to_string(index));  // a setup step ended well
  } else {
    send("D\t" + std::to_string(index));
  }
  return outcome.passed;
}

void Checker::abortRun(const std::string& message) {
  send("E\t" + field(message));
  _exit(0);
}

}  // namespace ffglhost
