// The object behind a control window, kept in the window's first extra
// bytes: made at WM_NCCREATE, deleted at WM_NCDESTROY; every other message
// goes to its Handle. A control class T gives a constructor taking the
// window and `LRESULT Handle(UINT, WPARAM, LPARAM)`.
#pragma once

#include "platform/Types.h"
#include "platform/user/Window.h"

template <class T>
LRESULT DispatchToControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(new T(window)));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  T* control = reinterpret_cast<T*>(GetWindowLongPtrW(window, 0));
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, 0, 0);
    delete control;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (control == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return control->Handle(message, wParam, lParam);
}
