#include "platform/controls/ControlClasses.h"

#include <iterator>

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Static.h"
// The common controls.
#include "platform/controls/Progress.h"
#include "platform/controls/ReBar.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/Trackbar.h"
#include "platform/user/Window.h"

namespace {

// One row a class. A control keeps its state in its extra bytes; the
// dialog class keeps DLGWINDOWEXTRA.
constexpr SControlClass kControlClasses[] = {
    {u"BUTTON", 0x0080, ButtonProcedure, CS_DBLCLKS, kButtonExtraBytes},
    {u"EDIT", 0x0081, EditProcedure, CS_DBLCLKS, kEditExtraBytes},
    {u"STATIC", 0x0082, StaticProcedure, CS_DBLCLKS, kStaticExtraBytes},
    {u"COMBOBOX", 0x0085, ComboBoxProcedure, CS_DBLCLKS, kComboBoxExtraBytes},
    {u"ComboLBox", 0, ComboListProcedure, CS_DBLCLKS, kComboBoxExtraBytes},
    {kDialogClass, 0, DefDlgProcW, CS_DBLCLKS, DLGWINDOWEXTRA},
    // The common controls.
    {kToolbarClass, 0, ToolbarProcedure, CS_DBLCLKS, kToolbarExtraBytes},
    {kReBarClass, 0, ReBarProcedure, 0, kReBarExtraBytes},
    {kProgressClass, 0, ProgressProcedure, 0, kProgressExtraBytes},
    {kTabControlClass, 0, TabControlProcedure, 0, kTabControlExtraBytes},
    {kTrackbarClass, 0, TrackbarProcedure, CS_DBLCLKS, kTrackbarExtraBytes},
};

}  // namespace

// Each call looks every class up, so that a class one test took away
// alone comes back.
BOOL RegisterControlClasses() {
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
  return all ? TRUE : FALSE;
}

void UnregisterControlClasses() {
  for (const SControlClass& row : kControlClasses)
    UnregisterClassW(row.name, nullptr);
}

LPCWSTR ControlClassOfAtom(WORD atom) {
  for (const SControlClass& row : kControlClasses)
    if (row.templateAtom != 0 && row.templateAtom == atom)
      return row.name;
  return nullptr;
}
