#include "platform/Console.h"

#include <signal.h>

#include <atomic>

namespace {

std::atomic<PHANDLER_ROUTINE> g_handler{nullptr};

void OnInterrupt(int signal) {
  PHANDLER_ROUTINE handler = g_handler.load();
  if (handler != nullptr && handler(CTRL_C_EVENT) != FALSE)
    return;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

}  // namespace

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  if (add != FALSE) {
    g_handler.store(handler);
    action.sa_handler = OnInterrupt;
  } else {
    g_handler.store(nullptr);
    action.sa_handler = SIG_DFL;
  }
  return sigaction(SIGINT, &action, nullptr) == 0 ? TRUE : FALSE;
}
