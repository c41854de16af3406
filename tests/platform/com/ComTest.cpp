// Objects by class id: ids as text, servers found through the registry,
// loaded, asked and unloaded.

#include "platform/com/Com.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Module.h"
#include "platform/com/RegistryScript.h"
#include "platform/com/TypeLibrary.h"
#include "tests/platform/com/RegistryFixture.h"
#include "tests/platform/com/servers/TestServerIds.h"

namespace {

std::u16string DevicePath(const char* posix) {
  std::u16string path = Utf8ToUtf16(posix);
  for (char16_t& unit : path) {
    if (unit == u'/')
      unit = u'\\';
  }
  return path;
}

const std::u16string kServer = DevicePath(KESTRELON_COM_TEST_SERVER);
const std::u16string kClsidKey = u"CLSID\\{8E2C2A10-5B1D-4C8A-9F31-0A1B2C3D4E5F}";

TEST(Guid, TextRoundTrips) {
  WCHAR text[39];
  ASSERT_EQ(StringFromGUID2(CLSID_TestObject, text, 39), 39);
  EXPECT_EQ(std::u16string(text), u"{8E2C2A10-5B1D-4C8A-9F31-0A1B2C3D4E5F}");
  EXPECT_EQ(StringFromGUID2(CLSID_TestObject, text, 38), 0) << "no room for the NUL";
  CLSID clsid = GUID_NULL;
  ASSERT_EQ(CLSIDFromString(u"{8e2c2a10-5b1d-4c8a-9f31-0a1b2c3d4e5f}", &clsid), NOERROR);
  EXPECT_EQ(clsid, CLSID_TestObject);
  EXPECT_EQ(GuidToString(IID_IClassFactory), u"{00000001-0000-0000-C000-000000000046}");
}

TEST(Guid, MalformedTextIsRefused) {
  for (const char16_t* text :
       {u"", u"8E2C2A10-5B1D-4C8A-9F31-0A1B2C3D4E5F", u"{8E2C2A10-5B1D-4C8A-9F31-0A1B2C3D4E5}",
        u"{8E2C2A10-5B1D-4C8A-9F31-0A1B2C3D4E5F0}", u"{8E2C2A10-5B1D-4C8A-9F31-0A1B2C3D4E5F}x",
        u"{8E2C2A10+5B1D-4C8A-9F31-0A1B2C3D4E5F}", u"{8E2C2A1G-5B1D-4C8A-9F31-0A1B2C3D4E5F}"}) {
    CLSID clsid = CLSID_TestObject;
    EXPECT_EQ(CLSIDFromString(text, &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(clsid, GUID_NULL);
    IID iid = CLSID_TestObject;
    EXPECT_EQ(IIDFromString(text, &iid), E_INVALIDARG);
  }
  CLSID clsid;
  EXPECT_EQ(CLSIDFromString(nullptr, &clsid), CO_E_CLASSSTRING);
}

class ComTest : public CRegistryFixture {
protected:
  void SetUp() override {
    CRegistryFixture::SetUp();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  }
  void TearDown() override {
    CoUninitialize();
    CRegistryFixture::TearDown();
  }

  // Loads the server and runs one of its registration exports.
  static HRESULT RunServerExport(const char* name) {
    HMODULE module = LoadLibraryW(kServer.c_str());
    if (module == nullptr)
      return E_UNEXPECTED;
    auto entry = reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(module, name));
    const HRESULT result = entry == nullptr ? E_UNEXPECTED : entry();
    FreeLibrary(module);
    return result;
  }
};

TEST_F(ComTest, AServerRegistersItselfFromItsResources) {
  const std::set<std::string> before = Dump();
  ASSERT_EQ(RunServerExport("DllRegisterServer"), S_OK);
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, kClsidKey), u"Test object");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, kClsidKey + u"\\InprocServer32"), kServer);
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Kestrelon.TestObject\\CLSID"),
            u"{8E2C2A10-5B1D-4C8A-9F31-0A1B2C3D4E5F}");
  const std::u16string typeLib = u"TypeLib\\{8E2C2A12-5B1D-4C8A-9F31-0A1B2C3D4E5F}\\1.0";
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, typeLib), u"Test");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, typeLib + u"\\0\\win32"), kServer);
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, typeLib + u"\\FLAGS"), u"0");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, typeLib + u"\\HELPDIR"), kServer.substr(0, kServer.rfind(u'\\')));

  ASSERT_EQ(RunServerExport("DllUnregisterServer"), S_OK);
  std::set<std::string> expected = before;
  expected.insert("HKCR\\CLSID");  // NoRemove
  expected.insert("HKCR\\TypeLib");  // shared by every library
  EXPECT_EQ(Dump(), expected);
}

