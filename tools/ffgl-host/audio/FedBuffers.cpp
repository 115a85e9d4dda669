/*
 * Accepts bin counts from 1 to 65536 on FFT-usage buffers, both ends included.
 */
#include "audio/FedBuffers.h"

namespace ffglhost {

bool isFedBuffer(const ParameterInfo& parameter) {
  return parameter.type == FF_TYPE_BUFFER && parameter.usage == FF_USAGE_FFT &&
         parameter.elements > 0 && parameter.elements <= kMostFedBins;
}

}  // namespace ffglhost
