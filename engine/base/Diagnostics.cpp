#include "engine/base/Diagnostics.h"

#include "platform/Process.h"

namespace {
MessageHandler messageHandler = nullptr;
}  // namespace

void ReportMessage(const char* text) {
  if (messageHandler != nullptr)
    messageHandler(text != nullptr ? text : "");
}

MessageHandler SetMessageHandler(MessageHandler handler) {
  MessageHandler previous = messageHandler;
  messageHandler = handler;
  return previous;
}

void ReportLowMemory() {
  ReportMessage("Memory is dangerously low.  Save all work and close some windows");
}

void ReportOutOfMemory() {
  ReportMessage("Not enough memory to complete operation");
}

void FatalExit(const char* message) {
  if (message != nullptr)
    ReportMessage(message);
  ExitProcess(1);
}

void DebugHook() {}
