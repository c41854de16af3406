// The exchange library's own entry. The library carries its own copy of
// the platform, so before each look-up of a sibling program it enters the
// device tree its host runs on (the registry of the siblings' paths and
// the device's files are the host's); an exchange still open when the
// library is unloaded is ended (a reader's end is signalled).
#include "exchange/RelatedSoftware.h"
#include "exchange/Relink.h"
#include "platform/DeviceRoot.h"
#include "platform/Module.h"

namespace {

void EnterHostDevice() { EnterDeviceRoot(); }

BOOL DllMain(HMODULE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH)
    SetSiblingLookUpHook(EnterHostDevice);
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr)
    EndRelated();
  return TRUE;
}

}  // namespace

PLATFORM_LIBRARY_ENTRY(DllMain)
