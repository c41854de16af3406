// What both hook libraries share: the export signatures of the installer's
// hook interface and the library's own module handle.
#pragma once

#include "platform/Module.h"
#include "platform/Types.h"

#define SETUP_EXPORT extern "C" __attribute__((visibility("default")))

// Install_Init and Uninstall_Init: 0 go on, 1 stop.
inline constexpr int kHookContinue = 0;
inline constexpr int kHookCancel = 1;

namespace {

// The library that holds this code.
inline HMODULE HookModule() {
  static int anchor = 0;
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&anchor), &self);
  return self;
}

}  // namespace
