// The browser's context-menu extension: a popup for each group of the
// Integrator entries; choosing an item copies the browser's selection to
// the clipboard (a synthesised Ctrl+C) and starts the item's program with
// the direction and "MT_IE_LABEL".
#pragma once

#include "browser/KeptPopup.h"
#include "browser/MenuCommandMap.h"
#include "browser/MenuExtensionObject.h"
#include "browser/PagelinkGuids.h"
#include "platform/user/Menu.h"

class CIEMenuExtent final : public CMenuExtensionObject<IIEMenuExtent, IID_IIEMenuExtent> {
public:
  static constexpr int kPopupSlots = 16;

  // A new object (its inner IUnknown, one reference), or null when memory
  // is refused.
  static IUnknown* Create(IUnknown* outer);

  HRESULT QueryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT flags) override;
  HRESULT InvokeCommand(LPCMINVOKECOMMANDINFO info) override;
  HRESULT GetCommandString(UINT_PTR idCmd, UINT type, UINT* reserved, LPSTR name, UINT room) override;

  // Builds the menu into `menu`; the number of identifiers used.
  UINT BuildIntegratorMenus(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast);

private:
  explicit CIEMenuExtent(IUnknown* outer) : CMenuExtensionObject(outer) {}
  ~CIEMenuExtent() override;
  void DestroyPopups();

  CMenuCommandMap m_commands;
  CKeptPopup m_popups[kPopupSlots];
  UINT m_firstId = 0;
};
