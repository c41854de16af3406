// The context-menu server as a library: its lock count (objects alive and
// LockServer calls), its class factories and the work of its four exports.
#pragma once

#include "platform/Types.h"
#include "platform/com/Com.h"

// The library that holds this code (the server's own, for its resources).
HMODULE ServerModule();

void LockServerModule();
void UnlockServerModule();
LONG ServerLockCount();

// The installed path of the library, whose REG_DWORD under
// HKEY_LOCAL_MACHINE\Software\Apps\Shared counts the packages using it.
inline constexpr char16_t kSharedKey[] = u"Software\\Apps\\Shared\\";
inline constexpr char16_t kInstalledPath[] = u"\\Windows\\pagelink_8.dll";

HRESULT ServerGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object);
HRESULT ServerCanUnloadNow();
HRESULT ServerRegister();
HRESULT ServerUnregister();
