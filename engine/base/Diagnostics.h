// The engine's diagnostic message sink.
//
// Every engine module reports through ReportMessage. The handler slot
// starts empty and nothing in the library fills it, so messages are dropped
// unless a host or a test installs a handler.
#pragma once

using MessageHandler = void (*)(const char* text);

// Calls the installed handler with the NUL-terminated text; does nothing
// when the slot is empty.
void ReportMessage(const char* text);
// Stores a handler (null empties the slot); returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

// "Memory is dangerously low.  Save all work and close some windows"
void ReportLowMemory();
// "Not enough memory to complete operation"
void ReportOutOfMemory();

// The engine's one fatal exit: reports the message (none when null) and
// ends the process with exit code 1. Used only where the engine cannot go
// on at all.
[[noreturn]] void FatalExit(const char* message);

// A place for a breakpoint on error paths; does nothing.
void DebugHook();
