#include "platform/com/Com.h"

#include <dlfcn.h>
#include <link.h>

#include <mutex>
#include <new>
#include <vector>

#include "platform/FileSystemRoot.h"
#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"

namespace {

struct SServerLibrary {
  std::u16string path;  // as the registry names it, folded
  HMODULE module = nullptr;
  DllGetClassObjectFunction getClassObject = nullptr;
  DllCanUnloadNowFunction canUnloadNow = nullptr;
};

struct SRegisteredClass {
  CLSID clsid;
  IUnknown* factory;
  DWORD cookie;
};

struct SComState {
  std::mutex lock;
  std::vector<SServerLibrary> libraries;
  std::vector<SRegisteredClass> classes;
  DWORD nextCookie = 1;
  long starts = 0;  // CoInitializeEx calls of every thread not yet ended
};

SComState& State() {
  static SComState* state = new SComState;  // lives for the process
  return *state;
}

thread_local long t_starts = 0;
thread_local DWORD t_mode = 0;

std::u16string Folded(const std::u16string& text) {
  std::u16string folded(text);
  for (char16_t& unit : folded)
    unit = FoldCase(unit);
  return folded;
}

int HexValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9')
    return unit - u'0';
  if (unit >= u'a' && unit <= u'f')
    return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F')
    return unit - u'A' + 10;
  return -1;
}

bool ParseGuid(LPCOLESTR text, GUID& guid) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: 38 units.
  if (text == nullptr)
    return false;
  static constexpr int kDigitsPerPart[] = {8, 4, 4, 4, 12};
  uint8_t bytes[16] = {};
  int byte = 0;
  size_t at = 0;
  if (text[at++] != u'{')
    return false;
  for (int part = 0; part < 5; ++part) {
    if (part > 0 && text[at++] != u'-')
      return false;
    for (int digit = 0; digit < kDigitsPerPart[part]; digit += 2) {
      const int high = HexValue(text[at]);
      const int low = high < 0 ? -1 : HexValue(text[at + 1]);
      if (low < 0)
        return false;
      at += 2;
      bytes[byte++] = static_cast<uint8_t>(high << 4 | low);
    }
  }
  if (text[at++] != u'}' || text[at] != 0)
    return false;
  guid.Data1 = static_cast<DWORD>(bytes[0]) << 24 | static_cast<DWORD>(bytes[1]) << 16 |
               static_cast<DWORD>(bytes[2]) << 8 | bytes[3];
  guid.Data2 = static_cast<WORD>(bytes[4] << 8 | bytes[5]);
  guid.Data3 = static_cast<WORD>(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i)
    guid.Data4[i] = bytes[8 + i];
  return true;
}

// The default value of HKCR\CLSID\{clsid}\InprocServer32.
bool ReadServerPath(REFCLSID clsid, std::u16string& path) {
  const std::u16string key = u"CLSID\\" + GuidToString(clsid) + u"\\InprocServer32";
  HKEY server = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &server) != ERROR_SUCCESS)
    return false;
  WCHAR buffer[MAX_PATH + 1];
  DWORD size = sizeof(buffer);
  DWORD type = REG_NONE;
  const LONG result =
      RegQueryValueExW(server, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(server);
  if (result != ERROR_SUCCESS || type != REG_SZ || size < sizeof(WCHAR))
    return false;
  path.assign(buffer, size / sizeof(WCHAR) - 1);
  return !path.empty();
}

// The DllGetClassObject of a loaded server; null when not loaded. Called
// with the lock held.
DllGetClassObjectFunction LoadedEntry(const SComState& state, const std::u16string& folded) {
  for (const SServerLibrary& library : state.libraries) {
    if (library.path == folded)
      return library.getClassObject;
  }
  return nullptr;
}

