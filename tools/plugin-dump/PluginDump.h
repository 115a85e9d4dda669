// A canonical text dump of what an FFGL module answers a host: its records, capabilities and
// parameter table, and what a freshly instantiated instance shows; for a module that speaks
// FFGL 2 also its short name, handshake, ranges, groups, display names and thumbnail. The dump
// holds no addresses, so two builds of one module on different platforms must give the same
// text, byte for byte.
#pragma once

#include <ostream>

#include "hostffgl/Protocol.h"
#include "platform/ffgl2/FFGL2.h"

namespace plugindump {

using hostffgl::Protocol;

// What the records told: enough to ask the rest in the module's terms.
struct Records {
  FFUInt32 parameterCount = 0;  // as the module reports it; 0 when it fails the count
  Protocol protocol;            // as its info record tells
};

// Asks, in a host's order, FF_GETINFO, FF_GETEXTENDEDINFO, the handshake (FF_INITIALISE; for
// FFGL 2 FF_INITIALISE, which must be refused, then FF_INITIALISE_V2), the parameter table (one
// index past its end too), the capabilities and for FFGL 2 the thumbnail, and writes one line
// per answer.
Records dumpRecords(FF_Main_FuncPtr plugMain, std::ostream& out);

// Writes each parameter's value and display text (and for FFGL 2 its display name) as the
// instance answers them.
void dumpInstance(FF_Main_FuncPtr plugMain, FFInstanceID instance, const Records& records,
                  std::ostream& out);

// Calls FF_DEINITIALISE and writes its answer.
void dumpDeinitialise(FF_Main_FuncPtr plugMain, std::ostream& out);

// The FF_INSTANTIATEGL call, written as a line; answers the instance, or null on failure.
FFInstanceID instantiate(FF_Main_FuncPtr plugMain, FFUInt32 width, FFUInt32 height,
                         std::ostream& out);

// The FF_DEINSTANTIATEGL call, written as a line; answers whether it succeeded.
bool deinstantiate(FF_Main_FuncPtr plugMain, FFInstanceID instance, std::ostream& out);

}  // namespace plugindump
