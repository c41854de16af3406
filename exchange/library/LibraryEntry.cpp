// The exchange library's own entry: an exchange still open when the
// library is unloaded is ended (a reader's end is signalled).
#include "exchange/Relink.h"
#include "platform/Module.h"

namespace {

BOOL DllMain(HMODULE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr)
    EndRelated();
  return TRUE;
}

}  // namespace

PLATFORM_LIBRARY_ENTRY(DllMain)
