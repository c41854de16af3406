#include "tools/menuhost/MenuHost.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "browser/PagelinkGuids.h"
#include "platform/DeviceRoot.h"
#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/backend/x11/X11Backend.h"
#include "platform/com/Com.h"
#include "platform/com/ContextMenu.h"
#include "platform/com/DataObject.h"
#include "platform/user/Menu.h"
#include "platform/user/User.h"

namespace {

constexpr char16_t kLibrary[] = u"\\Windows\\pagelink_8.dll";
constexpr UINT kFirstId = 100;
constexpr UINT kLastId = 0x7FFF;

int Usage() {
  std::fprintf(stderr,
               "usage: menuhost explorer FILE [--item TEXT | --show]\n"
               "       menuhost browser [--item TEXT | --show]\n"
               "       menuhost register | unregister\n");
  return 2;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  Utf16ToUtf8(text.data(), text.size(), out);
  return out;
}

// A device path as it is; a POSIX path through \host\.
std::u16string DevicePath(const char* argument) {
  std::u16string path = Utf8ToUtf16(argument);
  if (!path.empty() && path[0] == u'/')
    path = u"\\host" + path;
  for (char16_t& unit : path) {
    if (unit == u'/')
      unit = u'\\';
  }
  return path;
}

// The file list's site: it answers IDataObject with the selected file.
class CFileListSite final : public IUnknown {
public:
  explicit CFileListSite(IDataObject* data) : m_data(data) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr)
      return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown)) {
      *object = this;
      return S_OK;
    }
    if (IsEqualIID(iid, IID_IDataObject)) {
      m_data->AddRef();
      *object = m_data;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }

private:
  IDataObject* m_data;
};

void PrintMenu(HMENU menu, int depth, const std::string& wanted, UINT& found) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    WCHAR text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    const std::string name = Utf8(text);
    const std::string indent(static_cast<size_t>(depth) * 2 + 2, ' ');
    if ((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0) {
      std::printf("%s----\n", indent.c_str());
    } else if (HMENU sub = GetSubMenu(menu, i); sub != nullptr) {
      std::printf("%s%s >\n", indent.c_str(), name.c_str());
      PrintMenu(sub, depth + 1, wanted, found);
    } else {
      const UINT id = GetMenuItemID(menu, i);
      std::printf("%s%s  [%u]\n", indent.c_str(), name.c_str(), id);
      if (found == 0 && !wanted.empty() && name == wanted && id >= kFirstId)
        found = id;
    }
  }
}

int RunExport(const char* name) {
  HMODULE module = LoadLibraryW(kLibrary);
  if (module == nullptr) {
    std::fprintf(stderr, "menuhost: %s does not load\n", Utf8(kLibrary).c_str());
    return 3;
  }
  auto entry = reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(module, name));
  const HRESULT result = entry != nullptr ? entry() : CO_E_ERRORINDLL;
  FreeLibrary(module);
  std::printf("%s: 0x%08X\n", name, static_cast<unsigned>(result));
  return SUCCEEDED(result) ? 0 : 3;
}

// The menu on the screen for a person to choose from: the chosen command,
// 0 when the menu was left.
UINT TrackOnScreen(HMENU menu) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = u"KvMenuHost";
  RegisterClassW(&windowClass);
  HWND owner = CreateWindowExW(0, u"KvMenuHost", u"menuhost", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                               nullptr);
  if (owner == nullptr)
    return 0;
  const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, 8, 24, owner, nullptr));
  DestroyWindow(owner);
  return chosen;
}

