// The rows of a kit's tables of function codes: those answered for the module, and those
// answered by a live instance, which the entry finds by its handle first. Each code is written
// once, in the common tables (CommonAnswers.h) or in the kit's own.
#pragma once

#include <cstddef>

#include "platform/ffgl/FFGL.h"

namespace ffglcommon {

// A code answered for the module; the handle is the caller's, null or not.
struct ModuleCode {
  FFUInt32 code;
  FFMixed (*answer)(FFMixed input, FFInstanceID instanceID);
};

// A code answered by the instance the handle names.
template <typename Instance>
struct InstanceCode {
  FFUInt32 code;
  FFMixed (*answer)(Instance& instance, FFMixed input);
};

// A table of either kind of rows, as the dispatch reads it.
template <typename Row>
class CodeTable {
 public:
  constexpr CodeTable() = default;  // no rows
  template <size_t Rows>
  constexpr CodeTable(const Row (&rows)[Rows]) : rows_(rows), count_(Rows) {}

  constexpr const Row* begin() const { return rows_; }
  constexpr const Row* end() const { return rows_ + count_; }

  // The row that answers the code, or null.
  constexpr const Row* find(FFUInt32 functionCode) const {
    for (const Row& row : *this)
      if (row.code == functionCode) return &row;
    return nullptr;
  }
  // How many rows name the code.
  constexpr size_t rowsFor(FFUInt32 functionCode) const {
    size_t rows = 0;
    for (const Row& row : *this) rows += row.code == functionCode ? 1 : 0;
    return rows;
  }

 private:
  const Row* rows_ = nullptr;
  size_t count_ = 0;
};

}  // namespace ffglcommon
