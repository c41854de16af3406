// The exported names of pagelink_8.dll (the component layer's server entry
// points).
#include "browser/ServerModule.h"

#define PAGELINK_EXPORT extern "C" __attribute__((visibility("default")))

PAGELINK_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  return ServerGetClassObject(clsid, iid, object);
}
PAGELINK_EXPORT HRESULT DllCanUnloadNow() { return ServerCanUnloadNow(); }
PAGELINK_EXPORT HRESULT DllRegisterServer() { return ServerRegister(); }
PAGELINK_EXPORT HRESULT DllUnregisterServer() { return ServerUnregister(); }
