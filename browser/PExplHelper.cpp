#include "browser/PExplHelper.h"

#include <new>
#include <string>

#include "browser/BrowserErrors.h"
#include "browser/IntegratorMenu.h"
#include "browser/KeptPopup.h"
#include "platform/Memory.h"
#include "platform/Registry.h"

namespace {

// Released when the library goes (the window layer's menu table outlives
// every library and the end of the process).
CKeptPopup& SharedPopupOfLibrary() {
  static CKeptPopup popup;
  return popup;
}
UINT g_sharedFirstId = 0;

// The key of the file list's group.
std::u16string ExplorerGroupKey() { return std::u16string(kIntegratorRoot) + kExplorerGroup + u"\\"; }

void FinishWith(IDataObject* data, STGMEDIUM& medium) {
  if (medium.tymed == TYMED_HGLOBAL && medium.pUnkForRelease == nullptr && medium.hGlobal != nullptr) {
    LocalFree(medium.hGlobal);
    medium.hGlobal = nullptr;
  } else {
    ReleaseStgMedium(&medium);
  }
  data->Release();
}

}  // namespace

IUnknown* CPExplHelper::Create(IUnknown* outer) {
  auto* object = new (std::nothrow) CPExplHelper(outer);
  return object != nullptr ? object->Inner() : nullptr;
}

HMENU CPExplHelper::SharedPopup() { return SharedPopupOfLibrary().Handle(); }
UINT CPExplHelper::SharedFirstId() { return g_sharedFirstId; }

void CPExplHelper::ReleaseSharedMenu() {
  SharedPopupOfLibrary().Release();
  g_sharedFirstId = 0;
}

HRESULT CPExplHelper::GetSelectedFiles(IDataObject*& data, STGMEDIUM& medium) {
  data = nullptr;
  medium = STGMEDIUM{TYMED_NULL, nullptr, nullptr};
  void* site = nullptr;
  if (FAILED(GetSite(IID_IDataObject, &site)) || site == nullptr)
    return kNoSelectedFiles;
  data = static_cast<IDataObject*>(site);
  FORMATETC format{static_cast<CLIPFORMAT>(CF_HDROP), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  if (FAILED(data->GetData(&format, &medium)) || medium.tymed != TYMED_HGLOBAL || medium.hGlobal == nullptr) {
    ReleaseStgMedium(&medium);
    data->Release();
    data = nullptr;
    return STG_E_INVALIDPARAMETER;
  }
  return S_OK;
}

HRESULT CPExplHelper::QueryContextMenu(HMENU menu, UINT, UINT idCmdFirst, UINT idCmdLast, UINT flags) {
  if ((flags & CMF_DEFAULTONLY) != 0)
    return S_OK;
  if (idCmdLast < idCmdFirst)
    return E_INVALIDARG;
  IDataObject* data = nullptr;
  STGMEDIUM medium;
  const HRESULT selected = GetSelectedFiles(data, medium);
  if (FAILED(selected))
    return selected;
  g_sharedFirstId = idCmdFirst;
  SharedPopupOfLibrary().Create();
  UINT count = 0;
  HKEY group = nullptr;
  DWORD items = 0;
  if (SharedPopupOfLibrary().Handle() != nullptr &&
      RegOpenKeyExW(HKEY_CURRENT_USER, ExplorerGroupKey().c_str(), 0, KEY_ALL_ACCESS, &group) == ERROR_SUCCESS &&
      RegQueryInfoKeyW(group, nullptr, nullptr, nullptr, &items, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr) == ERROR_SUCCESS &&
      items != 0) {
    // Identifiers past the host's range are not used.
    const UINT room = idCmdLast - idCmdFirst;
    for (DWORD j = 0; j <= room; ++j) {
      WCHAR itemName[kNameRoom];
      DWORD itemLength = kNameRoom;
      if (RegEnumKeyExW(group, j, itemName, &itemLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        break;
      ++count;
      SIntegratorItem item;
      if (!ReadIntegratorItem(group, std::u16string(itemName, itemLength), item))
        continue;
      if (!m_commands.Put(idCmdFirst + j, item.commandValue))
        continue;
      SharedPopupOfLibrary().InsertItem(j, idCmdFirst + j, item.menuText.c_str());
    }
    if (!m_commands.IsEmpty())
      SharedPopupOfLibrary().PlaceIn(menu, 0xFFFFFFFFu, kExplorerGroup);
  }
  if (group != nullptr)
    RegCloseKey(group);
  FinishWith(data, medium);
  return MakeCountResult(count);
}

HRESULT CPExplHelper::InvokeCommand(LPCMINVOKECOMMANDINFO info) {
  if (info == nullptr)
    return E_POINTER;
  if (info->cbSize != sizeof(CMINVOKECOMMANDINFO))
    return E_INVALIDARG;
  IDataObject* data = nullptr;
  STGMEDIUM medium;
  const HRESULT selected = GetSelectedFiles(data, medium);
  if (FAILED(selected))
    return selected;
  const std::u16string* value = m_commands.Find(CommandIdFromVerb(info->lpVerb, g_sharedFirstId));
  if (value != nullptr) {
    try {
      const SCommandValue command = SplitCommandValue(*value);
      std::u16string file;
      std::u16string line;
      const auto* block = static_cast<const BYTE*>(medium.hGlobal);
      if (SUCCEEDED(ReadDroppedFileName(block, LocalSize(medium.hGlobal), 0, file)) &&
          ExplorerCommandLine(command, file, line))
        StartIntegratorProgram(command.path, line);
    } catch (const std::bad_alloc&) {
    }
  }
  FinishWith(data, medium);
  return S_OK;
}

HRESULT CPExplHelper::GetCommandString(UINT_PTR idCmd, UINT type, UINT*, LPSTR name, UINT room) {
  if (type == GCS_VALIDATEA)
    return idCmd == g_sharedFirstId && g_sharedFirstId != 0 ? S_OK : S_FALSE;
  return CommonCommandString(idCmd, type, name, room);
}
