// pagelink_8.dll as its hosts load it: registration from its scripts and
// type library, the shared-use count, class objects, aggregation and the
// type information of its dual interfaces.
#include "browser/ServerModule.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "browser/PagelinkGuids.h"
#include "platform/Module.h"
#include "platform/com/ContextMenu.h"
#include "platform/com/Dispatch.h"
#include "tests/browser/BrowserFixture.h"

namespace {

constexpr char16_t kLibrary[] = u"\\Windows\\pagelink_8.dll";
const std::u16string kExplorerClass = u"CLSID\\{1E5C56FE-BF12-47EB-8401-2776DFC4D9D1}";
const std::u16string kBrowserClass = u"CLSID\\{0D9772B1-F5ED-4E7B-AD0D-18F3A652DC89}";
const std::u16string kMenus = u"SOFTWARE\\Microsoft\\Shell\\Extensions\\ContextMenus\\Pocket Internet Explorer\\";

class ServerModuleTest : public CBrowserFixture {
protected:
  void SetUp() override {
    CBrowserFixture::SetUp();
    std::filesystem::copy_file(KESTRELON_PAGELINK, m_device / "Windows" / "pagelink_8.dll");
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  }
  void TearDown() override {
    CoUninitialize();
    CBrowserFixture::TearDown();
  }
  static HRESULT RunExport(const char* name) {
    HMODULE module = LoadLibraryW(kLibrary);
    if (module == nullptr)
      return E_UNEXPECTED;
    auto entry = reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(module, name));
    const HRESULT result = entry == nullptr ? E_UNEXPECTED : entry();
    FreeLibrary(module);
    return result;
  }
  static void SetSharedCount(DWORD count) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Apps\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The value's name in another case: names compare without it.
    RegSetValueExW(key, u"\\WINDOWS\\Pagelink_8.dll", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count),
                   sizeof(count));
    RegCloseKey(key);
  }
};

TEST_F(ServerModuleTest, RegistrationWritesBothClassesAndTheTypeLibrary) {
  ASSERT_EQ(RunExport("DllRegisterServer"), S_OK);
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Menuvane.PExplHelper.1"), u"PExplHelper Class");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Menuvane.PExplHelper\\CurVer"), u"Menuvane.PExplHelper.1");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Menuvane.PExplHelper\\CLSID"), u"{1E5C56FE-BF12-47EB-8401-2776DFC4D9D1}");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, kExplorerClass), u"PExplHelper Class");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, kExplorerClass + u"\\InprocServer32"), kLibrary);
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, kExplorerClass + u"\\InprocServer32", u"ThreadingModel"), u"Free");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, kExplorerClass + u"\\VersionIndependentProgID"), u"Menuvane.PExplHelper");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, kExplorerClass + u"\\TypeLib"), u"{805175F7-C687-44E4-82C4-F2E2E501DC1A}");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, kExplorerClass + u"\\Programmable"), u"<no text>");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"txtfile\\Shellex\\ContextMenuHandlers\\{1E5C56FE-BF12-47EB-8401-2776DFC4D9D1}"),
            u"PExplHelper");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Pagevane.IEMenuExtent.1"), u"PM IE menu extension");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Pagevane.IEMenuExtent\\CurVer"), u"Pagevane.IEMenuExtent.1");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, kBrowserClass + u"\\ProgID"), u"Pagevane.IEMenuExtent.1");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, kBrowserClass + u"\\InprocServer32"), kLibrary);
  for (const char16_t* place : {u"Document", u"Tools", u"Link"})
    EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kMenus + place + u"\\{0D9772B1-F5ED-4E7B-AD0D-18F3A652DC89}"),
              u"PM menu item");
  const std::u16string typeLib = u"TypeLib\\{805175F7-C687-44E4-82C4-F2E2E501DC1A}\\1.0";
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, typeLib), u"IMenuvane 1.0 Type Library");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, typeLib + u"\\0\\win32"), kLibrary);
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Interface\\{47C62AB3-17F5-4AFB-915F-44067F9F993D}"), u"IPExplHelper");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Interface\\{BB58BDE6-8F88-4755-B77D-6D1E26E4EA11}\\TypeLib"),
            u"{805175F7-C687-44E4-82C4-F2E2E501DC1A}");
  const std::set<std::string> lines = Dump();
  EXPECT_EQ(lines.count("HKLM\\SOFTWARE\\Microsoft\\Shell\\Extensions\\ContextMenus\\Pocket Internet "
                        "Explorer\\Link\\{0D9772B1-F5ED-4E7B-AD0D-18F3A652DC89}|DelayLoad|4|0"),
            1u);
}

