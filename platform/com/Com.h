// The component layer: class and interface ids, IUnknown and IClassFactory,
// and objects made by class id from in-process servers, the shared
// libraries named under HKEY_CLASSES_ROOT\CLSID\{class id}\InprocServer32
// in the registry (platform/Registry.h).
//
// A server exports DllGetClassObject (and may export DllCanUnloadNow,
// DllRegisterServer and DllUnregisterServer). A server is loaded once per
// process and stays loaded until CoFreeUnusedLibraries finds that its
// DllCanUnloadNow answers S_OK, or the last CoUninitialize of the process.
// Classes registered with CoRegisterClassObject are found before the
// registry is asked.
//
// The interfaces are C++ classes of pure virtual functions: their table of
// functions is the interface's slot order.
#pragma once

#include <atomic>
#include <string>

#include "platform/Types.h"
#include "platform/com/ComErrors.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPCLSID = CLSID*;
using LPIID = IID*;
using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
    return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i])
      return false;
  }
  return true;
}
inline bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return IsEqualGUID(a, b); }
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class IUnknown {
public:
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

protected:
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

// An object of one interface that counts its references: QueryInterface
// answers IUnknown and the interface, and the last Release deletes it.
template <class TInterface, const IID& kInterfaceId>
class TComObject : public TInterface {
public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kInterfaceId)) {
      *object = static_cast<TInterface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    const ULONG left = --m_references;
    if (left == 0)
      delete this;
    return left;
  }

protected:
  TComObject() = default;
  virtual ~TComObject() = default;

private:
  std::atomic<ULONG> m_references{1};
};

class IClassFactory : public IUnknown {
public:
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

protected:
  ~IClassFactory() = default;
};

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

inline constexpr DWORD REGCLS_SINGLEUSE = 0;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;

// Starts the layer on the calling thread: S_OK the first time, S_FALSE
// again (each call wants its CoUninitialize); RPC_E_CHANGED_MODE when the
// thread started it in the other mode. reserved must be null.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
HRESULT CoInitialize(LPVOID reserved);
// Ends one start of the calling thread. The last one of the process frees
// every server library.
void CoUninitialize();

// The class object of the class: a registered one, or the in-process
// server's DllGetClassObject. *object is null on failure:
// CO_E_NOTINITIALIZED on a thread that did not start the layer,
// E_POINTER for a null object, REGDB_E_CLASSNOTREG when the class has no
// in-process server for the context, CO_E_DLLNOTFOUND when the server
// does not load, CO_E_ERRORINDLL when it has no DllGetClassObject, and
// otherwise what DllGetClassObject answers.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID reserved, REFIID iid, LPVOID* object);
// A new object of the class through its IClassFactory.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object);
// Unloads each server library whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// Makes `factory` (AddRef'ed) the class object of the class for this
// process until CoRevokeClassObject with the cookie.
HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN factory, DWORD context, DWORD flags,
                              DWORD* cookie);
HRESULT CoRevokeClassObject(DWORD cookie);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case: the units written
// with the NUL (39), or 0 when room is less than 39.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int room);
std::u16string GuidToString(REFGUID guid);
// The id of a text of that form (hex digits of either case); NOERROR, or
// CO_E_CLASSSTRING (CLSIDFromString) or E_INVALIDARG (IIDFromString), with
// GUID_NULL stored, for anything else.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCOLESTR text, LPIID iid);

// The Windows-style path of a loaded library (below the file system root,
// '\' between names); false when the module is not a loaded library or
// lies outside the root.
bool GetLibraryFileName(HMODULE module, std::u16string& path);

// The exports of an in-process server.
using DllGetClassObjectFunction = HRESULT (*)(REFCLSID clsid, REFIID iid, LPVOID* object);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();
