// How a group's file declares its group: a state that the bodies of its steps share, holding the
// session through which they reach the plugin, and a function that declares the steps on it.
#pragma once

#include <string>

#include "check/CheckGroups.h"
#include "check/CheckSession.h"

namespace ffglhost {

// What every group's state holds. Made before any step runs (and for --list, where no step
// runs), so it reaches the plugin only from the steps' bodies.
struct GroupState {
  GroupState(const std::string& path, Protocol protocol) : session(path, protocol) {}
  GroupState(const GroupState&) = delete;  // the steps' bodies hold on to it
  GroupState& operator=(const GroupState&) = delete;

  const Module& module() const { return session.module(); }
  Protocol protocol() const { return session.protocol(); }

  CheckSession session;
};

// The group `name` ("gl state", shown in brackets), whose ids hold `slug` ("gl-state"), with the
// steps `steps` declares on a `State` (a GroupState) made for each run.
template <class State>
CheckGroup declareGroup(const char* name, const char* slug, Steps (*steps)(State& state)) {
  return {name, slug,
          [steps](const std::string& path, Protocol protocol,
                  const std::function<void(const Steps&)>& use) {
            State state(path, protocol);
            use(steps(state));
          }};
}

}  // namespace ffglhost
