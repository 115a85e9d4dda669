/*
 * Puts the check groups in running order for each protocol and turns a group's declaration into a
 * run: declare builds the steps and hands them to a callback, which passes them to runSteps with
 * the group's id.
 */
#include "check/CheckGroups.h"

#include "check/CheckList.h"

namespace ffglhost {

void CheckGroup::run(Checker& checker, const std::string& path, Protocol protocol) const {
  // The steps run inside the callback because the state their bodies refer to lives until declare
  // returns; keeping them for later would leave dangling references.
  declare(path, protocol, [&](const Steps& steps) { runSteps(steps, checker, id(protocol)); });
}

std::string CheckGroup::id(Protocol protocol) const {
  return std::string(idPrefix(protocol)) + "." + slug;
}

const std::vector<const CheckGroup*>& checkGroups(Protocol protocol) {
  static const std::vector<const CheckGroup*> ffgl1 = {
      &recordGroup(),     &capabilityGroup(), &codeGroup(),    &addressGroup(), &parameterGroup(),
      &valueGroup(),      &instanceGroup(),   &glStateGroup(), &glErrorGroup(), &objectGroup(),
      &hostObjectGroup(), &geometryGroup(),   &pictureGroup(), &restoreGroup(), &threadGroup(),
      &unloadGroup(),     &costGroup(),
  };
  static const std::vector<const CheckGroup*> ffgl2 = {
      &recordGroup(),     &capabilityGroup(), &codeGroup(),   &addressGroup(),    &parameterGroup(),
      &stringCopyGroup(), &thumbnailGroup(),  &bufferGroup(), &valueGroup(),      &instanceGroup(),
      &glStateGroup(),    &glErrorGroup(),    &objectGroup(), &hostObjectGroup(), &geometryGroup(),
      &pictureGroup(),    &restoreGroup(),    &threadGroup(), &unloadGroup(),     &costGroup(),
  };
  return protocol == Protocol::FFGL_2 ? ffgl2 : ffgl1;
}

}  // namespace ffglhost
