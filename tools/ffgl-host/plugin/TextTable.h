// A table of text for the terminal: left-aligned columns two spaces apart, each as wide as its
// widest cell on screen (a UTF-8 character counts as one, so "−45°" lines up).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace ffglhost {

class TextTable {
 public:
  explicit TextTable(std::vector<std::string> header);  // the first row

  // A row; missing cells stay empty and extra ones are dropped.
  void add(std::vector<std::string> cells);
  // Writes every row, each indented by `indent` spaces, without trailing spaces.
  void print(FILE* out, int indent) const;

 private:
  size_t columns_;
  std::vector<std::vector<std::string>> rows_;
};

// Characters on screen: the bytes of a UTF-8 text that do not continue a character.
size_t screenWidth(const std::string& text);

}  // namespace ffglhost
