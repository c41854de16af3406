// The shell's extension interfaces for context menus: IObjectWithSite, by
// which a host gives an extension its site, and IContextMenu, by which it
// asks the extension for its items, their verbs and help texts, and runs the
// chosen one.
#pragma once

#include "platform/Types.h"
#include "platform/com/Com.h"
#include "platform/user/Menu.h"

inline constexpr IID IID_IObjectWithSite = {0xFC4801A3, 0x2BA9, 0x11CF, {0xA2, 0x29, 0x00, 0xAA, 0x00, 0x3D, 0x73, 0x52}};
inline constexpr IID IID_IContextMenu = {0x000214E4, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class IObjectWithSite : public IUnknown {
public:
  virtual HRESULT SetSite(IUnknown* site) = 0;
  virtual HRESULT GetSite(REFIID iid, void** site) = 0;

protected:
  ~IObjectWithSite() = default;
};

// QueryContextMenu's flags.
inline constexpr UINT CMF_NORMAL = 0x0000;
inline constexpr UINT CMF_DEFAULTONLY = 0x0001;

// GetCommandString's kinds.
inline constexpr UINT GCS_VERBA = 0x0000;
inline constexpr UINT GCS_HELPTEXTA = 0x0001;
inline constexpr UINT GCS_VALIDATEA = 0x0002;
inline constexpr UINT GCS_VERBW = 0x0004;
inline constexpr UINT GCS_HELPTEXTW = 0x0005;
inline constexpr UINT GCS_VALIDATEW = 0x0006;

// What the host passes to InvokeCommand. cbSize is sizeof the record
// (64 bytes here: its pointers are 64 bits wide). lpVerb is either the
// address of the verb's bytes or, when its high-order bits are zero, an
// offset from the menu's first command identifier.
struct CMINVOKECOMMANDINFO {
  DWORD cbSize;
  DWORD fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  DWORD dwHotKey;
  HANDLE hIcon;
};
using LPCMINVOKECOMMANDINFO = CMINVOKECOMMANDINFO*;

// An lpVerb that holds a command offset rather than an address.
inline bool IsVerbOffset(LPCSTR verb) { return reinterpret_cast<uintptr_t>(verb) >> 16 == 0; }
inline LPCSTR VerbFromOffset(UINT offset) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(offset & 0xFFFF)); }

class IContextMenu : public IUnknown {
public:
  // Adds the extension's items to `menu` from position `indexMenu` with
  // identifiers from idCmdFirst up to idCmdLast; a success code whose value
  // is the number of identifiers taken.
  virtual HRESULT QueryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT flags) = 0;
  virtual HRESULT InvokeCommand(LPCMINVOKECOMMANDINFO info) = 0;
  virtual HRESULT GetCommandString(UINT_PTR idCmd, UINT type, UINT* reserved, LPSTR name, UINT room) = 0;

protected:
  ~IContextMenu() = default;
};

// A success code carrying a count (the number of identifiers taken).
constexpr HRESULT MakeCountResult(UINT count) { return static_cast<HRESULT>(count & 0xFFFF); }
