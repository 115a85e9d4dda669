// A canonical text dump of what an FFGL module answers a host: its records, capabilities and
// parameter table, and what a freshly instantiated instance shows. The dump holds no addresses,
// so two builds of one module on different platforms must give the same text, byte for byte.
#pragma once

#include <ostream>

#include "platform/ffgl/FFGL.h"

namespace plugindump {

// Asks, in a host's order, FF_GETINFO, FF_GETEXTENDEDINFO, FF_INITIALISE, the parameter table
// (one index past its end too) and the capabilities, and writes one line per answer.
// Answers the number of parameters the module reports.
FFUInt32 dumpRecords(FF_Main_FuncPtr plugMain, std::ostream& out);

// Writes each parameter's value and display text as the instance answers them.
void dumpInstance(FF_Main_FuncPtr plugMain, FFInstanceID instance, FFUInt32 parameterCount,
                  std::ostream& out);

// Calls FF_DEINITIALISE and writes its answer.
void dumpDeinitialise(FF_Main_FuncPtr plugMain, std::ostream& out);

// The FF_INSTANTIATEGL call, written as a line; answers the instance, or null on failure.
FFInstanceID instantiate(FF_Main_FuncPtr plugMain, FFUInt32 width, FFUInt32 height,
                         std::ostream& out);

// The FF_DEINSTANTIATEGL call, written as a line; answers whether it succeeded.
bool deinstantiate(FF_Main_FuncPtr plugMain, FFInstanceID instance, std::ostream& out);

}  // namespace plugindump
