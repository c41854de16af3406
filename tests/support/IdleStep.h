// Runs a test's next step from inside a message loop the test cannot
// leave (a modal dialog's, a program's): the step runs once the loop is
// idle, from a thread timer of 10 ms.
#pragma once

#include <functional>
#include <utility>

#include "platform/user/User.h"

inline std::function<void()>& PendingIdleStep() {
  static std::function<void()> step;
  return step;
}

inline void RunIdleStep(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  std::function<void()> step = std::move(PendingIdleStep());
  PendingIdleStep() = nullptr;
  if (step)
    step();
}

inline void WhenIdle(std::function<void()> step) {
  PendingIdleStep() = std::move(step);
  SetTimer(nullptr, 0, 10, RunIdleStep);
}