TEST_F(ComTest, ObjectsComeFromTheRegisteredServerUntilItCanUnload) {
  ASSERT_EQ(RunServerExport("DllRegisterServer"), S_OK);
  void* object = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_ITestValue, &object), S_OK);
  auto* value = static_cast<ITestValue*>(object);
  LONG answer = 0;
  EXPECT_EQ(value->GetValue(&answer), S_OK);
  EXPECT_EQ(answer, 42);
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(value->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);

  void* factory = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_TestObject, CLSCTX_ALL, nullptr, IID_IClassFactory, &factory), S_OK);
  void* aggregated = reinterpret_cast<void*>(1);
  EXPECT_EQ(static_cast<IClassFactory*>(factory)->CreateInstance(value, IID_ITestValue, &aggregated),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(aggregated, nullptr);
  static_cast<IClassFactory*>(factory)->Release();

  // Alive: the server stays.
  HMODULE module = LoadLibraryW(kServer.c_str());
  const auto entry = GetProcAddress(module, "DllGetClassObject");
  FreeLibrary(module);
  CoFreeUnusedLibraries();
  HMODULE holder = nullptr;
  EXPECT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(entry), &holder));
  EXPECT_EQ(value->Release(), 0u);
  CoFreeUnusedLibraries();
  EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                  reinterpret_cast<LPCWSTR>(entry), &holder))
      << "unloaded once nothing of it is alive";

  ASSERT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), S_OK)
      << "loaded again";
  static_cast<IUnknown*>(object)->Release();
  ASSERT_EQ(RunServerExport("DllUnregisterServer"), S_OK);
}

TEST_F(ComTest, FailuresOfTheWayToAServer) {
  const CLSID noEntry = {0x8E2C2A20, 0x5B1D, 0x4C8A, {0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};
  const CLSID missing = {0x8E2C2A21, 0x5B1D, 0x4C8A, {0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};
  SetText(HKEY_CLASSES_ROOT, u"CLSID\\" + GuidToString(noEntry) + u"\\InprocServer32", nullptr,
          DevicePath(KESTRELON_COM_NO_ENTRY));
  SetText(HKEY_CLASSES_ROOT, u"CLSID\\" + GuidToString(missing) + u"\\InprocServer32", nullptr,
          u"\\no\\such\\server.so");
  SetText(HKEY_CLASSES_ROOT, kClsidKey + u"\\InprocServer32", nullptr, kServer);
  const CLSID other = {0x8E2C2A22, 0x5B1D, 0x4C8A, {0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};
  SetText(HKEY_CLASSES_ROOT, u"CLSID\\" + GuidToString(other) + u"\\InprocServer32", nullptr, kServer);

  const struct {
    const CLSID* clsid;
    DWORD context;
    HRESULT expected;
  } cases[] = {
      {&CLSID_TestObject, CLSCTX_LOCAL_SERVER, REGDB_E_CLASSNOTREG},
      {&GUID_NULL, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
      {&noEntry, CLSCTX_INPROC_SERVER, CO_E_ERRORINDLL},
      {&missing, CLSCTX_INPROC_SERVER, CO_E_DLLNOTFOUND},
      {&other, CLSCTX_INPROC_SERVER, CLASS_E_CLASSNOTAVAILABLE},  // the server does not serve it
  };
  for (const auto& c : cases) {
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(*c.clsid, nullptr, c.context, IID_IUnknown, &object), c.expected)
        << std::hex << c.clsid->Data1;
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr), E_POINTER);

  HRESULT elsewhere = S_OK;
  std::thread([&elsewhere] {
    void* object = nullptr;
    elsewhere = CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_ALL, IID_IUnknown, &object);
  }).join();
  EXPECT_EQ(elsewhere, CO_E_NOTINITIALIZED) << "a thread that did not start the layer";
}

TEST_F(ComTest, StartsCountAndKeepTheirMode) {
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  CoUninitialize();
}

class CCountingFactory final : public IClassFactory {
public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++references); }
  ULONG Release() override { return static_cast<ULONG>(--references); }
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    return QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  long references = 1;
};

