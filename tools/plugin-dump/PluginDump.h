// A canonical text dump of what an FFGL module answers a host: its records, capabilities and
// parameter table, and what a freshly instantiated instance shows; for a module that speaks
// FFGL 2 also its short name, handshake, ranges, groups, display names and thumbnail. The dump
// holds no addresses, so two builds of one module on different platforms must give the same
// text, byte for byte.
#pragma once

#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "driver/Instance.h"
#include "driver/Module.h"
#include "driver/Plugin.h"

namespace plugindump {

using driver::Protocol;

// What the records told: enough to ask the rest in the module's terms.
struct Records {
  FFUInt32 parameterCount = 0;  // as the module reports it; 0 when it fails the count
  Protocol protocol;            // as its info record tells
};

// Why a module did not load, as plugin-dump and win-render tell it after "cannot load PATH: ":
// the system loader's words (on Windows its error code), or that plugMain is missing.
std::string loadErrorText(const driver::LoadError& error);

// The module at `path`; null when it does not load, which is said on standard error as
// "TOOL: cannot load PATH: REASON".
std::unique_ptr<driver::Module> loadModule(const std::string& path, const char* tool);

// Where the dump goes: the standard output, or the file at `path` (opened into `file`); null when
// the file cannot be written, which is said on standard error as "TOOL: cannot write PATH".
std::ostream* dumpStream(const std::string& path, std::ofstream& file, const char* tool);

// Asks, in a host's order, FF_GETINFO, FF_GETEXTENDEDINFO, the handshake (FF_INITIALISE; for
// FFGL 2 FF_INITIALISE, which must be refused, then FF_INITIALISE_V2), the parameter table (one
// index past its end too), the capabilities and for FFGL 2 the thumbnail, and writes one line
// per answer.
Records dumpRecords(const driver::Plugin& plugin, std::ostream& out);

// The instantiation's line: the size and whether the module answered an instance.
void dumpInstantiation(const driver::Instance& instance, std::ostream& out);

// Writes each parameter's value and display text (and for FFGL 2 its display name) as the
// instance answers them.
void dumpInstance(const driver::InstanceHandle& instance, const Records& records,
                  std::ostream& out);

// Ends the instance (FF_DEINSTANTIATEGL) and writes the answer; answers whether it succeeded.
bool dumpEnd(driver::Instance& instance, std::ostream& out);

// Calls FF_DEINITIALISE and writes its answer.
void dumpDeinitialise(const driver::Plugin& plugin, std::ostream& out);

}  // namespace plugindump