int RunMenu(bool explorer, const std::u16string& file, const std::string& item, bool show) {
  void* object = nullptr;
  const CLSID& clsid = explorer ? CLSID_PExplHelper : CLSID_IEMenuExtent;
  HRESULT result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IContextMenu, &object);
  if (FAILED(result)) {
    std::fprintf(stderr, "menuhost: CoCreateInstance %s: 0x%08X (run \"menuhost register\" first?)\n",
                 Utf8(GuidToString(clsid)).c_str(), static_cast<unsigned>(result));
    return 3;
  }
  auto* menu = static_cast<IContextMenu*>(object);
  IDataObject* data = nullptr;
  CFileListSite* site = nullptr;
  IObjectWithSite* withSite = nullptr;
  if (explorer) {
    if (FAILED(CreateFileDropDataObject({file}, &data))) {
      menu->Release();
      return 2;
    }
    site = new CFileListSite(data);
    void* found = nullptr;
    if (SUCCEEDED(menu->QueryInterface(IID_IObjectWithSite, &found))) {
      withSite = static_cast<IObjectWithSite*>(found);
      withSite->SetSite(site);
    }
  }
  HMENU host = CreatePopupMenu();
  AppendMenuW(host, MF_STRING, 1, explorer ? u"Open" : u"Copy");
  result = menu->QueryContextMenu(host, explorer ? 0 : 1, kFirstId, kLastId, CMF_NORMAL);
  std::printf("QueryContextMenu: 0x%08X\n", static_cast<unsigned>(result));
  UINT chosen = 0;
  PrintMenu(host, 0, item, chosen);
  int status = 0;
  if (show && item.empty()) {
    chosen = TrackOnScreen(host);
    if (chosen < kFirstId)
      chosen = 0;  // left, or one of the host's own items
  }
  if (!item.empty() && chosen == 0) {
    std::fprintf(stderr, "menuhost: no item \"%s\"\n", item.c_str());
    status = 1;
  } else if (chosen != 0) {
    char verb[4] = {};
    result = menu->GetCommandString(chosen, GCS_VERBA, nullptr, verb, sizeof(verb));
    std::printf("GetCommandString(%u, GCS_VERBA): 0x%08X, verb %02X %02X %02X %02X\n", chosen,
                static_cast<unsigned>(result), static_cast<BYTE>(verb[0]), static_cast<BYTE>(verb[1]),
                static_cast<BYTE>(verb[2]), static_cast<BYTE>(verb[3]));
    CMINVOKECOMMANDINFO info{};
    info.cbSize = sizeof(info);
    info.lpVerb = verb;
    result = menu->InvokeCommand(&info);
    std::printf("InvokeCommand: 0x%08X\n", static_cast<unsigned>(result));
  }
  if (withSite != nullptr) {
    withSite->SetSite(nullptr);
    withSite->Release();
  }
  menu->Release();
  DestroyMenu(host);
  delete site;
  if (data != nullptr)
    data->Release();
  return status;
}

}  // namespace

int MenuHostMain(int argc, char** argv) {
  if (argc < 2)
    return Usage();
  const std::string mode = argv[1];
  std::u16string file;
  std::string item;
  bool show = false;
  int next = 2;
  if (mode == "explorer") {
    if (argc < 3)
      return Usage();
    file = DevicePath(argv[2]);
    next = 3;
  } else if (mode != "browser" && mode != "register" && mode != "unregister") {
    return Usage();
  }
  for (; next < argc; ++next) {
    const bool menuMode = mode != "register" && mode != "unregister";
    if (std::strcmp(argv[next], "--item") == 0 && next + 1 < argc && menuMode)
      item = argv[++next];
    else if (std::strcmp(argv[next], "--show") == 0 && menuMode)
      show = true;
    else
      return Usage();
  }
  CProgramScreen screen;
  if (!EnterDeviceRoot()) {
    std::fprintf(stderr, "menuhost: no device tree (KESTRELON_DEVICE_ROOT or a build's device/)\n");
    return 3;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
    return 3;
  int status = 0;
  if (mode == "register")
    status = RunExport("DllRegisterServer");
  else if (mode == "unregister")
    status = RunExport("DllUnregisterServer");
  else
    status = RunMenu(mode == "explorer", file, item, show);
  CoUninitialize();
  return status;
}