TEST_F(ComTest, ARegisteredClassObjectComesFirst) {
  CCountingFactory factory;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(CLSID_TestObject, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  void* object = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), S_OK);
  EXPECT_EQ(object, static_cast<IUnknown*>(&factory));
  static_cast<IUnknown*>(object)->Release();
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  EXPECT_EQ(factory.references, 1);
}

TEST(TypeLibrary, TheResourceFormIsCheckedWhole) {
  const BYTE good[] = {'K', 'T', 'L', 'B', 2, 0, 1, 0, 0x12, 0x2A, 0x2C, 0x8E, 0x1D, 0x5B, 0x8A, 0x4C,
                       0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 9, 4, 0, 0, 1, 0, 1, 0, 'L', 0};
  STypeLibraryInfo info;
  ASSERT_TRUE(ParseTypeLibraryResource(good, sizeof(good), info));
  EXPECT_EQ(info.libid, LIBID_TestServer);
  EXPECT_EQ(TypeLibraryVersionKey(info), u"2.1");
  EXPECT_EQ(info.lcid, 0x409u);
  EXPECT_EQ(info.name, u"L");
  EXPECT_FALSE(ParseTypeLibraryResource(good, sizeof(good) - 1, info));
  BYTE longer[sizeof(good) + 2] = {};
  std::copy(good, good + sizeof(good), longer);
  EXPECT_FALSE(ParseTypeLibraryResource(longer, sizeof(longer), info)) << "bytes past the name";
  BYTE noName[sizeof(good)];
  std::copy(good, good + sizeof(good), noName);
  noName[30] = 0;
  EXPECT_FALSE(ParseTypeLibraryResource(noName, sizeof(good) - 2, info));
  BYTE wrongMark[sizeof(good)];
  std::copy(good, good + sizeof(good), wrongMark);
  wrongMark[0] = 'X';
  EXPECT_FALSE(ParseTypeLibraryResource(wrongMark, sizeof(wrongMark), info));
}

TEST(TypeLibrary, InterfacesFollowTheNameAndAreReadWhole) {
  const std::vector<BYTE> head = {'K', 'T', 'L', 'B', 1, 0, 0, 0, 0x12, 0x2A, 0x2C, 0x8E, 0x1D, 0x5B, 0x8A, 0x4C,
                                  0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0, 0, 0, 0, 0, 0, 1, 0, 'L', 0};
  std::vector<BYTE> bytes = head;
  const BYTE interfaces[] = {2, 0,
                             // IID_IUnknown, flags 0x1040, "Ab"
                             0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46, 0x40, 0x10, 2, 0, 'A', 0, 'b', 0,
                             // IID_IClassFactory, flags 0, "C"
                             1, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46, 0, 0, 1, 0, 'C', 0};
  bytes.insert(bytes.end(), std::begin(interfaces), std::end(interfaces));
  STypeLibraryInfo info;
  ASSERT_TRUE(ParseTypeLibraryResource(bytes.data(), bytes.size(), info));
  ASSERT_EQ(info.interfaces.size(), 2u);
  EXPECT_EQ(info.interfaces[0].iid, IID_IUnknown);
  EXPECT_EQ(info.interfaces[0].flags, TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE);
  EXPECT_EQ(info.interfaces[0].name, u"Ab");
  EXPECT_EQ(info.interfaces[1].iid, IID_IClassFactory);
  EXPECT_EQ(info.interfaces[1].name, u"C");
  for (size_t cut = head.size() + 1; cut < bytes.size(); ++cut)
    EXPECT_FALSE(ParseTypeLibraryResource(bytes.data(), cut, info)) << "cut at " << cut;
  std::vector<BYTE> more = bytes;
  more.push_back(0);
  EXPECT_FALSE(ParseTypeLibraryResource(more.data(), more.size(), info)) << "a byte past the last interface";
  std::vector<BYTE> unnamed = bytes;
  unnamed[head.size() + 2 + 18] = 0;  // the first interface's name length
  EXPECT_FALSE(ParseTypeLibraryResource(unnamed.data(), unnamed.size(), info));
}

}  // namespace
