// What both plugin kits' entry points share: the prototype that answers the queries naming no
// instance, the live instances handed to the host, and their life cycle (made by the registered
// factory, given every default, started, found by handle, stopped and destroyed).
//
// A host may instantiate, de-instantiate and call instances from any thread, so the prototype and
// the list of live instances are guarded by a mutex; the calls on one instance come one at a time
// and run outside it. No C++ exception leaves it.
//
// What differs between the standards comes from the kit, a class with these static members:
//   using Instance = ...;  // the kit's instance base class
//   // The registered plugin, whose GetFactoryMethod() builds instances; null for none.
//   static const PluginInfo* info();
//   // The record that sets the parameter of that index to its default; false for none.
//   static bool defaultRecord(const Instance& prototype, FFUInt32 index, SetParameterStruct& out);
//   static FFResult start(Instance& instance, const FFGLViewportStruct& viewport);  // its GL start
//   static void stop(Instance& instance);  // its GL stop, also after a start that failed
#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/ffgl/FFGL.h"

namespace ffglcommon {

template <typename Kit>
class InstanceRegistry {
 public:
  using Instance = typename Kit::Instance;

  // Makes the prototype if there is none yet; FF_FAIL when no plugin is registered or its
  // factory fails.
  FFResult initialise() { return prototype() ? FF_SUCCESS : FF_FAIL; }
  // Destroys the prototype; the host calls it after its last instance is gone.
  FFResult deinitialise() {
    std::lock_guard<std::mutex> lock(mutex_);
    delete prototype_;
    prototype_ = nullptr;
    return FF_SUCCESS;
  }
  // The prototype, made if need be; null when it cannot be made. It is never started.
  const Instance* prototype() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!prototype_) prototype_ = make();
    return prototype_;
  }

  // The live instance with that handle; null for a handle never handed out or already destroyed.
  Instance* find(FFInstanceID id) const {
    if (!id) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = std::find(live_.begin(), live_.end(), static_cast<Instance*>(id));
    return found == live_.end() ? nullptr : *found;
  }

  // A new instance, given every default and started at the viewport, then live; null with the
  // reason when that fails, nothing of it left behind.
  Instance* instantiate(const FFGLViewportStruct& viewport, const char*& failure) {
    const Instance* defaults = prototype();
    Instance* instance = defaults ? make() : nullptr;
    if (!instance) {
      failure = "the plugin could not be made";
      return nullptr;
    }
    failure = nullptr;
    bool started = false;  // the start was called: the stop frees what it made
    try {
      reserveRoom();
      if (!applyDefaults(*defaults, *instance)) {
        failure = "a default value was refused";
      } else {
        started = true;
        if (Kit::start(*instance, viewport) != FF_SUCCESS) failure = "its OpenGL set-up failed";
      }
      if (!failure) add(*instance);
    } catch (...) {
      failure = "out of memory";
    }
    if (!failure) return instance;
    if (started) Kit::stop(*instance);
    delete instance;
    return nullptr;
  }

  // Takes the instance off the live list, stops it and destroys it.
  FFResult deinstantiate(Instance& instance) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      live_.erase(std::remove(live_.begin(), live_.end(), &instance), live_.end());
    }
    Kit::stop(instance);
    delete &instance;
    return FF_SUCCESS;
  }

 private:
  static Instance* make() {
    const auto* plugin = Kit::info();
    const auto factory = plugin ? plugin->GetFactoryMethod() : nullptr;
    Instance* instance = nullptr;
    if (!factory || factory(&instance) == FF_FAIL) return nullptr;
    return instance;
  }

  // Every default travels to the new instance through the same conversion as a host value.
  static bool applyDefaults(const Instance& defaults, Instance& instance) {
    for (FFUInt32 index = 0; index < defaults.GetNumParams(); ++index) {
      SetParameterStruct record{};
      if (!Kit::defaultRecord(defaults, index, record)) continue;
      if (instance.setParameter(&record) == FF_FAIL) return false;
    }
    return true;
  }

  // Room for one more live instance before it is started, so that the list seldom has to grow
  // once there is a started instance to undo; throws std::bad_alloc.
  void reserveRoom() {
    std::lock_guard<std::mutex> lock(mutex_);
    live_.reserve(live_.size() + 1);
  }

  // Another thread may have taken the room reserved: then the list grows here, and may throw.
  void add(Instance& instance) {
    std::lock_guard<std::mutex> lock(mutex_);
    live_.push_back(&instance);
  }

  mutable std::mutex mutex_;
  Instance* prototype_ = nullptr;
  std::vector<Instance*> live_;  // handed to the host and not yet destroyed
};

}  // namespace ffglcommon
