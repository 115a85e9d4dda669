// What the parameter checks ask of an FFGL 2 option parameter: an element count, a printable
// name for each element, values that tell the elements apart, and each value read back after it
// was set on an instance, the very float that was sent.
#pragma once

#include <vector>

#include "check/CheckSession.h"

namespace ffglhost {

// The indices of the parameters whose type is option, straight from the plugin.
std::vector<FFUInt32> optionIndices(const Module& module, FFUInt32 count);

// Each asks the elements the plugin declares, or with an instance that instance's own (FFGL 2
// elements may change at run time, announced by an event).
// FF_GET_NUM_PARAMETER_ELEMENTS answers a count of 1 to kMostOptionElements.
Outcome optionElementCount(const Module& module, FFUInt32 index, FFInstanceID instance = nullptr);
// FF_GET_PARAMETER_ELEMENT_NAME answers a non-empty printable text for every element.
Outcome optionElementNames(const Module& module, FFUInt32 index, FFInstanceID instance = nullptr);
// FF_GET_PARAMETER_ELEMENT_VALUE answers a finite value for every element, no two the same.
Outcome optionElementValues(const Module& module, FFUInt32 index, FFInstanceID instance = nullptr);
// Each element's value, set with FF_SETPARAMETER, reads back from FF_GETPARAMETER bit for bit;
// the default is put back after.
Outcome optionValuesReadBack(CheckSession& session, FFInstanceID instance, FFUInt32 index);

}  // namespace ffglhost
