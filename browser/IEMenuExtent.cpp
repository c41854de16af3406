#include "browser/IEMenuExtent.h"

#include <new>
#include <string>

#include "browser/IntegratorMenu.h"
#include "platform/Registry.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowTypes.h"

namespace {

constexpr UINT kImeEndComposition = 0x010E;
constexpr BYTE kVkControl = 0x11;

// The next insertion position of the host menu.
class CHostPosition {
public:
  explicit CHostPosition(UINT first) : m_next(first) {}
  UINT Take() { return m_next == 0xFFFFFFFFu ? m_next : m_next++; }

private:
  UINT m_next;
};

}  // namespace

IUnknown* CIEMenuExtent::Create(IUnknown* outer) {
  auto* object = new (std::nothrow) CIEMenuExtent(outer);
  return object != nullptr ? object->Inner() : nullptr;
}

CIEMenuExtent::~CIEMenuExtent() { DestroyPopups(); }

void CIEMenuExtent::DestroyPopups() {
  for (CKeptPopup& popup : m_popups)
    popup.Release();
}

HRESULT CIEMenuExtent::QueryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT) {
  if (idCmdLast < idCmdFirst)
    return E_INVALIDARG;
  return MakeCountResult(BuildIntegratorMenus(menu, indexMenu, idCmdFirst, idCmdLast));
}

UINT CIEMenuExtent::BuildIntegratorMenus(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast) {
  DestroyPopups();
  m_firstId = idCmdFirst;
  HKEY root = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kIntegratorRoot, 0, KEY_ALL_ACCESS, &root) != ERROR_SUCCESS)
    return 0;
  CHostPosition position(indexMenu);
  UINT next = idCmdFirst;
  bool full = false;
  for (DWORD g = 0;; ++g) {
    WCHAR groupName[kNameRoom];
    DWORD groupLength = kNameRoom;
    if (RegEnumKeyExW(root, g, groupName, &groupLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    // Past the popup slots, and names whose key path would not fit, get no
    // popup; the groups after them still do.
    if (g >= kPopupSlots || std::char_traits<char16_t>::length(kIntegratorRoot) + groupLength > kMaxKeyPath)
      continue;
    const std::u16string name(groupName, groupLength);
    HKEY group = nullptr;
    if (RegOpenKeyExW(root, name.c_str(), 0, KEY_ALL_ACCESS, &group) != ERROR_SUCCESS)
      break;
    DWORD items = 0;
    if (RegQueryInfoKeyW(group, nullptr, nullptr, nullptr, &items, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS ||
        items == 0) {
      RegCloseKey(group);
      continue;
    }
    CKeptPopup& popup = m_popups[g];
    if (!popup.Create()) {
      RegCloseKey(group);
      break;
    }
    for (DWORD j = 0; !full; ++j) {
      WCHAR itemName[kNameRoom];
      DWORD itemLength = kNameRoom;
      if (RegEnumKeyExW(group, j, itemName, &itemLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        break;
      SIntegratorItem item;
      if (!ReadIntegratorItem(group, std::u16string(itemName, itemLength), item))
        continue;
      if (!m_commands.Put(next, item.commandValue))
        continue;
      popup.InsertItem(j, next, item.menuText.c_str());
      if (next == idCmdLast)
        full = true;  // the host's range is used up
      else
        ++next;
    }
    RegCloseKey(group);
    if (!m_commands.IsEmpty()) {
      if (g == 0)
        InsertMenuW(menu, position.Take(), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
      popup.PlaceIn(menu, position.Take(), name.c_str());
    } else {
      popup.Release();  // never placed: nothing else can reach it
    }
    if (full)
      break;
  }
  RegCloseKey(root);
  return full ? idCmdLast - idCmdFirst + 1 : next - idCmdFirst;
}

HRESULT CIEMenuExtent::InvokeCommand(LPCMINVOKECOMMANDINFO info) {
  if (info == nullptr)
    return E_POINTER;
  if (info->cbSize != sizeof(CMINVOKECOMMANDINFO))
    return E_INVALIDARG;
  const std::u16string* value = m_commands.Find(CommandIdFromVerb(info->lpVerb, m_firstId));
  if (value == nullptr)
    return S_OK;
  keybd_event(kVkControl, 0, 0, 0);
  keybd_event('C', 0, 0, 0);
  keybd_event('C', 0, KEYEVENTF_KEYUP, 0);
  keybd_event(kVkControl, 0, KEYEVENTF_KEYUP, 0);
  SendMessageW(HWND_BROADCAST, kImeEndComposition, 0, 0);
  try {
    const SCommandValue command = SplitCommandValue(*value);
    StartIntegratorProgram(command.path, BrowserCommandLine(command));
  } catch (const std::bad_alloc&) {
  }
  return S_OK;
}

HRESULT CIEMenuExtent::GetCommandString(UINT_PTR idCmd, UINT type, UINT*, LPSTR name, UINT room) {
  if (type == GCS_VALIDATEA)
    return S_OK;
  return CommonCommandString(idCmd, type, name, room);
}
