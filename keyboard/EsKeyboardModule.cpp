#include "keyboard/EsKeyboardModule.h"

#include "keyboard/InputMethodServer.h"
#include "keyboard/LayoutPanels.h"
#include "platform/Module.h"

namespace {

// The library's static objects, made in this order when it loads and
// destroyed in the reverse order when it unloads.
CEsPanel g_esPanel;
CEnPanel g_enPanel;
CEsKeyboardModule g_module;

// The library's entry: process attach stores the library's instance.
BOOL KeypadMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH)
    g_module.SetInstance(instance);
  return TRUE;
}

// Runs the entry once the objects above are made, and before they go.
struct SProcessAttach {
  SProcessAttach() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&KeypadMain), &self);
    KeypadMain(self, DLL_PROCESS_ATTACH, nullptr);
  }
  ~SProcessAttach() { KeypadMain(g_module.Instance(), DLL_PROCESS_DETACH, nullptr); }
};
SProcessAttach g_attach;

}  // namespace

CEsKeyboardModule::CEsKeyboardModule() : m_settings(u"Software\\Tesvar\\Keypad Es") {}

CLSID CEsKeyboardModule::GetClsid() { return CLSID_KeypadEs; }

CPanelBase* CEsKeyboardModule::GetPanel(int index) {
  if (index == 1)
    return &g_enPanel;
  return &g_esPanel;
}

CKeyboardModule& TheKeyboardModule() { return g_module; }
