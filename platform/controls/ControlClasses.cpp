#include "platform/controls/ControlClasses.h"

#include <atomic>
#include <iterator>

#include "platform/controls/Button.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Static.h"
#include "platform/user/Window.h"

namespace {

// One row a class. A control keeps its state in its extra bytes; the
// dialog class keeps DLGWINDOWEXTRA.
constexpr SControlClass kControlClasses[] = {
    {u"BUTTON", 0x0080, ButtonProcedure, CS_DBLCLKS, kButtonExtraBytes},
    {u"STATIC", 0x0082, StaticProcedure, CS_DBLCLKS, kStaticExtraBytes},
    {kDialogClass, 0, DefDlgProcW, CS_DBLCLKS, DLGWINDOWEXTRA},
};

// Set once every class is in; cleared by UnregisterControlClasses.
std::atomic<bool> g_registered{false};

}  // namespace

BOOL RegisterControlClasses() {
  if (g_registered.load())
    return TRUE;
  bool all = true;
  for (const SControlClass& row : kControlClasses) {
    WNDCLASSW known{};
    if (GetClassInfoW(nullptr, row.name, &known))
      continue;
    WNDCLASSW cls{};
    cls.style = row.style;
    cls.lpfnWndProc = row.procedure;
    cls.cbWndExtra = row.windowExtra;
    cls.lpszClassName = row.name;
    if (RegisterClassW(&cls) == 0 && !GetClassInfoW(nullptr, row.name, &known))
      all = false;
  }
  g_registered.store(all);
  return all ? TRUE : FALSE;
}

void UnregisterControlClasses() {
  g_registered.store(false);
  for (const SControlClass& row : kControlClasses)
    UnregisterClassW(row.name, nullptr);
}

LPCWSTR ControlClassOfAtom(WORD atom) {
  for (const SControlClass& row : kControlClasses)
    if (row.templateAtom != 0 && row.templateAtom == atom)
      return row.name;
  return nullptr;
}
