/*
 * Picks the report format from the path's ending and writes the text in one go.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "check/Reports.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

bool endsWith(const std::string& text, const std::string& end) {
  // The strict comparison means a path that is only ".json" does not count as having the ending.
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void writeReport(const std::vector<RunResults>& runs, const std::string& path) {
  // Made before the file is opened, because opening with "wb" empties an existing file.
  const std::string text = endsWith(path, ".json") ? jsonReport(runs) : junitReport(runs);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw HostError("--report: cannot write " + path + " (" + strerror(errno) + ")");
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose comes first in the condition so that the file is closed even after a short write; it
  // can also report a failure to flush buffered data.
  if (std::fclose(file) != 0 || !written)
    throw HostError("--report: cannot write " + path + " (" + strerror(errno) + ")");
}

}  // namespace ffglhost
