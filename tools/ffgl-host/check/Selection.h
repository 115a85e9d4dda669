// Which checks `check` runs: `--only` and `--skip` name check ids or groups of them, with or
// without the protocol's part ("ffgl2.strings.group-null-buffer", "ffgl2.strings", "strings",
// "gl-state"), or one item's check of a check made for each ("values.round-trip[3]");
// `--skip-file` names a file of such names to skip. Setup steps always run when their group does.
#pragma once

#include <string>
#include <vector>

namespace ffglhost {

class Selection {
 public:
  Selection() = default;
  // Throws UsageError for a name that is no check and no group of either protocol, HostError for
  // a skip file that cannot be read.
  Selection(std::vector<std::string> only, std::vector<std::string> skip,
            const std::vector<std::string>& skipFiles = {});

  // Is the check of that id (as reported, "ffgl1.values.round-trip[3]") to run?
  bool selects(const std::string& id) const;
  // Does the group ("ffgl2.strings") hold a selected check?
  bool selectsGroup(const std::string& groupId) const;

  // The names given (a skip file's among those skipped), for a child process that makes the same
  // selection.
  const std::vector<std::string>& only() const { return only_; }
  const std::vector<std::string>& skip() const { return skip_; }

 private:
  std::vector<std::string> only_;
  std::vector<std::string> skip_;
};

// The names in a skip file: one a line, spaces around it left out, and blank lines and everything
// from a '#' to the line's end too. Throws HostError when the file cannot be read.
std::vector<std::string> namesInSkipFile(const std::string& path);

}  // namespace ffglhost
