/*
 * Answers from the running system: the threads from Linux's /proc, a module's presence from the
 * dynamic loader.
 */
#include <dirent.h>
#include <dlfcn.h>

#include <cstdlib>
#include <fstream>

#include "check/ProcessFacts.h"

namespace ffglhost {

std::vector<ProcessThread> processThreads() {
  std::vector<ProcessThread> threads;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return threads;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    ProcessThread thread;
    thread.id = std::strtoul(entry->d_name, nullptr, 10);
    // A thread that ends before its comm file is opened stays in the list with an empty name.
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::getline(comm, thread.name);
    threads.push_back(thread);
  }
  closedir(tasks);
  return threads;
}

bool moduleLoaded(const std::string& path) {
  // dlopen looks up a name without a slash in the library search path, so "a.so" becomes "./a.so".
  const std::string target = path.find('/') == std::string::npos ? "./" + path : path;
  void* handle = dlopen(target.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);  // the reference RTLD_NOLOAD took
  return true;
}

}  // namespace ffglhost
