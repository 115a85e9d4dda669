/*
 * Collects rows of cells and prints them aligned once all are known, since a column's width
 * depends on every row. The constructor and add keep each row at columns_ cells, which print
 * relies on when it indexes them.
 */
#include "plugin/TextTable.h"

namespace ffglhost {

// "−45°" takes seven bytes, three of them continuation bytes, so its width is 4.
size_t screenWidth(const std::string& text) {
  size_t width = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++width;
  return width;
}

TextTable::TextTable(std::vector<std::string> header) : columns_(header.size()) {
  rows_.push_back(std::move(header));
}

void TextTable::add(std::vector<std::string> cells) {
  cells.resize(columns_);
  rows_.push_back(std::move(cells));
}

void TextTable::print(FILE* out, int indent) const {
  std::vector<size_t> widths(columns_, 0);
  for (const auto& row : rows_)
    for (size_t column = 0; column < columns_; ++column)
      if (screenWidth(row[column]) > widths[column]) widths[column] = screenWidth(row[column]);
  for (const auto& row : rows_) {
    std::string line(static_cast<size_t>(indent), ' ');
    for (size_t column = 0; column < columns_; ++column) {
      line += row[column];
      // The last column gets no padding, as nothing follows it.
      if (column + 1 < columns_)
        line += std::string(widths[column] - screenWidth(row[column]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::fprintf(out, "%s\n", line.c_str());
  }
}

}  // namespace ffglhost
