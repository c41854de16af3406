// The keyboard's COM objects: the class factory and the input-method
// object, which forwards every call of the input panel to the keyboard
// module; and the thread that unloads the library on request.
#pragma once

#include <string>

#include "platform/Types.h"
#include "platform/com/Com.h"
#include "platform/com/InputMethod.h"

// The class id of the keyboard.
inline constexpr CLSID CLSID_KeypadEs = {
    0x09EE5F37, 0x9A10, 0x4060, {0xBA, 0x20, 0xD8, 0x13, 0x61, 0xB0, 0xDE, 0xE9}};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
std::u16string GuidToString(const GUID& guid);

// Waits a second and frees the library (its own instance) as the thread
// ends.
DWORD UnloadThread(LPVOID parameter);

class CInputMethod;

class CInputMethodFactory final : public IClassFactory {
public:
  CInputMethodFactory() = default;
  ~CInputMethodFactory();
  CInputMethodFactory(const CInputMethodFactory&) = delete;
  CInputMethodFactory& operator=(const CInputMethodFactory&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  HRESULT LockServer(BOOL lock) override;

private:
  LONG m_references = 1;
  CInputMethod* m_method = nullptr;  // one reference held
};

class CInputMethod final : public IInputMethod2 {
public:
  CInputMethod();
  ~CInputMethod();
  CInputMethod(const CInputMethod&) = delete;
  CInputMethod& operator=(const CInputMethod&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT Select(HWND panel) override;
  HRESULT Deselect() override;
  HRESULT Showing() override;
  HRESULT Hiding() override;
  HRESULT GetInfo(IMINFO* info) override;
  HRESULT ReceiveSipInfo(SIPINFO* info) override;
  HRESULT RegisterCallback(IIMCallback* callback) override;
  HRESULT GetImData(DWORD size, void* data) override;
  HRESULT SetImData(DWORD size, void* data) override;
  HRESULT UserOptionsDlg(HWND parent) override;
  HRESULT SetIMMActiveContext(HWND window, BOOL open, DWORD conversion, DWORD sentence,
                              DWORD keyboardLayout) override;
  HRESULT RegisterCallback2(IIMCallback2* callback) override;

private:
  LONG m_references = 0;
};