// A server that frees itself (FreeLibraryAndExitThread) drops the load
// this layer took: its record goes without a FreeLibrary of its own.
void ForgetSelfFreedServer(HMODULE module) {
  SComState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  for (auto library = state.libraries.begin(); library != state.libraries.end(); ++library) {
    if (library->module == module) {
      state.libraries.erase(library);
      return;
    }
  }
}

// The loaded server of the path, loading it on first use. The library is
// loaded without the lock held: its start-up may call this layer.
HRESULT FindServer(SComState& state, const std::u16string& path, DllGetClassObjectFunction& entry) {
  const std::u16string folded = Folded(path);
  {
    std::lock_guard<std::mutex> guard(state.lock);
    entry = LoadedEntry(state, folded);
    if (entry != nullptr)
      return S_OK;
  }
  HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr)
    return CO_E_DLLNOTFOUND;
  AddLibrarySelfFreeHook(&ForgetSelfFreedServer);
  SServerLibrary library;
  library.path = folded;
  library.module = module;
  library.getClassObject =
      reinterpret_cast<DllGetClassObjectFunction>(GetProcAddress(module, "DllGetClassObject"));
  library.canUnloadNow =
      reinterpret_cast<DllCanUnloadNowFunction>(GetProcAddress(module, "DllCanUnloadNow"));
  if (library.getClassObject == nullptr) {
    FreeLibrary(module);
    return CO_E_ERRORINDLL;
  }
  bool kept = false;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    entry = LoadedEntry(state, folded);  // another thread may have loaded it meanwhile
    if (entry == nullptr) {
      try {
        state.libraries.push_back(library);
        kept = true;
        entry = library.getClassObject;
      } catch (const std::bad_alloc&) {
      }
    }
  }
  if (!kept)
    FreeLibrary(module);
  return entry != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Unloads every server (onlyUnused: those whose DllCanUnloadNow answers
// S_OK, asked without the lock held).
void FreeLibraries(SComState& state, bool onlyUnused) {
  std::vector<SServerLibrary> libraries;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    libraries.swap(state.libraries);
  }
  std::vector<SServerLibrary> kept;
  for (SServerLibrary& library : libraries) {
    if (onlyUnused && (library.canUnloadNow == nullptr || library.canUnloadNow() != S_OK)) {
      kept.push_back(library);
      continue;
    }
    FreeLibrary(library.module);
  }
  std::lock_guard<std::mutex> guard(state.lock);
  for (SServerLibrary& library : kept) {
    if (LoadedEntry(state, library.path) == nullptr)
      state.libraries.push_back(std::move(library));
    else
      FreeLibrary(library.module);  // loaded again meanwhile: one load is enough
  }
}

}  // namespace

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit) {
  if (reserved != nullptr || (coInit & ~COINIT_APARTMENTTHREADED) != 0)
    return E_INVALIDARG;
  if (t_starts > 0 && t_mode != coInit)
    return RPC_E_CHANGED_MODE;
  t_mode = coInit;
  SComState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  ++state.starts;
  return t_starts++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  if (t_starts == 0)
    return;
  --t_starts;
  SComState& state = State();
  bool last = false;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    last = --state.starts == 0;
  }
  if (last)
    FreeLibraries(state, false);
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID reserved, REFIID iid, LPVOID* object) {
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  if (reserved != nullptr)
    return E_INVALIDARG;
  if (t_starts == 0)
    return CO_E_NOTINITIALIZED;
  SComState& state = State();
  IUnknown* registered = nullptr;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    for (const SRegisteredClass& entry : state.classes) {
      if (IsEqualCLSID(entry.clsid, clsid)) {
        registered = entry.factory;
        registered->AddRef();
        break;
      }
    }
  }
  if (registered != nullptr) {
    const HRESULT result = registered->QueryInterface(iid, object);
    registered->Release();
    return result;
  }
  if ((context & CLSCTX_INPROC_SERVER) == 0)
    return REGDB_E_CLASSNOTREG;
  std::u16string path;
  try {
    if (!ReadServerPath(clsid, path))
      return REGDB_E_CLASSNOTREG;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  DllGetClassObjectFunction entry = nullptr;
  HRESULT found = E_OUTOFMEMORY;
  try {
    found = FindServer(state, path, entry);
  } catch (const std::bad_alloc&) {
  }
  if (FAILED(found))
    return found;
  const HRESULT result = entry(clsid, iid, object);
  if (FAILED(result))
    *object = nullptr;
  return result;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object) {
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  void* factoryObject = nullptr;
  HRESULT result = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, &factoryObject);
  if (FAILED(result))
    return result;
  auto* factory = static_cast<IClassFactory*>(factoryObject);
  result = factory->CreateInstance(outer, iid, object);
  factory->Release();
  if (FAILED(result))
    *object = nullptr;
  return result;
}

