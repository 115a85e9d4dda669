/*
 * Builds a command line by passing each word through a plain-character test, quoting those that
 * fail.
 */
#include "shared/ShellWords.h"

namespace ffglhost {
namespace {

// Characters no shell takes apart or expands.
bool isPlain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string("_-+./:=,@%").find(c) != std::string::npos;
}

}  // namespace

std::string shellWord(const std::string& word) {
  // An empty word must be quoted, or it would vanish from the command.
  bool plain = !word.empty();
  for (char c : word) plain = plain && isPlain(c);
#if defined(_WIN32)
  if (plain) return word;
  std::string quoted = "\"";
  for (char c : word) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
  return quoted + "\"";
#else
  if (plain) return word;
  std::string quoted = "'";
  // No escape works inside single quotes, so each quote closes, adds \' and reopens: it's becomes
  // 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
#endif
}

std::string shellCommand(const std::vector<std::string>& words) {
  std::string command;
  // No quoted word is empty, so only the first goes without a space.
  for (const std::string& word : words) command += (command.empty() ? "" : " ") + shellWord(word);
  return command;
}

}  // namespace ffglhost
