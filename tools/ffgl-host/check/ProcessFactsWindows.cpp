#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The tool help functions follow windows.h, whose types they use.
#include <tlhelp32.h>

#include "check/ProcessFacts.h"
#include "shared/WideText.h"

namespace ffglhost {

std::vector<ProcessThread> processThreads() {
  std::vector<ProcessThread> threads;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return threads;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  const DWORD process = GetCurrentProcessId();
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == process) threads.push_back({entry.th32ThreadID, ""});
  CloseHandle(snapshot);
  return threads;
}

bool moduleLoaded(const std::string& path) {
  // The loader names a module by its full path, with backslashes.
  wchar_t full[MAX_PATH * 4];
  const std::wstring wide = widened(path);
  const DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH * 4, full, nullptr);
  const wchar_t* name = length > 0 && length < MAX_PATH * 4 ? full : wide.c_str();
  HMODULE module = nullptr;
  return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, name, &module) != 0;
}

}  // namespace ffglhost
