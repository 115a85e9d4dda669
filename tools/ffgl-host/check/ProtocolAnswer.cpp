// The question the protocol probe asks of a module, and the reading of its answer, the same in
// the probe's child on every system and in the tool's own process.
#include "check/ProtocolProbe.h"
#include "shared/Errors.h"

namespace ffglhost {

std::string protocolAnswer(const std::string& modulePath) {
  try {
    const auto module = loadModule(modulePath);
    const auto* info =
        static_cast<const PluginInfoStruct*>(addressIn(module->call(FF_GETINFO, 0u)));
    return !info ? "N" : Protocol::of(info) == Protocol::FFGL_2 ? "2" : "1";
  } catch (const HostError& error) {
    return std::string("E") + error.what();
  }
}

Protocol protocolOfAnswer(const std::string& answer, const std::string& modulePath) {
  if (answer.rfind('E', 0) == 0) throw HostError(answer.substr(1));
  if (answer == "N")
    throw HostError(modulePath + " is not an FFGL plugin: FF_GETINFO answers no info record");
  return answer == "2" ? Protocol::FFGL_2 : Protocol::FFGL_1;
}

Protocol protocolHere(const std::string& modulePath) {
  return protocolOfAnswer(protocolAnswer(modulePath), modulePath);
}

}  // namespace ffglhost
