// The file list's context-menu handler for text files: the popup
// "Translate the text" of the one Integrator group of that name; choosing
// an item starts its program with the direction and the selected file's
// path. The popup and the first command identifier of the most recent
// menu are shared by every object of the library.
#pragma once

#include "browser/MenuCommandMap.h"
#include "browser/MenuExtensionObject.h"
#include "browser/PagelinkGuids.h"
#include "platform/com/DataObject.h"
#include "platform/user/Menu.h"

class CPExplHelper final : public CMenuExtensionObject<IPExplHelper, IID_IPExplHelper> {
public:
  static IUnknown* Create(IUnknown* outer);

  HRESULT QueryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT flags) override;
  HRESULT InvokeCommand(LPCMINVOKECOMMANDINFO info) override;
  HRESULT GetCommandString(UINT_PTR idCmd, UINT type, UINT* reserved, LPSTR name, UINT room) override;

  // The shared popup of the most recent menu (null before the first) and
  // its first command identifier (0 before the first).
  static HMENU SharedPopup();
  static UINT SharedFirstId();
  // Destroys the shared popup and forgets both (the library's unload, and
  // tests that leave the library as they found it).
  static void ReleaseSharedMenu();

private:
  explicit CPExplHelper(IUnknown* outer) : CMenuExtensionObject(outer) {}
  ~CPExplHelper() override = default;

  // The site's selected files: S_OK with the data object and its medium,
  // or the failure to answer.
  HRESULT GetSelectedFiles(IDataObject*& data, STGMEDIUM& medium);

  CMenuCommandMap m_commands;
};
