// The elements of an FFGL 2 option parameter: the choices a host lists in its dropdown, each a
// name and the value that chooses it.
#pragma once

#include <string>
#include <vector>

#include "plugin/Driver.h"

namespace ffglhost {

struct OptionElement {
  std::string name;  // "" when the plugin answers no name
  float value = 0.0f;
};

// The most elements read: a count past it is cut there, as a host's list would be.
constexpr FFUInt32 kMostOptionElements = 1024;
// The most bytes of an element's name kept: what fits a host's dropdown.
constexpr size_t kOptionNameBytes = 64;

// Reads count, names and values. A failed count reads as no elements; an element whose value
// fails is left out; a null name reads as "".
std::vector<OptionElement> readOptionElements(const Plugin& plugin, FFUInt32 parameter);

// The element a user names: the exact name, else the one name equal but for case; null when
// there is none or more than one.
const OptionElement* findElement(const std::vector<OptionElement>& elements,
                                 const std::string& name);

// How many element names equal `name` but for case.
size_t namesEqualButCase(const std::vector<OptionElement>& elements, const std::string& name);

// The element whose value is exactly `value`, or null.
const OptionElement* elementWithValue(const std::vector<OptionElement>& elements, float value);

// "all, low, mid, high", cut to `width` characters with "..." when longer.
std::string elementList(const std::vector<OptionElement>& elements, size_t width);

// "\"all\", \"low\", ..." for messages.
std::string quotedElementNames(const std::vector<OptionElement>& elements);

}  // namespace ffglhost
