// The context-menu server: QueryContextMenu of the browser's menu (the
// translator's group and three more, two items each) and of the file
// list's menu, each into a fresh host menu, over the registry's store.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "browser/IEMenuExtent.h"
#include "browser/IntegratorMenu.h"
#include "browser/PExplHelper.h"
#include "platform/FileSystemRoot.h"
#include "platform/Registry.h"
#include "platform/com/DataObject.h"
#include "platform/user/Menu.h"

namespace {

constexpr char16_t kTranslator[] = u"\\Program Files\\Pembrolite Translator\\mt_wendrel.exe";

// A device tree with the translator and its Integrator entries.
class CBenchDevice {
public:
  CBenchDevice() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kmenubenchXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      return;
    m_root = pattern;
    std::filesystem::create_directories(m_root / "Program Files" / "Pembrolite Translator");
    std::ofstream(m_root / "Program Files" / "Pembrolite Translator" / "mt_wendrel.exe") << "#!/bin/sh\n";
    SetFileSystemRoot(m_root.c_str());
    SetRegistryFolder((m_root / "registry").c_str());
    for (const char16_t* group : {u"Show Word translation", u"Translate the text", u"Dictionary", u"Speak"}) {
      Add(group, u"English-Spanish", u"_0");
      Add(group, u"Spanish-English", u"_1");
    }
  }
  ~CBenchDevice() {
    SetRegistryFolder(nullptr);
    SetFileSystemRoot(nullptr);
    if (!m_root.empty())
      std::filesystem::remove_all(m_root);
  }
  bool Ready() const { return !m_root.empty(); }

private:
  static void Add(const std::u16string& group, const std::u16string& item, const std::u16string& suffix) {
    const std::u16string path = std::u16string(kIntegratorRoot) + group + u"\\" + item;
    const std::u16string value = std::u16string(kTranslator) + suffix;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return;
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * 2));
    RegCloseKey(key);
  }
  std::filesystem::path m_root;
};

class CBenchSite final : public IUnknown {
public:
  explicit CBenchSite(IDataObject* data) : m_data(data) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (!IsEqualIID(iid, IID_IDataObject))
      return E_NOINTERFACE;
    m_data->AddRef();
    *object = m_data;
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }

private:
  IDataObject* m_data;
};

IContextMenu* MenuOf(IUnknown* inner) {
  void* menu = nullptr;
  inner->QueryInterface(IID_IContextMenu, &menu);
  inner->Release();
  return static_cast<IContextMenu*>(menu);
}

void BrowserQueryContextMenu(benchmark::State& state) {
  CBenchDevice device;
  if (!device.Ready()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  IContextMenu* menu = MenuOf(CIEMenuExtent::Create(nullptr));
  for (auto _ : state) {
    HMENU host = CreatePopupMenu();
    const HRESULT result = menu->QueryContextMenu(host, 0, 100, 0x7FFF, CMF_NORMAL);
    if (result != 8)
      state.SkipWithError("not every item was added");
    DestroyMenu(host);
  }
  menu->Release();
}
BENCHMARK(BrowserQueryContextMenu)->Unit(benchmark::kMicrosecond);

void FileListQueryContextMenu(benchmark::State& state) {
  CBenchDevice device;
  if (!device.Ready()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  IDataObject* data = nullptr;
  CreateFileDropDataObject({u"\\My Documents\\a b.txt"}, &data);
  CBenchSite site(data);
  IContextMenu* menu = MenuOf(CPExplHelper::Create(nullptr));
  void* withSite = nullptr;
  menu->QueryInterface(IID_IObjectWithSite, &withSite);
  static_cast<IObjectWithSite*>(withSite)->SetSite(&site);
  for (auto _ : state) {
    HMENU host = CreatePopupMenu();
    const HRESULT result = menu->QueryContextMenu(host, 0, 100, 0x7FFF, CMF_NORMAL);
    if (result != 2)
      state.SkipWithError("not every item was added");
    DestroyMenu(host);
  }
  static_cast<IObjectWithSite*>(withSite)->SetSite(nullptr);
  static_cast<IObjectWithSite*>(withSite)->Release();
  menu->Release();
  data->Release();
  CPExplHelper::ReleaseSharedMenu();
}
BENCHMARK(FileListQueryContextMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