TEST_F(ServerModuleTest, UnregistrationHonoursTheSharedUseCount) {
  const std::set<std::string> before = Dump();
  ASSERT_EQ(RunExport("DllRegisterServer"), S_OK);
  const std::set<std::string> registered = Dump();
  SetSharedCount(2);
  const std::set<std::string> shared = Dump();
  EXPECT_EQ(RunExport("DllUnregisterServer"), S_OK);
  EXPECT_EQ(Dump(), shared) << "another package still uses the library";

  SetSharedCount(1);
  EXPECT_EQ(RunExport("DllUnregisterServer"), S_OK);
  std::set<std::string> left = Dump();
  // What stays: the keys the scripts keep, the shared count, and the
  // shared parents of type libraries and interfaces.
  for (const std::string& line : left) {
    const bool kept = line.rfind("HKCR\\CLSID", 0) == 0 || line.rfind("HKCR\\txtfile", 0) == 0 ||
                      line.rfind("HKLM\\SOFTWARE", 0) == 0 || line == "HKCR\\TypeLib" || line == "HKCR\\Interface" ||
                      before.count(line) != 0;
    EXPECT_TRUE(kept) << line;
    EXPECT_EQ(line.find("Programmable"), std::string::npos) << line;
    EXPECT_EQ(line.find("InprocServer32"), std::string::npos) << line;
    EXPECT_EQ(line.find("{0D9772B1"), std::string::npos) << line;
  }
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Menuvane.PExplHelper"), u"<no key>");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"TypeLib\\{805175F7-C687-44E4-82C4-F2E2E501DC1A}"), u"<no key>");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Interface\\{47C62AB3-17F5-4AFB-915F-44067F9F993D}"), u"<no key>");

  // Without a count the registration goes as well.
  ASSERT_EQ(RunExport("DllRegisterServer"), S_OK);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Apps");
  EXPECT_EQ(RunExport("DllUnregisterServer"), S_OK);
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Pagevane.IEMenuExtent"), u"<no key>");
  EXPECT_GT(registered.size(), before.size());
}

TEST_F(ServerModuleTest, ObjectsComeFromTheRegisteredLibraryAndMayBeAggregated) {
  ASSERT_EQ(RunExport("DllRegisterServer"), S_OK);
  for (const CLSID* clsid : {&CLSID_PExplHelper, &CLSID_IEMenuExtent}) {
    void* object = nullptr;
    ASSERT_EQ(CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IContextMenu, &object), S_OK);
    auto* menu = static_cast<IContextMenu*>(object);
    void* site = nullptr;
    void* dispatch = nullptr;
    void* unknown = nullptr;
    EXPECT_EQ(menu->QueryInterface(IID_IObjectWithSite, &site), S_OK);
    EXPECT_EQ(menu->QueryInterface(IID_IDispatch, &dispatch), S_OK);
    EXPECT_EQ(menu->QueryInterface(IID_IUnknown, &unknown), S_OK);
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(menu->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    // The dual interface's type information comes from the type library.
    auto* asDispatch = static_cast<IDispatch*>(dispatch);
    UINT count = 0;
    EXPECT_EQ(asDispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(asDispatch->GetTypeInfo(0, 0, &info), S_OK);
    IID iid = GUID_NULL;
    EXPECT_EQ(info->GetInterfaceId(&iid), S_OK);
    EXPECT_EQ(iid, clsid == &CLSID_PExplHelper ? IID_IPExplHelper : IID_IIEMenuExtent);
    WORD flags = 0;
    info->GetTypeFlags(&flags);
    EXPECT_EQ(flags, TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE);
    GUID libid = GUID_NULL;
    WORD major = 0;
    info->GetLibrary(&libid, &major, nullptr);
    EXPECT_EQ(libid, LIBID_IMENUVANELib);
    EXPECT_EQ(major, 1);
    info->Release();
    EXPECT_EQ(asDispatch->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
    OLECHAR name[] = u"Anything";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(asDispatch->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    EXPECT_EQ(asDispatch->Invoke(1, GUID_NULL, 0, 1, nullptr, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    static_cast<IUnknown*>(unknown)->Release();
    asDispatch->Release();
    static_cast<IObjectWithSite*>(site)->Release();
    EXPECT_EQ(menu->Release(), 0u);
  }

  // An outer object that counts the calls given to it.
  class COuter final : public IUnknown {
  public:
    HRESULT QueryInterface(REFIID, void** object) override {
      ++queries;
      *object = nullptr;
      return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    ULONG references = 1;
    int queries = 0;
  } outer;
  void* inner = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_IEMenuExtent, &outer, CLSCTX_INPROC_SERVER, IID_IContextMenu, &inner),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(inner, nullptr);
  ASSERT_EQ(CoCreateInstance(CLSID_IEMenuExtent, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &inner), S_OK);
  auto* innerUnknown = static_cast<IUnknown*>(inner);
  void* menu = nullptr;
  ASSERT_EQ(innerUnknown->QueryInterface(IID_IContextMenu, &menu), S_OK);
  EXPECT_EQ(outer.references, 2u) << "the interface's reference is the outer object's";
  void* fromMenu = nullptr;
  EXPECT_EQ(static_cast<IContextMenu*>(menu)->QueryInterface(IID_IDispatch, &fromMenu), E_NOINTERFACE);
  EXPECT_EQ(outer.queries, 1) << "the interface's QueryInterface goes to the outer object";
  static_cast<IContextMenu*>(menu)->Release();
  EXPECT_EQ(outer.references, 1u);
  EXPECT_EQ(innerUnknown->Release(), 0u);

  // The library stays while objects or locks hold it.
  HMODULE module = LoadLibraryW(kLibrary);
  auto canUnload = reinterpret_cast<DllCanUnloadNowFunction>(GetProcAddress(module, "DllCanUnloadNow"));
  auto getClass = reinterpret_cast<DllGetClassObjectFunction>(GetProcAddress(module, "DllGetClassObject"));
  EXPECT_EQ(canUnload(), S_OK);
  void* factory = nullptr;
  ASSERT_EQ(getClass(CLSID_PExplHelper, IID_IClassFactory, &factory), S_OK);
  static_cast<IClassFactory*>(factory)->LockServer(TRUE);
  EXPECT_EQ(canUnload(), S_FALSE);
  static_cast<IClassFactory*>(factory)->LockServer(FALSE);
  EXPECT_EQ(canUnload(), S_OK);
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClass(IID_IDispatch, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  static_cast<IClassFactory*>(factory)->Release();
  FreeLibrary(module);
}

}  // namespace
