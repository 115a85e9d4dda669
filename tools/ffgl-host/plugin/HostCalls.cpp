/*
 * Sends a plugin its instantiation, parameter and resize calls, checks each answer and turns a
 * refusal into a HostError that carries what was asked for. makeInstance hands the caller
 * ownership of the instance, and the other two act on one that already exists.
 */
#include "plugin/HostCalls.h"

#include "shared/Errors.h"

namespace ffglhost {
namespace {

std::string sizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

std::unique_ptr<Instance> makeInstance(const Plugin& plugin, int width, int height) {
  auto instance = std::make_unique<Instance>(plugin, static_cast<FFUInt32>(width),
                                             static_cast<FFUInt32>(height));
  // The instance object exists even after a refusal, so made() must be asked before it is handed
  // out; on the throw the unique_ptr destroys it.
  if (!instance->made())
    throw HostError("the plugin failed FF_INSTANTIATEGL at " + sizeText(width, height) +
                    " (answered " + describeAnswer(instance->answer()) + ")");
  return instance;
}

void setParameter(const InstanceHandle& instance, const ParameterInfo& parameter,
                  const ParameterValue& value) {
  // The parameter's type, not the value, decides which half of the value is sent: text for a text
  // parameter, number for the others.
  const FFUInt32 answer = parameter.isText() ? instance.setText(parameter.index, value.text.c_str())
                                             : instance.setFloat(parameter.index, value.number);
  if (answer == FF_FAIL)
    throw HostError("the plugin failed FF_SETPARAMETER for \"" + parameter.name + "\"" +
                    (parameter.isText() ? " with \"" + value.text + "\""
                                        : " with " + std::to_string(value.number)));
}

void resize(Instance& instance, int width, int height) {
  if (instance.resize(static_cast<FFUInt32>(width), static_cast<FFUInt32>(height)) == FF_FAIL)
    throw HostError("the plugin failed FF_RESIZE to " + sizeText(width, height) +
                    " (answered FF_FAIL)");
}

}  // namespace ffglhost
