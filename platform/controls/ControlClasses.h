// The window classes of the controls, in one table (ControlClasses.cpp):
// each row gives the class name, the number a dialog template may name it
// by, its procedure and the extra bytes its windows keep.
//
// The dialog functions and MessageBoxW register them before they make a
// window; a program that makes controls with CreateWindowExW calls
// RegisterControlClasses first. Names are compared without regard to case.
#pragma once

#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

struct SControlClass {
  const WCHAR* name;
  WORD templateAtom;  // the number a template's item names the class by (0: none)
  WNDPROC procedure;
  UINT style;
  int windowExtra;
};

// Registers every class of the table that is not registered yet; answers
// TRUE when all of them are there afterwards. Calling it again is cheap.
BOOL RegisterControlClasses();
// Unregisters the table's classes that no window uses (for tests and for a
// library that is unloaded).
void UnregisterControlClasses();
// The class name a template's number stands for; null for a number no row
// has.
LPCWSTR ControlClassOfAtom(WORD atom);