void CoFreeUnusedLibraries() { FreeLibraries(State(), true); }

HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN factory, DWORD, DWORD, DWORD* cookie) {
  if (factory == nullptr || cookie == nullptr)
    return E_INVALIDARG;
  *cookie = 0;
  SComState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  try {
    state.classes.push_back({clsid, factory, state.nextCookie});
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  factory->AddRef();
  *cookie = state.nextCookie++;
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  SComState& state = State();
  IUnknown* factory = nullptr;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    for (size_t i = 0; i < state.classes.size(); ++i) {
      if (state.classes[i].cookie == cookie) {
        factory = state.classes[i].factory;
        state.classes.erase(state.classes.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
  if (factory == nullptr)
    return CO_E_OBJNOTREG;
  factory->Release();
  return S_OK;
}

int StringFromGUID2(REFGUID guid, LPOLESTR text, int room) {
  if (text == nullptr || room < 39)
    return 0;
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  uint8_t bytes[16] = {static_cast<uint8_t>(guid.Data1 >> 24), static_cast<uint8_t>(guid.Data1 >> 16),
                       static_cast<uint8_t>(guid.Data1 >> 8),  static_cast<uint8_t>(guid.Data1),
                       static_cast<uint8_t>(guid.Data2 >> 8),  static_cast<uint8_t>(guid.Data2),
                       static_cast<uint8_t>(guid.Data3 >> 8),  static_cast<uint8_t>(guid.Data3)};
  for (int i = 0; i < 8; ++i)
    bytes[8 + i] = guid.Data4[i];
  int at = 0;
  text[at++] = u'{';
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10)
      text[at++] = u'-';
    text[at++] = kDigits[bytes[i] >> 4];
    text[at++] = kDigits[bytes[i] & 0xF];
  }
  text[at++] = u'}';
  text[at++] = 0;
  return at;
}

std::u16string GuidToString(REFGUID guid) {
  WCHAR text[39];
  StringFromGUID2(guid, text, 39);
  return std::u16string(text, 38);
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  if (clsid == nullptr)
    return E_INVALIDARG;
  if (!ParseGuid(text, *clsid)) {
    *clsid = GUID_NULL;
    return CO_E_CLASSSTRING;
  }
  return NOERROR;
}

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) {
  if (iid == nullptr)
    return E_INVALIDARG;
  if (!ParseGuid(text, *iid)) {
    *iid = GUID_NULL;
    return E_INVALIDARG;
  }
  return NOERROR;
}

bool GetLibraryFileName(HMODULE module, std::u16string& path) {
  if (module == nullptr)
    return false;
  link_map* map = nullptr;
  if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr ||
      map->l_name[0] != '/')
    return false;
  std::string posix(map->l_name);
  const std::string root = GetFileSystemRoot();
  if (root != "/" && !root.empty()) {
    if (posix.compare(0, root.size(), root) != 0 || posix.size() <= root.size() ||
        posix[root.size()] != '/')
      return false;
    posix.erase(0, root.size());
  }
  path = Utf8ToUtf16(posix);
  for (char16_t& unit : path) {
    if (unit == u'/')
      unit = u'\\';
  }
  return true;
}
